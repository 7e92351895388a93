/*
 * Shows the paying timeline as a row of chips, a chart with its legend and a table, with chart and
 * table filtered by the one kind picked on the chips. The section owns the input and the pick. New
 * input first updates the chips and the legend, then makes or retires the chart, and last goes
 * through refresh, which filters the events and hands them on; a click on a chip needs just that
 * last step. The chart works out lanes and dots when its input changes and keeps the hovered
 * instant, which painting turns into a day.
 */
#include "pages/shared/paying/PayingTimelineSection.h"

#include "design/StaticLines.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/CrossFade.h"
#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LinkPointer.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/chart/ChartCallout.h"
#include "design/chart/ChartLabels.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "service/CountryFlag.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::paying {

namespace {

constexpr int kPayChipPadding = 12;
constexpr qreal kPaySwatch = 9;
constexpr double kPayAxisHeight = 18;
constexpr double kPayTopInset = 6;
constexpr std::size_t kPayHoverRows = 8;

// The labels lie on top of a button: with mouse events passed through, a press on the text still
// reaches the chip.
TextLabel *payInert(TextLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A round swatch and a title: one entry of the chart's legend.
class PayLegendEntry final : public QWidget
{
public:
    PayLegendEntry(CustomerKind kind, QWidget *parent)
        : QWidget(parent)
        , m_kind(kind)
    {
        auto *row = bareRow(this, 5);
        // Room for the swatch that paintEvent draws at the left edge, 9 wide, and the gap of 5
        // after it; change the two together.
        row->addSpacing(9 + 5);
        row->addWidget(new TextLabel(customerKindTimelineTitle(kind), uiFont(12), RDColor::secondary, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(customerKindTimelineColor(m_kind).color());
        painter.drawEllipse(QRectF(0, (height() - 9) / 2.0, 9, 9));
    }

private:
    CustomerKind m_kind;
};

} // namespace

// Lays out the labels empty and leaves the figures to setEvents, which has to come last because it
// writes to these labels and adds lines through the placer set here.
PayKindChip::PayKindChip(CustomerKind kind, const std::vector<RevEvent> &events, QWidget *parent)
    : PickButton(true, parent)
    , m_kind(kind)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    linkPointer(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPayChipPadding, kPayChipPadding, kPayChipPadding, kPayChipPadding);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addSpacing(int(kPaySwatch) + 6); // the swatch is painted here; no spacing is added beside a spacer
    m_title = payInert(new TextLabel(customerKindTimelineTitle(kind), uiFont(13, QFont::DemiBold), RDColor::ink, this));
    head->addWidget(m_title, 1);
    column->addLayout(head);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(6);
    m_started = payInert(new TextLabel(QString(), uiFont(26, QFont::Bold, 0, true), RDColor::ink, this));
    m_started->setKeepsIdealWidth(true);
    figures->addWidget(m_started, 0, Qt::AlignBottom);
    m_lost = payInert(new TextLabel(QString(), uiFont(17, QFont::DemiBold, 0, true), RDColor::bad, this));
    m_lost->setKeepsIdealWidth(true);
    figures->addWidget(m_lost, 0, Qt::AlignBottom);
    figures->addStretch(1);
    column->addLayout(figures);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_lines.setPlacer(boxPlacer(lines));
    column->addLayout(lines);
    column->addStretch(1);
    setEvents(events);
}

// Serves the first fill and later updates alike, so nothing may stay behind from the events
// before: the loss is hidden when it is zero, and lines without a count are left out of the final
// key list.
void PayKindChip::setEvents(const std::vector<RevEvent> &events)
{
    const std::vector<KindStat> stats = kindStats(events, m_kind);
    const qint64 starts = kindStarts(events, m_kind);
    m_started->setText(QStringLiteral("+") + plainIntegerText(starts));
    const bool plans = m_kind == CustomerKind::monthly || m_kind == CustomerKind::annual;
    // For a plan kind the last tally is read as the people lost, so kindStats has to keep it in
    // last place. 12 starts and 3 lost show as +12 and −3.
    const bool lost = plans && !stats.empty() && stats.back().count > 0;
    m_lost->setText(lost ? QStringLiteral("\u2212") + plainIntegerText(stats.back().count) : QString());
    m_lost->setVisible(lost);

    // The first line of trials and lifetimes is the big number already.
    const std::size_t first = plans ? 0 : 1;
    DistinctKeys keys;
    for (std::size_t i = first; i < stats.size(); ++i) {
        if (stats[i].count <= 0)
            continue;
        const QString key = keys.take(stats[i].label);
        // The maker runs for a new key alone. A kept line gets a new count and colour; its label
        // can stay because the key is made from it.
        QWidget *line = m_lines.ensure(key, [&] {
            auto *made = new QWidget(this);
            made->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *row = bareRow(made, 4);
            auto *count = payInert(new TextLabel(QString(), uiFont(12, QFont::DemiBold, 0, true), RDColor::ink, made));
            count->setObjectName(QStringLiteral("count"));
            count->setKeepsIdealWidth(true);
            row->addWidget(count);
            row->addWidget(payInert(new TextLabel(stats[i].label, uiFont(12), RDColor::secondary, made)), 1);
            return made;
        });
        // Found by object name, since a kept line was built in an earlier call; the name has to
        // match the one given above.
        auto *count = line->findChild<TextLabel *>(QStringLiteral("count"));
        count->setText(plainIntegerText(stats[i].count));
        count->setColour(stats[i].color.value_or(RDColor::ink));
    }
    m_lines.reconcile(keys.list());
    setAccessibleName(customerKindTimelineTitle(m_kind) + QStringLiteral(", ") + plainIntegerText(starts) + QStringLiteral(" started"));
}

void PayKindChip::setPick(std::optional<CustomerKind> pick)
{
    // An empty pick equals no kind, so the chip is then neither picked nor dimmed. The picked
    // state is set first because the dimming reads it back.
    setPicked(pick == m_kind);
    m_dimmed = pick && !isPicked();
    update();
}

QStringList PayKindChip::texts() const
{
    QStringList texts { m_title->text(), m_started->text() };
    // isHidden tells what setEvents asked for; isVisible would also be false while the window
    // itself is not shown.
    if (!m_lost->isHidden())
        texts << m_lost->text();
    for (const QWidget *line : m_lines.widgets()) {
        for (const TextLabel *label : line->findChildren<TextLabel *>())
            texts << label->text();
    }
    return texts;
}

void PayKindChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_dimmed)
        painter.setOpacity(0.55);
    const qreal border = isPicked() ? 1.5 : 1.0;
    // The pen straddles its path, so the shape is drawn in by half the border, 0.75 on each side
    // for a picked chip, which keeps the line inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(isPicked() ? payingGold().color(0.7) : RDColor::border.color(), border));
    painter.setBrush(isPicked() ? payingTint().color() : RDColor::card.color());
    painter.drawRoundedRect(shape, 12, 12);
    // QRect's centre is a whole pixel and the half moves to its middle: a title 17 high with its
    // top at 12 has centre 20, so the swatch is centred on 20.5.
    const qreal middle = m_title->geometry().center().y() + 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(customerKindTimelineColor(m_kind).color());
    painter.drawRoundedRect(QRectF(kPayChipPadding, middle - kPaySwatch / 2, kPaySwatch, kPaySwatch), 2, 2);
}

