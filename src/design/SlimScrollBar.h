#pragma once

class QAbstractScrollArea;

namespace velmora {

// Gives a scroll area's vertical bar the window's thin look: a rounded handle in the kit's colours on a
// clear groove, without arrow buttons. The bar keeps `endInset` points clear at its bottom (a rounded
// panel corner). It follows the appearance when the application palette changes.
void useSlimScrollBar(QAbstractScrollArea *area, int endInset = 4);

} // namespace velmora
