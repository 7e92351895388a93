/*
 * Describes the grid as a flat list of painted targets, headers first and then the cells row by
 * row, for the keyboard and assistive tools. pivotTargets() lays the columns of the three panes
 * out once and takes every target's key, place and words from that list. The keys are built from
 * column ids, dates and keyword ids instead of positions, so a cell keeps its key when the rows
 * are sorted anew. pivotPlace() goes the other way, from a target's column number back to a fixed
 * column or a date.
 */
#include "pages/rankings/PivotGridTargets.h"

#include "design/PlainText.h"
#include "pages/rankings/PivotTexts.h"
#include "pages/rankings/RankCells.h"
#include "pages/shared/search/SearchScore.h"

namespace velmora::rankings {

namespace {

// The last part of a fixed column's keys. The id for the term has to stay the same as the ending
// in pivotTermKey().
QString fixedColumnId(PivotColumn::Cell cell)
{
    switch (cell) {
    case PivotColumn::term:
        return QStringLiteral("term");
    case PivotColumn::demand:
        return QStringLiteral("demand");
    case PivotColumn::difficulty:
        return QStringLiteral("difficulty");
    case PivotColumn::now:
        return QStringLiteral("now");
    case PivotColumn::change:
        return QStringLiteral("change");
    case PivotColumn::trend:
        return QStringLiteral("trend");
    }
    return {};
}

// What a row's cell shows, in words where it shows a picture (the demand dots, the difficulty tag).
QString pivotFixedCellText(const PivotInput &in, const RankingsData::Row &row, PivotColumn::Cell cell)
{
    switch (cell) {
    case PivotColumn::term:
        return row.term;
    case PivotColumn::demand:
        // A row without a score passes an empty value on, which the help text has to put into
        // words.
        return search::demandHelpText(row.score ? row.score->demand : std::nullopt);
    case PivotColumn::difficulty:
        return search::difficultyHelpText(row.score ? row.score->difficulty : std::nullopt);
    case PivotColumn::now:
        return rankText(row.currentRank);
    case PivotColumn::change:
        return changeText(row.delta);
    case PivotColumn::trend:
        // With a rival the row's gap wins over its trend; a row with neither reads as empty.
        return (in.rival && row.gap ? row.gap : row.trend).value_or(QString());
    }
    return {};
}

// Empty for a date that was missed, lies before tracking or has no entry for this row; otherwise
// the rank, or both ranks when there is a rival.
QString pivotDateCellText(const PivotInput &in, const RankingsData::Row &row, const QString &date)
{
    const auto found = row.ranksByDate.constFind(date);
    if (in.beforeTracking.contains(date) || in.missed.contains(date) || found == row.ranksByDate.constEnd())
        return {};
    if (in.rival) {
        // Tells a date without a check of the rival from a check that found no rank, as both pass
        // an empty rank on.
        const bool checked = row.competitorRanksByDate && row.competitorRanksByDate->contains(date);
        return vsCellTexts(*found, checked ? row.competitorRanksByDate->value(date) : std::nullopt, checked).tooltip;
    }
    return rankText(*found);
}

} // namespace

// Must spell the key just as pivotTargets() does, or the term's target is not found: keyword id k7
// gives cell/k7/term.
QString pivotTermKey(const RankingsData::Row &row)
{
    return QStringLiteral("cell/") + row.keywordId + QStringLiteral("/term");
}

// One wording for both the header's menu entry and the marker's tooltip in PivotPane.
QString pivotUpdateMarkerText()
{
    return QStringLiteral("App Store update. Click for what changed.");
}

// 1 gives "1 post" and 3 gives "3 posts"; the callers here and in PivotPane leave out a count of
// zero.
QString pivotPostsMarkerText(qsizetype posts)
{
    return QString::number(posts) + (posts == 1 ? QStringLiteral(" post") : QStringLiteral(" posts"));
}

// The pointer in the result points into the lists passed in, so those must outlive it. With 3 left
// columns and 30 dates, column 5 is date 2 and column 33 is the first right column.
PivotPlace pivotPlace(const PivotGrid &grid, const QList<PivotColumn> &left, const QList<PivotColumn> &right, int column)
{
    const qsizetype dates = grid.input().dates.size();
    if (column < 0)
        return {};
    if (column < left.size())
        return { &left.at(column), -1 };
    if (column < left.size() + dates)
        return { nullptr, column - left.size() };
    if (column < left.size() + dates + right.size())
        return { &right.at(column - left.size() - dates), -1 };
    // Past the last column, as below zero, neither a fixed column nor a date is set; callers have
    // to test for that.
    return {};
}

std::vector<PaintedTarget> pivotTargets(const PivotGrid &grid, const QList<PivotColumn> &left, const QList<PivotColumn> &right)
{
    const PivotInput &in = grid.input();
    const int rowHeight = grid.rowHeight();
    const int dateWidth = grid.columnWidth();

    // The columns once, left to right: their key, pane, left edge and width.
    struct Column
    {
        // Follows "header/" or the row's prefix in a key: "now", or "date/" and the date.
        QString id;
        QWidget *pane;
        int x;
        int width;
        // Null for a date column, whose index is then in date; for a fixed column date is -1.
        const PivotColumn *fixed;
        qsizetype date;
    };
    std::vector<Column> columns;
    columns.reserve(std::size_t(left.size() + in.dates.size() + right.size()));
    const auto addFixed = [&](const QList<PivotColumn> &pane, QWidget *widget) {
        // Starts again at 0 for each pane, because a target's rectangle is in the coordinates of
        // its own pane.
        int x = 0;
        for (const PivotColumn &column : pane) {
            columns.push_back({ fixedColumnId(column.cell), widget, x, column.width, &column, -1 });
            x += column.width;
        }
    };
    addFixed(left, grid.leftPane());
    // Dates share one width, so date 2 at a width of 40 starts at 80 in the date pane.
    for (qsizetype i = 0; i < in.dates.size(); ++i)
        columns.push_back({ QStringLiteral("date/") + in.dates.at(i), grid.daysPane(), int(i) * dateWidth, dateWidth, nullptr, i });
    addFixed(right, grid.rightPane());

    std::vector<PaintedTarget> targets;
    // One header row more than there are rows: 12 columns and 10 rows make 132 targets.
    targets.reserve(columns.size() * std::size_t(in.rows.size() + 1));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column &column = columns[c];
        PaintedTarget header;
        header.key = QStringLiteral("header/") + column.id;
        header.rect = QRect(column.x, 0, column.width, PivotGrid::headerHeight);
        header.role = QAccessible::ColumnHeader;
        // Row -1 marks a header; the column counts on across the three panes, the numbering
        // pivotPlace() takes apart.
        header.cell = PaintedCell { -1, int(c) };
        header.in = column.pane;
        if (column.fixed) {
            header.name = column.fixed->subtitle ? column.fixed->title + u' ' + *column.fixed->subtitle : column.fixed->title;
            header.toolTip = plainToolTip(column.fixed->tooltip);
            // The header of the column the grid is sorted by counts as selected.
            header.selected = column.fixed->key == in.sort;
        } else {
            const QString &date = in.dates.at(column.date);
            const DateHeaderInfo info = pivotDateHeader(date, column.date == in.dates.size() - 1, in.group, in.missed, in.beforeTracking,
                                                        in.marks, in.now, in.zone);
            header.name = dateLabelStyle(info).text;
            header.toolTip = plainToolTip(info.help);
            // The update goes before the posts, the order the markers have in the header.
            if (in.events.contains(date))
                header.menu.append(pivotUpdateMarkerText());
            // A date without posts yields an empty list here, so it adds no entry.
            if (const qsizetype posts = in.posts.value(date).size(); posts > 0)
                header.menu.append(pivotPostsMarkerText(posts));
        }
        // Comes after the menu is filled: a date header can be pressed only if it has a marker to
        // open, while a fixed one can be pressed to sort.
        header.pressable = column.fixed || !header.menu.isEmpty();
        targets.push_back(std::move(header));
    }
    for (qsizetype r = 0; r < in.rows.size(); ++r) {
        const RankingsData::Row &row = in.rows.at(r);
        const QString rowKey = QStringLiteral("cell/") + row.keywordId + u'/';
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Column &column = columns[c];
            PaintedTarget cell;
            cell.key = rowKey + column.id;
            // At a row height of 28, row 2 starts at 40 + 2 * 28 = 96, below the header.
            cell.rect = QRect(column.x, PivotGrid::headerHeight + int(r) * rowHeight, column.width, rowHeight);
            cell.role = QAccessible::Cell;
            cell.cell = PaintedCell { int(r), int(c) };
            cell.in = column.pane;
            // The term cell below is the one exception.
            cell.pressable = false;
            if (column.fixed) {
                cell.name = pivotFixedCellText(in, row, column.fixed->cell);
                if (column.fixed->cell == PivotColumn::term) {
                    cell.toolTip = plainToolTip(row.term + QStringLiteral(": click for its rank chart and top 10 by day"));
                    // Without an open action the term cannot be pressed, but it still gets its
                    // menu.
                    cell.pressable = bool(grid.actions().open);
                    cell.menu = grid.menuEntries(row);
                }
            } else {
                cell.name = pivotDateCellText(in, row, in.dates.at(column.date));
            }
            targets.push_back(std::move(cell));
        }
    }
    return targets;
}

} // namespace velmora::rankings
