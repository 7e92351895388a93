#pragma once

#include "design/DataSourcesFooter.h"
#include "design/InsightKind.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "store/OverviewPeriod.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::overview {

// ---- Lookups in the all-apps dashboard of the page's period (null when it is not there).
const overview::Funnel *appFunnel(const overview::OverviewData *dashboard, const QString &appId);
const overview::OverviewData::AppOverview *appOverview(const overview::OverviewData *dashboard, const QString &appId);

// ---- "Vs your best": every measured step against its own best 30 days.
struct VsBestRow
{
    QString key;
    QString rateText; // "None yet" without a rate
    double meter = 0; // clamped to 0...1.25 for drawing
    bool highlighted = false;
    QString help; // empty without a best
    std::optional<QString> bestTip;
    friend bool operator==(const VsBestRow &, const VsBestRow &) = default;
};
struct VsBestCard
{
    std::optional<QString> headline;
    std::optional<QString> detail;
    QList<VsBestRow> rows;
    friend bool operator==(const VsBestCard &, const VsBestCard &) = default;
};
VsBestCard vsBestCard(const overview::HomeFunnel &funnel);

// ---- "Biggest drop": the step that fell, with one change bar per judged step.
enum class StepTone { bad, good, neutral };
// The colour a step bar and its figure take for their tone.
DynamicColor stepToneColour(StepTone tone);
struct StepChangeBar
{
    QString key;
    double share = 0.04;
    StepTone tone = StepTone::neutral;
    QString valueText;
    friend bool operator==(const StepChangeBar &, const StepChangeBar &) = default;
};
struct BiggestDropCard
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    QList<StepChangeBar> bars;
    friend bool operator==(const BiggestDropCard &, const BiggestDropCard &) = default;
};
std::optional<BiggestDropCard> biggestDropCard(const overview::HomeFunnel &funnel, OverviewPeriod period,
                                               const overview::Funnel *dashboardFunnel);

// ---- Release card.
struct ReleaseCardTexts
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString line1;
    std::optional<QString> line2;
    friend bool operator==(const ReleaseCardTexts &, const ReleaseCardTexts &) = default;
};
QString releaseCountsText(const overview::OverviewData::Verdict &verdict);
QString releaseTop10Text(const overview::OverviewData::Verdict &verdict, const QString &shippedOn);
ReleaseCardTexts releaseCardTexts(const AppOverviewData::Version &version, const std::optional<AppOverviewData::Ship> &ship,
                                  const overview::OverviewData::AppOverview *entry);

// ---- "Do this next".
struct NextAction
{
    QList<TermText::Part> parts;
    std::optional<QString> reason;
    QString button;
    AppSection section = AppSection::rankings;
    friend bool operator==(const NextAction &, const NextAction &) = default;
};
std::optional<NextAction> nextAction(const AppOverviewData &data, OverviewPeriod period, const QString &appId,
                                     const overview::OverviewData *dashboard);

// ---- Daily series split at the points that belong to the time before the window.
qsizetype dimmedCount(qsizetype points, std::optional<qint64> dimBefore);
// The downloads row's extra lines: the count before and the paying share.
QStringList downloadsExtraLines(const AppOverviewData::Downloads &downloads, OverviewPeriod period);

// ---- Funnel, money and milestones blocks.
// The funnel as the page draws it: the payload's funnel with the app's server funnel of the dashboard,
// the page views and their trend, the impressions' parts from "seen" when the funnel has none, and the
// downloads' days and extra lines from "downloads". None without the payload's funnel.
std::optional<overview::OverviewFunnelModel> appFunnelModel(const AppOverviewData &data, OverviewPeriod period,
                                                            const overview::Funnel *dashboardFunnel, std::optional<double> pageViews,
                                                            const std::optional<PageViewsTrend> &pageViewsTrend);
// The over-time counts and rates of the app's server funnel; none without its day-by-day series.
std::optional<overview::OverTimeMetrics> appOverTimeMetrics(const overview::Funnel *dashboardFunnel, OverviewPeriod period);
// The money row shows when some amount or count is above 0.
bool showsMoneyRow(const overview::OverviewMoney &money);
// Milestones show for all time, when some entry carries its lifetime record.
bool showsMilestones(OverviewPeriod period, const std::optional<QList<overview::LifetimeEntry>> &lifetime);

// ---- Rivals, ranks legend and footer.
QString rivalsHeadline(const AppOverviewData::Rivals &rivals);
// What the "Top 10" change's tooltip names: the service's wording, else "since Mar 4".
std::optional<QString> ranksChangeHelp(const AppOverviewData::Top10 &top10);
QList<DataSourceItem> dataSources(const AppOverviewData &data, OverviewPeriod period, const QDateTime &now);

} // namespace velmora::overview
