/*
 * Draws the single-app usage card: a titled header, a legend and a plot of daily values. The plot
 * copies its input into m_data, derives m_model from it, then places that model's days on m_axis
 * in pixels. Painting, labels, hovering and the tooltip all read those two results, so they must
 * be rebuilt in that order whenever the input changes, and the axis again whenever the width does.
 * Mouse movement becomes a day index in m_hover, which drives both the tooltip and the vertical
 * rule.
 */
#include "pages/usage/ActiveChart.h"

#include "design/Card.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "design/chart/DateMarks.h"
#include "pages/usage/DayTooltip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmora::usage {

namespace {

// Space kept left of the plot for the value and lane labels, and below it for the dates; plotRect
// and layoutLabels must agree on both.
constexpr double kAxisWidth = 58;
constexpr double kAxisHeight = 20;
// About this many dates on the x axis: weeks over a month, months over a quarter and on.
constexpr int kDateMarks = 6;

// A legend swatch drawn by a function of its rectangle.
class UsageSwatch final : public QWidget
{
public:
    enum class Shape { bar, line, diamond, circle };
    UsageSwatch(Shape shape, DynamicColor colour, QWidget *parent)
        : QWidget(parent)
        , m_shape(shape)
        , m_colour(colour)
    {
        setFixedSize(12, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = m_colour.color();
        // The conversion to QRectF matters: the centre of a 12 by 10 swatch is then (6, 5), while
        // QRect::center would round down to (5, 4) and shift each shape off the middle.
        const QPointF centre = QRectF(rect()).center();
        switch (m_shape) {
        case Shape::bar: {
            QPainterPath path;
            path.addRoundedRect(QRectF(centre.x() - 4.5, centre.y() - 4.5, 9, 9), 2, 2);
            painter.fillPath(path, colour);
            break;
        }
        case Shape::line: {
            QPainterPath path;
            path.addRoundedRect(QRectF(0, centre.y() - 1, 12, 2), 1, 1);
            painter.fillPath(path, colour);
            break;
        }
        case Shape::diamond:
            chart::drawSymbol(painter, centre, 49, chart::Symbol::diamond, colour);
            break;
        case Shape::circle:
            chart::drawSymbol(painter, centre, 38, chart::Symbol::circle, colour);
            break;
        }
    }

private:
    Shape m_shape;
    DynamicColor m_colour;
};

// The returned item owns its swatch and label, and the given parent owns the item. ActiveChart
// looks the label up by type later, so an item should hold just one TextLabel.
QWidget *legendItem(UsageSwatch::Shape shape, DynamicColor colour, const QString &text, QWidget *parent)
{
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new UsageSwatch(shape, colour, item));
    auto *label = new TextLabel(text, uiFont(11), RDColor::secondary, item);
    label->setKeepsIdealWidth(true);
    row->addWidget(label);
    return item;
}

} // namespace

// The braces fill the fields by position, so this order has to follow their declaration in
// ActiveChartInput; the comparison in ActiveChartPlot::setInput relies on the same order.
ActiveChartInput ActiveChartInput::of(const UsageData &data, UsageMetric metric, UsageRange range)
{
    return {data.days, data.releases, data.posts, metric, range};
}

ActiveChartPlot::ActiveChartPlot(const UsageData &data, UsageMetric metric, UsageRange range, DynamicColor barColour,
                                 DynamicColor lineColour, QWidget *parent)
    : QWidget(parent)
    , m_metric(metric)
    , m_range(range)
    , m_barColour(barColour)
    , m_lineColour(lineColour)
{
    // Just these three parts of the data are kept. Another UsageData field that activeChartModel
    // comes to need must be copied here and in setInput, and added to ActiveChartInput so that a
    // change in it is noticed.
    m_data.days = data.days;
    m_data.releases = data.releases;
    m_data.posts = data.posts;
    m_model = activeChartModel(m_data, m_metric, m_range);
    placeDays();
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // do nothing.
    setMouseTracking(true);
    setFixedHeight(250);
    setMinimumWidth(200);
}

void ActiveChartPlot::setInput(const ActiveChartInput &input)
{
    // An equal input ends here, which spares the model, the tooltip and a repaint.
    if (input == ActiveChartInput{m_data.days, m_data.releases, m_data.posts, m_metric, m_range})
        return;
    m_data.days = input.days;
    m_data.releases = input.releases;
    m_data.posts = input.posts;
    m_metric = input.metric;
    m_range = input.range;
    m_model = activeChartModel(m_data, m_metric, m_range);
    placeDays();
    // The hover is an index into the old model, so it is checked against the new one before use.
    // With index 6 hovered and five days now shown it is cleared; an index still in range stays,
    // and its tooltip is rewritten because the figures under it may have changed.
    if (m_hover && *m_hover >= int(m_model.days.size()))
        setHoveredIndex(std::nullopt);
    else
        showTooltip();
    update();
}

