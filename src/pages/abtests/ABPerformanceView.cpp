/*
 * Shows a test's rates as two variant cards above two chart cards and paints the chart lines
 * itself. The view builds its cards once and keeps pointers to the labels and charts in them; each
 * new input then runs through the fill methods, which take rates and points from the input and
 * write them into those same widgets. A chart is handed its points only when they cover at least
 * two days, and otherwise stays hidden behind a note. The rounded card backgrounds are painted by
 * the view underneath its children.
 */
#include "pages/abtests/ABPerformanceView.h"

#include "design/Fonts.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "pages/abtests/ABWidgets.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::abtests {

namespace {

// The strip left of the plot that holds the percentage labels, which end 6 pixels short of the
// plot's edge.
constexpr double kAxisWidth = 38;
// The strip above the plot, where the label of the start mark is written.
constexpr double kTopInset = 16;
constexpr double kBottomInset = 18; // room for the day labels

struct SeriesStyle
{
    QColor colour;
    chart::Stroke stroke;
};

// Gives no style for a name that is neither a fixed series nor the treatment passed in, and the
// chart then skips that line.
std::optional<SeriesStyle> seriesStyle(const QString &series, const QString &treatment)
{
    if (series == kBeforeSeries)
        return SeriesStyle { RDColor::muted.color(0.55), { 1.5, {}, Qt::RoundCap, Qt::RoundJoin } };
    // Flat caps, since round ones would lengthen each dash at both ends and eat into the gaps.
    if (series == kBothSeries)
        return SeriesStyle { RDColor::muted.color(), { 2.5, { 4, 3 }, Qt::FlatCap, Qt::RoundJoin } };
    if (series == kOriginal)
        return SeriesStyle { kOriginalColour.color(), { 2.5, {}, Qt::RoundCap, Qt::RoundJoin } };
    if (series == treatment)
        return SeriesStyle { kTreatmentColour.color(), { 2.5, {}, Qt::RoundCap, Qt::RoundJoin } };
    return std::nullopt;
}

// A card's column: its items `spacing` apart inside a margin.
QVBoxLayout *cardColumn(QWidget *owner, int spacing, int margin)
{
    QVBoxLayout *layout = bareColumn(owner, spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

} // namespace

bool hasEnoughDays(const QList<PerformancePoint> &points)
{
    // Points are dated at midnight UTC, so a day has one value in seconds however many series have
    // a point on it. The loop stops at the second distinct day.
    QSet<qint64> days;
    for (const PerformancePoint &point : points) {
        days.insert(point.date.toSecsSinceEpoch());
        if (days.size() >= 2)
            return true;
    }
    return false;
}

PerformanceChart::PerformanceChart(QList<PerformancePoint> points, std::optional<QDateTime> start, QString treatmentName,
    QWidget *parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_start(std::move(start))
    , m_treatment(std::move(treatmentName))
{
    // The same height as the placeholder in the card, so swapping one for the other does not make
    // the card jump.
    setFixedHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PerformanceChart::setPoints(QList<PerformancePoint> points, std::optional<QDateTime> start, QString treatmentName)
{
    // Unchanged data asks for no repaint.
    if (points == m_points && start == m_start && treatmentName == m_treatment)
        return;
    m_points = std::move(points);
    m_start = std::move(start);
    m_treatment = std::move(treatmentName);
    update();
}

// Needs at least one point, as the range starts from the first one. fillMetric keeps to this by
// hiding the chart whenever it passes an empty list, and a hidden widget gets no paint events.
void PerformanceChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(kAxisWidth, kTopInset, width() - kAxisWidth - 4, height() - kTopInset - kBottomInset);

    // The points come series by series and not in overall date order, so the range has to be
    // searched for and cannot be read off the two ends of the list.
    QDateTime first = m_points.first().date, last = first;
    double top = 0;
    for (const PerformancePoint &point : m_points) {
        first = std::min(first, point.date);
        last = std::max(last, point.date);
        if (std::isfinite(point.rate))
            top = std::max(top, point.rate);
    }
    // The start may lie outside the points' days, for example when all of them are before it;
    // widening the range keeps its rule inside the plot.
    if (m_start) {
        first = std::min(first, *m_start);
        last = std::max(last, *m_start);
    }
    // A tenth of headroom above the highest rate: a top of 0.05 asks for ticks up to 0.055. When
    // no rate is above zero, the axis runs to 0.01 so that it still has a height.
    const QList<double> ticks = chart::autoValues(0, top > 0 ? top * 1.1 : 0.01, 4);
    // The scale reaches the higher of the last tick and the highest rate, so neither falls above
    // the plot.
    const double yTop = ticks.isEmpty() ? top : std::max(ticks.last(), top);
    // Bottom comes before top because widget coordinates grow downwards: zero sits on the lower
    // edge.
    const chart::LinearScale y { 0, yTop > 0 ? yTop : 1, plot.bottom(), plot.top() };
    const chart::DateScale x { first, last, plot.left(), plot.right() };

    const QFont axisFont = chart::chartFont(10.5);
    for (double tick : ticks) {
        const double at = y.map(tick);
        chart::drawHorizontalRule(painter, at, plot.left(), plot.right(), RDColor::border.color(), { 1 });
        chart::drawLabel(painter, QRectF(0, at - 7, kAxisWidth - 6, 14), percentText(tick), axisFont, RDColor::muted.color(),
            Qt::AlignRight | Qt::AlignVCenter);
    }

    for (const QDateTime &tick : chart::autoDateValues(first, last, 4)) {
        const double at = x.map(tick);
        chart::drawLabel(painter, QRectF(at - 30, plot.bottom() + 3, 60, 14), QLocale().toString(tick.date(), QStringLiteral("MMM d")),
            axisFont, RDColor::muted.color(), Qt::AlignCenter);
    }

    // Each series is one line through its points in date order.
    QMap<QString, QList<PerformancePoint>> bySeries;
    for (const PerformancePoint &point : m_points)
        bySeries[point.series].append(point);
    // The order here is the painting order, so the treatment's line lies over the original's and
    // both lie over the app's lines. A series without points gives an empty list and is passed
    // over.
    for (const QString &series : { kBeforeSeries, kBothSeries, kOriginal, m_treatment }) {
        const std::optional<SeriesStyle> style = seriesStyle(series, m_treatment);
        QList<PerformancePoint> line = bySeries.value(series);
        if (!style || line.size() < 1)
            continue;
        // Needed because the point joining the two app lines is appended last although it has the
        // earliest date of its series; unsorted, the dashed line would run back to the left.
        std::stable_sort(line.begin(), line.end(), [](const auto &a, const auto &b) { return a.date < b.date; });
        QPolygonF polyline;
        for (const PerformancePoint &point : line) {
            // A rate that is not finite is left out, and the line then runs straight between its
            // neighbours.
            if (std::isfinite(point.rate))
                polyline.append(QPointF(x.map(point.date), y.map(point.rate)));
        }
        chart::strokePolyline(painter, polyline, style->colour, style->stroke);
    }

    if (m_start) {
        const double at = x.map(*m_start);
        chart::drawVerticalRule(painter, at, plot.top(), plot.bottom(), RDColor::muted.color(), { 1, { 2, 3 } });
        const QFont labelFont = chart::chartFont(10.5);
        const double labelWidth = QFontMetricsF(labelFont).horizontalAdvance(QStringLiteral("Test starts")) + 2;
        // The label stands just right of the rule unless it would pass the widget's edge. With a
        // width of 240, a label of 60 and the rule at 200, it starts at 180 and not at 203.
        const double left = std::min(at + 3, double(width()) - labelWidth);
        chart::drawLabel(painter, QRectF(left, 0, labelWidth, kTopInset - 2), QStringLiteral("Test starts"), labelFont,
            RDColor::muted.color(), Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// The cards have to exist before the fill loops run: variantCard and metricCard store the label
// and chart pointers that fillVariant and fillMetric write through. The stretch of 1 on both cards
// of a row gives them equal shares of the width.
ABPerformanceView::ABPerformanceView(const PerformanceInput &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    setObjectName(QStringLiteral("performance"));
    auto *layout = bareColumn(this, 12);
    auto *variants = new QWidget;
    auto *variantsRow = bareRow(variants, 12);
    variantsRow->addWidget(variantCard(true), 1, Qt::AlignTop);
    variantsRow->addWidget(variantCard(false), 1, Qt::AlignTop);
    layout->addWidget(variants);
    auto *charts = new QWidget;
    auto *chartsRow = bareRow(charts, 12);
    chartsRow->addWidget(metricCard(Metric::tapThrough), 1, Qt::AlignTop);
    chartsRow->addWidget(metricCard(Metric::conversion), 1, Qt::AlignTop);
    layout->addWidget(charts);
    for (const VariantCells &cells : m_variants)
        fillVariant(cells);
    for (const MetricCells &cells : m_metrics)
        fillMetric(cells);
}

void ABPerformanceView::setInput(const PerformanceInput &input)
{
    // The comparison covers the whole input, its time included, so a later time alone fills the
    // cards again.
    if (input == m_input)
        return;
    m_input = input;
    for (const VariantCells &cells : m_variants)
        fillVariant(cells);
    for (const MetricCells &cells : m_metrics)
        fillMetric(cells);
}

// A variant's card: its dot, name and caption, then its two rates, the treatment's with its change.
QWidget *ABPerformanceView::variantCard(bool isOriginal)
{
    // Slot 0 is the original and slot 1 the treatment. Within a slot, index 0 is tap-through and 1
    // is conversion, the order fillVariant uses too.
    VariantCells &cells = m_variants[isOriginal ? 0 : 1];
    cells.isOriginal = isOriginal;
    auto *card = new QWidget;
    card->setObjectName(isOriginal ? QStringLiteral("variant-card-original") : QStringLiteral("variant-card-treatment"));
    // Registers the card for paintEvent, which draws the background of each widget in this list.
    m_cards.append(card);
    auto *layout = cardColumn(card, 8, 12);
    auto *header = new QWidget;
    auto *headerRow = bareRow(header, 6);
    headerRow->addWidget(new Dot(isOriginal ? kOriginalColour : kTreatmentColour, 8));
    cells.name = makeText(QString(), 13, QFont::DemiBold, RDColor::ink);
    headerRow->addWidget(cells.name, 0);
    headerRow->addStretch(1);
    cells.caption = makeText(QString(), 11.5, QFont::Normal, RDColor::muted);
    headerRow->addWidget(cells.caption);
    layout->addWidget(header);

    auto *values = new QWidget;
    auto *valuesRow = bareRow(values, 18);
    for (Metric metric : { Metric::tapThrough, Metric::conversion }) {
        const int at = metric == Metric::tapThrough ? 0 : 1;
        auto *block = new QWidget;
        auto *blockLayout = bareColumn(block, 2);
        blockLayout->addWidget(makeText(metricTitle(metric), 11.5, QFont::Normal, RDColor::muted));
        auto *line = new QWidget;
        auto *lineRow = bareRow(line, 6);
        cells.rates[at] = makeText(QString(), 22, QFont::Bold, RDColor::ink, true);
        lineRow->addWidget(cells.rates[at], 0, Qt::AlignBottom);
        cells.changes[at] = makeText(QString(), 11.5, QFont::DemiBold, RDColor::muted, true);
        // Stays hidden until fillVariant has a change to show.
        cells.changes[at]->setVisible(false);
        lineRow->addWidget(cells.changes[at], 0, Qt::AlignBottom);
        lineRow->addStretch(1);
        blockLayout->addWidget(line);
        valuesRow->addWidget(block);
    }
    valuesRow->addStretch(1);
    layout->addWidget(values);
    return card;
}

// Picks the card's variant, works out its two rates and writes them with a caption telling where
// they come from. Every label is set on each call, or hidden, so nothing of an earlier input stays
// visible.
void ABPerformanceView::fillVariant(const VariantCells &cells)
{
    const PerformanceInput &input = m_input;
    const bool isOriginal = cells.isOriginal;
    const QString name = isOriginal ? kOriginal : input.test.treatments.value(0, QStringLiteral("Treatment"));
    const ABVariant *own = nullptr;
    const ABVariant *original = nullptr;
    if (input.variants) {
        for (const ABVariant &variant : *input.variants) {
            // The original is looked up for the treatment's card as well, since the change is
            // measured against it.
            if (!original && variant.isOriginal)
                original = &variant;
            // The original is known by its flag alone. A treatment must also carry the first
            // treatment's name, so that a second treatment's numbers do not end up on this card.
            if (!own && variant.isOriginal == isOriginal && (isOriginal || variant.name == name))
                own = &variant;
        }
    }
    std::optional<double> rates[2];
    QString caption;
    if (own) {
        rates[0] = variantRate(*own, Metric::tapThrough);
        rates[1] = variantRate(*own, Metric::conversion);
        caption = QStringLiteral("So far");
    } else if (isOriginal) {
        // The app's baseline stands in for the original only while no split is known. With a
        // variant list that lacks an original, both rates stay empty and show as dashes.
        if (!input.variants) {
            if (const auto baseline = input.baselineRates()) {
                rates[0] = baseline->first;
                rates[1] = baseline->second;
            }
        }
        caption = QStringLiteral("4 weeks before the test");
    } else {
        caption = QStringLiteral("Waiting for Apple's split");
    }
    cells.name->setText(name);
    cells.caption->setText(caption);
    for (Metric metric : { Metric::tapThrough, Metric::conversion }) {
        const int at = metric == Metric::tapThrough ? 0 : 1;
        const std::optional<double> rate = rates[at];
        cells.rates[at]->setText(rate ? percentText(rate) : text::dash);
        cells.rates[at]->setColour(rate ? RDColor::ink : RDColor::muted);
        std::optional<ChangeResult> change;
        // A change needs the rate on both sides. If the original has page views but no
        // impressions, its tap-through is missing and just the conversion change can be shown.
        if (!isOriginal && rate && original) {
            if (const auto base = variantRate(*original, metric))
                change = pointChangeText(rate, base);
        }
        if (change) {
            cells.changes[at]->setText(change->text);
            cells.changes[at]->setColour(toneDynamicColor(change->good));
        }
        // Set on every fill, so a change from an earlier input disappears when the new one has
        // none.
        cells.changes[at]->setVisible(change.has_value());
    }
}

// A rate's card: its title, then its chart or, with under two days of points, a note saying so.
QWidget *ABPerformanceView::metricCard(Metric metric)
{
    MetricCells &cells = m_metrics[metric == Metric::tapThrough ? 0 : 1];
    cells.metric = metric;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("metric-card"));
    m_cards.append(card);
    auto *layout = cardColumn(card, 6, 12);
    layout->addWidget(makeText(metricTitle(metric), 12.5, QFont::DemiBold, RDColor::secondary));
    cells.placeholder = makeText(QStringLiteral("Not enough days yet"), 12, QFont::Normal, RDColor::muted);
    cells.placeholder->setAlignment(Qt::AlignCenter);
    // Matches the chart's fixed height.
    cells.placeholder->setMinimumHeight(150);
    layout->addWidget(cells.placeholder);
    // Starts without points; fillMetric gives it its data and decides whether it is shown.
    cells.chart = new PerformanceChart({}, std::nullopt, QString());
    layout->addWidget(cells.chart);
    return card;
}

void ABPerformanceView::fillMetric(const MetricCells &cells)
{
    QList<PerformancePoint> points = m_input.points(cells.metric);
    const bool enough = hasEnoughDays(points);
    // Exactly one of the note and the chart is visible.
    cells.placeholder->setVisible(!enough);
    cells.chart->setVisible(enough);
    // The points are moved out only after they were counted. With too few days the chart gets an
    // empty list, which also drops the lines it held before.
    cells.chart->setPoints(enough ? std::move(points) : QList<PerformancePoint>(), m_input.startInstant(),
        m_input.test.treatments.value(0, QStringLiteral("Treatment")));
}

void ABPerformanceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A card's geometry is relative to the row widget that holds it, so it is shifted by that
    // row's origin in this view. A card at (0, 0) in a row that begins at y 112 is painted at y
    // 112.
    for (const QWidget *card : std::as_const(m_cards)) {
        QPainterPath path;
        path.addRoundedRect(QRectF(card->geometry().translated(card->parentWidget()->mapTo(this, QPoint()))), 12, 12);
        painter.fillPath(path, RDColor::page.color());
    }
}

} // namespace velmora::abtests
