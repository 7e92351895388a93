#include "desktop/TrayIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora {

namespace {

QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap applicationImage(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5b, 0x4b, 0xd6));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.22, s * 0.22);
    QPen pen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath v;
    v.moveTo(s * 0.28, s * 0.3);
    v.lineTo(s * 0.5, s * 0.72);
    v.lineTo(s * 0.72, s * 0.3);
    p.drawPath(v);
    return pixmap;
}

QPixmap syncingImage(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x7a, 0xe0));
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    QPen pen(Qt::white, s * 0.09, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(s * 0.26, s * 0.26, s * 0.48, s * 0.48);
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPolygonF head1 { QPointF(s * 0.66, s * 0.22), QPointF(s * 0.8, s * 0.36), QPointF(s * 0.62, s * 0.4) };
    QPolygonF head2 { QPointF(s * 0.34, s * 0.78), QPointF(s * 0.2, s * 0.64), QPointF(s * 0.38, s * 0.6) };
    p.drawPolygon(head1);
    p.drawPolygon(head2);
    return pixmap;
}

QPixmap alertImage(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.06);
    triangle.lineTo(s * 0.96, s * 0.9);
    triangle.lineTo(s * 0.04, s * 0.9);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), s * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf5, 0xb0, 0x1a));
    p.drawPath(triangle);
    p.setPen(QPen(QColor(0x2b, 0x1d, 0x00), s * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.34), QPointF(s * 0.5, s * 0.6));
    p.drawPoint(QPointF(s * 0.5, s * 0.76));
    return pixmap;
}

} // namespace

QIcon trayIconImage(TrayIcon icon)
{
    QIcon result;
    for (int size : { 16, 22, 32, 64 }) {
        switch (icon) {
        case TrayIcon::Application:
            result.addPixmap(applicationImage(size));
            break;
        case TrayIcon::Syncing:
            result.addPixmap(syncingImage(size));
            break;
        case TrayIcon::Alert:
            result.addPixmap(alertImage(size));
            break;
        }
    }
    return result;
}

} // namespace velmora
