/*
 * Draws the growth chart: a legend, stacked daily bars, and lanes of marks under them on the same
 * day axis. New input goes through setInput, which derives the domain, bars, rules, lanes and
 * marks once; both plots are friends of the chart and paint straight from those fields. Pointer
 * moves over the bar plot are turned back into a day and handed to setSelected, which replaces or
 * moves the tooltip and repaints the bars. Both plots and the tooltip placement take their x
 * positions from one scale, so a day sits at the same x in each of them.
 */
#include "pages/posts/GrowthChart.h"

#include "design/DayText.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "pages/posts/GrowthTooltip.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/MarketingWords.h"
#include "store/TextFormats.h"

#include <QHash>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::posts {

namespace {

constexpr double kLabelColumn = 76;
// Bars and lanes both start here, and the axis and lane labels are right-aligned in the column to
// the left. Changing it for one plot alone would shift its days against the other.
constexpr double kPlotLeft = kLabelColumn + 6;
constexpr double kPlotRightInset = 2;
constexpr int kBarChartHeight = 230;
constexpr double kPlotTop = 6;
constexpr double kXLabelRow = 18;
constexpr int kLaneHeight = 18;

// Day numbers to pixels on the axis both plots share.
chart::LinearScale growthXScale(const GrowthDomain &domain, double width)
{
    // The domain's end is exclusive, so each day fills one unit: 1 to 3 March runs from the start
    // of 1 March to the start of 4 March. The right end stays at least a pixel beyond the left, so
    // a very narrow widget gives neither an empty nor a reversed range.
    return {double(domain.start.toJulianDay()), double(domain.end.toJulianDay()), kPlotLeft,
            std::max(kPlotLeft + 1, width - kPlotRightInset)};
}

double growthDayMiddle(const chart::LinearScale &x, const QDate &day)
{
    // A whole Julian day number maps to the left edge of the day's column, so half a day more
    // gives its middle.
    return x.map(double(day.toJulianDay()) + 0.5);
}

class GrowthLegendDot final : public QWidget
{
public:
    GrowthLegendDot(DynamicColor colour, QWidget *parent) : QWidget(parent), m_colour(colour) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour.color());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    DynamicColor m_colour;
};

QWidget *mktGrowthLegend(QWidget *parent)
{
    auto *legend = new QWidget(parent);
    auto *flow = new FlowLayout(14, legend);
    const QStringList labels = growthSeriesLabels();
    // The position in growthSeriesLabels is also the colour index. The bars look their colour up
    // by the same position, which keeps dots and bars in step.
    for (int i = 0; i < labels.size(); ++i) {
        auto *item = new QWidget(legend);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(new GrowthLegendDot(growthSeriesColour(i), item), 0, Qt::AlignVCenter);
        auto *label = new TextLabel(labels.at(i), uiFont(12), RDColor::secondary, item);
        label->setKeepsIdealWidth(true);
        row->addWidget(label);
        flow->addWidget(item);
    }
    return legend;
}

} // namespace

// The stacked bars with their value axis, day labels, release rules and the picked day's rule.
class GrowthBarPlot final : public QWidget
{
public:
    explicit GrowthBarPlot(GrowthChart *chart) : QWidget(chart), m_chart(chart)
    {
        // Without tracking, Qt sends move events only while a button is held, and hovering would
        // pick nothing.
        setMouseTracking(true);
        setFixedHeight(kBarChartHeight);
        setMinimumWidth(int(kPlotLeft) + 120);
    }

