/*
 * Turns two runs of daily values into a scene and paints it. Both runs share one x axis counted in
 * days, the earlier run first, and one y axis that starts at 0. The layout step does the measuring
 * and placing: it labels the y axis, reserves room above the plot for release versions, then maps
 * the points. Painting and label lookup work from the finished scene, and both must filter
 * releases outside the plot in the same way. Fewer than two values give an empty scene that paints
 * nothing.
 */
#include "design/chart/TrendChartModel.h"

#include "design/chart/ChartLabels.h"
#include "design/chart/ChartMarks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::trendchart {

using chart::Stroke;

namespace {

constexpr double labelGap = 6;
constexpr double releaseLabelGap = 2;

const Stroke releaseStroke{1, {3, 3}};
const Stroke beforeStroke{1.5, {4, 4}, Qt::FlatCap, Qt::MiterJoin, 10};
const Stroke nowStroke{2, {}, Qt::RoundCap, Qt::RoundJoin};
const Stroke gridStroke{1, {}};

} // namespace

bool isEmpty(const TrendChartInput &input)
{
    // Two values are also the least that layout can scale: its x domain runs from 0 to count - 1,
    // which would have no width for a single value.
    return input.before.size() + input.now.size() < 2;
}

double yMax(const TrendChartInput &input)
{
    // Stays unset until a finite value is seen; NaN and infinities are skipped, as one of them
    // would spoil the whole scale.
    std::optional<double> largest;
    for (const QList<double> *values : {&input.before, &input.now})
        for (const double v : *values)
            if (std::isfinite(v) && (!largest || v > *largest))
                largest = v;
    // Zeros and small fractions get the fixed top of 1.1, so the scale has a height even when all
    // values are 0. Above that the top follows the data: 50 gives 55.
    if (!largest || *largest <= 1)
        return 1.1;
    return *largest * 1.1;
}

QList<QPointF> beforePoints(const TrendChartInput &input)
{
    QList<QPointF> points;
    if (input.before.isEmpty())
        return points;
    for (qsizetype i = 0; i < input.before.size(); ++i)
        points.append(QPointF(double(i), input.before.at(i)));
    // With before {3, 5} and now {4, 6} this line runs (0, 3), (1, 5), (2, 4), and nowPoints
    // starts at that same (2, 4).
    if (!input.now.isEmpty())
        points.append(QPointF(double(input.before.size()), input.now.constFirst()));
    return points;
}

QList<QPointF> nowPoints(const TrendChartInput &input)
{
    QList<QPointF> points;
    const auto offset = double(input.before.size());
    for (qsizetype i = 0; i < input.now.size(); ++i)
        points.append(QPointF(offset + double(i), input.now.at(i)));
    return points;
}

QList<double> releasePositions(const TrendChartInput &input)
{
    QList<double> positions;
    // With 7 days before, a release of index 2 stands at day 9. Positions outside the days are
    // kept, so that this list has the same indexes as input.releases; layout and paint filter them
    // later.
    for (const TrendRelease &release : input.releases)
        positions.append(double(input.before.size()) + release.index);
    return positions;
}

void clearRepeatedTexts(QList<YLabel> &labels)
{
    // Marks of 0, 0.5 and 1 under a whole-number format would read 0, 1, 1: of marks that read alike,
    // only the one whose value is nearest a whole number keeps its text (its grid line stays either way).
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // Later labels with the same text compete with label i; the strict comparison below lets
        // the earlier one win a tie.
        qsizetype best = i;
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            if (labels.at(j).text.isEmpty() || labels.at(j).text != labels.at(i).text)
                continue;
            const auto offWhole = [](double v) { return std::abs(v - std::round(v)); };
            if (offWhole(labels.at(j).value) < offWhole(labels.at(best).value))
                best = j;
        }
        // Copied, because the loop below clears texts in this same list, label i's own included
        // when a later label is best.
        const QString text = labels.at(i).text;
        if (text.isEmpty())
            continue;
        for (qsizetype j = i; j < labels.size(); ++j) {
            if (j != best && labels.at(j).text == text)
                labels[j].text.clear();
        }
    }
}

QList<double> yAxisValues(const TrendChartInput &input)
{
    return chart::autoValues(0, yMax(input), 3);
}

bool hasDateRow(const TrendChartInput &input)
{
    return input.firstDate.has_value() || input.lastDate.has_value();
}

