#include "design/KeyedColumn.h"
#include "design/ItemListLayout.h"
#include "design/TabOrder.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHash>

#include <algorithm>

namespace velmora {

void retireWidget(QWidget *widget)
{
    if (!widget)
        return;
    if (QWidget *parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget); // looks through the nested layouts too
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

bool refillLayout(QLayout *layout, QWidget *holder, const QList<QWidget *> &widgets)
{
    bool placed = layout->count() == widgets.size();
    for (qsizetype i = 0; placed && i < widgets.size(); ++i)
        placed = layout->itemAt(int(i))->widget() == widgets.at(i);
    if (placed)
        return false;
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    for (QWidget *widget : widgets) {
        if (widget->parentWidget() != holder)
            widget->setParent(holder);
        layout->addWidget(widget);
    }
    return true;
}

namespace {

// Whether orderTabStops can move the widget: it takes the focus, or it can be lent a focus policy for
// the move. A widget whose focus goes to a proxy cannot: its policy is the proxy's too. It stays where it
// is, which is no stop of the chain, and moves with its holder once it takes the focus itself.
bool movable(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus || !widget->focusProxy();
}

// The index in `ordered` of the widget that is or holds `widget`, else -1. `shared` is the parent all of
// them have, when they have one: then only the widget's ancestor right under it can be one of them.
qsizetype holderIndex(const QHash<const QWidget *, qsizetype> &indexOf, const QWidget *widget, const QWidget *shared = nullptr)
{
    if (shared) {
        for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
            if (at->parentWidget() == shared)
                return indexOf.value(at, -1);
        }
        return -1;
    }
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (const auto found = indexOf.constFind(at); found != indexOf.cend())
            return *found;
    }
    return -1;
}

// The parent every one of `ordered` has, if they share one.
const QWidget *sharedParent(const QList<QWidget *> &ordered)
{
    const QWidget *parent = ordered.first()->parentWidget();
    for (const QWidget *widget : ordered) {
        if (!widget || widget->parentWidget() != parent)
            return nullptr;
    }
    return parent;
}


// How many widgets that orderTabStops may move `widget` and what it holds are (none for no widget), or -1
// when a window is among them (a window keeps a focus chain of its own).
qsizetype movableWithin(const QWidget *widget)
{
    if (!widget)
        return 0;
    if (widget->isWindow())
        return -1;
    qsizetype count = movable(widget) ? 1 : 0;
    for (const QObject *child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        const qsizetype inner = movableWithin(static_cast<const QWidget *>(child));
        if (inner < 0)
            return -1;
        count += inner;
    }
    return count;
}

// How many widgets of its window's focus chain `widget` and what it holds are: windows inside keep a
// chain of their own.
qsizetype chainedWithin(const QWidget *widget)
{
    qsizetype count = 1;
    for (const QObject *child : widget->children()) {
        if (child->isWidgetType() && !static_cast<const QWidget *>(child)->isWindow())
            count += chainedWithin(static_cast<const QWidget *>(child));
    }
    return count;
}

// The closest widget that is or holds every one of `ordered` and `after`, or null when only their window
// does.
QWidget *commonHolder(const QList<QWidget *> &ordered, const QWidget *after)
{
    QWidget *holder = ordered.first();
    const auto widen = [&holder](const QWidget *widget) {
        while (holder && !holder->isWindow() && holder != widget && !holder->isAncestorOf(widget))
            holder = holder->parentWidget();
    };
    for (const QWidget *widget : ordered) {
        if (!widget)
            return nullptr;
        widen(widget);
    }
    if (after)
        widen(after);
    return holder && !holder->isWindow() ? holder : nullptr;
}

// The widgets of the window's focus chain in its order from the window, only those `scope` is or holds
// when one is given. Most often they all follow it before the chain comes back to the window (a block
// and what is made in it join the chain at its end), and the walk ends with the last of them instead
// of going round the whole window, which on a page of many blocks made each placing as dear as all
// the blocks together; else the walk goes round from the window.
QList<QWidget *> chainFrom(QWidget *window, QWidget *scope)
{
    QList<QWidget *> chain;
    if (scope) {
        const qsizetype members = chainedWithin(scope);
        chain.reserve(members);
        QWidget *at = scope;
        do {
            if (at == scope || scope->isAncestorOf(at))
                chain.append(at);
            at = at->nextInFocusChain();
        } while (at && at != window && at != scope && chain.size() < members);
        if (chain.size() == members)
            return chain;
        chain.clear();
    }
    QWidget *at = window;
    do {
        chain.append(at);
        at = at->nextInFocusChain();
    } while (at && at != window);
    return chain;
}

// Whether the chain runs already as orderTabStops puts it, told from the widgets themselves rather than
// by a walk round the whole window's chain, which most calls, made after a render that moved nothing,
// would pay for nothing: the first widget and then every movable one inside the list, in the list's
// order, and right before them the last movable one `after` holds (or `after` itself when it holds
// them). False when it cannot tell; the walk then decides.
bool placedAlready(const QList<QWidget *> &ordered, const QHash<const QWidget *, qsizetype> &indexOf, QWidget *after, bool holds)
{
    if (indexOf.size() != ordered.size())
        return false;
    qsizetype count = 0;
    for (const QWidget *widget : ordered) {
        const qsizetype inside = movableWithin(widget);
        if (inside < 0 || (widget && after && !holds && (widget == after || widget->isAncestorOf(after) || after->isAncestorOf(widget))))
            return false;
        count += inside;
    }
    if (count == 0)
        return true;
    QWidget *first = ordered.first();
    if (!movable(first))
        return false;
    qsizetype index = 0;
    const QWidget *at = first;
    for (qsizetype i = 0; i < count; ++i, at = at->nextInFocusChain()) {
        if (!at || !movable(at))
            return false;
        const QWidget *current = ordered.at(index);
        const qsizetype holder = at == current || current->isAncestorOf(at) ? index : holderIndex(indexOf, at);
        if (holder < index)
            return false;
        index = holder;
    }
    if (!after)
        return true;
    if (holds)
        return !movable(after) || after->nextInFocusChain() == first;
    const qsizetype before = movableWithin(after);
    if (before < 0)
        return false;
    at = first->previousInFocusChain();
    for (qsizetype i = 0; i < before; ++i, at = at->previousInFocusChain()) {
        if (!at || at->isWindow() || !movable(at) || (at != after && !after->isAncestorOf(at)))
            return false;
    }
    return true;
}
} // namespace

