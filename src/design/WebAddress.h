#pragma once

class QUrl;

namespace velmora {

// Hands a web page to the desktop's browser; anything but http(s) with a host is refused (false).
bool openWebAddress(const QUrl &url);

} // namespace velmora
