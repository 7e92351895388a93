#pragma once

#include "design/Palette.h"
#include "design/TextFormat.h"
#include "design/chart/ChartCallout.h"
#include "design/chart/ChartScale.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace velmora {

struct GrowthPoint
{
    QDateTime date;
    // Absent: no data for this date (a gap, not a zero).
    std::optional<double> value;

    bool operator==(const GrowthPoint &) const = default;
};
size_t qHash(const GrowthPoint &point, size_t seed = 0);

// A release drawn as a dashed rule.
struct GrowthMarker
{
    QDateTime date;
    QString label;

    bool operator==(const GrowthMarker &) const = default;
};
size_t qHash(const GrowthMarker &marker, size_t seed = 0);

struct GrowthSeries
{
    QString id;
    QString label;
    std::optional<QUrl> icon;
    DynamicColor color;
    // Used in the order given; never sorted.
    QList<GrowthPoint> points;

    bool operator==(const GrowthSeries &) const = default;
};

enum class GrowthChartStyle { bars, line };

using GrowthValueFormat = std::function<QString(double)>;
using GrowthSeriesLabel = std::function<QString(const GrowthSeries &)>;

// "v" put in front of a release label unless it already starts with one, cut like any outside text.
QString markerVersionText(const QString &label);

// Everything a growth time chart is drawn from; the defaults are those of the chart.
struct GrowthChartInput
{
    QList<GrowthSeries> series;
    GrowthChartStyle style = GrowthChartStyle::bars;
    chart::TimeUnit unit = chart::TimeUnit::day;
    QList<GrowthMarker> markers;
    QList<GrowthPoint> compare;
    double height = 200;
    GrowthValueFormat format = wholeNumberText;
    bool markerLabels = true;
    bool showsXAxis = true;
    std::optional<double> yLabelWidth;
    GrowthSeriesLabel seriesLabel;
};

// The chart's computations, free of any widget.
namespace growthchart {

// One plotted value: a present value of a series with the number of its unbroken stretch.
struct Flat
{
    QString series;
    QDateTime date;
    double value = 0;
    int run = 0;
    DynamicColor color;
    // The date in seconds since 1970.
    double seconds = 0;

    bool operator==(const Flat &) const = default;
};

// "<series id>|<seconds since 1970 in shortest exact decimal, whole numbers with .0>".
QString flatId(const QString &seriesId, const QDateTime &date);
QString flatId(const QString &seriesId, double seconds);
// The dates are converted through `seconds`, which the caller may go on using for the same chart.
QList<Flat> flatten(const QList<GrowthSeries> &series, chart::EpochSeconds &seconds);
QList<Flat> flatten(const QList<GrowthSeries> &series);

struct Window
{
    QDateTime first;
    QDateTime last;
    // One unit after the last date (the last date when the calendar cannot add one).
    QDateTime end;
    double span = 0;
};
// None when no series has any point: the chart shows its empty state.
std::optional<Window> window(const QList<GrowthSeries> &series, chart::TimeUnit unit);

// Top of the values (per-date sums for bars), at least 1; the y domain is 0 to 1.08 times it.
double yMax(const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare, GrowthChartStyle style);
double yMax(const QList<Flat> &flats, const QList<GrowthPoint> &compare, GrowthChartStyle style);
inline constexpr double headroom = 1.08;

QList<GrowthMarker> markersInWindow(const QList<GrowthMarker> &markers, const Window &window);
// The markers that get a text label, newest first, each at least max(span / 16, one day) older than
// the last labelled one.
QList<GrowthMarker> labelledMarkers(const QList<GrowthMarker> &markers, double spanSeconds);

double niceStep(double yMax);
// A stride of niceStep when every value is whole, else automatic values (about three).
QList<double> yAxisValues(double yMax, const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare);

// The data date nearest the hover date, or none without hover or data.
std::optional<QDateTime> snapHover(const QList<GrowthSeries> &series, const std::optional<QDateTime> &hover);

// The callout for a snapped date: title, one row per series and the releases of that unit.
chart::CalloutContent tooltip(const GrowthChartInput &input, const QDateTime &snapped);

// The x-axis label of a date and the callout's title.
QString axisDateText(const QDateTime &date, chart::TimeUnit unit);
QString titleDateText(const QDateTime &date, chart::TimeUnit unit);

} // namespace growthchart
} // namespace velmora
