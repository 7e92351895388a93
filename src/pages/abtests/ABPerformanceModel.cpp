/*
 * Turns a test's variant totals and the app's daily page numbers into rates for the figures and
 * charts. The start day taken from the test splits the daily rows: those before it feed the
 * baseline and the app's rolling line, those from it on feed either that same line or, once
 * variants are known, one running line for each variant. Days are compared as text, which keeps
 * date order for year-month-day strings, and become UTC instants just for plotting.
 */
#include "pages/abtests/ABPerformanceModel.h"

#include "service/DayStrings.h"

#include <algorithm>

namespace velmora::abtests {

namespace {

// A day string of the numbers as 00:00 UTC of that day.
std::optional<QDateTime> dayStart(const QString &day)
{
    // A UTC spec rather than a time-zone object: this runs for every point of every chart.
    // The whole text is the day: "2025-03-05T10:00" names no day here.
    const std::optional<QDate> date = day.size() == 10 ? readDayStrict(day) : std::nullopt;
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0), Qt::UTC);
}

} // namespace

QString metricTitle(Metric metric)
{
    return metric == Metric::tapThrough ? QStringLiteral("Tap-through") : QStringLiteral("Conversion");
}

std::optional<double> variantRate(const ABVariant &variant, Metric metric)
{
    // A missing count adds nothing. With 1000 impressions, 80 page views, 20 downloads and 5
    // redownloads, tap-through is 0.08 and conversion 25 / 1000 = 0.025; without impressions,
    // conversion is 25 / 80 = 0.3125 and tap-through has no value.
    const double successes = variant.downloads.value_or(0) + variant.redownloads.value_or(0);
    if (variant.impressions && *variant.impressions > 0) {
        if (metric == Metric::tapThrough)
            return variant.pageViews.value_or(0) / *variant.impressions;
        return successes / *variant.impressions;
    }
    if (metric == Metric::tapThrough || !variant.pageViews || !(*variant.pageViews > 0))
        return std::nullopt;
    return successes / *variant.pageViews;
}

std::optional<QString> PerformanceInput::startDay() const
{
    if (const auto range = test.dayRange(now))
        return range->first;
    return std::nullopt;
}

std::optional<QDateTime> PerformanceInput::startInstant() const
{
    const std::optional<QString> day = startDay();
    return day ? dayStart(*day) : std::nullopt;
}

std::optional<std::pair<double, double>> PerformanceInput::baselineRates() const
{
    const std::optional<QString> start = startDay();
    if (!start || !pages.overall)
        return std::nullopt;
    double impressions = 0, views = 0, storeViews = 0, downloads = 0;
    for (const PageTitles::Overall &day : *pages.overall) {
        // The start day itself is already part of the test and stays out of the baseline.
        if (!(day.date < *start))
            continue;
        impressions += day.impressions;
        // The two rates divide by different totals. With 1000 impressions, 200 other page views,
        // 80 store views and 24 downloads, the result is 80 / 1000 = 0.08 and 24 / 1200 = 0.02.
        views += day.impressions + day.otherPageViews.value_or(0);
        storeViews += day.storePageViews;
        downloads += day.downloads;
    }
    if (!(impressions > 0) || !(views > 0))
        return std::nullopt;
    return std::pair { storeViews / impressions, downloads / views };
}

QList<PerformancePoint> PerformanceInput::points(Metric metric) const
{
    QList<PerformancePoint> points;
    const std::optional<QString> start = startDay();
    const QList<PageTitles::Overall> overall = pages.overall.value_or(QList<PageTitles::Overall> {});
    for (qsizetype i = 0; i < overall.size(); ++i) {
        const std::optional<QDateTime> date = dayStart(overall[i].date);
        if (!date)
            continue;
        // Without a start day, every row counts as before the test.
        const bool during = start && !(overall[i].date < *start);
        // Once the split is known, the variants' own lines replace the app line from the start day
        // on.
        if (during && variants)
            continue;
        double numerator = 0, denominator = 0;
        // The window is the row and up to six rows before it: row 2 sums rows 0 to 2, row 9 sums
        // rows 3 to 9. It counts rows, not calendar days, so it relies on the list being in date
        // order, and the first rows of the test still include days before it.
        for (qsizetype j = std::max<qsizetype>(i - 6, 0); j <= i; ++j) {
            if (metric == Metric::tapThrough) {
                denominator += overall[j].impressions;
                numerator += overall[j].storePageViews;
            } else {
                denominator += overall[j].impressions + overall[j].otherPageViews.value_or(0);
                numerator += overall[j].downloads;
            }
        }
        if (denominator > 0)
            points.append({ *date, during ? kBothSeries : kBeforeSeries, numerator / denominator });
    }

    if (variants) {
        const QList<PageTitles::Day> days = pages.days.value_or(QList<PageTitles::Day> {});
        QStringList titles; // each day row's title, normalised once for every variant
        titles.reserve(days.size());
        for (const PageTitles::Day &day : days)
            titles.append(normalizedPageTitle(day.pageTitle));
        for (const ABVariant &variant : *variants) {
            // This text is compared with normalised titles, so it has to be written in their
            // normalised form.
            const QString key = variant.isOriginal ? QStringLiteral("default product page") : normalizedPageTitle(variant.name);
            QList<PageTitles::Day> rows;
            for (qsizetype d = 0; d < days.size(); ++d) {
                if (titles[d] == key)
                    rows.append(days[d]);
            }
            // The sums below run from the first day on, so each point is right only in date order.
            std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.date < b.date; });
            double impressions = 0, views = 0, downloads = 0;
            for (const PageTitles::Day &day : rows) {
                impressions += day.impressions.value_or(0);
                views += day.pageViews.value_or(0);
                downloads += day.downloads.value_or(0) + day.redownloads.value_or(0);
                // Each point covers all rows so far: 5 views of 100 impressions, then 15 of 300,
                // gives 0.05 twice. Until a row brings impressions, conversion divides by page
                // views.
                const double denominator = impressions > 0 ? impressions : views;
                if (!(denominator > 0) || (!(impressions > 0) && metric == Metric::tapThrough))
                    continue;
                const std::optional<QDateTime> date = dayStart(day.date);
                if (!date)
                    continue;
                points.append({ *date, variant.name, (metric == Metric::conversion ? downloads : views) / denominator });
            }
        }
        return points;
    }

    // Copies the last point before the test into the dashed series, so that the dashed line begins
    // where the thin one ends. It lands at the end of the list, out of date order, and the chart
    // sorts each series before drawing.
    const auto lastBefore = std::find_if(points.crbegin(), points.crend(),
        [](const PerformancePoint &point) { return point.series == kBeforeSeries; });
    const bool anyBoth = std::any_of(points.cbegin(), points.cend(),
        [](const PerformancePoint &point) { return point.series == kBothSeries; });
    if (lastBefore != points.crend() && anyBoth)
        points.append({ lastBefore->date, kBothSeries, lastBefore->rate });
    return points;
}

} // namespace velmora::abtests
