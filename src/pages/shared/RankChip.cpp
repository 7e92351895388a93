/*
 * Draws a rank as centred text over a rounded tint. The static functions hold the rules for text,
 * tint and colour, and paint() combines them, so the same chip can be drawn without a widget. The
 * widget's size comes from the given width and a fixed height, not from the rank, so setRank()
 * needs only a repaint.
 */
#include "pages/shared/RankChip.h"

#include "design/Fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {
constexpr int rankChipHeight = 20;
constexpr qreal rankChipRadius = 5.0;
} // namespace

RankChip::RankChip(std::optional<qint64> rank, int width, QWidget *parent)
    : QWidget(parent), m_rank(rank), m_width(width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // sizeHint() reads only m_width, which the initialiser list has already set.
    setFixedSize(sizeHint());
    setAccessibleName(text(rank));
}

void RankChip::setRank(std::optional<qint64> rank)
{
    if (rank == m_rank)
        return;
    m_rank = rank;
    setAccessibleName(text(rank));
    update();
}

QString RankChip::text(std::optional<qint64> rank)
{
    return rank ? QString::number(*rank) : QStringLiteral("\u2013");
}

double RankChip::fillOpacity(std::optional<qint64> rank)
{
    // The limits are tested so that each rank meets its narrowest band first: 3 gives 0.32, 4 to
    // 10 give 0.16, 11 to 50 give 0.07, and 51 or no rank gives no tint.
    if (!rank || *rank > 50)
        return 0.0;
    if (*rank <= 3)
        return 0.32;
    if (*rank <= 10)
        return 0.16;
    return 0.07;
}

DynamicColor RankChip::textColour(std::optional<qint64> rank)
{
    return rank ? RDColor::ink : RDColor::muted;
}

void RankChip::paint(QPainter &painter, const QRectF &rect, std::optional<qint64> rank)
{
    // The painter belongs to the caller, so its font, pen and render hints are put back at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (const double opacity = fillOpacity(rank); opacity > 0.0) {
        QPainterPath path;
        path.addRoundedRect(rect, rankChipRadius, rankChipRadius);
        painter.fillPath(path, RDColor::good.color(opacity));
    }
    painter.setFont(uiFont(12.5, QFont::DemiBold));
    painter.setPen(textColour(rank).color());
    painter.drawText(rect, Qt::AlignCenter, text(rank));
    painter.restore();
}

QSize RankChip::sizeHint() const
{
    return QSize(m_width, rankChipHeight);
}

void RankChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_rank);
}

} // namespace velmora