double totalHeight(const TrendChartInput &input, const chart::ChartTextMetrics &metrics)
{
    if (isEmpty(input))
        return 1;
    // A height of 120 with a date row whose line is 13 high gives 120 + 4 + 13 = 137.
    double height = std::max(1.0, input.height);
    if (hasDateRow(input))
        height += dateRowSpacing + metrics.lineHeight(dateFontPoints);
    return height;
}

Scene layout(const TrendChartInput &input, double width, const chart::ChartTextMetrics &metrics)
{
    Scene scene;
    scene.size = QSizeF(width, totalHeight(input, metrics));
    scene.empty = isEmpty(input);
    if (scene.empty)
        return scene;
    // Calling an empty std::function throws, so the whole-number format stands in for one.
    const auto format = input.format ? input.format : std::function<QString(double)>(wholeNumberText);
    const double line = metrics.lineHeight(axisFontPoints);
    scene.yTop = yMax(input);

    double labelWidth = 0;
    for (const double value : yAxisValues(input))
        scene.yLabels.append(YLabel{value, 0, format(value), {}});
    // Must run before the widths are measured, so that a text that will not be shown does not
    // widen the label column.
    clearRepeatedTexts(scene.yLabels);
    for (const YLabel &label : scene.yLabels)
        labelWidth = std::max(labelWidth, metrics.width(label.text, axisFontPoints, QFont::Normal));
    const double chartHeight = std::max(1.0, input.height);
    const double left = std::ceil(labelWidth + labelGap);
    const auto count = double(input.before.size() + input.now.size());
    const QRectF bounds(0, 0, width, chartHeight);
    const QList<double> positions = releasePositions(input);
    QList<QString> releaseTexts;
    QList<double> releaseX;
    // The right end stays at least 1 beyond the left, so even a very narrow widget gets a range
    // that is not empty or reversed.
    const chart::LinearScale x{0, count - 1, left, std::max(left + 1, width - 1)};
    for (qsizetype i = 0; i < positions.size(); ++i) {
        releaseX.append(x.map(positions.at(i)));
        releaseTexts.append(QLatin1Char('v') + input.releases.at(i).label);
    }
    // Every release carries its version: one that would run into a label before it moves up a row, and
    // the plot gives up that row only when a version needs it. A version with no free row is left out;
    // its rule stays.
    const auto placeWithin = [&](int rowCount) {
        // Without releases, half a line is enough for an axis label centred on the plot's top
        // edge. With a line height of 12, one row of versions takes 14 and two rows take 28.
        const double topInset = releaseTexts.isEmpty() ? line / 2 : rowCount * (line + releaseLabelGap);
        // The half line left at the bottom is for a label centred on the plot's lower edge. The
        // min and max keep the bottom below the top when the chart is very low.
        scene.plot = QRectF(QPointF(left, std::min(topInset, chartHeight - 1)),
                            QPointF(std::max(left + 1, width - 1), std::max(topInset + 1, chartHeight - line / 2)));
        const chart::LinearScale y{0, scene.yTop, scene.plot.bottom(), scene.plot.top()};
        QList<QRectF> taken;
        for (YLabel &label : scene.yLabels) {
            label.y = y.map(label.value);
            label.rect = QRectF(0, label.y - line / 2, labelWidth, line);
            // Only labels that still have a text block the versions; a cleared one leaves its
            // place free.
            if (!label.text.isEmpty())
                taken.append(label.rect);
        }
        QList<chart::MarkLabel> wanted;
        for (qsizetype i = 0; i < releaseTexts.size(); ++i) {
            // A release outside the days is not drawn and takes no room.
            const bool inside = releaseX.at(i) >= scene.plot.left() - 0.5 && releaseX.at(i) <= scene.plot.right() + 0.5;
            const double textWidth = inside ? metrics.width(releaseTexts.at(i), axisFontPoints, QFont::Normal) : 0;
            // A release outside the plot still gets an entry, of no size, so that the indexes
            // match releaseTexts when the results are read.
            wanted.append({releaseX.at(i), QSizeF(textWidth, inside ? line : 0)});
        }
        const chart::MarkLabelRows rows{bounds, scene.plot.top() - releaseLabelGap, rowCount, releaseLabelGap,
                                        chart::LabelClash::raise};
        return chart::placeMarkLabels(wanted, rows, taken);
    };
    QList<std::optional<QRectF>> placed = placeWithin(1);
    // One version without a place is enough to try again with two rows. The second call overwrites
    // scene.plot and the y and rect of the axis labels, so nothing from the first try remains.
    if (std::any_of(placed.cbegin(), placed.cend(), [](const std::optional<QRectF> &rect) { return !rect; }))
        placed = placeWithin(2);
    // Built only now, because the last call of placeWithin decides the plot's top and bottom.
    const chart::LinearScale y{0, scene.yTop, scene.plot.bottom(), scene.plot.top()};
    const auto place = [&x, &y](const QList<QPointF> &points) {
        QPolygonF placedLine;
        for (const QPointF &point : points)
            placedLine.append(QPointF(x.map(point.x()), y.map(point.y())));
        return placedLine;
    };
    for (qsizetype i = 0; i < releaseTexts.size(); ++i)
        scene.releases.append(ReleaseRule{releaseX.at(i), placed.at(i) ? releaseTexts.at(i) : QString(),
                                          placed.at(i).value_or(QRectF())});
    scene.before = place(beforePoints(input));
    scene.now = place(nowPoints(input));
    if (hasDateRow(input)) {
        // Both dates share this one rectangle; paint aligns the first to its left and the last to
        // its right.
        scene.dateRow = QRectF(dateRowLeadingPadding, chartHeight + dateRowSpacing,
                               std::max(0.0, width - dateRowLeadingPadding), metrics.lineHeight(dateFontPoints));
        scene.firstDate = input.firstDate;
        scene.lastDate = input.lastDate;
    }
    return scene;
}

