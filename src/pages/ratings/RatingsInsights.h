#pragma once

#include "design/InsightKind.h"
#include "design/Palette.h"
#include "pages/ratings/RatingsModel.h"
#include "store/OverviewPeriod.h"

#include <optional>
#include <vector>

// The findings under the ratings summary, worked out from the payload without any widget.
namespace velmora::ratings {

// One bar of a finding: an app of the page (its tag leads) or a rival (its icon and name lead).
struct RatingsInsightBar
{
    double share = 0;
    DynamicColor fill;
    QString value;
    std::optional<TrackedApp> app;
    QString name;
    std::optional<QString> iconUrl;
    friend bool operator==(const RatingsInsightBar &, const RatingsInsightBar &) = default;
};

struct RatingsWordChip
{
    QString word;
    bool tracked = false;
    QString help;
    friend bool operator==(const RatingsWordChip &, const RatingsWordChip &) = default;
};

struct RatingsInsight
{
    QString key; // which finding: "release", "byApp", "rivals" or "words"
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    std::vector<RatingsInsightBar> bars;
    qreal leadingWidth = 90;
    std::vector<RatingsWordChip> words;
    friend bool operator==(const RatingsInsight &, const RatingsInsight &) = default;
};

// How the newest release moved the flow of ratings; none without releases.
std::optional<RatingsInsight> releaseInsight(const Payload &data, const RatingsParts &parts);
// The app with the most new ratings and a bar per app; none when no app gained any.
std::optional<RatingsInsight> byAppInsight(const RatingsParts &parts, OverviewPeriod period);
// The app's place among its rivals by rating count; none with fewer than two rows.
std::optional<RatingsInsight> rivalInsight(const Payload &data);
// The review words that are not tracked searches yet; none without words.
std::optional<RatingsInsight> wordsInsight(const Payload &data);
// Release, then apps (several) or rivals (one app), then words; the ones that apply.
std::vector<RatingsInsight> ratingsInsights(const Payload &data, const RatingsParts &parts, OverviewPeriod period);

// "12 reviews, avg 3.5★, not a tracked search"
QString wordChipHelp(const RatingsReviewWord &word);
// "+12" for a period's gain, "12" for the whole history; a negative count keeps only its own sign.
QString ratingsGainText(std::int64_t added, OverviewPeriod period);

} // namespace velmora::ratings
