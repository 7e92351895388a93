#pragma once

#include "design/PaintedTargets.h"
#include "pages/rankings/PivotColumns.h"

#include <vector>

namespace velmora::rankings {

// The grid as the kit's painted targets, worked out once per input and column width: a header per
// column (the left pane's, the dates, the right pane's), then a cell per row and column, row by row,
// each with what it shows in words and where it lies in its pane. A fixed header sorts, a term opens
// its deep dive and has the row's menu, a date header with markers opens them.
std::vector<PaintedTarget> pivotTargets(const PivotGrid &grid, const QList<PivotColumn> &left, const QList<PivotColumn> &right);

// Where a column of the targets lies: a fixed column of either pane, or the date at `date`.
struct PivotPlace
{
    const PivotColumn *fixed = nullptr;
    qsizetype date = -1;
};
PivotPlace pivotPlace(const PivotGrid &grid, const QList<PivotColumn> &left, const QList<PivotColumn> &right, int column);

// The key of a row's term cell, which holds the row's context menu.
QString pivotTermKey(const RankingsData::Row &row);

// A date header's markers, as its context menu names them: the update first, then the posts.
QString pivotUpdateMarkerText();
QString pivotPostsMarkerText(qsizetype posts);

} // namespace velmora::rankings
