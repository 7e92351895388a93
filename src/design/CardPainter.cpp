#include "design/CardPainter.h"

#include "design/PictureCache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QtMath>

#include <cstring>
#include <utility>

namespace velmora {

namespace {

// The pixels an opaque panel's fill covers whole: the panel less its rounded corners, a pixel in from
// the antialiased edge. Shadow layers there would only be painted over, which on a tall card costs more
// than everything else it draws.
QRegion coveredByCardPanel(const QRectF &panel, qreal radius)
{
    const auto inward = [](const QRectF &r) {
        return QRect(QPoint(qCeil(r.left()), qCeil(r.top())), QPoint(qFloor(r.right()) - 1, qFloor(r.bottom()) - 1));
    };
    QRegion covered;
    covered += inward(panel.adjusted(radius, 1, -radius, -1));
    covered += inward(panel.adjusted(1, radius, -1, -radius));
    return covered;
}

// How many layers a shadow is painted in.
int cardShadowLayerCount(const CardLook &look)
{
    return qMax(1, qRound(look.shadowBlur * 2));
}

// One layer of the shadow: the `layer`th of `layers` spreading out to the blur radius, with a share of the
// shadow's opacity.
void paintCardShadowLayer(QPainter &painter, const QRectF &panel, const CardLook &look, const QColor &shadow, int layer, int layers)
{
    const qreal spread = look.shadowBlur * qreal(layer) / qreal(layers);
    QColor colour = shadow;
    colour.setAlphaF(float(shadow.alphaF() * 1.6 / layers));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QRectF r = panel.translated(0, 1).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2);
    painter.drawRoundedRect(r, look.radius + spread / 2, look.radius + spread / 2);
}

// Every layer, the widest first.
void paintCardShadowLayers(QPainter &painter, const QRectF &panel, const CardLook &look, const QColor &shadow)
{
    const int layers = cardShadowLayerCount(look);
    for (int i = layers; i >= 1; --i)
        paintCardShadowLayer(painter, panel, look, shadow, i, layers);
}

// The shadow beside a panel's straight middle, in `strip`: every row there is the same, so each layer's
// row is painted once from a short shape whose straight part crosses `row`, and repeated down the strip.
// A layer blended as a picture gives the pixels it gives as a shape; a tall shape costs its height in
// rasterising, spread over threads for every few hundred rows.
void paintCardShadowBeside(QPainter &painter, const QRect &strip, const QRectF &rowShape, int row, const CardLook &look, const QColor &shadow)
{
    const int layers = cardShadowLayerCount(look);
    QImage line(strip.width(), 1, QImage::Format_ARGB32_Premultiplied);
    QImage column(strip.size(), QImage::Format_ARGB32_Premultiplied);
    for (int i = layers; i >= 1; --i) {
        line.fill(Qt::transparent);
        QPainter linePainter(&line);
        linePainter.setRenderHint(QPainter::Antialiasing);
        linePainter.translate(-strip.left(), -row);
        paintCardShadowLayer(linePainter, rowShape, look, shadow, i, layers);
        linePainter.end();
        const qsizetype bytes = qsizetype(strip.width()) * qsizetype(sizeof(QRgb));
        for (int y = 0; y < column.height(); ++y)
            std::memcpy(column.scanLine(y), line.constScanLine(0), std::size_t(bytes));
        painter.drawImage(strip.topLeft(), column);
    }
}

// The colour a border shows over an opaque fill.
QColor cardBorderOverFill(const CardLook &look)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(look.fill);
    QPainter painter(&pixel);
    painter.fillRect(QRect(0, 0, 1, 1), look.border);
    painter.end();
    return pixel.pixelColor(0, 0);
}

void paintCardFillAndBorder(QPainter &painter, const QRectF &panel, const CardLook &look)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(panel, look.radius, look.radius);
    if (look.borderWidth > 0) {
        const qreal inset = look.borderWidth / 2;
        QPen pen(look.border, look.borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(panel.adjusted(inset, inset, -inset, -inset), look.radius - inset, look.radius - inset);
    }
}

} // namespace

QRectF cardPanelRect(const QRectF &widgetRect)
{
    const qreal m = kCardShadowMargin;
    return widgetRect.adjusted(m, m, -m, -m);
}

CardLook restingCardLook(qreal radius)
{
    return CardLook{radius, RDColor::card.color(), RDColor::border.color(), 1.0, 1.0};
}

