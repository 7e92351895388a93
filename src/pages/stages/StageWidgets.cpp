/*
 * Builds the cards of a stage's page and paints the small widgets inside them: month columns,
 * neighbour bars, meters and chips. A card works out what its rows share, such as the scale and
 * the name column's width, and passes it down with the figures; the painted widgets store what
 * they get and draw it in paintEvent. Most cards fill themselves through the same setInput or
 * setModel that later updates use, so first and later figures take one path. Updates keep existing
 * widgets where the rows still match, by key or by position, and make others only where they do
 * not. A widget's stage is set at construction and stays, and with it the stage's colour.
 */
#include "pages/stages/StageWidgets.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/CapsuleTag.h"
#include "design/CardButton.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/DistinctKey.h"
#include "design/KeyedColumn.h"
#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/StageTexts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmora::stages {

namespace {

// A meter line's count is never narrower than this, so short counts line up.
constexpr int kMeterCountWidth = 46;

// An "Improve it" card keeps its page's title and fact whole from this width; narrower, the cards wrap.
constexpr int kImproveCardWidth = 200;
// A fact's chip is never cut below this width.
constexpr int kWholeChipWidth = 200;

// The switch has no default, so a compiler that warns on unhandled enumerators can point out a new
// step; the return after it covers a value outside the enumerators.
DynamicColor neighbourBarColour(FunnelStep step)
{
    switch (step) {
    case FunnelStep::posts: return fixedColor(0x0B8794);
    case FunnelStep::impressions: return fixedColor(0x2F6FE4);
    case FunnelStep::pageViews: return fixedColor(0xA43FC2);
    case FunnelStep::downloads: return fixedColor(0xD63B72);
    case FunnelStep::retained: return fixedColor(0xC9601C);
    case FunnelStep::paying: return fixedColor(0xB37800);
    }
    return fixedColor(0xA43FC2);
}

// fillPath uses only the given colour, so the painter's current pen draws no outline and callers
// may set their text pen before or after.
void fillRounded(QPainter &painter, const QRectF &rect, qreal radius, const QColor &colour)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

// The label is made without a parent. Putting it in a layout that belongs to a widget gives it its
// owner, so a caller must always place what it gets here.
TextLabel *stageText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, bool mono = false)
{
    return new TextLabel(text, uiFont(size, weight, 0, mono), colour);
}

} // namespace

