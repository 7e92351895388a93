/*
 * Gives a widget that paints its own controls hover, focus, keyboard, menu and tooltip handling,
 * by filtering the widget's events and resolving them against a list of rectangles. The list
 * arrives whole, at once or as a function run on first need, and lookups by key, cell or point go
 * through it. Hover and cursor are stored as keys, not indexes, so they survive a new list.
 * Changes to either go out through signals, on which the host repaints or scrolls. Callbacks and
 * signal handlers may replace the list, so no pointer into it may be used after one has run.
 */
#include "design/PaintedTargets.h"

#include "design/FocusRing.h"
#include "design/PaintedTargetsAccessible.h"
#include "design/Popups.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

// The row fills the high 32 bits and the column the low 32. The column goes through quint32 so
// that a negative one could not sign-extend over the row: header cell (-1, 2) becomes
// 0xFFFFFFFF00000002.
qint64 paintedCellKey(PaintedCell cell)
{
    return (qint64(cell.row) << 32) | quint32(cell.column);
}

} // namespace

PaintedTargets::PaintedTargets(QWidget *host, Press press)
    : QObject(host), m_host(host), m_press(std::move(press)), m_hostFocus(host->focusPolicy())
{
    installPaintedTargetsAccessible();
    // Without tracking, Qt sends mouse moves only while a button is held, and hover would not
    // follow the pointer.
    host->setMouseTracking(true);
    host->setFocusPolicy(m_hostFocus);
    host->installEventFilter(this);
}

void PaintedTargets::setTargetsLater(Make make, bool reachable)
{
    // A function still waiting from an earlier call is dropped unrun; the last one given wins.
    m_pending = std::move(make);
    m_host->setFocusPolicy(reachable ? Qt::StrongFocus : m_hostFocus);
    // A host in use shows the change at once: the cursor, the hover and assistive tools follow it.
    if (m_host->hasFocus() || m_host->underMouse() || m_current || m_hovered || QAccessible::isActive())
        makePending();
}

// Const so that the const lookups can call it; the list they read counts as a cache filled on
// demand.
void PaintedTargets::makePending() const
{
    if (!m_pending)
        return;
    auto *self = const_cast<PaintedTargets *>(this);
    // The function is taken out and the member cleared before it runs, since the lookups inside
    // setTargets() call back here and would otherwise start it again. A moved-from std::function
    // has no specified state, hence the explicit null.
    const Make make = std::move(self->m_pending);
    self->m_pending = nullptr;
    self->setTargets(make());
}

