#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

namespace velmora {

// What a pen with round caps and joins covers, as outlines to fill, built from lines and cubic curves.
// A painter that strokes such a pen, or draws an arc, works out angles; filled, these need no
// trigonometry, so the tray's pictures do not pull the maths library in at launch. Directions are unit
// vectors on the screen (y grows downwards). Each outline runs the same way round, so that a path with
// the winding fill rule draws the outlines it holds as one shape where they overlap.

// Along the line from a to b.
void addRoundedLine(QPainterPath &path, QPointF a, QPointF b, qreal width);

// Along the circle around centre, from the direction `from` to the direction `to` the shorter way
// (less than a half turn).
void addRoundedArc(QPainterPath &path, QPointF centre, qreal radius, QPointF from, QPointF to, qreal width);

// The triangle (corners clockwise on the screen) with the outline of that width around its edges.
QPainterPath roundedTriangle(const QPointF (&corners)[3], qreal width);

// The triangle with its edges pulled in by `inset`: what a pen of twice that width on its edges leaves.
QPolygonF shrunkTriangle(const QPointF (&corners)[3], qreal inset);

} // namespace velmora
