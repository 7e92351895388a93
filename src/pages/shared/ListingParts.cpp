/*
 * Small painted widgets for listings, with a helper that makes text labels. They keep their
 * colours as DynamicColor and ask for the concrete colour when they paint. CapsuleLabel derives
 * both its size and its drawing from style(), so the font and padding measured are the ones
 * painted.
 */
#include "pages/shared/ListingParts.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/HomeWidgets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace velmora {

CapsuleLabel::CapsuleLabel(const QString &text, const Look &look, QWidget *parent)
    : QWidget(parent), m_text(text), m_look(look)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void CapsuleLabel::setText(const QString &text, const Look &look)
{
    m_text = text;
    m_look = look;
    setAccessibleName(text);
    // A new text or look can change the size hint, which the fixed size policy makes binding, so
    // the layout must ask again. The repaint is requested separately because the size may stay the
    // same.
    updateGeometry();
    update();
}

QSize CapsuleLabel::sizeHint() const
{
    return capsuleSize(m_text, style());
}

QSize CapsuleLabel::minimumSizeHint() const
{
    return sizeHint();
}

CapsuleStyle CapsuleLabel::style() const
{
    std::optional<QColor> border;
    if (m_look.outlined)
        border = RDColor::border.color();
    return CapsuleStyle { m_look.fill.color(m_look.fillOpacity), border, m_look.font, m_look.text.color(), qreal(m_look.padX), qreal(m_look.padY) };
}

void CapsuleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The half-pixel inset puts the edge on pixel centres, so a one-pixel outline stays inside the
    // widget: 40 by 18 is painted as 39 by 17 from (0.5, 0.5).
    paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_text, style());
}

Hairline::Hairline(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), RDColor::border.color());
}

SymbolGlyph::SymbolGlyph(const QString &symbol, qreal size, DynamicColor colour, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_colour(colour)
{
    // Widget sizes are whole numbers, so a 12.5 point symbol gets a 13 by 13 widget and is still
    // drawn at 12.5.
    setFixedSize(qCeil(size), qCeil(size));
}

void SymbolGlyph::setColour(DynamicColor colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void SymbolGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawSymbol(painter, m_symbol, QRectF(rect()), m_size, m_colour.color());
}

TextLabel *listingText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                       bool wrap)
{
    auto *label = new TextLabel(text, uiFont(size, weight), colour, parent);
    if (wrap)
        overview::wrapLines(label);
    return label;
}

} // namespace velmora
