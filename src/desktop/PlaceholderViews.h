#pragma once

#include <functional>

class QWidget;

namespace velmora {

class AppState;
class MainStore;

// Plain stand-ins for the main window's view, the setup guide and the settings layer, used until
// those screens are wired in. They show the account's state and offer the way out of each screen.
QWidget *makePlaceholderMainView(AppState &state, MainStore &store, std::function<void(bool)> presentSettings);
QWidget *makePlaceholderSetupView(AppState &state, std::function<void()> close, std::function<void()> finish);
QWidget *makePlaceholderSettingsView(AppState &state, MainStore &store);

} // namespace velmora
