#pragma once

#include "pages/rankings/RankingsMeta.h"

#include <QPair>

// The All apps merges: the apps' payloads in page order (apps whose payload has not loaded left out).
// The first app gives the baseline, the countries and the wording; counts are added up.
namespace velmora::rankings {

using ranks::RankCompareData;

using AppRankings = QPair<QString, RankingsData>;
using AppCompare = QPair<QString, RankCompareData>;

std::optional<RankingsData> mergeRankingsData(const QList<AppRankings> &apps);
std::optional<RankCompareData> mergeRankCompareData(const QList<AppCompare> &apps);
std::optional<RankSummary> sumRankSummaries(const QList<RankSummary> &summaries);

// Two App Store updates of one day: the stored one's date, its change types then the added ones not
// yet listed, and both diffs joined with the stored values winning.
RankingsData::Event mergedEvent(const RankingsData::Event &stored, const RankingsData::Event &added);
// None unless every one of `appCount` apps has a block with the same home.
std::optional<RankingsData::Countries> mergeRankingsCountries(const QList<RankingsData::Countries> &blocks,
                                                             qsizetype appCount);
// By the distance of the two ranks on a log scale; a missing rank is #200 and one below 1 is #1.
bool isLargerMove(const RankCompareData::Move &first, const RankCompareData::Move &second);

RankingsMeta allAppsRankingsMeta(const QList<AppRankings> &apps, const RankingsData &merged, RankGroup group);
CompareMeta allAppsCompareMeta(const QList<AppCompare> &apps, const RankCompareData &merged);

} // namespace velmora::rankings
