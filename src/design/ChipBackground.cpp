/*
 * Paints two kinds of rounded surface behind child widgets: a resting card with its shadow, and a
 * flat fill without one. Content goes into the layout each constructor makes, and painting reads
 * the stored colours and outline width afresh each time, so a setter only has to store and ask for
 * a repaint.
 */
#include "design/ChipBackground.h"

#include "design/CardPainter.h"

#include <QPainter>
#include <QVBoxLayout>

namespace velmora {

void paintChipBackground(QPainter &painter, const QRectF &rect, qreal radius)
{
    // The shadow falls one point down: keep it inside the widget.
    paintCard(painter, rect.adjusted(0, 0, 0, -1), restingCardLook(radius));
}

ChipBackground::ChipBackground(qreal radius, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_radius(radius)
{
    // Keeps content off the bottom row, which the panel gives up to its shadow.
    m_layout->setContentsMargins(0, 0, 0, 1);
    m_layout->setSpacing(0);
}

void ChipBackground::setOutline(DynamicColor colour, qreal width)
{
    m_outline = colour;
    m_outlineWidth = width;
    // The outline takes no room in the layout, so repainting is enough.
    update();
}

void ChipBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChipBackground(painter, QRectF(rect()), m_radius);
    if (m_outlineWidth > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = m_outlineWidth / 2;
        painter.setPen(QPen(m_outline.color(), m_outlineWidth));
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so half its width goes inward: at width 2 in a 100 by
        // 40 widget the path ends at 99 and 38, and the stroke's outer edge meets the panel's
        // bottom at 39.
        const QRectF panel = QRectF(rect()).adjusted(inset, inset, -inset, -1 - inset);
        painter.drawRoundedRect(panel, m_radius - inset, m_radius - inset);
    }
}

FilledBox::FilledBox(DynamicColor fill, double opacity, qreal radius, const QMargins &padding, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_fill(fill), m_opacity(opacity), m_radius(radius)
{
    m_layout->setContentsMargins(padding);
    m_layout->setSpacing(0);
}

void FilledBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The opacity applies to the fill alone; the outline keeps its own colour.
    painter.setBrush(m_fill.color(m_opacity));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    if (m_outlineWidth > 0) {
        const qreal inset = m_outlineWidth / 2;
        painter.setPen(QPen(m_outline.color(), m_outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius - inset, m_radius - inset);
    }
}

void FilledBox::setOutline(DynamicColor colour, qreal width)
{
    // Setting the same outline again costs no repaint.
    if (m_outline == colour && m_outlineWidth == width)
        return;
    m_outline = colour;
    m_outlineWidth = width;
    update();
}

} // namespace velmora
