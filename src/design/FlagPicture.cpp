#include "design/FlagPicture.h"

#include "design/PictureCache.h"
#include "design/PlainText.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace velmora {

namespace {

// What tells fonts apart in a cache key; QFont::key() spells the whole font out, which costs more than
// the lookup it serves.
QString fontTag(const QFont &font)
{
    return QString::number(quint64(qHash(font)), 36);
}

} // namespace

qreal flagWidth(const QString &whole, const QFont &font)
{
    const QString flag = boundedText(whole);
    // Flags are outside text, so the widths kept are bounded: every country's flag in the few fonts in
    // use fits many times over.
    static QCache<QString, qreal> widths(1024);
    const QString key = flag + QLatin1Char('|') + fontTag(font);
    if (const qreal *found = widths.object(key))
        return *found;
    const qreal width = QFontMetricsF(font).horizontalAdvance(flag);
    widths.insert(key, new qreal(width));
    return width;
}

QPixmap flagPicture(const QString &whole, const QFont &font, int height, qreal pixelRatio, const QColor &colour)
{
    const QString flag = boundedText(whole);
    const QString key = QStringLiteral("velmora-flag:%1:%2:%3:%4:%5")
                            .arg(flag, fontTag(font))
                            .arg(height)
                            .arg(pixelRatio)
                            .arg(quint64(colour.rgba64()));
    const QSizeF size(std::ceil(flagWidth(flag, font)) + 2, height);
    return cachedPicture(key, size, pixelRatio, [&](QPainter &painter) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, flag);
    });
}

void drawFlag(QPainter &painter, const QRectF &line, const QString &flag, const QFont &font, const QColor &colour)
{
    if (flag.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The picture is as tall as the line and centred in it as the text would be.
    const int height = qCeil(line.height());
    const QPixmap picture = flagPicture(flag, font, height, ratio, colour);
    painter.drawPixmap(QPointF(qFloor(line.left()), line.top()), picture);
}

} // namespace velmora
