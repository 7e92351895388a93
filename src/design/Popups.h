#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMessageBox;
class QWidget;

namespace velmora {

// Menus and confirmations that a render cannot free from under the user. None runs a nested event loop:
// each lives on the heap, parented to the window of the widget that asked for it (a render retires cards,
// rows and whole pages, never the window), and is deleted when it closes. Whatever it leads to runs later,
// from the window's event loop, and only while the widget whose state it reads lives.

// A menu filled for one widget, its owner: every action runs with the owner as its connection's context,
// so what a pick captures of the owner (and of whatever holds the owner) is never read once the owner is
// gone, whatever retired it. The menu itself stays open over the window until the user closes it.
class PopupMenu final
{
public:
    explicit PopupMenu(QWidget &owner);
    ~PopupMenu();
    PopupMenu(const PopupMenu &) = delete;
    PopupMenu &operator=(const PopupMenu &) = delete;

    QWidget &owner() const { return m_owner; }
    // The menu being filled, to look at or to mark its actions checkable; actions are added below.
    QMenu &menu() const { return *m_menu; }
    QAction *addAction(const QString &text, std::function<void()> run);
    void addSeparator();
    void addSection(const QString &text);

    // Shows the menu at `globalPos` over the owner's window, deleted when it closes. An empty menu is
    // deleted at once and nullptr returned. The builder is spent.
    QMenu *popUp(QPoint globalPos);
    // Hands the menu to a widget that keeps it as its own (and so frees it with itself).
    QMenu *takeInto(QWidget *parent);

private:
    QWidget &m_owner;
    std::unique_ptr<QMenu> m_menu;
};

// A question before a step that cannot be undone: "Remove" against the default Cancel.
struct Confirmation
{
    QString text;
    QString detail; // the smaller line under the question; none when empty
    QString confirmLabel = QStringLiteral("Remove");
};

// How a widget asks; tests put in one that answers at once.
using ConfirmAsk = std::function<void(QWidget &owner, const Confirmation &question, std::function<void()> confirmed)>;

// Puts `detail` under the box's question as plain text, as wide as it needs to stay on one line up to
// a reading width, and wrapped over lines of even length past it, where a bare box would make it no
// wider than the question and leave a word or two on a line of its own.
void setConfirmationDetail(QMessageBox &box, const QString &detail);

// Opens a window-modal warning box over `owner`'s window and calls `confirmed` once the user picks the
// confirming button, unless `owner`, whose state `confirmed` reads, is gone by then.
void askToConfirm(QWidget &owner, const Confirmation &question, std::function<void()> confirmed);

} // namespace velmora
