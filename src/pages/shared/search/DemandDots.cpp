/*
 * Draws a demand level as a fixed row of dots, either as a widget or straight into another
 * painter. The static helpers hold the size, fill and opacity rules, and paintEvent goes through
 * the same paint() as outside callers, so both look alike.
 */
#include "pages/shared/search/DemandDots.h"

#include "design/Palette.h"
#include "design/PlainText.h"
#include "pages/shared/search/SearchScore.h"

#include <QPainter>

#include <algorithm>

namespace velmora::search {

namespace {
constexpr int demandDotCount = 5;
constexpr qreal demandDotSide = 6.0;
constexpr qreal demandDotGap = 3.0;
constexpr double demandDimOpacity = 0.2;
} // namespace

DemandDots::DemandDots(std::optional<qint64> level, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(rowSize());
    setLevel(level);
}

void DemandDots::setLevel(std::optional<qint64> level)
{
    m_level = level;
    // One text serves as tooltip and accessible name, so the level is also available without
    // seeing the dots.
    const QString help = demandHelpText(level);
    setToolTip(plainToolTip(help));
    setAccessibleName(help);
    update();
}

int DemandDots::fullDots(std::optional<qint64> level)
{
    if (!level)
        return 0;
    // Levels outside the scale are pulled to its ends: 7 fills five dots and -1 fills none.
    return int(std::clamp<qint64>(*level, 0, demandDotCount));
}

double DemandDots::rowOpacity(std::optional<qint64> level)
{
    return level ? 1.0 : 0.5;
}

QSize DemandDots::rowSize()
{
    // Five dots and the four gaps between them: 5 * 6 + 4 * 3 = 42 wide and 6 high.
    return QSize(int(demandDotCount * demandDotSide + (demandDotCount - 1) * demandDotGap), int(demandDotSide));
}

void DemandDots::paint(QPainter &painter, const QPointF &origin, std::optional<qint64> level)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Multiplying keeps an opacity the caller has already set; a dim dot in an unknown row ends up
    // at 0.2 * 0.5 = 0.1 of it. The save and restore around the drawing give the caller its
    // painter back unchanged.
    painter.setOpacity(painter.opacity() * rowOpacity(level));
    const int full = fullDots(level);
    for (int i = 0; i < demandDotCount; ++i) {
        painter.setBrush(RDColor::accent.color(i < full ? 1.0 : demandDimOpacity));
        painter.drawEllipse(QRectF(origin.x() + i * (demandDotSide + demandDotGap), origin.y(), demandDotSide,
                                   demandDotSide));
    }
    painter.restore();
}

QSize DemandDots::sizeHint() const
{
    return rowSize();
}

void DemandDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QPointF(0, (height() - demandDotSide) / 2.0), m_level);
}

} // namespace velmora::search
