#pragma once

#include "pages/shared/overview/AppOverviewModel.h"

#include <QWidget>

#include <optional>

namespace velmora {
class TextLabel;
}

namespace velmora::appoverview {

using overview::VsBestRow;

// The bar of one step against its best: a 6-point track across the width, a fill of meter × 80 % of
// the width (never under 4 points, up to 1.25 × that) and a 2 × 14 marker where meter 1.0 ends.
class BestMeterBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BestMeterBar)

public:
    explicit BestMeterBar(QWidget *parent = nullptr);

    void setInput(double meter, DynamicColor colour, const std::optional<QString> &bestTip);
    // Where the fill and the marker stand in the bar's present width.
    QRectF fillRect() const;
    QRectF markerRect() const;
    std::optional<QString> bestTip() const { return m_bestTip; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    double m_meter = 0;
    DynamicColor m_colour;
    std::optional<QString> m_bestTip;
};

// One row of "Vs your best": the step's pair of icons, its name and its rate over the meter bar.
class VsBestMeterRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VsBestMeterRow)

public:
    explicit VsBestMeterRow(const QString &key, QWidget *parent = nullptr);

    void setInput(const VsBestRow &row);
    BestMeterBar *bar() const { return m_bar; }

private:
    std::optional<VsBestRow> m_row;
    TextLabel *m_label;
    TextLabel *m_strongLabel;
    TextLabel *m_rate;
    BestMeterBar *m_bar;
};

} // namespace velmora::appoverview
