/*
 * Adds up one count over a list of rank summaries; the caller names the count by a pointer to
 * member, and saturatedSum does each addition.
 */
#include "platform/Saturating.h"
#include "store/RankSummary.h"

#include <limits>

namespace velmora {

namespace {

} // namespace

qint64 sumRankCount(const QList<RankSummary> &summaries, RankCountField field)
{
    qint64 sum = 0;
    for (const RankSummary &summary : summaries)
        sum = saturatedSum(sum, summary.*field);
    return sum;
}

std::optional<qint64> sumOptionalRankCount(const QList<RankSummary> &summaries, OptionalRankCountField field)
{
    qint64 sum = 0;
    for (const RankSummary &summary : summaries) {
        const std::optional<qint64> &value = summary.*field;
        // Counts of 3, none and 5 give none, not 8.
        if (!value)
            return std::nullopt;
        sum = saturatedSum(sum, *value);
    }
    return sum;
}

} // namespace velmora
