#include "design/AdaptiveGridLayout.h"

#include <QVBoxLayout>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace velmora {

AdaptiveColumns adaptiveColumns(qreal width, qreal minimumColumnWidth, qreal columnSpacing)
{
    const qreal room = std::max<qreal>(0, width);
    const qreal step = minimumColumnWidth + columnSpacing;
    int count = 1;
    if (step > 0) {
        const qreal fit = std::floor((room + columnSpacing) / step);
        count = fit >= 1 ? int(std::min<qreal>(fit, 10000)) : 1;
    }
    // One column narrower than the minimum takes the width there is rather than spilling over it.
    return {count, std::max<qreal>(0, (room - columnSpacing * (count - 1)) / count)};
}

AdaptiveColumns evenTileColumns(qreal width, qreal minimumColumnWidth, qreal columnSpacing, int cells)
{
    const AdaptiveColumns fit = adaptiveColumns(width, minimumColumnWidth, columnSpacing);
    if (cells <= 0)
        return fit;
    const int rows = (cells + std::min(fit.count, cells) - 1) / std::min(fit.count, cells);
    const int count = (cells + rows - 1) / rows;
    const qreal room = std::max<qreal>(0, width);
    return {count, std::max<qreal>(0, (room - columnSpacing * (count - 1)) / count)};
}

std::vector<QRectF> adaptiveGridCells(const AdaptiveColumns &columns, qreal columnSpacing, qreal rowSpacing,
                                      const std::vector<QSizeF> &cellSizes)
{
    std::vector<QRectF> cells;
    cells.reserve(cellSizes.size());
    qreal y = 0;
    for (std::size_t rowStart = 0; rowStart < cellSizes.size(); rowStart += std::size_t(columns.count)) {
        const std::size_t rowEnd = std::min(cellSizes.size(), rowStart + std::size_t(columns.count));
        qreal rowHeight = 0;
        for (std::size_t i = rowStart; i < rowEnd; ++i) {
            const qreal x = qreal(i - rowStart) * (columns.width + columnSpacing);
            const QSizeF size = cellSizes[i];
            cells.emplace_back(x, y, std::min(columns.width, size.width()), size.height());
            rowHeight = std::max(rowHeight, size.height());
        }
        y += rowHeight + rowSpacing;
    }
    return cells;
}

qreal adaptiveGridHeight(const AdaptiveColumns &columns, qreal rowSpacing, const std::vector<QSizeF> &cellSizes)
{
    const std::vector<QRectF> cells = adaptiveGridCells(columns, 0, rowSpacing, cellSizes);
    qreal bottom = 0;
    for (const QRectF &cell : cells)
        bottom = std::max(bottom, cell.bottom());
    return bottom;
}

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget *parent)
    : ItemListLayout(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_columnSpacing(columnSpacing)
    , m_rowSpacing(rowSpacing)
{
}

std::vector<QSizeF> AdaptiveGridLayout::cellSizes(const std::vector<QLayoutItem *> &items, qreal columnWidth)
{
    std::vector<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const QLayoutItem *item : items) {
        const int width = std::min(qFloor(columnWidth), item->maximumSize().width());
        // A height-for-width cell's minimum height is the one it needs at its narrowest (wrapped text a
        // word a line), so only its height at this width counts; its own minimum height is already in it.
        const int height = item->hasHeightForWidth()
                               ? item->heightForWidth(width)
                               : std::max(item->sizeHint().height(), item->minimumSize().height());
        sizes.emplace_back(width, height);
    }
    return sizes;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    // Kept, so that nested grids of thousands of cells cost their cells once per width, not once per question.
    if (const auto known = keptHeight(width))
        return *known;
    const QMargins m = contentsMargins();
    const std::vector<QLayoutItem *> items = shownItems();
    const AdaptiveColumns columns = columnsFor(width - m.left() - m.right(), items.size());
    const qreal height = adaptiveGridHeight(columns, m_rowSpacing, cellSizes(items, columns.width));
    return keepHeight(width, qCeil(height) + m.top() + m.bottom());
}

void AdaptiveGridLayout::setMinimumColumnWidth(int width)
{
    if (width == m_minimumColumnWidth)
        return;
    m_minimumColumnWidth = width;
    invalidate();
}

void AdaptiveGridLayout::setTileRows(bool tileRows, int tileSlots)
{
    if (tileRows == m_tileRows && tileSlots == m_slots)
        return;
    m_tileRows = tileRows;
    m_slots = tileSlots;
    invalidate();
}

AdaptiveColumns AdaptiveGridLayout::columnsFor(int width, std::size_t cells) const
{
    if (!m_tileRows)
        return adaptiveColumns(width, m_minimumColumnWidth, m_columnSpacing);
    // A tile is never made narrower than it can be: a line of them wraps first.
    int narrowest = m_minimumColumnWidth;
    for (const QLayoutItem *item : shownItems())
        narrowest = std::max(narrowest, item->minimumSize().width());
    return evenTileColumns(width, narrowest, m_columnSpacing, std::max(int(cells), m_slots));
}

QSize AdaptiveGridLayout::sizeHint() const
{
    // One column at the minimum width; the grid grows sideways with the room it is given.
    const QMargins m = contentsMargins();
    const int width = m_minimumColumnWidth + m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

void AdaptiveGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<QLayoutItem *> items = shownItems();
    const AdaptiveColumns columns = columnsFor(inner.width(), items.size());
    m_columns = columns.count;
    std::vector<QRectF> cells = adaptiveGridCells(columns, m_columnSpacing, m_rowSpacing, cellSizes(items, columns.width));
    if (m_tileRows) {
        // Each tile takes its row's height: the row starts where its first cell does.
        for (std::size_t rowStart = 0; rowStart < cells.size(); rowStart += std::size_t(columns.count)) {
            const std::size_t rowEnd = std::min(cells.size(), rowStart + std::size_t(columns.count));
            qreal rowHeight = 0;
            for (std::size_t i = rowStart; i < rowEnd; ++i)
                rowHeight = std::max(rowHeight, cells[i].height());
            for (std::size_t i = rowStart; i < rowEnd; ++i)
                cells[i].setHeight(std::min<qreal>(rowHeight, items[i]->maximumSize().height()));
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setGeometry(cells[i].translated(inner.topLeft()).toRect());
}

QWidget *pairedCards(QWidget *first, QWidget *second, int minimumHalf, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new AdaptiveGridLayout(minimumHalf, 12, 12, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setTileRows(true, 2);
    for (QWidget *card : { first, second }) {
        // The half grows to its line's height; the card keeps its own at the top of it. The half is a
        // layout of the row rather than a widget of its own.
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        layout->addLayout(column);
        column->addWidget(card);
        column->addStretch(1);
    }
    return row;
}

} // namespace velmora
