/*
 * Computes the geometry of a growth chart and paints it in a separate pass. layout() works in a
 * fixed order: the window gives the dates, the width of the y labels fixes the plot's left edge,
 * and only then can the scales place rules, bars, lines and the hover readout. The resulting Scene
 * holds pixel positions, so paint() and labels() read it without scaling dates or values again. A
 * Scene without a window is the empty state, which layout(), xScale(), hoverAt() and paint() check
 * for before they use the plot.
 */
#include "design/chart/GrowthChartLayout.h"

#include "design/chart/ChartHover.h"
#include "design/chart/ChartLabels.h"
#include "design/chart/ChartMarks.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace velmora::growthchart {

using chart::Stroke;

namespace {

constexpr double labelGap = 6;
constexpr double markerLabelGap = 2;
constexpr double xLabelGap = 4;

const Stroke markerStroke{1, {3, 3}};
const Stroke compareStroke{1.5, {4, 4}};
const Stroke seriesStroke{2, {}, Qt::RoundCap, Qt::RoundJoin};
const Stroke gridStroke{1, {}};

// Where the bins of one window fall on the x axis, for the same pixels as DateScale's bins. Dates are
// turned into seconds through the chart's EpochSeconds, so every day of the window is converted once
// however many series, bins' ends, rules and labels fall on it.
struct GrowthLayoutBins
{
    chart::LinearScale scale;
    chart::TimeUnit unit;
    // Borrowed from the caller, so it must outlive this object; layout() passes the one flatten()
    // has already used.
    chart::EpochSeconds &seconds;

    // Members are initialised in declaration order, scale before seconds, so the scale has to read
    // the `epoch` parameter: the reference member is not bound yet at that point.
    GrowthLayoutBins(const chart::DateScale &dates, chart::TimeUnit binUnit, chart::EpochSeconds &epoch)
        : scale{epoch.of(dates.from), epoch.of(dates.to), dates.r0, dates.r1}, unit(binUnit), seconds(epoch)
    {
    }
    double start(const QDateTime &date) const { return scale.map(seconds.of(date)); }
    double end(const QDateTime &date) const { return scale.map(seconds.afterUnit(date, unit)); }
    double middle(const QDateTime &date) const { return (start(date) + end(date)) / 2; }
};
const Stroke hoverStroke{1, {}};

} // namespace

QString emptyStateText()
{
    return QStringLiteral("Nothing in this window yet.");
}

chart::DateScale Scene::xScale() const
{
    if (!window)
        return {};
    // The domain ends at window->end, normally one unit past the last date, which gives the last
    // bin a width of its own inside the plot.
    return {window->first, window->end, plot.left(), plot.right()};
}

chart::LinearScale Scene::yScale() const
{
    // Pixel y grows downwards, so 0 maps to the bottom of the plot and yTop to its top; a larger
    // value has a smaller y.
    return {0, yTop, plot.bottom(), plot.top()};
}

