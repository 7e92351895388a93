#include "design/chart/GrowthMainCard.h"

#include "design/Headers.h"
#include "design/StepIcon.h"
#include "design/chart/GrowthTimeChart.h"

namespace velmora {

namespace {
constexpr int partSpacing = 12;
constexpr double headerIconSide = 26;
} // namespace

QList<GrowthLegendItem> GrowthMainCard::legendItems(const QList<GrowthSeries> &series,
                                                    const QList<GrowthPoint> &compare,
                                                    const std::optional<QString> &compareLabel)
{
    QList<GrowthLegendItem> items;
    for (const GrowthSeries &one : series)
        items.append({one.id, one.label, one.color, one.icon, false});
    if (!compare.isEmpty() && compareLabel)
        items.append({QStringLiteral("compare"), *compareLabel, RDColor::muted, std::nullopt, true});
    return items;
}

bool GrowthMainCard::showsLegend(const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare)
{
    return series.size() > 1 || !compare.isEmpty();
}

GrowthMainCard::GrowthMainCard(const GrowthMainCardInput &input, QWidget *trailing, QWidget *parent)
    : Card(16, 16, parent)
{
    QVBoxLayout *stack = contentLayout();
    stack->setSpacing(partSpacing);
    stack->addWidget(new RDCardHeader(stepIconStyle(input.step, headerIconSide), input.title, std::nullopt, trailing, this));
    if (showsLegend(input.series, input.compare)) {
        m_legend = new GrowthLegend(legendItems(input.series, input.compare, input.compareLabel), this);
        stack->addWidget(m_legend);
    }
    GrowthChartInput chartInput;
    chartInput.series = input.series;
    chartInput.style = input.style;
    chartInput.unit = input.unit;
    chartInput.markers = input.markers;
    chartInput.compare = input.compare;
    chartInput.height = input.height;
    chartInput.format = input.format;
    m_chart = new GrowthTimeChart(std::move(chartInput), this);
    stack->addWidget(m_chart);
}

} // namespace velmora
