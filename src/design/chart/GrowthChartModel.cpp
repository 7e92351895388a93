/*
 * Derives what a growth chart shows from its raw series, comparison points and release markers.
 * flatten() drops absent values and numbers the stretches between them, window() takes the date
 * range from the series alone, and yMax() finds the top that yAxisValues() divides into labels.
 * Hovering goes through snapHover(), which picks a date present in the data, and then tooltip(),
 * which looks each series up at exactly that date. No state is kept between calls; converted dates
 * are shared only through the EpochSeconds a caller passes in.
 */
#include "design/chart/GrowthChartModel.h"

#include "design/PlainText.h"
#include "design/chart/ChartHover.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {

size_t qHash(const GrowthPoint &point, size_t seed)
{
    // has_value() is hashed as well because value_or(0.0) alone would make an absent value look
    // the same as a present 0.
    return qHashMulti(seed, point.date, point.value.has_value(), point.value.value_or(0.0));
}

size_t qHash(const GrowthMarker &marker, size_t seed)
{
    return qHashMulti(seed, marker.date, marker.label);
}

QString markerVersionText(const QString &label)
{
    // A release's version is the store's text: measured and drawn no longer than any outside text.
    return boundedText(label.startsWith(QLatin1Char('v')) ? label : QLatin1Char('v') + label);
}

namespace growthchart {

using chart::TimeUnit;

QString flatId(const QString &seriesId, const QDateTime &date)
{
    return flatId(seriesId, double(date.toMSecsSinceEpoch()) / 1000.0);
}

QString flatId(const QString &seriesId, double seconds)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars writes a whole number without a point, so 86400 seconds of series "a" become
    // "a|86400.0", while 0.5 keeps its own decimals.
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return seriesId + QLatin1Char('|') + text;
}

QList<Flat> flatten(const QList<GrowthSeries> &series, chart::EpochSeconds &seconds)
{
    QList<Flat> flats;
    for (const GrowthSeries &one : series) {
        int run = 0;
        for (const GrowthPoint &point : one.points) {
            if (!point.value) {
                // Several absent values in a row skip numbers, which is harmless: readers only
                // test whether two runs differ.
                ++run;
                continue;
            }
            const double at = seconds.of(point.date);
            flats.append({one.id, point.date, *point.value, run, one.color, at});
        }
    }
    return flats;
}

QList<Flat> flatten(const QList<GrowthSeries> &series)
{
    chart::EpochSeconds seconds;
    return flatten(series, seconds);
}

std::optional<Window> window(const QList<GrowthSeries> &series, TimeUnit unit)
{
    std::optional<Window> result;
    for (const GrowthSeries &one : series) {
        // Points without a value count too, so a series made only of gaps still gets a window, and
        // an empty plot rather than the empty state.
        for (const GrowthPoint &point : one.points) {
            if (!result) {
                result = Window{point.date, point.date, {}, 0};
                continue;
            }
            if (point.date < result->first)
                result->first = point.date;
            if (point.date > result->last)
                result->last = point.date;
        }
    }
    if (!result)
        return result;
    const QDateTime end = chart::addUnits(result->last, unit);
    result->end = end.isValid() ? end : result->last;
    // In seconds, and measured to the end rather than the last date, so a single daily point still
    // spans about a day instead of 0.
    result->span = double(result->first.msecsTo(result->end)) / 1000.0;
    return result;
}

double yMax(const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare, GrowthChartStyle style)
{
    return yMax(flatten(series), compare, style);
}

double yMax(const QList<Flat> &flats, const QList<GrowthPoint> &compare, GrowthChartStyle style)
{
    double compareMax = 0;
    bool anyCompare = false;
    for (const GrowthPoint &point : compare) {
        // The first present value is taken whatever its sign, so the 0 that compareMax starts with
        // never competes with the data.
        if (point.value && (!anyCompare || *point.value > compareMax)) {
            compareMax = *point.value;
            anyCompare = true;
        }
    }
    if (!anyCompare)
        compareMax = 0;

    // A date with no present value adds nothing: its sum of 0 could only matter below the floor of 1.
    double top = 0;
    if (style == GrowthChartStyle::line) {
        bool any = false;
        for (const Flat &flat : flats)
            if (!any || flat.value > top) {
                top = flat.value;
                any = true;
            }
    } else {
        // Keyed by the same seconds as the stacks in layout(). Values 3 and 5 on one date give a
        // top of 8 for bars, where the line style gives 5.
        QHash<double, double> sums;
        for (const Flat &flat : flats)
            sums[flat.seconds] += flat.value;
        bool any = false;
        for (const double sum : std::as_const(sums))
            if (!any || sum > top) {
                top = sum;
                any = true;
            }
    }
    const double result = std::max(top, compareMax);
    // An infinite or undefined result falls back to 1, and so does anything smaller, so the y
    // scale has a finite domain that is never empty.
    return std::isfinite(result) ? std::max(result, 1.0) : 1.0;
}

