#include "design/CardPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

QRectF cardPanelRect(const QRectF &widgetRect)
{
    const qreal m = kCardShadowMargin;
    return widgetRect.adjusted(m, m, -m, -m);
}

CardLook restingCardLook(qreal radius)
{
    return CardLook{radius, RDColor::card.color(), RDColor::border.color(), 1.0, 1.0};
}

void paintCard(QPainter &painter, const QRectF &panel, const CardLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shadow = RDColor::shadow.color();
    if (look.shadowBlur > 0 && shadow.alpha() > 0) {
        // Layers spreading out to the blur radius, each with a share of the shadow's opacity.
        const int layers = qMax(1, qRound(look.shadowBlur * 2));
        for (int i = layers; i >= 1; --i) {
            const qreal spread = look.shadowBlur * qreal(i) / qreal(layers);
            QColor layer = shadow;
            layer.setAlphaF(float(shadow.alphaF() * 1.6 / layers));
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer);
            const QRectF r = panel.translated(0, 1).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
            painter.drawRoundedRect(r, look.radius + spread / 2, look.radius + spread / 2);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(panel, look.radius, look.radius);
    if (look.borderWidth > 0) {
        const qreal inset = look.borderWidth / 2;
        QPen pen(look.border, look.borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(panel.adjusted(inset, inset, -inset, -inset), look.radius - inset, look.radius - inset);
    }
    painter.restore();
}

} // namespace velmora
