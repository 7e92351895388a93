/*
 * Works out a callout's rects first and paints from them afterwards, so its size is known before
 * an origin is needed. layoutCallout stacks title, rows and notes downwards while tracking the
 * widest line; paintCallout draws shadow, card and border, then pairs each rect with its text by
 * index. Both need the same content, because the layout holds no texts.
 */
#include "design/chart/ChartCallout.h"

#include "design/AppViews.h"
#include "design/chart/ChartMarks.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora::chart {

CalloutLayout layoutCallout(const CalloutContent &content, const ChartTextMetrics &metrics)
{
    using namespace callout;
    CalloutLayout layout;
    const double line = metrics.lineHeight(fontPoints);
    double y = padding;
    double width = 0;

    const double titleWidth = metrics.width(content.title, fontPoints, QFont::DemiBold);
    layout.title = QRectF(padding, y, titleWidth, line);
    width = std::max(width, titleWidth);
    y += line;

    for (const CalloutRow &row : content.rows) {
        // The gap goes before each row, so none is left after the last. With a line height of 14
        // the title sits at y = 8, the first row at 8 + 14 + 3 = 25 and the second at 42.
        y += rowSpacing;
        CalloutLayout::Row placed;
        double x = padding;
        const double centre = y + line / 2;
        if (row.swatch) {
            placed.swatch = QRectF(x, centre - swatchSide / 2, swatchSide, swatchSide);
            x += swatchSide + itemSpacing;
        }
        if (row.icon) {
            placed.icon = QRectF(x, centre - iconSide / 2, iconSide, iconSide);
            x += iconSide + itemSpacing;
        }
        const double nameWidth = row.name.isEmpty() ? 0 : metrics.width(row.name, fontPoints, QFont::Normal);
        placed.name = QRectF(x, y, nameWidth, line);
        // The value starts exactly where the name ends, so a gap between them has to be part of
        // the texts.
        x += nameWidth;
        const double valueWidth = metrics.width(row.value, fontPoints, QFont::DemiBold);
        placed.value = QRectF(x, y, valueWidth, line);
        x += valueWidth;
        // x began at the left padding, which is taken off again here: a swatch (8 + 5), a name of
        // 40 and a value of 20 make a row 73 wide.
        width = std::max(width, x - padding);
        layout.rows.append(placed);
        y += line;
    }
    for (const QString &note : content.notes) {
        y += rowSpacing;
        const double noteWidth = metrics.width(note, fontPoints, QFont::Normal);
        layout.notes.append(QRectF(padding, y, noteWidth, line));
        width = std::max(width, noteWidth);
        y += line;
    }
    // Rounding up keeps the card from being narrower than its widest line: 73.2 plus twice 8
    // becomes 90.
    layout.size = QSizeF(std::ceil(width + 2 * padding), std::ceil(y + padding));
    return layout;
}

void paintCallout(QPainter &painter, QPointF origin, const CalloutContent &content, const CalloutLayout &layout)
{
    using namespace callout;
    painter.save();
    // The layout's rects are relative to the card's corner, so moving the painter places them all
    // at once.
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF card(QPointF(0, 0), layout.size);

    // A soft shadow one point down, built from a few widening translucent outlines.
    for (int i = 4; i >= 1; --i) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(0.1f / 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        // For i = 4 the rect grows by 2 on each side and drops by 1, so it reaches 1 above the
        // card and 3 below. The passes overlap, which makes the shadow darkest next to the card.
        const QRectF spread = card.adjusted(-i / 2.0, -i / 2.0 + 1, i / 2.0, i / 2.0 + 1);
        painter.drawRoundedRect(spread, radius + i / 2.0, radius + i / 2.0);
    }
    painter.setBrush(RDColor::card.color());
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(card, radius, radius);
    QPen border(RDColor::border.color());
    border.setWidthF(1);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the half-point inset keeps the 1-wide border inside the
    // card; the radius shrinks by the same half to follow the corner.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    const QFont regular = chartFont(fontPoints);
    const QFont semibold = chartFont(fontPoints, QFont::DemiBold);
    const auto text = [&painter](const QRectF &rect, const QString &value, const QFont &font, const QColor &colour) {
        painter.setFont(font);
        painter.setPen(colour);
        // One extra point keeps rounding from eliding a text that was measured to fit.
        painter.drawText(rect.adjusted(0, 0, 1, 0), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), value);
    };
    text(layout.title, content.title, semibold, RDColor::ink.color());
    // Both sizes are checked, so a layout with fewer rows than the content isn't read past its
    // end.
    for (qsizetype i = 0; i < content.rows.size() && i < layout.rows.size(); ++i) {
        const CalloutRow &row = content.rows.at(i);
        const CalloutLayout::Row &placed = layout.rows.at(i);
        if (row.swatch)
            fillRect(painter, placed.swatch, row.swatch->color(), 2);
        if (row.icon)
            paintAppIcon(painter, placed.icon, row.icon);
        if (!row.name.isEmpty())
            text(placed.name, row.name, regular, RDColor::secondary.color());
        text(placed.value, row.value, semibold, RDColor::ink.color());
    }
    for (qsizetype i = 0; i < content.notes.size() && i < layout.notes.size(); ++i)
        text(layout.notes.at(i), content.notes.at(i), regular, RDColor::muted.color());
    painter.restore();
}

} // namespace velmora::chart
