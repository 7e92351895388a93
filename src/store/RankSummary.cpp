#include "store/RankSummary.h"

#include <limits>

namespace velmora {

namespace {

// Counts come from the service unchecked: a sum that leaves 64 bits stops at the limit.
qint64 addRankCounts(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

qint64 sumRankCount(const QList<RankSummary> &summaries, RankCountField field)
{
    qint64 sum = 0;
    for (const RankSummary &summary : summaries)
        sum = addRankCounts(sum, summary.*field);
    return sum;
}

std::optional<qint64> sumOptionalRankCount(const QList<RankSummary> &summaries, OptionalRankCountField field)
{
    qint64 sum = 0;
    for (const RankSummary &summary : summaries) {
        const std::optional<qint64> &value = summary.*field;
        if (!value)
            return std::nullopt;
        sum = addRankCounts(sum, *value);
    }
    return sum;
}

} // namespace velmora
