#pragma once

class QAbstractScrollArea;

namespace velmora {

// Gives a scroll area's vertical bar the window's thin look: a rounded handle in the kit's colours on a
// clear groove, without arrow buttons. The bar keeps `endInset` points clear at its bottom (a rounded
// panel corner). The handle is painted from the palette, so it follows the appearance.
void useSlimScrollBar(QAbstractScrollArea *area, int endInset = 4);

} // namespace velmora
