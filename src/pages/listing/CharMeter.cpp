/*
 * Draws a count against its limit as a capsule bar followed by the figure in text. The static
 * helpers hold the arithmetic and wording, and both the constructor and setCount feed the tooltip
 * and accessible name from them. Painting reads only the two stored numbers, so a change has to go
 * through setCount to keep picture, tooltip and size in step.
 */
#include "pages/listing/CharMeter.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/RankSummaries.h"
#include "platform/Saturating.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace velmora::listing {

namespace {
constexpr qreal meterBarWidth = 54.0;
constexpr qreal meterBarHeight = 5.0;
constexpr qreal meterGap = 6.0;

// Measuring and painting share this font, otherwise the figure could outgrow the width reserved
// for it.
QFont meterFont()
{
    return uiFont(11.5, QFont::Normal, 0.0, true);
}
} // namespace

CharMeter::CharMeter(qint64 count, qint64 limit, QWidget *parent) : QWidget(parent), m_count(count), m_limit(limit)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(helpText(count, limit));
    setAccessibleName(figure());
}

void CharMeter::setCount(qint64 count, qint64 limit)
{
    if (count == m_count && limit == m_limit)
        return;
    m_count = count;
    m_limit = limit;
    setToolTip(helpText(count, limit));
    setAccessibleName(figure());
    // The size policy is fixed, so the layout has to ask for the size hint again: going from
    // 99/100 to 100/100 makes the figure wider.
    updateGeometry();
    update();
}

bool CharMeter::isOver(qint64 count, qint64 limit)
{
    return count > limit;
}

// A limit of zero or less is treated as 1 to avoid dividing by zero. 45 of 100 gives 0.45, and 120
// of 100 is held at 1.
double CharMeter::fillFraction(qint64 count, qint64 limit)
{
    const double share = double(count) / double(std::max<qint64>(limit, 1));
    return std::clamp(share, 0.0, 1.0);
}

QString CharMeter::helpText(qint64 count, qint64 limit)
{
    if (isOver(count, limit))
        return QStringLiteral("%1 over the limit").arg(saturatedDifference(count, limit));
    if (count == limit)
        return QStringLiteral("Full");
    return QStringLiteral("%1 characters free").arg(saturatedDifference(limit, count));
}

QString CharMeter::figure() const
{
    return QStringLiteral("%1/%2").arg(m_count).arg(m_limit);
}

QSize CharMeter::sizeHint() const
{
    const QFontMetricsF metrics(meterFont());
    return QSize(qCeil(meterBarWidth + meterGap + metrics.horizontalAdvance(figure())), qCeil(metrics.height()));
}

void CharMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool over = isOver(m_count, m_limit);
    const QRectF bar(0, (height() - meterBarHeight) / 2.0, meterBarWidth, meterBarHeight);
    paintCapsule(painter, bar, RDColor::track.color());
    const qreal filled = bar.width() * fillFraction(m_count, m_limit);
    // An empty field shows the bare track. At 45 of 100 the fill is 54 * 0.45 = 24.3 wide.
    if (filled > 0)
        paintCapsule(painter, QRectF(bar.topLeft(), QSizeF(filled, bar.height())), (over ? RDColor::bad : RDColor::accent).color());
    painter.setFont(meterFont());
    painter.setPen((over ? RDColor::bad : RDColor::secondary).color());
    painter.drawText(QRectF(meterBarWidth + meterGap, 0, width() - meterBarWidth - meterGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, figure());
}

} // namespace velmora::listing
