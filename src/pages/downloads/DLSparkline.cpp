/*
 * Turns a row of optional daily values into drawing positions and paints them as a small area
 * line. dlSparkGeometry does the arithmetic without a painter, and paintDLSparkline asks it for
 * fresh positions on each call, so nothing is cached between paints. The widget just keeps its
 * values and markers and paints them over its full rectangle.
 */
#include "pages/downloads/DLSparkline.h"

#include "design/Palette.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/shared/DownloadsDays.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::downloads {

DLSparkGeometry dlSparkGeometry(const std::vector<std::optional<double>> &values, const std::vector<int> &markers, const QRectF &frame)
{
    DLSparkGeometry geometry;
    double largest = 0;
    bool any = false;
    for (const std::optional<double> &value : values) {
        if (value && std::isfinite(*value)) {
            largest = any ? std::max(largest, *value) : *value;
            any = true;
        }
    }
    // The floor of 1 keeps the y scale from having zero height when the values are missing or all
    // zero: {0, 0.4} gives a top of 1, {3, 8} a top of 8.
    geometry.top = std::max(any ? largest : 1.0, 1.0);
    // Counting at least two positions keeps the x scale from having zero width; a single value has
    // index 0 of 1 and sits at the left edge.
    const double lastIndex = double(std::max<std::size_t>(values.size(), 2) - 1);
    const chart::LinearScale x { 0, lastIndex, frame.left(), frame.right() };
    const chart::LinearScale y { 0, geometry.top, frame.bottom(), frame.top() };
    geometry.baseline = y.map(0);
    const std::vector<int> segments = gapSegments(values);
    std::optional<int> runOf;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i] || !std::isfinite(*values[i]))
            continue;
        // runOf starts empty, so the first present value opens a polygon and last() below has one
        // to append to.
        if (runOf != segments[i]) {
            geometry.runs.append(QPolygonF());
            runOf = segments[i];
        }
        geometry.runs.last().append(QPointF(x.map(double(i)), y.map(*values[i])));
    }
    for (int marker : markers)
        geometry.markers.append(x.map(double(marker)));
    return geometry;
}

void paintDLSparkline(QPainter &painter, const QRectF &frame, const std::vector<std::optional<double>> &values,
                      const std::vector<int> &markers)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const DLSparkGeometry geometry = dlSparkGeometry(values, markers, frame);
    const chart::Stroke dashed { 1, { 2, 2 }, Qt::FlatCap, Qt::MiterJoin, 10 };
    // The rules are painted first so that the areas and lines lie over them.
    for (double x : geometry.markers)
        chart::drawVerticalRule(painter, x, frame.top(), frame.bottom(), RDColor::muted.color(0.6), dashed);
    const DynamicColor colour = downloadsColor();
    const chart::Stroke line { 1.5, {}, Qt::FlatCap, Qt::RoundJoin, 10 };
    for (const QPolygonF &run : geometry.runs) {
        chart::fillArea(painter, run, geometry.baseline, colour.color(0.12));
        chart::strokePolyline(painter, run, colour.color(), line);
    }
}

DLSparkline::DLSparkline(std::vector<std::optional<double>> values, std::vector<int> markers, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_markers(std::move(markers))
{
}

void DLSparkline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDLSparkline(painter, QRectF(rect()), m_values, m_markers);
}

} // namespace velmora::downloads
