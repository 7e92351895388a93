#pragma once

#include <QtGlobal>

namespace velmora {

class PaintedTargets;

// Makes assistive tools see every widget that holds PaintedTargets as its child widgets followed by one
// child per painted control (its name, role, rectangle, state and press action). Installed once.
void installPaintedTargetsAccessible();

// Tells assistive tools that the control at `index` of the targets took the focus (nothing when no
// tool listens or the index is -1).
void announcePaintedFocus(const PaintedTargets &targets, qsizetype index);

} // namespace velmora
