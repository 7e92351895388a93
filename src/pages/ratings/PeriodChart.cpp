/*
 * Draws new ratings over time as bars, with release lines, labels and a legend, inside a card.
 * PeriodChart turns a range into a model, writes its words into the header and legend and moves it
 * into the plot. The plot stores no geometry: layoutScene() derives it from the model and the
 * current size, and painting, the accessible targets and the label queries each call it, so they
 * agree on where things are. Labels are placed in order of importance, and a second layout pass
 * with more room on top runs if a release version finds no place.
 */
#include "pages/ratings/PeriodChart.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/PaintedTargets.h"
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

// The room kept around the bars: 36 on the left for the axis numbers, 18 above for counts and
// versions, 18 below for dates. The last value is the height of the whole widget, so the plot
// itself is 150 − 18 − 18 = 114 high.
constexpr double kPeriodAxisWidth = 36;
constexpr double kPeriodTopRoom = 18;
constexpr double kPeriodDateRow = 18;
constexpr double kPeriodPlotHeight = 150;

QFont periodCaptionFont()
{
    return uiFont(11, QFont::Normal, 0, true);
}

QFont periodReleaseFont()
{
    return uiFont(11, QFont::Medium);
}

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

// The item owns its label; labelOut lends the pointer to a caller that has to change the text
// later.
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
    , m_targets(new PaintedTargets(this, {}))
{
    setFixedHeight(int(kPeriodPlotHeight));
    setMinimumWidth(160);
    // The bars' nodes come with the first resize, which every widget gets before it is first shown.
}

void PeriodChartPlot::setModel(PeriodChartModel model)
{
    m_model = std::move(model);
    // While a resize is pending the size is not final, and resizeEvent() will build the targets
    // from the new model anyway.
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        refreshTargets();
    update();
}

void PeriodChartPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshTargets();
}

// Rebuilds the accessible node of each bar. Without bars the scene has no x scale, and the empty
// list set at the end clears the old nodes.
void PeriodChartPlot::refreshTargets()
{
    std::vector<PaintedTarget> targets;
    const Scene scene = layoutScene();
    if (scene.x) {
        targets.reserve(m_model.bars.size());
        for (const PeriodBar &bar : m_model.bars) {
            const auto [x0, x1] = chart::barExtent(scene.x->binStart(bar.date), scene.x->binEnd(bar.date, m_model.unit));
            PaintedTarget target;
            // The bar's date is the key, so a node can be matched to the same bar after a refill.
            target.key = bar.date.toString(Qt::ISODate);
            // Spans the full height of the plot rather than the bar, so a period with no ratings
            // still has a target with an area.
            target.rect = QRectF(QPointF(x0, scene.plot.top()), QPointF(x1, scene.plot.bottom())).toAlignedRect();
            target.name = periodBarName(bar, m_model.unit);
            target.role = QAccessible::StaticText;
            target.pressable = false;
            targets.push_back(std::move(target));
        }
    }
    m_targets->setTargets(std::move(targets));
}

QRectF PeriodChartPlot::plotRect() const
{
    // Goes through the full layout because the top edge depends on whether the versions needed a
    // second row.
    return layoutScene().plot;
}

QRectF PeriodChartPlot::plotRectBelow(double topRoom) const
{
    // A widget 400 wide gives a plot of 400 − 36 − 2 = 362. The lower bound of 1 keeps the plot
    // from vanishing or turning inside out in a very small widget.
    return QRectF(kPeriodAxisWidth, topRoom, std::max(1.0, width() - kPeriodAxisWidth - 2),
                  std::max(1.0, height() - topRoom - kPeriodDateRow));
}

