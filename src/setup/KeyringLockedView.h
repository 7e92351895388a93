#pragma once

#include <QWidget>

class QAbstractButton;

namespace velmora {

class AppState;

// What a window shows in place of the setup guide or the dashboards while the keyring holds the secrets
// back: that it is locked or didn't answer (as the state says now), that nothing in it was lost, and a
// button that asks it once more. The button rests while the keyring is being asked.
class KeyringLockedView final : public QWidget
{
    Q_OBJECT
public:
    explicit KeyringLockedView(AppState &state, QWidget *parent = nullptr);

    QAbstractButton *tryAgainButton() const { return m_tryAgain; }

private:
    QAbstractButton *m_tryAgain = nullptr;
};

} // namespace velmora
