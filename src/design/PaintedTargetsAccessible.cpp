/*
 * Presents controls that are only painted inside a widget to assistive tools, as accessible
 * children of that widget. A factory registered with Qt builds a host interface for a widget that
 * has a PaintedTargets as a direct child; the host makes an interface for a control when it is
 * first asked for and remembers its id by key. Such an interface stores no control data, only a
 * guarded pointer and the key, and looks the control up again when questioned. Child indexes run
 * through the widget children first and the painted controls after them, and the announcing
 * functions number their events the same way.
 */
#include "design/PaintedTargetsAccessible.h"

#include "design/PaintedTargets.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace {

class PaintedHostAccessible;

// One painted control, found again by its key on every question: a control whose key left is invalid.
// In a grid it is a cell of the host's table.
class PaintedTargetAccessible final : public QAccessibleInterface, public QAccessibleActionInterface, public QAccessibleTableCellInterface
{
public:
    PaintedTargetAccessible(PaintedTargets *targets, QString key) : m_targets(targets), m_key(std::move(key)) { }

    const QString &key() const { return m_key; }
    // Lets the host's indexOfChild() turn away a control of another host that happens to have the
    // same key.
    const PaintedTargets *targets() const { return m_targets; }

    bool isValid() const override { return target(); }
    // A painted control has no QObject, so events about it are sent in the host's name with a
    // child index (see announcePaintedEvent()).
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_targets ? m_targets->host()->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_targets ? QAccessible::queryAccessibleInterface(m_targets->host()) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text kind) const override
    {
        const PaintedTarget *target = this->target();
        if (!target)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return target->name;
        case QAccessible::Description:
            return target->toolTip;
        case QAccessible::Value:
            return target->value;
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const PaintedTarget *target = this->target();
        return target ? m_targets->globalRect(*target) : QRect();
    }

    QAccessible::Role role() const override
    {
        const PaintedTarget *target = this->target();
        return target ? target->role : QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const PaintedTarget *target = this->target();
        if (!target) {
            state.invalid = true;
            return state;
        }
        QWidget *host = m_targets->host();
        state.invisible = !host->isVisible();
        // A control in a pane scrolled out of its area is off screen, not gone.
        state.offscreen = target->in && host->isVisible() && !target->in->visibleRegion().intersects(target->rect);
        state.focusable = target->reachable();
        state.focused = m_targets->focused() == m_key;
        state.hotTracked = m_targets->hovered() == m_key;
        state.selectable = target->cell.has_value();
        state.selected = isSelected();
        // An empty `checked` means the control cannot be checked at all; false means it can be and
        // is off.
        state.checkable = target->checked.has_value();
        state.checked = target->checked.value_or(false);
        state.hasPopup = !target->menu.isEmpty();
        return state;
    }

    // The casts matter: with several base classes each interface lies at its own offset in the
    // object, and the caller reads the void pointer as exactly the type it asked for. A bare
    // `this` would point at the wrong base.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        const PaintedTarget *target = this->target();
        if (type == QAccessible::ActionInterface && target && (target->pressable || !target->menu.isEmpty()))
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::TableCellInterface && target && target->cell)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // Press, then each entry of the context menu, then the focus.
    QStringList actionNames() const override
    {
        const PaintedTarget *target = this->target();
        if (!target)
            return {};
        QStringList names;
        if (target->pressable)
            names.append(pressAction());
        for (const QString &entry : target->menu) {
            // An empty entry gives a tool no name to ask for. The others are listed word for word,
            // since doAction() hands the same text back to pick().
            if (!entry.isEmpty())
                names.append(entry);
        }
        if (target->reachable())
            names.append(setFocusAction());
        return names;
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (!m_targets)
            return;
        // The two standard names are tested first; any other name is taken for the text of a menu
        // entry.
        if (action == pressAction())
            m_targets->press(m_key);
        else if (action == setFocusAction())
            m_targets->focus(m_key);
        else
            m_targets->pick(m_key, action);
    }

    // The cell's place in the host's table: the keyboard cursor is its selection.
    bool isSelected() const override
    {
        const PaintedTarget *target = this->target();
        // Being the current control counts only for one with a place in the grid; outside a grid
        // only the control's own mark does.
        return target && (target->selected || (target->cell && m_targets->current() == m_key));
    }
    // Defined below the host class, because it calls headerAt() and needs the complete type for
    // that.
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        const PaintedTarget *target = this->target();
        return target && target->cell ? target->cell->column : -1;
    }
    // -1 has two meanings here: the control is gone or has no place, or it is a column header,
    // since headers stand in row -1.
    int rowIndex() const override
    {
        const PaintedTarget *target = this->target();
        return target && target->cell ? target->cell->row : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // A non-null result also proves that m_targets is still set, which is why the callers use
    // m_targets after it without a second test. The pointer is meant for one call only: the
    // controls may be made again before the next question, so keep the key, not the pointer.
    const PaintedTarget *target() const { return m_targets ? m_targets->find(m_key) : nullptr; }

    // Turns null when the PaintedTargets is destroyed, so an interface that a tool still holds
    // answers as invalid instead of reading freed memory.
    QPointer<PaintedTargets> m_targets;
    QString m_key;
};

