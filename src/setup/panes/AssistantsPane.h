#pragma once

class QWidget;

namespace velmora {

class AppState;

// The Assistants pane: connecting Claude to the account, by its connector page or the Claude Code
// command, with buttons that copy the address or the command and say so for a moment.
QWidget *assistantPane(AppState &state, QWidget *parent);

} // namespace velmora
