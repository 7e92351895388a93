/*
 * Shows an app icon that is taken from the cache at once or filled in when its load ends. setUrl()
 * clears the old image and starts load(), and paintEvent() draws whatever m_image holds at that
 * moment.
 */
#include "pages/shared/AppStoreIcon.h"

#include "design/Palette.h"
#include "pages/shared/IconImageCache.h"
#include "store/FutureHelpers.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

AppStoreIcon::AppStoreIcon(const std::optional<QUrl> &url, int size, QWidget *parent, IconImageCache *cache)
    : QWidget(parent)
    , m_size(size)
    , m_cache(cache ? cache : IconImageCache::shared())
{
    setFixedSize(size, size);
    setUrl(url);
}

void AppStoreIcon::setUrl(const std::optional<QUrl> &url)
{
    // The same address is skipped only once its image is there, so setting it again after a failed
    // load tries anew.
    if (url == m_url && (!m_image.isNull() || !url))
        return;
    m_url = url;
    m_image = QImage();
    // A count tells requests apart where the address could not: after A, B and A again, the first
    // answer for A is stale.
    ++m_request;
    load();
    update();
}

void AppStoreIcon::load()
{
    if (!m_url || !m_cache || !IconImageCache::isLoadable(*m_url))
        return;
    m_image = m_cache->cached(*m_url);
    if (!m_image.isNull())
        return;
    const quint64 request = m_request;
    continueOn(m_cache->image(*m_url), this, [this, request](const QImage &image) {
        // An answer for an address this icon no longer shows is dropped.
        if (request != m_request)
            return;
        m_image = image;
        update();
    });
}

void AppStoreIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, m_size, m_size);
    const double radius = m_size * kCornerRatio;
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        painter.fillPath(shape, BrandColor::ube.color(0.15));
    } else {
        // Fills the square and crops the middle: 200 by 100 at size 50 becomes 100 by 50, drawn
        // from x = 25.
        const QImage filled = m_image.scaled(m_size, m_size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QPoint offset((filled.width() - m_size) / 2, (filled.height() - m_size) / 2);
        painter.drawImage(QPointF(0, 0), filled, QRectF(offset, QSizeF(m_size, m_size)));
    }
    painter.setClipping(false);
    QColor separator = palette().color(QPalette::Mid);
    separator.setAlphaF(0.5);
    painter.setPen(QPen(separator, 1));
    // Half a pixel inwards keeps the whole one-pixel line inside the widget.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace velmora
