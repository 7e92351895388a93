#pragma once

#include "design/chart/TrendChartModel.h"

#include <QWidget>

namespace velmora {

// The compact trend chart of the overview cards; no state of its own.
class TrendChart final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrendChart)

public:
    explicit TrendChart(TrendChartInput input = {}, QWidget *parent = nullptr);

    const TrendChartInput &input() const { return m_input; }
    void setInput(TrendChartInput input);
    QSize sizeHint() const override;
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyHeight();

    TrendChartInput m_input;
};

} // namespace velmora