// The x axis runs by date from the first shown day to the last: a day missing from the payload, or one
// left out because its date does not read, leaves its place empty and moves nothing after it.
void ActiveChartPlot::placeDays()
{
    const QRectF plot = plotRect();
    m_axis = activeChartAxis(m_model.days, plot.left(), plot.right());
}

QRectF ActiveChartPlot::plotRect() const
{
    // At 400 by 250 this gives a plot 338 wide and 224 high, from y 6 to y 230. The lower bound of
    // 1 keeps the scales from getting an empty or reversed range in a very narrow widget.
    return QRectF(kAxisWidth, 6, std::max(1.0, width() - kAxisWidth - 4), std::max(1.0, height() - 6 - kAxisHeight));
}

// Takes the middle of the day's bin, so a bin from 60 to 70 gives 65. An index out of range, or a
// day whose date does not read, falls back to the plot's left edge.
double ActiveChartPlot::dayX(int index) const
{
    if (index < 0 || std::size_t(index) >= m_axis.bins.size() || !m_axis.bins[std::size_t(index)])
        return plotRect().left();
    const auto [x0, x1] = *m_axis.bins[std::size_t(index)];
    return (x0 + x1) / 2;
}

void ActiveChartPlot::setHoveredIndex(std::optional<int> index)
{
    // An index outside the model counts as no hover, which keeps the unchecked lookups in
    // showTooltip within bounds.
    if (index && (*index < 0 || *index >= int(m_model.days.size())))
        index.reset();
    // Moving within one day's bin ends here, so the tooltip is not rebuilt on every mouse event.
    if (index == m_hover)
        return;
    m_hover = index;
    showTooltip();
    update();
}

// The hovered day's tooltip, written afresh; none while no day is hovered.
void ActiveChartPlot::showTooltip()
{
    // Deleting the child also takes it out of this widget. The pointer is cleared at once because
    // tooltip() hands it out and placeTooltip tests it.
    delete m_tooltip;
    m_tooltip = nullptr;
    if (!m_hover)
        return;
    const UsageDay &day = m_model.days[std::size_t(*m_hover)];
    std::optional<QString> release;
    // Dates are compared as text, and the first release of the day wins when several share it.
    for (const UsageRelease &r : m_data.releases) {
        if (r.date == day.date) {
            release = r.version;
            break;
        }
    }
    std::vector<UsagePost> posts;
    for (const auto &[date, dayPosts] : m_model.postsByDay) {
        if (date == day.date)
            posts = dayPosts;
    }
    // Averages are stored in the same order as the days, so one index serves both. The tooltip is
    // moved before show(), so it first appears in its place; a child made after its parent is
    // visible stays hidden until shown.
    m_tooltip = new DayTooltip(dayTooltipText(day, m_model.averages[std::size_t(*m_hover)], m_metric, release, posts), this);
    placeTooltip();
    m_tooltip->show();
}

void ActiveChartPlot::placeTooltip()
{
    if (!m_tooltip || !m_hover)
        return;
    // Anchors the tooltip at the top of the plot over the middle of the hovered day, with this
    // widget's rectangle passed as the bounds.
    const QRectF plot = plotRect();
    const QRectF at = chart::placeAnnotation(QPointF(dayX(*m_hover), plot.top()), QSizeF(m_tooltip->size()),
                                             chart::AnnotationPosition::top, 0, QRectF(rect()));
    m_tooltip->move(at.topLeft().toPoint());
}

void ActiveChartPlot::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF plot = plotRect();
    // Pointing at the axis labels or the margins clears the hover. Inside the plot, dayAt can also
    // return none, so the empty place of a missing day clears it too.
    if (m_model.days.empty() || !plot.contains(event->position())) {
        setHoveredIndex(std::nullopt);
        return;
    }
    setHoveredIndex(m_axis.dayAt(m_model.days, event->position().x()));
}

void ActiveChartPlot::leaveEvent(QEvent *)
{
    setHoveredIndex(std::nullopt);
}

void ActiveChartPlot::resizeEvent(QResizeEvent *)
{
    // The bins are in pixels and go stale with the width. They are placed first because
    // placeTooltip reads them through dayX.
    placeDays();
    placeTooltip();
}

