#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace velmora {

class AppState;
class DeviceSignIn;
class MainStore;

// The account pane: who is signed in with a sign-out button, or the device-code sign-in and its
// phases. Keeps no state of its own; it redraws whenever the state, the flow or the store changes.
class AccountSection final : public QWidget
{
    Q_OBJECT
public:
    AccountSection(AppState &state, DeviceSignIn *signIn, MainStore *store, QWidget *parent = nullptr);

private:
    void rebuild();
    QWidget *signedInHeader(QWidget *parent);
    void addSignInContent(QVBoxLayout *content, QWidget *card);

    AppState &m_state;
    QPointer<DeviceSignIn> m_signIn;
    QPointer<MainStore> m_store;
    QVBoxLayout *m_column = nullptr;
};

} // namespace velmora