// The host: its child widgets first (unless they are only the panes it draws in), then its painted
// controls. A host that is a button itself (a row whose parts are painted) stays a button that
// assistive tools can press; a host whose controls stand in a grid is a table.
class PaintedHostAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    PaintedHostAccessible(QWidget *host, PaintedTargets *targets)
        : QAccessibleWidget(host, qobject_cast<QAbstractButton *>(host) ? QAccessible::Button : QAccessible::Client), m_targets(targets)
    {
    }

    ~PaintedHostAccessible() override
    {
        // The registered interfaces are held by QAccessible, and with no QObject behind them no
        // object's destruction would remove them. The ids kept here are what releases them.
        for (const QAccessible::Id id : std::as_const(m_made))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override
    {
        return isGrid() ? QAccessible::Table : QAccessibleWidget::role();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface && isGrid())
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return widgetChildren() + int(targetCount()); }

    // With two child widgets and three painted controls, index 1 is a widget, index 3 is the
    // control at 3 - 2 = 1, and index 5 is past the end because 5 - 2 is not below 3. Negative
    // indexes are turned away first, since they would pass the test for widgets.
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = widgetChildren();
        if (index < 0)
            return nullptr;
        if (index < widgets)
            return QAccessibleWidget::child(index);
        if (!m_targets || index - widgets >= int(targetCount()))
            return nullptr;
        return targetInterface(m_targets->targets()[std::size_t(index - widgets)].key);
    }

    // The reverse of child(), and it has to keep the same numbering. A control whose key has left
    // gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const auto *painted = dynamic_cast<const PaintedTargetAccessible *>(child)) {
            // m_targets is tested before the comparison because two null pointers would compare
            // equal and the lookup would then go through null.
            const qsizetype index = m_targets && painted->targets() == m_targets ? m_targets->indexOf(painted->key()) : -1;
            return index < 0 ? -1 : widgetChildren() + int(index);
        }
        // While the widgets are hidden the painted controls are numbered from 0, so an index from
        // the base class would name one of them.
        return widgetChildren() > 0 ? QAccessibleWidget::indexOfChild(child) : -1;
    }

    // Takes screen coordinates. Painted controls are tried first, so a pane that lies over them
    // and is hidden from the tree does not take the hit.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (m_targets) {
            if (const PaintedTarget *target = m_targets->at(widget()->mapFromGlobal(QPoint(x, y))))
                return targetInterface(target->key);
        }
        return widgetChildren() > 0 ? QAccessibleWidget::childAt(x, y) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        // Qt's own focus is held by widgets, so the base class cannot know of a painted control;
        // it is asked only when no painted control has the focus.
        if (m_targets) {
            if (const std::optional<QString> focused = m_targets->focused())
                return targetInterface(*focused);
        }
        return QAccessibleWidget::focusChild();
    }

    // The offset of the first painted control in the child numbering. Public because
    // announcePaintedEvent() needs the same offset; returning 0 for hidden panes shifts every
    // painted index with it.
    int widgetChildren() const { return m_targets && m_targets->childWidgetsHidden() ? 0 : QAccessibleWidget::childCount(); }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (button())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        // click() emits the button's signals as a user's click would, and does nothing on a
        // disabled button.
        if (action == pressAction() && button())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // The table of a grid.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Row -1 is where the headers stand, so without the test for negative rows a tool asking
        // for row -1 would get a header as if it were a cell.
        const PaintedTarget *target = m_targets && row >= 0 ? m_targets->atCell({ row, column }) : nullptr;
        return target ? targetInterface(target->key) : nullptr;
    }
    QAccessibleInterface *headerAt(int column) const
    {
        const PaintedTarget *target = m_targets ? m_targets->atCell({ -1, column }) : nullptr;
        return target ? targetInterface(target->key) : nullptr;
    }
    int columnCount() const override { return m_targets ? m_targets->gridColumns() : 0; }
    int rowCount() const override { return m_targets ? m_targets->gridRows() : 0; }
    QString columnDescription(int column) const override
    {
        const PaintedTarget *target = m_targets ? m_targets->atCell({ -1, column }) : nullptr;
        return target ? target->name : QString();
    }
    QString rowDescription(int row) const override
    {
        // The name of the cell in the first column stands for the whole row.
        const PaintedTarget *target = m_targets && row >= 0 ? m_targets->atCell({ row, 0 }) : nullptr;
        return target ? target->name : QString();
    }
    // Follows the rule of PaintedTargetAccessible::isSelected(), but leaves the headers out.
    // targetInterface() may drop old registrations during the loop, though only those whose key is
    // no longer among the targets, so the cells already listed stay registered.
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        if (!m_targets)
            return cells;
        for (const PaintedTarget &target : m_targets->targets()) {
            if (target.cell && target.cell->row >= 0 && (target.selected || m_targets->current() == target.key))
                cells.append(targetInterface(target.key));
        }
        return cells;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    // Selection goes by cell: no row or column is reported as selected, and requests to select or
    // unselect one are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // No layout is stored here that would need updating; rows, columns and cells are read from
    // m_targets at each question.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