PayingTimelineChart::PayingTimelineChart(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PayingTimelineChart::setInput(const Input &input)
{
    if (input == m_input)
        return;
    // Lanes and dots come from the same events, so every dot has a row. The lanes go before the
    // height, which follows their number, and the cached label width belongs to the old lanes. The
    // hover is kept: it is a time, and the next paint matches it to the new dots.
    m_input = input;
    m_lanes = timelineLanes(m_input.shown);
    m_laneLabelWidth.reset();
    m_dots = timelineDots(m_input.shown);
    setFixedHeight(timelineChartHeight(m_lanes.size()));
    updateGeometry();
    update();
}

QSize PayingTimelineChart::sizeHint() const
{
    return QSize(600, timelineChartHeight(m_lanes.size()));
}

double PayingTimelineChart::laneLabelWidth() const
{
    // Asked on every paint and every move of the pointer; the lanes change only with the input.
    if (!m_laneLabelWidth) {
        // The font must be the one paintEvent draws the lane titles with. A widest title of 62
        // gives 72; the titles' box ends 8 before the plot, which leaves them 2 to spare.
        const QFontMetricsF metrics(uiFont(11.5));
        double widest = 0;
        for (PayLane lane : m_lanes)
            widest = std::max(widest, metrics.horizontalAdvance(payLaneTitle(lane)));
        m_laneLabelWidth = widest + 10;
    }
    return *m_laneLabelWidth;
}

// Neither side goes negative in a widget that is too small. With three lanes the height is 132, so
// the plot is 132 - 6 - 18 = 108 high and a row 36, enough for the largest dot, 34 across.
QRectF PayingTimelineChart::plotRect() const
{
    const double left = laneLabelWidth();
    return QRectF(left, kPayTopInset, std::max(0.0, width() - left - 8), std::max(0.0, height() - kPayTopInset - kPayAxisHeight));
}

QList<chart::PlacedLabel> PayingTimelineChart::placedLabels() const
{
    const QRectF plot = plotRect();
    const chart::DateScale xScale { m_input.range.first, m_input.range.second, plot.left(), plot.right() };
    const QFontMetricsF metrics(uiFont(10));
    const QRectF bounds(rect());
    QList<chart::PlacedLabel> labels;
    for (const QDateTime &mark : chart::autoDateValues(m_input.range.first, m_input.range.second, 6)) {
        const QString text = dateText(mark.date(), DayYear::hidden, DayLocale::user);
        // The last day sits on the plot's right edge: its date is moved in rather than cut by the card.
        const QRectF box = chart::placeAnnotation(QPointF(xScale.map(mark), plot.bottom()),
                                                  QSizeF(std::ceil(metrics.horizontalAdvance(text)) + 2, kPayAxisHeight - 3),
                                                  chart::AnnotationPosition::bottom, 3, bounds, true, false);
        // Compared with the last label kept, not the last mark: if the second date meets the first
        // it is dropped, and the third is then measured against the first.
        if (!labels.isEmpty() && chart::labelsMeet(labels.last().rect, box))
            continue;
        labels.append({ box, text, chart::LabelRole::axis });
    }
    return labels;
}

std::optional<QDateTime> PayingTimelineChart::hoveredDay() const
{
    if (!m_hover)
        return std::nullopt;
    // Any place in the plot snaps to a day with dots, however far away it is; without dots there
    // is no day.
    return nearestDotDate(m_dots, *m_hover);
}

void PayingTimelineChart::hoverAt(const QPointF &point)
{
    const QRectF plot = plotRect();
    // Just the sideways position counts, so the pointer may be over the date labels, while over
    // the lane titles the hover ends. An empty plot leaves before the scale would be inverted over
    // no width.
    if (plot.width() <= 0 || point.x() < plot.left() || point.x() > plot.right()) {
        clearHover();
        return;
    }
    const chart::DateScale scale { m_input.range.first, m_input.range.second, plot.left(), plot.right() };
    m_hover = scale.invert(point.x());
    update();
}

void PayingTimelineChart::clearHover()
{
    if (!m_hover)
        return;
    m_hover.reset();
    update();
}

void PayingTimelineChart::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position());
}

