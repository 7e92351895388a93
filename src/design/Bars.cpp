/*
 * Paints the small bars and chips that show shares, conversion rates and rank counts. Each widget
 * keeps its last input and returns early when fed an equal one; otherwise it stores the new
 * values, refreshes sizes or accessible names where they depend on them, and has itself repainted.
 * The conversion chip's measuring and painting are free functions that share their fonts and text,
 * so the chip can also be drawn by any code that has a painter, without a widget.
 */
#include "design/Bars.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/KitGeometry.h"
#include "design/TextLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

ShareBar::ShareBar(qreal height, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(qRound(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::setBar(std::optional<double> share, DynamicColor fill)
{
    if (share == m_share && fill == m_fill)
        return;
    m_share = share;
    m_fill = fill;
    update();
}

void ShareBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal r = track.height() / 2;
    painter.setBrush(RDColor::track.color());
    painter.drawRoundedRect(track, r, r);
    // Without a share the bare track stays, and the fill colour is not used.
    if (!m_share)
        return;
    painter.setBrush(m_fill.color());
    painter.drawRoundedRect(QRectF(0, 0, miniBarFillWidth(*m_share, track.width()), track.height()), r, r);
}

MiniBarRow::MiniBarRow(double share, DynamicColor fill, const QString &value, DynamicColor valueColour,
                       qreal leadingWidth, QWidget *leading, QWidget *parent)
    : QWidget(parent), m_input{share, fill, value, valueColour}, m_leading(leading)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The leading content's room is a layout of the row rather than a widget of its own.
    m_leadingArea = new FixedWidthRow(qRound(leadingWidth));
    m_leadingArea->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_leadingArea);
    // The area is added to the row with or without leading content, so the bar keeps its place
    // after it.
    if (leading)
        m_leadingArea->addWidget(leading, 0, Qt::AlignVCenter);
    // Takes the room the leading widget leaves, which holds that widget to the start of its area.
    m_leadingArea->addStretch(1);
    m_bar = new ShareBar(6, this);
    m_bar->setBar(share, fill);
    row->addWidget(m_bar, 1, Qt::AlignVCenter);
    m_value = new TextLabel(value, uiFont(11.5, QFont::DemiBold), valueColour, this);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setKeepsIdealWidth(true);
    // Needs the label's font and text in place, because it measures the label's size hint.
    keepValueWhole();
    row->addWidget(m_value, 0, Qt::AlignVCenter);
}

// A minimum width set on the label would take the place of its text's own: it gets the larger of the two.
void MiniBarRow::keepValueWhole()
{
    // A hint of 30 gives 44, which lines up the short values of stacked rows; a hint of 60 gives
    // 60.
    m_value->setMinimumWidth(std::max(44, m_value->sizeHint().width()));
}

void MiniBarRow::setLeadingWidth(int width)
{
    m_leadingArea->setWidth(width);
}

// The widest name's width held between least and most: with 80 and 160, a widest name of 120 gives
// 120 and one of 200 gives 160. An empty list gives least, and most wins should least exceed it.
int leadingNameWidth(const QStringList &names, const QFont &font, int least, int most)
{
    int widest = least;
    for (const QString &name : names)
        widest = std::max(widest, LineText(name, font, RDColor::ink).sizeHint().width());
    return std::min(widest, most);
}

void MiniBarRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    m_bar->setBar(input.share, input.fill);
    m_value->setColour(input.valueColour);
    m_value->setText(input.value);
    // Measured again after setText(), so the minimum grows for a longer value and shrinks back for
    // a shorter one.
    keepValueWhole();
}

namespace {

QFont conversionChipFont()
{
    return uiFont(11, QFont::DemiBold);
}

QFont conversionChevronFont()
{
    // Starts from the rate's font, so both share family and size, and raises the weight from
    // demi-bold to bold.
    QFont bold = conversionChipFont();
    bold.setBold(true);
    return bold;
}

} // namespace

QString conversionRateText(const QString &text, bool falling)
{
    // The measuring, the painting and the accessible name all take their text from here, so the
    // falling mark is counted in the width too.
    return falling ? QStringLiteral("\u25BC ") + text : text;
}

QSize conversionChipSize(const QString &text, bool falling)
{
    const int width = QFontMetrics(conversionChipFont()).horizontalAdvance(conversionRateText(text, falling)) + 2
                      + QFontMetrics(conversionChevronFont()).horizontalAdvance(QStringLiteral("\u203A"));
    // The 18 is the padding of 9 on each side that paintConversionChip() takes off again, and the
    // 2 above is its gap before the chevron. A rate 30 wide with a chevron of 4 makes 36, so the
    // chip is 54 by 22. Change these numbers in both functions together, or the chevron gets cut
    // or sits off balance.
    return QSize(width + 18, 22);
}

