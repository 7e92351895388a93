/*
 * Loads one screenshot and paints it into a frame of fixed proportion. The constructor settles the
 * address and the size, then takes the image from the cache or asks for it and repaints when it
 * arrives. Until then, or with no cache or an address that can't be loaded, paintEvent draws just
 * the background and the border. A width of 200 divides the small corner radius and hover border
 * from the large radius without one.
 */
#include "pages/abtests/ShotImage.h"

#include "design/Palette.h"
#include "pages/abtests/ABTexts.h"
#include "pages/shared/IconImageCache.h"
#include "store/FutureHelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <cmath>

namespace velmora::abtests {

namespace {

constexpr double kThumbnailLimit = 200;

double shotHeight(double width)
{
    return width * 869.0 / 400.0;
}

} // namespace

QString shotSourceURL(const QString &url, double width, double scale)
{
    if (!(scale > 1))
        return url;
    const double pixels = std::trunc(scale * width);
    // Written as a negated range so that NaN is refused too, and checked before the cast to
    // qint64, which is undefined for a value out of range. A width of 320 at density 3 gives 960.
    if (!(pixels >= 1 && pixels < 1e9))
        return url;
    return sizedScreenshotURL(url, qint64(pixels));
}

ShotImage::ShotImage(const QString &url, double width, double scale, IconImageCache *cache, QWidget *parent)
    : QWidget(parent)
    , m_source(shotSourceURL(url, width, scale))
    , m_width(width)
{
    setFixedSize(sizeHint());
    if (width <= kThumbnailLimit)
        setAttribute(Qt::WA_Hover);
    const QUrl address(m_source);
    if (!cache || !IconImageCache::isLoadable(address))
        return;
    m_image = cache->cached(address);
    if (m_image.isNull()) {
        continueOn(cache->image(address), this, [this](const QImage &image) {
            m_image = image;
            update();
        });
    }
}

QSize ShotImage::sizeHint() const
{
    // Rounded up so that the frame fits: width 320 gives a height of 695.2 and a widget of 320 by
    // 696.
    return QSize(int(std::ceil(m_width)), int(std::ceil(shotHeight(m_width))));
}

void ShotImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = m_width > kThumbnailLimit ? 14 : 6;
    const QRectF frame(0, 0, m_width, shotHeight(m_width));
    QPainterPath clip;
    clip.addRoundedRect(frame, radius, radius);
    painter.fillPath(clip, RDColor::track.color());
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipPath(clip);
        // Fits the whole image without cropping: 960 by 1920 in a 320 by 695.2 frame becomes 320
        // by 640, centred with 27.6 of the background above and below.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height());
        painter.drawImage(target, m_image);
        painter.restore();
    }
    const bool lit = m_hovered && m_width <= kThumbnailLimit;
    QPainterPath border;
    border.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.strokePath(border, QPen(lit ? RDColor::accent.color(0.6) : RDColor::border.color(), 1));
}

void ShotImage::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ShotImage::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace velmora::abtests
