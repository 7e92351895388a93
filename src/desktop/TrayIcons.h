#pragma once

#include "app/StatusLine.h"

#include <QIcon>

namespace velmora {

// The status item's three pictures, drawn here so that they read on light and dark panels alike.
QIcon trayIconImage(TrayIcon icon);

} // namespace velmora