QList<chart::PlacedLabel> Scene::labels() const
{
    QList<chart::PlacedLabel> placed;
    for (const YLabel &label : yLabels)
        if (!label.text.isEmpty())
            placed.append({label.rect, label.text, chart::LabelRole::axis});
    // Uses the same half-pixel tolerance as layout and paint, which absorbs rounding for a release
    // on the first or last day.
    for (const ReleaseRule &rule : releases)
        if (!rule.label.isEmpty() && rule.x >= plot.left() - 0.5 && rule.x <= plot.right() + 0.5)
            placed.append({rule.labelRect, rule.label, chart::LabelRole::mark});
    return placed;
}

void paint(QPainter &painter, const Scene &scene, const TrendChartInput &input)
{
    if (scene.empty)
        return;
    const QColor muted = RDColor::muted.color();
    const QFont axisFont = chart::chartFont(axisFontPoints);
    const QRectF &plot = scene.plot;
    for (const YLabel &label : scene.yLabels) {
        chart::drawHorizontalRule(painter, label.y, plot.left(), plot.right(), RDColor::border.color(), gridStroke);
        chart::drawLabel(painter, label.rect.adjusted(-2, 0, 0, 0), label.text, axisFont, muted,
                         Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const ReleaseRule &rule : scene.releases) {
        // Releases outside the days keep to the domain: no rule beyond the plot's ends.
        if (rule.x < plot.left() - 0.5 || rule.x > plot.right() + 0.5)
            continue;
        chart::drawVerticalRule(painter, rule.x, plot.top(), plot.bottom(), RDColor::muted.color(0.7), releaseStroke);
        if (!rule.label.isEmpty())
            chart::drawLabel(painter, rule.labelRect.adjusted(-1, 0, 1, 0), rule.label, axisFont, muted, Qt::AlignCenter);
    }
    painter.save();
    // The slack of 2 on each side keeps the stroke of a line that runs along the plot's edge from
    // being cut in half.
    painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
    if (scene.before.size() > 1)
        chart::strokePolyline(painter, scene.before, muted, beforeStroke);
    chart::fillArea(painter, scene.now, plot.bottom(), input.color.color(0.1));
    chart::strokePolyline(painter, scene.now, input.color.color(), nowStroke);
    painter.restore();
    if (!scene.dateRow.isEmpty()) {
        const QFont dateFont = chart::chartFont(dateFontPoints);
        chart::drawLabel(painter, scene.dateRow, scene.firstDate.value_or(QString()), dateFont, muted,
                         Qt::AlignLeft | Qt::AlignVCenter);
        chart::drawLabel(painter, scene.dateRow, scene.lastDate.value_or(QString()), dateFont, muted,
                         Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace velmora::trendchart
