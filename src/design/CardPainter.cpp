#include "design/CardPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QtMath>

namespace velmora {

namespace {

// The pixels an opaque panel's fill covers whole: the panel less its rounded corners, a pixel in from
// the antialiased edge. Shadow layers there would only be painted over, which on a tall card costs more
// than everything else it draws.
QRegion coveredByCardPanel(const QRectF &panel, qreal radius)
{
    const auto inward = [](const QRectF &r) {
        return QRect(QPoint(qCeil(r.left()), qCeil(r.top())), QPoint(qFloor(r.right()) - 1, qFloor(r.bottom()) - 1));
    };
    QRegion covered;
    covered += inward(panel.adjusted(radius, 1, -radius, -1));
    covered += inward(panel.adjusted(1, radius, -1, -radius));
    return covered;
}

} // namespace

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
        painter.save();
        if (look.fill.alpha() == 255 && painter.transform().type() <= QTransform::TxTranslate) {
            const qreal reach = look.shadowBlur + 2;
            const QRegion around = QRegion(panel.adjusted(-reach, -reach, reach, reach + 1).toAlignedRect()) - coveredByCardPanel(panel, look.radius);
            painter.setClipRegion(around, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        for (int i = layers; i >= 1; --i) {
            const qreal spread = look.shadowBlur * qreal(i) / qreal(layers);
            QColor layer = shadow;
            layer.setAlphaF(float(shadow.alphaF() * 1.6 / layers));
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer);
            const QRectF r = panel.translated(0, 1).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
            painter.drawRoundedRect(r, look.radius + spread / 2, look.radius + spread / 2);
        }
        painter.restore();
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
