/*
 * Draws the tray's pictures in code at four pixel sizes and gathers them in one QIcon. For each
 * size one of three functions starts from a transparent square and paints solid shapes on it,
 * later ones over earlier ones. Coordinates are fractions of the side, so one drawing serves every
 * size. Strokes and arcs arrive as outlines to fill, which is why the painters have no pen.
 */
#include "desktop/TrayIcons.h"

#include "desktop/PenOutlines.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora {

namespace {

QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined, so the area around the shapes has to be cleared first.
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
    // A V of two round-ended strokes: where their ends overlap is the round join.
    QPainterPath v;
    // The default odd-even rule would leave a hole where the two strokes overlap at the foot of
    // the V.
    v.setFillRule(Qt::WindingFill);
    addRoundedLine(v, QPointF(s * 0.28, s * 0.3), QPointF(s * 0.5, s * 0.72), s * 0.11);
    addRoundedLine(v, QPointF(s * 0.5, s * 0.72), QPointF(s * 0.72, s * 0.3), s * 0.11);
    p.setBrush(Qt::white);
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
    // Two arcs of 130 degrees, from 30 and from 210 degrees counter-clockwise from three o'clock; the
    // directions of 30 and 160 degrees, where y grows downwards:
    const QPointF at30(0.8660254037844386, -0.5);
    const QPointF at160(-0.9396926207859084, -0.3420201433256687);
    const QPointF centre(s * 0.5, s * 0.5);
    QPainterPath ring;
    ring.setFillRule(Qt::WindingFill);
    addRoundedArc(ring, centre, s * 0.24, at30, at160, s * 0.09);
    // Negating both directions gives the same arc half a turn on, from 210 to 340 degrees, which
    // leaves a gap of 50 degrees between the arcs at either side.
    addRoundedArc(ring, centre, s * 0.24, -at30, -at160, s * 0.09);
    p.setBrush(Qt::white);
    p.drawPath(ring);
    QPolygonF head1 { QPointF(s * 0.66, s * 0.22), QPointF(s * 0.8, s * 0.36), QPointF(s * 0.62, s * 0.4) };
    // head1 turned half a turn about the centre: each coordinate is 1 minus its partner, so 0.66,
    // 0.22 becomes 0.34, 0.78. Move both together.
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
    // Top, bottom right, bottom left: the clockwise order that the outward normals in PenOutlines
    // depend on.
    const QPointF corners[3] { QPointF(s * 0.5, s * 0.06), QPointF(s * 0.96, s * 0.9), QPointF(s * 0.04, s * 0.9) };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x5a, 0x00));
    p.drawPath(roundedTriangle(corners, s * 0.04));
    p.setBrush(QColor(0xf5, 0xb0, 0x1a));
    // The dark shape reaches 0.02 outside the edges and this one stops 0.02 inside, so a border of
    // 0.04 shows, about 2.6 pixels at size 64.
    p.drawPolygon(shrunkTriangle(corners, s * 0.02));
    QPainterPath mark;
    addRoundedLine(mark, QPointF(s * 0.5, s * 0.34), QPointF(s * 0.5, s * 0.6), s * 0.1);
    mark.addEllipse(QPointF(s * 0.5, s * 0.76), s * 0.05, s * 0.05);
    p.setBrush(QColor(0x2b, 0x1d, 0x00));
    p.drawPath(mark);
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
