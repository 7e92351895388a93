/*
 * Builds the guide's sign-in step once, then only shows, hides and refills its parts. follow()
 * reads the state and the sign-in phase into an Input through inputOf(), and setInput() picks the
 * block to show: the signed-in line, the start button with its failure note, the code request or
 * the wait for approval. Nothing here listens for changes of the state or the phase, so follow()
 * has to be called after them. A press of the start button goes the other way, into DeviceSignIn,
 * whose token callback saves the sign-in in AppState.
 */
#include "setup/SignInStep.h"

#include "app/AppState.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "platform/SystemInfo.h"
#include "setup/KeyringNote.h"
#include "setup/SettingsBlocks.h"
#include "setup/SetupStepParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

// A missing or destroyed sign-in reads as the idle phase, so the step has a complete input without
// it.
SignInStep::Input SignInStep::inputOf(const SetupStepContext &context)
{
    return { context.state.signedIn(), context.state.email(),
             context.signIn ? context.signIn->phase() : DeviceSignIn::Phase::idle() };
}

SignInStep::SignInStep(const SetupStepContext &context, QWidget *parent)
    : SetupStepBody(parent)
    , m_context(context)
{
    QVBoxLayout *column = bareColumn(this, 10);
    column->addWidget(stepTitle(QStringLiteral("Sign in to Velmora"), this));
    column->addWidget(secondaryText(
        QStringLiteral("So this ") + machineNoun()
            + QStringLiteral(" knows which apps are yours. You approve it in your browser, so there's no password here."), this));

    m_signedIn = plainLabel(QString(), this);
    m_signedIn->setObjectName(QStringLiteral("signedIn"));
    setWidgetColour(m_signedIn, QPalette::WindowText, BrandColor::green);
    column->addWidget(m_signedIn);

    m_start = new QWidget(this);
    QVBoxLayout *start = bareColumn(m_start, 10);
    m_failure = new ErrorNote(m_start);
    start->addWidget(m_failure);
    m_startButton = new PrimaryButton(QStringLiteral("Sign in with your browser"), m_start);
    m_startButton->setObjectName(QStringLiteral("signInButton"));
    // Settled once, at construction; a sign-in destroyed later is caught by the check in the click
    // handler.
    m_startButton->setEnabled(context.signIn != nullptr);
    // The lambda keeps its own guarded pointer and the state's address, because the context is the
    // caller's reference and may be gone by the time of the click.
    connect(m_startButton, &QAbstractButton::clicked, this, [signIn = context.signIn, appState = &context.state] {
        if (!signIn)
            return;
        // Guards the token callback: if the state is gone when a token arrives, nothing is saved.
        QPointer<AppState> state(appState);
        signIn->startSignIn(appState->baseURL(), [state](const DeviceToken &token) {
            if (state)
                state->saveSignIn(token);
        });
    });
    start->addWidget(m_startButton, 0, Qt::AlignLeft);
    start->addWidget(secondaryText(QStringLiteral("No account yet? You can make one in the browser, then come back."), m_start));
    column->addWidget(m_start);

    m_requesting = progressRow(secondaryText(QStringLiteral("Getting a code…"), this), this);
    column->addWidget(m_requesting);

    m_waiting = new QWidget(this);
    QVBoxLayout *waiting = bareColumn(m_waiting, 10);
    waiting->addWidget(secondaryText(QStringLiteral("Check that your browser shows this code, then approve it."), m_waiting));
    auto *codeBox = new FilledBox(BrandColor::purple, kStepTintOpacity, 10, QMargins(6, 6, 6, 6), m_waiting);
    m_code = plainLabel(QString(), codeBox, false);
    m_code->setObjectName(QStringLiteral("userCode"));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_code->setFont(uiFont(30, QFont::DemiBold, 0.0, true));
    codeBox->contentLayout()->addWidget(m_code);
    waiting->addWidget(codeBox);
    auto *row = new QHBoxLayout;
    // The stretch of 1 gives the progress row the spare width, which pushes the two buttons to the
    // far end.
    row->addWidget(progressRow(secondaryText(QStringLiteral("Waiting for you to approve it"), m_waiting), m_waiting), 1);
    auto *again = new QPushButton(QStringLiteral("Open browser again"), m_waiting);
    connect(again, &QPushButton::clicked, this, [signIn = context.signIn] {
        if (signIn)
            signIn->openLinkAgain();
    });
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_waiting);
    cancel->setObjectName(QStringLiteral("cancelSignIn"));
    connect(cancel, &QPushButton::clicked, this, [signIn = context.signIn] {
        if (signIn)
            signIn->cancel();
    });
    row->addWidget(again);
    row->addWidget(cancel);
    waiting->addLayout(row);
    column->addWidget(m_waiting);

    column->addWidget(new KeyringNote(context.state, this)); // the sign-in is saved to the keyring
    // Has to come last: setInput() uses the widgets made above, and this first call settles which
    // of them are visible.
    follow();
}

void SignInStep::setInput(const Input &input)
{
    // m_input is empty before the first call, so that call gets past this check whatever the input
    // holds.
    if (m_input == input)
        return;
    m_input = input;
    using Kind = DeviceSignIn::Phase::Kind;
    const Kind kind = input.phase.kind;
    // Once signed in, the phase no longer matters.
    m_signedIn->setText(QStringLiteral("✔ Signed in as ") + input.email.value_or(QStringLiteral("your account")));
    m_signedIn->setVisible(input.signedIn);
    // A failed attempt keeps this block up, so its message stands above a button that can try
    // again.
    m_start->setVisible(!input.signedIn && (kind == Kind::Idle || kind == Kind::Failed));
    // The other phases pass nullopt, so the message of an old failure does not carry over into the
    // next attempt.
    m_failure->setMessage(kind == Kind::Failed ? std::optional(input.phase.message) : std::nullopt);
    m_requesting->setVisible(!input.signedIn && kind == Kind::Requesting);
    m_code->setText(input.phase.userCode);
    m_waiting->setVisible(!input.signedIn && kind == Kind::Waiting);
}

// The same button in every phase, so it can be hidden, as it is while a code waits for approval,
// or disabled.
QAbstractButton *SignInStep::primaryButton() const
{
    return m_startButton;
}

} // namespace velmora