PeriodChartPlot::Scene PeriodChartPlot::layoutScene() const
{
    const QFontMetricsF axisMetrics(uiFont(10));
    const QFontMetricsF captionMetrics(periodCaptionFont());
    const QFontMetricsF releaseMetrics(periodReleaseFont());
    std::int64_t most = 0;
    for (const PeriodBar &bar : m_model.bars)
        most = std::max(most, bar.added);
    // The axis starts at 0 and reaches at least 1, so a chart of zeros still has a scale. Its top
    // is the larger of the busiest bar and the last grid value: with 7 and 8 it is 8, and both fit
    // in the plot.
    const QList<double> values = chart::autoValues(0, std::max<double>(1, double(most)), 3);
    const double top = std::max({1.0, double(most), values.isEmpty() ? 1.0 : values.last()});
    const QRectF bounds(rect());

    // The counts over the bars and the dates come first; a release's version moves up a row from a
    // label it would run into, and the plot gives up that row only when a version needs it.
    const auto sceneBelow = [&](double topRoom) {
        Scene scene;
        scene.plot = plotRectBelow(topRoom);
        scene.top = top;
        const QRectF &plot = scene.plot;
        const chart::LinearScale y{0, top, plot.bottom(), plot.top()};
        scene.gridValues = values;
        for (double value : values) {
            const QString text = wholeNumberText(value);
            const Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
            // A box 16 high centred on the grid line, ending at 30, which leaves 6 before the
            // plot.
            const QRectF box(0, y.map(value) - 8, kPeriodAxisWidth - 6, 16);
            scene.labels.append({{chart::alignedTextRect(box, axisMetrics.horizontalAdvance(text) + 2, alignment), text,
                                  chart::LabelRole::axis},
                                 alignment});
        }
        // Without bars the grid and its numbers remain, while the x scale stays unset and no dates
        // or releases are laid out.
        if (m_model.bars.empty())
            return scene;
        // The bars are searched for their first and last date, so they need not be sorted.
        const auto [lo, hi] = std::minmax_element(m_model.bars.begin(), m_model.bars.end(),
                                                  [](const PeriodBar &a, const PeriodBar &b) { return a.date < b.date; });
        // The scale ends one unit after the start of the last bar, which gives that bar its full
        // width: daily bars from the 1st to the 7th need an axis up to the 8th. If that date is
        // invalid, the last start serves as the end.
        const QDateTime end = chart::addUnits(hi->date, m_model.unit);
        scene.x = chart::DateScale{lo->date, end.isValid() ? end : hi->date, plot.left(), plot.right()};

        QList<QRectF> counts;
        QList<QString> countTexts;
        if (m_model.countLabels) {
            for (const PeriodBar &bar : m_model.bars) {
                // A bar of zero or of removed ratings has no height and gets no count. Skipping it
                // in both lists at once keeps the texts at the same index as their rectangles.
                if (bar.added <= 0)
                    continue;
                const auto [x0, x1] = chart::barExtent(scene.x->binStart(bar.date), scene.x->binEnd(bar.date, m_model.unit));
                const QString text = plainIntegerText(bar.added);
                const QSizeF size(captionMetrics.horizontalAdvance(text) + 2, captionMetrics.height());
                counts.append(chart::placeAnnotation(QPointF((x0 + x1) / 2, y.map(double(bar.added))), size,
                                                     chart::AnnotationPosition::top, 2, bounds));
                countTexts.append(text);
            }
        }
        QList<QRectF> dates;
        QList<QString> dateTexts;
        for (const PeriodAxisMark &mark : m_model.xMarks) {
            const double at = scene.x->map(mark.date);
            // Marks outside the plot are dropped, with one pixel of slack at each edge.
            if (at < plot.left() - 1 || at > plot.right() + 1)
                continue;
            const double w = axisMetrics.horizontalAdvance(mark.label) + 4;
            // Centres the date on its mark but holds it inside the widget. In a width of 400, a
            // label 40 wide at 390 would start at 370 and is moved to 360. One wider than the
            // widget starts at 0.
            const double left = std::clamp(at - w / 2, 0.0, std::max(0.0, width() - w));
            dates.append(QRectF(left, plot.bottom() + 4, w, kPeriodDateRow - 4));
            dateTexts.append(mark.label);
        }
        // The rectangles already in use, beginning with the axis numbers. Each later group is
        // placed against this list and then added to it.
        QList<QRectF> taken;
        for (const chart::AlignedLabel &label : std::as_const(scene.labels))
            taken.append(label.placed.rect);
        // Neighbouring counts of narrow bars and dates of a crowded axis: one that would run into the one
        // before it is left out.
        const auto keep = [&](const QList<QRectF> &rects, const QList<QString> &texts, chart::LabelRole role, Qt::Alignment alignment) {
            // One result per rectangle, in the same order, which is what lets the index find the
            // text. A label left out has no value.
            const QList<std::optional<QRectF>> kept = chart::keepClearLabels(rects, taken);
            for (qsizetype i = 0; i < kept.size(); ++i) {
                if (!kept[i])
                    continue;
                taken.append(*kept[i]);
                scene.labels.append({{*kept[i], texts[i], role}, alignment});
            }
        };
        // The order sets the priority: counts are placed before dates, and the versions below have
        // to make way for both.
        keep(counts, countTexts, chart::LabelRole::value, Qt::AlignCenter);
        keep(dates, dateTexts, chart::LabelRole::axis, Qt::AlignHCenter | Qt::AlignTop);

        QList<chart::MarkLabel> versions;
        QList<QString> versionTexts;
        for (const PeriodReleaseMark &mark : m_model.releases) {
            const double at = scene.x->binMiddle(mark.date, m_model.unit);
            // Recorded whether or not the version finds a place, so the dashed line of a release
            // is drawn even without its text.
            scene.releaseX.append(at);
            // A release's version comes from outside: it is measured and drawn up to the kit's bound.
            const QString label = boundedText(mark.label);
            versions.append({at, QSizeF(releaseMetrics.horizontalAdvance(label) + 2, releaseMetrics.height())});
            versionTexts.append(label);
        }
        // The versions sit just above the plot. A second row is offered when the caller passed
        // more than the usual top room, so the extra height and the extra row go together.
        const chart::MarkLabelRows rows{bounds, plot.top() - 2, topRoom > kPeriodTopRoom ? 2 : 1, 0, chart::LabelClash::raise};
        const QList<std::optional<QRectF>> placed = chart::placeMarkLabels(versions, rows, taken);
        for (qsizetype i = 0; i < placed.size(); ++i) {
            if (placed[i])
                scene.labels.append({{*placed[i], versionTexts[i], chart::LabelRole::mark}, Qt::AlignCenter});
            else
                scene.versionsLeftOut = true;
        }
        return scene;
    };
    // The first pass uses the normal top room. If it left a version out, everything is laid out
    // again, since a lower plot top moves the bars, counts and grid too. With a text height of
    // 13.2 the room grows from 18 to 32 and the plot shrinks from 114 to 100. The second result
    // stands even if a version is still missing.
    Scene scene = sceneBelow(kPeriodTopRoom);
    if (scene.versionsLeftOut)
        scene = sceneBelow(kPeriodTopRoom + std::ceil(releaseMetrics.height()));
    return scene;
}

