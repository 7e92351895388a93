#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QColor;
class QPainter;

namespace velmora {

// The small one-line capsule tag (RDTag), for widgets that draw their tags themselves: coloured text
// on the neutral track colour, 7 in from each end.
QFont capsuleTagFont();
QSize capsuleTagSize(const QString &text, const QFont &font);
// Fills `capsule` and draws the text centred in it, cut with an ellipsis when it does not fit.
void paintCapsuleTag(QPainter &painter, const QRectF &capsule, const QString &text, const QFont &font, const QColor &colour);

} // namespace velmora
