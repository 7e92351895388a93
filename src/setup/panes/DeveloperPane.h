#pragma once

class QWidget;

namespace velmora {

class AppState;

// The Developer pane: the server this computer talks to, typed in or set to the local or the built-in
// one. The line above the field follows the state.
QWidget *developerPane(AppState &state, QWidget *parent);

} // namespace velmora
