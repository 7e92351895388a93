#pragma once

#include <QString>

namespace velmora {

// Puts plain text on the clipboard, replacing whatever was there.
void copyToClipboard(const QString &text);

} // namespace velmora
