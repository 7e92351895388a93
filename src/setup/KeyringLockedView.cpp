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
    column->addStretch();
    column->addWidget(new StepIcon(accentIconStyle(QStringLiteral("key.fill"), 44), this), 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(lockedLabel(AppState::keyringLockedText(), uiFont(17, QFont::DemiBold), RDColor::ink, this));
    column->addWidget(lockedLabel(
        QStringLiteral("Velmora keeps your sign-in and App Store Connect key there. Nothing is removed while it stays locked."),
        uiFont(12), RDColor::secondary, this));
    column->addSpacing(8);

    auto *tryAgain = new PrimaryButton(QStringLiteral("Try again"), this);
    tryAgain->setObjectName(QStringLiteral("tryAgainButton"));
    m_tryAgain = tryAgain;
    column->addWidget(tryAgain, 0, Qt::AlignHCenter);
    auto *note = new KeyringNote(state, this);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch();

    connect(tryAgain, &QAbstractButton::clicked, this, [&state] { state.retryKeyring(); });
    const auto rest = [tryAgain, &state] { tryAgain->setEnabled(!state.keyringNotice()); };
    connect(&state, &AppState::keyringNoticeChanged, tryAgain, rest);
    rest();
}

} // namespace velmora