void PaintedTargets::setTargets(std::vector<PaintedTarget> targets)
{
    m_pending = nullptr;
    // An equal list ends here without signals or announcements, so a host may feed the same
    // controls repeatedly at little cost.
    if (targets == m_targets)
        return;
    // A focused control that left gives its place to the one that came after it.
    std::optional<QString> current = m_current;
    if (current && !std::any_of(targets.begin(), targets.end(), [&](const PaintedTarget &t) { return t.key == *current && t.reachable(); })) {
        current.reset();
        // The index still comes from the old list, as m_byKey is rebuilt further down. If the
        // cursor stood at index 2 and the new list has four controls without that key, 2 and 3 are
        // tried first, then 1 and 0.
        const qsizetype was = indexOf(m_current);
        for (qsizetype i = std::max<qsizetype>(was, 0); i < qsizetype(targets.size()) && !current; ++i) {
            if (targets[std::size_t(i)].reachable())
                current = targets[std::size_t(i)].key;
        }
        for (qsizetype i = std::min<qsizetype>(was, qsizetype(targets.size())) - 1; i >= 0 && !current; --i) {
            if (targets[std::size_t(i)].reachable())
                current = targets[std::size_t(i)].key;
        }
    }
    // Controls the host newly marks selected are announced once the list is in.
    QStringList newlySelected;
    // This has to run before m_targets is replaced: find() must return the old state of each
    // control for the comparison.
    for (const PaintedTarget &target : targets) {
        if (target.selected) {
            const PaintedTarget *before = find(target.key);
            if (!before || !before->selected)
                newlySelected.append(target.key);
        }
    }
    m_targets = std::move(targets);
    m_byKey.clear();
    m_byCell.clear();
    // The first row starts at 0 and drops to -1 only when there are headers; the last row starts
    // at -1, so a grid of headers alone counts zero rows. Headers plus rows 0 to 4 give -1 and 4,
    // and gridRows() returns 5.
    m_firstRow = 0;
    m_lastRow = -1;
    m_lastColumn = -1;
    m_byKey.reserve(qsizetype(m_targets.size()));
    for (qsizetype i = 0; i < qsizetype(m_targets.size()); ++i) {
        const PaintedTarget &target = m_targets[std::size_t(i)];
        // Keys need to be unique within a list: a repeated one overwrites the entry, and lookups
        // then find only the later control.
        m_byKey.insert(target.key, i);
        if (target.cell) {
            m_byCell.insert(paintedCellKey(*target.cell), i);
            m_firstRow = std::min(m_firstRow, target.cell->row);
            m_lastRow = std::max(m_lastRow, target.cell->row);
            m_lastColumn = std::max(m_lastColumn, target.cell->column);
        }
    }
    const bool anyReachable = std::any_of(m_targets.begin(), m_targets.end(), [](const PaintedTarget &t) { return t.reachable(); });
    m_host->setFocusPolicy(anyReachable ? Qt::StrongFocus : m_hostFocus);
    // Comes after the indexes are rebuilt, because the announcement and the slots of cursorMoved()
    // look the key up in the new list.
    setCurrent(current);
    // What lies under the pointer may have moved.
    const PaintedTarget *under = m_host->underMouse() ? at(m_host->mapFromGlobal(QCursor::pos())) : nullptr;
    setHovered(under && under->pressable ? std::optional<QString>(under->key) : std::nullopt);
    announcePaintedModel(*this);
    for (const QString &key : std::as_const(newlySelected))
        announcePaintedSelection(*this, indexOf(key));
    emit changed();
}

const PaintedTarget *PaintedTargets::find(const QString &key) const
{
    const qsizetype index = indexOf(key);
    return index < 0 ? nullptr : &m_targets[std::size_t(index)];
}

qsizetype PaintedTargets::indexOf(const QString &key) const
{
    makePending();
    return m_byKey.value(key, -1);
}

qsizetype PaintedTargets::indexOf(const std::optional<QString> &key) const
{
    return key ? indexOf(*key) : -1;
}

const PaintedTarget *PaintedTargets::atCell(PaintedCell cell) const
{
    // Cells are looked up in m_byCell, which a waiting list has not filled yet.
    makePending();
    const qsizetype index = m_byCell.value(paintedCellKey(cell), -1);
    return index < 0 ? nullptr : &m_targets[std::size_t(index)];
}

const PaintedTarget *PaintedTargets::at(QPoint pos) const
{
    makePending();
    // A pane shows only what its parent lets through (a scrolled area's viewport): a control in it is
    // under the point only where the pane is the widget there.
    std::optional<const QWidget *> shown;
    const auto under = [&](const PaintedTarget &t) {
        if (!t.in)
            return t.rect.contains(pos);
        if (!t.rect.contains(t.in->mapFrom(m_host, pos)))
            return false;
        // childAt() is asked at most once per lookup, and only when a pane's rectangle matches.
        // The empty optional means not asked yet; a null pointer inside it means that no child
        // lies at the point.
        if (!shown)
            shown = m_host->childAt(pos);
        return *shown && (*shown == t.in || t.in->isAncestorOf(*shown));
    };
    const auto it = std::find_if(m_targets.begin(), m_targets.end(), under);
    return it == m_targets.end() ? nullptr : &*it;
}

QRect PaintedTargets::hostRect(const PaintedTarget &target) const
{
    // mapTo() requires the host to be an ancestor of the target's pane.
    return target.in ? QRect(target.in->mapTo(m_host, target.rect.topLeft()), target.rect.size()) : target.rect;
}

QRect PaintedTargets::globalRect(const PaintedTarget &target) const
{
    const QWidget *in = target.in ? target.in : m_host;
    return QRect(in->mapToGlobal(target.rect.topLeft()), target.rect.size());
}

std::optional<QString> PaintedTargets::focused() const
{
    return m_host->hasFocus() ? m_current : std::nullopt;
}