QList<GrowthMarker> markersInWindow(const QList<GrowthMarker> &markers, const Window &window)
{
    QList<GrowthMarker> inside;
    for (const GrowthMarker &marker : markers)
        if (marker.date >= window.first && marker.date <= window.last)
            inside.append(marker);
    return inside;
}

QList<GrowthMarker> labelledMarkers(const QList<GrowthMarker> &markers, double spanSeconds)
{
    QList<GrowthMarker> newestFirst = markers;
    // Stable, so of several markers with the same date the one given first comes first and is the
    // one that can be labelled.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const GrowthMarker &a, const GrowthMarker &b) { return a.date > b.date; });
    // A span of 32 days asks for 2 days between labels; below 16 days the floor of one day
    // applies. The gap is measured from the last labelled marker, not the last one seen: with 2
    // days, markers on the 10th, 9th and 8th label the 10th and the 8th.
    const double minimumGap = std::max(spanSeconds / 16.0, 86400.0);
    QList<GrowthMarker> labelled;
    for (const GrowthMarker &marker : std::as_const(newestFirst)) {
        if (labelled.isEmpty()
            || double(marker.date.msecsTo(labelled.constLast().date)) / 1000.0 >= minimumGap)
            labelled.append(marker);
    }
    return labelled;
}

double niceStep(double yMax)
{
    // Aims at about three steps but never asks for one below 1: a top of 100 asks for at least
    // 33.3, a top of 2 for 1 instead of 0.67.
    return chart::niceStepAtLeast(std::max(yMax / 3.0, 1.0));
}

QList<double> yAxisValues(double yMax, const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare)
{
    bool any = false;
    bool allWhole = true;
    const auto look = [&](const GrowthPoint &point) {
        if (!point.value)
            return;
        any = true;
        if (*point.value != std::round(*point.value))
            allWhole = false;
    };
    for (const GrowthSeries &one : series)
        for (const GrowthPoint &point : one.points)
            look(point);
    for (const GrowthPoint &point : compare)
        look(point);
    const double top = yMax * headroom;
    // Without any present value allWhole is still true, so `any` is needed to send an empty chart
    // to the automatic values.
    if (any && allWhole)
        return chart::strideValues(niceStep(yMax), top);
    return chart::autoValues(0, top, 3);
}

std::optional<QDateTime> snapHover(const QList<GrowthSeries> &series, const std::optional<QDateTime> &hover)
{
    if (!hover)
        return std::nullopt;
    QList<QDateTime> dates;
    // Dates shared by several series are offered once, in the order first met. Dates whose value
    // is absent stay in, so hovering over a gap can snap to it.
    QSet<qint64> seen;
    for (const GrowthSeries &one : series)
        for (const GrowthPoint &point : one.points)
            if (!seen.contains(point.date.toMSecsSinceEpoch())) {
                seen.insert(point.date.toMSecsSinceEpoch());
                dates.append(point.date);
            }
    return chart::nearestDate(dates, *hover);
}

chart::CalloutContent tooltip(const GrowthChartInput &input, const QDateTime &snapped)
{
    chart::CalloutContent content;
    content.title = titleDateText(snapped, input.unit);
    // A lone series needs no name in its row unless the input supplies its own naming function.
    const bool named = input.series.size() > 1 || bool(input.seriesLabel);
    const GrowthValueFormat format = input.format ? input.format : GrowthValueFormat(wholeNumberText);
    for (const GrowthSeries &one : input.series) {
        chart::CalloutRow row;
        row.swatch = one.color;
        row.icon = one.icon;
        if (named)
            row.name = (input.seriesLabel ? input.seriesLabel(one) : one.label) + QLatin1String(": ");
        // The dash stays when the series has no point on this date or its first point there has no
        // value.
        row.value = QStringLiteral("–");
        // An exact match on the date, which is why the caller passes one taken from the data by
        // snapHover() and not the raw hover date.
        const auto found = std::find_if(one.points.cbegin(), one.points.cend(),
                                        [&snapped](const GrowthPoint &point) { return point.date == snapped; });
        if (found != one.points.cend() && found->value)
            row.value = format(*found->value);
        content.rows.append(row);
    }
    for (const GrowthMarker &marker : input.markers)
        if (chart::sameUnit(marker.date, snapped, input.unit))
            content.notes.append(markerVersionText(marker.label) + QLatin1String(" released"));
    return content;
}

QString axisDateText(const QDateTime &date, TimeUnit unit)
{
    // The month names follow the default locale while the order of the parts is fixed. Axis labels
    // carry no year; the callout's title does.
    return QLocale().toString(date.date(), unit == TimeUnit::month ? QStringLiteral("MMM") : QStringLiteral("MMM d"));
}

QString titleDateText(const QDateTime &date, TimeUnit unit)
{
    return QLocale().toString(date.date(),
                              unit == TimeUnit::month ? QStringLiteral("MMMM yyyy") : QStringLiteral("MMM d, yyyy"));
}

} // namespace growthchart
} // namespace velmora
