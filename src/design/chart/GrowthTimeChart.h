#pragma once

#include "design/chart/ChartLabels.h"
#include "design/chart/GrowthChartModel.h"

#include <QWidget>

#include <optional>

namespace velmora {

// The time-series chart of the growth pages: stacked bars or lines, a dashed comparison line, release
// rules and a hover read-out. Its only state is the hover date under the pointer.
class GrowthTimeChart final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthTimeChart)

public:
    explicit GrowthTimeChart(GrowthChartInput input = {}, QWidget *parent = nullptr);

    const GrowthChartInput &input() const { return m_input; }
    void setInput(GrowthChartInput input);

    // The raw date under the pointer (what the chart's x selection writes); none when not hovering.
    std::optional<QDateTime> hover() const { return m_hover; }
    void setHover(std::optional<QDateTime> hover);

    QSize sizeHint() const override;
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyHeight();

    GrowthChartInput m_input;
    std::optional<QDateTime> m_hover;
};

} // namespace velmora
