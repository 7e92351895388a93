#pragma once

#include "design/Palette.h"
#include "pages/usage/UsageModel.h"

#include <QDate>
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
    // The x of the middle of a shown day (an index into the model's days), placed by its date.
    double dayX(int index) const;
    // Days from the first shown day to the last, both in: the places on the x axis.
    int daySlotCount() const { return m_slotCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Ten years of days at most, whatever a payload's dates say.
    static constexpr qint64 kMaxDaySlots = 3660;

    void placeTooltip();
    // The place of a date on the x axis: days after the first shown day; none for an unreadable date
    // or one outside the axis' reach.
    std::optional<int> daySlot(const QString &date) const;
    double slotWidth() const;
    double slotX(int slot) const;

    UsageData m_data;
    UsageMetric m_metric;
    ActiveChartModel m_model;
    DynamicColor m_barColour, m_lineColour;
    QDate m_firstDay;
    std::vector<int> m_slots; // per shown day
    int m_slotCount = 0;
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
