/*
 * Describes the columns of the grid's fixed panes and turns points and areas into columns, rows
 * and dates. Hit tests walk the same column list and widths that pivotColumns returns, so a column
 * added there is found without further changes. Rows start below the header, while dates are
 * counted from the left edge of the date pane.
 */
#include "pages/rankings/PivotColumns.h"

#include <algorithm>

namespace velmora::rankings {

QList<PivotColumn> pivotColumns(const PivotGrid &grid, PaneKind kind)
{
    const PivotInput &in = grid.input();
    QList<PivotColumn> columns;
    if (kind == PaneKind::left) {
        columns.append({ QStringLiteral("Search"), std::nullopt, SortKey::term, grid.termWidth(), Qt::AlignLeft,
                         QStringLiteral("Sort A to Z"), PivotColumn::term });
        // Both score columns appear as soon as one row has a score, which widens the pane by 62 +
        // 74 = 136.
        if (grid.hasScores()) {
            columns.append({ QStringLiteral("Demand"), std::nullopt, SortKey::demand, 62, Qt::AlignLeft,
                             QStringLiteral("How often it's searched, from how early Apple's autocomplete suggests it. "
                                            "Sort most searched first"),
                             PivotColumn::demand });
            columns.append({ QStringLiteral("Difficulty"), std::nullopt, SortKey::difficulty, 74, Qt::AlignLeft,
                             QStringLiteral("How strong the top 10 is, from their ratings. Sort easiest first"),
                             PivotColumn::difficulty });
        }
    } else if (kind == PaneKind::right) {
        columns.append({ QStringLiteral("Now"),
                         in.marks.nowIsMedian ? std::optional<QString>(QStringLiteral("median")) : std::nullopt,
                         SortKey::rank, 56, Qt::AlignHCenter, QStringLiteral("Sort by current rank, best first"),
                         PivotColumn::now });
        // The tooltip names the comparison when there is one and otherwise falls back on the text
        // for the grid's grouping.
        columns.append({ QStringLiteral("Change"), in.marks.changeVs, SortKey::change, 84, Qt::AlignHCenter,
                         QStringLiteral("Sort by change ") + in.marks.changeVs.value_or(rankGroupSinceText(in.group))
                             + QStringLiteral(", biggest climb first"),
                         PivotColumn::change });
        // A rival changes only the title; the sort key and the cell kind stay those of the trend.
        columns.append({ in.rival ? QStringLiteral("Vs") : QStringLiteral("Trend"), std::nullopt, SortKey::trend, 104,
                         Qt::AlignLeft, QStringLiteral("Sort by trend, surging first"), PivotColumn::trend });
    }
    return columns;
}

int pivotColumnsWidth(const QList<PivotColumn> &columns)
{
    int width = 0;
    for (const PivotColumn &column : columns)
        width += column.width;
    return width;
}

PivotRowSpan pivotRowsWithin(const PivotGrid &grid, const QRect &area)
{
    const qsizetype count = grid.input().rows.size();
    const int rowHeight = grid.rowHeight();
    const int top = std::max(area.top() - PivotGrid::headerHeight, 0);
    // Not clamped like the top: a negative value means the area lies wholly within the header and
    // covers no rows.
    const int bottom = area.bottom() - PivotGrid::headerHeight;
    if (bottom < 0)
        return {};
    // QRect's bottom is the last pixel inside, hence the + 1: with rows 30 high, a bottom of 59
    // ends at row 2 and one of 60 at row 3. Below the last row both ends become the count, an
    // empty span.
    return { std::min(qsizetype(top / rowHeight), count), std::min(qsizetype(bottom / rowHeight) + 1, count) };
}

const RankingsData::Row *pivotRowAt(const PivotGrid &grid, qreal y)
{
    const PivotInput &in = grid.input();
    if (y < PivotGrid::headerHeight)
        return nullptr;
    const qsizetype index = qsizetype((y - PivotGrid::headerHeight) / grid.rowHeight());
    // Points into the grid's own input, so it must not be kept past a setInput that replaces the
    // rows.
    return index < in.rows.size() ? &in.rows.at(index) : nullptr;
}

const PivotColumn *pivotColumnAt(const QList<PivotColumn> &columns, qreal x)
{
    qreal left = 0;
    for (const PivotColumn &column : columns) {
        // The left edge belongs to the column and the right edge to the next one, so a shared
        // border matches just one.
        if (x >= left && x < left + column.width)
            return &column;
        left += column.width;
    }
    return nullptr;
}

std::optional<qsizetype> pivotDateAt(const PivotGrid &grid, qreal x)
{
    const qsizetype index = qsizetype(x / grid.columnWidth());
    // The sign is tested on x because the cast drops the fraction: -0.5 would become column 0.
    if (x < 0 || index >= grid.input().dates.size())
        return std::nullopt;
    return index;
}

QRectF pivotMarkerRect(const QRectF &header, int slot)
{
    // Slots are 18 apart and 15 wide, which leaves a gap of 3: slot 0 spans 4 to 19 from the
    // header's left, slot 1 spans 22 to 37.
    return QRectF(header.left() + 4 + slot * 18, header.top() + 3, 15, 15);
}

} // namespace velmora::rankings
