/*
 * Condenses rank, country, rival and listing-word data into the counts and ordered lists of a
 * summary. Changes around the top 10 are worked out per app and can then be merged over several
 * apps, while country rows are merged and summarised in one pass. Lists gathered from a QHash are
 * sorted before they are returned, since its iteration order is arbitrary, with termLess settling
 * ties. No function keeps state between calls.
 */
#include "design/RankSummaries.h"

#include "design/TextFormat.h"
#include "platform/Saturating.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// Stands in for a missing rank while sorting, so moves without one come after ranks 1 to 998.
constexpr std::int64_t kUnranked = 999;

// A missing rank, zero and negative numbers all count as outside the top 10.
bool inTop10(std::optional<std::int64_t> rank)
{
    return rank && *rank >= 1 && *rank <= 10;
}

QString termOf(const QHash<QString, QString> &terms, const QString &keywordId)
{
    return terms.value(keywordId, QStringLiteral("?"));
}

// The member pointer picks which of a move's two ranks decides the order. The sort is stable, so
// moves equal in rank and term, such as one term held by two apps, keep their incoming order.
void sortMoves(std::vector<Top10Move> &moves, std::optional<std::int64_t> Top10Move::*rank)
{
    std::stable_sort(moves.begin(), moves.end(), [rank](const Top10Move &a, const Top10Move &b) {
        const std::int64_t ra = (a.*rank).value_or(kUnranked);
        const std::int64_t rb = (b.*rank).value_or(kUnranked);
        if (ra != rb)
            return ra < rb;
        return termLess(a.term, b.term);
    });
}

} // namespace

