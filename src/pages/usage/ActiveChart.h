#pragma once

#include "design/Palette.h"
#include "pages/usage/UsageModel.h"

#include <QWidget>

#include <optional>

namespace velmora::usage {

class DayTooltip;

// The plot of the single-app usage chart: bars of the metric, the 7-day average line, the release and
// post lanes under the zero line, and the hovered day's tooltip.
class ActiveChartPlot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActiveChartPlot)

public:
    ActiveChartPlot(const UsageData &data, UsageMetric metric, UsageRange range, DynamicColor barColour,
                    DynamicColor lineColour, QWidget *parent = nullptr);

    const ActiveChartModel &model() const { return m_model; }
    // Hovers the shown day at a position (none: leaves the chart).
    void setHoveredIndex(std::optional<int> index);
    std::optional<int> hoveredIndex() const { return m_hover; }
    DayTooltip *tooltip() const { return m_tooltip; }
    QRectF plotRect() const;
    // The x of a shown day's middle.
    double dayX(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTooltip();

    UsageData m_data;
    UsageMetric m_metric;
    ActiveChartModel m_model;
    DynamicColor m_barColour, m_lineColour;
    std::optional<int> m_hover;
    DayTooltip *m_tooltip = nullptr;
};

// The single-app usage chart card: the metric's title, the legend and the plot.
class ActiveChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActiveChart)

public:
    ActiveChart(const UsageData &data, UsageMetric metric, UsageRange range, QWidget *parent = nullptr);
    ActiveChartPlot *plot() const { return m_plot; }

private:
    ActiveChartPlot *m_plot;
};

} // namespace velmora::usage
