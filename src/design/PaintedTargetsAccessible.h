#pragma once

#include <QtGlobal>

namespace velmora {

class PaintedTargets;

// Makes assistive tools see every widget that holds PaintedTargets as its child widgets followed by one
// child per painted control (its name, role, rectangle, states and actions: press and each entry of its
// context menu); a host whose controls have places in a grid is a table of them, with the row -1 as the
// columns' headers. Installed once.
void installPaintedTargetsAccessible();

// Tells assistive tools that the control at `index` of the targets took the focus, or was selected
// (nothing when no tool listens or the index is -1).
void announcePaintedFocus(const PaintedTargets &targets, qsizetype index);
void announcePaintedSelection(const PaintedTargets &targets, qsizetype index);
// Tells them that a grid's cells were made again.
void announcePaintedModel(const PaintedTargets &targets);

} // namespace velmora
