#pragma once
// The keyboard and reader census of one surface of the window (the window itself, an overlay over it,
// a sheet or a dialog it opens): every control the mouse can use is reached by the keyboard, shows it
// has the focus, has a name for a reader, and Tab follows the screen.

#include "design/PaintedTargets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace velmora::test {

// The roles a user acts on, and so must be able to hear the name of.
inline bool a11yInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropGrid:
    case QAccessible::HotkeyField:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

// Where a widget sits, for a failure's message: its class and object name and those of a few holders.
inline QString whereIs(const QObject *object)
{
    QStringList steps;
    for (const QObject *at = object; at && steps.size() < 5; at = at->parent()) {
        QString step = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty())
            step += u'#' + at->objectName();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(at); button && !button->text().isEmpty())
            step += QStringLiteral(" \"%1\"").arg(button->text());
        steps.prepend(step);
        if (at->inherits("velmora::Page"))
            break;
    }
    return steps.join(QStringLiteral(" / "));
}

inline QString whereIs(QAccessibleInterface *node)
{
    QStringList steps;
    for (QAccessibleInterface *at = node; at && steps.size() < 5; at = at->parent()) {
        const QObject *object = at->object();
        QString step = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("(painted)");
        if (object && !object->objectName().isEmpty())
            step += u'#' + object->objectName();
        steps.prepend(step);
        if (object && object->inherits("velmora::Page"))
            break;
    }
    return steps.join(QStringLiteral(" / "));
}

inline bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() && widget->isVisible()
        && !qobject_cast<const QAbstractScrollArea *>(widget);
}

// Whether Tab reaches the control: it is a Tab stop, it walks painted controls of its own, or it is a
// part of a control that is one Tab stop (a segmented control's segment, a sidebar row).
inline bool tabReaches(const QWidget *control)
{
    for (const QWidget *at = control; at && !at->isWindow(); at = at->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(at))
            continue;
        if (isTabStop(at) || at->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly))
            return true;
    }
    return false;
}

// Whether the mouse can use the widget: a button, a widget that shows the pointing hand, or a host
// of painted controls.
inline bool mouseUses(const QWidget *widget)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return false;
    // A button that reads as plain text to assistive tools (a tile that takes no clicks) is no control.
    if (qobject_cast<const QAbstractButton *>(widget)) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
        return !node || a11yInteractive(node->role());
    }
    if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor)
        return true;
    return widget->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The kit's titles: each holds a heading.
inline bool isTitle(const QWidget *widget)
{
    return widget->inherits("velmora::RDSectionTitle") || widget->inherits("velmora::RDCardHeader")
        || widget->inherits("velmora::OverviewHeadline");
}

// Charts that draw a bar per period: each bar is a node that says its period and value.
inline bool isBarChart(const QWidget *widget)
{
    return widget->inherits("velmora::overview::MoneyBarsChart") || widget->inherits("velmora::ratings::PeriodChartPlot");
}

// What a reader cannot hear in the tree of nodes: an interactive node without a name, a text that
// reads as a filler instead of a label, a title with no heading, a chart whose bars have no nodes.
struct NamelessWalk
{
    QStringList nameless;

    void visit(QAccessibleInterface *node, int depth)
    {
        if (!node || !node->isValid() || depth > 64 || node->state().invisible)
            return;
        if (a11yInteractive(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
            nameless.append(QStringLiteral("no name: %1 (role %2)").arg(whereIs(node)).arg(int(node->role()), 0, 16));
        if (auto *widget = qobject_cast<QWidget *>(node->object())) {
            if (widget->inherits("velmora::TextLabel") && node->role() != QAccessible::StaticText && node->role() != QAccessible::Heading)
                nameless.append(QStringLiteral("text read as a filler: %1 (role %2)").arg(whereIs(node)).arg(int(node->role()), 0, 16));
            if (isTitle(widget) && !holdsHeading(node, 0))
                nameless.append(QStringLiteral("a title without a heading: ") + whereIs(node));
            if (isBarChart(widget) && !barsHaveNodes(node))
                nameless.append(QStringLiteral("bars without nodes: ") + whereIs(node));
        }
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), depth + 1);
    }

    // Whether a node under `node` is a heading with a name; a title that shows no text holds none to
    // look for.
    static bool holdsHeading(QAccessibleInterface *node, int depth)
    {
        return findsHeading(node, depth) || (depth == 0 && !showsText(node, 0));
    }
    static bool findsHeading(QAccessibleInterface *node, int depth)
    {
        for (int i = 0; i < node->childCount() && depth < 8; ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            if ((child->role() == QAccessible::Heading && !child->text(QAccessible::Name).trimmed().isEmpty()) || findsHeading(child, depth + 1))
                return true;
        }
        return false;
    }
    static bool showsText(QAccessibleInterface *node, int depth)
    {
        for (int i = 0; i < node->childCount() && depth < 8; ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child && !child->state().invisible && (!child->text(QAccessible::Name).trimmed().isEmpty() || showsText(child, depth + 1)))
                return true;
        }
        return false;
    }

    // A chart that draws something has a named node per bar.
    static bool barsHaveNodes(QAccessibleInterface *node)
    {
        if (node->childCount() == 0)
            return false;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child || child->text(QAccessible::Name).trimmed().isEmpty())
                return false;
        }
        return true;
    }
};