// One month's column: the bar, with its value above when labelled and its label below.
class MonthColumn final : public QWidget
{
public:
    MonthColumn(int height, FunnelStep stage, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_stage(stage)
    {
        setFixedHeight(height);
        setMinimumWidth(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Stores the month for paintEvent and rewrites the tooltip. `scale` is the value a full-height
    // bar stands for and must be above zero, because paintEvent divides by it.
    void setInput(const MonthCount &month, double scale, bool best, bool labelled)
    {
        m_month = month;
        m_scale = scale;
        m_best = best;
        // A month without a value is never labelled, whatever the caller asks. paintEvent relies
        // on this when it dereferences the value under m_labelled.
        m_labelled = labelled && month.value;
        QString help = month.label + QStringLiteral(": ");
        // An unknown month and a month of zero draw the same 2-pixel bar, so the tooltip is where
        // the two can be told apart.
        if (!month.value)
            help += QStringLiteral("not known");
        else
            help += monthValueText(m_stage, *month.value) + (month.partial ? QStringLiteral(" so far") : QString());
        setToolTip(plainToolTip(help));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont labelFont = uiFont(10.5);
        const QFont valueFont = uiFont(10, QFont::DemiBold, 0, true);
        const qreal labelHeight = QFontMetricsF(labelFont).height();
        const qreal valueHeight = QFontMetricsF(valueFont).height();
        // 40 pixels of the height are held back for the month's label below and the value above.
        // At height 200 a full bar is 160 tall, and 50 on a scale of 100 gives 80.
        const qreal space = std::max<qreal>(height() - 40, 0);
        const qreal barHeight = std::max<qreal>(m_month.value.value_or(0) / m_scale * space, 2);
        const qreal barBottom = height() - labelHeight - 4;
        // The bar leaves 2 pixels on each side but stays between 4 and 36 wide: a column 30 wide
        // gets 26, one 80 wide gets 36, and one at the minimum of 8 gets 4.
        const qreal barWidth = std::max<qreal>(std::min<qreal>(width() - 4, 36), 4);
        // The height is capped at barBottom so that the bar's top does not rise above the widget
        // when the card is low.
        const QRectF bar((width() - barWidth) / 2, barBottom - std::min(barHeight, barBottom), barWidth, std::min(barHeight, barBottom));
        QColor fill = funnelStepColor(m_stage).color();
        // Partial is tested before best, so an unfinished month stays faint at 0.35 even if it
        // were marked best. The factor multiplies the colour's own alpha instead of replacing it.
        fill.setAlphaF(fill.alphaF() * (m_month.partial ? 0.35 : m_best ? 1.0 : 0.6));
        fillRounded(painter, bar, 4, fill);
        painter.setPen(RDColor::muted.color());
        drawLineText(painter, QRectF(0, height() - labelHeight, width(), labelHeight), Qt::AlignHCenter | Qt::AlignBottom, m_month.label,
                     labelFont);
        if (m_labelled) {
            painter.setFont(valueFont);
            painter.setPen(RDColor::secondary.color());
            // The text's rectangle reaches 8 pixels past both sides, which keeps its centre on the
            // column's centre: -8 + (width + 16) / 2 is width / 2.
            painter.drawText(QRectF(-8, bar.top() - valueHeight - 4, width() + 16, valueHeight), Qt::AlignHCenter | Qt::AlignBottom,
                             monthValueText(m_stage, *m_month.value));
        }
    }

private:
    MonthCount m_month;
    // Starts at 1 so that a paint before the first setInput has a divisor other than zero.
    double m_scale = 1;
    bool m_best = false;
    bool m_labelled = false;
    FunnelStep m_stage;
};

// One line of "By source": the source's name, its share on a meter, its count and its change.
class SourceLine final : public QWidget
{
public:
    explicit SourceLine(FunnelStep stage, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *layout = bareRow(this, 10);
        m_line = addMeterLine(layout, QFont::Normal, RDColor::secondary, 74, stage);
        // A long source name takes a second line in its narrow column.
        m_line.name->setLines(TextLabel::Lines::wrap);
        // Starts empty and muted; setRow gives it text and colour. Its fixed width keeps the
        // meters of all lines ending at the same place, whether or not a source has a change to
        // show.
        m_chip = stageText(QString(), 11.5, QFont::DemiBold, RDColor::muted, true);
        m_chip->setFixedWidth(56);
        m_chip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_chip);
    }

    // The width comes from the card, which measures all names together. Set alone on one line, it
    // would put that line's meter out of step with the others.
    void setNameWidth(int width) { m_line.name->setFixedWidth(width); }

    void setRow(const SourceRow &row, double scale)
    {
        // Counts lose their fraction by truncation, so 12.9 reads as 12. An infinite or NaN count
        // shows a dash instead of reaching the number formatting.
        const auto whole = [](double value) { return std::isfinite(value) ? wholeNumberText(std::trunc(value)) : text::dash; };
        // The test is whether an earlier count is present, so an earlier count of 0 still gives "5
        // from 0". Without one, the empty text clears a tooltip left from the previous row.
        setToolTip(row.before ? whole(row.now) + QStringLiteral(" from ") + whole(*row.before) : QString());
        m_line.name->setText(row.label);
        m_line.name->setToolTip(plainToolTip(row.label));
        // `scale` is the card's shared maximum: with counts 300 and 120 the lines get 1.0 and 0.4.
        // A NaN that results here is drawn by StageMeter as an empty share.
        m_line.meter->setFraction(row.now / scale);
        m_line.setCount(whole(row.now));
        const auto change = sourceChange(row);
        m_chip->setText(change ? change->text : QString());
        // Three outcomes besides a missing change: `good` may hold true, false or nothing. A
        // change without a verdict keeps its text but is muted, like no change at all.
        m_chip->setColour(!change || !change->good ? RDColor::muted : *change->good ? RDColor::good : RDColor::bad);
    }

private:
    MeterLine m_line;
    TextLabel *m_chip;
};


// The bar of one neighbour row: its value in white on the step's colour, centred, as wide as its share.
class NeighbourBar final : public QWidget
{
public:
    // Colour and opacity can be given only here; setBar changes text and length alone. A row that
    // comes to stand for another step therefore needs a new bar, which NeighbourRowsCard::build
    // makes.
    NeighbourBar(QString text, double fraction, DynamicColor colour, double opacity, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_fraction(fraction)
        , m_colour(colour)
        , m_opacity(opacity)
    {
        setFixedHeight(26);
        setMinimumWidth(60);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setBar(const QString &text, double fraction)
    {
        if (text == m_text && fraction == m_fraction)
            return;
        m_text = text;
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bar is at least 1 pixel wide, so a zero share still marks the centre. The text is
        // drawn inside the bar's rectangle; at 400 wide a fraction of 0.25 gives 100 pixels,
        // starting at 150.
        const qreal width = std::max<qreal>(m_fraction * this->width(), 1);
        const QRectF bar((this->width() - width) / 2, 0, width, height());
        QColor fill = m_colour.color();
        fill.setAlphaF(fill.alphaF() * m_opacity);
        fillRounded(painter, bar, 7, fill);
        painter.setPen(Qt::white);
        painter.setFont(uiFont(12, QFont::Bold, 0, true));
        painter.drawText(bar, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    double m_fraction;
    DynamicColor m_colour;
    double m_opacity;
};


// Retained values carry a "~" wherever a month is printed: 1 is shown as "~" followed by its
// compact count. Column labels, tooltips and the best month card all come through here, so they
// agree.
QString monthValueText(FunnelStep stage, double value)
{
    return (stage == FunnelStep::retained ? QStringLiteral("~") : QString()) + overview::formatCompactCount(value);
}

// An absent fraction and a fraction of 0 differ: the first draws the bare track, the second a
// short stub of fill.
StageMeter::StageMeter(std::optional<double> fraction, DynamicColor fill, double opacity, int height, QWidget *parent)
    : QWidget(parent)
    , m_fraction(fraction)
    , m_fill(fill)
    , m_opacity(opacity)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The returned struct only points at the widgets; the widget that owns `layout` becomes their
// parent. The pointers are good for as long as that widget keeps them.
MeterLine addMeterLine(QHBoxLayout *layout, QFont::Weight nameWeight, DynamicColor nameColour, int nameWidth, FunnelStep stage)
{
    MeterLine line;
    line.name = stageText(QString(), 12.5, nameWeight, nameColour);
    line.name->setFixedWidth(nameWidth);
    layout->addWidget(line.name);
    line.meter = new StageMeter(0.0, funnelStepColor(stage), 1.0, 7);
    // Of the three, only the meter has a stretch factor, so it takes up or gives way for changes
    // in the line's width.
    layout->addWidget(line.meter, 1);
    line.count = stageText(QString(), 12, QFont::DemiBold, RDColor::ink, true);
    line.count->setMinimumWidth(kMeterCountWidth);
    line.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(line.count);
    return line;
}

// Const because it changes the label pointed to and not the struct.
void MeterLine::setCount(const QString &text) const
{
    count->setText(text);
    // The hint is read after setText so that it measures the new text. A hint of 60 raises the
    // minimum to 60, and a later one of 30 brings it back to 46, so an old long count does not
    // keep its room.
    count->setMinimumWidth(std::max(kMeterCountWidth, count->sizeHint().width()));
}

void StageMeter::setFraction(std::optional<double> fraction)
{
    // Two absent fractions compare equal and skip the repaint. NaN is unequal even to itself, so
    // it repaints each time it is set.
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    update();
}

void StageMeter::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void StageMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is painted first over the full width; the fill then covers its left part, and the
    // track shows through where opacity is below 1.
    paintCapsule(painter, QRectF(rect()), RDColor::track.color());
    if (!m_fraction)
        return;
    // NaN needs its own test because std::clamp compares with less-than, which is false for NaN,
    // and would pass it through.
    const double share = std::isnan(*m_fraction) ? 0.0 : std::clamp(*m_fraction, 0.0, 1.0);
    QColor fill = m_fill.color();
    fill.setAlphaF(fill.alphaF() * m_opacity);
    // The fill is at least 3 pixels wide, so a share of 0 stays visible. At 200 wide, 0.4 fills 80
    // and 0.005 fills 3 instead of 1.
    paintCapsule(painter, QRectF(0, 0, std::max<qreal>(share * width(), 3), height()), fill);
}

StageChip::StageChip(const FactChip &chip, std::optional<Colours> colours, QWidget *parent)
    : QWidget(parent)
    , m_chip(chip)
    , m_colours(colours)
{
    setFixedHeight(20);
    // Narrower than its text, the chip ends it in an ellipsis, so a long one never widens its card.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setToolTip(plainToolTip(chip.text));
}

void StageChip::setChip(const FactChip &chip)
{
    if (chip == m_chip)
        return;
    m_chip = chip;
    setToolTip(plainToolTip(chip.text));
    // The size hint follows the text, so the surrounding layout has to ask for it again; update
    // alone would repaint the new text at the old width.
    updateGeometry();
    update();
}

QSize StageChip::sizeHint() const
{
    // The 14 is the 7 pixels of padding that paintEvent takes off each side, and the font must be
    // the one drawn there. A text 40.3 wide is rounded up to 41 and gives 55; rounding down could
    // cut the last letter.
    return { int(std::ceil(QFontMetricsF(uiFont(11, QFont::Medium, 0, true)).horizontalAdvance(m_chip.text))) + 14, 20 };
}

QSize StageChip::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // A chip can shrink to about three average characters plus its padding. A text shorter than
    // that keeps its full hint, so the minimum never exceeds the hint.
    return { std::min(hint.width(), QFontMetrics(uiFont(11, QFont::Medium, 0, true)).averageCharWidth() * 3 + 14), hint.height() };
}

void StageChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DynamicColor text = !m_chip.good ? RDColor::secondary : *m_chip.good ? RDColor::good : RDColor::bad;
    QColor back = !m_chip.good ? RDColor::track.color() : text.color();
    // Tests that a verdict is present, not that it is true: both good and bad chips get their text
    // colour at 12% as background, while a neutral one keeps the opaque track colour.
    if (m_chip.good)
        back.setAlphaF(0.12);
    if (m_colours) {
        text = m_colours->text;
        back = m_colours->back.color();
    }
    fillRounded(painter, rect(), 6, back);
    painter.setPen(text.color());
    drawLineText(painter, QRectF(rect().adjusted(7, 0, -7, 0)), Qt::AlignCenter, m_chip.text, uiFont(11, QFont::Medium, 0, true));
}

namespace {

// The rows of the small funnel: the stage between its neighbours, each with the chip leading into it
// (none for the first row), and the scale their bars share.
struct NeighbourLines
{
    struct Line
    {
        overview::OverviewFunnelModel::Row row;
        std::optional<overview::OverviewFunnelModel::Chip> chip;
    };
    QList<Line> lines;
    double scale = 1;

    // The row of `stage` is looked up by step; index stays -1 when the model has no such row, and
    // is handed on as it is.
    NeighbourLines(const overview::OverviewFunnelModel &model, FunnelStep stage)
    {
        qsizetype index = -1;
        for (qsizetype i = 0; i < model.rows.size(); ++i) {
            if (model.rows.at(i).step == stage) {
                index = i;
                break;
            }
        }
        bool anyValue = false;
        double largest = 0;
        const QList<overview::OverviewFunnelModel::Row> slice = neighbourWindow(index, model.rows);
        for (qsizetype position = 0; position < slice.size(); ++position) {
            const auto &row = slice.at(position);
            if (row.value) {
                // The first known value replaces the starting 0 instead of being compared with it.
                // Rows of 400, unknown and 900 give a scale of 900; if no row has a value, the
                // scale stays 1.
                largest = anyValue ? std::max(largest, *row.value) : *row.value;
                anyValue = true;
            }
            Line line { row, std::nullopt };
            if (position >= 1) {
                // A chip is matched by the step it leads to. The first row is left out because the
                // row its chip would come from is not among those shown.
                const auto chip = std::find_if(model.chips.cbegin(), model.chips.cend(), [&](const auto &c) { return c.to == row.step; });
                if (chip != model.chips.cend())
                    line.chip = *chip;
            }
            lines.append(line);
        }
        if (anyValue)
            scale = largest;
    }

    // The steps and where the chips are: what the card's widgets stand for.
    QList<std::pair<FunnelStep, bool>> shape() const
    {
        // Figures are left out on purpose, so new numbers alone do not cause a rebuild. Whether a
        // chip exists is included because its widget has to be made or removed with it.
        QList<std::pair<FunnelStep, bool>> steps;
        for (const Line &line : lines)
            steps.append({ line.row.step, line.chip.has_value() });
        return steps;
    }
};

QString neighbourChipTip(const overview::OverviewFunnelModel::Chip &chip)
{
    return plainToolTip(chip.label + QStringLiteral(": ") + chip.counts);
}

} // namespace

NeighbourRowsCard::NeighbourRowsCard(const overview::OverviewFunnelModel &model, FunnelStep stage, std::function<void(AppSection)> open,
                                     QWidget *parent)
    : Card(14, 16, parent)
    , m_stage(stage)
    , m_open(std::move(open))
{
    contentLayout()->setSpacing(6);
    setModel(model);
}

void NeighbourRowsCard::setModel(const overview::OverviewFunnelModel &model)
{
    const NeighbourLines drawn(model, m_stage);
    // m_made forces the first build even when the model yields no rows: that shape is empty and
    // would equal the initial m_shape.
    if (!m_made || drawn.shape() != m_shape) {
        build(model);
        return;
    }
    // Equal shapes mean that row i still has the same step, so the lists can be used by position.
    // They also mean that m_chips holds a real chip wherever line.chip is set.
    for (qsizetype i = 0; i < drawn.lines.size(); ++i) {
        const NeighbourLines::Line &line = drawn.lines.at(i);
        m_bars.at(i)->setBar(stageRowValueText(line.row), neighbourBarFraction(line.row.value, drawn.scale));
        if (line.chip) {
            m_chips.at(i)->setChip(line.chip->text, line.chip->worst, line.chip->falling);
            m_chips.at(i)->setToolTip(neighbourChipTip(*line.chip));
        }
    }
}

void NeighbourRowsCard::build(const overview::OverviewFunnelModel &model)
{
    // Another set of neighbours (the stage's own rows came or went): the rows are drawn anew.
    while (QLayoutItem *item = contentLayout()->takeAt(0)) {
        // takeAt gives up the layout item but does not dispose of the widget in it, so the widget
        // and the item are dealt with separately.
        retireWidget(item->widget());
        delete item;
    }
    // These lists still point at the rows just retired. They are emptied before the loop below
    // appends to them, or their positions would no longer match the rows.
    m_bars.clear();
    m_chips.clear();
    m_made = true;
    const NeighbourLines drawn(model, m_stage);
    m_shape = drawn.shape();
    // This stretch and the one after the rows share the spare height equally, which centres the
    // rows in the card.
    contentLayout()->addStretch(1);
    // The steps' names share one column, as wide as the widest in the current step's weight.
    QStringList titles;
    for (const NeighbourLines::Line &line : drawn.lines)
        titles.append(funnelStepTitle(line.row.step));
    const int titleWidth = leadingNameWidth(titles, uiFont(12.5, QFont::DemiBold), 84, 110);
    for (const NeighbourLines::Line &line : drawn.lines) {
        const auto &row = line.row;
        ConversionChip *chipView = nullptr;
        if (line.chip) {
            auto *chipLine = new QWidget;
            auto *lineLayout = bareRow(chipLine, 0);
            lineLayout->setContentsMargins(0, -2, 0, -2);
            chipView = new ConversionChip(line.chip->text, line.chip->worst, line.chip->falling);
            chipView->setToolTip(neighbourChipTip(*line.chip));
            lineLayout->addStretch(1);
            lineLayout->addWidget(chipView);
            lineLayout->addStretch(1);
            contentLayout()->addWidget(chipLine);
        }
        // Appended for every row, null included, so that m_chips and m_bars keep the same
        // positions; setModel depends on that.
        m_chips.append(chipView);
        const bool current = row.step == m_stage;
        auto *button = new QPushButton;
        button->setFlat(true);
        button->setObjectName(QStringLiteral("neighbour-") + funnelStepTitle(row.step));
        nameByShownTexts(button);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
        button->setCursor(current ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // The page's own row lets mouse events through and gets no click handler below, so it
        // looks like the other rows but opens nothing.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, current);
        if (!current)
            button->setToolTip(QStringLiteral("Open ") + funnelStepTitle(row.step));
        auto *label = bareRow(button, 8);
        label->addWidget(new StepIcon(stepIconStyle(row.step, 22)));
        auto *title = stageText(funnelStepTitle(row.step), 12.5, current ? QFont::DemiBold : QFont::Normal, current ? RDColor::ink : RDColor::secondary);
        title->setFixedWidth(titleWidth);
        label->addWidget(title);
        auto *bar = new NeighbourBar(stageRowValueText(row), neighbourBarFraction(row.value, drawn.scale), neighbourBarColour(row.step), current ? 1.0 : 0.4);
        label->addWidget(bar, 1);
        m_bars.append(bar);
        // A QPushButton takes its size hint from its own text and icon, not from a layout placed
        // inside it. Without this minimum, matching the bar's fixed height, the row could be
        // squeezed below its content.
        button->setMinimumHeight(26);
        if (!current) {
            // The step is copied into the lambda because `row` refers into the local `drawn`,
            // which is gone by the time of a click.
            connect(button, &QAbstractButton::clicked, this, [this, step = row.step] {
                if (m_open)
                    m_open(stagePage(step));
            });
        }
        contentLayout()->addWidget(button);
    }
    contentLayout()->addStretch(1);
}

ChildPageCard::ChildPageCard(AppSection section, FunnelStep stage, const std::optional<ChildFact> &fact, std::function<void(AppSection)> open,
                             QWidget *parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_section(section)
    , m_fact(fact)
{
    // The impressions stage uses the accent colours here. makeFact makes the same choice for the
    // meter, so both have to change together to keep icon and meter alike.
    const DynamicColor main = stage == FunnelStep::impressions ? RDColor::accent : funnelStepColor(stage);
    const DynamicColor soft = stage == FunnelStep::impressions ? RDColor::accentSoft : funnelStepTint(stage);
    auto *outer = bareColumn(this, 0);
    auto *button = new RDCardButton(16, 16);
    m_button = button;
    button->setObjectName(QStringLiteral("improve-") + rawValue(section));
    outer->addWidget(button);
    QVBoxLayout *label = button->contentLayout();
    label->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new StepIcon(StepIconStyle { sectionSymbol(section), main, soft, 26 }));
    // The page's title stays whole: a line of these cards wraps before a card gets narrower than it.
    TextLabel *title = stageText(sectionTitle(section), 14, QFont::DemiBold, RDColor::ink);
    title->setKeepsIdealWidth(true);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(new RDCardChevron);
    label->addLayout(header);
    // The fact's lines sit in one widget of their own so that setFact can swap them without
    // touching the header or the button.
    m_factLines = makeFact();
    label->addWidget(m_factLines);
    label->addStretch(1);
    // The callback and the section are copied into the connection, so they outlive the
    // constructor's arguments. An empty callback makes the click do nothing.
    connect(button, &QAbstractButton::clicked, this, [open, section] {
        if (open)
            open(section);
    });
}

void ChildPageCard::setFact(const std::optional<ChildFact> &fact)
{
    if (fact == m_fact)
        return;
    // Stored before makeFact runs, because makeFact builds from m_fact and takes no argument.
    m_fact = fact;
    QWidget *lines = makeFact();
    // The cast holds because the constructor always makes m_button as an RDCardButton. The new
    // lines take the old ones' place in the layout, above the closing stretch.
    static_cast<RDCardButton *>(m_button)->contentLayout()->replaceWidget(m_factLines, lines);
    retireWidget(std::exchange(m_factLines, lines));
}

QWidget *ChildPageCard::makeFact() const
{
    auto *lines = new QWidget;
    QVBoxLayout *label = bareColumn(lines, 10);
    if (!m_fact) {
        label->addWidget(stageText(QStringLiteral("Open ") + sectionTitle(m_section), 13, QFont::Normal, RDColor::muted));
        return lines;
    }
    const ChildFact &fact = *m_fact;
    const DynamicColor main = m_stage == FunnelStep::impressions ? RDColor::accent : funnelStepColor(m_stage);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *number = stageText(fact.number, 24, QFont::Bold, RDColor::ink, true);
    number->setKeepsIdealWidth(true);
    line->addWidget(number, 0, Qt::AlignBaseline);
    auto *noun = stageText(fact.noun, 13, QFont::Normal, RDColor::secondary);
    noun->setObjectName(QStringLiteral("factNoun"));
    noun->setLines(TextLabel::Lines::wrap);
    noun->setMaxLines(2);
    line->addWidget(noun, 1, Qt::AlignBaseline);
    label->addLayout(line);
    // A fact shows one bar at most: when it has both ranks and a meter, the ranks win.
    if (fact.ranks)
        label->addWidget(new RanksBar(fact.ranks->top3, fact.ranks->top10, fact.ranks->top50, fact.ranks->tracked, 10));
    else if (fact.meter)
        label->addWidget(new StageMeter(fact.meter, main, 1.0, 8));
    // No container is added for an empty list, since it would still cost the column's spacing of
    // 10.
    if (!fact.chips.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(5, chips);
        // A chip with a hint of 120 cannot get narrower than 120, while one with a hint of 260 may
        // be cut down to 200.
        for (const FactChip &chip : fact.chips) {
            auto *shown = new StageChip(chip);
            // A chip of a few words stays whole: the line of cards wraps first. A longer one is cut.
            shown->setMinimumWidth(std::min(shown->sizeHint().width(), kWholeChipWidth));
            flow->addWidget(shown);
        }
        label->addWidget(chips);
    }
    return lines;
}

ImproveSection::ImproveSection(FunnelStep stage, const Cards &cards, std::function<void(AppSection)> open, QWidget *parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_open(std::move(open))
    , m_cards(cards)
    , m_grid(new AdaptiveGridLayout(kImproveCardWidth, 12, 12))
{
    setObjectName(QStringLiteral("improve"));
    auto *column = bareColumn(this, 12);
    column->addWidget(new RDSectionTitle(QStringLiteral("Improve it")));
    column->addLayout(m_grid);
    layOut();
}

void ImproveSection::setInput(const Cards &cards)
{
    if (cards == m_cards)
        return;
    const auto pagesOf = [](const Cards &list) {
        QList<AppSection> pages;
        for (const auto &card : list)
            pages.append(card.first);
        return pages;
    };
    // Compared before m_cards is overwritten. The lists compare in order, so the same pages in
    // another order also count as different and are laid out anew.
    const bool samePages = pagesOf(cards) == pagesOf(m_cards);
    m_cards = cards;
    if (!samePages) {
        // The exchange leaves m_pageCards empty, which layOut needs because it only appends.
        for (ChildPageCard *card : std::exchange(m_pageCards, {}))
            retireWidget(card);
        layOut();
        return;
    }
    // The pages match one for one here, so the position finds the right card; setFact returns at
    // once for a fact that has not changed.
    for (qsizetype i = 0; i < cards.size(); ++i)
        m_pageCards.at(i)->setFact(cards.at(i).second);
}

// Expects m_pageCards to be empty. The column count is set only here, which is enough because
// in-place updates keep the number of cards.
void ImproveSection::layOut()
{
    m_columns = improveColumns(m_cards.size());
    m_grid->setTileRows(true);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        auto *card = new ChildPageCard(m_cards.at(i).first, m_stage, m_cards.at(i).second, m_open);
        m_pageCards.append(card);
        m_grid->addWidget(card);
    }
}

MonthBarsCard::MonthBarsCard(const QString &title, const QList<MonthCount> &months, int height, FunnelStep stage, QWidget *parent)
    : Card(16, 16, parent)
    , m_stage(stage)
    , m_height(height)
    , m_header(new RDCardHeader(RDCardHeader::Input{std::nullopt, title, std::nullopt}))
    , m_bars(new QHBoxLayout)
{
    contentLayout()->setSpacing(12);
    contentLayout()->addWidget(m_header);
    m_bars->setSpacing(6);
    contentLayout()->addLayout(m_bars);
    // The placer is set before the first setInput below, which is where the columns are made.
    m_columns.setPlacer(boxPlacer(m_bars));
    setInput(title, months);
}

void MonthBarsCard::setInput(const QString &title, const QList<MonthCount> &months)
{
    // Starting at 1 keeps the divisor above zero for an empty list, unknown months or all zeros.
    // Months of 20, 80 and 50 give 80, so the middle one fills the height.
    double scale = 1;
    for (const MonthCount &month : months) {
        if (month.value && *month.value > scale)
            scale = *month.value;
    }
    const std::optional<MonthCount> best = bestMonth(months);
    // The empty case is handled first because last() needs at least one element. Twelve months
    // ending in "Jun" read "12 months · Jun so far".
    const QString subtitle = months.isEmpty() ? QString()
                                              : QString::number(months.size()) + QStringLiteral(" months \u00B7 ") + months.last().label + QStringLiteral(" so far");
    m_header->setInput({std::nullopt, title, subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle)});
    // A month is known by its id; a repeated id still gets a column of its own.
    const qsizetype bestAt = best ? months.indexOf(*best) : -1;
    DistinctKeys keys;
    for (qsizetype i = 0; i < months.size(); ++i) {
        const MonthCount &month = months.at(i);
        const QString key = keys.take(month.id);
        // Best is decided by position, not by value: indexOf finds the first equal month, so a
        // duplicate entry later in the list is not highlighted as well.
        const bool isBest = i == bestAt;
        // With six months and the best at position 2, the columns at 2 and 5 show their values; if
        // the last is the best, only that one does.
        m_columns.ensure(key, [this] { return new MonthColumn(m_height, m_stage, this); })->setInput(month, scale, isBest, isBest || i == months.size() - 1);
    }
    m_columns.reconcile(keys.list());
    // Run on each update so that columns just made get the same stretch as those kept, and all
    // share the width equally.
    for (MonthColumn *column : m_columns.widgets())
        m_bars->setStretchFactor(column, 1);
}

BestMonthCard::BestMonthCard(const MonthCount &month, FunnelStep stage, QWidget *parent)
    : Card(16, 16, parent)
    , m_stage(stage)
{
    contentLayout()->setSpacing(8);
    contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("Best month")));
    m_label = stageText(QString(), 15, QFont::DemiBold, RDColor::ink);
    contentLayout()->addWidget(m_label);
    m_value = stageText(QString(), 30, QFont::Bold, funnelStepColor(stage), true);
    contentLayout()->addWidget(m_value);
    contentLayout()->addStretch(1);
    // The two labels are created empty and get their text here, so they must exist before this
    // call.
    setInput(month);
}

void BestMonthCard::setInput(const MonthCount &month)
{
    m_label->setText(month.label);
    m_value->setText(month.value ? monthValueText(m_stage, *month.value) : text::dash);
}

BySourceCard::BySourceCard(const QList<SourceRow> &rows, FunnelStep stage, OverviewPeriod period, QWidget *parent)
    : Card(16, 16, parent)
    , m_stage(stage)
    , m_header(new RDCardHeader(std::nullopt, QStringLiteral("By source")))
{
    contentLayout()->setSpacing(10);
    contentLayout()->addWidget(m_header);
    m_lines.setPlacer(boxPlacer(contentLayout(), 1));
    setInput(rows, period);
}

void BySourceCard::setInput(const QList<SourceRow> &rows, OverviewPeriod period)
{
    const auto phrase = overviewPeriodBeforePhrase(period);
    // A period without a phrase for the time before it gets no subtitle, and one left from an
    // earlier period is replaced.
    m_header->setInput({std::nullopt, QStringLiteral("By source"), phrase ? std::optional<QString>(QStringLiteral("vs ") + *phrase) : std::nullopt});
    // Starts at 1 so that no rows, or rows of zero, still leave a usable divisor. A NaN count
    // compares false in std::max and leaves the scale as it was.
    double scale = 1;
    for (const SourceRow &row : rows)
        scale = std::max(scale, row.now);
    // The names share a column as wide as the widest, within bounds past which a name wraps.
    QStringList names;
    for (const SourceRow &row : rows)
        names.append(row.label);
    const int nameWidth = leadingNameWidth(names, uiFont(12.5), 74, 130);
    DistinctKeys keys;
    for (const SourceRow &row : rows) {
        const QString key = keys.take(row.id);
        SourceLine *line = m_lines.ensure(key, [this] { return new SourceLine(m_stage, this); });
        // Set on kept lines too: one new long name widens the column for every line, and the
        // meters must still start at the same place.
        line->setNameWidth(nameWidth);
        line->setRow(row, scale);
    }
    m_lines.reconcile(keys.list());
}

PartsCard::PartsCard(const QList<overview::Funnel::Part> &parts, bool estimate, FunnelStep stage, QWidget *parent)
    : Card(16, 16, parent)
    , m_stage(stage)
{
    contentLayout()->setSpacing(10);
    contentLayout()->addWidget(new RDCardHeader(std::nullopt, stage == FunnelStep::posts ? QStringLiteral("By platform") : QStringLiteral("By source")));
    m_rows.setPlacer(boxPlacer(contentLayout(), 1));
    setInput(parts, estimate);
}

void PartsCard::setInput(const QList<overview::Funnel::Part> &parts, bool estimate)
{
    double total = 0;
    for (const overview::Funnel::Part &part : parts)
        total += part.value;
    // At least 1, so that parts that are all zero give shares of 0 and not a division by zero. The
    // bars are shares of the sum, not of the largest: 30 and 10 give 0.75 and 0.25.
    total = std::max(total, 1.0);
    QList<overview::Funnel::Part> sorted = parts;
    // A stable sort keeps equal parts in the order they came in, so ties do not trade places from
    // one update to the next as long as the input order holds.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.value > b.value; });
    DistinctKeys keys;
    for (const overview::Funnel::Part &part : sorted) {
        const QString key = keys.take(part.key);
        const QString name = m_stage == FunnelStep::posts ? part.label : stageSourceLabel(part.key, part.label);
        const MiniBarRow::Input bar{part.value / total, funnelStepColor(m_stage),
                                    (estimate ? QStringLiteral("~") : QString()) + overview::formatCompactCount(part.value), RDColor::ink};
        // Tells a new row from a kept one: the factory already passes a new row its name and
        // figures, so only a kept row is updated below.
        bool made = false;
        MiniBarRow *row = m_rows.ensure(key, [&] {
            made = true;
            auto *leading = stageText(name, 12.5, QFont::Normal, RDColor::secondary);
            // The name is how a later update finds this label inside its row, so it must stay the
            // same as in the findChild call below.
            leading->setObjectName(QStringLiteral("partName"));
            return new MiniBarRow(bar.share, bar.fill, bar.value, bar.valueColour, 90, leading, this);
        });
        if (!made) {
            row->setInput(bar);
            row->findChild<TextLabel *>(QStringLiteral("partName"))->setText(name);
        }
    }
    // Comes after the loop because keys.list() must hold the keys of all sorted parts; it sets
    // which rows remain.
    m_rows.reconcile(keys.list());
}

} // namespace velmora::stages
