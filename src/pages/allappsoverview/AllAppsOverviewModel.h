#pragma once

#include "design/DataSourcesFooter.h"
#include "design/FunnelStep.h"
#include "design/InsightKind.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/AppOverviewModel.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverviewData.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What the overview of all apps together shows, as plain values computed from the decoded answer,
// the own apps and the page views loaded so far. The widgets draw these; nothing here is cached.
namespace velmora::allappsoverview {

using overview::StepTone;

// ---- Names and icons of the apps.

// Short name by app id from the home block's apps; the first entry of an id wins.
QHash<QString, QString> allAppsShortNames(const overview::HomeData &home);
// The short name of the id, else the shortened fallback name.
QString allAppsDisplayName(const QHash<QString, QString> &shortNames, const QString &id, const QString &fallback);
// Icon address by app id: the home block's apps (a later entry of an id replaces the earlier), then
// the own apps for ids not yet known. Addresses that do not parse are skipped.
QHash<QString, QUrl> allAppsIconUrls(const overview::HomeData &home, const QList<TrackedApp> &ownApps);
// The icon address of an app; none when it is not known.
std::optional<QUrl> appIconOf(const QHash<QString, QUrl> &icons, const QString &id);
// The icons of every app of the funnel data, in order, absent where unknown.
QList<std::optional<QUrl>> funnelAppIcons(const overview::OverviewData &data, const QHash<QString, QUrl> &icons);

// ---- The funnel card.

// The funnel of all apps together: the service's total, else the first app's funnel.
const overview::Funnel *allAppsFunnel(const overview::OverviewData &data);
// The page views of every app of the funnel added up; none while any of them has no figure.
std::optional<double> allAppsPageViewsTotal(const overview::OverviewData &data, const QHash<QString, double> &pageViews);
// The over-time tiles of the all-apps funnel; none without its daily series.
std::optional<overview::OverTimeMetrics> allAppsOverTimeMetrics(const overview::OverviewData &data, OverviewPeriod period);
// The snapshot model, with the downloads and posts details of the home block; none without a home funnel.
std::optional<overview::OverviewFunnelModel> allAppsFunnelModel(const overview::OverviewData &data, OverviewPeriod period,
                                                                const QHash<QString, double> &pageViews,
                                                                const std::optional<PageViewsTrend> &trend);

// ---- The three insight cards.

struct FunnelDrop
{
    qsizetype entry = 0; // index in the funnel data's apps
    qsizetype step = 0; // index in that app's steps
    double rate = 0;
    double before = 0;
    friend bool operator==(const FunnelDrop &, const FunnelDrop &) = default;
};
// The judged step (posts to impressions aside) that fell the most against its earlier rate, relative
// to that rate; on a tie the earlier app, then the earlier step, stays.
std::optional<FunnelDrop> biggestFunnelDrop(const overview::FunnelData &funnel);

// One change bar per step of a funnel, posts to impressions left out: the change in points, scaled
// to the largest change (at least 0.1).
struct FunnelStepBar
{
    QString key;
    double share = 0.04;
    StepTone tone = StepTone::neutral; // neutral is drawn muted
    QString valueText;
    friend bool operator==(const FunnelStepBar &, const FunnelStepBar &) = default;
};
QList<FunnelStepBar> funnelStepBars(const overview::Funnel &funnel);

struct AllAppsDropCard
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    std::optional<QList<FunnelStepBar>> bars;
    friend bool operator==(const AllAppsDropCard &, const AllAppsDropCard &) = default;
};
AllAppsDropCard allAppsDropCard(const overview::OverviewData &data, const overview::HomeData &home, OverviewPeriod period,
                                const QHash<QString, QString> &shortNames);

struct BestAppBar
{
    QString id;
    QString name;
    double share = 0;
    StepTone tone = StepTone::good; // the fill, and the value's colour unless inkValue
    bool inkValue = false;
    QString valueText;
    QString help;
    friend bool operator==(const BestAppBar &, const BestAppBar &) = default;
};
struct BestAppCard
{
    std::optional<QString> headline;
    std::optional<QString> detail;
    QList<BestAppBar> bars;
    friend bool operator==(const BestAppCard &, const BestAppCard &) = default;
};
BestAppCard bestAppCard(const overview::OverviewData &data, const overview::HomeData &home, const QHash<QString, QString> &shortNames);

// The page an action opens: its section's page, the rankings when the section is unknown.
AppSection actionPage(const overview::HomeData::Action &action);
QString actionOpenTitle(const overview::HomeData::Action &action);
// The next actions after the first, at most three.
QList<overview::HomeData::Action> furtherActions(const QList<overview::HomeData::Action> &actions);

// ---- "By app".

struct AppMetric
{
    QString label;
    std::optional<FunnelStep> from;
    FunnelStep to = FunnelStep::downloads;
    std::function<std::optional<double>(const overview::FunnelData::Entry &)> value;
    std::function<QString(double)> text;
};
QList<AppMetric> appMetrics(const QHash<QString, double> &pageViews);

std::optional<double> entryStageValue(const overview::FunnelData::Entry &entry, const QString &key);
std::optional<double> entryJudgedRate(const overview::FunnelData::Entry &entry, const QString &key);

struct MetricCell
{
    std::optional<double> value;
    QString text; // "–" without a value
    bool highlighted = false;
    bool filled = false; // a bar in the step colour over the track
    double barShare = 0;
    friend bool operator==(const MetricCell &, const MetricCell &) = default;
};
// The metric's cell of every entry, in order: the best value of the column is highlighted when more
// than one app has a value and the best is above 0; ties are all highlighted.
QList<MetricCell> metricCells(const AppMetric &metric, const QList<overview::FunnelData::Entry> &entries);

// The version line of an app: the first app row of the id that has a version.
std::optional<QString> appVersionText(const QList<overview::HomeData::AppRows::Row> &rows, const QString &id);

// ---- "What moved".

// "Version 2.1 shipped Mar 7": a leading "v" of either case dropped, "–" for an unreadable day.
QString changeReleaseText(const overview::HomeData::ChangeItem &item);
// Whether a win marks a search that came into the top 10.
bool changeShowsTop10Spark(const overview::HomeData::ChangeItem &item);

// ---- Search ranks.

struct RankApp
{
    QString id;
    qint64 tracked = 0;
    qint64 top3 = 0;
    qint64 top10 = 0;
    qint64 top50 = 0;
    std::optional<qint64> change; // none only when the difference does not fit
    std::optional<qint64> top3Change;
    friend bool operator==(const RankApp &, const RankApp &) = default;
};
// The own apps of the overview (competitors never; with no own apps known, every non-competitor).
QList<RankApp> rankApps(const QList<overview::OverviewData::AppOverview> &overviews, const QList<TrackedApp> &ownApps,
                        const std::optional<overview::HomeData::Search> &search);

struct RankTotals
{
    qint64 tracked = 0;
    qint64 top3 = 0;
    qint64 top10 = 0;
    qint64 top50 = 0;
    std::optional<qint64> top3Change; // none when a row has none or the sum does not fit
    friend bool operator==(const RankTotals &, const RankTotals &) = default;
};
RankTotals rankTotals(const QList<RankApp> &apps);
// The name of an app's search-ranks row: its short name, else the name of its overview entry.
QString rankRowName(const QList<overview::OverviewData::AppOverview> &overviews, const QHash<QString, QString> &shortNames,
                    const QString &id);

// ---- Footer.

std::vector<DataSourceItem> allAppsSourceItems(const overview::OverviewData &data, const overview::HomeData &home,
                                               OverviewPeriod period, const QDateTime &now);

} // namespace velmora::allappsoverview
