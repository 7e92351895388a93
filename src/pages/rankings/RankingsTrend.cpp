/*
 * Labels each row by comparing its rank before and after, and sums one app up from those labels.
 * trendRows copies the payload and passes each row with its pair to labelRow; appSummary then
 * reads the finished labels, so it belongs after trendRows. The label texts are shared by value
 * with trendSortIndex and the two trend tests here, so a changed spelling has to be changed in all
 * of them.
 */
#include "pages/rankings/RankingsTrend.h"

#include "design/RankSummaries.h"
#include "pages/rankings/RankDays.h"
#include "platform/Saturating.h"

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

// Stands in for a missing rank in the arithmetic alone; it is not stored as a row's current rank.
constexpr qint64 trendUnranked = 201;

void labelRow(RankingsData::Row &row, const RankCompareData::Pair *pair)
{
    row.trend.reset();
    row.currentRank.reset();
    row.delta.reset();
    row.counted = false;
    // A row without a pair ends up with no label at all, because the payload's own values were
    // cleared above.
    if (!pair)
        return;
    // The outer optional tells whether a baseline exists, the inner one whether the app ranked
    // then. No baseline gives "Too early"; a baseline without a rank goes on as 201.
    if (!pair->before) {
        row.trend = QStringLiteral("Too early");
        row.currentRank = pair->after;
        return;
    }
    const std::optional<qint64> before = *pair->before;
    const std::optional<qint64> after = pair->after;
    if (!before && !after) {
        row.trend = QStringLiteral("Not ranking");
        return;
    }
    const qint64 b = before.value_or(trendUnranked);
    const qint64 a = after.value_or(trendUnranked);
    // Positive means a climb: from 20 to 12 gives 8.
    const qint64 change = saturatedDifference(b, a);
    const std::optional<qint64> delta = before && after ? std::optional<qint64>(change) : std::nullopt;
    const bool small = change > -3 && change < 3;
    // Moves of up to two places are steady, and so is a larger one that stays outside the top 50
    // on both sides, such as 80 to 60.
    if (small || std::min(a, b) > 50) {
        row.trend = QStringLiteral("Steady");
        row.currentRank = after;
        row.delta = delta;
        return;
    }
    row.counted = true;
    if (a < b) {
        row.currentRank = after;
        if (!before) {
            row.trend = QStringLiteral("New");
            return;
        }
        // From 20 to 12 is 8 places, "Climbing"; from 20 to 10 is 10, "Surging". Falls split at
        // the same size below.
        row.trend = change < 10 ? QStringLiteral("Climbing") : QStringLiteral("Surging");
        row.delta = delta;
        return;
    }
    // A lost row keeps neither a current rank nor a change, as a difference from 201 would not be
    // a real number of places.
    if (!after) {
        row.trend = QStringLiteral("Lost");
        return;
    }
    row.currentRank = after;
    row.delta = delta;
    row.trend = change > -10 ? QStringLiteral("Declining") : QStringLiteral("Dropping");
}

bool isClimbingTrend(const std::optional<QString> &trend)
{
    return trend == QLatin1String("Surging") || trend == QLatin1String("Climbing") || trend == QLatin1String("New");
}

bool isSlippingTrend(const std::optional<QString> &trend)
{
    return trend == QLatin1String("Declining") || trend == QLatin1String("Dropping") || trend == QLatin1String("Lost");
}

} // namespace

std::optional<QString> latestRankedDate(const RankingsData &data)
{
    for (auto date = data.dates.crbegin(); date != data.dates.crend(); ++date) {
        for (const RankingsData::Row &row : data.rows) {
            const auto found = row.ranksByDate.constFind(*date);
            if (found != row.ranksByDate.constEnd() && found->has_value())
                return *date;
        }
    }
    return std::nullopt;
}

RankingsData trendRows(const RankingsData &data)
{
    RankingsData result = data.applyingScores();
    // Without a ranks map the rows keep the labels the payload came with.
    if (!result.compare || !result.compare->ranks)
        return result;
    const QMap<QString, RankCompareData::Pair> &ranks = *result.compare->ranks;
    for (RankingsData::Row &row : result.rows) {
        const auto found = ranks.constFind(row.keywordId);
        labelRow(row, found == ranks.constEnd() ? nullptr : &*found);
    }
    return result;
}

std::optional<RankSummary> appSummary(const RankingsData &data, RankGroup group)
{
    if (data.rows.isEmpty())
        return std::nullopt;
    if (data.compare) {
        if (std::optional<RankSummary> summary = compareRankSummary(*data.compare, data.rows.size()))
            return summary;
    }
    RankSummary summary;
    const std::optional<QString> latest = latestRankedDate(data);
    summary.tracked = data.rows.size();
    for (const RankingsData::Row &row : data.rows) {
        // Without a ranked day the top counts stay 0, while the trend counts are still taken from
        // the labels. The top counts nest: rank 2 adds to all three.
        const std::optional<qint64> rank = latest ? row.ranksByDate.value(*latest) : std::nullopt;
        if (rank && *rank <= 3)
            ++summary.top3;
        if (rank && *rank <= 10)
            ++summary.top10;
        if (rank && *rank <= 50)
            ++summary.top50;
        if (isClimbingTrend(row.trend))
            ++summary.climbing;
        if (isSlippingTrend(row.trend))
            ++summary.slipping;
    }
    if (group == RankGroup::Day)
        summary.when = QStringLiteral("on ") + (latest ? rankDayLabel(*latest) : QStringLiteral("the latest day"));
    else
        summary.when = QStringLiteral("in the latest ") + rankGroupRawValue(group);
    summary.latest = latest;
    return summary;
}

} // namespace velmora::rankings
