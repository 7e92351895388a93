#pragma once

#include <QLabel>

namespace velmora {

class AppState;

// The sentence of a wait for the keyring (waiting, then that it didn't answer), under a step or a pane
// whose work waits for it; takes no space while nothing does.
class KeyringNote final : public QLabel
{
    Q_OBJECT
public:
    explicit KeyringNote(AppState &state, QWidget *parent = nullptr);

private:
    void follow(const AppState &state);
};

} // namespace velmora
