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

} // namespace velmora
