#pragma once

#include "design/chart/GrowthChartModel.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInputs.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::stages {

// One month of a stage as the month cards draw it.
struct MonthCount
{
    QString label;
    std::optional<double> value;
    bool partial = false;
    QString id; // "yyyy-MM"
    friend bool operator==(const MonthCount &, const MonthCount &) = default;
};

// `count` days from the given day on; none when the day does not parse.
QList<QDateTime> stageDayDates(const std::optional<QString> &from, qsizetype count);

// The day chart's series: one per app when several apps are shown and the period's server funnel has
// their days (never for page views), else one summed series of the stage.
QList<GrowthSeries> stageGrowthSeries(const StageInputs &in, const overview::OverviewFunnelModel::Row &row);
// The paying stage's trial starts of every app summed per day over the given days: a gap outside the
// apps' revenue windows, 0 on a day inside without starts. None on other stages, without windows that
// list trial starts, or when no app sells a subscription, has people in trial or lists a start day.
std::optional<GrowthSeries> stageTrialStartsSeries(const StageInputs &in, const QList<QDateTime> &dates);
// The releases of the page's apps, in app order; with several apps each label names its app.
QList<GrowthMarker> stageReleaseMarkers(const StageInputs &in);
// The period before laid over the current days, aligned at the end.
QList<GrowthPoint> stagePreviousPeriodPoints(const overview::OverviewFunnelModel::Row &row);

// The month block the stage reads: the one app's, or the store's overview of the period.
std::optional<overview::Funnel::Months> stageFunnelMonths(const StageInputs &in);
// One step's months: the first step with the key in `more` (or `steps`), reading one number of each.
enum class MonthNumber { num, den, rate };
QList<MonthCount> monthCounts(const QString &stepKey, bool fromMore, const overview::Funnel::Months &months, MonthNumber number);
QList<MonthCount> stageMonthCounts(const StageInputs &in);
// The first complete month with the largest value (absent counts as 0); none when every month is partial.
std::optional<MonthCount> bestMonth(const QList<MonthCount> &months);

} // namespace velmora::stages
