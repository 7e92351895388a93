#pragma once

#include <QtGlobal>

#include <algorithm>
#include <chrono>

namespace velmora {

// The longest wait a plan may set between two App Store requests. The service paces in seconds; a pace
// of years from a confused plan would hold the run, and its thread, until the program quits.
inline constexpr std::chrono::milliseconds kLongestPlanPace = std::chrono::minutes(10);

// A plan's "pace_ms" as the wait between two requests: none when negative, at most kLongestPlanPace.
inline std::chrono::milliseconds planPace(qint64 paceMs)
{
    return std::chrono::milliseconds(std::clamp<qint64>(paceMs, 0, kLongestPlanPace.count()));
}

} // namespace velmora
