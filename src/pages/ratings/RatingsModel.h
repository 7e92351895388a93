#pragma once

#include "design/DataSourcesFooter.h"
#include "design/RowMerge.h"
#include "design/Tiles.h"
#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <optional>
#include <vector>

// What the ratings page's summary shows, worked out from the payload without any widget.
namespace velmora::ratings {

using RatingsPart = AppPart<TrackedApp, Payload>;
using RatingsParts = std::vector<RatingsPart>;

// What the arrivals row and the reviews card show: the payload under the app filter, the page's apps
// and the period.
struct RatingsShownInput
{
    Payload shown;
    QList<TrackedApp> apps;
    OverviewPeriod period = OverviewPeriod::month;
    friend bool operator==(const RatingsShownInput &, const RatingsShownInput &) = default;
};

DynamicColor ratingsColour();
DynamicColor ratingsTint();
// Ratings that averaged under 4 stars: the system's orange.
DynamicColor lowRatingColour();

// The payload under the app filter: the picked app's own, else the page's.
const Payload &ratingsShownPayload(const Payload &data, const RatingsParts &parts, const std::optional<QString> &appFilter);
// The arrivals show each day's countries only while no country is picked and the payload lists some.
bool ratingsArrivalFlags(const Payload &shown);
// Several apps show their empty state only when no app has a rating count.
bool ratingsHasCount(const Payload &data, const RatingsParts &parts);

struct StarTally
{
    std::int64_t total = 0, low = 0, five = 0;
};
StarTally starTally(const std::vector<std::int64_t> &reviewStars);

std::optional<ChangeResult> newRatingsDelta(const PeriodRange &range, OverviewPeriod period);
std::optional<ChangeResult> averageDelta(const PeriodRange &range, OverviewPeriod period);
std::vector<GrowthTile> ratingsTiles(const Payload &data, OverviewPeriod period);

struct RatingsHeadlineTexts
{
    QString title; // "Last 30 days · all countries"
    std::optional<double> average;
    QString basis;
    std::optional<QString> change;
    std::optional<bool> changeGood; // tone of the change; none for muted
    QString changeTail;
    friend bool operator==(const RatingsHeadlineTexts &, const RatingsHeadlineTexts &) = default;
};
RatingsHeadlineTexts ratingsHeadlineTexts(const Payload &data, std::size_t appCount, OverviewPeriod period);

std::optional<QString> countryShareSentence(const Payload &data, OverviewPeriod period);
std::vector<DataSourceItem> ratingsSourceItems(const Payload &data);

} // namespace velmora::ratings
