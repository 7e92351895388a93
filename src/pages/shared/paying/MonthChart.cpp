/*
 * Draws a stacked bar per month with marks for giveaways and releases, a legend, and a line of
 * text about one month. MonthChart::setInput passes the data to MonthBars, the legend and
 * MonthDescription. Pointer moves take the other path: MonthBars stores the hovered month and
 * emits hoverChanged, and refreshLine then writes that month's text. MonthDescription reserves the
 * height of the tallest line, so hovering does not move the layout.
 */
#include "pages/shared/paying/MonthChart.h"

#include "design/DistinctKey.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/RunsLabel.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/paying/MonthChartModel.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTexts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::paying {

namespace {

constexpr qreal kAxisWidth = 48;
constexpr qreal kAxisHeight = 18;
constexpr qreal kGiveawaySymbolSize = 11; // the caption-2 size
constexpr qreal kReleaseDotSize = 7;
constexpr qreal kAxisLabelGap = 8;

// Three round steps across the scale.
std::vector<double> axisValues(const MonthScale &scale)
{
    // For a scale from 0 to 1000 the raw step is 333.3 and the magnitude 100; 100, 200 and 250 are
    // too small, so the step is 500 and the lines fall at 0, 500 and 1000. As the step is not
    // below a third of the span, there are at most four lines.
    const double span = scale.high - scale.low;
    const double raw = span / 3;
    // The lower bound keeps log10 away from zero when the scale has no span.
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    double step = magnitude;
    for (double m : { 1.0, 2.0, 2.5, 5.0, 10.0 }) {
        step = m * magnitude;
        if (step >= raw)
            break;
    }
    std::vector<double> values;
    // Starts at the first multiple of the step inside the scale, so a scale from -200 to 700 gets
    // lines at 0 and 500. The small slack keeps a line at the very top from being lost to
    // rounding.
    for (double v = std::ceil(scale.low / step) * step; v <= scale.high + 1e-9; v += step)
        values.push_back(v);
    return values;
}


// One entry of the legend: a mark and its text.
class MonthLegendEntry final : public QWidget
{
public:
    MonthLegendEntry(QWidget *mark, const QString &text, QWidget *parent)
        : QWidget(parent)
        , m_text(new TextLabel(text, uiFont(11), RDColor::secondary, this))
    {
        auto *pair = new QHBoxLayout(this);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(4);
        // The entry takes over the mark, which callers create without a parent.
        mark->setParent(this);
        pair->addWidget(mark);
        pair->addWidget(m_text);
    }

    TextLabel *text() const { return m_text; }

private:
    TextLabel *m_text;
};

// Both the visible line and the hidden measuring go through here, so the reserved height is worked
// out from the same fonts and texts that are shown.
std::vector<RunsLabel::Run> runsOf(const MonthLine &line)
{
    return { { line.head, RDColor::ink, QFont::Medium }, { line.body, RDColor::secondary } };
}

} // namespace

