/*
 * Turns one payload into what the grid draws: the rows to list and their order, the columns that
 * were checked, the two columns compared, and the counts and texts around them. The functions keep
 * nothing between calls and leave the payload as it was. Sorting by trend or change reads labels
 * already on the rows, so trendRows has to run first when those should come from the compare
 * block. In a rank map a missing date and a date holding null differ: daysBeforeTracking takes the
 * null as a check that found no rank, while the other lookups treat both as unranked.
 */
#include "pages/rankings/RankingsTable.h"

#include "pages/rankings/RankDays.h"
#include "pages/rankings/RankingsTrend.h"

#include <QCollator>

#include <algorithm>
#include <limits>

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

using Row = RankingsData::Row;

bool hasAnyRank(const RankingsData::RanksByDate &ranks)
{
    return std::any_of(ranks.cbegin(), ranks.cend(), [](const std::optional<qint64> &rank) { return rank.has_value(); });
}

// The maximum stands for a window with no rank, so in baseOrder such a row falls behind every row
// that has one.
qint64 bestRankInWindow(const Row &row)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (const std::optional<qint64> &rank : row.ranksByDate) {
        if (rank)
            best = std::min(best, *rank);
    }
    return best;
}

// A missing score or demand counts as 0, which places the row below the demand levels 1 to 5 when
// the highest goes first.
qint64 rowDemand(const Row &row)
{
    return row.score && row.score->demand ? *row.score->demand : 0;
}

// Terms in the locale's order, ignoring case, with runs of digits compared by value.
class TermOrder
{
public:
    TermOrder()
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_collator.setNumericMode(true);
    }
    int compare(const QString &a, const QString &b) const { return m_collator.compare(a, b); }

private:
    QCollator m_collator;
};

// Negative when a goes first.
int baseOrder(const Row &a, const Row &b, const TermOrder &terms)
{
    // A row with a current rank goes before one without. Past this test both rows have one or
    // neither does, so looking at a alone is enough before reading both values.
    if (a.currentRank.has_value() != b.currentRank.has_value())
        return a.currentRank ? -1 : 1;
    if (a.currentRank && *a.currentRank != *b.currentRank)
        return *a.currentRank < *b.currentRank ? -1 : 1;
    // Reached when the current ranks are equal or both missing. Two rows now unranked whose best
    // days were 12 and 30 are listed in that order, and the term settles what is still equal.
    const qint64 bestA = bestRankInWindow(a);
    const qint64 bestB = bestRankInWindow(b);
    if (bestA != bestB)
        return bestA < bestB ? -1 : 1;
    return terms.compare(a.term, b.term);
}

// A column on which rows were checked but none ranked, ahead of the first ranked column, stays in:
// it is neither missed nor before tracking.
QStringList checkedColumns(const RankingsData &data)
{
    const QSet<QString> missed = missedDays(data);
    const QSet<QString> before = daysBeforeTracking(data);
    QStringList checked;
    for (const QString &date : data.dates) {
        if (!missed.contains(date) && !before.contains(date))
            checked.append(date);
    }
    return checked;
}

bool hasRankOn(const RankingsData &data, const QString &date)
{
    return std::any_of(data.rows.cbegin(), data.rows.cend(), [&](const Row &row) {
        const auto found = row.ranksByDate.constFind(date);
        return found != row.ranksByDate.constEnd() && found->has_value();
    });
}

} // namespace

bool CompareMarks::spansContain(const QString &day) const
{
    return std::any_of(spans.cbegin(), spans.cend(),
                       [&](const QPair<QString, QString> &span) { return span.first <= day && day <= span.second; });
}

// An empty map and a map of nulls both count as unranked. With a rival, one ranked day of the
// rival's keeps the row, and a row lacking the rival's map is judged by the app's ranks alone.
bool isUnranked(const Row &row, bool withRival)
{
    if (hasAnyRank(row.ranksByDate))
        return false;
    return !withRival || !row.competitorRanksByDate || !hasAnyRank(*row.competitorRanksByDate);
}

// Uses the same test as shownRows, so the result is the number of rows that listing drops when
// showUnranked is false.
qsizetype unrankedCount(const RankingsData &data, bool withRival)
{
    return std::count_if(data.rows.cbegin(), data.rows.cend(), [&](const Row &row) { return isUnranked(row, withRival); });
}