void PaintedTargets::paintFocusRing(QPainter &painter, const QWidget *in, qreal radius) const
{
    const std::optional<QString> ring = focusRing();
    const PaintedTarget *target = ring ? find(*ring) : nullptr;
    // The rectangle is already in the coordinates of `in`, so a host with panes calls this from
    // each pane's painting. The qualified name is needed because the member function hides the
    // free one.
    if (target && target->in == in)
        ::velmora::paintFocusRing(painter, QRectF(target->rect), radius);
}

void PaintedTargets::focus(const QString &key)
{
    const PaintedTarget *target = find(key);
    if (!target || !target->reachable())
        return;
    // The cursor is set before the focus so that the FocusIn handler finds a valid one and leaves
    // it in place. The ring is set by hand because a host that already has the focus gets no
    // FocusIn.
    setCurrent(key);
    m_ring = true;
    m_host->setFocus(Qt::OtherFocusReason);
}

void PaintedTargets::press(const QString &key)
{
    const PaintedTarget *target = find(key);
    if (!target || !target->pressable || !m_press)
        return;
    // The press may change the targets (and so the one referred to): it works on a copy.
    const PaintedTarget pressed = *target;
    m_press(pressed, globalRect(pressed).bottomLeft());
}

void PaintedTargets::openMenu(const QString &key, std::optional<QPoint> globalPos)
{
    const PaintedTarget *target = find(key);
    if (!target || target->menu.isEmpty())
        return;
    // The host owns the layer: a pick after the host is gone runs nothing.
    PopupMenu menu(*m_host);
    // Each action holds copies of the key and the entry, and pick() looks both up again: if the
    // list has changed meanwhile, the entry runs only when the control still offers it.
    for (const QString &entry : target->menu) {
        if (entry.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(entry, [this, key, entry] { pick(key, entry); });
    }
    menu.popUp(globalPos.value_or(globalRect(*target).bottomLeft()));
}

void PaintedTargets::pick(const QString &key, const QString &entry)
{
    const PaintedTarget *target = find(key);
    if (!target || entry.isEmpty() || !target->menu.contains(entry) || !m_pick)
        return;
    const PaintedTarget picked = *target;
    m_pick(picked, entry);
}

void PaintedTargets::setHovered(const std::optional<QString> &key)
{
    // Moves within one control stop here, so they cause no repaint.
    if (key == m_hovered)
        return;
    m_hovered = key;
    if (key)
        m_host->setCursor(Qt::PointingHandCursor);
    else
        m_host->unsetCursor();
    emit changed();
}

void PaintedTargets::setCurrent(const std::optional<QString> &key)
{
    if (key == m_current)
        return;
    m_current = key;
    // An unfocused host moves its cursor silently; the FocusIn handler announces the control when
    // the focus arrives.
    if (m_host->hasFocus()) {
        announcePaintedFocus(*this, indexOf(key));
        if (m_walk == Walk::grid)
            announcePaintedSelection(*this, indexOf(key));
    }
    if (key)
        emit cursorMoved(*key);
    emit changed();
}

bool PaintedTargets::moveTo(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_targets.size()) || !m_targets[std::size_t(index)].reachable())
        return false;
    setCurrent(m_targets[std::size_t(index)].key);
    return true;
}

// Steps over unreachable controls and does not wrap round. False means that nothing was left in
// that direction and the cursor stayed, which lets Tab leave the host. Without a cursor the walk
// starts at the first or last control.
bool PaintedTargets::moveFocus(bool next)
{
    const qsizetype count = qsizetype(m_targets.size());
    qsizetype i = indexOf(m_current);
    for (i = i < 0 ? (next ? 0 : count - 1) : i + (next ? 1 : -1); i >= 0 && i < count; i += next ? 1 : -1) {
        if (moveTo(i))
            return true;
    }
    return false;
}

