#pragma once

#include "design/DataSourcesFooter.h"
#include "design/InsightKind.h"
#include "design/RowMerge.h"
#include "design/Tiles.h"
#include "pages/usage/UsageData.h"
#include "pages/usage/UsageMetric.h"
#include "store/TrackedApp.h"

#include <QDateTime>

#include <optional>
#include <vector>

// What the usage page's cards show, worked out from the payload without any widget.
namespace velmora::usage {

using UsagePart = AppPart<TrackedApp, UsageData>;
using UsageParts = std::vector<UsagePart>;

// The retention colour of the page and its tint.
DynamicColor usageColour();
DynamicColor usageTint();

// Local midnight of a day text; nothing for a text that is no day (such a day is left out of charts).
std::optional<QDateTime> usageDayDate(const QString &day);
const UsageRetention *usageRowOfGroup(const std::vector<UsageRetention> &rows, const QString &group);
// The payload shown under "Who comes back": the picked app's own, else the page's.
const UsageData &usageFilteredData(const UsageData &data, const UsageParts &parts, const std::optional<QString> &appFilter);
// The last `days` entries (every entry when none).
std::vector<UsageDay> usageLastDays(const std::vector<UsageDay> &days, std::optional<int> count);

// "Search brings back 42% on day 7, against 30% for everyone."
std::optional<QString> usageSearchSentence(const std::vector<UsageRetention> &rows);
std::vector<DataSourceItem> usageSourceItems(const UsageData &data, const QDateTime &now);

struct UsageHeadlineTexts
{
    QString caption;
    QString metric;
    QString sentence;
    std::optional<ChangeResult> delta;
    friend bool operator==(const UsageHeadlineTexts &, const UsageHeadlineTexts &) = default;
};
UsageHeadlineTexts usageHeadlineTexts(const UsageData &data, std::size_t partCount);
std::vector<GrowthTile> usageTiles(const UsageData &data, const QString &periodRaw);

struct UsageInsightBar
{
    QString id;
    double share = 0;
    QString value;
    QString label; // a channel's short label; empty for an app's bar
    std::optional<TrackedApp> app;
    double opacity = 1.0;
    friend bool operator==(const UsageInsightBar &, const UsageInsightBar &) = default;
};

struct UsageInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    std::vector<UsageInsightBar> bars;
    friend bool operator==(const UsageInsight &, const UsageInsight &) = default;
};

// The channel card, the newest effect's card and, for several apps the best app, for one the crashes.
std::vector<UsageInsight> usageInsights(const UsageData &data, const UsageParts &parts);
QString usageChannelShortLabel(const QString &label);

// The single-app chart of one metric over the page's range.
struct ActiveChartModel
{
    std::vector<UsageDay> days; // the shown days, in payload order
    std::vector<std::optional<double>> values; // the metric per shown day
    std::vector<std::optional<double>> averages; // the 7-day average per shown day
    std::vector<int> segments; // the average line's piece per shown day
    double top = 5; // the value axis' top
    std::vector<UsageRelease> releases; // in view
    std::vector<std::pair<QString, std::vector<UsagePost>>> postsByDay; // in view, by ascending day

    double releaseLane() const { return -0.12 * top; }
    double postLane() const { return -0.26 * top; }
    double yMin() const { return -0.34 * top; }
    double yMax() const { return 1.04 * top; }
};
// The metric's 7-day average over the whole list by position: the mean of at least 4 present values
// of the last 7 entries. The average session is the seconds over the sessions of the days with both.
std::vector<std::optional<double>> usageSevenDayAverages(const std::vector<UsageDay> &days, UsageMetric metric);
ActiveChartModel activeChartModel(const UsageData &data, UsageMetric metric, UsageRange range);
// Circle size of a day's posts on the post lane.
double usagePostMarkSize(std::size_t posts);

// The rows of a hovered day's tooltip after its date line, top to bottom.
struct DayTooltipText
{
    QString title;
    std::optional<QString> noData;
    std::optional<QString> active; // the count and " active devices"
    std::optional<QString> average; // " (7-day average …)" after it
    QStringList details; // sessions, session length, installs, crashes
    std::optional<QString> release;
    QStringList posts; // "Platform: title" of the first four
    std::optional<QString> morePosts;
};
DayTooltipText dayTooltipText(const UsageDay &day, std::optional<double> average, UsageMetric metric,
                              const std::optional<QString> &release, const std::vector<UsagePost> &posts);

struct MiniStat
{
    QString label, value, note;
};
std::vector<MiniStat> miniStats(const UsageHeadline &headline);
QString stickinessBand(double stickiness);

// The retention card's scale of one day column (1, 7 or 30) and its day-7 comparison.
double retentionDayScale(const std::vector<UsageRetention> &rows, int day);
std::optional<double> retentionRate(const UsageRetention &row, int day);
struct RetentionComparison
{
    QString first, second;
    double ratio = 1;
};
std::optional<RetentionComparison> retentionSearchComparison(const std::vector<UsageRetention> &rows);

// Effects: the change of daily active devices, and whether the crash rate after stands out.
std::optional<double> usageActiveChange(const UsageEffect &effect);
bool usageCrashRateJumped(const UsageEffect &effect);
bool usageEffectsHaveCrashRates(const std::vector<UsageEffect> &effects);
// "Mar 4" or "Mar 4 to Mar 9".
QString usageEffectDates(const UsageEffect &effect);

} // namespace velmora::usage
