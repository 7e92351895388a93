/*
 * Shows one money card: two text tiles beside or above a small painted bar chart. The constructor
 * builds the widgets once, then fill() puts in the texts and bars worked out by the MoneyRowModel
 * functions, and setMoney() reuses the same widgets for new data. Pointer moves go through
 * hoverAt(), which stores the hovered bar's id and emits hoveredChanged; refreshCaption() answers
 * by swapping the line under the chart. Resizes of the card's body reach placeDividers() through
 * an event filter, which decides the dividers and gaps.
 */
#include "pages/shared/overview/MoneyRow.h"

#include "design/Card.h"
#include "design/CardButton.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/PaintedTargets.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "pages/shared/overview/ToneColour.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::overview {

namespace {

// A divider with its padding, the Earned tile, and the least the bars take beside the tiles.
constexpr int kEarnedBesideFrom = 37 + 210;
// Both sums start with MoneyDivider's fixed width, and the 210 above is the width the constructor
// gives the Earned tile, so these numbers change together.
constexpr int kBarsBesideFrom = 37 + 160;
// Between a block and the one it went below.
constexpr int kStackedGap = 14;

// A one pixel line with 18 pixels free on either side: 18 + 1 + 18 makes the fixed width of 37.
class MoneyDivider final : public QWidget
{
public:
    explicit MoneyDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedWidth(37);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(18, 0, 1, height()), RDColor::border.color());
    }
};

// Handles to the parts of one tile, for filling in later; the widgets belong to their Qt parents,
// not to this struct.
struct Tile
{
    QWidget *widget;
    TextLabel *label;
    TextLabel *value;
    TextLabel *caption;
};

Tile makeTile(const QString &label, int width, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setFixedWidth(width);
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new StepIcon(stepIconStyle(FunnelStep::paying, 20), tile));
    auto *labelText = new TextLabel(label, uiFont(12.5), RDColor::secondary, tile);
    header->addWidget(labelText, 1);
    layout->addLayout(header);
    auto *value = new TextLabel(QString(), uiFont(28, QFont::Bold, -0.5, true), funnelStepColor(FunnelStep::paying), tile);
    value->setMinScale(0.7);
    layout->addWidget(value);
    auto *caption = new TextLabel(QStringLiteral(" "), uiFont(12, QFont::Medium, 0, true), RDColor::muted, tile);
    caption->setMinScale(0.8);
    layout->addWidget(caption);
    // Takes up spare height, so the three lines stay together at the top of the tile.
    layout->addStretch(1);
    return { tile, labelText, value, caption };
}

// "Mar 5: $1,204", what the caption says of the hovered bar.
QString moneyBarText(const MoneyBar &bar)
{
    return bar.label + QStringLiteral(": ") + formatDollars(bar.value);
}

} // namespace

MoneyBarsChart::MoneyBarsChart(QWidget *parent)
    : QWidget(parent)
    , m_targets(new PaintedTargets(this, {}))
{
    // Without tracking, Qt reports pointer moves only while a button is held, and plain hovering
    // would go unnoticed.
    setMouseTracking(true);
    setFixedHeight(62);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Emits no hoveredChanged, so a caller that shows the hovered bar's amount has to refresh that
// text itself.
void MoneyBarsChart::setBars(QList<MoneyBar> bars, std::optional<double> reference)
{
    m_bars = std::move(bars);
    m_reference = reference;
    refreshTargets();
    update();
}

void MoneyBarsChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshTargets();
}

// Each bar's band, as the pointer finds it, is a node named as the caption names the hovered bar.
void MoneyBarsChart::refreshTargets()
{
    std::vector<PaintedTarget> targets;
    targets.reserve(std::size_t(m_bars.size()));
    const double band = m_bars.isEmpty() ? 0 : double(width()) / double(m_bars.size());
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        PaintedTarget target;
        target.key = m_bars.at(i).id;
        // Rounds outward to whole pixels, so neighbours can overlap slightly: 7 bars in 200 pixels
        // give bands of about 28.57, the first target covering 0 to 29 and the second starting at
        // 28.
        target.rect = QRectF(band * double(i), 0, band, height()).toAlignedRect();
        target.name = moneyBarText(m_bars.at(i));
        target.role = QAccessible::StaticText;
        target.pressable = false;
        targets.push_back(std::move(target));
    }
    m_targets->setTargets(std::move(targets));
}

// The pick is kept as the bar's id, not its index, so it still means the same period after
// setBars() changes the list. Positions outside the plot count as no hover.
void MoneyBarsChart::hoverAt(std::optional<double> x)
{
    std::optional<QString> hovered;
    if (x) {
        if (const auto index = hoveredMoneyBar(*x, width(), m_bars.size()))
            hovered = m_bars.at(*index).id;
    }
    if (hovered == m_hovered)
        return;
    // Stored before the signal goes out, because refreshCaption() reads it back through hovered().
    m_hovered = hovered;
    update();
    emit hoveredChanged();
}

void MoneyBarsChart::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position().x());
}

void MoneyBarsChart::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hoverAt(std::nullopt);
}

