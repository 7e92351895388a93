/*
 * Draws a rating as five star glyphs and keeps the matching accessible name. A value is reduced to
 * a whole count on entry, and everything later, from the repaint check to the picture's key, works
 * from that count and the glyph size.
 */
#include "pages/ratings/Stars.h"

#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PictureCache.h"
#include "pages/ratings/RatingsTexts.h"

#include <QPainter>

namespace velmora::ratings {

Stars::Stars(double value, qreal size, QWidget *parent)
    : QWidget(parent)
    , m_filled(filledStars(value))
    , m_size(size)
{
    setAccessibleName(QString::number(m_filled) + QStringLiteral(" stars"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Stars::setValue(double value)
{
    const int filled = filledStars(value);
    // Values that round to the same count, such as 4.1 and 4.3, look the same, so no repaint is
    // asked for.
    if (filled == m_filled)
        return;
    m_filled = filled;
    setAccessibleName(QString::number(m_filled) + QStringLiteral(" stars"));
    update();
}

QSize Stars::sizeHint() const
{
    // Five cells of size plus 1, and a quarter more height than the size, cut to whole pixels:
    // size 12 gives 65 by 15.
    return QSize(int(5 * (m_size + 1)), int(m_size * 1.25));
}

void Stars::paintEvent(QPaintEvent *)
{
    // A row of stars is the same picture wherever it shows: drawn once per look and reused, since five
    // glyphs laid out at every paint add up over a list of reviews.
    const QColor on = RDColor::warn.color();
    const QColor off = RDColor::muted.color(0.6);
    const qreal ratio = devicePixelRatioF();
    // The key has to name whatever the drawing depends on; without the two colours, a palette
    // change would bring back the old picture.
    const QString key = QStringLiteral("velmora-stars:%1:%2:%3x%4:%5:%6:%7")
                            .arg(m_filled)
                            .arg(m_size)
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(quint64(on.rgba64()))
                            .arg(quint64(off.rgba64()));
    const QPixmap picture = cachedPicture(key, size(), ratio, [&](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(uiFont(m_size));
        for (int i = 1; i <= 5; ++i) {
            const bool filled = m_filled >= i;
            painter.setPen(filled ? on : off);
            const QRectF cell((i - 1) * (m_size + 1), 0, m_size + 1, height());
            painter.drawText(cell, Qt::AlignCenter, filled ? QStringLiteral("★") : QStringLiteral("☆"));
        }
    });
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

} // namespace velmora::ratings
