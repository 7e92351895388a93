/*
 * Builds a centred column with an icon, two sentences, a button and the keyring's note, and keeps
 * it in step with the application state. Two signals drive it: one rewrites the sentences, the
 * other enables or disables the button. Each handler also runs once during construction, because a
 * signal tells only of later changes. The handlers hold the state by reference, so it must outlive
 * the view.
 */
#include "setup/KeyringLockedView.h"

#include "app/AppState.h"
#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/StepIcon.h"
#include "design/WidgetColours.h"
#include "setup/KeyringNote.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

namespace {

QLabel *lockedLabel(const QString &text, QFont font, DynamicColor colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(font);
    setWidgetColour(label, QPalette::WindowText, colour);
    return label;
}

} // namespace

KeyringLockedView::KeyringLockedView(AppState &state, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyringLocked"));
    setAutoFillBackground(true);
    setWidgetColour(this, QPalette::Window, RDColor::page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(10);
    // This stretch and the one at the end share the spare height, which keeps the column in the
    // middle.
    column->addStretch();
    column->addWidget(new StepIcon(accentIconStyle(QStringLiteral("key.fill"), 44), this), 0, Qt::AlignHCenter);
    column->addSpacing(6);
    // Both labels start empty and get their words from say() below.
    auto *title = lockedLabel(QString(), uiFont(17, QFont::DemiBold), RDColor::ink, this);
    column->addWidget(title);
    auto *kept = lockedLabel(QString(), uiFont(12), RDColor::secondary, this);
    column->addWidget(kept);
    column->addSpacing(8);

    auto *tryAgain = new PrimaryButton(QStringLiteral("Try again"), this);
    tryAgain->setObjectName(QStringLiteral("tryAgainButton"));
    m_tryAgain = tryAgain;
    column->addWidget(tryAgain, 0, Qt::AlignHCenter);
    auto *note = new KeyringNote(state, this);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch();

    // Which way the keyring holds back can change with Try again; once it opens, the window closes this view.
    const auto say = [title, kept, &state] {
        const bool silent = state.keyringStatus() == KeyringStatus::Silent;
        // Falls back to the locked sentence when the status has no text of its own.
        title->setText(AppState::keyringHeldText(state.keyringStatus()).value_or(AppState::keyringLockedText()));
        kept->setText(silent
                ? QStringLiteral("Velmora keeps your sign-in and App Store Connect key there. Nothing is removed while it doesn't answer.")
                : QStringLiteral("Velmora keeps your sign-in and App Store Connect key there. Nothing is removed while it stays locked."));
    };
    connect(&state, &AppState::keyringLockedChanged, this, say);
    say();

    connect(tryAgain, &QAbstractButton::clicked, this, [&state] { state.retryKeyring(); });
    // The button is enabled only while there is no notice, so a click can't start another try
    // during one.
    const auto rest = [tryAgain, &state] { tryAgain->setEnabled(!state.keyringNotice()); };
    connect(&state, &AppState::keyringNoticeChanged, tryAgain, rest);
    rest();
}

} // namespace velmora
