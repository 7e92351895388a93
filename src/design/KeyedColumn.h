#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QGridLayout;
class QLayout;

namespace velmora {

class ItemListLayout;

// Takes a widget off the screen at once and deletes it later: it may be the sender of the signal that
// led here. It leaves its layout and its parent, so nothing lays it out or reaches it as a child.
void retireWidget(QWidget *widget);

// Makes `widgets` the items of `layout`, in that order and under `holder`, unless they already are: the
// layout is emptied (any other item with it) and filled again. False when nothing had to move.
bool refillLayout(QLayout *layout, QWidget *holder, const QList<QWidget *> &widgets);

// Puts widgets in a layout in the given order, moving them only when the order differs. Assistive tools
// read children in object order, so each placed widget is raised to keep that the order on screen.
using WidgetPlacer = std::function<void(const QList<QWidget *> &ordered)>;

// From index `first` of a box layout on (the items before it, a title say, stay where they are), each
// with `stretch` and `alignment`.
WidgetPlacer boxPlacer(QBoxLayout *layout, int first = 0, int stretch = 0, Qt::Alignment alignment = {});
// Row by row in a grid of `columns` columns.
WidgetPlacer gridPlacer(QGridLayout *layout, int columns);
// At the end of any other layout (flow layouts keep the order in which items were added).
WidgetPlacer appendPlacer(QLayout *layout);
// From index `first` of a flow or other list layout on, ahead of the items that follow (a legend's
// fixed entries after its keyed ones).
WidgetPlacer listPlacer(ItemListLayout *layout, int first = 0);

// The widgets of a list, each made once for its key (a data id, never a position) and kept until its
// key leaves the list. A render asks for each key's widget with `ensure`, feeds it, then calls
// `reconcile` with the keys in order: the widgets of keys that left are retired and the rest placed.
class KeyedWidgets final
{
public:
    explicit KeyedWidgets(WidgetPlacer place = {});

    // For a list whose layout is made after it.
    void setPlacer(WidgetPlacer place) { m_place = std::move(place); }

    QWidget *find(const QString &key) const;
    // The key's widget; made by `make` when the key has none.
    QWidget *ensure(const QString &key, const std::function<QWidget *()> &make);
    // Retires the widgets whose keys are not in `keys` and places the others in the order of `keys`
    // (keys without a widget are skipped).
    void reconcile(const QStringList &keys);

    // The placed widgets, in the order of the last reconcile.
    QList<QWidget *> widgets() const;
    QStringList keys() const { return m_order; }

private:
    WidgetPlacer m_place;
    QHash<QString, QPointer<QWidget>> m_byKey;
    QStringList m_order;
};

// Gives `owner` the column a page body stacks its blocks in (no margins, 16 apart, from the top) and
// has `blocks` placed there.
void stackBlocksIn(QWidget *owner, KeyedWidgets &blocks);

// The block of `key` in a page's column of `blocks`, listed in `keys` for the render's reconcile: made
// by `make` when the key has none, named after its key and a child of `owner` from the start (never a
// window of its own, however it is fed before it is placed).
template<class W, class Make>
W *keyedBlock(QWidget *owner, KeyedWidgets &blocks, QStringList &keys, const QString &key, Make &&make)
{
    keys.append(key);
    return static_cast<W *>(blocks.ensure(key, [&]() -> QWidget * {
        QWidget *block = make();
        block->setObjectName(key);
        if (!block->parentWidget())
            block->setParent(owner);
        return block;
    }));
}

// The same list typed by its widget class.
template<class W>
class KeyedColumn final
{
public:
    explicit KeyedColumn(WidgetPlacer place = {}) : m_widgets(std::move(place)) { }

    void setPlacer(WidgetPlacer place) { m_widgets.setPlacer(std::move(place)); }

    W *find(const QString &key) const { return static_cast<W *>(m_widgets.find(key)); }
    template<class Make>
    W *ensure(const QString &key, Make make)
    {
        return static_cast<W *>(m_widgets.ensure(key, [&make]() -> QWidget * { return make(); }));
    }
    void reconcile(const QStringList &keys) { m_widgets.reconcile(keys); }

    QList<W *> widgets() const
    {
        QList<W *> typed;
        for (QWidget *widget : m_widgets.widgets())
            typed.append(static_cast<W *>(widget));
        return typed;
    }
    QStringList keys() const { return m_widgets.keys(); }

private:
    KeyedWidgets m_widgets;
};

} // namespace velmora
