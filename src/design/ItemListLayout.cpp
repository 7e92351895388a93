/*
 * Holds the item list and the height cache that a layout arranging its items by width can build
 * on. Each change to the list goes through invalidate, which also empties the cache.
 */
#include "design/ItemListLayout.h"

#include <QWidget>

#include <algorithm>

namespace velmora {

ItemListLayout::~ItemListLayout()
{
    // Deletes the items, not the widgets they wrap, which belong to their parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ItemListLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

void ItemListLayout::addLayout(QLayout *layout)
{
    addChildLayout(layout);
    addItem(layout);
}

void ItemListLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    // Out-of-range places are clamped: among 3 items, -1 goes to the front and 9 to the end.
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem *ItemListLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *ItemListLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    // Undoes the parenting from addLayout, as the caller now owns the item.
    if (QLayout *layout = item->layout(); layout && layout->parent() == this)
        layout->setParent(nullptr);
    invalidate();
    return item;
}

QSize ItemListLayout::minimumSize() const
{
    QSize least;
    // Takes the largest width and height separately: 80x20 and 50x40 give 80x40 before margins.
    for (const QLayoutItem *item : shownItems())
        least = least.expandedTo(item->minimumSize());
    return least.grownBy(contentsMargins());
}

void ItemListLayout::invalidate()
{
    m_heights.fill({});
    QLayout::invalidate();
}

std::optional<int> ItemListLayout::keptHeight(int width) const
{
    for (const HeightAt &known : m_heights) {
        if (known.width == width)
            return known.height;
    }
    return std::nullopt;
}

int ItemListLayout::keepHeight(int width, int height) const
{
    m_heights[m_nextHeight] = {width, height};
    // Slots are reused in turn, so a full cache loses its oldest entry.
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    return height;
}

std::vector<QLayoutItem *> ItemListLayout::shownItems() const
{
    std::vector<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        // Hidden widgets normally count as empty and take no room.
        if (!item->isEmpty())
            shown.push_back(item);
    }
    return shown;
}

} // namespace velmora
