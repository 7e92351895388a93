#pragma once

#include "design/ItemListLayout.h"

#include <QRectF>

#include <vector>

namespace velmora {

// The columns of an adaptive grid in a given width: as many as fit at the minimum width with the
// spacing between them (always at least one), sharing the width equally.
struct AdaptiveColumns
{
    int count = 1;
    qreal width = 0;
};
AdaptiveColumns adaptiveColumns(qreal width, qreal minimumColumnWidth, qreal columnSpacing);
// Those columns for a row of `cells` tiles that wraps: never more columns than tiles, and the tiles
// shared evenly over the fewest rows that hold them (five in three columns is three over two, four in
// three is two over two).
AdaptiveColumns evenTileColumns(qreal width, qreal minimumColumnWidth, qreal columnSpacing, int cells);

// Cells in reading order, row by row: each cell is as wide as its column (or `cellWidths` when narrower)
// and as high as given, at its row's top; a row is as high as its tallest cell.
std::vector<QRectF> adaptiveGridCells(const AdaptiveColumns &columns, qreal columnSpacing, qreal rowSpacing,
                                      const std::vector<QSizeF> &cellSizes);
// The height of those rows with `rowSpacing` between them; 0 without cells.
qreal adaptiveGridHeight(const AdaptiveColumns &columns, qreal rowSpacing, const std::vector<QSizeF> &cellSizes);

// A grid of equal columns at least `minimumColumnWidth` wide that takes as many columns as the width
// allows. Cells fill their column's width (up to their maximum width) and take the height they need at
// that width; they sit at the top of their row.
class AdaptiveGridLayout final : public ItemListLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdaptiveGridLayout)

public:
    AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget *parent = nullptr);

    int minimumColumnWidth() const { return m_minimumColumnWidth; }
    void setMinimumColumnWidth(int width);
    int columnSpacing() const { return m_columnSpacing; }
    int rowSpacing() const { return m_rowSpacing; }
    // The number of columns the grid shows at the layout's current width.
    int columnCount() const { return m_columns; }
    // A row of tiles that wraps rather than a grid: columns as evenTileColumns shares them (never
    // narrower than a tile's own minimum), and every cell as high as the tallest of its row. A row of fewer tiles than `tileSlots` keeps the columns of
    // that many (the rest of its line left empty).
    void setTileRows(bool tileRows, int tileSlots = 0);

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    AdaptiveColumns columnsFor(int width, std::size_t cells) const;
    // Each shown cell's width and height when its column is `columnWidth` wide.
    static std::vector<QSizeF> cellSizes(const std::vector<QLayoutItem *> &items, qreal columnWidth);

    int m_minimumColumnWidth;
    int m_columnSpacing;
    int m_rowSpacing;
    int m_columns = 1;
    bool m_tileRows = false;
    int m_slots = 0;
};

// Two cards in equal halves of a row, each at the top of its half at its own height, or one above the
// other once a half would be narrower than `minimumHalf` or than a card can be. A hidden second card
// leaves the first its half.
QWidget *pairedCards(QWidget *first, QWidget *second, int minimumHalf, QWidget *parent = nullptr);

} // namespace velmora
