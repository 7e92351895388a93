/*
 * Builds and repaints the tiles of the funnel's over-time grid. A new metric goes from the grid to
 * a tile and on to its chart, each holding its own copy. The pointer's path runs the other way:
 * the chart finds the point under the mouse, keeps its id and emits hoveredChanged, and the tile
 * then swaps its footer dates for that point's read-out. The hover is held as an id and not as an
 * index, so it can outlive a change of data.
 */
#include "pages/shared/overview/OverTimeTile.h"

#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverTimeTexts.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace velmora::overview {

namespace {

constexpr int kTileCountChart = 70;
constexpr int kTileRateChart = 48;

// The painted chart has no text of its own, so each point is spelled out here in the same words as
// the read-out. It must be set again whenever the metric changes.
QString accessibleChartText(const OverTimeMetric &metric)
{
    QStringList points;
    for (const OverTimeMetric::Point &point : metric.points)
        points.append(OverTimeTexts::pointText(metric, point));
    return metric.label + QStringLiteral(" over time: ") + points.join(QStringLiteral(", "));
}

} // namespace

OverTimeChart::OverTimeChart(const OverTimeMetric &metric, int height, QWidget *parent)
    : QWidget(parent), m_metric(metric)
{
    // The chart paints no background, so the rounded panel of the tile shows through between the
    // marks.
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends move events only while a button is held, and hovering would do
    // nothing.
    setMouseTracking(true);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(accessibleChartText(m_metric));
}

void OverTimeChart::setMetric(const OverTimeMetric &metric)
{
    m_metric = metric;
    setAccessibleName(accessibleChartText(m_metric));
    // The hovered point is looked up in the new metric by id. If it is gone the hover is cleared,
    // which also emits hoveredChanged; if it remains, no signal is sent and the tile has to
    // refresh its footer itself.
    const bool stillThere = std::any_of(m_metric.points.begin(), m_metric.points.end(),
                                        [this](const OverTimeMetric::Point &point) { return point.id == m_hovered; });
    if (!stillThere)
        setHovered(std::nullopt);
    update();
}

// Moves within one slot end at the equality check, so they cause neither a repaint nor a signal.
// The id is stored before the signal goes out because the tile reads hovered() in answer to it.
void OverTimeChart::setHovered(std::optional<QString> id)
{
    if (id == m_hovered)
        return;
    m_hovered = std::move(id);
    update();
    emit hoveredChanged();
}

void OverTimeChart::mouseMoveEvent(QMouseEvent *event)
{
    // A point without a value can be hovered as well; its read-out then says that it is not in
    // yet.
    setHovered(OverTimeTexts::hoverTarget(m_metric, event->position().x(), width()));
}

void OverTimeChart::leaveEvent(QEvent *)
{
    setHovered(std::nullopt);
}

void OverTimeChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qsizetype count = m_metric.points.size();
    const QRectF plot = rect();
    // The range is given bottom first because y grows downwards in Qt: 0 lies on the lower edge
    // and the top of the domain on the upper one.
    const chart::LinearScale y{0, OverTimeTexts::yDomainTop(m_metric), plot.bottom(), plot.top()};
    // The same equal slots as in hoverTarget; if the two differed, the highlighted mark would not
    // be the one under the pointer.
    const double slot = count > 0 ? plot.width() / double(count) : plot.width();
    const auto centre = [&](qsizetype i) { return plot.left() + (double(i) + 0.5) * slot; };
    const bool anyHovered = m_hovered.has_value();

    if (!m_metric.isRate) {
        // A few weekly bars would look like blocks at the usual share. Two weeks in a width of 240
        // have slots of 120, so a bar is 42 wide instead of 84.
        const double share = m_metric.weekly && count < 4 ? 0.35 : 0.7;
        const DynamicColor colour = funnelStepColor(m_metric.step);
        for (qsizetype i = 0; i < count; ++i) {
            const OverTimeMetric::Point &point = m_metric.points.at(i);
            if (!point.value)
                continue;
            const double top = y.map(*point.value);
            // With nothing hovered every bar is at full strength; otherwise all but the hovered
            // one fade to half.
            const double opacity = !anyHovered || point.id == m_hovered ? 1.0 : 0.5;
            const QRectF bar(centre(i) - share * slot / 2, top, share * slot, plot.bottom() - top);
            // The corner radius never exceeds half the width, so very narrow bars keep a valid
            // shape.
            chart::fillRect(painter, bar, colour.color(opacity), std::min(2.0, bar.width() / 2));
        }
    } else {
        QPolygonF line;
        for (qsizetype i = 0; i < count; ++i) {
            // Points without a value are left out of the line, so it runs straight on from the
            // known point before a gap to the one after it.
            if (m_metric.points.at(i).value)
                line << QPointF(centre(i), y.map(*m_metric.points.at(i).value));
        }
        const QColor ink = RDColor::ink.color();
        // One known point has no segment to curve, so it skips the path and goes through the
        // polyline call with the same pen.
        if (line.size() == 1)
            chart::strokePolyline(painter, line, ink, {2, {}, Qt::RoundCap, Qt::RoundJoin, 10});
        else
            chart::strokePath(painter, chart::monotonePath(line), ink, {2, {}, Qt::RoundCap, Qt::RoundJoin, 10});
        for (qsizetype i = 0; i < count; ++i) {
            const OverTimeMetric::Point &point = m_metric.points.at(i);
            const bool hovered = point.id == m_hovered;
            // Above 14 points only the hovered one gets a circle: a week shows a dot for each
            // known day, a month of daily points just the line.
            if (!point.value || (count > 14 && !hovered))
                continue;
            chart::drawSymbol(painter, QPointF(centre(i), y.map(*point.value)), hovered ? 36 : 14, chart::Symbol::circle, ink);
        }
    }
    // Drawn last so that it lies over the bars or the line. yDomainTop has counted the level in,
    // so the rule falls inside the plot.
    if (m_metric.level)
        chart::drawHorizontalRule(painter, y.map(*m_metric.level), plot.left(), plot.right(), RDColor::muted.color(0.8),
                                  {1, {4, 3}, Qt::FlatCap, Qt::MiterJoin, 10});
}