void orderTabStops(const QList<QWidget *> &ordered, QWidget *after)
{
    if (ordered.isEmpty())
        return;
    QHash<const QWidget *, qsizetype> indexOf;
    indexOf.reserve(ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i)
        indexOf.insert(ordered.at(i), i);
    // Every widget inside them is put in its place, not only today's stops: a widget that takes the focus
    // later (a painted host gets its controls at its first layout, a block shows a button once its data
    // came) keeps the place it has in the chain, and that place is where it was made, often after what
    // lies below it. One walk along the window's focus chain finds them in Tab order.
    QWidget *window = ordered.first()->window();
    const QWidget *shared = sharedParent(ordered);
    // A widget that holds them has them right after itself.
    const bool holds = after && after->isAncestorOf(ordered.first());
    if (placedAlready(ordered, indexOf, after, holds))
        return;
    QList<std::pair<qsizetype, QWidget *>> placed;
    QWidget *last = holds && movable(after) ? after : nullptr;
    // Only the widgets inside what holds them all and `after` can be placed or come before them.
    for (QWidget *at : chainFrom(window, commonHolder(ordered, after))) {
        if (const qsizetype index = holderIndex(indexOf, at, shared); index >= 0)
            placed.append({ index, at });
        else if (after && !holds && movable(at) && (at == after || after->isAncestorOf(at)))
            last = at;
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> sequence;
    sequence.reserve(placed.size() + 1);
    if (last)
        sequence.append(last);
    for (const auto &[index, widget] : std::as_const(placed)) {
        if (movable(widget))
            sequence.append(widget);
    }
    // Placed already, as after most renders: nothing to lend or move.
    bool inOrder = true;
    for (qsizetype i = 1; inOrder && i < sequence.size(); ++i)
        inOrder = sequence.at(i - 1)->nextInFocusChain() == sequence.at(i);
    if (inOrder)
        return;
    // QWidget::setTabOrder moves only widgets that take the focus, and leaves the chain as it is when no
    // widget that takes it lies between the two: the others are lent the Tab policy while they move, and
    // so is the widget that follows the one the next goes after.
    QList<QWidget *> lent;
    const auto lend = [&lent](QWidget *widget) {
        if (widget->focusPolicy() == Qt::NoFocus && !widget->focusProxy()) {
            widget->setFocusPolicy(Qt::TabFocus);
            lent.append(widget);
        }
    };
    for (QWidget *widget : std::as_const(sequence))
        lend(widget);
    for (qsizetype i = 1; i < sequence.size(); ++i) {
        QWidget *previous = sequence.at(i - 1);
        if (previous->nextInFocusChain() == sequence.at(i))
            continue;
        lend(previous->nextInFocusChain());
        QWidget::setTabOrder(previous, sequence.at(i));
    }
    for (QWidget *widget : std::as_const(lent))
        widget->setFocusPolicy(Qt::NoFocus);
}

void orderTabStops(const QLayout *layout, QWidget *after)
{
    QList<QWidget *> ordered;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            ordered.append(widget);
    }
    orderTabStops(ordered, after);
}

void ColumnTabOrder::order(const QLayout *column)
{
    QWidget *window = column->parentWidget() ? column->parentWidget()->window() : nullptr;
    if (window && window == m_window && window->previousInFocusChain() == m_last)
        return;
    orderTabStops(column);
    m_window = window;
    m_last = window ? window->previousInFocusChain() : nullptr;
}

