/*
 * Reads day spans and rank stats from JSON, giving a default record when the value fails
 * expectObject(); both days are required, the rank is optional.
 */
#include "pages/shared/ImpactRecords.h"

namespace velmora {

DaySpan DaySpan::fromJson(const JsonReader &in)
{
    DaySpan span;
    if (!in.expectObject())
        return span;
    span.start = in["start"].required<QString>();
    span.end = in["end"].required<QString>();
    return span;
}

RankStat RankStat::fromJson(const JsonReader &in)
{
    RankStat stat;
    if (!in.expectObject())
        return stat;
    stat.rank = in["rank"].optional<qint64>();
    return stat;
}

} // namespace velmora
