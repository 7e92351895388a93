/*
 * Draws one metric's bars with a strip of downloads beneath them. The constructor builds the
 * layout and ends in showInput, which setInput runs again when the input changes. showInput gets
 * the series, time unit and release markers from the chart series functions, rebuilds the legend
 * if its entries differ, and gives both charts the same unit and markers so that they cover the
 * same dates. The model and page are read only during those calls.
 */
#include "pages/posts/PostsChartCard.h"

#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/LeadBlockLayout.h"
#include "design/TextLabel.h"
#include "design/chart/GrowthLegend.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/posts/PostsChartSeries.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::posts {

PostsChartCard::PostsChartCard(const Input &input, QWidget *parent)
    : Card(16, 16, parent)
    , m_input(input)
    , m_header(new RDCardHeader(std::nullopt, QString(), std::nullopt, nullptr, this))
    , m_markerGap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_chart(new GrowthTimeChart({}, this))
    , m_caption(new TextLabel(QString(), uiFont(11), RDColor::muted, this))
    , m_strip(new GrowthTimeChart({}, this))
{
    contentLayout()->setSpacing(10);
    // The title, and its key at the right of it, or under it where a narrow card leaves the key no room.
    auto *top = new QWidget(this);
    m_top = new LeadBlockLayout(12, 0, top);
    m_top->setContentsMargins(0, 0, 0, 0);
    // showInput creates the legend under the header's parent, so the header has to sit in `top`
    // before the first call.
    m_header->setParent(top);
    m_top->addWidget(m_header);
    contentLayout()->addWidget(top);
    // Room for the release labels above the bars, taken only while a release falls in the period.
    contentLayout()->addSpacerItem(m_markerGap);
    contentLayout()->addWidget(m_chart);
    m_caption->setContentsMargins(40, 0, 0, 0);
    contentLayout()->addWidget(m_caption);
    contentLayout()->addWidget(m_strip);
    showInput();
}

void PostsChartCard::setInput(const Input &input)
{
    // Equality looks at generation and metric only, so another model, or a pointer that was null
    // before, gets through only with a new generation or metric.
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void PostsChartCard::showInput()
{
    // With either pointer null nothing is touched: a new card stays blank, a filled one keeps its
    // last figures.
    if (!m_input.model || !m_input.page)
        return;
    const PostsModel &model = *m_input.model;
    const PostsPageData &page = *m_input.page;
    const QString metric = m_input.metric;
    QList<GrowthSeries> series = chartSeries(model, metric, page.parts);
    QList<GrowthLegend::Item> legend;
    for (const GrowthSeries &one : series)
        legend.append({one.id, one.label, one.color, one.icon, false});
    legend.append({QStringLiteral("downloads"), QStringLiteral("Downloads"), funnelStepColor(FunnelStep::downloads), std::nullopt, false});
    legend.append({QStringLiteral("release"), QStringLiteral("Release"), RDColor::muted, std::nullopt, true});
    m_header->setInput({std::nullopt, chartTitle(metric), std::nullopt});
    // The key follows the series, not their figures, so it is made again only when a series comes or goes.
    if (!m_legend || m_legend->items() != legend) {
        delete m_legend;
        m_legend = new GrowthLegend(legend, m_header->parentWidget(), true);
        m_top->addWidget(m_legend);
        m_top->setAlignment(m_legend, Qt::AlignRight);
        m_top->setBesideFrom(m_legend->sizeHint().width());
    }

    // With no value above zero to plot, a series of zeros keeps the bins on the chart. It is added
    // after the legend is settled, so it gets no entry there.
    if (series.isEmpty())
        series.append(GrowthSeries{QStringLiteral("none"), QString(), std::nullopt, funnelStepColor(FunnelStep::posts), chartPoints(model, {})});
    const chart::TimeUnit unit = chartByMonth(model) ? chart::TimeUnit::month : chart::TimeUnit::day;
    const QList<GrowthMarker> markers = releaseMarkers(page.data);
    const std::optional<QDateTime> firstDay = parseDayString(model.first);
    // releaseMarkers also returns releases from before the window, and those must not open the
    // gap. If the first day does not parse, any marker opens it.
    const bool markerInWindow = std::any_of(markers.begin(), markers.end(),
                                            [&firstDay](const GrowthMarker &m) { return !firstDay || m.date >= *firstDay; });

    GrowthChartInput main;
    main.series = series;
    main.style = GrowthChartStyle::bars;
    main.unit = unit;
    main.markers = markers;
    main.height = 220;
    // Captured by value, so the function does not depend on this call's local variable.
    main.format = [metric](double value) { return chartValueText(metric, value); };
    main.markerLabels = true;
    main.showsXAxis = false;
    main.yLabelWidth = 34;
    m_markerGap->changeSize(0, markerInWindow ? 14 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_chart->setInput(std::move(main));

    m_caption->setText(unit == chart::TimeUnit::month ? QStringLiteral("Downloads a month") : QStringLiteral("Downloads a day"));

    GrowthChartInput strip;
    strip.series = {downloadsSeries(model)};
    strip.style = GrowthChartStyle::bars;
    strip.unit = unit;
    strip.markers = markers;
    strip.height = 64;
    strip.markerLabels = false;
    strip.showsXAxis = true;
    strip.yLabelWidth = 34;
    strip.seriesLabel = [](const GrowthSeries &one) { return one.label; };
    m_strip->setInput(std::move(strip));
    // The spacer's changeSize above takes effect only once its layout is invalidated.
    contentLayout()->invalidate();
}

} // namespace velmora::posts
