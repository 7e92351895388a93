#pragma once

#include "design/Palette.h"

#include <QMargins>
#include <QWidget>

class QPainter;
class QVBoxLayout;

namespace velmora {

// The card surface without a card's padding or full-width frame: the card fill in a rounded rectangle
// of the given radius, a hairline border inside it and the faint card shadow one point down.
void paintChipBackground(QPainter &painter, const QRectF &rect, qreal radius);

// Content on the chip surface; it takes the frame its layout gives it and adds no padding of its own.
// An optional outline (an accent border of some width) is drawn over the surface's own border.
class ChipBackground : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipBackground)

public:
    explicit ChipBackground(qreal radius, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    qreal radius() const { return m_radius; }
    void setOutline(DynamicColor colour, qreal width);
    qreal outlineWidth() const { return m_outlineWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    qreal m_radius;
    DynamicColor m_outline{};
    qreal m_outlineWidth = 0;
};

// Content inset by a padding on a rounded fill of one palette colour (at an opacity), with an optional
// outline drawn inside its edge (a width of 0 draws none).
class FilledBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilledBox)

public:
    FilledBox(DynamicColor fill, double opacity, qreal radius, const QMargins &padding, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    DynamicColor fill() const { return m_fill; }
    void setOutline(DynamicColor colour, qreal width);
    qreal outlineWidth() const { return m_outlineWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    DynamicColor m_fill;
    double m_opacity;
    qreal m_radius;
    DynamicColor m_outline{};
    qreal m_outlineWidth = 0;
};

} // namespace velmora
