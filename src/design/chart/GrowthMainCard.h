#pragma once

#include "design/Card.h"
#include "design/FunnelStep.h"
#include "design/chart/GrowthChartModel.h"
#include "design/chart/GrowthLegend.h"

#include <optional>

namespace velmora {

class GrowthTimeChart;
class RDCardHeader;

// What a growth main card shows; `compareLabel` and `format` may be left at their defaults.
struct GrowthMainCardInput
{
    FunnelStep step = FunnelStep::downloads;
    QString title;
    QList<GrowthSeries> series;
    GrowthChartStyle style = GrowthChartStyle::bars;
    chart::TimeUnit unit = chart::TimeUnit::day;
    QList<GrowthMarker> markers;
    QList<GrowthPoint> compare;
    std::optional<QString> compareLabel;
    double height = 180;
    GrowthValueFormat format = wholeNumberText;

    // Formats are equal only when both are the same plain function; any other pair counts as a change.
    friend bool operator==(const GrowthMainCardInput &a, const GrowthMainCardInput &b);
};

// The main chart card of the growth pages: the step's icon and a title, the legend when there is more
// than one thing to tell apart, and the growth time chart.
class GrowthMainCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthMainCard)

public:
    using Input = GrowthMainCardInput;

    // `trailing` (may be null) goes at the trailing end of the header; the card takes ownership.
    explicit GrowthMainCard(const GrowthMainCardInput &input, QWidget *trailing = nullptr, QWidget *parent = nullptr);

    const GrowthMainCardInput &input() const { return m_input; }
    // Feeds the header, the legend and the chart in place; the chart keeps its hover and the trailing
    // content stays. The legend is made again only when its entries change.
    void setInput(const GrowthMainCardInput &input);

    // Series first, in order, then the comparison line when there is one and it has a label.
    static QList<GrowthLegendItem> legendItems(const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare,
                                               const std::optional<QString> &compareLabel);
    static bool showsLegend(const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare);

    GrowthTimeChart *chart() const { return m_chart; }
    // Null when the card shows no legend.
    GrowthLegend *legend() const { return m_legend; }

private:
    void showLegend();
    void showChart();

    GrowthMainCardInput m_input;
    RDCardHeader *m_header = nullptr;
    GrowthTimeChart *m_chart = nullptr;
    GrowthLegend *m_legend = nullptr;
};

} // namespace velmora
