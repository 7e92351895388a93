/*
 * Loads web images into a bounded memory cache and lets callers that ask for the same URL during a
 * load share one request. image() answers from the cache or queues a fetch and decode on the pool;
 * a continuation on this object then stores the result and answers the waiting promises. The pool
 * task touches neither m_images nor m_waiting, which have no lock. appIconLookup() adds a
 * synchronous pixmap lookup that returns nothing on a miss and calls appIconsChanged() once an
 * image has arrived.
 */
#include "pages/shared/IconImageCache.h"

#include "design/PictureCache.h"
#include "platform/WebLink.h"
#include "store/FutureHelpers.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace velmora {

namespace {

QPointer<IconImageCache> &sharedCache()
{
    static QPointer<IconImageCache> cache;
    return cache;
}

} // namespace

IconImageCache::IconImageCache(std::shared_ptr<HttpTransport> transport, QObject *parent, ImageCacheLimits limits)
    : QObject(parent)
    , m_transport(std::move(transport))
    , m_limits(limits)
    , m_images(limits.maxCost)
{
    m_pool.setMaxThreadCount(4);
}

IconImageCache::~IconImageCache()
{
    // The stop goes out before the wait, because waitForDone() blocks until the running tasks have
    // returned from send().
    m_lifetime.request_stop();
    m_pool.waitForDone();
}

bool IconImageCache::isLoadable(const QUrl &url)
{
    return isWebLink(url);
}

QImage IconImageCache::cached(const QUrl &url) const
{
    const QImage *image = m_images.object(url);
    return image ? *image : QImage();
}

QFuture<QImage> IconImageCache::image(const QUrl &url)
{
    if (!isLoadable(url) || !m_transport)
        return QtFuture::makeReadyFuture(QImage());
    if (const QImage *image = m_images.object(url))
        return QtFuture::makeReadyFuture(*image);

    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    QFuture<QImage> future = promise->future();
    auto &waiters = m_waiting[url];
    waiters.append(promise);
    // A longer list means a load for this URL is already under way: three calls in a row make
    // three promises but one request.
    if (waiters.size() > 1)
        return future;

    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = m_limits.maxImageBytes;
    request.connectTimeout = std::chrono::seconds(15);
    request.idleTimeout = std::chrono::seconds(20);
    auto transport = m_transport;
    const std::stop_token stop = m_lifetime.get_token();
    // The task works on copies and its own share of the transport, so it reads no member from a
    // pool thread.
    auto loading = QtConcurrent::run(&m_pool, [transport, request, stop, maxPixels = m_limits.maxPixels] {
        const HttpResult result = transport->send(request, stop);
        if (!result || result->status != 200)
            return QImage();
        // The header's size is checked before anything is allocated for the pixels.
        QBuffer buffer;
        buffer.setData(result->body);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        // The product is taken in 64 bits because two large int sides could overflow. With the
        // default limit of 4194304 pixels, 2048 by 2048 passes and 2049 by 2048 does not; an image
        // whose header gives no size is refused too.
        if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels)
            return QImage();
        return reader.read();
    });
    continueOn(loading, this, [this, url](const QImage &image) {
        if (!image.isNull())
            m_images.insert(url, new QImage(image), int(qMax<qsizetype>(1, image.sizeInBytes() / 1024 / 64)));
        // Taking the list out first lets a waiter that calls image() again after a failure start a
        // new load instead of joining the finished one. A null image is delivered as well, so no
        // waiter is left pending.
        const auto waiters = m_waiting.take(url);
        for (const auto &waiter : waiters) {
            waiter->addResult(image);
            waiter->finish();
        }
    });
    return future;
}

IconImageCache *IconImageCache::shared()
{
    return sharedCache();
}

void IconImageCache::setShared(IconImageCache *cache)
{
    sharedCache() = cache;
}

AppIconLookup appIconLookup(IconImageCache *cache)
{
    // Shared by the lookup and its pending continuations, so both work on one set.
    auto loading = std::make_shared<QSet<QUrl>>();
    return [guarded = QPointer<IconImageCache>(cache), loading](const QUrl &url) -> QPixmap {
        if (!guarded)
            return {};
        // Painting wants a pixmap; converting the image once per address keeps repaints cheap.
        const QString key = QStringLiteral("velmora-app-icon:") + url.toString(QUrl::FullyEncoded);
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        const QImage image = guarded->cached(url);
        if (!image.isNull()) {
            pixmap = QPixmap::fromImage(image);
            // The image stays in the icon cache; the page's copy of it goes with the page.
            keepPicture(key, pixmap);
            return pixmap;
        }
        if (!loading->contains(url) && IconImageCache::isLoadable(url)) {
            loading->insert(url);
            continueOn(guarded->image(url), guarded.data(), [loading, url](const QImage &loaded) {
                // The mark goes on failure too, or the address could not be asked again. Only a
                // loaded image announces a change, so a failure does not itself cause the repaint
                // that would ask at once.
                loading->remove(url);
                if (!loaded.isNull())
                    appIconsChanged();
            });
        }
        return {};
    };
}

} // namespace velmora
