#pragma once

namespace velmora {

class MainWindowView;

// Answers the window's requests for the add-app sheet and an app's settings sheet by showing them
// over the window. The add-app request is reset when its sheet closes.
void connectAppSheets(MainWindowView *view);

} // namespace velmora
