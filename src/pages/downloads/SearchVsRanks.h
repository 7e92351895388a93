#pragma once

#include "design/chart/ChartLabels.h"
#include "pages/downloads/DownloadsData.h"

#include <QDateTime>
#include <QSet>
#include <QWidget>

#include <optional>

namespace velmora::downloads {

// The scales and marks of the search-against-ranks chart, worked out from one period.
struct SearchRanksModel
{
    double barMax = 5;  // M, the left axis
    double lineMax = 5; // T, the right axis
    std::vector<int> segments;
    // Local midnight of each point's day, read once; the distant past for a day that does not read.
    std::vector<QDateTime> days;
    std::vector<DLRelease> shownReleases;
    QSet<QString> labelledDays;

    static SearchRanksModel of(const DLPeriodView &view);
    double ratio() const { return barMax / lineMax; }
};

// The tooltip lines of a hovered day.
QStringList searchRanksTooltip(const DLPeriodView &view, const DLDayPoint &point);

// "Search and top 10": daily downloads from search as bars and the searches in the top 10 as a line on
// a second scale, with releases and a day tooltip.
class SearchVsRanks final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchVsRanks)

public:
    SearchVsRanks(const DLPeriodView &view, QWidget *parent = nullptr);

    // Whether any day has a search or a top-10 value: without one there is no card.
    static bool shows(const DLPeriodView &view);
};

// The chart itself, hovered by day.
class SearchRanksChart final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchRanksChart)

public:
    SearchRanksChart(const DLPeriodView &view, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 400, 180 }; }
    const SearchRanksModel &model() const { return m_model; }
    std::optional<QDateTime> hover() const { return m_hover; }
    void setHover(const std::optional<QDateTime> &day);
    // The value axes' and the dates' labels and the versions of the labelled releases, where they are
    // painted at the chart's size.
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct RanksLabels
    {
        QList<chart::AlignedLabel> axis;
        QList<chart::AlignedLabel> versions;
    };

    QRectF plotRect() const;
    RanksLabels layoutLabels() const;

    DLPeriodView m_view;
    SearchRanksModel m_model;
    QDateTime m_from;
    QDateTime m_to;
    std::optional<QDateTime> m_hover;
};

} // namespace velmora::downloads
