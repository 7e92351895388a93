#pragma once

#include "design/FlowLayout.h"

#include <QSizeF>

#include <vector>

namespace velmora::ratings {

// Rows of word chips: each keeps its ideal size, a row takes chips while they fit the width (an exact
// fit stays), and a chip wider than the width sits alone on a row as wide as the chip.
namespace RatingsFlow {
std::vector<FlowRow> rows(const std::vector<QSizeF> &ideal, qreal maxWidth, qreal spacing);
}

} // namespace velmora::ratings