int trendSortIndex(const std::optional<QString> &trend)
{
    // The labels have to match those labelRow writes, letter for letter. A missing or unknown
    // label gets the list's size, 10, one past "Not ranking" at 9.
    static const QStringList order { QStringLiteral("Surging"),   QStringLiteral("Climbing"), QStringLiteral("New"),
                                     QStringLiteral("Steady"),    QStringLiteral("Too early"), QStringLiteral("Bouncy"),
                                     QStringLiteral("Declining"), QStringLiteral("Dropping"), QStringLiteral("Lost"),
                                     QStringLiteral("Not ranking") };
    const qsizetype index = trend ? order.indexOf(*trend) : -1;
    return index < 0 ? int(order.size()) : int(index);
}

QList<Row> shownRows(const RankingsData &data, SortKey sort, bool showUnranked, bool withRival)
{
    QList<Row> rows;
    rows.reserve(data.rows.size());
    for (const Row &row : data.rows) {
        if (showUnranked || !isUnranked(row, withRival))
            rows.append(row);
    }
    const TermOrder terms;
    // The tie-breaker for every key but the term. The collator is set up once and shared by all
    // comparisons of the sort.
    const auto byBase = [&](const Row &a, const Row &b) { return baseOrder(a, b, terms) < 0; };
    switch (sort) {
    case SortKey::rank:
        std::stable_sort(rows.begin(), rows.end(), byBase);
        break;
    case SortKey::change:
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            // Rows with a change come first, the largest climb on top: +8, +2, -5, then those
            // without one. labelRow leaves "New" and "Lost" rows without a change, so they land in
            // that last part and follow the base order.
            if (a.delta.has_value() != b.delta.has_value())
                return a.delta.has_value();
            if (a.delta && *a.delta != *b.delta)
                return *a.delta > *b.delta;
            return byBase(a, b);
        });
        break;
    case SortKey::term:
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) { return terms.compare(a.term, b.term) < 0; });
        break;
    case SortKey::trend:
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            const int ia = trendSortIndex(a.trend);
            const int ib = trendSortIndex(b.trend);
            return ia != ib ? ia < ib : byBase(a, b);
        });
        break;
    case SortKey::demand:
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            const qint64 da = rowDemand(a);
            const qint64 db = rowDemand(b);
            return da != db ? da > db : byBase(a, b);
        });
        break;
    case SortKey::difficulty:
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            const int ia = search::difficultySortIndex(a.score ? a.score->difficulty : std::nullopt);
            const int ib = search::difficultySortIndex(b.score ? b.score->difficulty : std::nullopt);
            if (ia != ib)
                return ia < ib;
            // Rows of equal difficulty go by demand, highest first, before the base order decides.
            const qint64 da = rowDemand(a);
            const qint64 db = rowDemand(b);
            return da != db ? da > db : byBase(a, b);
        });
        break;
    }
    return rows;
}

// The first pass finds the ranked columns and the earliest of them, the second collects the gaps
// after it. With ranks on the second and fourth of four columns the result is the third; the first
// is left out because it comes before any rank. Days are compared as text, so they must be written
// in a form that sorts by date.
QSet<QString> missedDays(const RankingsData &data)
{
    QSet<QString> missed;
    std::optional<QString> firstRanked;
    QSet<QString> ranked;
    for (const QString &date : data.dates) {
        if (hasRankOn(data, date)) {
            ranked.insert(date);
            if (!firstRanked)
                firstRanked = date;
        }
    }
    // Without a ranked column there is no point to count gaps from, so nothing is reported as
    // missed.
    if (!firstRanked)
        return missed;
    for (const QString &date : data.dates) {
        if (date > *firstRanked && !ranked.contains(date))
            missed.insert(date);
    }
    return missed;
}

QSet<QString> daysBeforeTracking(const RankingsData &data)
{
    QSet<QString> before;
    for (const QString &date : data.dates) {
        const bool checked = std::any_of(data.rows.cbegin(), data.rows.cend(),
                                         [&](const Row &row) { return row.ranksByDate.contains(date); });
        // A date whose rank is null still ends the run, since the key alone shows a check. This
        // relies on the columns running from oldest to newest; if no row holds any of the dates,
        // every column is returned.
        if (checked)
            break;
        before.insert(date);
    }
    return before;
}

