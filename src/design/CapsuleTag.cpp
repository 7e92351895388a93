/*
 * Builds capsule styles, and measures and paints capsules from them; capsuleSize and the painting
 * of text read the same font and padding, so one style must serve both calls.
 */
#include "design/CapsuleTag.h"

#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/Palette.h"
#include "design/PlainText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velmora {

CapsuleStyle tagCapsuleStyle(const QColor &text)
{
    return CapsuleStyle { RDColor::track.color(), std::nullopt, uiFont(10.5, QFont::DemiBold), text };
}

CapsuleStyle tintedCapsuleStyle(const QColor &tint, const QFont &font)
{
    QColor fill = tint;
    // Scales the tint's own alpha: a tint at 0.5 gets a fill at 0.07.
    fill.setAlphaF(tint.alphaF() * 0.14);
    return CapsuleStyle { fill, std::nullopt, font, tint, 6, 2 };
}

QPainterPath capsulePath(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    return path;
}

void paintCapsule(QPainter &painter, const QRectF &rect, const QColor &fill, const std::optional<QColor> &border)
{
    // The caller's pen and brush come back afterwards, while an opacity it has set still applies
    // to the capsule.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border ? QPen(*border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.restore();
}

QSize capsuleSize(const QString &text, const CapsuleStyle &style)
{
    const QFontMetricsF metrics(style.font);
    return QSize(int(std::ceil(metrics.horizontalAdvance(boundedText(text)) + 2 * style.padX)), int(std::ceil(metrics.height() + 2 * style.padY)));
}

void paintCapsule(QPainter &painter, const QRectF &rect, const QString &text, const CapsuleStyle &style)
{
    paintCapsule(painter, rect, style.fill, style.border);
    painter.save();
    // Example for the slack below: text 40.3 wide with padding 8 gives a capsule 57 wide. Drawn
    // half a point in, it is 56, which leaves 41 for the text; without the slack it would be 40
    // and the text would be cut.
    painter.setPen(style.text);
    // A point of slack: a capsule sized by capsuleSize may be drawn half a point in from each edge.
    drawLineText(painter, rect.adjusted(style.padX - 0.5, 0, 0.5 - style.padX, 0), Qt::AlignCenter, text, style.font);
    painter.restore();
}

} // namespace velmora
