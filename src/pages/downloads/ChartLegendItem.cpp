/*
 * Paints one chart legend entry: a small shape in a strip 12 wide on the left, then the label
 * after a gap of 5. The size hint and the painting share these measures and the font, so they must
 * change together.
 */
#include "pages/downloads/ChartLegendItem.h"

#include "design/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace velmora::downloads {

namespace {

constexpr qreal kLegendSwatch = 12;
constexpr qreal kLegendGap = 5;

} // namespace

ChartLegendItem::ChartLegendItem(Kind kind, DynamicColor colour, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_colour(colour)
    , m_label(label)
{
    setAccessibleName(label);
}

QSize ChartLegendItem::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(11));
    // A label 40.2 wide gives 57.2, rounded up to 58, plus 1 spare so the text is not clipped.
    return QSize(int(std::ceil(kLegendSwatch + kLegendGap + metrics.horizontalAdvance(m_label))) + 1, int(std::ceil(metrics.height())));
}

void ChartLegendItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal mid = height() / 2.0;
    painter.setPen(Qt::NoPen);
    switch (m_kind) {
    case Kind::bar:
        painter.setBrush(m_colour.color());
        // Starting at 1.5 centres the square of 9 in the strip of 12.
        painter.drawRoundedRect(QRectF(1.5, mid - 4.5, 9, 9), 2, 2);
        break;
    case Kind::line:
        painter.setBrush(m_colour.color());
        painter.drawRoundedRect(QRectF(0, mid - 1, 12, 2), 1, 1);
        break;
    // The diamond is a 7 by 7 square turned on its corner, so r is half its diagonal, about 4.95.
    // It is painted muted and ignores m_colour.
    case Kind::release: {
        painter.setBrush(RDColor::muted.color());
        QPainterPath diamond;
        const QPointF c(6, mid);
        const qreal r = 7 / std::sqrt(2.0);
        diamond.moveTo(c.x(), c.y() - r);
        diamond.lineTo(c.x() + r, c.y());
        diamond.lineTo(c.x(), c.y() + r);
        diamond.lineTo(c.x() - r, c.y());
        diamond.closeSubpath();
        painter.drawPath(diamond);
        break;
    }
    }
    painter.setFont(uiFont(11));
    painter.setPen(RDColor::secondary.color());
    painter.drawText(QRectF(kLegendSwatch + kLegendGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
}

} // namespace velmora::downloads
