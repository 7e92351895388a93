#pragma once

#include "design/chart/ChartLabels.h"
#include "pages/ratings/PeriodChartModel.h"

#include <QWidget>

namespace velmora {
class PaintedTargets;
class RDCardHeader;
class TextLabel;
}

namespace velmora::ratings {

// The plot of the new-ratings chart: a bar per bucket (orange under 4 stars), dashed release rules with
// their versions, value marks at the leading edge and date labels below. Readers hear each bar's period
// and count.
class PeriodChartPlot final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodChartPlot)

public:
    explicit PeriodChartPlot(PeriodChartModel model, QWidget *parent = nullptr);
    const PeriodChartModel &model() const { return m_model; }
    void setModel(PeriodChartModel model);
    QRectF plotRect() const;
    // The value marks, the counts over the bars, the dates and the versions, where they are painted.
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Scene
    {
        QRectF plot;
        double top = 1;
        QList<double> gridValues;
        std::optional<chart::DateScale> x; // none without a bar
        QList<double> releaseX;
        QList<chart::AlignedLabel> labels;
        bool versionsLeftOut = false;
    };
    Scene layoutScene() const;
    QRectF plotRectBelow(double topRoom) const;
    // Each bar is a node for assistive tools, where it is drawn.
    void refreshTargets();

    PeriodChartModel m_model;
    PaintedTargets *m_targets;
};

// "New ratings each week": the header, the plot and its legend, on a card. Fed another range, it
// changes its texts and the plot's bars in place.
class PeriodChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodChart)

public:
    using Input = PeriodRange;

    explicit PeriodChart(const PeriodRange &range, QWidget *parent = nullptr);
    PeriodChartPlot *plot() const { return m_plot; }

    const PeriodRange &input() const { return m_range; }
    void setInput(const PeriodRange &range);

private:
    PeriodRange m_range;
    RDCardHeader *m_header;
    TextLabel *m_unitLegend;
    TextLabel *m_from;
    PeriodChartPlot *m_plot;
};

} // namespace velmora::ratings
