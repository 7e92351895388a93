#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QObject;
class QWidget;

namespace velmora {

// Menus and confirmations that a render cannot free from under the user. None runs a nested event loop:
// each lives on the heap, parented to the window of the widget that asked for it (a render retires cards
// and rows, never the window), and is deleted when it closes. Whatever it leads to runs later, from the
// window's event loop, and only while its context object lives.

// Shows `menu` at `globalPos`, reparented to `anchor`'s window and deleted when it closes. An empty menu
// is deleted at once and nullptr returned.
QMenu *popUpMenu(QMenu *menu, QWidget *anchor, QPoint globalPos);

// A question before a step that cannot be undone: "Remove" against the default Cancel.
struct Confirmation
{
    QString text;
    QString detail; // the smaller line under the question; none when empty
    QString confirmLabel = QStringLiteral("Remove");
};

// How a widget asks; tests put in one that answers at once.
using ConfirmAsk = std::function<void(QWidget *anchor, const Confirmation &question, QObject *context, std::function<void()> confirmed)>;

// Opens a window-modal warning box over `anchor`'s window and calls `confirmed` once the user picks the
// confirming button, unless `context` is gone by then.
void askToConfirm(QWidget *anchor, const Confirmation &question, QObject *context, std::function<void()> confirmed);

} // namespace velmora