Scene layout(const GrowthChartInput &input, QSizeF size, const std::optional<QDateTime> &hover,
             const chart::ChartTextMetrics &metrics)
{
    Scene scene;
    scene.size = size;
    scene.window = window(input.series, input.unit);
    if (!scene.window)
        return scene;
    const Window &win = *scene.window;
    // An input can carry an empty format, and calling an empty std::function throws, so whole
    // numbers stand in.
    const GrowthValueFormat format = input.format ? input.format : GrowthValueFormat(wholeNumberText);
    const double line = metrics.lineHeight(axisFontPoints);

    chart::EpochSeconds seconds;
    const QList<Flat> flats = flatten(input.series, seconds);
    // `top` stays without headroom because yAxisValues() applies the headroom itself. With a
    // highest value of 100, yTop becomes 108 and the tallest bar ends a little below the plot's
    // top edge.
    const double top = yMax(flats, input.compare, input.style);
    scene.yTop = top * headroom;

    const QList<GrowthMarker> inWindow = markersInWindow(input.markers, win);
    const QList<GrowthMarker> labelled = input.markerLabels ? labelledMarkers(inWindow, win.span) : QList<GrowthMarker>{};

    // The y labels decide how far the plot starts from the leading edge.
    double labelWidth = 0;
    for (const double value : yAxisValues(top, input.series, input.compare)) {
        if (value > scene.yTop)
            continue;
        // Position and rect stay unset here: they need the y scale, the scale needs the plot, and
        // the plot needs the widest label. The second loop over yLabels fills them in.
        AxisLabel label{value, 0, format(value), {}};
        labelWidth = std::max(labelWidth, metrics.width(label.text, axisFontPoints, QFont::Normal));
        scene.yLabels.append(label);
    }
    // A given width replaces the measured one, so the plot starts at the same x whatever the
    // labels say. A negative width counts as 0.
    if (input.yLabelWidth)
        labelWidth = std::max(0.0, *input.yLabelWidth);

    // Half a line leaves room for a y label centred on the plot's edge; labelled markers need a
    // full line and a gap above the plot. With a line of 12 the inset is 6 without version labels
    // and 14 with them.
    const double topInset = std::max(line / 2, labelled.isEmpty() ? 0.0 : line + markerLabelGap);
    const double bottomInset = input.showsXAxis ? line + xLabelGap : line / 2;
    const double left = std::ceil(labelWidth + labelGap);
    // The plot keeps at least one pixel each way however small the size is. With left at 40 and a
    // width of 20, right becomes 41, so the scales have a range and the bounds of the clamp in
    // hoverAt() stay in order.
    const double right = std::max(left + 1, size.width() - 1);
    scene.plot = QRectF(QPointF(left, topInset), QPointF(right, std::max(topInset + 1, size.height() - bottomInset)));
    const GrowthLayoutBins x(scene.xScale(), input.unit, seconds);
    const chart::LinearScale y = scene.yScale();
    const QRectF bounds(QPointF(0, 0), size);

    for (AxisLabel &label : scene.yLabels) {
        label.position = y.map(label.value);
        label.rect = QRectF(0, label.position - line / 2, labelWidth, line);
    }

    if (input.showsXAxis) {
        // Far to the left of any label, so the first one always passes the overlap test.
        double lastRight = -1e9;
        std::optional<QDateTime> lastDate;
        for (const QDateTime &date : chart::autoDateValues(win.first, win.end, 6)) {
            // win.end starts the bin after the last one, so a mark there would name a bin that is
            // not drawn.
            if (date >= win.end)
                continue;
            // Marks finer than the unit (weeks of a monthly chart) would name the same bin twice.
            if (lastDate && chart::sameUnit(*lastDate, date, input.unit))
                continue;
            // Set before the overlap test, so a bin whose label is dropped is not tried again with
            // a later date.
            lastDate = date;
            AxisLabel label{0, x.middle(date), axisDateText(date, input.unit), {}};
            const double width = metrics.width(label.text, axisFontPoints, QFont::Normal);
            label.rect = chart::placeAnnotation(QPointF(label.position, scene.plot.bottom()), QSizeF(width, line),
                                                chart::AnnotationPosition::bottom, xLabelGap, bounds);
            // Labels that would run into each other after being kept inside are dropped.
            if (label.rect.left() < lastRight + 4)
                continue;
            lastRight = label.rect.right();
            scene.xLabels.append(label);
        }
    }

    for (const GrowthMarker &marker : inWindow)
        scene.markers.append(MarkerRule{x.middle(marker.date), marker, {}, {}});
    // Versions go over their rules newest first; one that would run into a label placed before it is
    // left out and its rule stays.
    QList<qsizetype> labelledRules;
    QList<chart::MarkLabel> wanted;
    // labelledMarkers() returns copies, so each marker is looked up by value among the rules, and
    // the first equal rule not yet claimed gets the label.
    for (const GrowthMarker &marker : labelled) {
        for (qsizetype i = 0; i < scene.markers.size(); ++i) {
            if (scene.markers.at(i).marker == marker && !labelledRules.contains(i)) {
                labelledRules.append(i);
                const QString text = markerVersionText(marker.label);
                wanted.append({scene.markers.at(i).x, QSizeF(metrics.width(text, axisFontPoints, QFont::Normal), line)});
                break;
            }
        }
    }
    // The y labels count as occupied space, so a version near the plot's left edge gives way to
    // them.
    QList<QRectF> taken;
    for (const AxisLabel &label : std::as_const(scene.yLabels))
        taken.append(label.rect);
    const chart::MarkLabelRows rows{bounds, scene.plot.top() - markerLabelGap, 1, markerLabelGap, chart::LabelClash::drop};
    const QList<std::optional<QRectF>> placed = chart::placeMarkLabels(wanted, rows, taken);
    for (qsizetype k = 0; k < placed.size(); ++k) {
        if (!placed.at(k))
            continue;
        MarkerRule &rule = scene.markers[labelledRules.at(k)];
        rule.label = markerVersionText(rule.marker.label);
        rule.labelRect = *placed.at(k);
    }

    // Absent values are skipped without starting a new line, so the comparison bridges its gaps,
    // unlike the series lines below.
    for (const GrowthPoint &point : input.compare)
        if (point.value)
            scene.compare.append(QPointF(x.middle(point.date), y.map(*point.value)));

    if (input.style == GrowthChartStyle::bars) {
        // Running height of the stack at each date, keyed by seconds. flatten() keeps the order of
        // the series, so the first lies at the bottom: values 3 and 5 on one date give bars from 0
        // to 3 and from 3 to 8.
        QHash<double, double> stacked;
        for (const Flat &flat : flats) {
            double &base = stacked[flat.seconds];
            // Zero and negative values get no bar and leave the base where it was.
            if (flat.value <= 0)
                continue;
            const auto [x0, x1] = chart::barExtent(x.start(flat.date), x.end(flat.date));
            const double y0 = y.map(base);
            const double y1 = y.map(base + flat.value);
            scene.bars.append({QRectF(QPointF(x0, y1), QPointF(x1, y0)), flat.color});
            base += flat.value;
        }
    } else {
        // Only a lone series is filled down to the axis; the fills of several would cover one
        // another.
        const bool withArea = input.series.size() == 1;
        // A line per unbroken stretch of a series.
        const Flat *current = nullptr;
        for (const Flat &flat : flats) {
            // flatten() raises the run at each absent value, so the points 4, none, 6 give two
            // lines of one point each instead of one line across the gap. The series is compared
            // too because runs restart at 0 in each.
            if (!current || flat.series != current->series || flat.run != current->run) {
                scene.lines.append({{}, flat.color});
                current = &flat;
            }
            scene.lines.last().points.append(QPointF(x.middle(flat.date), y.map(flat.value)));
        }
        if (withArea)
            scene.areas = scene.lines;
    }

    if (const std::optional<QDateTime> snapped = snapHover(input.series, hover)) {
        HoverReadout readout;
        readout.date = *snapped;
        // The middle of the bin is also where line points and release rules sit, so the hover rule
        // passes through them.
        readout.x = x.middle(*snapped);
        readout.callout = tooltip(input, *snapped);
        readout.calloutLayout = chart::layoutCallout(readout.callout, metrics);
        readout.calloutRect = chart::placeAnnotation(QPointF(readout.x, scene.plot.top()), readout.calloutLayout.size,
                                                     chart::AnnotationPosition::top, 0, bounds);
        scene.hover = readout;
    }
    return scene;
}

