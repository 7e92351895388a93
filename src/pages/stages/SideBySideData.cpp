/*
 * Turns the service's scorecard JSON into plain structs and derives from them the texts, leaders
 * and bar lengths of a comparison. The fromJson functions nest from the whole answer down to
 * single figures, and sideMetricCompared is the one place that maps a metric to its field, so
 * formatting and arithmetic handle counts, rates and money through the same shape. Nothing here
 * keeps state. The functions in sidebyside compare an app with a list of shown apps, so callers
 * should take that list from shownApps and pass the same one to each of them.
 */
#include "pages/stages/SideBySideData.h"

#include "design/MoneyText.h"

#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/StageTexts.h"


#include <algorithm>
#include <cmath>

namespace velmora::stages {

SideBySideData::Window SideBySideData::Window::fromJson(const JsonReader &in)
{
    Window window;
    if (!in.expectObject())
        return window;
    window.from = in["from"].required<QString>();
    window.to = in["to"].required<QString>();
    return window;
}

SideBySideData::Compared SideBySideData::Compared::fromJson(const JsonReader &in)
{
    Compared compared;
    if (!in.expectObject())
        return compared;
    // The percentage is read from the service and not worked out from the two values, so it can be
    // absent while both are present.
    compared.now = in["now"].optional<double>();
    compared.before = in["before"].optional<double>();
    compared.changePct = in["change_pct"].optional<double>();
    return compared;
}

SideBySideData::Numbers SideBySideData::Numbers::fromJson(const JsonReader &in)
{
    Numbers numbers;
    if (!in.expectObject())
        return numbers;
    // A metric the service leaves out stays empty and later reads as a dash; it does not make the
    // app unreadable.
    numbers.impressions = in["impressions"].optional<Compared>();
    numbers.pageViews = in["page_views"].optional<Compared>();
    numbers.downloads = in["downloads"].optional<Compared>();
    numbers.newPaying = in["new_paying"].optional<Compared>();
    numbers.mrrEnd = in["mrr_end"].optional<Compared>();
    return numbers;
}

SideBySideData::Rate SideBySideData::Rate::fromJson(const JsonReader &in)
{
    Rate rate;
    if (!in.expectObject())
        return rate;
    rate.now = in["now"].optional<double>();
    rate.before = in["before"].optional<double>();
    return rate;
}

SideBySideData::Rates SideBySideData::Rates::fromJson(const JsonReader &in)
{
    Rates rates;
    if (!in.expectObject())
        return rates;
    // Rates stay in percent here, as sent. sideRateFractions does the division by 100, so dividing
    // here too would shrink them twice.
    rates.storeTapThroughPct = in["store_tap_through_pct"].optional<Rate>();
    rates.pageConversionPct = in["page_conversion_pct"].optional<Rate>();
    return rates;
}

SideBySideData::App SideBySideData::App::fromJson(const JsonReader &in)
{
    App app;
    if (!in.expectObject())
        return app;
    // The id may be missing because trackedApp can fall back to the name, which is why the name is
    // required.
    app.appId = in["app_id"].optional<QString>();
    app.app = in["app"].required<QString>();
    app.numbers = in["numbers"].required<Numbers>();
    app.rates = in["rates"].required<Rates>();
    return app;
}

SideBySideData SideBySideData::fromJson(const JsonReader &in)
{
    SideBySideData data;
    if (!in.expectObject())
        return data;
    data.apps = in["apps"].required<QList<App>>();
    data.thisPeriod = in["this_period"].optional<Window>();
    return data;
}

// The spelling follows the enumerators, not the JSON keys: "pageViews" here, "page_views" in the
// answer. The switch has no default, so a compiler that checks enum switches can point at a metric
// added without a case.
QString sideMetricRaw(SideMetric metric)
{
    switch (metric) {
    case SideMetric::impressions: return QStringLiteral("impressions");
    case SideMetric::pageViews: return QStringLiteral("pageViews");
    case SideMetric::tapThrough: return QStringLiteral("tapThrough");
    case SideMetric::pageConversion: return QStringLiteral("pageConversion");
    case SideMetric::downloads: return QStringLiteral("downloads");
    case SideMetric::newPaying: return QStringLiteral("newPaying");
    case SideMetric::mrr: return QStringLiteral("mrr");
    }
    return {};
}

QString sideMetricLabel(SideMetric metric)
{
    switch (metric) {
    case SideMetric::impressions: return QStringLiteral("Impressions");
    case SideMetric::pageViews: return QStringLiteral("Page views");
    case SideMetric::tapThrough: return QStringLiteral("Tap-through");
    case SideMetric::pageConversion: return QStringLiteral("Page conversion");
    case SideMetric::downloads: return QStringLiteral("Downloads");
    case SideMetric::newPaying: return QStringLiteral("New paying");
    case SideMetric::mrr: return QStringLiteral("MRR");
    }
    return {};
}

// Only the two rates need explaining; the other metrics repeat their label, so the help is filled
// for every metric.
QString sideMetricHelp(SideMetric metric)
{
    switch (metric) {
    case SideMetric::tapThrough: return QStringLiteral("Page views from search and browse per impression");
    case SideMetric::pageConversion: return QStringLiteral("Get taps on the product page per page view");
    default: return sideMetricLabel(metric);
    }
}

namespace {

// Decides both the value format (percent) and the source of the change (points from two values). A
// new rate has to be added here as well as in sideMetricCompared.
bool isSideRate(SideMetric metric)
{
    return metric == SideMetric::tapThrough || metric == SideMetric::pageConversion;
}

// Converts each side on its own, so one may be present without the other: 30 now and 25 before
// become 0.3 and 0.25. changePct stays empty, as the change of a rate is taken from these two
// values.
SideBySideData::Compared sideRateFractions(const std::optional<SideBySideData::Rate> &rate)
{
    SideBySideData::Compared compared;
    if (!rate)
        return compared;
    if (rate->now)
        compared.now = *rate->now / 100;
    if (rate->before)
        compared.before = *rate->before / 100;
    return compared;
}

} // namespace

SideBySideData::Compared sideMetricCompared(SideMetric metric, const SideBySideData::App &app)
{
    // A missing metric becomes a Compared with nothing set, so callers handle an absent object and
    // absent values in the same way.
    const auto numbers = [](const std::optional<SideBySideData::Compared> &field) {
        return field.value_or(SideBySideData::Compared {});
    };
    switch (metric) {
    case SideMetric::impressions: return numbers(app.numbers.impressions);
    case SideMetric::pageViews: return numbers(app.numbers.pageViews);
    case SideMetric::tapThrough: return sideRateFractions(app.rates.storeTapThroughPct);
    case SideMetric::pageConversion: return sideRateFractions(app.rates.pageConversionPct);
    case SideMetric::downloads: return numbers(app.numbers.downloads);
    case SideMetric::newPaying: return numbers(app.numbers.newPaying);
    case SideMetric::mrr: return numbers(app.numbers.mrrEnd);
    }
    return {};
}

QString sideMetricValueText(SideMetric metric, std::optional<double> now)
{
    // Absent, NaN and infinite values are sorted out first, so the formatters below get finite
    // numbers only.
    if (!now || !std::isfinite(*now))
        return text::dash;
    if (isSideRate(metric))
        return percentText(now);
    if (metric == SideMetric::mrr) {
        // The currency text prints every digit, so a figure beyond the whole numbers reads as a dash
        // rather than a string of digits no column can hold.
        if (!roundedWhole(*now))
            return text::dash;
        return dollarAmountText(*now);
    }
    return overview::formatCompactCount(*now);
}

// Rates look only at now and before, the other metrics only at changePct; a count with both values
// but no percentage therefore shows a dash.
SideChange sideMetricChangeText(SideMetric metric, const SideBySideData::Compared &compared)
{
    const SideChange dash { text::dash, SideTone::neutral };
    if (isSideRate(metric)) {
        const auto change = pointChangeText(compared.now, compared.before);
        if (!change)
            return dash;
        // good has three states: unset means neither better nor worse. It must be tested before it
        // is dereferenced.
        if (!change->good)
            return { change->text, SideTone::neutral };
        return { change->text, *change->good ? SideTone::good : SideTone::bad };
    }
    if (!compared.changePct)
        return dash;
    const auto change = triangleChange(*compared.changePct);
    if (!change)
        return dash;
    return { change->text, !change->good ? SideTone::neutral : *change->good ? SideTone::good : SideTone::bad };
}

namespace sidebyside {

// The ids are searched through the whole list before any name is compared, so a name match earlier
// in the list cannot win over an id match later on. An id that matches nothing still falls through
// to the names. With duplicates the first match wins.
std::optional<TrackedApp> trackedApp(const SideBySideData::App &app, const QList<TrackedApp> &apps)
{
    if (app.appId) {
        for (const TrackedApp &tracked : apps) {
            if (tracked.id == *app.appId)
                return tracked;
        }
    }
    for (const TrackedApp &tracked : apps) {
        if (tracked.name == app.app)
            return tracked;
    }
    return std::nullopt;
}

// Entries are filtered, not merged: two scorecard apps that match the same tracked app both stay
// in the list.
QList<SideBySideData::App> shownApps(const SideBySideData &data, const QList<TrackedApp> &apps)
{
    QList<SideBySideData::App> shown;
    for (const SideBySideData::App &app : data.apps) {
        if (trackedApp(app, apps))
            shown << app;
    }
    return shown;
}

// Values of 120, none and 80 give 120; 120 alone gives nothing, as there is no one to lead, and
// neither do 0 and 0.
std::optional<double> leaderValue(SideMetric metric, const QList<SideBySideData::App> &shown)
{
    int count = 0;
    std::optional<double> best;
    for (const SideBySideData::App &app : shown) {
        const auto now = sideMetricCompared(metric, app).now;
        // A NaN taken as the first best would stay there, because every comparison with it is
        // false.
        if (!now || std::isnan(*now))
            continue;
        ++count;
        if (!best || *now > *best)
            best = now;
    }
    if (count < 2 || !best || !(*best > 0))
        return std::nullopt;
    return best;
}

// Exact equality works because the leader is a copy of one of the shown values. Ties all lead:
// with 50, 50 and 20 the first two do.
bool leads(SideMetric metric, const SideBySideData::App &app, const QList<SideBySideData::App> &shown)
{
    const auto leader = leaderValue(metric, shown);
    const auto now = sideMetricCompared(metric, app).now;
    return leader && now && *now == *leader;
}

// Ranges from 0 to the number of metrics. A tie counts for each tied app, so the counts of all
// apps together can exceed that number.
int leadCount(const SideBySideData::App &app, const QList<SideBySideData::App> &shown)
{
    return int(std::count_if(allSideMetrics.cbegin(), allSideMetrics.cend(),
                             [&](SideMetric metric) { return leads(metric, app, shown); }));
}

// Unlike leaderValue, a single value is enough here. The floor keeps the divisor above zero: if
// all values are 0 the scale is 0.000001 and every bar comes out as 0 instead of NaN.
double barScale(SideMetric metric, const QList<SideBySideData::App> &shown)
{
    std::optional<double> largest;
    for (const SideBySideData::App &app : shown) {
        const auto now = sideMetricCompared(metric, app).now;
        if (now && !std::isnan(*now) && (!largest || *now > *largest))
            largest = now;
    }
    return std::max(largest.value_or(1.0), 0.000001);
}

// 30 against a best of 120 gives 0.25. A NaN or negative result is drawn as an empty bar, which
// differs from no value at all, and the upper limit holds even for an app that is not in the shown
// list.
std::optional<double> barFraction(SideMetric metric, const SideBySideData::App &app, const QList<SideBySideData::App> &shown)
{
    const auto now = sideMetricCompared(metric, app).now;
    if (!now)
        return std::nullopt;
    const double fraction = *now / barScale(metric, shown);
    if (std::isnan(fraction) || fraction < 0)
        return 0.0;
    return std::min(fraction, 1.0);
}

} // namespace sidebyside

} // namespace velmora::stages