inline QRect onWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
}

// The stops of a surface in Tab order, as the chain of its window runs from the window: all of them
// for a window, those inside it for a surface laid over a window (an overlay, a palette).
inline QList<QWidget *> tabChain(QWidget *surface)
{
    QWidget *window = surface->window();
    QList<QWidget *> chain;
    for (QWidget *at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain()) {
        if (isTabStop(at) && !chain.contains(at) && (surface == window || surface->isAncestorOf(at)))
            chain.append(at);
    }
    return chain;
}
// Everything wrong with what the surface shows now, for keyboard and reader users. The Tab chain is
// held against the screen within `ordered` (a part of the surface, or the surface itself; none: nowhere).
inline QStringList accessProblems(QWidget &surface, const QWidget *ordered)
{
    QStringList problems;
    NamelessWalk walk;
    walk.visit(QAccessible::queryAccessibleInterface(&surface), 0);
    problems += walk.nameless;

    for (QWidget *widget : surface.findChildren<QWidget *>()) {
        // A window the surface opened (a sheet, a popup) is a surface of its own.
        if (widget->window() != surface.window() || !mouseUses(widget))
            continue;
        if (!tabReaches(widget))
            problems.append(QStringLiteral("the keyboard cannot reach: ") + whereIs(widget));
    }

    // Every stop of the chain has a name, the areas that scroll too: a reader says where the focus is.
    for (QWidget *at = surface.nextInFocusChain(); at && at != &surface; at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !at->isVisible() || !at->isEnabled()
            || at->window() != surface.window() || (&surface != surface.window() && !surface.isAncestorOf(at)))
            continue;
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(at);
        if (node && node->text(QAccessible::Name).trimmed().isEmpty())
            problems.append(QStringLiteral("a stop without a name: ") + whereIs(at));
    }

    // A focused stop must look focused: its pixels (and a little around it) change when the
    // keyboard brings the focus to it, and only then. A stop that still moves or grows while it is
    // looked at would pass on pixels that changed for another reason, so each look is made between
    // two unfocused ones that agree.
    const QList<QWidget *> chain = tabChain(&surface);
    // Areas that scroll are stops too, for the keys that scroll them: they show the ring as well.
    QList<QWidget *> ringed = chain;
    for (QAbstractScrollArea *area : surface.window()->findChildren<QAbstractScrollArea *>()) {
        if ((area->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && area->isVisible() && area->isEnabled()
            && !area->inherits("QTextEdit") && !area->inherits("QPlainTextEdit")
            && (&surface == surface.window() || surface.isAncestorOf(area)))
            ringed.append(area);
    }
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QCoreApplication::processEvents();
    // As after a Tab press, which is what shows rings in a window.
    surface.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Drawn from the stop's parent, which holds ring overlays too, so that a stop scrolled out of
    // sight is drawn whole.
    const auto look = [](QWidget *stop) {
        QCoreApplication::processEvents();
        QWidget *parent = stop->parentWidget();
        return std::pair(stop->geometry(), parent->grab(stop->geometry().adjusted(-3, -3, 3, 3)).toImage());
    };
    for (QWidget *stop : std::as_const(ringed)) {
        bool settled = false;
        for (int attempt = 0; attempt < 3 && !settled; ++attempt) {
            const auto before = look(stop);
            stop->setFocus(Qt::TabFocusReason);
            const auto focused = look(stop);
            stop->clearFocus();
            const auto after = look(stop);
            settled = before == after && focused.first == before.first;
            if (settled && focused.second == before.second)
                problems.append(QStringLiteral("no focus ring: ") + whereIs(stop));
        }
        if (!settled)
            problems.append(QStringLiteral("changes while it is looked at: ") + whereIs(stop));
    }

    // Within the ordered part, the chain runs as the eye reads: a stop never comes after one below it
    // in the same column.
    QWidget *previous = nullptr;
    for (QWidget *stop : chain) {
        if (!ordered || (ordered != stop && !ordered->isAncestorOf(stop)))
            continue;
        if (previous) {
            const QRect was = onWindow(previous);
            const QRect now = onWindow(stop);
            const bool sameColumn = now.left() < was.right() && was.left() < now.right();
            if (sameColumn && now.bottom() < was.top())
                problems.append(QStringLiteral("Tab goes up from %1 to %2").arg(whereIs(previous), whereIs(stop)));
        }
        previous = stop;
    }
    return problems;
}

} // namespace velmora::test
