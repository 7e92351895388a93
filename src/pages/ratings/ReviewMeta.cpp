#include "pages/ratings/ReviewMeta.h"

#include "design/Palette.h"
#include "design/PictureCache.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace velmora::ratings {

namespace {

constexpr int kMetaTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// A flag's width in a font, measured once while it is in use. The flag is outside text, so the widths kept
// are bounded: every country's flag in the few fonts in use fits many times over.
qreal reviewFlagWidth(const QString &flag, const QFont &font)
{
    static QCache<QString, qreal> widths(1024);
    const QString key = flag + QLatin1Char('|') + font.key();
    if (const qreal *found = widths.object(key))
        return *found;
    const qreal width = QFontMetricsF(font).horizontalAdvance(flag);
    widths.insert(key, new qreal(width));
    return width;
}

// A flag drawn as the line's text draws it, at a height, pixel ratio and colour.
QPixmap reviewFlagPicture(const QString &flag, const QFont &font, int height, qreal pixelRatio, const QColor &colour)
{
    const QString key = QStringLiteral("velmora-review-flag:%1:%2:%3:%4:%5")
                            .arg(flag, font.key())
                            .arg(height)
                            .arg(pixelRatio)
                            .arg(quint64(colour.rgba64()));
    const QSizeF size(std::ceil(reviewFlagWidth(flag, font)) + 2, height);
    return cachedPicture(key, size, pixelRatio, [&](QPainter &painter) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(QPointF(0, 0), size), kMetaTextFlags, flag);
    });
}

} // namespace

ReviewMeta::ReviewMeta(ReviewMetaParts parts, const QFont &font, QWidget *parent)
    : QWidget(parent), m_parts(std::move(parts)), m_font(font)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAccessibleName(text());
    const QFontMetricsF fm(font);
    m_beforeWidth = fm.horizontalAdvance(m_parts.before);
    m_flagWidth = reviewFlagWidth(m_parts.flag, font);
    m_afterWidth = fm.horizontalAdvance(m_parts.after);
}

QSize ReviewMeta::sizeHint() const
{
    return QSize(qRound(m_beforeWidth + m_flagWidth + m_afterWidth) + 2, QFontMetrics(m_font).height());
}

void ReviewMeta::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor colour = RDColor::muted.color();
    painter.setFont(m_font);
    painter.setPen(colour);
    const qreal h = height();
    painter.drawText(QRectF(0, 0, m_beforeWidth + 1, h), kMetaTextFlags, m_parts.before);
    // Glyphs land on the whole pixel at or before their position; the picture lands where the flag would.
    if (!m_parts.flag.isEmpty())
        painter.drawPixmap(QPoint(qFloor(m_beforeWidth), 0), reviewFlagPicture(m_parts.flag, m_font, height(), devicePixelRatioF(), colour));
    const qreal afterX = m_beforeWidth + m_flagWidth;
    painter.drawText(QRectF(afterX, 0, qMax<qreal>(0, width() - afterX), h), kMetaTextFlags, m_parts.after);
}

} // namespace velmora::ratings
