#pragma once

#include "platform/Json.h"

#include <QString>

#include <cstdint>
#include <optional>

// The records with which the releases and marketing views read how ranks moved around a day: the days
// compared and the rank found on them.
namespace velmora {

// A run of days, "start" and "end" (both required, day texts kept as given).
struct DaySpan
{
    QString start;
    QString end;

    static DaySpan fromJson(const JsonReader &in);
    friend bool operator==(const DaySpan &, const DaySpan &) = default;
};

// A present stat without a rank: the app was looked for and not found. An absent stat: no data.
struct RankStat
{
    std::optional<std::int64_t> rank;

    static RankStat fromJson(const JsonReader &in);
    friend bool operator==(const RankStat &, const RankStat &) = default;
};

} // namespace velmora
