#include "design/PictureCache.h"

#include <QObject>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// The keys drawn since the last page was retired.
QSet<QString> &drawnSinceRetired()
{
    static QSet<QString> keys;
    return keys;
}

// A page that lives long (or a program without pages) draws new keys as its values change, while Qt's
// cache lets old pictures go: the keys it no longer holds are forgotten each time the set has doubled.
void remember(const QString &key)
{
    static qsizetype prunedAt = 0;
    QSet<QString> &keys = drawnSinceRetired();
    keys.insert(key);
    if (keys.size() < std::max<qsizetype>(256, 2 * prunedAt))
        return;
    keys.removeIf([](const QString &kept) { return !QPixmapCache::find(kept, nullptr); });
    prunedAt = keys.size();
}

} // namespace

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
    keepPicture(key, picture);
    return picture;
}

void keepPicture(const QString &key, const QPixmap &picture)
{
    QPixmapCache::insert(key, picture);
    remember(key);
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

void dropPicturesWith(QObject *page)
{
    QObject::connect(page, &QObject::destroyed, [keys = std::exchange(drawnSinceRetired(), {})] {
        const QSet<QString> &drawnAgain = drawnSinceRetired();
        for (const QString &key : keys) {
            if (!drawnAgain.contains(key))
                QPixmapCache::remove(key);
        }
    });
}

} // namespace velmora