QList<chart::PlacedLabel> Scene::labels() const
{
    QList<chart::PlacedLabel> placed;
    for (const QList<AxisLabel> *axis : {&yLabels, &xLabels})
        for (const AxisLabel &label : *axis)
            placed.append({label.rect, label.text, chart::LabelRole::axis});
    for (const MarkerRule &rule : markers)
        if (!rule.label.isEmpty())
            placed.append({rule.labelRect, rule.label, chart::LabelRole::mark});
    return placed;
}

std::optional<QDateTime> hoverAt(const Scene &scene, chart::TimeUnit unit, double x)
{
    if (!scene.window)
        return std::nullopt;
    // A pointer beside the plot, such as over the y labels, reads as the nearest edge. The result
    // is still a raw date; layout() snaps it to the data.
    const double kept = std::clamp(x, scene.plot.left(), scene.plot.right());
    return chart::hoverDateAt(kept, scene.xScale(), unit);
}

void paint(QPainter &painter, const Scene &scene)
{
    const QColor muted = RDColor::muted.color();
    if (!scene.window) {
        chart::drawLabel(painter, QRectF(QPointF(0, 0), scene.size), emptyStateText(), chart::chartFont(13), muted,
                         Qt::AlignCenter);
        return;
    }
    const QRectF &plot = scene.plot;
    const QFont axisFont = chart::chartFont(axisFontPoints);

    const QColor grid = RDColor::border.color();
    for (const AxisLabel &label : scene.yLabels) {
        chart::drawHorizontalRule(painter, label.position, plot.left(), plot.right(), grid, gridStroke);
        // Widened on the left only, so the right-aligned text keeps its distance from the plot.
        // The centred labels below are widened equally on both sides to keep their centre.
        chart::drawLabel(painter, label.rect.adjusted(-2, 0, 0, 0), label.text, axisFont, muted,
                         Qt::AlignRight | Qt::AlignVCenter);
    }
    const QColor xLabelColour = RDColor::ink.color(0.85);
    for (const AxisLabel &label : scene.xLabels)
        chart::drawLabel(painter, label.rect.adjusted(-1, 0, 1, 0), label.text, axisFont, xLabelColour,
                         Qt::AlignCenter);

    const QColor ruleColour = RDColor::muted.color(0.8);
    for (const MarkerRule &rule : scene.markers) {
        chart::drawVerticalRule(painter, rule.x, plot.top(), plot.bottom(), ruleColour, markerStroke);
        if (!rule.label.isEmpty())
            chart::drawLabel(painter, rule.labelRect.adjusted(-1, 0, 1, 0), rule.label, axisFont, muted,
                             Qt::AlignCenter);
    }

    // The clip must end before the hover callout is painted, since that is placed within the whole
    // chart and can reach beyond the plot.
    painter.save();
    // Lines may reach past the plot by half a stroke; nothing else may.
    painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
    // Drawn first, so bars, areas and series lines lie over the comparison.
    if (!scene.compare.isEmpty())
        chart::strokePolyline(painter, scene.compare, muted, compareStroke);
    for (const Bar &bar : scene.bars)
        chart::fillBar(painter, bar.rect, bar.color.color());
    for (const Polyline &area : scene.areas)
        chart::fillArea(painter, area.points, plot.bottom(), area.color.color(0.1));
    for (const Polyline &line : scene.lines)
        chart::strokePolyline(painter, line.points, line.color.color(), seriesStroke);
    painter.restore();

    if (scene.hover) {
        chart::drawVerticalRule(painter, scene.hover->x, plot.top(), plot.bottom(), RDColor::ink.color(0.12),
                                hoverStroke);
        chart::paintCallout(painter, scene.hover->calloutRect.topLeft(), scene.hover->callout,
                            scene.hover->calloutLayout);
    }
}

} // namespace velmora::growthchart