QList<chart::PlacedLabel> PeriodChartPlot::placedLabels() const
{
    return chart::placedOf(layoutScene().labels);
}

void PeriodChartPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Scene scene = layoutScene();
    const QRectF &plot = scene.plot;
    // The same scale as in layoutScene(). A different one would part the bars and grid lines from
    // the labels placed there.
    const chart::LinearScale y{0, scene.top, plot.bottom(), plot.top()};
    for (double value : scene.gridValues)
        chart::drawHorizontalRule(painter, y.map(value), plot.left(), plot.right(), RDColor::border.color(), {1});

    // Release lines are drawn before the bars, so a bar covers its part of the line; the labels
    // come last, over both.
    const chart::Stroke dashed{1, {3, 3}};
    for (const double at : scene.releaseX)
        chart::drawVerticalRule(painter, at, plot.top(), plot.bottom(), RDColor::muted.color(0.8), dashed);
    if (scene.x) {
        const QColor normal = ratingsColour().color();
        const QColor low = lowRatingColour().color();
        for (const PeriodBar &bar : m_model.bars) {
            const auto [x0, x1] = chart::barExtent(scene.x->binStart(bar.date), scene.x->binEnd(bar.date, m_model.unit));
            // A negative count is drawn as zero, which keeps the bar from reaching below the base
            // line.
            const double barTop = y.map(double(std::max<std::int64_t>(0, bar.added)));
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(x0, barTop), QPointF(x1, y.map(0))), 2, 2);
            painter.fillPath(path, bar.low ? low : normal);
        }
    }
    const QFont axisFont = uiFont(10);
    const QFont captionFont = periodCaptionFont();
    const QFont releaseFont = periodReleaseFont();
    for (const chart::AlignedLabel &label : scene.labels) {
        const bool axis = label.placed.role == chart::LabelRole::axis;
        // The fonts have to match those layoutScene() measured with for each role, or the texts
        // would not fit their rectangles.
        const QFont &font = axis ? axisFont : label.placed.role == chart::LabelRole::value ? captionFont : releaseFont;
        chart::drawLabel(painter, label.placed.rect, label.placed.text, font,
                         axis ? RDColor::muted.color() : RDColor::secondary.color(), label.alignment);
    }
    // Written across the middle of the plot, over whatever grid was drawn.
    if (m_model.empty)
        chart::drawLabel(painter, plot, QStringLiteral("No new ratings in this period"), uiFont(12), RDColor::secondary.color(),
                         Qt::AlignCenter);
}

PeriodChart::PeriodChart(const PeriodRange &range, QWidget *parent)
    : QWidget(parent)
    , m_range(range)
{
    // Worked out before the widgets because the header and legend take their words from it. It is
    // moved into the plot further down, so any new use of it belongs above that move.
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
    // The plot goes in above the legend, although the legend is built first, while the model can
    // still be read.
    body->addWidget(m_plot);
    body->addWidget(legend);
}

void PeriodChart::setInput(const PeriodRange &range)
{
    if (range == m_range)
        return;
    m_range = range;
    PeriodChartModel model = periodChartModel(range);
    // Starts from the header's current input and replaces just the title, so its other settings
    // carry over.
    RDCardHeader::Input header = m_header->input();
    header.title = QStringLiteral("New ratings each ") + model.unitWord;
    m_header->setInput(header);
    m_unitLegend->setText(QStringLiteral("release ") + model.unitWord);
    m_from->setText(model.from.value_or(QString()));
    showWhile(m_from, model.from.has_value());
    // Last, because the move empties the model that the texts above are read from.
    m_plot->setModel(std::move(model));
}

} // namespace velmora::ratings
