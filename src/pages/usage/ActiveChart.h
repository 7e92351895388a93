#pragma once

#include "design/Palette.h"
#include "design/chart/ChartLabels.h"
#include "pages/usage/ActiveChartAxis.h"
#include "pages/usage/UsageModel.h"

#include <QDate>
#include <QWidget>

#include <optional>

namespace velmora {
class RDCardHeader;
class TextLabel;
}

namespace velmora::usage {

class DayTooltip;

// What the single-app chart draws: the payload's days, releases and posts, the metric and the range.
struct ActiveChartInput
{
    std::vector<UsageDay> days;
    std::vector<UsageRelease> releases;
    std::vector<UsagePost> posts;
    UsageMetric metric = UsageMetric::active;
    UsageRange range = UsageRange::d30;

    static ActiveChartInput of(const UsageData &data, UsageMetric metric, UsageRange range);
    friend bool operator==(const ActiveChartInput &, const ActiveChartInput &) = default;
};

// The plot of the single-app usage chart: bars of the metric, the 7-day average line, the release and
// post lanes under the zero line, and the hovered day's tooltip.
class ActiveChartPlot final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActiveChartPlot)

public:
    ActiveChartPlot(const UsageData &data, UsageMetric metric, UsageRange range, DynamicColor barColour,
                    DynamicColor lineColour, QWidget *parent = nullptr);

    // Draws another input; the hovered day stays while the chart still shows it.
    void setInput(const ActiveChartInput &input);

    const ActiveChartModel &model() const { return m_model; }
    // Hovers the shown day at a position (none: leaves the chart).
    void setHoveredIndex(std::optional<int> index);
    std::optional<int> hoveredIndex() const { return m_hover; }
    DayTooltip *tooltip() const { return m_tooltip; }
    QRectF plotRect() const;
    // The x of the middle of a shown day (an index into the model's days), placed by its date.
    double dayX(int index) const;
    // Days from the first shown day to the last, both in: the places on the x axis.
    int daySlotCount() const { return int(m_axis.dayCount()); }
    // The value and lane labels and the dates, where they are painted at the plot's size.
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<chart::AlignedLabel> layoutLabels() const;
    void placeDays();
    void showTooltip();
    void placeTooltip();

    UsageData m_data; // the days, releases and posts of the input
    UsageMetric m_metric;
    UsageRange m_range;
    ActiveChartModel m_model;
    DynamicColor m_barColour, m_lineColour;
    ActiveChartAxis m_axis; // placed for the current width
    std::optional<int> m_hover;
    DayTooltip *m_tooltip = nullptr;
};

// The single-app usage chart card: the metric's title, the legend and the plot.
class ActiveChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActiveChart)

public:
    using Input = ActiveChartInput;

    ActiveChart(const UsageData &data, UsageMetric metric, UsageRange range, QWidget *parent = nullptr);
    ActiveChartPlot *plot() const { return m_plot; }

    // Changes the titles and the plot in place.
    void setInput(const ActiveChartInput &input);

private:
    RDCardHeader *m_header;
    TextLabel *m_legendTitle = nullptr;
    ActiveChartPlot *m_plot;
};

} // namespace velmora::usage
