#pragma once

#include "pages/ratings/PeriodChartModel.h"

#include <QWidget>

namespace velmora::ratings {

// The plot of the new-ratings chart: a bar per bucket (orange under 4 stars), dashed release rules with
// their versions, value marks at the leading edge and date labels below.
class PeriodChartPlot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodChartPlot)

public:
    explicit PeriodChartPlot(PeriodChartModel model, QWidget *parent = nullptr);
    const PeriodChartModel &model() const { return m_model; }
    QRectF plotRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PeriodChartModel m_model;
};

// "New ratings each week": the header, the plot and its legend, on a card.
class PeriodChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodChart)

public:
    explicit PeriodChart(const PeriodRange &range, QWidget *parent = nullptr);
    PeriodChartPlot *plot() const { return m_plot; }

private:
    PeriodChartPlot *m_plot;
};

} // namespace velmora::ratings
