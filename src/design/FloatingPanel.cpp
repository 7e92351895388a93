#include "design/FloatingPanel.h"

#include "design/Palette.h"
#include "design/PictureCache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <vector>

namespace velmora {

namespace {

// The material's opacity over what lies below: enough to read the panel as lifted off the sheet while
// its content stays as legible as on a card.
constexpr double kMaterialOpacity = 0.95;

// One pass of a box blur along the rows (or, transposed, the columns) of an alpha picture.
void boxBlurPass(QImage &alpha, int radius, bool vertical)
{
    const int lines = vertical ? alpha.width() : alpha.height();
    const int length = vertical ? alpha.height() : alpha.width();
    const int window = 2 * radius + 1;
    std::vector<uchar> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> uchar & {
            return vertical ? alpha.scanLine(i)[l] : alpha.scanLine(l)[i];
        };
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += i >= 0 && i < length ? line[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = uchar(sum / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[std::size_t(in)] : 0) - (out >= 0 ? line[std::size_t(out)] : 0);
        }
    }
}

// The panel's shape blurred by `blur` points (three box passes stand in for a Gaussian), black with the
// blurred alpha, on a picture `margin` larger than the panel on every side.
QImage blurredShape(QSizeF panel, qreal radius, qreal blur, qreal margin, qreal pixelRatio)
{
    const QSize size = (QSizeF(panel.width() + 2 * margin, panel.height() + 2 * margin) * pixelRatio).toSize();
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelRatio, pixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), panel), radius, radius);
    }
    // Three passes of a box of radius r spread like a Gaussian of sigma about r; the blur radius is
    // taken as two sigmas.
    const int box = qMax(1, qRound(blur * pixelRatio / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(alpha, box, false);
        boxBlurPass(alpha, box, true);
    }
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        const uchar *from = alpha.constScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = qRgba(0, 0, 0, from[x]);
    }
    shadow.setDevicePixelRatio(pixelRatio);
    return shadow;
}

} // namespace

QMargins floatingPanelMargins(const FloatingPanelLook &look)
{
    const int spread = qCeil(look.shadowRadius);
    const int offset = qCeil(look.shadowOffsetY);
    return QMargins(spread, qMax(0, spread - offset), spread, spread + offset);
}

void paintFloatingPanel(QPainter &painter, const QRectF &panel, const FloatingPanelLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.shadowOpacity > 0 && look.shadowRadius > 0) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const qreal margin = qCeil(look.shadowRadius);
        const QString key = QStringLiteral("floating-shadow:%1x%2:%3:%4:%5")
                                .arg(panel.width())
                                .arg(panel.height())
                                .arg(look.radius)
                                .arg(look.shadowRadius)
                                .arg(ratio);
        const QPixmap shadow = cachedPicture(key, QSizeF(panel.width() + 2 * margin, panel.height() + 2 * margin), ratio,
                                             [&](QPainter &picture) {
                                                 picture.drawImage(QPointF(0, 0), blurredShape(panel.size(), look.radius,
                                                                                               look.shadowRadius, margin, ratio));
                                             });
        const qreal opacity = painter.opacity();
        painter.setOpacity(opacity * look.shadowOpacity);
        painter.drawPixmap(panel.topLeft() + QPointF(-margin, look.shadowOffsetY - margin), shadow);
        painter.setOpacity(opacity);
    }
    QPainterPath shape;
    shape.addRoundedRect(panel, look.radius, look.radius);
    painter.fillPath(shape, RDColor::card.color(kMaterialOpacity));
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), look.radius - 0.5, look.radius - 0.5);
    painter.restore();
}

} // namespace velmora