OverTimeTile::OverTimeTile(const OverTimeMetric &metric, int chartHeight, QWidget *parent)
    : QWidget(parent), m_metric(metric)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = bareColumn(this, 10);
    column->setContentsMargins(14, 14, 14, 14);

    auto *header = new QWidget(this);
    auto *headerColumn = bareColumn(header, 2);
    auto *titleRow = new QWidget(header);
    auto *title = bareRow(titleRow, 6);
    // Only a rate has a first step, so its presence chooses a pair of icons over a single one.
    // This row is never rebuilt; setMetric leaves it as it is.
    if (m_metric.from)
        title->addWidget(new StepPair(*m_metric.from, m_metric.step, titleRow));
    else
        title->addWidget(new StepIcon(stepIconStyle(m_metric.step, 20), titleRow));
    auto *label = new TextLabel(m_metric.label, uiFont(12.5), RDColor::secondary, titleRow);
    label->setMinScale(0.75);
    title->addWidget(label, 1);
    headerColumn->addWidget(titleRow);
    auto *figureRow = new QWidget(header);
    auto *figures = bareRow(figureRow, 6);
    m_value = new TextLabel(QString(), uiFont(20, QFont::Bold), RDColor::ink, figureRow);
    m_value->setKeepsIdealWidth(true);
    m_change = new TextLabel(QString(), uiFont(11.5, QFont::Medium), RDColor::muted, figureRow);
    figures->addWidget(m_value, 0, Qt::AlignBaseline);
    figures->addWidget(m_change, 1, Qt::AlignBaseline);
    headerColumn->addWidget(figureRow);
    column->addWidget(header);

    m_chart = new OverTimeChart(m_metric, chartHeight, this);
    column->addWidget(m_chart);

    auto *footer = new QWidget(this);
    // The fixed height keeps the tile from changing size when the read-out takes the place of the
    // dates.
    footer->setFixedHeight(13);
    auto *footerRow = bareRow(footer, 4);
    const QFont footerFont = uiFont(10.5);
    m_footerLeft = new TextLabel(QString(), footerFont, RDColor::muted, footer);
    m_footerRight = new TextLabel(QString(), footerFont, RDColor::muted, footer);
    m_footerRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout = new TextLabel(QString(), footerFont, RDColor::secondary, footer);
    m_readout->setMinScale(0.8);
    // All three labels sit in one row with equal stretch, and refreshFooter shows either the two
    // dates or the read-out, which then has the row to itself.
    footerRow->addWidget(m_footerLeft, 1);
    footerRow->addWidget(m_footerRight, 1);
    footerRow->addWidget(m_readout, 1);
    column->addWidget(footer);

    connect(m_chart, &OverTimeChart::hoveredChanged, this, &OverTimeTile::refreshFooter);
    // Has to come after the labels and the chart exist, since it writes to all of the texts and
    // asks the chart for its hovered point.
    refreshTexts();
}

void OverTimeTile::setMetric(const OverTimeMetric &metric)
{
    // Stored before the chart is fed: the chart may clear its hover and emit hoveredChanged at
    // once, and refreshFooter would otherwise read the old points.
    m_metric = metric;
    m_chart->setMetric(metric);
    refreshTexts();
}