bool PaintedTargets::moveInGrid(int rows, int columns)
{
    const PaintedTarget *from = find(m_current.value_or(QString()));
    // With no cursor in a cell there is nothing to count from, so any direction goes to the next
    // reachable control, or the first when there is no cursor.
    if (!from || !from->cell)
        return moveFocus(true);
    const PaintedCell start = *from->cell;
    // A move past the edge stops on it: with rows -1 to 4, ten rows down from row 3 gives 13,
    // clamped to 4. The inner max() keeps the upper bound from falling below the lower, which
    // std::clamp does not allow.
    PaintedCell to { std::clamp(start.row + rows, m_firstRow, std::max(m_firstRow, m_lastRow)),
                     std::clamp(start.column + columns, 0, std::max(0, m_lastColumn)) };
    // A place the grid leaves empty is passed over towards where the cursor came from.
    while (to != start && !atCell(to)) {
        // Going from row 3 to row 8 with 8 and 7 empty tries 8, then 7, and lands on 6. The loop
        // ends at the latest on the starting cell, which is occupied, so atCell() below is not
        // null.
        to.row += to.row < start.row ? 1 : to.row > start.row ? -1 : 0;
        to.column += to.column < start.column ? 1 : to.column > start.column ? -1 : 0;
    }
    return moveTo(indexOf(atCell(to)->key));
}

bool PaintedTargets::moveToRowEnd(bool last)
{
    const PaintedTarget *from = find(m_current.value_or(QString()));
    if (!from || !from->cell)
        return false;
    const int row = from->cell->row;
    const PaintedTarget *end = nullptr;
    // The row's own cells are compared rather than taking m_lastColumn, so a row shorter than the
    // grid still ends on a real control.
    for (const PaintedTarget &target : m_targets) {
        if (target.cell && target.cell->row == row && (!end || (last ? target.cell->column > end->cell->column : target.cell->column < end->cell->column)))
            end = &target;
    }
    return end && moveTo(indexOf(end->key));
}

int PaintedTargets::pageRows() const
{
    const PaintedTarget *from = find(m_current.value_or(QString()));
    const int rowHeight = from ? std::max(1, from->rect.height()) : 1;
    const QWidget *window = m_host->window();
    const QRect visible = m_host->visibleRegion().boundingRect();
    const int shown = visible.isEmpty() ? window->height() : visible.height();
    // One row less than fits, so that a row stays in view as a landmark: 400 visible pixels with
    // controls 30 high hold 13 rows, and the page moves 12. The height of the control at the
    // cursor stands for all rows.
    return std::max(1, shown / rowHeight - 1);
}

