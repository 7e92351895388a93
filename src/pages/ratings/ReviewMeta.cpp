/*
 * Draws a line of muted text in three pieces, with a flag picture between two runs of text. The
 * constructor and setParts both bound the incoming text and pass it to showParts, which stores the
 * parts and measures them. sizeHint and paintEvent read those stored widths, so parts and widths
 * must change together.
 */
#include "pages/ratings/ReviewMeta.h"

#include "design/Palette.h"
#include "design/FlagPicture.h"
#include "design/PlainText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velmora::ratings {

namespace {

constexpr int kMetaTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The meta holds a reviewer's name: measured and drawn no longer than any outside text.
ReviewMetaParts boundedParts(ReviewMetaParts parts)
{
    parts.before = boundedText(parts.before);
    parts.after = boundedText(parts.after);
    return parts;
}

} // namespace

ReviewMeta::ReviewMeta(ReviewMetaParts parts, const QFont &font, QWidget *parent)
    : QWidget(parent), m_font(font)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    showParts(boundedParts(std::move(parts)));
}

void ReviewMeta::setParts(ReviewMetaParts parts)
{
    parts = boundedParts(std::move(parts));
    // Compared after bounding, as m_parts holds bounded text too.
    if (parts == m_parts)
        return;
    showParts(std::move(parts));
    updateGeometry();
    update();
}

void ReviewMeta::showParts(ReviewMetaParts parts)
{
    m_parts = std::move(parts);
    setAccessibleName(text());
    const QFontMetricsF fm(m_font);
    m_beforeWidth = fm.horizontalAdvance(m_parts.before);
    m_flagWidth = flagWidth(m_parts.flag, m_font);
    m_afterWidth = fm.horizontalAdvance(m_parts.after);
}

QSize ReviewMeta::sizeHint() const
{
    // Rounding can drop up to half a point, and the two spare points cover it: widths of 40.3, 12
    // and 30.1 sum to 82.4, round to 82 and give 84.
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
    drawFlag(painter, QRectF(m_beforeWidth, 0, m_flagWidth, h), m_parts.flag, m_font, colour);
    const qreal afterX = m_beforeWidth + m_flagWidth;
    // A widget narrower than the first two pieces leaves nothing here, not a negative width.
    painter.drawText(QRectF(afterX, 0, qMax<qreal>(0, width() - afterX), h), kMetaTextFlags, m_parts.after);
}

} // namespace velmora::ratings
