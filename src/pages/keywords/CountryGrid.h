#pragma once

#include "pages/keywords/CountriesModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::keywords {

// One search of one app in the grid; the id keeps the same search of two apps apart.
struct GridRow
{
    TrackedApp app;
    KeywordCountryRow row;

    QString id() const { return app.id + QLatin1Char('|') + row.keywordId; }
    friend bool operator==(const GridRow &, const GridRow &) = default;
};

// The columns: every app's tracked codes in order, each kept at its first occurrence (exact compare).
QStringList gridCountries(const QList<TrackedApp> &apps, const CountriesByApp &all);
// The picked column, else the first app's home country, else the first column, else "us".
QString gridSortColumn(const std::optional<QString> &sortBy, const QList<TrackedApp> &apps, const CountriesByApp &all,
                       const QStringList &countries);
// Ascending by the rank in the sort column (none last), ties by the text in natural order ("x 2"
// before "X 10"), then in gathering order.
QList<GridRow> sortedGridRows(const QList<TrackedApp> &apps, const CountriesByApp &all, const QString &sortColumn);
// Natural order of search texts: case ignored, runs of digits compared by value.
bool naturalTermLess(const QString &a, const QString &b);
// The best rank of a row over the columns; none with fewer than two columns or no rank.
std::optional<std::int64_t> gridBestRank(const KeywordCountryRow &row, const QStringList &countries);

// What a cell shows: the rank, "–" for a country checked without rank, nothing for one not checked.
struct GridCell
{
    std::optional<std::int64_t> rank;
    QString empty;
    bool best = false;
    friend bool operator==(const GridCell &, const GridCell &) = default;
};
GridCell gridCell(const KeywordCountryRow &row, const QString &country, const std::optional<std::int64_t> &bestRank);

namespace grid {
inline constexpr int columnWidth = 70;
inline constexpr int rowHeight = 27;
inline constexpr int headerHeight = 32;
inline constexpr int maxHeight = 460;
inline constexpr int searchColumn = 220;
inline constexpr int iconBox = 26;
} // namespace grid

// The grid's natural width (the search column 220 wide after the icon box) and its height, capped.
int gridNaturalWidth(qsizetype columns, bool showIcons);
int gridHeight(qsizetype rows);

} // namespace velmora::keywords
