#pragma once

#include "design/chart/ChartMarks.h"
#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingTexts.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the growth view, its chart and the chart's day tooltip show, worked out without widgets.
namespace velmora::posts {

// Days and posts from `first` to `last`, both included, compared as day strings; payload order kept.
std::vector<Day> daysInRange(const std::vector<Day> &days, const QString &first, const QString &last);
std::vector<Post> postsInRange(const std::vector<Post> &posts, const QString &first, const QString &last);

struct MktTileText
{
    QString label;
    QString value;
    std::optional<QString> note;
    std::optional<QString> help;
    friend bool operator==(const MktTileText &, const MktTileText &) = default;
};
// First-time downloads, the App Store search share, proceeds, free or offer-code unlocks.
std::vector<MktTileText> growthTiles(const GrowthTotals &totals);
// "1,234 downloads, 56% from App Store search."
QString downloadsSentence(const GrowthTotals &totals);

// The series of the bars: the four source groups, then the days without a source split.
QString noSourceSplitLabel();
QStringList growthSeriesLabels();

// The chart's days run from the earliest readable day to the day after the latest, so days in any order
// never turn the axis round; with no readable day, today alone.
struct GrowthDomain
{
    QDate start;
    QDate end; // exclusive
    bool contains(const QDate &day) const { return day.isValid() && day >= start && day < end; }
    friend bool operator==(const GrowthDomain &, const GrowthDomain &) = default;
};
GrowthDomain growthDomain(const std::vector<Day> &days, const QDate &today);

struct GrowthBar
{
    QString id;
    QDate date;
    QString series;
    double value = 0;
    friend bool operator==(const GrowthBar &, const GrowthBar &) = default;
};
// A bar per source group above 0 on a day with a split; one "No source split" bar of the downloads on a
// day without one. Days that do not read as a day give none.
std::vector<GrowthBar> growthBars(const std::vector<Day> &days);
// The releases inside the domain, in payload order.
std::vector<GrowthRelease> releaseRules(const std::vector<GrowthRelease> &releases, const GrowthDomain &domain);

// "TikTok" (tiktok, lemon8), "Reddit" or "Other posts".
QString postChannel(const QString &platform);
// Top to bottom; "Other posts" only when a post has that channel.
QStringList growthLanes(const std::vector<Post> &posts);

enum class LaneColour { ink, ube, secondary, muted };
struct LaneMark
{
    QString id;
    QDate date;
    QString lane;
    double size = 0; // area in square points
    LaneColour colour = LaneColour::secondary;
    chart::Symbol symbol = chart::Symbol::circle;
};
// A mark per day and channel of posts (sized by their largest views), per release and per day with
// purchases or unlocks; only marks of the shown lanes.
std::vector<LaneMark> laneMarks(const std::vector<Day> &days, const std::vector<Post> &posts,
                                const std::vector<GrowthRelease> &releases);
double postMarkSize(std::optional<std::int64_t> largestViews);
double purchaseMarkSize(std::int64_t purchases);

// The first day on the calendar day picked; none when no day is.
std::optional<std::size_t> selectedDayIndex(const std::vector<Day> &days, const QDate &picked);

struct GrowthTooltipText
{
    struct SourceRow
    {
        int group = 0;
        QString text;
        friend bool operator==(const SourceRow &, const SourceRow &) = default;
    };
    QString title;
    QString downloads;
    std::vector<SourceRow> sources;
    std::optional<QString> noSplit;
    std::optional<QString> purchases;
    std::optional<QString> release;
    QStringList posts;
    std::optional<QString> morePosts;
    friend bool operator==(const GrowthTooltipText &, const GrowthTooltipText &) = default;
};
// The day's tooltip with the posts of exactly that day and its first release.
GrowthTooltipText growthTooltipText(const Day &day, const std::vector<Post> &posts,
                                    const std::vector<GrowthRelease> &releases);

} // namespace velmora::posts
