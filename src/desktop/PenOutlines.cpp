#include "desktop/PenOutlines.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

qreal dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF unit(QPointF v)
{
    return v / std::sqrt(dot(v, v));
}

// A quarter turn of v, clockwise on the screen.
QPointF turned(QPointF v)
{
    return QPointF(-v.y(), v.x());
}

// The outward normal of the edge from a to b of a triangle whose corners go clockwise on the screen.
QPointF outward(QPointF a, QPointF b)
{
    return turned(unit(a - b));
}

// Continues the path along the circle around centre from the direction `from` to the direction `to`,
// at most a quarter turn apart, with the usual cubic for an arc: its control points lie on the
// tangents, 4/3 tan(angle / 4) of the radius out, the tangent found from the cosine by half angles.
void arcPiece(QPainterPath &path, QPointF centre, qreal radius, QPointF from, QPointF to)
{
    const qreal cosine = std::clamp(dot(from, to), qreal(-1), qreal(1));
    const qreal sine = std::sqrt(1 - cosine * cosine);
    const QPointF end = centre + to * radius;
    if (sine < 1e-9) {
        path.lineTo(end);
        return;
    }
    const qreal halfCosine = std::sqrt((1 + cosine) / 2);
    const qreal halfSine = std::sqrt((1 - cosine) / 2);
    const qreal reach = radius * 4 / 3 * halfSine / (1 + halfCosine);
    const QPointF leaving = (to - from * cosine) / sine;
    const QPointF arriving = (to * cosine - from) / sine;
    path.cubicTo(centre + from * radius + leaving * reach, end - arriving * reach, end);
}

// An arc of up to a half turn, through the direction `middle`.
void arc(QPainterPath &path, QPointF centre, qreal radius, QPointF from, QPointF middle, QPointF to)
{
    arcPiece(path, centre, radius, from, middle);
    arcPiece(path, centre, radius, middle, to);
}

} // namespace

void addRoundedLine(QPainterPath &path, QPointF a, QPointF b, qreal width)
{
    const qreal r = width / 2;
    const QPointF along = unit(b - a);
    const QPointF side = turned(along);
    path.moveTo(a - side * r);
    path.lineTo(b - side * r);
    arc(path, b, r, -side, along, side);
    path.lineTo(a + side * r);
    arc(path, a, r, side, -along, -side);
    path.closeSubpath();
}

void addRoundedArc(QPainterPath &path, QPointF centre, qreal radius, QPointF from, QPointF to, qreal width)
{
    const qreal r = width / 2;
    const QPointF middle = unit(from + to);
    const qreal cosine = dot(from, to);
    path.moveTo(centre + from * (radius + r));
    arc(path, centre, radius + r, from, middle, to);
    // The caps bulge on along the circle, away from the other end.
    arc(path, centre + to * radius, r, to, unit(to * cosine - from), -to);
    arc(path, centre, radius - r, to, middle, from);
    arc(path, centre + from * radius, r, -from, unit(from * cosine - to), from);
    path.closeSubpath();
}

QPainterPath roundedTriangle(const QPointF (&corners)[3], qreal width)
{
    const qreal r = width / 2;
    QPainterPath path;
    for (int i = 0; i < 3; ++i) {
        const QPointF corner = corners[i];
        const QPointF in = outward(corners[(i + 2) % 3], corner);
        const QPointF out = outward(corner, corners[(i + 1) % 3]);
        if (i == 0)
            path.moveTo(corner + in * r);
        else
            path.lineTo(corner + in * r);
        arc(path, corner, r, in, unit(in + out), out);
    }
    path.closeSubpath();
    return path;
}

QPolygonF shrunkTriangle(const QPointF (&corners)[3], qreal inset)
{
    QPolygonF inner;
    for (int i = 0; i < 3; ++i) {
        const QPointF corner = corners[i];
        const QPointF in = outward(corners[(i + 2) % 3], corner);
        const QPointF out = outward(corner, corners[(i + 1) % 3]);
        // Along the bisector, as far in as keeps both edges `inset` away.
        inner.append(corner - (in + out) * (inset / (1 + dot(in, out))));
    }
    return inner;
}

} // namespace velmora
