#pragma once

#include "pages/rankings/RankingsMeta.h"

namespace velmora::rankings {

// The last column, searching back, on which some row has a rank (a null does not count).
std::optional<QString> latestRankedDate(const RankingsData &data);

// The payload with its scores applied and, when it has a compare block with a ranks map, every row's
// trend, current rank, change and counted flag rewritten from its pair (an unranked side is #201).
RankingsData trendRows(const RankingsData &data);

// One app's summary: the compare block's when it gives one, else counted from the labelled rows.
std::optional<RankSummary> appSummary(const RankingsData &data, RankGroup group);

} // namespace velmora::rankings
