/*
 * Paints a filled disc with an optional symbol, on a caller's painter or as a fixed-size widget
 * whose paintEvent uses the same function.
 */
#include "design/MarkerDot.h"

#include "design/Symbols.h"

#include <QPainter>
#include <QtMath>

namespace velmora {

qreal markerGlyphSize(qreal diameter)
{
    return 0.55 * diameter;
}

void paintMarkerDot(QPainter &painter, const QRectF &square, const QString &symbol, const QColor &fill,
                    const QColor &glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(square);
    // Restored before the symbol, so that drawSymbol starts from the caller's pen and brush, not
    // the disc's.
    painter.restore();
    if (!symbol.isEmpty())
        drawSymbol(painter, symbol, square, markerGlyphSize(square.width()), glyph);
}

MarkerDot::MarkerDot(const QString &symbol, DynamicColor fill, DynamicColor glyph, qreal diameter, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_fill(fill), m_glyph(glyph), m_diameter(diameter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

QSize MarkerDot::sizeHint() const
{
    // Rounded up so the disc is not cut off: a diameter of 7.5 gets a side of 8.
    const int side = qCeil(m_diameter);
    return QSize(side, side);
}

void MarkerDot::setColours(DynamicColor fill, DynamicColor glyph)
{
    // Equal colours cost no repaint; new ones need no new layout, since the size depends on the
    // diameter alone.
    if (fill == m_fill && glyph == m_glyph)
        return;
    m_fill = fill;
    m_glyph = glyph;
    update();
}

void MarkerDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMarkerDot(painter, QRectF(0, 0, m_diameter, m_diameter), m_symbol, m_fill.color(), m_glyph.color());
}

} // namespace velmora
