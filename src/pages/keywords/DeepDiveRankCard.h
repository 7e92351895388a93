#pragma once

#include "design/Card.h"
#include "pages/keywords/DeepDiveChart.h"
#include "pages/keywords/RankChartFrame.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QStackedLayout;

namespace velmora {
class AnimatedValue;
class TextLabel;
}

namespace velmora::keywords {

// The rank lines, release rules, post markers and the shaded top ten, painted from rankchart::layout.
class RankChartView final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankChartView)

public:
    explicit RankChartView(QWidget *parent = nullptr);
    void setInput(RankChartInput input);
    const RankChartInput &input() const { return m_input; }
    QSize sizeHint() const override;
    // What is drawn now: between the frame the last change left and the input's, while it springs over.
    rankchart::Frame shownFrame() const;
    bool isMoving() const;
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    rankchart::Scene scene() const;

    RankChartInput m_input;
    rankchart::Frame m_from;
    AnimatedValue *m_progress; // 0 at the change, 1 once the chart shows the input alone
};

// The "Rank" card: a legend chip per charted app (compared ones with a button that takes them off),
// the posts legend, and the chart, or a line saying there is nothing to chart yet.
class DeepDiveRankCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepDiveRankCard)

public:
    explicit DeepDiveRankCard(QWidget *parent = nullptr);
    void setInput(const DeepDive &dive, RankChartInput input);
    RankChartView *chart() const { return m_chart; }
    // The row of the title and the legend chips.
    QWidget *header() const { return m_header; }
    // The legend's chips in order (an app's chip is named "legend:" and its App Store id, the posts'
    // chip "deepDivePostsLegend"). A chip that stays across a change is the same widget; it slides from
    // where it was to its new place while the others come and go.
    QList<QWidget *> legendChips() const;
    bool isLegendSliding() const;

signals:
    // A legend chip's remove button; delivered after the click has finished.
    void removeRequested(qint64 appStoreId);

private:
    struct LegendEntry
    {
        QString key; // what the chip shows; a chip is kept only for the same key
        QWidget *widget = nullptr;
    };
    struct LegendSlide
    {
        QPointer<QWidget> widget;
        QPoint from;
        QPoint to;
    };
    void slideLegend(double progress);

    QWidget *m_header;
    QHBoxLayout *m_legend;
    std::vector<LegendEntry> m_legendEntries;
    std::vector<LegendSlide> m_legendSlides;
    AnimatedValue *m_legendMotion;
    QWidget *m_legendHolder;
    QStackedLayout *m_body;
    RankChartView *m_chart;
    TextLabel *m_empty;
};

} // namespace velmora::keywords
