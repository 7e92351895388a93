#include "design/CapsuleTag.h"

#include "design/Fonts.h"
#include "design/Palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace velmora {

QFont capsuleTagFont()
{
    return uiFont(10.5, QFont::DemiBold);
}

QSize capsuleTagSize(const QString &text, const QFont &font)
{
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(text) + 16, fm.height() + 4);
}

void paintCapsuleTag(QPainter &painter, const QRectF &capsule, const QString &text, const QFont &font, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = capsule.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(RDColor::track.color());
    painter.drawRoundedRect(capsule, r, r);
    painter.setPen(colour);
    painter.setFont(font);
    const QRectF textRect = capsule.adjusted(7, 0, -7, 0);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, QFontMetrics(font).elidedText(text, Qt::ElideRight, int(textRect.width())));
    painter.restore();
}

} // namespace velmora
