/*
 * Wraps the growthchart layout and paint functions in a widget that holds an input and a hover
 * date. Painting, label lookup and mouse moves each compute a new scene from the current size and
 * input, so no stored geometry has to be kept up to date. A mouse move turns the pointer's x into
 * a date for setHover, which repaints only on a change.
 */
#include "design/chart/GrowthTimeChart.h"

#include "design/chart/GrowthChartLayout.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

GrowthTimeChart::GrowthTimeChart(GrowthChartInput input, QWidget *parent)
    : QWidget(parent)
    , m_input(std::move(input))
{
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyHeight();
}

void GrowthTimeChart::setInput(GrowthChartInput input)
{
    m_input = std::move(input);
    applyHeight();
    update();
}

void GrowthTimeChart::setHover(std::optional<QDateTime> hover)
{
    if (hover == m_hover)
        return;
    m_hover = std::move(hover);
    update();
}

QSize GrowthTimeChart::sizeHint() const
{
    return {480, height()};
}

void GrowthTimeChart::applyHeight()
{
    // The empty state has its own height; the chart's height applies only to the chart.
    const bool empty = !growthchart::window(m_input.series, m_input.unit);
    // At least one pixel: a height of 0.3 rounds to 0 and becomes 1.
    setFixedHeight(empty ? int(growthchart::emptyStateMinimumHeight) : std::max(1, qRound(m_input.height)));
    updateGeometry();
}

QList<chart::PlacedLabel> GrowthTimeChart::placedLabels() const
{
    return growthchart::layout(m_input, QSizeF(size()), m_hover, chart::FontTextMetrics()).labels();
}

void GrowthTimeChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const growthchart::Scene scene =
        growthchart::layout(m_input, QSizeF(size()), m_hover, chart::FontTextMetrics());
    growthchart::paint(painter, scene);
}

void GrowthTimeChart::mouseMoveEvent(QMouseEvent *event)
{
    // Laid out without the hover, so the lookup does not depend on the read-out now shown.
    const growthchart::Scene scene =
        growthchart::layout(m_input, QSizeF(size()), std::nullopt, chart::FontTextMetrics());
    setHover(growthchart::hoverAt(scene, m_input.unit, event->position().x()));
    QWidget::mouseMoveEvent(event);
}

void GrowthTimeChart::leaveEvent(QEvent *event)
{
    setHover(std::nullopt);
    QWidget::leaveEvent(event);
}

} // namespace velmora
