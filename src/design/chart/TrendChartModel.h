#pragma once

#include "design/Palette.h"
#include "design/TextFormat.h"
#include "design/chart/ChartLabels.h"
#include "design/chart/ChartScale.h"
#include "design/chart/ChartText.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace velmora {

// A release inside the current period: `index` is the day's position within `now`.
struct TrendRelease
{
    int index = 0;
    QString label;

    bool operator==(const TrendRelease &) const = default;
};

// The compact day-by-day chart of one metric: the period before as a dashed grey line leading into
// the current period's coloured line and area, releases as dashed rules.
struct TrendChartInput
{
    QList<double> before;
    QList<double> now;
    QList<TrendRelease> releases;
    DynamicColor color = RDColor::accent;
    std::optional<QString> firstDate;
    std::optional<QString> lastDate;
    double height = 120;
    std::function<QString(double)> format = wholeNumberText;
};

namespace trendchart {

// Fewer than two values in all: the chart is a transparent strip one point high.
bool isEmpty(const TrendChartInput &input);
// Top of the y scale: 10 % above the largest value, 1.1 when that is at most 1 or there is none.
double yMax(const TrendChartInput &input);
// (day position, value) of the dashed line: `before`, then the first value of `now` so the two lines
// meet. Empty when there is no `before`.
QList<QPointF> beforePoints(const TrendChartInput &input);
// (day position, value) of the current line, after the `before` days.
QList<QPointF> nowPoints(const TrendChartInput &input);
// Day positions of the release rules.
QList<double> releasePositions(const TrendChartInput &input);
QList<double> yAxisValues(const TrendChartInput &input);
bool hasDateRow(const TrendChartInput &input);

struct YLabel
{
    double value = 0;
    double y = 0;
    QString text;
    QRectF rect;
};
// Of labels whose texts repeat, keeps the text of the one whose value is nearest a whole number.
void clearRepeatedTexts(QList<YLabel> &labels);

struct ReleaseRule
{
    double x = 0;
    // Empty when no row was free for the version.
    QString label;
    QRectF labelRect;
};

struct Scene
{
    QSizeF size;
    bool empty = true;
    QRectF plot;
    double yTop = 1.1;
    QList<YLabel> yLabels;
    QList<ReleaseRule> releases;
    QPolygonF before;
    QPolygonF now;
    QRectF dateRow;
    std::optional<QString> firstDate;
    std::optional<QString> lastDate;

    // The value labels and the versions of the releases inside the days, where they are painted.
    QList<chart::PlacedLabel> labels() const;
};

inline constexpr double axisFontPoints = 10;
inline constexpr double dateFontPoints = 10.5;
inline constexpr double dateRowSpacing = 4;
inline constexpr double dateRowLeadingPadding = 28;

// The height the whole view takes: 1 when empty, else the plot plus the date row when there is one.
double totalHeight(const TrendChartInput &input, const chart::ChartTextMetrics &metrics);
Scene layout(const TrendChartInput &input, double width, const chart::ChartTextMetrics &metrics);
void paint(QPainter &painter, const Scene &scene, const TrendChartInput &input);

} // namespace trendchart
} // namespace velmora
