#pragma once

#include "pages/rankings/PivotGrid.h"

#include <optional>

// Where things are in a pane of the rankings grid: its columns, the rows and the date under a point, the
// rows an area covers and the marker slots of a date header, all worked out from the grid's input and
// sizes.
namespace velmora::rankings {

enum class PaneKind { left, days, right };

struct PivotColumn
{
    QString title;
    std::optional<QString> subtitle;
    SortKey key;
    int width;
    Qt::Alignment align;
    QString tooltip;
    enum Cell { term, demand, difficulty, now, change, trend } cell;
};

// The columns of a fixed pane, left to right; the date pane has none.
QList<PivotColumn> pivotColumns(const PivotGrid &grid, PaneKind kind);
int pivotColumnsWidth(const QList<PivotColumn> &columns);

// Rows [first, end) of the grid's rows.
struct PivotRowSpan
{
    qsizetype first = 0;
    qsizetype end = 0;
};

// The rows an area of a pane covers, the header left out.
PivotRowSpan pivotRowsWithin(const PivotGrid &grid, const QRect &area);
const RankingsData::Row *pivotRowAt(const PivotGrid &grid, qreal y);
const PivotColumn *pivotColumnAt(const QList<PivotColumn> &columns, qreal x);
std::optional<qsizetype> pivotDateAt(const PivotGrid &grid, qreal x);
// The place of a date header's marker: slot 0 is the first from the left.
QRectF pivotMarkerRect(const QRectF &header, int slot);

} // namespace velmora::rankings
