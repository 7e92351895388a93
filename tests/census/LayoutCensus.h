#pragma once

#include <QStringList>

class QWidget;

namespace velmora::test {

// What a user would see cut in a window, read from its widgets as laid out now:
// - a text that wraps but is shorter than its height for its width ("clipped"),
// - a text cut by a widget around it, or a plain label wider than itself, with no ellipsis to say so,
// - a scroll area whose content is wider than its viewport, unless it is a strip made to scroll
//   sideways (no vertical scrolling of its own).
// Each fault names the widget by its path from `root` (widgetPath). Hidden widgets, and widgets outside
// what their scroll area shows, are left alone.
QStringList layoutFaults(QWidget *root);

} // namespace velmora::test
