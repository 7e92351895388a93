#pragma once

#include "design/TextFormat.h"
#include "platform/Json.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora::stages {

// The service's scorecard of one period: the tracked apps compared metric by metric. A value of the
// wrong type anywhere fails the whole answer.
struct SideBySideData
{
    struct Window
    {
        QString from;
        QString to;
        static Window fromJson(const JsonReader &in);
        friend bool operator==(const Window &, const Window &) = default;
    };
    struct Compared
    {
        std::optional<double> now;
        std::optional<double> before;
        std::optional<double> changePct; // 12.5 is a rise of 12.5 %
        static Compared fromJson(const JsonReader &in);
        friend bool operator==(const Compared &, const Compared &) = default;
    };
    struct Numbers
    {
        std::optional<Compared> impressions;
        std::optional<Compared> pageViews;
        std::optional<Compared> downloads;
        std::optional<Compared> newPaying;
        std::optional<Compared> mrrEnd; // US dollars at the end of the period
        static Numbers fromJson(const JsonReader &in);
        friend bool operator==(const Numbers &, const Numbers &) = default;
    };
    struct Rate
    {
        std::optional<double> now; // in percent
        std::optional<double> before;
        static Rate fromJson(const JsonReader &in);
        friend bool operator==(const Rate &, const Rate &) = default;
    };
    struct Rates
    {
        std::optional<Rate> storeTapThroughPct;
        std::optional<Rate> pageConversionPct;
        static Rates fromJson(const JsonReader &in);
        friend bool operator==(const Rates &, const Rates &) = default;
    };
    struct App
    {
        std::optional<QString> appId;
        QString app;
        Numbers numbers;
        Rates rates;
        static App fromJson(const JsonReader &in);
        friend bool operator==(const App &, const App &) = default;
    };

    QList<App> apps;
    std::optional<Window> thisPeriod;

    static SideBySideData fromJson(const JsonReader &in);
    friend bool operator==(const SideBySideData &, const SideBySideData &) = default;
};

// The compared metrics, in the order of the rows everywhere. Higher is better for every one.
enum class SideMetric { impressions, pageViews, tapThrough, pageConversion, downloads, newPaying, mrr };

inline constexpr std::array<SideMetric, 7> allSideMetrics{
    SideMetric::impressions, SideMetric::pageViews, SideMetric::tapThrough, SideMetric::pageConversion,
    SideMetric::downloads,   SideMetric::newPaying, SideMetric::mrr,
};

QString sideMetricRaw(SideMetric metric);
QString sideMetricLabel(SideMetric metric);
QString sideMetricHelp(SideMetric metric);
// The metric's values for one app; rates become fractions (4.5 % -> 0.045) and carry no change.
SideBySideData::Compared sideMetricCompared(SideMetric metric, const SideBySideData::App &app);
// "–" without a value; a percent, US dollars or a compact count.
QString sideMetricValueText(SideMetric metric, std::optional<double> now);

enum class SideTone { good, bad, neutral };
struct SideChange
{
    QString text;
    SideTone tone = SideTone::neutral;
    friend bool operator==(const SideChange &, const SideChange &) = default;
};
// The change against the period before: points for the rates, the service's rounded percent for the
// others; "–" when there is nothing to show (a change that is not a finite whole-number-sized value
// included).
SideChange sideMetricChangeText(SideMetric metric, const SideBySideData::Compared &compared);

// The scorecard's arithmetic over the apps a card shows.
namespace sidebyside {
// The tracked app a scorecard app stands for: by id first, then by exact name.
std::optional<TrackedApp> trackedApp(const SideBySideData::App &app, const QList<TrackedApp> &apps);
// The scorecard apps that stand for a tracked app, in the service's order.
QList<SideBySideData::App> shownApps(const SideBySideData &data, const QList<TrackedApp> &apps);
// The best current value when at least two apps have one and the best is above 0.
std::optional<double> leaderValue(SideMetric metric, const QList<SideBySideData::App> &shown);
bool leads(SideMetric metric, const SideBySideData::App &app, const QList<SideBySideData::App> &shown);
int leadCount(const SideBySideData::App &app, const QList<SideBySideData::App> &shown);
double barScale(SideMetric metric, const QList<SideBySideData::App> &shown);
// The bar's share of the width, 0 to 1; none without a current value.
std::optional<double> barFraction(SideMetric metric, const SideBySideData::App &app, const QList<SideBySideData::App> &shown);
} // namespace sidebyside

} // namespace velmora::stages
