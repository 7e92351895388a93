#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLayout;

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

// The Tab order of a column whose blocks are fed again on every render: orders the widgets the column
// holds as orderTabStops(layout) does, but only when a widget may have joined the window's focus chain
// since it last did. A widget made in a window, or brought into it, joins the chain at its end, so a
// chain that still ends with the widget it ended with then holds none that came since; one that leaves
// leaves the rest in order. A block that takes a widget from another in the same window would not be
// seen (it keeps its place in the chain): the column's blocks keep their own widgets.
class ColumnTabOrder final
{
public:
    void order(const QLayout *column);

private:
    QPointer<QWidget> m_window;
    // The last widget of the window's chain after the last ordering.
    QPointer<QWidget> m_last;
};

} // namespace velmora