    QRectF plotRect() const
    {
        // The left and right edges must agree with growthXScale, since hit testing compares
        // against this rectangle and then inverts that scale.
        return QRectF(QPointF(kPlotLeft, kPlotTop), QPointF(std::max(kPlotLeft + 1, width() - kPlotRightInset), height() - kXLabelRow));
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QRectF plot = plotRect();
        const double x = event->position().x();
        // The right edge itself is left out because it inverts to the domain's exclusive end,
        // which is not a day of the chart.
        if (x < plot.left() || x >= plot.right()) {
            m_chart->setSelected(std::nullopt);
            return;
        }
        const chart::LinearScale scale = growthXScale(m_chart->m_domain, width());
        // Rounding down gives the day whose column holds the pointer. With ten days between x 82
        // and 282 a column is 20 wide, so x 125 lies 2.15 days in and picks the third day.
        m_chart->setSelected(QDate::fromJulianDay(qint64(std::floor(scale.invert(x)))));
    }

    void leaveEvent(QEvent *) override { m_chart->setSelected(std::nullopt); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plot = plotRect();
        const chart::LinearScale x = growthXScale(m_chart->m_domain, width());

        // Stack each day's series in the order of the legend.
        QHash<qint64, double> totals;
        // The value axis needs the tallest whole stack, so the day totals are added up before
        // anything is drawn.
        for (const GrowthBar &bar : m_chart->m_bars)
            totals[bar.date.toJulianDay()] += bar.value;
        double most = 0;
        for (double total : std::as_const(totals))
            most = std::max(most, total);
        QList<double> ticks = chart::autoValues(0, most > 0 ? most : 1, 3);
        // With fewer than two ticks there is no spacing to read, so the whole height counts as one
        // step.
        const double step = ticks.size() >= 2 ? ticks.at(1) - ticks.at(0) : (most > 0 ? most : 1);
        // Rounds the tallest stack up to a full step. With ticks 0, 50, 100 and a tallest day of
        // 120, 120 / 50 = 2.4 becomes 3 and the axis ends at 150, which is then added as a tick.
        // The 1e-9 keeps an exact multiple from being pushed a step higher by rounding error, and
        // the lower bound of 1 keeps the scale from collapsing when there are no bars.
        const double top = std::max(1.0, std::ceil(std::max(most, 1.0) / step - 1e-9) * step);
        if (ticks.isEmpty() || ticks.back() < top - 1e-9)
            ticks.append(top);
        // The pixel range runs from bottom to top because widget y grows downwards.
        const chart::LinearScale y{0, top, plot.bottom(), plot.top()};

        const QFont axisFont = uiFont(10);
        const QColor axisColour = RDColor::muted.color();
        for (double value : std::as_const(ticks)) {
            const double at = y.map(value);
            chart::drawHorizontalRule(painter, at, plot.left(), plot.right(), RDColor::border.color(), {1});
            chart::drawLabel(painter, QRectF(0, at - 8, kLabelColumn, 16), formatWholeNumber(value), axisFont, axisColour,
                             Qt::AlignRight | Qt::AlignVCenter);
        }

        // Both ends are midnights in UTC, so no daylight saving change can shift a mark to a
        // neighbouring date.
        const QDateTime from(m_chart->m_domain.start, QTime(0, 0), Qt::UTC);
        const QDateTime to(m_chart->m_domain.end, QTime(0, 0), Qt::UTC);
        for (const QDateTime &mark : chart::autoDateValues(from, to, 8)) {
            const QDate day = mark.date();
            // The range ends at the midnight after the last day, and a mark there has no column to
            // label.
            if (!m_chart->m_domain.contains(day))
                continue;
            const double at = growthDayMiddle(x, day);
            chart::drawLabel(painter, QRectF(at - 30, plot.bottom() + 3, 60, kXLabelRow - 3),
                             dayText(mktDayFormatter().format(day)), axisFont, axisColour, Qt::AlignHCenter | Qt::AlignTop);
        }

        // Marks outside the days shown are cut at the plot's edges.
        painter.save();
        painter.setClipRect(plot);
        const QStringList series = growthSeriesLabels();
        // Holds the height reached so far on each day. Values of 30 and then 12 on one day give a
        // bar from 0 to 30 and one from 30 to 42. Two records for the same date stack on each
        // other too, matching the totals above.
        QHash<qint64, double> stacked;
        for (const GrowthBar &bar : m_chart->m_bars) {
            const qint64 day = bar.date.toJulianDay();
            const double below = stacked.value(day);
            stacked[day] = below + bar.value;
            const auto [x0, x1] = chart::barExtent(x.map(double(day)), x.map(double(day + 1)));
            chart::fillBar(painter, QRectF(QPointF(x0, y.map(below + bar.value)), QPointF(x1, y.map(below))),
                           growthSeriesColour(int(series.indexOf(bar.series))).color());
        }
        const chart::Stroke dashed{1, {3, 3}};
        for (const GrowthRelease &release : m_chart->m_rules) {
            // Cuts the date to its first ten characters, as the model did when it chose these
            // releases, so text after the day does not matter.
            if (const std::optional<QDate> day = mktDayFormatter().parse(QStringView(release.date).left(10)))
                chart::drawVerticalRule(painter, growthDayMiddle(x, *day), plot.top(), plot.bottom(), RDColor::muted.color(0.8),
                                        dashed);
        }
        // Drawn last so that it lies over the bars. The picked day needs no range check here,
        // because setSelected and setInput keep it inside the domain.
        if (m_chart->m_selected)
            chart::drawVerticalRule(painter, growthDayMiddle(x, *m_chart->m_selected), plot.top(), plot.bottom(),
                                    RDColor::secondary.color(0.35), {6});
        painter.restore();
    }

private:
    GrowthChart *m_chart;
};

