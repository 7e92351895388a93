#include "pages/ratings/Stars.h"

#include "design/Fonts.h"
#include "design/Palette.h"
#include "pages/ratings/RatingsTexts.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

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
    // A row of stars is the same picture wherever it shows: drawn once per look and reused, since five
    // glyphs laid out at every paint add up over a list of reviews.
    const QColor on = RDColor::warn.color();
    const QColor off = RDColor::muted.color(0.6);
    const qreal ratio = devicePixelRatioF();
    const QString key = QString::number(m_filled) + QLatin1Char('|') + QString::number(m_size) + QLatin1Char('|')
                        + QString::number(width()) + QLatin1Char('x') + QString::number(height()) + QLatin1Char('|')
                        + QString::number(ratio) + QLatin1Char('|') + on.name(QColor::HexArgb) + off.name(QColor::HexArgb);
    static QHash<QString, QPixmap> pictures;
    auto found = pictures.constFind(key);
    if (found == pictures.constEnd()) {
        QPixmap picture((QSizeF(size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(uiFont(m_size));
        for (int i = 1; i <= 5; ++i) {
            const bool filled = m_filled >= i;
            painter.setPen(filled ? on : off);
            const QRectF cell((i - 1) * (m_size + 1), 0, m_size + 1, height());
            painter.drawText(cell, Qt::AlignCenter, filled ? QStringLiteral("★") : QStringLiteral("☆"));
        }
        painter.end();
        found = pictures.insert(key, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *found);
}

} // namespace velmora::ratings