private:
    bool isGrid() const { return m_targets && m_targets->isGrid(); }

    QAbstractButton *button() const { return qobject_cast<QAbstractButton *>(widget()); }

    std::size_t targetCount() const { return m_targets ? m_targets->targets().size() : 0; }

    // Gives the same registered interface for a key as long as its entry is kept, so a tool that
    // asks twice meets the same object.
    QAccessibleInterface *targetInterface(const QString &key) const
    {
        auto made = m_made.constFind(key);
        if (made == m_made.cend()) {
            // Has to come before the insert: clearing erases from m_made, which would spoil the
            // iterator taken below, and it would delete the new entry at once if its key were not
            // among the targets.
            forgetLeftTargets();
            made = m_made.insert(key, QAccessible::registerAccessibleInterface(new PaintedTargetAccessible(m_targets, key)));
        }
        return QAccessible::accessibleInterface(*made);
    }

    // A host that lives on while its controls come and go (a list fed in place) lets go of the
    // registrations of controls that left, once they outnumber the ones it holds.
    void forgetLeftTargets() const
    {
        // With 10 controls the clearing waits until 2 * 10 + 16 = 36 entries are held, of which at
        // least 26 must have left. The fixed 16 keeps a host with few controls from walking its
        // list at nearly every new key.
        if (!m_targets || m_made.size() < 2 * qsizetype(targetCount()) + 16)
            return;
        QSet<QString> present;
        for (const PaintedTarget &target : m_targets->targets())
            present.insert(target.key);
        for (auto it = m_made.begin(); it != m_made.end();) {
            if (present.contains(it.key())) {
                ++it;
                continue;
            }
            // The id is read before erase() drops the entry holding it; erase() then returns the
            // next entry, so only the kept branch advances the iterator itself.
            QAccessible::deleteAccessibleInterface(*it);
            it = m_made.erase(it);
        }
    }

    QPointer<PaintedTargets> m_targets;
    // Mutable because Qt's questions are const methods, while answering them creates interfaces on
    // demand.
    mutable QHash<QString, QAccessible::Id> m_made;
};

QList<QAccessibleInterface *> PaintedTargetAccessible::columnHeaderCells() const
{
    const PaintedTarget *target = this->target();
    // A header has no header above it, so row -1 gets an empty list.
    if (!target || !target->cell || target->cell->row < 0)
        return {};
    auto *host = dynamic_cast<PaintedHostAccessible *>(parent());
    QAccessibleInterface *header = host ? host->headerAt(target->cell->column) : nullptr;
    return header ? QList<QAccessibleInterface *> { header } : QList<QAccessibleInterface *>();
}

// Returning null lets Qt go on to its other factories. Only direct children count, so a
// PaintedTargets deeper down does not turn an ancestor into its host. Qt keeps the interface it
// first gets for an object, so the PaintedTargets must be in place before the widget is first
// queried.
QAccessibleInterface *paintedHostAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    auto *targets = widget->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly);
    return targets ? new PaintedHostAccessible(widget, targets) : nullptr;
}

void announcePaintedEvent(const PaintedTargets &targets, qsizetype index, QAccessible::Event kind)
{
    if (index < 0 || !QAccessible::isActive())
        return;
    auto *host = dynamic_cast<PaintedHostAccessible *>(QAccessible::queryAccessibleInterface(targets.host()));
    if (!host)
        return;
    QAccessibleEvent event(targets.host(), kind);
    // With two widget children, the control at index 4 is announced as child 6, the number under
    // which child() returns it.
    event.setChild(host->widgetChildren() + int(index));
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installPaintedTargetsAccessible()
{
    // The static's initializer runs once, so further calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(paintedHostAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void announcePaintedFocus(const PaintedTargets &targets, qsizetype index)
{
    announcePaintedEvent(targets, index, QAccessible::Focus);
}

void announcePaintedSelection(const PaintedTargets &targets, qsizetype index)
{
    announcePaintedEvent(targets, index, QAccessible::Selection);
}

void announcePaintedModel(const PaintedTargets &targets)
{
    if (!targets.isGrid() || !QAccessible::isActive())
        return;
    // A reset names no range of rows or columns, so it stands for a change of the whole table.
    QAccessibleTableModelChangeEvent event(targets.host(), QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

} // namespace velmora