void MoneyBarsChart::paintEvent(QPaintEvent *)
{
    if (m_bars.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Zero sits on the bottom edge and moneyYTop() on the top one. With a single bar of 100 and no
    // reference the top is 112, so in 62 pixels the bar is about 55 high.
    const chart::LinearScale y { 0, moneyYTop(m_bars, m_reference), double(height()), 0 };
    const double band = double(width()) / double(m_bars.size());
    const QColor fill = funnelStepColor(FunnelStep::paying).color();
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const MoneyBar &bar = m_bars.at(i);
        // The bar takes 70% of its band and is centred in it: a band of 20 gives a bar of 14 with
        // 3 free on each side.
        const double barWidth = band * 0.7;
        const double top = y.map(bar.value);
        const QRectF rect(band * double(i) + (band - barWidth) / 2, top, barWidth, double(height()) - top);
        // While a bar is hovered, the others are drawn at half opacity and the hovered one keeps
        // the full colour.
        QColor colour = fill;
        if (m_hovered && *m_hovered != bar.id)
            colour.setAlphaF(0.5);
        // The corner radius is capped at half the bar's width, so very thin bars don't get corners
        // wider than themselves.
        chart::fillRect(painter, rect, colour, std::min(2.0, barWidth / 2));
    }
    // Drawn after the bars so that the dashes stay visible across them.
    if (m_reference) {
        chart::Stroke dashed;
        dashed.dash = { 4, 3 };
        chart::drawHorizontalRule(painter, y.map(*m_reference), 0, width(), RDColor::muted.color(0.8), dashed);
    }
}

MoneyRow::MoneyRow(const OverviewMoney &money, OverviewPeriod period, std::function<void()> open, QWidget *parent)
    : QWidget(parent)
    , m_money(money)
    , m_period(period)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *cardLayout = nullptr;
    if (open) {
        auto *button = new RDCardButton(18, 16, this);
        button->setToolTip(QStringLiteral("Open Revenue"));
        // The lambda holds its own copy of the action, which therefore outlives the constructor's
        // argument.
        connect(button, &QAbstractButton::clicked, this, [open] { open(); });
        cardLayout = button->contentLayout();
        outer->addWidget(button);
    } else {
        auto *card = new Card(18, 16, this);
        cardLayout = card->contentLayout();
        outer->addWidget(card);
    }
    // The tiles and the bars sit in one line while the card is wide enough; in a narrow window the bars
    // go below the tiles, then the Earned tile below MRR, each without the divider before it.
    m_body = new QWidget;
    m_row = new LeadBlockLayout(0, kBarsBesideFrom, m_body);
    m_row->setContentsMargins(0, 0, 0, 0);
    auto *tiles = new QWidget(m_body);
    m_tiles = new LeadBlockLayout(0, kEarnedBesideFrom, tiles);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    const Tile mrr = makeTile(QStringLiteral("MRR"), 190, tiles);
    m_mrrValue = mrr.value;
    m_mrrCaption = mrr.caption;
    m_tiles->addWidget(mrr.widget);
    // Divider and tile share one widget, so the layout moves them below MRR as a single block.
    // m_barsSide pairs the second divider with the chart in the same way.
    m_earnedSide = new QWidget(tiles);
    auto *earnedRow = new QHBoxLayout(m_earnedSide);
    earnedRow->setContentsMargins(0, 0, 0, 0);
    earnedRow->setSpacing(0);
    m_firstDivider = new MoneyDivider(m_earnedSide);
    earnedRow->addWidget(m_firstDivider);
    const Tile earned = makeTile(QString(), 210, m_earnedSide);
    m_earnedLabel = earned.label;
    m_earnedValue = earned.value;
    m_earnedCaption = earned.caption;
    earnedRow->addWidget(earned.widget, 0, Qt::AlignTop);
    // Without bars the tiles keep to the leading edge.
    earnedRow->addStretch(1);
    m_tiles->addWidget(m_earnedSide);
    m_row->addWidget(tiles);

    m_barsSide = new QWidget(m_body);
    auto *barsRow = new QHBoxLayout(m_barsSide);
    barsRow->setContentsMargins(0, 0, 0, 0);
    barsRow->setSpacing(0);
    m_secondDivider = new MoneyDivider(m_barsSide);
    barsRow->addWidget(m_secondDivider);
    m_barsBlock = new QWidget(m_barsSide);
    auto *bars = new QVBoxLayout(m_barsBlock);
    bars->setContentsMargins(0, 0, open ? 22 : 0, 0);
    bars->setSpacing(6);
    m_chart = new MoneyBarsChart(m_barsBlock);
    bars->addWidget(m_chart);
    m_hoverCaption = new TextLabel(QString(), uiFont(10.5, QFont::Normal, 0, true), RDColor::secondary, m_barsBlock);
    m_ends = new QWidget(m_barsBlock);
    auto *ends = new QHBoxLayout(m_ends);
    ends->setContentsMargins(0, 0, 0, 0);
    m_firstEnd = new TextLabel(QString(), uiFont(10.5, QFont::Normal, 0, true), RDColor::muted, m_ends);
    m_lastEnd = new TextLabel(QString(), uiFont(10.5, QFont::Normal, 0, true), RDColor::muted, m_ends);
    ends->addWidget(m_firstEnd);
    ends->addStretch(1);
    ends->addWidget(m_lastEnd);
    bars->addWidget(m_hoverCaption);
    bars->addWidget(m_ends);
    // The hover caption and the end labels take turns in one place; equal fixed heights keep the
    // chart from jumping when they swap.
    m_hoverCaption->setFixedHeight(13);
    m_ends->setFixedHeight(13);
    barsRow->addWidget(m_barsBlock, 1);
    m_row->addWidget(m_barsSide);
    // The body's own width decides what fits side by side, and it is narrower than the row by the
    // card's padding, so the body is watched rather than the row.
    m_body->installEventFilter(this);
    // The body was created without a parent; adding it here hands it over to the card.
    cardLayout->addWidget(m_body);
    connect(m_chart, &MoneyBarsChart::hoveredChanged, this, &MoneyRow::refreshCaption);
    // Has to come last, since fill() writes to the labels, the chart and the bars' side without
    // checking that they exist.
    fill();
}