// The lanes of posts, releases and purchases under the bars, one dashed line and label per lane.
class GrowthLanePlot final : public QWidget
{
public:
    explicit GrowthLanePlot(GrowthChart *chart) : QWidget(chart), m_chart(chart) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QStringList &lanes = m_chart->m_lanes;
        const chart::LinearScale x = growthXScale(m_chart->m_domain, width());
        const double left = kPlotLeft;
        const double right = std::max(left + 1, width() - kPlotRightInset);
        // Gives the middle of a lane: 9 for the first, 27 for the second. The widget's height is
        // set in deriveMarks from the same lane height.
        const auto laneY = [&](qsizetype position) { return kLaneHeight * (double(position) + 0.5); };
        for (qsizetype i = 0; i < lanes.size(); ++i) {
            chart::drawHorizontalRule(painter, laneY(i), left, right, RDColor::border.color(), {0.5, {2, 4}});
            chart::drawLabel(painter, QRectF(0, laneY(i) - kLaneHeight / 2.0, kLabelColumn, kLaneHeight), lanes.at(i),
                             mktSmallFont(), RDColor::secondary.color(), Qt::AlignRight | Qt::AlignVCenter);
        }
        painter.save();
        // laneMarks does not filter by the domain, so a post or release from before the first day
        // still has a mark. The clip keeps it from being painted over the lane labels.
        painter.setClipRect(QRectF(QPointF(left, 0), QPointF(right, height())));
        for (const LaneMark &mark : m_chart->m_marks) {
            // An unknown lane would give -1 and land above the widget, so it falls back to the
            // first lane.
            const qsizetype position = std::max<qsizetype>(0, lanes.indexOf(mark.lane));
            chart::drawSymbol(painter, QPointF(growthDayMiddle(x, mark.date), laneY(position)), mark.size, mark.symbol,
                              laneColour(mark.colour).color());
        }
        painter.restore();
    }

private:
    GrowthChart *m_chart;
};

// Both plots must exist before setInput runs, because it sets the lane plot's height and asks both
// to repaint.
GrowthChart::GrowthChart(Input input, QDate today, QWidget *parent)
    : QWidget(parent)
    , m_today(today)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(mktGrowthLegend(this));
    column->addSpacing(2);
    m_barPlot = new GrowthBarPlot(this);
    column->addWidget(m_barPlot);
    m_lanePlot = new GrowthLanePlot(this);
    column->addWidget(m_lanePlot);
    setInput(std::move(input));
}

