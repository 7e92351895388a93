#include "pages/shared/ListingParts.h"

#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/HomeWidgets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace velmora::listing {

CapsuleLabel::CapsuleLabel(const QString &text, const Look &look, QWidget *parent)
    : QWidget(parent), m_text(text), m_look(look)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize CapsuleLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_look.font);
    return QSize(qCeil(metrics.horizontalAdvance(m_text)) + 2 * m_look.padX,
                 qCeil(metrics.height()) + 2 * m_look.padY);
}

QSize CapsuleLabel::minimumSizeHint() const
{
    return sizeHint();
}

void CapsuleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2.0;
    QPainterPath capsule;
    capsule.addRoundedRect(box, radius, radius);
    painter.fillPath(capsule, m_look.fill.color(m_look.fillOpacity));
    if (m_look.outlined) {
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.drawPath(capsule);
    }
    painter.setFont(m_look.font);
    painter.setPen(m_look.text.color());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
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
    setFixedSize(qCeil(size), qCeil(size));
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
        home::wrapLines(label);
    return label;
}

} // namespace velmora::listing