// The result goes back through the event filter: true consumes the key, false lets the host and
// the widgets around it have it.
bool PaintedTargets::keyPress(const QKeyEvent &key)
{
    const int code = key.key();
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (code == Qt::Key_Menu || (code == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const PaintedTarget *target = find(m_current.value_or(QString()));
        if (!target || target->menu.isEmpty())
            return false;
        m_ring = true;
        openMenu(target->key);
        return true;
    }
    // Combinations with Ctrl or Alt are left for shortcuts; Shift passes on to the tests below.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift is accepted as well.
    const bool backwards = code == Qt::Key_Backtab || (code == Qt::Key_Tab && (modifiers & Qt::ShiftModifier));
    if (backwards || code == Qt::Key_Tab) {
        m_ring = true;
        emit changed();
        // Past the last control, or at once when the arrows walk, the focus leaves the host as usual.
        return m_walk == Walk::tab && moveFocus(!backwards);
    }
    const bool moving = code == Qt::Key_Left || code == Qt::Key_Up || code == Qt::Key_Right || code == Qt::Key_Down || code == Qt::Key_Home
                        || code == Qt::Key_End || code == Qt::Key_PageUp || code == Qt::Key_PageDown;
    if (moving && m_walk != Walk::tab) {
        m_ring = true;
        emit changed();
        if (m_walk == Walk::grid) {
            // The grid keeps its keys at its edges: the page around it does not scroll under the cursor.
            switch (code) {
            case Qt::Key_Left:
                moveInGrid(0, -1);
                break;
            case Qt::Key_Right:
                moveInGrid(0, 1);
                break;
            case Qt::Key_Up:
                moveInGrid(-1, 0);
                break;
            case Qt::Key_Down:
                moveInGrid(1, 0);
                break;
            case Qt::Key_Home:
            case Qt::Key_End:
                moveToRowEnd(code == Qt::Key_End);
                break;
            default:
                moveInGrid(code == Qt::Key_PageUp ? -pageRows() : pageRows(), 0);
                break;
            }
            return true;
        }
        if (code == Qt::Key_Home || code == Qt::Key_End) {
            // Clearing the cursor makes moveFocus() start from an end of the list: Home searches
            // forwards from the first control, End backwards from the last. The member is reset
            // directly so that no empty cursor is announced in between.
            m_current.reset();
            return moveFocus(code == Qt::Key_Home);
        }
        if (code == Qt::Key_PageUp || code == Qt::Key_PageDown)
            return false;
        // Unlike in a grid, an arrow at the end of the list returns false and passes on.
        return moveFocus(code == Qt::Key_Right || code == Qt::Key_Down);
    }
    if ((code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space) && m_current) {
        // The key is consumed even when press() does nothing, as on a header cell that cannot be
        // pressed.
        press(*m_current);
        return true;
    }
    return false;
}

bool PaintedTargets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::ToolTip:
        // moveFocus() and moveTo() read m_targets directly, so a waiting list has to be made
        // before the handlers below run.
        makePending();
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const PaintedTarget *under = at(static_cast<QMouseEvent *>(event)->position().toPoint());
        setHovered(under && under->pressable ? std::optional<QString>(under->key) : std::nullopt);
        return false;
    }
    case QEvent::Leave:
        setHovered(std::nullopt);
        return false;
    case QEvent::MouseButtonPress: {
        // A click gives the focus to the control clicked, as it would to a button.
        const PaintedTarget *under = at(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (under && under->reachable())
            setCurrent(under->key);
        // A host that already has the focus gets no FocusIn from a click, so the ring is turned
        // off here.
        m_ring = false;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const PaintedTarget *under = at(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !under || !under->pressable)
            return false;
        press(under->key);
        return true;
    }
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        const bool keyboard = menu->reason() == QContextMenuEvent::Keyboard;
        const PaintedTarget *target = keyboard ? find(m_current.value_or(QString())) : at(menu->pos());
        if (!target || target->menu.isEmpty())
            return false;
        // Copied because setCurrent() emits signals whose handlers may replace the list and leave
        // `target` dangling.
        const QString key = target->key;
        if (!keyboard && target->reachable())
            setCurrent(key);
        openMenu(key, keyboard ? std::nullopt : std::optional<QPoint>(menu->globalPos()));
        return true;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Back from a menu or from another window (a dialog closed with Escape, say), the host shows
        // what it showed before: the ring stays with a keyboard user and away from a mouse user.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_ring = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                     || reason == Qt::OtherFocusReason;
        const bool tabbedIn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        // In a tab walk over A, B and C, Tab enters at A and Shift+Tab at C, whatever the cursor
        // was. Otherwise the kept cursor stands, unless its control is gone.
        if ((tabbedIn && m_walk == Walk::tab) || indexOf(m_current) < 0) {
            m_current.reset();
            moveFocus(reason != Qt::BacktabFocusReason);
        }
        announcePaintedFocus(*this, indexOf(m_current));
        emit changed();
        return false;
    }
    case QEvent::FocusOut:
        // The cursor stays, but focused() is now empty, so the host has to repaint without its
        // ring.
        emit changed();
        return false;
    case QEvent::KeyPress:
        return keyPress(*static_cast<QKeyEvent *>(event));
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const PaintedTarget *under = at(help->pos());
        if (!under || under->toolTip.isEmpty())
            return false; // the host's own tips, if any
        // Given the control's rectangle, Qt hides the tip once the pointer leaves that control,
        // not just the host.
        QToolTip::showText(help->globalPos(), under->toolTip, m_host, hostRect(*under));
        return true;
    }
    default:
        return false;
    }
}

void showInScrollAreas(QWidget *widget, const QRect &rect)
{
    // Goes from the innermost area outwards. Scrolling an inner area moves the widget within the
    // outer one, so each position is mapped only after the areas inside have settled.
    for (QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(above);
        if (!area || !area->widget() || (area->widget() != widget && !area->widget()->isAncestorOf(widget)))
            continue;
        const QRect shown = rect.translated(widget->mapTo(area->widget(), QPoint()));
        // ensureVisible() takes a point and margins around it, so the centre and half the size
        // cover the rectangle; the extra pixel makes up for integer halving. A rectangle 80 by 31
        // gets margins of 41 and 16.
        area->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 1, shown.height() / 2 + 1);
    }
}

} // namespace velmora