// Works out each label's rectangle and text. Both paintEvent and placedLabels use it, so the
// positions reported are the ones painted.
QList<chart::AlignedLabel> ActiveChartPlot::layoutLabels() const
{
    QList<chart::AlignedLabel> labels;
    const QRectF plot = plotRect();
    const chart::LinearScale y{m_model.yMin(), m_model.yMax(), plot.bottom(), plot.top()};
    const QFontMetricsF metrics(uiFont(10));
    const auto yLabel = [&](double value, const QString &text) {
        // A box 16 high centred on the value's y and ending 6 short of the plot, so labels line up
        // on their right edge.
        const QRectF box(0, y.map(value) - 8, kAxisWidth - 6, 16);
        const Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
        labels.append({{chart::alignedTextRect(box, metrics.horizontalAdvance(text) + 2, alignment), text, chart::LabelRole::axis},
                       alignment});
    };
    // The same three values as the grid lines in paintEvent; with a top of 10 they are 0, 5 and
    // 10. Change both places together.
    for (double value : {0.0, m_model.top / 2, m_model.top})
        yLabel(value, usageMetricValueText(m_metric, value));
    yLabel(m_model.releaseLane(), QStringLiteral("Releases"));
    yLabel(m_model.postLane(), QStringLiteral("Posts"));

    // Dates at the stride their span allows; over a span of years marks that would still run into the
    // one before them are left out.
    if (!m_axis.scale || m_model.days.empty())
        return labels;
    QList<QRectF> dates;
    QList<QString> texts;
    for (const chart::DateMark &mark : chart::autoDateMarks(m_axis.first, m_axis.last, kDateMarks)) {
        // Centres the date on its day's bin, where that day's bar and marks also stand.
        const double x = m_axis.scale->binMiddle(mark.date, chart::TimeUnit::day);
        // Skips marks outside the plot, with one pixel of tolerance for rounding at the edges.
        if (x < plot.left() - 1 || x > plot.right() + 1)
            continue;
        // Half the text width with 2 pixels to spare: a text 30 wide gives 16 on each side of x.
        const double half = (metrics.horizontalAdvance(mark.text) + 2) / 2;
        dates.append(QRectF(x - half, plot.bottom() + 4, 2 * half, kAxisHeight - 4));
        texts.append(mark.text);
    }
    // The result is read by the same index as the texts, and an empty entry is a date left out.
    const QList<std::optional<QRectF>> kept = chart::keepClearLabels(dates);
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (kept[i])
            labels.append({{*kept[i], texts[i], chart::LabelRole::axis}, Qt::AlignHCenter | Qt::AlignTop});
    return labels;
}

QList<chart::PlacedLabel> ActiveChartPlot::placedLabels() const
{
    return chart::placedOf(layoutLabels());
}