void PayingTimelineChart::leaveEvent(QEvent *)
{
    clearHover();
}

void PayingTimelineChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const double n = double(m_lanes.size());
    // A lane is one unit high around a whole number counted from the bottom, so lane i sits at n -
    // 1 - i. With three lanes on a plot from 6 to 114, lane 0 is at 2, which maps to 24, and the
    // rules fall at 6, 42, 78 and 114. No lanes would leave no span; the section hides the chart
    // then.
    const chart::LinearScale yScale { -0.5, n - 0.5, plot.bottom(), plot.top() };
    const chart::DateScale xScale { m_input.range.first, m_input.range.second, plot.left(), plot.right() };

    const chart::Stroke hairline { 1, {}, Qt::FlatCap, Qt::MiterJoin, 10 };
    for (std::size_t i = 0; i <= m_lanes.size(); ++i)
        chart::drawHorizontalRule(painter, yScale.map(double(i) - 0.5), plot.left(), plot.right(), RDColor::border.color(), hairline);
    const QFont laneFont = uiFont(11.5);
    for (std::size_t i = 0; i < m_lanes.size(); ++i) {
        const double y = yScale.map(n - 1 - double(i));
        chart::drawLabel(painter, QRectF(0, y - 10, plot.left() - 8, 20), payLaneTitle(m_lanes[i]), laneFont, RDColor::secondary.color(),
                         Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QFont axisFont = uiFont(10);
    for (const chart::PlacedLabel &label : placedLabels())
        chart::drawLabel(painter, label.rect, label.text, axisFont, RDColor::muted.color(), Qt::AlignHCenter | Qt::AlignTop);

    std::map<PayLane, double> rowOf;
    for (std::size_t i = 0; i < m_lanes.size(); ++i)
        rowOf[m_lanes[i]] = n - 1 - double(i);
    const QFont countFont = uiFont(9, QFont::Bold);
    StaticLines &lines = StaticLines::shared();
    const qreal ratio = devicePixelRatioF();
    // Dots come day by day, and a local time is costly to turn into an instant: a day's dots share
    // one place across.
    const chart::LinearScale xSeconds { chart::epochSeconds(m_input.range.first), chart::epochSeconds(m_input.range.second), plot.left(), plot.right() };
    // Null at first, so the first dot works out its place. A day's dots all stand at the day's
    // start, which makes the date alone enough to compare.
    QDate placedDay;
    double placedX = 0;
    for (const TimelineDot &dot : m_dots) {
        if (dot.date.date() != placedDay) {
            placedDay = dot.date.date();
            placedX = xSeconds.map(chart::epochSeconds(dot.date));
        }
        const QPointF centre(placedX, yScale.map(rowOf[dot.lane]));
        chart::stampCircle(painter, centre, dotSymbolSize(dot.people), dot.color.color(), ratio);
        if (dot.people >= 2) {
            const QRectF box(centre.x() - 15, centre.y() - 8, 30, 16);
            const QString count = plainIntegerText(dot.people);
            if (lines.advance(count, countFont) <= box.width()) {
                painter.setPen(Qt::white);
                lines.draw(painter, box, Qt::AlignCenter, count, countFont);
            } else {
                chart::drawLabel(painter, box, count, countFont, Qt::white, Qt::AlignCenter);
            }
        }
    }

    const std::optional<QDateTime> day = hoveredDay();
    if (!day)
        return;
    const double x = xScale.map(*day);
    chart::drawVerticalRule(painter, x, plot.top(), plot.bottom(), RDColor::ink.color(0.12), hairline);
    // Taken from the events rather than the dots, so what one dot merges is listed event by event.
    // With 11 events the callout has 8 rows and the note "3 more".
    const std::vector<RevEvent> events = dayEvents(m_input.shown, *day);
    chart::CalloutContent content;
    content.title = dateText(day->date(), DayYear::shown, DayLocale::user);
    for (std::size_t i = 0; i < events.size() && i < kPayHoverRows; ++i) {
        chart::CalloutRow row;
        row.swatch = eventDotColor(events[i]);
        row.name = eventSentence(events[i]) + QStringLiteral(" \u00B7 ") + countryFlag(events[i].country);
        content.rows.append(row);
    }
    if (events.size() > kPayHoverRows)
        content.notes.append(plainIntegerText(qint64(events.size() - kPayHoverRows)) + QStringLiteral(" more"));
    const chart::FontTextMetrics metrics;
    const chart::CalloutLayout layout = chart::layoutCallout(content, metrics);
    const QRectF box = chart::placeAnnotation(QPointF(x, plot.top()), layout.size, chart::AnnotationPosition::bottom, 0, rect());
    chart::paintCallout(painter, box.topLeft(), content, layout);
}

PayingTimelineSection::PayingTimelineSection(Input input, QWidget *parent)
    : QWidget(parent)
    , m_input(std::move(input))
{
    auto *column = bareColumn(this, 12);
    auto *title = new QWidget(this);
    auto *titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(0, 12, 0, 0);
    titleLayout->addWidget(new RDSectionTitle(QStringLiteral("Who started and stopped"), std::nullopt, title));
    column->addWidget(title);

    m_chipRow = new QHBoxLayout;
    m_chipRow->setSpacing(12);
    column->addLayout(m_chipRow);
    m_chips.setPlacer(boxPlacer(m_chipRow));

    auto *card = new Card(16, 16, this);
    m_card = card;
    m_chartColumn = card->contentLayout();
    m_chartColumn->setSpacing(14);
    m_legend = new QHBoxLayout;
    m_legend->setSpacing(14);
    m_legend->addStretch(1);
    m_chartColumn->addLayout(m_legend);
    m_legendEntries.setPlacer(boxPlacer(m_legend));
    // Both calls need the card, and the chips and legend entries their placers, so they come after
    // those; the chart goes in below the legend.
    placeKindBlocks();
    placeChart();
    column->addWidget(card);

    m_table = new paying::TableCard(timelineTableTitle(m_pick), timelineColumns(), true, 6, this);
    m_table->setCollapsedRows(12);
    column->addWidget(m_table);
    refresh();
}

void PayingTimelineSection::setInput(const Input &input)
{
    if (input == m_input)
        return;
    const bool eventsChanged = input.events != m_input.events;
    m_input = input;
    const std::vector<CustomerKind> kinds = kindsPresent(m_input.events);
    // A pick whose kind has no events left would show nothing and have no chip to clear it, so it
    // is dropped.
    if (m_pick && std::find(kinds.cbegin(), kinds.cend(), *m_pick) == kinds.cend())
        m_pick.reset();
    // Chips and legend depend on the events alone, whereas the date range also follows the
    // period's first and last day, so the chart is looked at on each change.
    if (eventsChanged)
        placeKindBlocks();
    placeChart();
    refresh();
}

void PayingTimelineSection::placeKindBlocks()
{
    // A kind's chip and legend entry are kept while the kind has events; the chip takes the new ones.
    QStringList keys;
    for (CustomerKind kind : kindsPresent(m_input.events)) {
        const QString key = QString::number(int(kind));
        keys << key;
        bool made = false;
        PayKindChip *chip = m_chips.ensure(key, [&] {
            made = true;
            auto *chip = new PayKindChip(kind, m_input.events, this);
            connect(chip, &QAbstractButton::clicked, this, [this, kind] { toggle(kind); });
            return chip;
        });
        // A new chip has taken the events in its constructor, so this is for the kept ones.
        if (!made)
            chip->setEvents(m_input.events);
        m_legendEntries.ensure(key, [&] { return new PayLegendEntry(kind, m_card); });
    }
    m_chips.reconcile(keys);
    m_legendEntries.reconcile(keys);
    for (PayKindChip *chip : m_chips.widgets())
        m_chipRow->setStretchFactor(chip, 1);
}

void PayingTimelineSection::placeChart()
{
    // Keeps the rule refresh relies on: a chart exists exactly when the input has a date range. It
    // has to run after a change of the input and before refresh, which reads the range without
    // checking it.
    const bool hasRange = timelineDateRange(m_input.events, m_input.from, m_input.to).has_value();
    if (hasRange && !m_chart) {
        m_chart = new PayingTimelineChart(m_card);
        m_chartColumn->addWidget(m_chart);
    } else if (!hasRange && m_chart) {
        retireWidget(m_chart);
        m_chart = nullptr;
    }
}

void PayingTimelineSection::toggle(CustomerKind kind)
{
    // The pick takes effect at once; only the look fades from before to after.
    crossFadeChange(this, easeOutMotion(), [this, kind] {
        // A click on the picked kind clears the pick: monthly and monthly again ends with none,
        // monthly and then annual ends with annual. The chart need not be placed anew, as the date
        // range ignores the pick.
        m_pick = m_pick == kind ? std::nullopt : std::optional<CustomerKind>(kind);
        refresh();
    });
}

QString PayingTimelineSection::tableTitle() const
{
    return timelineTableTitle(m_pick);
}

void PayingTimelineSection::refresh()
{
    for (PayKindChip *chip : m_chips.widgets())
        chip->setPick(m_pick);
    const std::vector<RevEvent> shown = eventsOfKind(m_input.events, m_pick);
    if (m_chart) {
        const auto range = timelineDateRange(m_input.events, m_input.from, m_input.to);
        m_chart->setInput({ shown, *range });
        // No lane to draw leaves the card with its legend alone.
        m_chart->setVisible(!m_chart->lanes().empty());
    }
    // The table's title follows the pick; its show-all flag stays.
    m_table->setTitle(timelineTableTitle(m_pick));
    const QList<TrackedApp> apps = m_input.apps;
    // The lambda holds its own copies, so it can run after this function has returned and the
    // input has changed. It builds no more rows than asked for: a limit of 12 over 5 events takes
    // 5.
    m_table->setContent(shown.size(), [shown, apps](std::size_t limit) {
        const std::vector<RevEvent> rows(shown.begin(), shown.begin() + std::ptrdiff_t(std::min(limit, shown.size())));
        return timelineRows(rows, apps);
    });
}

} // namespace velmora::paying
