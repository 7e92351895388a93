#pragma once

#include <QList>

class QLayout;
class QWidget;

namespace velmora {

// Gives the Tab stops inside `ordered` (each widget and what it holds) the Tab order of the list, each
// widget's own stops keeping their order among themselves, and puts them after `after` and all it holds
// when one is given, or right after `after` itself when it holds them. Widgets inside that take no focus
// yet are put in their places too, so that one that takes it later (a painted host once it has its
// controls) is already where it belongs. The kit's placers call this whenever they place or move
// widgets, so that Tab follows the screen.
void orderTabStops(const QList<QWidget *> &ordered, QWidget *after = nullptr);
// The same for the widgets `layout` holds (not those of layouts nested in it), in the layout's order:
// for a column of blocks that are made or remade one by one after the column was laid out.
void orderTabStops(const QLayout *layout, QWidget *after = nullptr);

} // namespace velmora
