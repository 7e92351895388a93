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

namespace {

// The initial of the display name, white on a brand-purple circle.
class Avatar final : public QWidget
{
public:
    Avatar(QString letter, QWidget *parent) : QWidget(parent), m_letter(std::move(letter))
    {
        setFixedSize(40, 40);
        setAccessibleName(m_letter);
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

} // namespace

AccountSection::AccountSection(AppState &state, DeviceSignIn *signIn, MainStore *store, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_signIn(signIn)
    , m_store(store)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    const auto redraw = [this] { rebuild(); };
    for (auto signal : { &AppState::signedInChanged, &AppState::emailChanged, &AppState::alertChanged })
        connect(&m_state, signal, this, redraw);
    if (signIn)
        connect(signIn, &DeviceSignIn::phaseChanged, this, redraw);
    if (store) {
        connect(store, &MainStore::accountChanged, this, redraw);
        connect(store, &MainStore::appsChanged, this, redraw);
    }
    rebuild();
}

void AccountSection::rebuild()
{
    clearLayout(m_column);
    if (m_state.signedIn()) {
        auto *card = new SettingsCard(QString(), nullptr, this);
        card->setObjectName(QStringLiteral("accountCard"));
        card->content()->addWidget(signedInHeader(card));
        card->content()->addWidget(new KeyringNote(m_state, card)); // signing out forgets the token there
        m_column->addWidget(card);
        return;
    }
    auto *card = new SettingsCard(QStringLiteral("Sign in"), nullptr, this);
    card->setObjectName(QStringLiteral("signInCard"));
    addSignInContent(card->content(), card);
    card->content()->addWidget(new KeyringNote(m_state, card)); // the sign-in is saved there
    m_column->addWidget(card);
}

QWidget *AccountSection::signedInHeader(QWidget *parent)
{
    const std::optional<MacAccount> account = m_store ? m_store->account() : std::nullopt;
    const std::optional<qsizetype> apps = m_store ? std::optional<qsizetype>(m_store->ownApps().size()) : std::nullopt;
    const QString name = AccountTexts::displayName(account, m_state.email());

    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new Avatar(AccountTexts::avatarLetter(name), header), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameLine = paneText(name, 14, QFont::DemiBold, RDColor::ink, header);
    nameLine->setObjectName(QStringLiteral("accountName"));
    texts->addWidget(nameLine);
    auto *detail = paneText(AccountTexts::detailLine(apps, account, m_state.email()), 12, QFont::Normal, RDColor::muted, header);
    detail->setObjectName(QStringLiteral("accountDetail"));
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto *signOut = destructiveButton(QStringLiteral("Sign out"), header);
    QPointer<AppState> state(&m_state);
    connect(signOut, &QPushButton::clicked, header, [state] {
        if (state)
            state->signOut();
    });
    row->addWidget(signOut, 0, Qt::AlignVCenter);
    return header;
}

void AccountSection::addSignInContent(QVBoxLayout *content, QWidget *card)
{
    using Kind = DeviceSignIn::Phase::Kind;
    const DeviceSignIn::Phase phase = m_signIn ? m_signIn->phase() : DeviceSignIn::Phase::idle();
    QPointer<DeviceSignIn> flow(m_signIn);
    switch (phase.kind) {
    case Kind::Idle:
    case Kind::Failed: {
        content->addWidget(wrappingText(AccountTexts::signInExplanation(m_state.alert()), RDColor::secondary, card));
        if (phase.kind == Kind::Failed) {
            auto *note = new ErrorNote(card);
            note->setMessage(phase.message);
            content->addWidget(note);
        }
        content->addSpacing(4);
        auto *start = new PrimaryButton(QStringLiteral("Sign in with your browser"), card);
        start->setObjectName(QStringLiteral("startSignIn"));
        start->setEnabled(flow != nullptr);
        QPointer<AppState> state(&m_state);
        connect(start, &QAbstractButton::clicked, card, [flow, state] {
            if (!flow || !state)
                return;
            flow->startSignIn(state->baseURL(), [state](const DeviceToken &token) {
                if (state)
                    state->saveSignIn(token);
            });
        });
        content->addWidget(start, 0, Qt::AlignLeft);
        break;
    }
    case Kind::Requesting: {
        content->addWidget(progressRow(paneText(QStringLiteral("Getting a code…"), 13, QFont::Normal, RDColor::ink, card), card));
        break;
    }
    case Kind::Waiting: {
        content->setSpacing(10);
        content->addWidget(wrappingText(QStringLiteral("Check that your browser shows this code, then approve it."),
                                        RDColor::secondary, card));
        auto *code = new QLabel(card);
        code->setObjectName(QStringLiteral("userCode"));
        code->setTextFormat(Qt::PlainText);
        code->setText(phase.userCode);
        code->setFont(uiFont(40, QFont::DemiBold, 0, true));
        code->setAlignment(Qt::AlignCenter);
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        code->setContentsMargins(0, 8, 0, 8);
        content->addWidget(code);
        auto *row = new QHBoxLayout;
        row->addWidget(progressRow(paneText(QStringLiteral("Waiting for you to approve it"), 13, QFont::Normal,
                                            RDColor::secondary, card),
                                   card),
                       1);
        auto *again = new QPushButton(QStringLiteral("Open browser again"), card);
        connect(again, &QPushButton::clicked, card, [flow] {
            if (flow)
                flow->openLinkAgain();
        });
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), card);
        connect(cancel, &QPushButton::clicked, card, [flow] {
            if (flow)
                flow->cancel();
        });
        row->addWidget(again);
        row->addWidget(cancel);
        content->addLayout(row);
        break;
    }
    }
}

} // namespace velmora