// Equal data for the same period returns early, with no texts set and no repaint.
void MoneyRow::setMoney(const OverviewMoney &money, OverviewPeriod period)
{
    if (money == m_money && period == m_period)
        return;
    m_money = money;
    m_period = period;
    fill();
}

// Works from m_money and m_period alone, so both must be stored before the call.
void MoneyRow::fill()
{
    const OverviewMoney &money = m_money;
    const OverviewPeriod period = m_period;
    m_mrrValue->setText(formatDollars(money.mrr));
    m_mrrCaption->setText(mrrCaption(money));
    m_earnedLabel->setText(earnedLabel(period));
    m_earnedValue->setText(formatDollars(money.proceeds));
    const auto change = earnedCaption(money, period);
    m_earnedCaption->setText(change ? change->text : QStringLiteral(" "));
    m_earnedCaption->setColour(toneColour(change ? change->tone : ToneText::Tone::neutral));
    const auto bars = moneyBars(money, period);
    m_chart->setBars(bars, moneyReference(money, period, bars.size()));
    // Hides the divider along with the chart, as both are inside m_barsSide.
    m_barsSide->setVisible(!bars.isEmpty());
    // first() and last() must not be called on an empty list.
    if (!bars.isEmpty()) {
        m_firstEnd->setText(moneyEndLabel(bars.first().id));
        m_lastEnd->setText(moneyEndLabel(bars.last().id));
    }
    // The hovered id can outlive a change of data while its amount differs, so the caption is
    // looked up again.
    refreshCaption();
}

bool MoneyRow::eventFilter(QObject *watched, QEvent *event)
{
    // Only listens: the event is passed on afterwards, so the body still handles its own resize.
    if (watched == m_body && event->type() == QEvent::Resize)
        placeDividers(m_body->width());
    return QWidget::eventFilter(watched, event);
}

// A block beside the one before it is parted from it by a divider; one that went below it by a gap.
void MoneyRow::placeDividers(int width)
{
    const bool barsBeside = m_row->besideAt(width);
    // The tiles get only their preferred width when visible bars stand beside them, and the full
    // width otherwise. isVisibleTo() is used since isVisible() stays false until the window is
    // shown.
    const bool earnedBeside = m_tiles->besideAt(barsBeside && m_barsSide->isVisibleTo(m_body) ? m_tiles->sizeHint().width() : width);
    m_firstDivider->setVisible(earnedBeside);
    m_earnedSide->layout()->setContentsMargins(0, earnedBeside ? 0 : kStackedGap, 0, 0);
    m_secondDivider->setVisible(barsBeside);
    m_barsSide->layout()->setContentsMargins(0, barsBeside ? 0 : kStackedGap, 0, 0);
}

bool MoneyRow::earnedBesideMrr() const
{
    return m_firstDivider->isVisibleTo(m_body);
}

// Also false when there are no bars: the hidden m_barsSide lies between the divider and m_body,
// and isVisibleTo() takes it into account.
bool MoneyRow::barsBesideTiles() const
{
    return m_secondDivider->isVisibleTo(m_body);
}

QString MoneyRow::caption() const
{
    // isHidden() reads the label's own flag, so the answer is right even before the window is
    // shown.
    return !m_hoverCaption->isHidden() ? m_hoverCaption->text() : m_firstEnd->text() + QStringLiteral(" … ") + m_lastEnd->text();
}

// The chart gives out only an id, so the bars are computed again to find its label and amount.
// With no hover, or an id not among the bars, the end labels show instead.
void MoneyRow::refreshCaption()
{
    const auto bars = moneyBars(m_money, m_period);
    const auto &hovered = m_chart->hovered();
    const auto bar = std::find_if(bars.cbegin(), bars.cend(), [&](const MoneyBar &b) { return hovered && b.id == *hovered; });
    const bool shown = bar != bars.cend();
    if (shown)
        m_hoverCaption->setText(moneyBarText(*bar));
    m_hoverCaption->setVisible(shown);
    m_ends->setVisible(!shown);
}

} // namespace velmora::overview
