/*
 * Holds the grid's logic without any painting: which columns exist, how rows are ordered, what a
 * cell shows and how large the grid wants to be. The column list comes first, since the fallback
 * sort column and each row's best rank are worked out from it. Apps whose payload has not arrived
 * add neither columns nor rows.
 */
#include "pages/keywords/CountryGrid.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <limits>

namespace velmora::keywords {

QStringList gridCountries(const QList<TrackedApp> &apps, const CountriesByApp &all)
{
    QStringList countries;
    // The set only answers "seen before"; the list keeps the order. Apps tracking us, de and de,
    // fr give us, de, fr.
    QSet<QString> seen;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        for (const CountryStat &stat : found->tracked) {
            if (!seen.contains(stat.country)) {
                seen.insert(stat.country);
                countries.append(stat.country);
            }
        }
    }
    return countries;
}

QString gridSortColumn(const std::optional<QString> &sortBy, const QList<TrackedApp> &apps, const CountriesByApp &all,
                       const QStringList &countries)
{
    if (sortBy)
        return *sortBy;
    if (!apps.isEmpty()) {
        const auto found = all.constFind(apps.first().id);
        if (found != all.constEnd())
            return found->homeCountry;
    }
    if (!countries.isEmpty())
        return countries.first();
    return QStringLiteral("us");
}

bool naturalTermLess(const QString &a, const QString &b)
{
    // One collator per thread: it is costly to build for each comparison, and one instance must
    // not be shared between threads.
    static thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

namespace {

std::int64_t gridRankKey(const KeywordCountryRow &row, const QString &country)
{
    const auto found = row.ranks.constFind(country);
    // Not checked and checked without rank get the same largest key, so both sort last and are
    // then ordered by text.
    if (found == row.ranks.constEnd() || !found->has_value())
        return std::numeric_limits<std::int64_t>::max();
    return **found;
}

} // namespace

QList<GridRow> sortedGridRows(const QList<TrackedApp> &apps, const CountriesByApp &all, const QString &sortColumn)
{
    QList<GridRow> rows;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        for (const KeywordCountryRow &row : found->grid)
            rows.append(GridRow { app, row });
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const GridRow &a, const GridRow &b) {
        const std::int64_t ka = gridRankKey(a.row, sortColumn);
        const std::int64_t kb = gridRankKey(b.row, sortColumn);
        if (ka != kb)
            return ka < kb;
        return naturalTermLess(a.row.term, b.row.term);
    });
    return rows;
}

std::optional<std::int64_t> gridBestRank(const KeywordCountryRow &row, const QStringList &countries)
{
    // With a single column each ranked cell would be its row's best, so the mark would say
    // nothing.
    if (countries.size() < 2)
        return std::nullopt;
    std::optional<std::int64_t> best;
    for (const QString &country : countries) {
        const auto found = row.ranks.constFind(country);
        if (found != row.ranks.constEnd() && found->has_value() && (!best || **found < *best))
            best = **found;
    }
    return best;
}

GridCell gridCell(const KeywordCountryRow &row, const QString &country, const std::optional<std::int64_t> &bestRank)
{
    GridCell cell;
    const auto found = row.ranks.constFind(country);
    if (found == row.ranks.constEnd())
        return cell;
    cell.empty = QStringLiteral("\u2013");
    cell.rank = *found;
    // Ties are all marked: ranks 3, 3 and 8 give two best cells.
    cell.best = cell.rank && bestRank && *cell.rank == *bestRank;
    return cell;
}

int gridNaturalWidth(qsizetype columns, bool showIcons)
{
    // Capped before the multiplication so the result fits an int: 70 * 100000 is 7,000,000.
    const qsizetype capped = std::min<qsizetype>(columns, 100000);
    return int(grid::columnWidth * capped) + grid::searchColumn + (showIcons ? grid::iconBox : 0);
}

int gridHeight(qsizetype rows)
{
    // The cap only prevents overflow, as 460 rows are far past the limit already. 15 rows give 405
    // + 32 = 437; 16 would give 464 and are held at 460.
    const qsizetype capped = std::min<qsizetype>(rows, grid::maxHeight);
    return std::min(grid::maxHeight, int(grid::rowHeight * capped) + grid::headerHeight);
}

} // namespace velmora::keywords