void GrowthChart::setInput(Input input)
{
    // The m_fed flag lets the first input through even when it is empty and so equals the default
    // m_input. Otherwise the domain would stay unset and the lane plot would get no height.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = std::move(input);
    deriveMarks();
    // Cleared directly rather than through setSelected, since the tooltip and both plots are
    // refreshed below anyway. A day that stays picked may have new figures, which is why the
    // tooltip is worked out again in either case.
    if (m_selected && !m_domain.contains(*m_selected))
        m_selected.reset();
    showTooltip();
    update();
    m_barPlot->update();
    m_lanePlot->update();
}

void GrowthChart::deriveMarks()
{
    // The domain comes first because releaseRules filters by it, and the lanes come before the
    // height that depends on their number. Four lanes make 72 pixels, five make 90.
    m_domain = growthDomain(m_input.days, m_today);
    m_bars = growthBars(m_input.days);
    m_rules = releaseRules(m_input.releases, m_domain);
    m_lanes = growthLanes(m_input.posts);
    m_marks = laneMarks(m_input.days, m_input.posts, m_input.releases);
    m_lanePlot->setFixedHeight(int(m_lanes.size()) * kLaneHeight);
}

void GrowthChart::setSelected(std::optional<QDate> day)
{
    if (day && !m_domain.contains(*day))
        day.reset();
    // Pointer moves within one column arrive here with the same day, and returning early spares a
    // repaint and a tooltip rebuild for each of them.
    if (day == m_selected)
        return;
    m_selected = day;
    showTooltip();
    // The lane plot draws nothing for the picked day, so it needs no repaint.
    m_barPlot->update();
}

void GrowthChart::showTooltip()
{
    std::optional<GrowthTooltipText> text;
    if (m_selected) {
        // A day inside the domain may have no record, as with a gap between two dates. It stays
        // picked and keeps its rule, but the text stays empty and the tooltip goes away.
        if (const std::optional<std::size_t> index = selectedDayIndex(m_input.days, *m_selected))
            text = growthTooltipText(m_input.days[*index], m_input.posts, m_input.releases);
    }
    // The tooltip is a painted card of the day's texts: a day with other texts gets a card of its own.
    if (m_tooltip && text && m_tooltip->text() == *text) {
        // Equal texts can still belong at another place, for instance after new input has changed
        // the domain.
        placeTooltip();
        return;
    }
    delete m_tooltip;
    // Reset before the early return, because placeTooltip and tooltip() read this pointer and must
    // not find the deleted card.
    m_tooltip = nullptr;
    if (!text)
        return;
    m_tooltip = new GrowthTooltip(*text, this);
    placeTooltip();
    // A child created after its parent is already visible stays hidden until shown.
    m_tooltip->show();
    m_tooltip->raise();
}

QRectF GrowthChart::barPlotRect() const
{
    // plotRect is in the bar plot's own coordinates, so the plot's position in the chart is added.
    return static_cast<GrowthBarPlot *>(m_barPlot)->plotRect().translated(m_barPlot->pos());
}

double GrowthChart::dayX(const QDate &day) const
{
    return growthDayMiddle(growthXScale(m_domain, m_barPlot->width()), day) + m_barPlot->x();
}

void GrowthChart::placeTooltip()
{
    // A resize comes through here as well, often with no day picked.
    if (!m_tooltip || !m_selected)
        return;
    const QRectF plot = barPlotRect();
    // Kept inside the plot sideways; it may reach above the plot as far as the chart goes.
    const QRectF bounds(plot.left(), 0, plot.width(), height());
    const QRectF at = chart::placeAnnotation(QPointF(dayX(*m_selected), plot.top()), QSizeF(m_tooltip->size()),
                                             chart::AnnotationPosition::top, 6, bounds);
    m_tooltip->move(at.topLeft().toPoint());
}

void GrowthChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Column positions depend on the width, so an open tooltip has to follow its day.
    placeTooltip();
}

} // namespace velmora::posts