void OverTimeTile::refreshTexts()
{
    m_value->setText(OverTimeTexts::valueText(m_metric, m_metric.total));
    const auto change = OverTimeTexts::changeText(m_metric);
    m_change->setText(change ? change->text : QString());
    // Without a change to show, the colour is the one for no tone, the same as for "Same".
    m_change->setColour(toneDynamicColor(change ? change->good : std::nullopt));
    setToolTip(plainToolTip(OverTimeTexts::tileHelp(m_metric)));
    // Needed even when the hovered id has not changed, because its value or the edge dates may
    // have.
    refreshFooter();
}

void OverTimeTile::refreshFooter()
{
    const std::optional<QString> &hovered = m_chart->hovered();
    // An unset hover equals no id, so the search then runs to the end and the dates are shown.
    const auto point = std::find_if(m_metric.points.begin(), m_metric.points.end(),
                                    [&](const OverTimeMetric::Point &p) { return p.id == hovered; });
    const bool readout = hovered && point != m_metric.points.end();
    m_readout->setVisible(readout);
    m_footerLeft->setVisible(!readout);
    m_footerRight->setVisible(!readout);
    if (readout) {
        m_readout->setText(OverTimeTexts::pointText(m_metric, *point));
        return;
    }
    // Weekly points are labelled by their kind instead of by edge dates.
    if (m_metric.weekly) {
        m_footerLeft->setText(QStringLiteral("Weekly"));
        m_footerRight->setText(QString());
    } else if (m_metric.points.isEmpty()) {
        m_footerLeft->setText(QString());
        m_footerRight->setText(QString());
    } else {
        m_footerLeft->setText(OverTimeTexts::edgeLabel(m_metric.points.first().id));
        m_footerRight->setText(OverTimeTexts::edgeLabel(m_metric.points.last().id));
    }
}

void OverTimeTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(panel, RDColor::ink.color(0.035));
}

FunnelOverTimeGrid::FunnelOverTimeGrid(const QList<OverTimeMetric> &counts, const QList<OverTimeMetric> &rates, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 12);
    // Tiles fill the grid row by row: with 3 columns, tile 4 lands in row 1, column 1. Each tile
    // belongs to its holder widget and m_tiles only points to it, in the order in which setMetrics
    // will feed them.
    const auto addGrid = [&](const QList<OverTimeMetric> &metrics, int columns, int chartHeight) {
        auto *holder = new QWidget(this);
        auto *grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(12);
        for (int c = 0; c < columns; ++c) {
            // Equal stretch and a small minimum keep the columns the same width, whatever the
            // length of their titles.
            grid->setColumnStretch(c, 1);
            grid->setColumnMinimumWidth(c, 10);
        }
        for (int i = 0; i < int(metrics.size()); ++i) {
            auto *tile = new OverTimeTile(metrics.at(i), chartHeight, holder);
            m_tiles.append(tile);
            grid->addWidget(tile, i / columns, i % columns, Qt::AlignTop);
        }
        column->addWidget(holder);
    };
    addGrid(counts, 3, kTileCountChart);
    // Every rate gets a column of its own, so the number of columns is fixed once built. That is
    // why setMetrics compares the number of rates and not just the number of tiles.
    addGrid(rates, std::max(1, int(rates.size())), kTileRateChart);
    m_rateCount = rates.size();
}

bool FunnelOverTimeGrid::setMetrics(const QList<OverTimeMetric> &counts, const QList<OverTimeMetric> &rates)
{
    // The total alone would not do: 6 counts and 4 rates against 5 and 5 both make 10, but would
    // put a rate in a count's place.
    if (rates.size() != m_rateCount || counts.size() + rates.size() != m_tiles.size())
        return false;
    const QList<OverTimeMetric> metrics = counts + rates;
    // The title row is made with the tile: only a tile that keeps it can be fed.
    const auto sameTile = [](const OverTimeMetric &a, const OverTimeMetric &b) {
        return a.id == b.id && a.label == b.label && a.from == b.from && a.step == b.step;
    };
    // All tiles are checked before the first is fed, so a mismatch in the last place cannot leave
    // the grid half updated.
    for (qsizetype i = 0; i < metrics.size(); ++i) {
        if (!sameTile(m_tiles.at(i)->metric(), metrics.at(i)))
            return false;
    }
    for (qsizetype i = 0; i < metrics.size(); ++i) {
        // An unchanged metric is skipped, which spares its tile a repaint and new texts.
        if (!(m_tiles.at(i)->metric() == metrics.at(i)))
            m_tiles.at(i)->setMetric(metrics.at(i));
    }
    return true;
}

} // namespace velmora::overview
