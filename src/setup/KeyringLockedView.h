#pragma once

#include <QWidget>

class QAbstractButton;

namespace velmora {

class AppState;

// What a window shows in place of the setup guide or the dashboards while the keyring stays locked:
// that it is locked, that nothing in it was lost, and a button that asks it to unlock once more. The
// button rests while the keyring is being asked.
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
