#include "pages/ratings/Stars.h"

#include "design/Fonts.h"
#include "design/Palette.h"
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

QSize Stars::sizeHint() const
{
    return QSize(int(5 * (m_size + 1)), int(m_size * 1.25));
}

void Stars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(uiFont(m_size));
    for (int i = 1; i <= 5; ++i) {
        const bool on = m_filled >= i;
        painter.setPen(on ? RDColor::warn.color() : RDColor::muted.color(0.6));
        const QRectF cell((i - 1) * (m_size + 1), 0, m_size + 1, height());
        painter.drawText(cell, Qt::AlignCenter, on ? QStringLiteral("★") : QStringLiteral("☆"));
    }
}

} // namespace velmora::ratings
