#pragma once

#include "design/InsightKind.h"
#include "design/RowMerge.h"
#include "design/TextFormat.h"
#include "design/Tiles.h"
#include "pages/shared/paying/RevenueData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What the revenue page shows and with which data, free of widgets.
namespace velmora::paying {

using RevenuePart = AppPart<TrackedApp, RevenueData>;
using RevenueParts = std::vector<RevenuePart>;

// One part per app that has a payload, in the order of the apps; the payloads as decoded.
RevenueParts revenueParts(const QList<TrackedApp> &apps, const QHash<QString, RevenueData> &payloads);
// What the page draws: one app's payload tagged with its id and no parts, or the merge of several apps'
// payloads with one part per app.
struct RevenuePage
{
    RevenueData data;
    RevenueParts parts;

    friend bool operator==(const RevenuePage &, const RevenuePage &) = default;
};
std::optional<RevenuePage> revenuePage(const QList<TrackedApp> &apps, const QHash<QString, RevenueData> &payloads);
QList<TrackedApp> appsOf(const RevenueParts &parts);

// Subscribers now (paying, in trial or in billing retry) or trials ever started.
bool hasSubscriptionActivity(const RevenueData &data);
// The payload with the window's plans, channels and countries in place of the all-time lists.
RevenueData withWindowLists(RevenueData data);
// The data below "How they pay": the filtered app's own payload when the filter names a part, else the
// page data; with its window's lists.
RevenueData sectionData(const RevenueData &data, const RevenueParts &parts, const std::optional<QString> &appFilter);
// Plans with money, in list order.
std::vector<RevPlan> payingPlans(const std::vector<RevPlan> &plans);
// The colour of each paying plan by its position; a repeated id keeps its first colour.
QHash<QString, DynamicColor> planColors(const std::vector<RevPlan> &plans);

struct RevenueHeadline
{
    QString caption;
    QString metric;
    QString sentence;
    std::optional<ChangeResult> change;
    friend bool operator==(const RevenueHeadline &, const RevenueHeadline &) = default;
};
RevenueHeadline revenueHeadline(const RevenueData &data, std::size_t appCount, OverviewPeriod period);

// "<channel> brings most paying customers." for the first channel with the most customers.
std::optional<QString> topChannelSentence(const std::vector<RevSource> &sources);

// The four tiles shown in place of the period cards.
std::vector<GrowthTile> summaryTiles(const RevenueData &data);

struct InsightBar
{
    QString label;
    std::optional<TrackedApp> app; // drawn as the app's tag in place of the label
    double share = 0;
    DynamicColor fill;
    QString value;
    friend bool operator==(const InsightBar &, const InsightBar &) = default;
};
struct RevenueInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    double leadingWidth = 90;
    std::vector<InsightBar> bars;
    friend bool operator==(const RevenueInsight &, const RevenueInsight &) = default;
};
std::optional<RevenueInsight> paidFunnelInsight(const RevTrials &trials);
std::optional<RevenueInsight> channelsInsight(const std::vector<RevSource> &sources);
std::optional<RevenueInsight> bestAppInsight(const RevenueData &data, const RevenueParts &parts);
std::optional<RevenueInsight> fromAbroadInsight(const RevenueData &periodData);
// The row of insight cards: funnel, channels, then the best app (several apps) or abroad (one app).
std::vector<RevenueInsight> revenueInsights(const RevenueData &data, const RevenueParts &parts);
QString shortChannelLabel(const QString &label);

struct AllTimeFigure
{
    QString label;
    QString value;
    QString caption;
    friend bool operator==(const AllTimeFigure &, const AllTimeFigure &) = default;
};
std::vector<AllTimeFigure> allTimeFigures(const RevenueData &data);

} // namespace velmora::paying
