#pragma once

#include <QMargins>
#include <QRectF>

class QPainter;

namespace velmora {

// A panel that floats over a sheet or a page (a picker opened from a button): the translucent material
// of the current appearance, a hairline inner border and a deep soft shadow that falls below it.
struct FloatingPanelLook
{
    qreal radius = 14;
    qreal shadowRadius = 18;
    qreal shadowOffsetY = 10;
    qreal shadowOpacity = 0.22;
};

// Room the shadow needs around the panel, on each side: a widget that paints a floating panel is this
// much larger than the panel.
QMargins floatingPanelMargins(const FloatingPanelLook &look = {});

// Paints the shadow, the material and the border of a panel whose rectangle is `panel`.
void paintFloatingPanel(QPainter &painter, const QRectF &panel, const FloatingPanelLook &look = {});

} // namespace velmora
