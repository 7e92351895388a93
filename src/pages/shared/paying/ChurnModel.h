#pragma once

#include "design/InsightKind.h"
#include "design/Tiles.h"
#include "design/chart/GrowthChartModel.h"
#include "pages/shared/paying/ChurnMath.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueData.h"
#include "store/OverviewPeriod.h"

#include <optional>
#include <vector>

// The figures and words of the churn page, from one "revenue" payload and without any widget.
namespace velmora::paying {

// The paying gold and its tint (the paying step of the funnel).
DynamicColor payingGold();
DynamicColor payingTint();

// What the page shows for a payload: the two empty states or its content.
enum class ChurnState { needsUpdate, noSubscribers, content };
ChurnState churnState(const RevenueData &data);

// The period's counts, saturating where 64 bits run out.
struct ChurnFigures
{
    qint64 stopped = 0;
    qint64 started = 0;
    qint64 base = 0; // paying at the start plus started
    double lost = 0;
    double gained = 0;
    std::optional<double> medianMonths;

    static ChurnFigures of(const paying::ChurnMath &math);
    qint64 net() const;
    friend bool operator==(const ChurnFigures &, const ChurnFigures &) = default;
};

struct ChurnHeadline
{
    QString caption;
    QString metric;
    QString sentence;
    std::optional<ChangeResult> delta;
    friend bool operator==(const ChurnHeadline &, const ChurnHeadline &) = default;
};
ChurnHeadline churnHeadline(const RevRange &range, const ChurnFigures &figures, OverviewPeriod period);
QString churnSentence(const ChurnFigures &figures, OverviewPeriod period);
std::vector<GrowthTile> churnTiles(const ChurnFigures &figures);
// "1 month" below 2 (rounded), else "3 months".
QString monthsText(double months);

enum class TrendCount { started, stopped, paying };
// The trend's points at the start of their bucket (weeks end on their day, months are the 1st); days
// that cannot be read are left out.
QList<GrowthPoint> churnTrendPoints(const RevRange &range, TrendCount count);
chart::TimeUnit churnTrendUnit(const RevRange &range);

// The insight cards share the revenue page's record; their bars are 110 wide at the leading side.
using ChurnInsight = paying::RevenueInsight;
ChurnInsight atRiskInsight(qint64 billingRetry);
std::optional<ChurnInsight> planInsight(const RevenueData &data, const RevRange &range);
std::optional<ChurnInsight> foundThroughInsight(const RevRange &range);
ChurnInsight balanceInsight(const ChurnFigures &figures);
std::vector<ChurnInsight> churnInsights(const RevenueData &data, const RevRange &range, const ChurnFigures &figures);

using ChurnStat = paying::AllTimeFigure;
// Ever subscribed, still paying, stopped and MRR now; none when nobody ever subscribed.
std::optional<std::vector<ChurnStat>> sinceLaunchStats(const RevenueData &data);

} // namespace velmora::paying
