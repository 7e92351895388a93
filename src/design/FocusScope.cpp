#include "design/FocusScope.h"

#include <QApplication>
#include <QList>
#include <QWidget>

namespace velmora {

namespace {

bool isTabStopInside(const QWidget *widget, const QWidget *scope, const QWidget *skip)
{
    return widget != scope && scope->isAncestorOf(widget) && !(skip && (widget == skip || skip->isAncestorOf(widget)))
           && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
           && widget->isVisibleTo(scope);
}

} // namespace

bool focusNextInside(QWidget *scope, bool next, const QWidget *skip)
{
    // The window's focus chain, in order, narrowed to the stops inside the scope.
    QList<QWidget *> stops;
    QWidget *const start = scope->window();
    QWidget *widget = start;
    do {
        if (isTabStopInside(widget, scope, skip))
            stops.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    if (stops.isEmpty())
        return false;
    QWidget *focused = QApplication::focusWidget();
    // The focused widget may sit inside a stop (an editor inside a spin box): that stop is where Tab starts.
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && focused; ++i) {
        if (stops.at(i) == focused || stops.at(i)->isAncestorOf(focused))
            at = i;
    }
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : stops.size() - 1;
    else
        to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace velmora
