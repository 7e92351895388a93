/*
 * Stacks a header, an optional legend and a time chart in one column and keeps them in step with
 * one input. The constructor and setInput both store the input and then run showLegend and
 * showChart, which take their data from m_input, so a first build and a later change share one
 * path. The header and chart are made once, while the legend is replaced when its entries change.
 */
#include "design/chart/GrowthMainCard.h"

#include "design/Headers.h"
#include "design/KeyedColumn.h"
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
    // Both conditions must hold: a label without points, or points without a label, adds no entry.
    if (!compare.isEmpty() && compareLabel)
        items.append({QStringLiteral("compare"), *compareLabel, RDColor::muted, std::nullopt, true});
    return items;
}

bool GrowthMainCard::showsLegend(const QList<GrowthSeries> &series, const QList<GrowthPoint> &compare)
{
    return series.size() > 1 || !compare.isEmpty();
}

bool operator==(const GrowthMainCardInput &a, const GrowthMainCardInput &b)
{
    using Plain = QString (*)(double);
    // std::function has no equality of its own, so target() looks for a plain function pointer
    // inside. A format holding a lambda yields null here and compares unequal even to its own
    // copy, which makes setInput run in full.
    const Plain *aFormat = a.format.target<Plain>();
    const Plain *bFormat = b.format.target<Plain>();
    const bool sameFormat = (!a.format && !b.format) || (aFormat && bFormat && *aFormat == *bFormat);
    return sameFormat && a.step == b.step && a.title == b.title && a.series == b.series && a.style == b.style && a.unit == b.unit
           && a.markers == b.markers && a.compare == b.compare && a.compareLabel == b.compareLabel && a.height == b.height;
}

GrowthMainCard::GrowthMainCard(const GrowthMainCardInput &input, QWidget *trailing, QWidget *parent)
    : Card(16, 16, parent), m_input(input)
{
    QVBoxLayout *stack = contentLayout();
    stack->setSpacing(partSpacing);
    m_header = new RDCardHeader(stepIconStyle(input.step, headerIconSide), input.title, std::nullopt, trailing, this);
    stack->addWidget(m_header);
    showLegend();
    // The chart must exist before showChart, which starts from its current input.
    m_chart = new GrowthTimeChart({}, this);
    showChart();
    stack->addWidget(m_chart);
}

void GrowthMainCard::setInput(const GrowthMainCardInput &input)
{
    if (input == m_input)
        return;
    m_input = input;
    m_header->setInput({stepIconStyle(input.step, headerIconSide), input.title, std::nullopt});
    showLegend();
    showChart();
}

void GrowthMainCard::showLegend()
{
    const bool shows = showsLegend(m_input.series, m_input.compare);
    const QList<GrowthLegendItem> items = legendItems(m_input.series, m_input.compare, m_input.compareLabel);
    if (m_legend && shows && m_legend->items() == items)
        return;
    // A legend holds nothing the user did; another set of entries is drawn anew at the same place.
    retireWidget(m_legend);
    m_legend = nullptr;
    if (shows) {
        m_legend = new GrowthLegend(items, this);
        // Counting from the header keeps the legend above the chart: with the header at 0 it goes
        // in at 1, and the chart moves to 2.
        contentLayout()->insertWidget(contentLayout()->indexOf(m_header) + 1, m_legend);
    }
}

void GrowthMainCard::showChart()
{
    // Starts from the chart's present input so that fields the card does not set keep their
    // values.
    GrowthChartInput chartInput = m_chart->input();
    chartInput.series = m_input.series;
    chartInput.style = m_input.style;
    chartInput.unit = m_input.unit;
    chartInput.markers = m_input.markers;
    chartInput.compare = m_input.compare;
    chartInput.height = m_input.height;
    chartInput.format = m_input.format;
    m_chart->setInput(std::move(chartInput));
}

} // namespace velmora