// Fills the marks in stages and returns early with what is known: the current column first, then
// the header texts that need a baseline, then the baseline column and spans that need its date.
CompareMarks compareMarks(const RankingsData &data, RankGroup group)
{
    CompareMarks marks;
    const QStringList checked = checkedColumns(data);
    // The newest column is marked as current when it was checked, and no older column takes its
    // place.
    if (!data.dates.isEmpty() && !checked.isEmpty() && checked.last() == data.dates.last())
        marks.now = data.dates.last();
    if (!data.compare || !data.compare->against)
        return marks;
    const RankCompareData &compare = *data.compare;
    const RankCompareData::Option &option = *compare.against;
    marks.changeVs = optionVsText(option);
    // More than one day on the current side means its rank is a median over them, not a single
    // reading.
    marks.nowIsMedian = compare.now && compare.now->from != compare.now->to;
    if (const std::optional<QString> range = compareRangeText(compare))
        marks.thenHelp = QStringLiteral("Baseline for Change: ") + *range;
    if (!option.date)
        return marks;
    const QString &date = *option.date;
    const qsizetype count = data.dates.size();
    std::optional<QString> candidate;
    if (group != RankGroup::Day) {
        // When the baseline is simply one group back, the column before the last one is it, and no
        // date arithmetic is needed.
        if (option.kind == QLatin1String("time") && option.key == rankGroupRawValue(group)) {
            if (count >= 2)
                candidate = data.dates.at(count - 2);
        } else {
            // Other baselines are placed by the middle of their range: with columns dated 1, 8 and
            // 15 March and a middle of 10 March, the search from the end stops at the 8th. Without
            // a start day the range is the single baseline day.
            const QString middle = midpointDay(option.from.value_or(date), date);
            for (auto it = data.dates.crbegin(); it != data.dates.crend(); ++it) {
                if (*it <= middle) {
                    candidate = *it;
                    break;
                }
            }
        }
    } else if (data.dates.contains(date)) {
        candidate = date;
    }
    // The baseline must not share the current column, so it moves one column back, or is dropped
    // when there is just one. A candidate comes from the dates themselves, so the list is not
    // empty here.
    if (candidate && *candidate == data.dates.last())
        candidate = count >= 2 ? std::optional<QString>(data.dates.at(count - 2)) : std::nullopt;
    // An unchecked column has no ranks to compare, so the baseline then stays unmarked while the
    // header texts remain.
    if (candidate && checked.contains(*candidate))
        marks.then = candidate;
    // Spans are ranges of single days, so they are given just for daily columns.
    if (group == RankGroup::Day) {
        // A span that starts after it ends covers no column.
        if (option.from && *option.from <= date)
            marks.spans.append({ *option.from, date });
        if (compare.now && compare.now->from <= compare.now->to)
            marks.spans.append({ compare.now->from, compare.now->to });
    }
    return marks;
}

// The label starts with a capital for use on its own and is lowered here to stand inside a
// sentence. Without a baseline the group's own "since" text is used.
QString changePhrase(const RankingsData &data, RankGroup group)
{
    if (!data.compare || !data.compare->against)
        return rankGroupSinceText(group);
    QString phrase = compareOptionLabel(*data.compare->against).replace(QStringLiteral("Vs "), QStringLiteral("vs "));
    if (const std::optional<QString> range = compareRangeText(*data.compare))
        phrase += QStringLiteral(" (") + *range + QLatin1Char(')');
    return phrase;
}

RankingsMeta tableMeta(const RankingsData &data, RankGroup group)
{
    RankingsMeta meta;
    meta.countries = data.countries;
    meta.competitors = data.competitors.value_or(QList<RankingsData::Competitor>());
    meta.summary = appSummary(data, group);
    if (data.compare) {
        meta.options = data.compare->options;
        meta.picked = data.compare->against;
    }
    // Counts the whole payload, including unranked rows that shownRows may leave out.
    meta.count = data.rows.size();
    return meta;
}

std::optional<RankingsData::Competitor> rivalOf(const RankingsData &data, const std::optional<QString> &compareId,
                                                bool isCompetitor)
{
    if (!compareId || isCompetitor)
        return std::nullopt;
    // The payload's own selected competitor wins over the lookup by id in the list.
    if (data.selectedCompetitor)
        return data.selectedCompetitor;
    for (const RankingsData::Competitor &competitor : data.competitors.value_or(QList<RankingsData::Competitor>())) {
        if (competitor.id == *compareId)
            return competitor;
    }
    return std::nullopt;
}

// The day is picked by the app's ranks alone, and a row counts when both sides have a rank on it.
// Ranks 4 against 9 add to both and ahead; 7 against 7 adds to both alone, so ahead and behind
// need not add up to both.
DuelCounts duelCounts(const RankingsData &data)
{
    DuelCounts counts;
    const std::optional<QString> day = latestRankedDate(data);
    if (!day)
        return counts;
    for (const Row &row : data.rows) {
        const std::optional<qint64> mine = row.ranksByDate.value(*day);
        const std::optional<qint64> theirs = row.competitorRanksByDate ? row.competitorRanksByDate->value(*day) : std::nullopt;
        if (!mine || !theirs)
            continue;
        ++counts.both;
        if (*mine < *theirs)
            ++counts.ahead;
        else if (*mine > *theirs)
            ++counts.behind;
    }
    return counts;
}

} // namespace velmora::rankings
