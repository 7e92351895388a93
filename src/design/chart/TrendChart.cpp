/*
 * Puts the trendchart functions into a fixed-height widget: a new input sets the height again and
 * repaints, and painting and label lookup both lay out the scene from the current width.
 */
#include "design/chart/TrendChart.h"

#include <QPainter>

#include <cmath>

namespace velmora {

TrendChart::TrendChart(TrendChartInput input, QWidget *parent)
    : QWidget(parent)
    , m_input(std::move(input))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyHeight();
}

void TrendChart::setInput(TrendChartInput input)
{
    m_input = std::move(input);
    applyHeight();
    update();
}

QSize TrendChart::sizeHint() const
{
    return {320, height()};
}

void TrendChart::applyHeight()
{
    // Rounds up so that the last row is not cut: 137.2 becomes 138.
    setFixedHeight(std::max(1, int(std::ceil(trendchart::totalHeight(m_input, chart::FontTextMetrics())))));
    updateGeometry();
}

QList<chart::PlacedLabel> TrendChart::placedLabels() const
{
    return trendchart::layout(m_input, width(), chart::FontTextMetrics()).labels();
}

void TrendChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    trendchart::paint(painter, trendchart::layout(m_input, width(), chart::FontTextMetrics()), m_input);
}

} // namespace velmora
