#pragma once

#include "design/Palette.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace velmora {

// Room around a card's panel for its painted shadow, on every side. Cards, card buttons and tiles
// reserve it so that their panels line up in a column.
inline constexpr int kCardShadowMargin = 4;

struct CardLook
{
    qreal radius = 16;
    QColor fill;
    QColor border;
    qreal borderWidth = 1;
    qreal shadowBlur = 1; // 0: no shadow
};

// The panel of a card inside a widget rectangle (the shadow margin taken off).
QRectF cardPanelRect(const QRectF &widgetRect);
// The resting look of a card in the current appearance.
CardLook restingCardLook(qreal radius);
// Paints shadow, fill and inner border of a card panel. The shadow is a few translucent layers offset
// one point down, standing in for a blur; in the dark appearance its colour is clear.
void paintCard(QPainter &painter, const QRectF &panel, const CardLook &look);
// The same as one antialiased shape per layer over the whole panel. paintCard gives the same pixels and
// paints a tall panel on whole pixels in bands, so its cost does not grow with the panel's area.
void paintCardShapes(QPainter &painter, const QRectF &panel, const CardLook &look);

// paintCard for many cards of a few sizes (a grid of cards drawn by one widget): the card with its shadow
// is painted once per size, pixel ratio and colours, and copied after that. `widgetRect` is the card's
// whole rectangle, its shadow margin included.
void paintCachedCard(QPainter &painter, const QRect &widgetRect, const CardLook &look);

// A rounded outline of 4-on 3-off dashes in the border colour, inside the rectangle.
void paintDashedOutline(QPainter &painter, const QRectF &rect, qreal radius);

} // namespace velmora
