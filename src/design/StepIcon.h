#pragma once

#include "design/FunnelStep.h"
#include "design/Palette.h"

#include <QWidget>

class QPainter;

namespace velmora {

// A symbol on a rounded square of a soft tint: symbol at half the side, corner radius 0.3 × side.
struct StepIconStyle
{
    QString symbol;
    DynamicColor colour;
    DynamicColor tint;
    qreal size = 20;
    friend bool operator==(const StepIconStyle &, const StepIconStyle &) = default;
};

StepIconStyle stepIconStyle(FunnelStep step, qreal size);
// Icons that belong to no step use the accent pair.
StepIconStyle accentIconStyle(const QString &symbol, qreal size);

qreal stepIconSymbolSize(qreal size);
qreal stepIconCornerRadius(qreal size);
void paintStepIcon(QPainter &painter, const QRectF &square, const StepIconStyle &style);

class StepIcon final : public QWidget
{
    Q_OBJECT

public:
    explicit StepIcon(const StepIconStyle &style, QWidget *parent = nullptr);
    void setStyleSpec(const StepIconStyle &style);
    // The square's fill in place of the style's tint (a selected tile shows its icon on the card colour).
    void setTint(DynamicColor tint);
    const StepIconStyle &styleSpec() const { return m_style; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StepIconStyle m_style;
};

// Two step icons joined by an arrow, read as one element ("Impressions to Downloads").
class StepPair final : public QWidget
{
    Q_OBJECT

public:
    StepPair(FunnelStep from, FunnelStep to, QWidget *parent = nullptr);
    void setSteps(FunnelStep from, FunnelStep to);

private:
    StepIcon *m_from;
    StepIcon *m_to;
};

QString stepPairAccessibleName(FunnelStep from, FunnelStep to);

} // namespace velmora
