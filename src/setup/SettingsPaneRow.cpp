/*
 * Paints one checkable row of the settings list and takes its size from the same font and spacing
 * that it paints with. The checked state stands for the open pane and selects the fill, symbol
 * colour and font weight; the owner sets it and reacts to clicks.
 */
#include "setup/SettingsPaneRow.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainButton.h"
#include "design/PlainText.h"
#include "design/Symbols.h"

#include <QKeyEvent>
#include <QPainter>

namespace velmora {

namespace {

constexpr DynamicColor kRowSelected = dynamicColor(0xDFDFE8, 0x2A2E52);
constexpr DynamicColor kRowHover = dynamicColor(0xE6E6EE, 0x21254A);
constexpr int kPadX = 10;
constexpr int kPadY = 7;
constexpr int kSymbolFrame = 18;
constexpr int kSymbolGap = 10;

QFont rowFont(bool open)
{
    return uiFont(13, open ? QFont::Medium : QFont::Normal);
}

} // namespace

SettingsPaneRow::SettingsPaneRow(const QString &symbol, const QString &title, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setText(title);
    setCheckable(true);
    setAttribute(Qt::WA_Hover); // repaint on enter and leave
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SettingsPaneRow::sizeHint() const
{
    // Measured in the heavier font of the open state, so the hint stays the same when the row is
    // checked and the list doesn't shift.
    const QFontMetrics metrics(rowFont(true));
    return QSize(kSymbolFrame + kSymbolGap + metrics.horizontalAdvance(text()) + 2 * kPadX, metrics.height() + 2 * kPadY);
}

void SettingsPaneRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool open = isChecked();
    if (open || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush((open ? kRowSelected : kRowHover).color());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QRectF symbol(kPadX, 0, kSymbolFrame, height());
    drawSymbol(painter, m_symbol, symbol, 13, (open ? RDColor::ink : RDColor::secondary).color());
    painter.setPen(RDColor::ink.color());
    painter.setFont(rowFont(open));
    const QRect inside = rect().adjusted(kPadX + kSymbolFrame + kSymbolGap, 0, -kPadX, 0);
    // The text is shortened with the painter's metrics, so the font has to be set before this
    // call, or the cut would be worked out for another weight.
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     elidedLine(painter.fontMetrics(), text(), inside.width()));
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 8);
}

void SettingsPaneRow::keyPressEvent(QKeyEvent *event)
{
    // Keys that pressOnReturn doesn't take go on to the base class, which handles Space.
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace velmora
