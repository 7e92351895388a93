#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;
class QPainterPath;

namespace velmora {

// Capsules are the kit's tags, chips and pills: rectangles whose ends are half circles.

// How a capsule around one line of text looks.
struct CapsuleStyle
{
    QColor fill;
    std::optional<QColor> border; // a one-point line along the edge
    QFont font;
    QColor text;
    qreal padX = 8; // room at each end of the text
    qreal padY = 2; // room above and below it
};

// The small tag (RDTag): coloured text on the neutral track colour.
CapsuleStyle tagCapsuleStyle(const QColor &text);
// A tinted tag: text in the tint on the tint at 14%.
CapsuleStyle tintedCapsuleStyle(const QColor &tint, const QFont &font);

// The capsule's outline in `rect`, to clip a bar to.
QPainterPath capsulePath(const QRectF &rect);
// Fills the capsule in `rect` and, given a border colour, draws a one-point line along it. A bordered
// capsule is given its widget's rectangle half a point in, so that the line falls on whole pixels.
void paintCapsule(QPainter &painter, const QRectF &rect, const QColor &fill, const std::optional<QColor> &border = std::nullopt);

// The size of a capsule around `text`: the text's width and height, rounded up, and the padding.
QSize capsuleSize(const QString &text, const CapsuleStyle &style);
// The capsule with the text centred in it, cut with an ellipsis where it does not fit between the
// paddings.
void paintCapsule(QPainter &painter, const QRectF &rect, const QString &text, const CapsuleStyle &style);

} // namespace velmora
