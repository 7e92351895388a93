/*
 * Paints and measures the two stage widgets: a sidebar header with symbol, title and figure, and a
 * wide strip card with figure, change, conversion and period. The strip holds a shared, constant
 * snapshot of the numbers; figureText, change and chip read it, and textWidths turns their texts
 * into widths. Those widths feed the minimum size, the choice to drop the icon, the conversion's
 * rectangle for tooltips and the painting, so a gap or font changed in one place has to change in
 * the others too. New input goes through setState or setInput, which refresh the accessible name
 * and ask for a repaint.
 */
#include "window/StageViews.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/PlainButton.h"
#include "design/LinkPointer.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

namespace velmora {

namespace {

// Both rows of a strip column share one baseline for their big figure, however tall the text beside it.
struct StripFonts
{
    // Measuring and painting both construct this struct, so a size changed here moves the layout
    // and the drawn text together.
    QFont title = uiFont(12);
    QFont figure = uiFont(22, QFont::Bold);
    QFont change = uiFont(12, QFont::DemiBold);
    QFont arrow = uiFont(10);
    QFont suffix = uiFont(13);
    QFont period = uiFont(11);
};

// Shared by the size hints, the width sums and the painting. The icon sizes also enter the height:
// sizeHint takes the taller of the big icon and the two text columns.
constexpr qreal kStripPadX = 16;
constexpr qreal kStripPadY = 12;
constexpr qreal kStripIcon = 34;
constexpr qreal kChipIcon = 18;
constexpr qreal kChevron = 14;

// Advance width of the text on a single line, unrounded; callers add their own gaps and round up
// once at the end.
qreal textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Neutral leaves the switch and shares the muted colour with a value outside the enumeration.
QColor toneColour(overview::OverviewFunnelModel::Tone tone)
{
    switch (tone) {
    case overview::OverviewFunnelModel::Tone::up: return RDColor::good.color();
    case overview::OverviewFunnelModel::Tone::down: return RDColor::bad.color();
    case overview::OverviewFunnelModel::Tone::neutral: break;
    }
    return RDColor::muted.color();
}

// The figure column's height: the title line, 1 apart, the figure line.
qreal columnHeight(const StripFonts &fonts, qreal firstLine)
{
    // The 1 is repeated in both baseline sums of paintEvent; the three must agree, or the column
    // is no longer centred on the strip.
    return firstLine + 1 + QFontMetricsF(fonts.figure).height();
}

} // namespace

// Filled by textWidths and passed on by reference, so one paint measures its texts once. Widths
// are unrounded and hold the gaps inside a row, but not the strip's padding.
struct StageStrip::TextWidths
{
    qreal title = 0;
    qreal figure = 0;
    // The figure and its change.
    qreal row = 0;
    // The conversion block's parts, all 0 without a chip: the arrow and label between and after its
    // icons, its figure, that and its suffix below them, and the whole block.
    qreal arrow = 0;
    // The label is set in the title font, not in the small font of the arrow.
    qreal label = 0;
    qreal chipFigure = 0;
    // Equals chipFigure when no suffix is shown, otherwise figure, a gap of 6 and suffix.
    qreal chipRow = 0;
    qreal conversion = 0;
};

// StageHeader draws white text and a white symbol on this fill, so a new colour has to stay dark
// enough for both. The last return covers a value that is no listed step.
DynamicColor stageSolidFill(FunnelStep step)
{
    switch (step) {
    case FunnelStep::posts: return fixedColor(0x0B8794);
    case FunnelStep::impressions: return fixedColor(0x2F6FE4);
    case FunnelStep::pageViews: return fixedColor(0xA43FC2);
    case FunnelStep::downloads: return fixedColor(0xD63B72);
    case FunnelStep::retained: return fixedColor(0xC9601C);
    case FunnelStep::paying: return fixedColor(0xB37800);
    }
    return fixedColor(0x5B3CC4);
}

StageHeader::StageHeader(FunnelStep stage, std::optional<QString> value, bool on, QWidget *parent)
    : QAbstractButton(parent)
    , m_stage(stage)
    , m_value(std::move(value))
    , m_on(on)
{
    linkPointer(this);
    setAttribute(Qt::WA_Hover);
    setToolTip(funnelStepTitle(stage) + QStringLiteral(" overview"));
    // Reads m_value, since the parameter was moved from in the initialiser list. Without a figure
    // the name is the title alone.
    setAccessibleName(funnelStepTitle(stage) + (m_value ? QLatin1Char(' ') + *m_value : QString()));
    setFocusPolicy(Qt::NoFocus);
}

void StageHeader::setState(std::optional<QString> value, bool on)
{
    // A missing value and an empty text compare as different. The size hint is constant, so a
    // change needs a repaint but no new layout.
    if (value == m_value && on == m_on)
        return;
    m_value = std::move(value);
    m_on = on;
    setAccessibleName(funnelStepTitle(m_stage) + (m_value ? QLatin1Char(' ') + *m_value : QString()));
    update();
}

QSize StageHeader::sizeHint() const
{
    return { 200, 30 };
}

void StageHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so the 1 wide hover outline falls on whole pixels instead
    // of being blurred over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor colour = funnelStepColor(m_stage).color();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? stageSolidFill(m_stage).color() : funnelStepTint(m_stage).color());
    painter.drawRoundedRect(box, 8, 8);
    // WA_Hover, set in the constructor, brings the repaint when the pointer enters or leaves. An
    // open header shows no outline.
    if (underMouse() && !m_on) {
        painter.setPen(QPen(funnelStepColor(m_stage).color(0.55), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 8, 8);
    }
    const QColor fore = m_on ? QColor(Qt::white) : colour;
    drawSymbol(painter, funnelStepSymbol(m_stage), QRectF(8, (height() - 20) / 2.0, 20, 20), 13, fore);

    qreal titleRight = width() - 8;
    if (m_value) {
        const QFont figure = uiFont(12.5, QFont::DemiBold);
        painter.setFont(figure);
        painter.setPen(fore);
        // The figure is measured first because the title gets what is left. At width 200 with a
        // figure 40 wide, titleRight is 192 - 46 = 146, and the title box runs from 36 to 146, 110
        // wide. The extra 1 in the figure's box is slack against rounding.
        const qreal w = textWidth(figure, *m_value);
        painter.drawText(QRectF(width() - 8 - w - 1, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignRight, *m_value);
        titleRight -= w + 6;
    }
    const QFont title = uiFont(13, QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(m_on ? QColor(Qt::white) : RDColor::ink.color());
    // 36 is the symbol's left edge 8, its width 20 and a gap of 8. The width is held at 0 or more,
    // since a long figure in a narrow header could make it negative.
    const QRectF titleBox(36, 0, std::max<qreal>(0, titleRight - 36), height());
    const QString text = QFontMetricsF(title).elidedText(funnelStepTitle(m_stage), Qt::ElideRight, titleBox.width());
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft, text);
}

StageStrip::StageStrip(FunnelStep stage, std::shared_ptr<const StageNumbers> numbers, OverviewPeriod period, bool opens,
                       QWidget *parent)
    : QAbstractButton(parent)
    , m_stage(stage)
    , m_numbers(std::move(numbers))
    , m_period(period)
    , m_opens(opens)
{
    // Without an action the strip takes no hover repaint, Tab stop, link pointer or tooltip of its
    // own; the conversion's counts can still appear through toolTipAt.
    setAttribute(Qt::WA_Hover, opens);
    setEnabled(true);
    setFocusPolicy(opens ? Qt::TabFocus : Qt::NoFocus);
    if (opens) {
        FocusRingOverlay::whileFocused(this, 14);
        linkPointer(this);
        setToolTip(funnelStepTitle(stage) + QStringLiteral(" overview"));
    }
    // Needs the members set above, as it reads the stage, the numbers and the period.
    updateSpokenText();
    setMinimumHeight(sizeHint().height());
    // Narrower than its hint down to what its figures need: only the period gives way.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StageStrip::setInput(std::shared_ptr<const StageNumbers> numbers, OverviewPeriod period)
{
    // Compares the pointers, not the numbers behind them: an equal copy in a new object still
    // repaints, while the same object handed in again with the same period does nothing. Pass a
    // new object for new figures.
    if (numbers == m_numbers && period == m_period)
        return;
    m_numbers = std::move(numbers);
    m_period = period;
    updateSpokenText();
    // The minimum width follows the texts, so the layout has to ask for it again; a repaint alone
    // would keep the old limit.
    updateGeometry();
    update();
}

void StageStrip::updateSpokenText()
{
    // One accessible element reads the whole card, as the eye does.
    QStringList spoken { funnelStepTitle(m_stage), figureText() };
    if (const auto changed = change())
        spoken.append(changed->text);
    // The spoken form has label and figure, without the suffix and the counts.
    if (const auto *conversion = chip())
        spoken.append(conversion->label + QLatin1Char(' ') + conversion->text);
    spoken.append(overviewPeriodTitle(m_period));
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

QSize StageStrip::sizeHint() const
{
    const StripFonts fonts;
    // The two columns differ in their first line, a line of title text or a row of small icons, so
    // both heights are tried. The padding is then added above and below.
    const qreal content = std::max({ kStripIcon, columnHeight(fonts, QFontMetricsF(fonts.title).height()),
                                     columnHeight(fonts, kChipIcon) });
    return { 600, qCeil(content + 2 * kStripPadY) };
}

QSize StageStrip::minimumSizeHint() const
{
    // A narrow window drops the stage's icon before it cuts a figure.
    return { leastWidth(0, textWidths()), sizeHint().height() };
}

StageStrip::TextWidths StageStrip::textWidths() const
{
    // Must be the fonts and texts that paintEvent draws, since painting places the change and the
    // suffix by these widths instead of measuring again.
    const StripFonts fonts;
    TextWidths widths;
    widths.title = textWidth(fonts.title, funnelStepTitle(m_stage));
    widths.figure = textWidth(fonts.figure, figureText());
    widths.row = widths.figure;
    if (const auto changed = change())
        widths.row += 7 + textWidth(fonts.change, changed->text);
    if (const auto *conversion = chip()) {
        widths.arrow = textWidth(fonts.arrow, QStringLiteral("\u2192"));
        widths.label = textWidth(fonts.title, conversion->label);
        widths.chipFigure = textWidth(fonts.figure, conversion->text);
        widths.chipRow = widths.chipFigure;
        if (showsChipSuffix(conversion->text))
            widths.chipRow += 6 + textWidth(fonts.suffix, QStringLiteral("to ") + funnelStepTitle(conversion->to));
        // Icon, arrow, icon and label in the order and with the gaps of paintEvent. With an arrow
        // of 10 and a label of 60 this is 18 + 5 + 10 + 5 + 18 + 5 + 2 + 60 = 123; if the row
        // below it is 141 wide, the block is 141.
        const qreal top = kChipIcon + 5 + widths.arrow + 5 + kChipIcon + 5 + 2 + widths.label;
        widths.conversion = std::max(top, widths.chipRow);
    }
    return widths;
}

int StageStrip::leastWidth(qreal iconRoom, const TextWidths &widths) const
{
    // The figures end where the conversion's rule would be drawn; with a conversion, at its end.
    const qreal left = conversionLeft(iconRoom, widths);
    // Without a conversion the rule's 1 and the gap of 14 after it are taken off again. For an
    // opening strip with no icon and a column of 100, left is 145, the figures end at 130, and 28
    // for the chevron and 16 of padding give 174.
    const qreal figures = chip() ? left + widths.conversion : left - 1 - 14;
    const qreal chevron = m_opens ? kChevron + 14 : 0;
    return qCeil(figures + chevron + kStripPadX);
}

qreal StageStrip::iconRoom(const TextWidths &widths) const
{
    constexpr qreal room = kStripIcon + 14;
    // The test includes the icon's own room, so the icon appears only where the figures still fit
    // beside it. Either all 48 are given or none; the icon is never scaled.
    return width() >= leastWidth(room, widths) ? room : 0;
}

QString StageStrip::figureText() const
{
    if (m_numbers) {
        if (auto text = stageValueText(*m_numbers, m_stage))
            return *text;
    }
    // An en dash stands for both missing numbers and a stage without a value.
    return QStringLiteral("\u2013");
}

std::optional<overview::OverviewFunnelModel::ChangeText> StageStrip::change() const
{
    if (!m_numbers)
        return std::nullopt;
    const auto *row = m_numbers->model.row(m_stage);
    // A row without a value gives no change, so the dash is never followed by one.
    if (!row || !row->value)
        return std::nullopt;
    return row->changeText();
}

const overview::OverviewFunnelModel::Chip *StageStrip::chip() const
{
    if (!m_numbers)
        return nullptr;
    // The first chip that starts at this stage wins. The pointer leads into m_numbers, so don't
    // keep it across setInput, which may release that object.
    for (const auto &chip : m_numbers->model.chips) {
        if (chip.from == m_stage)
            return &chip;
    }
    return nullptr;
}

bool StageStrip::showsChipSuffix(const QString &chipText)
{
    // Tests the finished text, so it depends on its wording: "12%" gets the suffix, while "3 of
    // 1,204" and the dash don't. Measuring and painting both ask here, which keeps the width and
    // the drawing in step.
    return !chipText.contains(QStringLiteral(" of ")) && chipText != QStringLiteral("\u2013");
}

qreal StageStrip::conversionLeft(qreal iconRoom, const TextWidths &widths)
{
    // With 48 for the icon and a column of 100, figureRight is 16 + 48 + 100 + 14 = 178. The rule
    // is drawn there, 1 wide, and the block starts 14 after it, at 193. The wider of title and
    // figure row decides.
    const qreal figureRight = kStripPadX + iconRoom + std::max(widths.row, widths.title) + 14;
    return figureRight + 1 + 14;
}

std::optional<QRectF> StageStrip::conversionRect() const
{
    if (!chip())
        return std::nullopt;
    const StripFonts fonts;
    const TextWidths widths = textWidths();
    // The same centring as chipTop in paintEvent; if they drift apart, the tooltip answers beside
    // the drawn block.
    const qreal top = height() / 2.0 - columnHeight(fonts, kChipIcon) / 2;
    return QRectF(conversionLeft(iconRoom(widths), widths), top, widths.conversion, columnHeight(fonts, kChipIcon));
}

QString StageStrip::toolTipAt(const QPoint &point) const
{
    if (const auto block = conversionRect(); block && block->contains(point)) {
        // A conversion without counts falls through to the card's own tooltip, which is empty on a
        // strip that doesn't open.
        if (const auto *conversion = chip(); conversion && !conversion->counts.isEmpty())
            return conversion->counts;
    }
    return toolTip();
}

bool StageStrip::event(QEvent *event)
{
    // Handled here because QAbstractButton would show one text for the whole widget. With no text
    // at this point an open tip is hidden and the event ignored, which lets Qt offer it to the
    // parent.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QAbstractButton::event(event);
}

void StageStrip::keyPressEvent(QKeyEvent *event)
{
    // QAbstractButton presses on Space by itself; Return and Enter are tried first, and only on a
    // strip that opens.
    if (!(m_opens && pressOnReturn(this, event)))
        QAbstractButton::keyPressEvent(event);
}

void StageStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StripFonts fonts;
    const bool hovering = m_opens && underMouse();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(funnelStepTint(m_stage).color());
    painter.setPen(QPen(hovering ? funnelStepColor(m_stage).color(0.55) : RDColor::border.color(), 1));
    painter.drawRoundedRect(box, 14, 14);

    const qreal mid = height() / 2.0;
    const QFontMetricsF titleMetrics(fonts.title);
    const QFontMetricsF figureMetrics(fonts.figure);
    // x is the running left edge: icon, figure column, then conversion. What it holds at the end
    // is where the period's room begins.
    qreal x = kStripPadX;
    const TextWidths widths = textWidths();
    const qreal iconGap = iconRoom(widths);
    if (iconGap > 0) {
        StepIconStyle icon = stepIconStyle(m_stage, kStripIcon);
        // The strip is already filled with the stage's tint, so its icons get the card colour
        // behind them instead.
        icon.tint = RDColor::card;
        paintStepIcon(painter, QRectF(x, mid - kStripIcon / 2, kStripIcon, kStripIcon), icon);
    }
    x += iconGap;

    // Title over figure and change.
    const qreal top = mid - columnHeight(fonts, titleMetrics.height()) / 2;
    // drawText with a point takes the baseline, not the top, hence the ascents added here and
    // below.
    const QString title = funnelStepTitle(m_stage);
    painter.setFont(fonts.title);
    painter.setPen(RDColor::secondary.color());
    painter.drawText(QPointF(x, top + titleMetrics.ascent()), title);
    const qreal figureBaseline = top + titleMetrics.height() + 1 + figureMetrics.ascent();
    const QString figure = figureText();
    painter.setFont(fonts.figure);
    painter.setPen(RDColor::ink.color());
    painter.drawText(QPointF(x, figureBaseline), figure);
    if (const auto changed = change()) {
        painter.setFont(fonts.change);
        painter.setPen(toneColour(changed->tone));
        painter.drawText(QPointF(x + widths.figure + 7, figureBaseline), changed->text);
    }
    x += std::max(widths.row, widths.title) + 14;

    if (const auto *conversion = chip()) {
        // Moves x on by 15, past the rule and its gap. Taken from conversionLeft so that
        // conversionRect finds the same edge.
        x = conversionLeft(iconGap, widths);
        painter.fillRect(QRectF(x - 14 - 1, kStripPadY, 1, height() - 2 * kStripPadY), RDColor::border.color());
        const qreal chipTop = mid - columnHeight(fonts, kChipIcon) / 2;
        StepIconStyle from = stepIconStyle(conversion->from, kChipIcon);
        from.tint = RDColor::card;
        paintStepIcon(painter, QRectF(x, chipTop, kChipIcon, kChipIcon), from);
        qreal cx = x + kChipIcon + 5;
        const QString arrow = QStringLiteral("\u2192");
        painter.setFont(fonts.arrow);
        painter.setPen(RDColor::muted.color());
        const qreal arrowWidth = widths.arrow;
        painter.drawText(QRectF(cx, chipTop, arrowWidth + 1, kChipIcon), Qt::AlignCenter, arrow);
        cx += arrowWidth + 5;
        StepIconStyle to = stepIconStyle(conversion->to, kChipIcon);
        to.tint = RDColor::card;
        paintStepIcon(painter, QRectF(cx, chipTop, kChipIcon, kChipIcon), to);
        cx += kChipIcon + 5 + 2;
        painter.setFont(fonts.title);
        painter.setPen(RDColor::secondary.color());
        const qreal labelWidth = widths.label;
        painter.drawText(QRectF(cx, chipTop, labelWidth + 1, kChipIcon), Qt::AlignVCenter | Qt::AlignLeft, conversion->label);
        // The same sum as the top row in textWidths, here read off the drawing position.
        const qreal chipWidth = cx + labelWidth - x;

        const qreal chipBaseline = chipTop + kChipIcon + 1 + figureMetrics.ascent();
        painter.setFont(fonts.figure);
        painter.setPen(conversion->worst ? RDColor::bad.color() : RDColor::ink.color());
        painter.drawText(QPointF(x, chipBaseline), conversion->text);
        if (showsChipSuffix(conversion->text)) {
            const QString suffix = QStringLiteral("to ") + funnelStepTitle(conversion->to);
            painter.setFont(fonts.suffix);
            painter.setPen(RDColor::secondary.color());
            painter.drawText(QPointF(x + widths.chipFigure + 6, chipBaseline), suffix);
        }
        // Now x is the block's right end, the figure edge that leastWidth counts on.
        x += std::max(chipWidth, widths.chipRow);
    }

    qreal right = width() - kStripPadX;
    if (m_opens) {
        const QColor chevron = hovering ? funnelStepColor(m_stage).color() : RDColor::muted.color();
        // On hover the chevron moves 2 to the right. The room taken off below ignores that shift,
        // so the period doesn't jump.
        drawSymbol(painter, QStringLiteral("chevron.right"),
                   QRectF(right - kChevron + (hovering ? 2 : 0), mid - kChevron / 2, kChevron, kChevron), 12, chevron);
        right -= kChevron + 14;
    }
    // The period keeps at least 8 from the figures; on a narrow strip it is shortened rather than drawn over them.
    const qreal periodLeft = x + 8;
    if (right > periodLeft) {
        painter.setFont(fonts.period);
        painter.setPen(RDColor::muted.color());
        const QString period = QFontMetricsF(fonts.period).elidedText(overviewPeriodTitle(m_period), Qt::ElideRight,
                                                                      right - periodLeft);
        painter.drawText(QRectF(periodLeft, 0, right - periodLeft, height()), Qt::AlignRight | Qt::AlignVCenter, period);
    }
}

} // namespace velmora