MonthBars::MonthBars(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would do
    // nothing.
    setMouseTracking(true);
    setFixedHeight(170);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthBars::setInput(const Input &input)
{
    // No first-time flag is needed, as an input equal to the default one would paint the same.
    if (input == m_input)
        return;
    m_input = input;
    update();
}

QRectF MonthBars::plot() const
{
    // At the fixed height of 170 the plot runs from 14 to 152, leaving 14 above for marks and 18
    // below for month labels. The minimum of 1 keeps the band width above zero in a very narrow
    // widget.
    return QRectF(kAxisWidth, 14, std::max<qreal>(1, width() - kAxisWidth), std::max<qreal>(1, height() - 14 - kAxisHeight));
}

std::optional<QString> MonthBars::monthAt(qreal x) const
{
    const QRectF area = plot();
    if (m_input.data.months.empty() || x < area.left() || x >= area.right())
        return std::nullopt;
    const qreal band = area.width() / qreal(m_input.data.months.size());
    // With 12 months over a plot 480 wide a band is 40, so a pointer 95 into the plot gives 2.375,
    // index 2, the third month. The check below guards against rounding at the right edge.
    const auto index = std::size_t((x - area.left()) / band);
    return index < m_input.data.months.size() ? std::optional<QString>(m_input.data.months[index].month) : std::nullopt;
}

// The month is kept by its name and not its index, so it still points to the same month after new
// data. It is stored before the signal goes out, because refreshLine reads it back through hover.
void MonthBars::setHover(std::optional<QString> month)
{
    if (m_hover == month)
        return;
    m_hover = std::move(month);
    update();
    emit hoverChanged();
}

void MonthBars::mouseMoveEvent(QMouseEvent *event)
{
    setHover(monthAt(event->position().x()));
}

void MonthBars::leaveEvent(QEvent *)
{
    setHover(std::nullopt);
}

void MonthBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plot();
    const MonthScale scale = monthScale(m_input.data.months, m_input.paying);
    // Turns money into a y coordinate, which grows downwards: on a scale from 0 to 1000 a value of
    // 500 lands at 152 - 0.5 * 138 = 83. The scale's high must lie above its low, or this divides
    // by zero.
    const auto yOf = [&](double value) { return area.bottom() - (value - scale.low) / (scale.high - scale.low) * area.height(); };

    painter.setFont(uiFont(10));
    for (double value : axisValues(scale)) {
        const qreal y = yOf(value);
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(RDColor::muted.color());
        painter.drawText(QRectF(0, y - 8, kAxisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter, fixedMoneyText(0, value));
    }

    const std::size_t count = m_input.data.months.size();
    if (count == 0)
        return;
    const qreal band = area.width() / qreal(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RevMonth &month = m_input.data.months[i];
        const QRectF slot(area.left() + band * qreal(i), area.top(), band, area.height());
        // Painted before the segments, so the highlight stays behind the bar.
        if (m_hover && *m_hover == month.month)
            painter.fillRect(slot, RDColor::ink.color(0.06));
        const qreal barWidth = band * 0.7;
        const qreal x = slot.center().x() - barWidth / 2;
        painter.setPen(Qt::NoPen);
        for (const MonthSegment &segment : monthSegments(month, m_input.paying)) {
            painter.setBrush(m_input.colors.value(segment.planId, revenueGold).color());
            // The higher amount has the smaller y, so the rectangle starts there and its height is
            // low minus high.
            painter.drawRect(QRectF(x, yOf(segment.high), barWidth, yOf(segment.low) - yOf(segment.high)));
        }
        const MonthEvents events = monthEvents(m_input.data, month.month);
        if (!events.giveaways.empty() || !events.releases.empty()) {
            // The marks sit in a row centred 3 points above the bar's top (above 0 for a refunded month).
            const bool both = !events.giveaways.empty() && !events.releases.empty();
            // The row is 11 wide for a giveaway alone, 7 for a release alone, and 11 + 3 + 7 = 21
            // for both.
            const qreal rowWidth = (events.giveaways.empty() ? 0 : kGiveawaySymbolSize) + (both ? 3 : 0)
                + (events.releases.empty() ? 0 : kReleaseDotSize);
            const qreal rowHeight = events.giveaways.empty() ? kReleaseDotSize : kGiveawaySymbolSize;
            // The row's lower edge lies 3 above the bar: with the top at 83 and a row 11 high, the
            // centre is 83 - 3 - 5.5 = 74.5. A negative total counts as 0, so the marks stay above
            // the zero line.
            const qreal centreY = yOf(std::max(month.total, 0.0)) - 3 - rowHeight / 2;
            qreal mx = slot.center().x() - rowWidth / 2;
            if (!events.giveaways.empty()) {
                drawSymbol(painter, QStringLiteral("megaphone"),
                           QRectF(mx, centreY - kGiveawaySymbolSize / 2, kGiveawaySymbolSize, kGiveawaySymbolSize), kGiveawaySymbolSize,
                           RDColor::secondary.color());
                mx += kGiveawaySymbolSize + 3;
            }
            if (!events.releases.empty()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(RDColor::muted.color());
                painter.drawEllipse(QRectF(mx, centreY - kReleaseDotSize / 2, kReleaseDotSize, kReleaseDotSize));
            }
        }
    }
    // Month labels as automatic marks: every month while they fit, else every second, third… month,
    // never a label cut short.
    const QFontMetricsF metrics(painter.font());
    qreal widest = 0;
    // All labels are measured, not just those drawn, since which ones are drawn depends on the
    // widest.
    for (std::size_t i = 0; i < count; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(monthAxisLabel(m_input.data.months, i)));
    painter.setPen(RDColor::muted.color());
    for (std::size_t i : monthAxisMarks(count, widest + kAxisLabelGap, band)) {
        const QString text = monthAxisLabel(m_input.data.months, i);
        const qreal centre = area.left() + band * (qreal(i) + 0.5);
        const qreal half = metrics.horizontalAdvance(text) / 2 + 1;
        // Slides a label inwards if it would leave the widget. In a widget 528 wide the last of 12
        // months is centred at 508; a half width of 25 would start the text at 483, so it moves to
        // 478. The inner maximum keeps the clamp's bounds in order when the label is wider than
        // the widget.
        const qreal left = std::clamp(centre - half, 0.0, std::max(0.0, qreal(width()) - 2 * half));
        painter.drawText(QRectF(left, area.bottom() + 2, 2 * half, kAxisHeight - 2), Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

MonthChart::MonthChart(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(std::nullopt, std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    // The legend sits at the end of the title's line while both fit there, else below the title, where
    // it wraps onto as many lines as it needs.
    auto *head = new QWidget(card);
    auto *headLayout = new LeadBlockLayout(12, 0, head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setLeadAtEnd(true);
    auto *header = new RDCardHeader(stepIconStyle(FunnelStep::paying, 26), QStringLiteral("Proceeds by month"), std::nullopt, nullptr, head);
    headLayout->addWidget(header);
    headLayout->setBesideFrom(header->sizeHint().width());
    m_legend = new OneLineFlow(12, head);
    m_legend->flow()->addWidget(new MonthLegendEntry(new SymbolGlyph(QStringLiteral("megaphone"), kGiveawaySymbolSize, RDColor::secondary, nullptr),
                                                     QStringLiteral("Giveaway"), m_legend));
    m_legend->flow()->addWidget(new MonthLegendEntry(new LegendSwatch(RDColor::muted, true), QStringLiteral("Release"), m_legend));
    // Only the plan entries are keyed and change with the input; the two entries above are fixed.
    m_planEntries.setPlacer(listPlacer(m_legend->flow()));
    headLayout->addWidget(m_legend);
    card->bodyLayout()->addWidget(head);
    m_bars = new MonthBars(card);
    card->bodyLayout()->addWidget(m_bars);
    m_description = new MonthDescription(card);
    card->bodyLayout()->addWidget(m_description);
    connect(m_bars, &MonthBars::hoverChanged, this, &MonthChart::refreshLine);
}

void MonthChart::setInput(const Input &input)
{
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    // Hidden only while it has no months; otherwise it shows as its layout shows it.
    if (input.data.months.empty())
        hide();
    else if (m_hiddenEmpty)
        show();
    // Updated after the test above, which needs the previous value to tell whether this method did
    // the hiding.
    m_hiddenEmpty = input.data.months.empty();
    m_bars->setInput(input);
    refreshLegend(input.paying, input.colors);

    // Every month's text is handed over, not only the shown one, because any of them may come up
    // on hover.
    std::vector<std::vector<RunsLabel::Run>> lines;
    for (const RevMonth &month : m_input.data.months)
        lines.push_back(runsOf(monthLine(m_input.data, month)));
    m_description->setLines(std::move(lines));
    refreshLine();
}

void MonthChart::refreshLegend(const std::vector<RevPlan> &paying, const QHash<QString, DynamicColor> &colors)
{
    DistinctKeys keys;
    for (const RevPlan &plan : paying) {
        const QString key = keys.take(plan.id);
        // The same fallback as in MonthBars::paintEvent, so a plan without a colour looks alike in
        // legend and bar.
        const DynamicColor colour = colors.value(plan.id, revenueGold);
        auto *entry = static_cast<MonthLegendEntry *>(
            m_planEntries.ensure(key, [&] { return new MonthLegendEntry(new LegendSwatch(colour, false), plan.name, m_legend); }));
        // The function given to ensure serves only to create an entry; a kept one gets a changed
        // name or colour from these two calls.
        entry->text()->setText(plan.name);
        entry->findChild<LegendSwatch *>()->setColour(colour);
    }
    m_planEntries.reconcile(keys.list());
}

QString MonthChart::description() const
{
    return m_description->line()->text();
}

RunsLabel *MonthChart::line() const
{
    return m_description->line();
}

void MonthChart::refreshLine()
{
    if (m_input.data.months.empty()) {
        m_description->showRuns({});
        return;
    }
    // The last month is described unless a hovered one is found, which also covers a hovered month
    // that is absent from the new data.
    const RevMonth *focus = &m_input.data.months.back();
    if (const std::optional<QString> hover = m_bars->hover()) {
        for (const RevMonth &month : m_input.data.months) {
            if (month.month == *hover) {
                focus = &month;
                break;
            }
        }
    }
    m_description->showRuns(runsOf(monthLine(m_input.data, *focus)));
}

MonthDescription::MonthDescription(QWidget *parent)
    : QWidget(parent)
    , m_line(new RunsLabel(uiFont(11), this))
    , m_probe(new RunsLabel(uiFont(11), this))
{
    // Measures in the line's own font and style, never shown.
    m_probe->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MonthDescription::setLines(std::vector<std::vector<RunsLabel::Run>> lines)
{
    m_lines = std::move(lines);
    // The cached heights belong to the old texts.
    m_measured.clear();
    fitHeight();
}

// Returns the height of the tallest line at this width, found by putting each line in turn into
// the hidden probe. Results are cached by width, so repeated questions from a layout do not wrap
// every text again.
int MonthDescription::heightForWidth(int width) const
{
    if (const auto known = m_measured.constFind(width); known != m_measured.cend())
        return *known;
    int tallest = 0;
    for (const std::vector<RunsLabel::Run> &runs : m_lines) {
        m_probe->setRuns(runs);
        tallest = std::max(tallest, m_probe->heightForWidth(width));
    }
    m_measured.insert(width, tallest);
    return tallest;
}

void MonthDescription::fitHeight()
{
    // Measured at the width the block has; a new width measures again on its resize.
    const int tallest = heightForWidth(width() > 0 ? width() : m_line->sizeHint().width());
    // The minimum is tested too, as a height that happens to match may not be fixed yet. Skipping
    // an unchanged height also ends the round in which setFixedHeight causes a resize that calls
    // this method again.
    if (tallest != height() || minimumHeight() != tallest)
        setFixedHeight(tallest);
}

// The block keeps its height here; only the label inside it takes the height of the new text.
void MonthDescription::showRuns(std::vector<RunsLabel::Run> runs)
{
    m_line->setRuns(std::move(runs));
    m_line->setGeometry(0, 0, width(), m_line->heightForWidth(width()));
}

void MonthDescription::resizeEvent(QResizeEvent *)
{
    // The label is in no layout, so each resize has to place it by hand.
    m_line->setGeometry(0, 0, width(), m_line->heightForWidth(width()));
    fitHeight();
}

} // namespace velmora::paying
