#pragma once

#include "design/chart/ChartCallout.h"
#include "design/chart/ChartLabels.h"
#include "design/chart/ChartText.h"
#include "design/chart/GrowthChartModel.h"

#include <QPolygonF>
#include <QRectF>

#include <optional>

class QPainter;

// Where every part of a growth time chart goes at a given size: pure geometry, painted by paint().
namespace velmora::growthchart {

struct AxisLabel
{
    double value = 0;
    // Pixel position along the axis (y for value labels, x for date labels).
    double position = 0;
    QString text;
    QRectF rect;
};

struct Bar
{
    QRectF rect;
    DynamicColor color;
};

struct Polyline
{
    QPolygonF points;
    DynamicColor color;
};

struct MarkerRule
{
    double x = 0;
    GrowthMarker marker;
    // Empty when the marker is drawn without its version text.
    QString label;
    QRectF labelRect;
};

struct HoverReadout
{
    QDateTime date;
    double x = 0;
    chart::CalloutContent callout;
    chart::CalloutLayout calloutLayout;
    QRectF calloutRect;
};

struct Scene
{
    QSizeF size;
    // None: the chart shows its empty state.
    std::optional<Window> window;
    QRectF plot;
    double yTop = 1;
    QList<AxisLabel> yLabels;
    QList<AxisLabel> xLabels;
    QList<MarkerRule> markers;
    QPolygonF compare;
    QList<Bar> bars;
    QList<Polyline> areas;
    QList<Polyline> lines;
    std::optional<HoverReadout> hover;

    chart::DateScale xScale() const;
    chart::LinearScale yScale() const;
    // The axes' labels and the markers' versions, where they are painted.
    QList<chart::PlacedLabel> labels() const;
};

inline constexpr double emptyStateMinimumHeight = 60;
inline constexpr double axisFontPoints = 10;
QString emptyStateText();

Scene layout(const GrowthChartInput &input, QSizeF size, const std::optional<QDateTime> &hover,
             const chart::ChartTextMetrics &metrics);

// The raw hover date for a pointer at x (kept to the plot), or none over an empty chart.
std::optional<QDateTime> hoverAt(const Scene &scene, chart::TimeUnit unit, double x);

void paint(QPainter &painter, const Scene &scene);

} // namespace velmora::growthchart
