/*
 * Shows either the signed-in account or the browser sign-in, on two cards that are built once.
 * Changes in the state, the sign-in flow and the store all lead to follow(), which takes a fresh
 * Input and hands it to setInput(); that fills both cards and shows one of them. The buttons
 * change no widget themselves: they call the state or the flow, and the result comes back through
 * those signals. The lambdas hold guarded pointers, so a click after either object is gone does
 * nothing.
 */
#include "setup/panes/AccountPane.h"

#include "app/AppState.h"
#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "service/DeviceSignIn.h"
#include "setup/KeyringNote.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsPaneModel.h"
#include "setup/panes/PaneKit.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

// The initial of the display name, white on a brand-purple circle.
class AccountAvatar final : public QWidget
{
public:
    explicit AccountAvatar(QWidget *parent) : QWidget(parent) { setFixedSize(40, 40); }

    void setLetter(const QString &letter)
    {
        // An unchanged letter needs no repaint.
        if (letter == m_letter)
            return;
        m_letter = letter;
        setAccessibleName(letter);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::brandPurple.color());
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(Qt::white);
        painter.setFont(uiFont(16, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

// The sign-in flow and the store may each be null; the pane then goes without their signals and
// input() uses fallbacks.
AccountSection::AccountSection(AppState &state, DeviceSignIn *signIn, MainStore *store, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_signIn(signIn)
    , m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Both cards have to exist before follow() runs, since setInput() fills the widgets of both,
    // the hidden one included.
    column->addWidget(makeAccountCard());
    column->addWidget(makeSignInCard());
    // The braced list needs one common pointer type, so these signals must share a signature; a
    // signal with other arguments needs its own connect().
    for (auto signal : { &AppState::signedInChanged, &AppState::emailChanged, &AppState::alertChanged })
        connect(&m_state, signal, this, &AccountSection::follow);
    if (signIn)
        connect(signIn, &DeviceSignIn::phaseChanged, this, &AccountSection::follow);
    if (store) {
        connect(store, &MainStore::accountChanged, this, &AccountSection::follow);
        connect(store, &MainStore::appsChanged, this, &AccountSection::follow);
    }
    // Nothing has been signalled yet, so this first call fills the cards and hides the one that
    // does not apply.
    follow();
}

// Fills only the fields of the side that applies and leaves the others at their defaults. While
// signed in, a change of phase or alert therefore gives an equal Input unless the name or detail
// changes too, and setInput() stops early.
AccountSection::Input AccountSection::input() const
{
    Input input;
    input.signedIn = m_state.signedIn();
    if (input.signedIn) {
        const std::optional<MacAccount> account = m_store ? m_store->account() : std::nullopt;
        // Without a store the count is nullopt, not 0, so an unknown number of apps stays distinct
        // from an account that has none.
        const std::optional<qsizetype> apps = m_store ? std::optional<qsizetype>(m_store->ownApps().size()) : std::nullopt;
        input.name = AccountTexts::displayName(account, m_state.email());
        input.detail = AccountTexts::detailLine(apps, account, m_state.email());
        return input;
    }
    const DeviceSignIn::Phase phase = m_signIn ? m_signIn->phase() : DeviceSignIn::Phase::idle();
    input.phase = phase.kind;
    input.explanation = AccountTexts::signInExplanation(m_state.alert());
    // Only a failed phase passes its message on; otherwise the failure stays empty.
    if (phase.kind == DeviceSignIn::Phase::Kind::Failed)
        input.failure = phase.message;
    input.userCode = phase.userCode;
    return input;
}

void AccountSection::setInput(const Input &input)
{
    // m_input is empty until the first call, so that call always fills the widgets. Later, equal
    // input leaves them untouched.
    if (m_input == input)
        return;
    m_input = input;
    using Kind = DeviceSignIn::Phase::Kind;
    m_accountCard->setVisible(input.signedIn);
    m_signInCard->setVisible(!input.signedIn);
    // While signed out the name is empty, and the hidden account card is filled from that, so the
    // last account's name does not linger in it.
    m_avatar->setLetter(AccountTexts::avatarLetter(input.name));
    m_name->setText(input.name);
    m_detail->setText(input.detail);
    // At most one of the three blocks shows. A failure counts with idle, which keeps the start
    // button within reach for another try. No check of signedIn is needed here, as the whole card
    // is hidden then.
    m_idle->setVisible(input.phase == Kind::Idle || input.phase == Kind::Failed);
    m_explanation->setText(input.explanation);
    m_failure->setMessage(input.failure);
    m_requesting->setVisible(input.phase == Kind::Requesting);
    m_waiting->setVisible(input.phase == Kind::Waiting);
    m_userCode->setText(input.userCode);
}

// Sets m_accountCard, m_avatar, m_name and m_detail, which setInput() uses without a null check.
QWidget *AccountSection::makeAccountCard()
{
    auto *card = new SettingsCard(QString(), nullptr, this);
    card->setObjectName(QStringLiteral("accountCard"));
    auto *header = new QWidget(card);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_avatar = new AccountAvatar(header);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = paneText(QString(), 14, QFont::DemiBold, RDColor::ink, header);
    m_name->setObjectName(QStringLiteral("accountName"));
    texts->addWidget(m_name);
    m_detail = paneText(QString(), 12, QFont::Normal, RDColor::muted, header);
    m_detail->setObjectName(QStringLiteral("accountDetail"));
    texts->addWidget(m_detail);
    // The stretch of 1 lets the texts take the spare width and keeps the sign-out button at the
    // far end.
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto *signOut = destructiveButton(QStringLiteral("Sign out"), header);
    QPointer<AppState> state(&m_state);
    connect(signOut, &QPushButton::clicked, header, [state] {
        if (state)
            state->signOut();
    });
    row->addWidget(signOut, 0, Qt::AlignVCenter);
    card->content()->addWidget(header);
    card->content()->addWidget(new KeyringNote(m_state, card)); // signing out forgets the token there
    m_accountCard = card;
    return card;
}

// Stacks the blocks for idle, requesting and waiting in one card; which of them shows is left to
// setInput().
QWidget *AccountSection::makeSignInCard()
{
    auto *card = new SettingsCard(QStringLiteral("Sign in"), nullptr, this);
    card->setObjectName(QStringLiteral("signInCard"));
    card->content()->addWidget(makeIdle(card));
    m_requesting = progressRow(paneText(QStringLiteral("Getting a code…"), 13, QFont::Normal, RDColor::ink, card), card);
    card->content()->addWidget(m_requesting);
    card->content()->addWidget(makeWaiting(card));
    card->content()->addWidget(new KeyringNote(m_state, card)); // the sign-in is saved there
    m_signInCard = card;
    return card;
}

// Made with the explanation first, then the failure note, then the button. It also sets m_idle,
// m_explanation and m_failure.
QWidget *AccountSection::makeIdle(QWidget *card)
{
    m_idle = new QWidget(card);
    auto *content = new QVBoxLayout(m_idle);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    m_explanation = wrappingText(QString(), RDColor::secondary, m_idle);
    content->addWidget(m_explanation);
    m_failure = new ErrorNote(m_idle);
    content->addWidget(m_failure);
    content->addSpacing(4);
    auto *start = new PrimaryButton(QStringLiteral("Sign in with your browser"), m_idle);
    start->setObjectName(QStringLiteral("startSignIn"));
    // Decided once, at construction; if the flow goes away later the button stays enabled and the
    // handler's check stops the click.
    start->setEnabled(m_signIn != nullptr);
    QPointer<DeviceSignIn> flow(m_signIn);
    QPointer<AppState> state(&m_state);
    connect(start, &QAbstractButton::clicked, m_idle, [flow, state] {
        if (!flow || !state)
            return;
        // The callback holds only the guarded state, not this pane, so a token is still saved if
        // the pane has been closed meanwhile.
        flow->startSignIn(state->baseURL(), [state](const DeviceToken &token) {
            if (state)
                state->saveSignIn(token);
        });
    });
    content->addWidget(start, 0, Qt::AlignLeft);
    return m_idle;
}

// Sets m_waiting and m_userCode. The code label starts empty and gets its text from setInput()
// when the phase carries a code.
QWidget *AccountSection::makeWaiting(QWidget *card)
{
    m_waiting = new QWidget(card);
    auto *content = new QVBoxLayout(m_waiting);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);
    content->addWidget(wrappingText(QStringLiteral("Check that your browser shows this code, then approve it."),
                                    RDColor::secondary, m_waiting));
    m_userCode = new QLabel(m_waiting);
    m_userCode->setObjectName(QStringLiteral("userCode"));
    // The code comes from outside the pane, so it is shown as it stands and not interpreted as
    // rich text.
    m_userCode->setTextFormat(Qt::PlainText);
    m_userCode->setFont(uiFont(40, QFont::DemiBold, 0, true));
    m_userCode->setAlignment(Qt::AlignCenter);
    // Lets the code be selected and copied with the mouse.
    m_userCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_userCode->setContentsMargins(0, 8, 0, 8);
    content->addWidget(m_userCode);
    auto *row = new QHBoxLayout;
    row->addWidget(progressRow(paneText(QStringLiteral("Waiting for you to approve it"), 13, QFont::Normal,
                                        RDColor::secondary, m_waiting),
                               m_waiting),
                   1);
    QPointer<DeviceSignIn> flow(m_signIn);
    auto *again = new QPushButton(QStringLiteral("Open browser again"), m_waiting);
    connect(again, &QPushButton::clicked, m_waiting, [flow] {
        if (flow)
            flow->openLinkAgain();
    });
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_waiting);
    connect(cancel, &QPushButton::clicked, m_waiting, [flow] {
        // Does not hide the block itself: that waits for the flow's phaseChanged.
        if (flow)
            flow->cancel();
    });
    row->addWidget(again);
    row->addWidget(cancel);
    content->addLayout(row);
    return m_waiting;
}

} // namespace velmora
