#include "pages/abtests/ABPerformanceView.h"

#include "design/Fonts.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "service/DayStrings.h"
#include "pages/abtests/ABWidgets.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::abtests {

namespace {

constexpr double kAxisWidth = 38;
constexpr double kTopInset = 16;
constexpr double kBottomInset = 18; // room for the day labels

struct SeriesStyle
{
    QColor colour;
    chart::Stroke stroke;
};

std::optional<SeriesStyle> seriesStyle(const QString &series, const QString &treatment)
{
    if (series == kBeforeSeries)
        return SeriesStyle { RDColor::muted.color(0.55), { 1.5, {}, Qt::RoundCap, Qt::RoundJoin } };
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
    setFixedHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PerformanceChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(kAxisWidth, kTopInset, width() - kAxisWidth - 4, height() - kTopInset - kBottomInset);

    QDateTime first = m_points.first().date, last = first;
    double top = 0;
    for (const PerformancePoint &point : m_points) {
        first = std::min(first, point.date);
        last = std::max(last, point.date);
        if (std::isfinite(point.rate))
            top = std::max(top, point.rate);
    }
    if (m_start) {
        first = std::min(first, *m_start);
        last = std::max(last, *m_start);
    }
    const QList<double> ticks = chart::autoValues(0, top > 0 ? top * 1.1 : 0.01, 4);
    const double yTop = ticks.isEmpty() ? top : std::max(ticks.last(), top);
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
    for (const QString &series : { kBeforeSeries, kBothSeries, kOriginal, m_treatment }) {
        const std::optional<SeriesStyle> style = seriesStyle(series, m_treatment);
        QList<PerformancePoint> line = bySeries.value(series);
        if (!style || line.size() < 1)
            continue;
        std::stable_sort(line.begin(), line.end(), [](const auto &a, const auto &b) { return a.date < b.date; });
        QPolygonF polyline;
        for (const PerformancePoint &point : line) {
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
        const double left = std::min(at + 3, double(width()) - labelWidth);
        chart::drawLabel(painter, QRectF(left, 0, labelWidth, kTopInset - 2), QStringLiteral("Test starts"), labelFont,
            RDColor::muted.color(), Qt::AlignLeft | Qt::AlignVCenter);
    }
}

ABPerformanceView::ABPerformanceView(const PerformanceInput &input, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("performance"));
    auto *layout = bareColumn(this, 12);
    auto *variants = new QWidget;
    auto *variantsRow = bareRow(variants, 12);
    const QString treatment = input.test.treatments.value(0, QStringLiteral("Treatment"));
    variantsRow->addWidget(variantCard(input, kOriginal, true), 1, Qt::AlignTop);
    variantsRow->addWidget(variantCard(input, treatment, false), 1, Qt::AlignTop);
    layout->addWidget(variants);
    auto *charts = new QWidget;
    auto *chartsRow = bareRow(charts, 12);
    chartsRow->addWidget(metricCard(input, Metric::tapThrough), 1, Qt::AlignTop);
    chartsRow->addWidget(metricCard(input, Metric::conversion), 1, Qt::AlignTop);
    layout->addWidget(charts);
}

QWidget *ABPerformanceView::variantCard(const PerformanceInput &input, const QString &name, bool isOriginal)
{
    const ABVariant *own = nullptr;
    const ABVariant *original = nullptr;
    if (input.variants) {
        for (const ABVariant &variant : *input.variants) {
            if (!original && variant.isOriginal)
                original = &variant;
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

    auto *card = new QWidget;
    card->setObjectName(isOriginal ? QStringLiteral("variant-card-original") : QStringLiteral("variant-card-treatment"));
    m_cards.append(card);
    auto *layout = cardColumn(card, 8, 12);
    auto *header = new QWidget;
    auto *headerRow = bareRow(header, 6);
    headerRow->addWidget(new Dot(isOriginal ? kOriginalColour : kTreatmentColour, 8));
    headerRow->addWidget(makeText(name, 13, QFont::DemiBold, RDColor::ink), 0);
    headerRow->addStretch(1);
    headerRow->addWidget(makeText(caption, 11.5, QFont::Normal, RDColor::muted));
    layout->addWidget(header);

    auto *values = new QWidget;
    auto *valuesRow = bareRow(values, 18);
    for (Metric metric : { Metric::tapThrough, Metric::conversion }) {
        const std::optional<double> rate = rates[metric == Metric::tapThrough ? 0 : 1];
        auto *block = new QWidget;
        auto *blockLayout = bareColumn(block, 2);
        blockLayout->addWidget(makeText(metricTitle(metric), 11.5, QFont::Normal, RDColor::muted));
        auto *line = new QWidget;
        auto *lineRow = bareRow(line, 6);
        lineRow->addWidget(makeText(rate ? percentText(rate) : text::dash, 22, QFont::Bold, rate ? RDColor::ink : RDColor::muted, true),
            0, Qt::AlignBottom);
        if (!isOriginal && rate && original) {
            if (const auto base = variantRate(*original, metric)) {
                if (const auto change = pointChangeText(rate, base))
                    lineRow->addWidget(makeText(change->text, 11.5, QFont::DemiBold, toneDynamicColor(change->good), true), 0,
                        Qt::AlignBottom);
            }
        }
        lineRow->addStretch(1);
        blockLayout->addWidget(line);
        valuesRow->addWidget(block);
    }
    valuesRow->addStretch(1);
    layout->addWidget(values);
    return card;
}

QWidget *ABPerformanceView::metricCard(const PerformanceInput &input, Metric metric)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("metric-card"));
    m_cards.append(card);
    auto *layout = cardColumn(card, 6, 12);
    layout->addWidget(makeText(metricTitle(metric), 12.5, QFont::DemiBold, RDColor::secondary));
    const QList<PerformancePoint> points = input.points(metric);
    if (!hasEnoughDays(points)) {
        TextLabel *placeholder = makeText(QStringLiteral("Not enough days yet"), 12, QFont::Normal, RDColor::muted);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setMinimumHeight(150);
        layout->addWidget(placeholder);
        return card;
    }
    std::optional<QDateTime> start;
    if (const auto day = input.startDay())
        start = parseDay(*day, QTimeZone::utc());
    layout->addWidget(new PerformanceChart(points, start, input.test.treatments.value(0, QStringLiteral("Treatment"))));
    return card;
}

void ABPerformanceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QWidget *card : std::as_const(m_cards)) {
        QPainterPath path;
        path.addRoundedRect(QRectF(card->geometry().translated(card->parentWidget()->mapTo(this, QPoint()))), 12, 12);
        painter.fillPath(path, RDColor::page.color());
    }
}

} // namespace velmora::abtests
