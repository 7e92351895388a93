#pragma once

#include "pages/shared/overview/OverTimeModel.h"

#include <QWidget>

#include <optional>

namespace velmora {
class TextLabel;
}

namespace velmora::overview {

// The small chart of a tile: bars for a count, a line for a rate, a dashed line at the level, and the
// point under the pointer.
class OverTimeChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverTimeChart)

public:
    OverTimeChart(const OverTimeMetric &metric, int height, QWidget *parent = nullptr);
    void setMetric(const OverTimeMetric &metric);
    const std::optional<QString> &hovered() const { return m_hovered; }

signals:
    void hoveredChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(std::optional<QString> id);

    OverTimeMetric m_metric;
    std::optional<QString> m_hovered;
};

// One tile of the over-time grid: the step's icon and title, the period's figure and its change, the
// chart, and a footer with the first and last dates or, under the pointer, that point's read-out.
class OverTimeTile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverTimeTile)

public:
    OverTimeTile(const OverTimeMetric &metric, int chartHeight, QWidget *parent = nullptr);
    // Feeds a new metric; the hovered point stays when the metric still has it.
    void setMetric(const OverTimeMetric &metric);
    const OverTimeMetric &metric() const { return m_metric; }
    OverTimeChart *chart() const { return m_chart; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshTexts();
    void refreshFooter();

    OverTimeMetric m_metric;
    velmora::TextLabel *m_value;
    velmora::TextLabel *m_change;
    OverTimeChart *m_chart;
    velmora::TextLabel *m_footerLeft;
    velmora::TextLabel *m_footerRight;
    velmora::TextLabel *m_readout;
};

// The over-time mode of the funnel card: the counts three to a row, then every rate in one row.
class FunnelOverTimeGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunnelOverTimeGrid)

public:
    FunnelOverTimeGrid(const QList<OverTimeMetric> &counts, const QList<OverTimeMetric> &rates, QWidget *parent = nullptr);
    QList<OverTimeTile *> tiles() const { return m_tiles; }
    // Feeds each tile its metric in place, so the hovered point stays; false (and nothing fed) when
    // the tiles would not be the same ones: another metric, title or step in a place.
    bool setMetrics(const QList<OverTimeMetric> &counts, const QList<OverTimeMetric> &rates);

private:
    QList<OverTimeTile *> m_tiles; // the counts, then the rates
    qsizetype m_rateCount = 0;
};

} // namespace velmora::overview
