#include "design/PictureCache.h"

#include <QPainter>
#include <QPixmapCache>

namespace velmora {

QPixmap cachedPicture(const QString &key, QSizeF size, qreal pixelRatio, const std::function<void(QPainter &)> &draw)
{
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap((size * pixelRatio).toSize());
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    draw(painter);
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

void drawCachedPicture(QPainter &painter, const QRect &rect, const QString &name, std::initializer_list<QColor> colours,
                       const std::function<void(QPainter &)> &draw)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QString key = QStringLiteral("%1:%2x%3@%4").arg(name).arg(rect.width()).arg(rect.height()).arg(ratio);
    for (const QColor &colour : colours)
        key += QLatin1Char(':') + QString::number(quint64(colour.rgba64()), 16);
    painter.drawPixmap(rect.topLeft(), cachedPicture(key, QSizeF(rect.size()), ratio, draw));
}

} // namespace velmora
