/*
 * Paints counts as adjoining coloured rectangles whose positions come from mixBarSegments;
 * setParts stores the counts and asks for a repaint.
 */
#include "pages/shared/paying/MixBar.h"

#include "design/CapsuleTag.h"
#include "pages/shared/paying/CustomerMixModel.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::paying {

MixBar::MixBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(10);
}

void MixBar::setParts(std::vector<MixBarPart> parts)
{
    m_parts = std::move(parts);
    update();
}

QSize MixBar::sizeHint() const
{
    return QSize(200, height());
}

void MixBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Clipping rounds the ends of the whole bar, so the segments can be plain rectangles.
    painter.setClipPath(capsulePath(bounds));
    painter.setPen(Qt::NoPen);
    std::vector<qint64> counts;
    for (const MixBarPart &part : m_parts)
        counts.push_back(part.count);
    // Segments match m_parts by index, so a part without one is skipped rather than removed;
    // removing it would shift the later colours.
    const auto segments = mixBarSegments(counts, bounds.width());
    bool any = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i])
            continue;
        any = true;
        painter.setBrush(m_parts[i].color.color());
        painter.drawRect(QRectF(segments[i]->x, 0, segments[i]->width, bounds.height()));
    }
    // Also covers a bar with no parts at all.
    if (!any) {
        painter.setBrush(RDColor::track.color());
        painter.drawRect(bounds);
    }
}

} // namespace velmora::paying
