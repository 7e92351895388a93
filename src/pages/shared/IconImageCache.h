#pragma once

#include "design/AppViews.h"
#include "design/CacheBudgets.h"
#include "platform/HttpTransport.h"

#include <QCache>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>

#include <memory>
#include <stop_token>

namespace velmora {

// App icons in memory, loaded once per address. Only http(s) addresses with a host are fetched, with
// a size cap, off the main thread; a failure gives a null image and is not remembered, so the icon is
// asked again the next time it is drawn. Lives on the main thread.
// What one image cache may hold and load: the bytes of one answer, the pixels of one decoded image (checked
// before decoding), and the total cost in 64 KiB units of decoded image.
struct ImageCacheLimits
{
    qint64 maxImageBytes = 2 * 1024 * 1024;
    qint64 maxPixels = 2048 * 2048;
    int maxCost = int(cacheBudget::kIconImages / (64 * 1024));
};

class IconImageCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconImageCache)

public:
    explicit IconImageCache(std::shared_ptr<HttpTransport> transport, QObject *parent = nullptr,
        ImageCacheLimits limits = {});
    ~IconImageCache() override;

    static bool isLoadable(const QUrl &url);
    // The cached image, or a null one.
    QImage cached(const QUrl &url) const;
    // A null image for an address that may not be loaded or that fails.
    QFuture<QImage> image(const QUrl &url);

    // The cache the icon views use; the application sets it once at start.
    static IconImageCache *shared();
    static void setShared(IconImageCache *cache);

    const ImageCacheLimits &limits() const { return m_limits; }

private:
    std::shared_ptr<HttpTransport> m_transport;
    ImageCacheLimits m_limits;
    QThreadPool m_pool;
    std::stop_source m_lifetime;
    QCache<QUrl, QImage> m_images;
    QHash<QUrl, QList<std::shared_ptr<QPromise<QImage>>>> m_waiting;
};

// The design kit's icon lookup (setAppIconLookup) on this cache: a loaded image at once; otherwise one load
// per address at a time, after which the icon views repaint. A failed address is asked again when it is
// next drawn, as the cache's own views do.
AppIconLookup appIconLookup(IconImageCache *cache);

} // namespace velmora