namespace {

// Leaves the widgets where they are when `at(i)` already holds the i-th of them; else takes them all out
// of `layout` and puts each back with `put(i, widget)`, raised so that assistive tools read them in
// order. `fits` says whether the layout has room for them where `at` looks.
// `before` is the widget the layout shows ahead of them, whose Tab stops come first.
template<class At, class Put>
void placeInOrder(QLayout *layout, const QList<QWidget *> &ordered, bool fits, At at, Put put, QWidget *before = nullptr)
{
    bool placed = fits;
    for (qsizetype i = 0; placed && i < ordered.size(); ++i) {
        const QLayoutItem *item = at(i);
        placed = item && item->widget() == ordered.at(i);
    }
    if (placed)
        return;
    for (QWidget *widget : ordered)
        layout->removeWidget(widget);
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        put(i, ordered.at(i));
        ordered.at(i)->raise();
    }
    orderTabStops(ordered, before);
}

// The widget the layout holds at the last place before `index`, if any.
QWidget *widgetBefore(QLayout *layout, int index)
{
    for (int i = std::min(index, layout->count()) - 1; i >= 0; --i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            return widget;
    }
    return nullptr;
}

} // namespace

WidgetPlacer boxPlacer(QBoxLayout *layout, int first, int stretch, Qt::Alignment alignment)
{
    return [layout = QPointer<QBoxLayout>(layout), first, stretch, alignment](const QList<QWidget *> &ordered) {
        if (!layout)
            return;
        placeInOrder(
            layout, ordered, layout->count() >= first + ordered.size(),
            [&](qsizetype i) { return layout->itemAt(first + int(i)); },
            [&](qsizetype i, QWidget *widget) { layout->insertWidget(first + int(i), widget, stretch, alignment); },
            widgetBefore(layout, first));
    };
}

WidgetPlacer gridPlacer(QGridLayout *layout, int columns)
{
    return [layout = QPointer<QGridLayout>(layout), columns](const QList<QWidget *> &ordered) {
        if (!layout || columns < 1)
            return;
        placeInOrder(
            layout, ordered, layout->count() == ordered.size(),
            [&](qsizetype i) { return layout->itemAtPosition(int(i / columns), int(i % columns)); },
            [&](qsizetype i, QWidget *widget) { layout->addWidget(widget, int(i / columns), int(i % columns)); });
    };
}

WidgetPlacer appendPlacer(QLayout *layout)
{
    return [layout = QPointer<QLayout>(layout)](const QList<QWidget *> &ordered) {
        if (!layout)
            return;
        const int tail = layout->count() - int(ordered.size());
        placeInOrder(
            layout, ordered, tail >= 0, [&](qsizetype i) { return layout->itemAt(tail + int(i)); },
            [&](qsizetype, QWidget *widget) { layout->addWidget(widget); }, widgetBefore(layout, tail));
    };
}

WidgetPlacer listPlacer(ItemListLayout *layout, int first)
{
    return [layout = QPointer<ItemListLayout>(layout), first](const QList<QWidget *> &ordered) {
        if (!layout)
            return;
        placeInOrder(
            layout, ordered, layout->count() >= first + ordered.size(),
            [&](qsizetype i) { return layout->itemAt(first + int(i)); },
            [&](qsizetype i, QWidget *widget) { layout->insertWidget(first + int(i), widget); }, widgetBefore(layout, first));
    };
}

KeyedWidgets::KeyedWidgets(WidgetPlacer place) : m_place(std::move(place)) { }

QWidget *KeyedWidgets::find(const QString &key) const
{
    return m_byKey.value(key);
}

QWidget *KeyedWidgets::ensure(const QString &key, const std::function<QWidget *()> &make)
{
    if (QWidget *widget = m_byKey.value(key))
        return widget;
    QWidget *widget = make();
    if (widget)
        m_byKey.insert(key, widget);
    return widget;
}

void KeyedWidgets::reconcile(const QStringList &keys)
{
    QHash<QString, QPointer<QWidget>> kept;
    kept.reserve(keys.size());
    QStringList order;
    order.reserve(keys.size());
    for (const QString &key : keys) {
        if (kept.contains(key))
            continue;
        if (QWidget *widget = m_byKey.take(key)) {
            kept.insert(key, widget);
            order.append(key);
        }
    }
    // What is left has no key in the list any more.
    for (const QPointer<QWidget> &gone : std::as_const(m_byKey))
        retireWidget(gone);
    m_byKey = std::move(kept);
    m_order = std::move(order);
    if (m_place)
        m_place(widgets());
}

QList<QWidget *> KeyedWidgets::widgets() const
{
    QList<QWidget *> ordered;
    ordered.reserve(m_order.size());
    for (const QString &key : m_order) {
        if (QWidget *widget = m_byKey.value(key))
            ordered.append(widget);
    }
    return ordered;
}

void stackBlocksIn(QWidget *owner, KeyedWidgets &blocks)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addStretch();
    blocks.setPlacer(boxPlacer(layout));
}

} // namespace velmora
