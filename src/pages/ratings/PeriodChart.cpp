#include "pages/ratings/PeriodChart.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "pages/ratings/RatingsModel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora::ratings {

namespace {

constexpr double kPeriodAxisWidth = 36;
constexpr double kPeriodTopRoom = 18;
constexpr double kPeriodDateRow = 18;
constexpr double kPeriodPlotHeight = 150;

// A filled 7-point circle and its text: one item of the chart's legend.
class PeriodLegendDot final : public QWidget
{
public:
    PeriodLegendDot(DynamicColor colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedSize(7, 7);
    }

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

QWidget *periodLegendItem(DynamicColor colour, const QString &text, QWidget *parent, TextLabel **labelOut = nullptr)
{
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new PeriodLegendDot(colour, item), 0, Qt::AlignVCenter);
    auto *label = new TextLabel(text, uiFont(11), RDColor::secondary, item);
    label->setKeepsIdealWidth(true);
    row->addWidget(label);
    if (labelOut)
        *labelOut = label;
    return item;
}

} // namespace

PeriodChartPlot::PeriodChartPlot(PeriodChartModel model, QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    setFixedHeight(int(kPeriodPlotHeight));
    setMinimumWidth(160);
}

void PeriodChartPlot::setModel(PeriodChartModel model)
{
    m_model = std::move(model);
    update();
}

QRectF PeriodChartPlot::plotRect() const
{
    return QRectF(kPeriodAxisWidth, kPeriodTopRoom, std::max(1.0, width() - kPeriodAxisWidth - 2),
                  std::max(1.0, height() - kPeriodTopRoom - kPeriodDateRow));
}

void PeriodChartPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    std::int64_t most = 0;
    for (const PeriodBar &bar : m_model.bars)
        most = std::max(most, bar.added);
    QList<double> values = chart::autoValues(0, std::max<double>(1, double(most)), 3);
    const double top = std::max({1.0, double(most), values.isEmpty() ? 1.0 : values.last()});
    const chart::LinearScale y{0, top, plot.bottom(), plot.top()};
    const QFont axisFont = uiFont(10);
    const QColor axisColour = RDColor::muted.color();
    for (double value : values) {
        const double at = y.map(value);
        chart::drawHorizontalRule(painter, at, plot.left(), plot.right(), RDColor::border.color(), {1});
        chart::drawLabel(painter, QRectF(0, at - 8, kPeriodAxisWidth - 6, 16), wholeNumberText(value), axisFont, axisColour,
                         Qt::AlignRight | Qt::AlignVCenter);
    }

    const QFont captionFont = uiFont(11, QFont::Normal, 0, true);
    const QFont releaseFont = uiFont(11, QFont::Medium);
    if (!m_model.bars.empty()) {
        const auto [lo, hi] = std::minmax_element(m_model.bars.begin(), m_model.bars.end(),
                                                  [](const PeriodBar &a, const PeriodBar &b) { return a.date < b.date; });
        const QDateTime end = chart::addUnits(hi->date, m_model.unit);
        const chart::DateScale x{lo->date, end.isValid() ? end : hi->date, plot.left(), plot.right()};

        const chart::Stroke dashed{1, {3, 3}};
        for (const PeriodReleaseMark &mark : m_model.releases) {
            const double at = x.binMiddle(mark.date, m_model.unit);
            chart::drawVerticalRule(painter, at, plot.top(), plot.bottom(), RDColor::muted.color(0.8), dashed);
            // A release's version comes from outside: it is measured and drawn up to the kit's bound.
            const QString label = boundedText(mark.label);
            const QSizeF size(QFontMetricsF(releaseFont).horizontalAdvance(label) + 2, QFontMetricsF(releaseFont).height());
            const QRectF box = chart::placeAnnotation(QPointF(at, plot.top()), size, chart::AnnotationPosition::top, 2, QRectF(rect()));
            chart::drawLabel(painter, box, label, releaseFont, RDColor::secondary.color(), Qt::AlignCenter);
        }
        const QColor normal = ratingsColour().color();
        const QColor low = lowRatingColour().color();
        for (const PeriodBar &bar : m_model.bars) {
            const auto [x0, x1] = chart::barExtent(x.binStart(bar.date), x.binEnd(bar.date, m_model.unit));
            const double barTop = y.map(double(std::max<std::int64_t>(0, bar.added)));
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(x0, barTop), QPointF(x1, y.map(0))), 2, 2);
            painter.fillPath(path, bar.low ? low : normal);
            if (m_model.countLabels && bar.added > 0) {
                const QString text = plainIntegerText(bar.added);
                const QSizeF size(QFontMetricsF(captionFont).horizontalAdvance(text) + 2, QFontMetricsF(captionFont).height());
                const QRectF box = chart::placeAnnotation(QPointF((x0 + x1) / 2, barTop), size, chart::AnnotationPosition::top, 2,
                                                          QRectF(rect()));
                chart::drawLabel(painter, box, text, captionFont, RDColor::secondary.color(), Qt::AlignCenter);
            }
        }
        for (const PeriodAxisMark &mark : m_model.xMarks) {
            const double at = x.map(mark.date);
            if (at < plot.left() - 1 || at > plot.right() + 1)
                continue;
            const double w = QFontMetricsF(axisFont).horizontalAdvance(mark.label) + 4;
            const double left = std::clamp(at - w / 2, 0.0, std::max(0.0, width() - w));
            chart::drawLabel(painter, QRectF(left, plot.bottom() + 4, w, kPeriodDateRow - 4), mark.label, axisFont, axisColour,
                             Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    if (m_model.empty)
        chart::drawLabel(painter, plot, QStringLiteral("No new ratings in this period"), uiFont(12), RDColor::secondary.color(),
                         Qt::AlignCenter);
}

PeriodChart::PeriodChart(const PeriodRange &range, QWidget *parent)
    : QWidget(parent)
    , m_range(range)
{
    PeriodChartModel model = periodChartModel(range);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(std::nullopt, std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    QVBoxLayout *body = card->bodyLayout();
    m_header = new RDCardHeader(stepIconStyle(FunnelStep::pageViews, 26), QStringLiteral("New ratings each ") + model.unitWord,
                                std::nullopt, nullptr, card);
    body->addWidget(m_header);
    auto *legend = new QWidget(card);
    auto *legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(14);
    legendRow->addWidget(periodLegendItem(RDColor::muted, QStringLiteral("release ") + model.unitWord, legend, &m_unitLegend));
    legendRow->addWidget(periodLegendItem(lowRatingColour(), QStringLiteral("averaged under 4★"), legend));
    legendRow->addStretch();
    m_from = new TextLabel(model.from.value_or(QString()), uiFont(11), RDColor::secondary, legend);
    m_from->setKeepsIdealWidth(true);
    m_from->setVisible(model.from.has_value());
    legendRow->addWidget(m_from);
    m_plot = new PeriodChartPlot(std::move(model), card);
    body->addWidget(m_plot);
    body->addWidget(legend);
}

void PeriodChart::setInput(const PeriodRange &range)
{
    if (range == m_range)
        return;
    m_range = range;
    PeriodChartModel model = periodChartModel(range);
    RDCardHeader::Input header = m_header->input();
    header.title = QStringLiteral("New ratings each ") + model.unitWord;
    m_header->setInput(header);
    m_unitLegend->setText(QStringLiteral("release ") + model.unitWord);
    m_from->setText(model.from.value_or(QString()));
    showWhile(m_from, model.from.has_value());
    m_plot->setModel(std::move(model));
}

} // namespace velmora::ratings