// Both sides are normalised first, so a precomposed accented letter and the same letter with a
// combining accent compare as equal. Case still matters.
bool termLess(const QString &a, const QString &b)
{
    // Code points, not UTF-16 units: a character beyond the BMP sorts after every BMP character.
    const QList<uint> ua = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> ub = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

void sortByNewRank(std::vector<Top10Move> &moves)
{
    sortMoves(moves, &Top10Move::to);
}

void sortByOldRank(std::vector<Top10Move> &moves)
{
    sortMoves(moves, &Top10Move::from);
}

Top10Changes makeTop10Changes(const QHash<QString, RankPair> &ranks, const QHash<QString, QString> &terms,
                              const QString &appId)
{
    // The counts and lists balance: now = then + entered − left + added. A keyword going from 14
    // to 8 is entered, one from 8 to 14 has left, and one from 3 to 5 counts in both now and then
    // but is in neither list.
    Top10Changes result;
    for (auto it = ranks.constBegin(); it != ranks.constEnd(); ++it) {
        const RankPair &pair = it.value();
        const bool inNow = inTop10(pair.after);
        if (inNow) {
            ++result.now;
            // The optional is nested: an empty outer one means there is no earlier entry to
            // compare with, which is counted as added rather than as a move. An empty inner one is
            // an earlier entry without a rank, and can still lead to entered.
            if (!pair.before) {
                ++result.added;
                continue;
            }
        } else if (!pair.before) {
            continue;
        }
        const std::optional<std::int64_t> earlier = *pair.before;
        const bool inThen = inTop10(earlier);
        if (inThen)
            ++result.then;
        Top10Move move{it.key(), termOf(terms, it.key()), earlier, pair.after, appId};
        if (inNow && !inThen)
            result.entered.push_back(std::move(move));
        else if (inThen && !inNow)
            result.left.push_back(std::move(move));
    }
    sortByNewRank(result.entered);
    sortByOldRank(result.left);
    return result;
}

Top10Changes mergeTop10Changes(const std::vector<Top10Changes> &perApp)
{
    Top10Changes result;
    for (const Top10Changes &app : perApp) {
        result.entered.insert(result.entered.end(), app.entered.begin(), app.entered.end());
        result.left.insert(result.left.end(), app.left.begin(), app.left.end());
        result.now += app.now;
        result.then += app.then;
        result.added += app.added;
    }
    // Sorted lists placed end to end are not sorted as a whole, so the order is made again.
    sortByNewRank(result.entered);
    sortByOldRank(result.left);
    return result;
}

std::vector<Top10Move> nearTop10Moves(const QHash<QString, RankPair> &ranks, const QHash<QString, QString> &terms,
                                      const QString &appId)
{
    std::vector<Top10Move> moves;
    for (auto it = ranks.constBegin(); it != ranks.constEnd(); ++it) {
        const RankPair &pair = it.value();
        // Keeps ranks 11 to 15 inclusive, whatever the earlier rank was.
        if (!pair.after || *pair.after < 11 || *pair.after > 15)
            continue;
        // Having no earlier entry and having one without a rank both become an empty earlier rank
        // here.
        const std::optional<std::int64_t> earlier = pair.before ? *pair.before : std::nullopt;
        moves.push_back(Top10Move{it.key(), termOf(terms, it.key()), earlier, pair.after, appId});
    }
    sortByNewRank(moves);
    return moves;
}

CountrySummary mergeCountryNumbers(const std::vector<std::vector<CountryNumbers>> &perApp)
{
    // Holds indexes, not pointers, because push_back may move the rows. Keys are lower case, so
    // "US" and "us" share a row.
    QHash<QString, std::size_t> slotOf;
    std::vector<CountryNumbers> merged;
    for (const auto &list : perApp) {
        for (const CountryNumbers &row : list) {
            const QString key = row.country.toLower();
            const auto it = slotOf.constFind(key);
            if (it == slotOf.constEnd()) {
                slotOf.insert(key, merged.size());
                merged.push_back(row);
                continue;
            }
            // Each figure keeps the highest value among the apps, not the sum: 40 ranked in one
            // and 25 in another give 40. The median rank keeps the lowest, and an absent one never
            // replaces a present one.
            CountryNumbers &held = merged[*it];
            held.ranked = std::max(held.ranked, row.ranked);
            held.top10 = std::max(held.top10, row.top10);
            held.top3 = std::max(held.top3, row.top3);
            if (!held.medianRank)
                held.medianRank = row.medianRank;
            else if (row.medianRank)
                held.medianRank = std::min(*held.medianRank, *row.medianRank);
        }
    }
    CountrySummary summary;
    summary.countries = std::int64_t(merged.size());
    std::vector<std::int64_t> medians;
    // These totals count countries, not keywords: a country with 40 ranked adds one.
    for (const CountryNumbers &c : merged) {
        summary.ranked += c.ranked > 0 ? 1 : 0;
        summary.top10 += c.top10 > 0 ? 1 : 0;
        summary.top3 += c.top3 > 0 ? 1 : 0;
        if (c.medianRank)
            medians.push_back(*c.medianRank);
    }
    std::sort(medians.begin(), medians.end());
    if (!medians.empty()) {
        // With 3, 5, 8 and 12, mid is 2 and the middle pair 5 and 8 gives 6.5 before rounding.
        // Converting to double before adding avoids integer overflow.
        const std::size_t mid = medians.size() / 2;
        if (medians.size() % 2 == 1)
            summary.medianRank = medians[mid];
        else
            summary.medianRank = roundedWhole((double(medians[mid - 1]) + double(medians[mid])) * 0.5);
    }
    return summary;
}

RivalTotals rivalWeekTotals(const std::vector<RivalWeek> &weeks)
{
    RivalTotals totals;
    for (const RivalWeek &w : weeks) {
        totals.passedYou = saturatedSum(totals.passedYou, w.passedYou);
        totals.youPassed = saturatedSum(totals.youPassed, w.youPassed);
        // Passes are added before this check, so a rival with nothing shared still counts there
        // but not in the totals below.
        if (w.shared <= 0)
            continue;
        totals.rivals = saturatedSum(totals.rivals, 1);
        totals.shared = saturatedSum(totals.shared, w.shared);
        // Shared 10 with 4 ahead adds 6; an ahead larger than shared adds nothing instead of
        // lowering the total.
        totals.behind = saturatedSum(totals.behind, std::max<std::int64_t>(saturatedDifference(w.shared, w.ahead), 0));
    }
    return totals;
}

std::optional<RivalWeek> closestRival(const std::vector<RivalWeek> &weeks)
{
    // |shared − 2 × ahead| needs more than 64 bits for the service's extremes.
    std::optional<RivalWeek> best;
    __int128 bestDistance = 0;
    for (const RivalWeek &w : weeks) {
        if (w.shared <= 0)
            continue;
        // Zero means an even split. Shared 10 with 4 ahead and shared 20 with 11 ahead are both 2
        // away, and the larger shared wins; on a full tie the earlier entry stays.
        __int128 distance = __int128(w.shared) - 2 * __int128(w.ahead);
        if (distance < 0)
            distance = -distance;
        if (!best || distance < bestDistance || (distance == bestDistance && w.shared > best->shared)) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

VerdictCounts keywordStatusCounts(const std::vector<ListingWordVerdict> &words)
{
    VerdictCounts counts;
    // The groups overlap and need not add up to total: a repeat counts in both notPullingWeight
    // and repeats, while an ignored word from another source counts in total alone.
    for (const ListingWordVerdict &w : words) {
        ++counts.total;
        const QString &v = w.verdict;
        if (v == QLatin1String("keep") || v == QLatin1String("optimize"))
            ++counts.earning;
        if (v == QLatin1String("review") || v == QLatin1String("repeat")
            || (v == QLatin1String("ignored") && w.source == QLatin1String("asc_keywords")))
            ++counts.notPullingWeight;
        if (v == QLatin1String("repeat"))
            ++counts.repeats;
    }
    return counts;
}

std::vector<WordSearchCount> wordSearchCounts(const std::vector<std::vector<QString>> &missingPerSearch)
{
    QHash<QString, std::int64_t> searches;
    for (const auto &list : missingPerSearch) {
        // Made afresh for each list, so a word counts once per search: "Fit" and "fit" in one list
        // and "fit" in the next give 2.
        QSet<QString> seen;
        for (const QString &word : list) {
            const QString lower = word.toLower();
            if (seen.contains(lower))
                continue;
            seen.insert(lower);
            ++searches[lower];
        }
    }
    std::vector<WordSearchCount> result;
    result.reserve(std::size_t(searches.size()));
    for (auto it = searches.constBegin(); it != searches.constEnd(); ++it)
        result.push_back(WordSearchCount{it.key(), it.value()});
    std::sort(result.begin(), result.end(), [](const WordSearchCount &a, const WordSearchCount &b) {
        if (a.searches != b.searches)
            return a.searches > b.searches;
        return termLess(a.word, b.word);
    });
    return result;
}

} // namespace velmora
