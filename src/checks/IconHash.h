#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// A 64-bit fingerprint of an icon, "m1:" and 16 hexadecimal digits: the image composited on black,
// area-averaged down to 9 by 8 grey pixels, and one bit per horizontal neighbour pair (1 when the left
// one is darker). Nothing when the bytes are not an image, or one too large to decode safely.
std::optional<QString> differenceHash(const QByteArray &bytes);

} // namespace velmora