void paintConversionChip(QPainter &painter, const QRectF &rect, const QString &text, bool worst, bool falling)
{
    // The painter belongs to the caller, so the moved origin, fonts and pens are undone at the
    // end.
    painter.save();
    // Drawn from its own origin, so that its text falls on the same pixels wherever the chip sits.
    painter.translate(rect.topLeft());
    const QRectF capsule(QPointF(0, 0), rect.size());
    const QColor alert = RDColor::alertRed.color();
    paintCapsule(painter, capsule, worst ? alert : RDColor::card.color());
    // The half-pixel inset keeps the outline inside the filled capsule. On the worst chip both are
    // the same red, so no border stands out.
    paintCapsule(painter, capsule.adjusted(0.5, 0.5, -0.5, -0.5), Qt::transparent, worst ? alert : RDColor::border.color());

    const QString rate = conversionRateText(text, falling);
    const QFont font = conversionChipFont();
    const qreal rateWidth = QFontMetrics(font).horizontalAdvance(rate);
    painter.setFont(font);
    painter.setPen(worst ? QColor(Qt::white) : RDColor::ink.color());
    const QRectF content = capsule.adjusted(9, 0, -9, 0);
    painter.drawText(QRectF(content.left(), 0, rateWidth, capsule.height()), Qt::AlignLeft | Qt::AlignVCenter, rate);
    painter.setFont(conversionChevronFont());
    // White at 204 of 255, or 80 %, keeps the chevron quieter than the rate on the red.
    painter.setPen(worst ? QColor(255, 255, 255, 204) : RDColor::muted.color());
    painter.drawText(QRectF(content.left() + rateWidth + 2, 0, content.width() - rateWidth - 2, capsule.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u203A"));
    painter.restore();
}

ConversionChip::ConversionChip(const QString &text, bool worst, bool falling, QWidget *parent)
    : QWidget(parent), m_text(text), m_worst(worst), m_falling(falling)
{
    setFont(conversionChipFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(rateText());
}

void ConversionChip::setChip(const QString &text, bool worst, bool falling)
{
    if (text == m_text && worst == m_worst && falling == m_falling)
        return;
    m_text = text;
    m_worst = worst;
    m_falling = falling;
    // rateText() reads the members, so this has to follow their assignment.
    setAccessibleName(rateText());
    // The text and the falling mark change the chip's width, and with a fixed size policy the
    // layout has to ask for the hint again.
    updateGeometry();
    update();
}

QString ConversionChip::rateText() const
{
    return conversionRateText(m_text, m_falling);
}

QSize ConversionChip::sizeHint() const
{
    return conversionChipSize(m_text, m_falling);
}

QSize ConversionChip::minimumSizeHint() const
{
    // Equal to the size hint, so a layout does not squeeze the chip below its text.
    return sizeHint();
}

void ConversionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintConversionChip(painter, QRectF(rect()), m_text, m_worst, m_falling);
}

RanksBar::RanksBar(std::int64_t top3, std::int64_t top10, std::int64_t top50, std::int64_t tracked, qreal height,
                   QWidget *parent)
    : RanksBar(Input{top3, top10, top50, tracked, height}, parent)
{
}

RanksBar::RanksBar(const Input &input, QWidget *parent) : QWidget(parent), m_input(input)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    showInput();
}

void RanksBar::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
    update();
}

// Shared by the constructor and setInput(): the height and the accessible name both derive from
// m_input, so it has to be stored first.
void RanksBar::showInput()
{
    setFixedHeight(qRound(m_input.height));
    setAccessibleName(ranksBarAccessibleText(m_input.top3, m_input.top10, m_input.top50, m_input.tracked));
}

QSize RanksBar::sizeHint() const
{
    // The 200 is just a preferred width; the expanding policy lets the bar take what the row
    // offers.
    return QSize(200, qRound(m_input.height));
}

void RanksBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(rect());
    const qreal r = bar.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(bar, r, r);
    // The clip rounds the two ends of the whole bar, while the segments are plain rectangles with
    // straight edges between them.
    painter.setClipPath(capsule);
    painter.fillRect(bar, RDColor::track.color());
    const double opacities[3] = {1.0, 0.7, 0.4};
    qreal x = 0;
    const auto widths = ranksBarSegmentWidths(m_input.top3, m_input.top10, m_input.top50, m_input.tracked, bar.width());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A segment without a width takes neither room nor a gap. Widths of 40, none and 20 paint
        // the first at 0 and the third at 42, still at its own opacity of 0.4 because that goes by
        // index. The track shows through the gap of 2. The opacities need an entry for each width.
        if (!widths[i])
            continue;
        painter.fillRect(QRectF(x, 0, *widths[i], bar.height()), RDColor::iconColor.color(opacities[i]));
        x += *widths[i] + 2;
    }
}

} // namespace velmora
