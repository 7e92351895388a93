#pragma once

#include "service/DeviceSignIn.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace velmora {

class AccountAvatar;
class AppState;
class ErrorNote;
class MainStore;
class TextLabel;

// The account pane: who is signed in with a sign-out button, or the device-code sign-in and its
// phases. Keeps no state of its own: both cards are made once and follow the state, the flow and the
// store in place, so a change never takes the focus from a button.
class AccountSection final : public QWidget
{
    Q_OBJECT
public:
    struct Input
    {
        bool signedIn = false;
        // Signed in.
        QString name;
        QString detail;
        // Signed out.
        DeviceSignIn::Phase::Kind phase = DeviceSignIn::Phase::Kind::Idle;
        QString explanation;
        std::optional<QString> failure;
        QString userCode;
        friend bool operator==(const Input &, const Input &) = default;
    };

    AccountSection(AppState &state, DeviceSignIn *signIn, MainStore *store, QWidget *parent = nullptr);

private:
    Input input() const;
    void follow() { setInput(input()); }
    void setInput(const Input &input);
    QWidget *makeAccountCard();
    QWidget *makeSignInCard();
    QWidget *makeIdle(QWidget *card);
    QWidget *makeWaiting(QWidget *card);

    AppState &m_state;
    QPointer<DeviceSignIn> m_signIn;
    QPointer<MainStore> m_store;
    std::optional<Input> m_input;

    QWidget *m_accountCard = nullptr;
    AccountAvatar *m_avatar = nullptr;
    TextLabel *m_name = nullptr;
    TextLabel *m_detail = nullptr;
    QWidget *m_signInCard = nullptr;
    QWidget *m_idle = nullptr;
    TextLabel *m_explanation = nullptr;
    ErrorNote *m_failure = nullptr;
    QWidget *m_requesting = nullptr;
    QWidget *m_waiting = nullptr;
    QLabel *m_userCode = nullptr;
};

} // namespace velmora