void paintCardShapes(QPainter &painter, const QRectF &panel, const CardLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shadow = RDColor::shadow.color();
    if (look.shadowBlur > 0 && shadow.alpha() > 0) {
        painter.save();
        if (look.fill.alpha() == 255 && painter.transform().type() <= QTransform::TxTranslate) {
            const qreal reach = look.shadowBlur + 2;
            const QRegion around = QRegion(panel.adjusted(-reach, -reach, reach, reach + 1).toAlignedRect()) - coveredByCardPanel(panel, look.radius);
            painter.setClipRegion(around, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        paintCardShadowLayers(painter, panel, look, shadow);
        painter.restore();
    }
    paintCardFillAndBorder(painter, panel, look);
    painter.restore();
}

void paintCard(QPainter &painter, const QRectF &panel, const CardLook &look)
{
    // How far the rounded ends reach into the panel (the shadow's corners sit one point lower and a little
    // wider), and how far the shadow reaches out of it.
    const int ends = qCeil(look.radius + look.shadowBlur) + 2;
    const int reach = qCeil(look.shadowBlur) + 3;
    const QTransform transform = painter.deviceTransform();
    const QRectF device = panel.translated(transform.dx(), transform.dy());
    const auto whole = [](qreal v) { return v == qRound(v); };
    const bool banded = transform.type() <= QTransform::TxTranslate && look.fill.alpha() == 255
                        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && whole(device.left()) && whole(device.top())
                        && whole(device.width()) && whole(device.height()) && whole(transform.dx()) && whole(transform.dy())
                        && whole(look.borderWidth) && look.borderWidth >= 0 && look.radius >= look.borderWidth && look.shadowBlur >= 0
                        && panel.height() > 2 * ends && panel.width() > 0;
    if (!banded) {
        paintCardShapes(painter, panel, look);
        return;
    }
    // A tall panel is straight between its rounded ends: every row there is the same fill, border
    // columns and shadow edge. Qt rasterises a shape over its whole height whatever the clip, so each end
    // is painted as shapes cut short past its band (the same outline in the band's rows) and clipped to
    // the band, and the straight middle as plain fills: the cost follows the panel's outline instead of
    // its area. Under the opaque fill the shadow needs no clip of its own: whatever it paints there the
    // fill covers whole. For a panel on whole pixels the pixels are those of the whole shapes.
    const QRect r = panel.toRect();
    const QRect middle(r.left(), r.top() + ends, r.width(), r.height() - 2 * ends);
    const qreal past = look.radius + reach + 4; // a short shape's far corners stay this far past its band
    const QRect topBand(r.left() - reach, r.top() - reach, r.width() + 2 * reach, reach + ends);
    const QRect bottomBand(r.left() - reach, middle.bottom() + 1, r.width() + 2 * reach, ends + reach + 1);
    const QRectF topShape(panel.left(), panel.top(), panel.width(), ends + past);
    const QRectF bottomShape(panel.left(), panel.bottom() - ends - past, panel.width(), ends + past);
    const QColor shadow = RDColor::shadow.color();
    const bool shadowed = look.shadowBlur > 0 && shadow.alpha() > 0;
    const Qt::ClipOperation clipping = painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const std::pair<QRect, QRectF> ending[] = {{topBand, topShape}, {bottomBand, bottomShape}};
    for (const auto &[band, shape] : ending) {
        painter.save();
        painter.setClipRect(band, clipping);
        if (shadowed)
            paintCardShadowLayers(painter, shape, look, shadow);
        paintCardFillAndBorder(painter, shape, look);
        painter.restore();
    }
    if (shadowed) {
        // Beside the middle the shadow is its shapes' straight edge, one strip on each side.
        const QRectF rowShape(panel.left(), middle.top() - past, panel.width(), 2 * past + 1);
        const QRect sides[] = {QRect(r.left() - reach, middle.top(), reach, middle.height()),
                               QRect(r.right() + 1, middle.top(), reach, middle.height())};
        // Only the exposed rows: a card in a scrolled page is tall and mostly out of sight.
        const QRect exposed = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
        for (const QRect &side : sides) {
            const QRect strip = exposed.isNull() ? side : side.intersected(exposed);
            if (!strip.isEmpty())
                paintCardShadowBeside(painter, strip, rowShape, middle.top(), look, shadow);
        }
    }
    painter.fillRect(middle, look.fill);
    if (look.borderWidth > 0) {
        // Opaque over the opaque fill, the border columns are plain fills whatever the border's opacity.
        const QColor border = cardBorderOverFill(look);
        const int width = int(look.borderWidth);
        painter.fillRect(QRect(middle.left(), middle.top(), width, middle.height()), border);
        painter.fillRect(QRect(middle.right() + 1 - width, middle.top(), width, middle.height()), border);
    }
    painter.restore();
}

void paintDashedOutline(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(RDColor::border.color(), 1);
    pen.setDashPattern({ 4, 3 });
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void paintCachedCard(QPainter &painter, const QRect &widgetRect, const CardLook &look)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QColor shadow = RDColor::shadow.color();
    const QString key = QStringLiteral("velmora-card:%1x%2@%3:%4:%5:%6:%7:%8:%9")
                            .arg(widgetRect.width())
                            .arg(widgetRect.height())
                            .arg(ratio)
                            .arg(look.radius)
                            .arg(look.fill.rgba())
                            .arg(look.border.rgba())
                            .arg(look.borderWidth)
                            .arg(look.shadowBlur)
                            .arg(shadow.rgba());
    const QSizeF size(widgetRect.size());
    painter.drawPixmap(widgetRect.topLeft(), cachedPicture(key, size, ratio, [&](QPainter &card) {
                           paintCard(card, cardPanelRect(QRectF(QPointF(), size)), look);
                       }));
}

} // namespace velmora