// Paints from back to front: grid and lanes, labels and ticks, bars, average line, release and
// post marks, then the hover rule. Moving a step changes what covers what.
void ActiveChartPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const chart::LinearScale y{m_model.yMin(), m_model.yMax(), plot.bottom(), plot.top()};
    const QFont axisFont = uiFont(10);
    const QColor axisColour = RDColor::muted.color();

    // Value marks with grid lines, then the two lanes with a label only.
    for (double value : {0.0, m_model.top / 2, m_model.top})
        chart::drawHorizontalRule(painter, y.map(value), plot.left(), plot.right(), RDColor::border.color(), {1});
    const chart::Stroke laneStroke{1, {2, 4}};
    for (const double value : {m_model.releaseLane(), m_model.postLane()})
        chart::drawHorizontalRule(painter, y.map(value), plot.left(), plot.right(), RDColor::ink.color(0.12), laneStroke);
    // Date labels start 4 pixels below the plot, and the tick loop picks them out by that position
    // alone.
    const QList<chart::AlignedLabel> labels = layoutLabels();
    for (const chart::AlignedLabel &label : labels)
        chart::drawLabel(painter, label.placed.rect, label.placed.text, axisFont, axisColour, label.alignment);
    // The dates' ticks stand under the marks whose labels are shown.
    for (const chart::AlignedLabel &label : labels)
        if (label.placed.rect.top() > plot.bottom())
            chart::drawVerticalRule(painter, label.placed.rect.center().x(), plot.bottom(), plot.bottom() + 3, axisColour, {1});

    const std::size_t count = m_model.days.size();
    // Without days the grid and the value and lane labels still show, but nothing further is
    // drawn.
    if (count == 0)
        return;
    const QColor barColour = m_barColour.color();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> value = m_model.values[i];
        // Written as not greater than zero so that NaN is skipped along with zero and negative
        // values. Infinite values and days without a bin get no bar either.
        if (!value || !(*value > 0) || !std::isfinite(*value) || !m_axis.bins[i])
            continue;
        const auto [x0, x1] = chart::barExtent(m_axis.bins[i]->first, m_axis.bins[i]->second);
        // The bar stands on the zero line, not on the plot's bottom, and a value above the scale's
        // maximum is cut off there.
        chart::fillBar(painter, QRectF(QPointF(x0, y.map(std::min(*value, m_model.yMax()))), QPointF(x1, y.map(0))), barColour);
    }

    // Points and runs grow together, one segment number per point, so splitRuns can divide the
    // line by segment. A day without an average adds to neither list.
    QList<QPointF> points;
    QList<int> runs;
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<double> average = m_model.averages[i]) {
            points.append(QPointF(dayX(int(i)), y.map(*average)));
            runs.append(m_model.segments[i]);
        }
    }
    const chart::Stroke lineStroke{2, {}, Qt::RoundCap, Qt::RoundJoin};
    for (const QPolygonF &line : chart::splitRuns(points, runs))
        chart::strokePolyline(painter, line, m_lineColour.color(), lineStroke);

    // Releases and posts stand at their dates, also on a day the payload has no figures for.
    for (const UsageRelease &release : m_model.releases) {
        // The axis can place a date outside the shown days, so the check against the plot's edges
        // is what keeps such releases from being drawn.
        if (const std::optional<double> x = m_axis.dateX(release.date); x && *x >= plot.left() && *x <= plot.right())
            chart::drawSymbol(painter, QPointF(*x, y.map(m_model.releaseLane())), 55, chart::Symbol::diamond, RDColor::muted.color());
    }
    // One circle per day with posts, sized by how many that day has.
    for (const auto &[date, posts] : m_model.postsByDay) {
        if (const std::optional<double> x = m_axis.dateX(date); x && *x >= plot.left() && *x <= plot.right())
            chart::drawSymbol(painter, QPointF(*x, y.map(m_model.postLane())), usagePostMarkSize(posts.size()), chart::Symbol::circle,
                              RDColor::secondary.color());
    }

    if (m_hover)
        chart::drawVerticalRule(painter, dayX(*m_hover), plot.top(), plot.bottom(), RDColor::ink.color(0.15), {1});
}

ActiveChart::ActiveChart(const UsageData &data, UsageMetric metric, UsageRange range, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Card(16, 16, this);
    outer->addWidget(card);
    card->contentLayout()->setSpacing(12);
    m_header = new RDCardHeader(stepIconStyle(FunnelStep::retained, 26), usageMetricTitle(metric), std::nullopt, nullptr, card);
    m_header->setToolTip(QStringLiteral(
        "Apple counts devices, not people, and only devices whose owners share analytics with developers, so there is no true "
        "count of users. Weekly and monthly numbers are Apple's own: a device active on many days counts once. Apple leaves "
        "out slices too small to share, which can make retention on quiet days read low."));
    card->contentLayout()->addWidget(m_header);
    // The legend and the plot are given the same two colours, so the swatches match the marks.
    const DynamicColor bar = usageColour().withAlpha(0.4);
    const DynamicColor line = usageColour();
    auto *legend = new QWidget(card);
    auto *legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(14);
    QWidget *barItem = legendItem(UsageSwatch::Shape::bar, bar, usageMetricTitle(metric), legend);
    // Kept so that setInput can rename this legend entry when the metric changes; the other three
    // texts are fixed.
    m_legendTitle = barItem->findChild<TextLabel *>();
    legendRow->addWidget(barItem);
    legendRow->addWidget(legendItem(UsageSwatch::Shape::line, line, QStringLiteral("7-day average"), legend));
    legendRow->addWidget(legendItem(UsageSwatch::Shape::diamond, RDColor::muted, QStringLiteral("Release"), legend));
    legendRow->addWidget(legendItem(UsageSwatch::Shape::circle, RDColor::secondary, QStringLiteral("Posts"), legend));
    legendRow->addStretch();
    card->contentLayout()->addWidget(legend);
    m_plot = new ActiveChartPlot(data, metric, range, bar, line, card);
    card->contentLayout()->addWidget(m_plot);
}

// Updates the existing widgets rather than building new ones, which lets the plot keep its hover.
void ActiveChart::setInput(const ActiveChartInput &input)
{
    const QString title = usageMetricTitle(input.metric);
    // Starts from the header's current input so that replacing the title leaves its other settings
    // as they are.
    RDCardHeader::Input header = m_header->input();
    header.title = title;
    m_header->setInput(header);
    m_legendTitle->setText(title);
    m_plot->setInput(input);
}

} // namespace velmora::usage
