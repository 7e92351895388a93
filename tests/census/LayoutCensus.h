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

// How a one-line text the kit drew shorter than itself counts: where the texts are the ones users have,
// none may be; where they are made long, each must end in an ellipsis rather than stop short.
enum class Shortened { never, withEllipsis };

// The one-line texts under `root` that the kit draws shortened against `rule`, read by painting `root`
// and the whole of what each of its scroll areas holds. Each fault names the widget painted on by its
// path from `root`, the text asked for and the text shown, once per widget and text.
QStringList shortenedLineFaults(QWidget *root, Shortened rule);

} // namespace velmora::test
