#pragma once

#include "pages/allapps/RankMovesGeometry.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class RDLink;
}

namespace velmora::allapps {

// How the app's searches moved between two days: one row per search with an arrow from the rank
// before to the rank now on a log axis (#200 at the left, #1 at the right, the top 10 shaded), the
// climbers and the slippers in two sections, and a link that shows the complete lists.
class RankMovesChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankMovesChart)

public:
    using Open = std::function<void(const AppOverviewData::Move &)>;
    using Icon = std::function<std::optional<QString>(const AppOverviewData::Move &)>;

    explicit RankMovesChart(rankmoves::MoveLists lists, Open open = {}, Icon icon = {}, QWidget *parent = nullptr);

    bool showAll() const { return m_showAll; }
    void toggleShowAll();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        enum Kind { header, section, moveRow, footer } kind;
        int top = 0;
        int height = 0;
        QString title;
        bool climbing = true;
        const AppOverviewData::Move *move = nullptr;
    };
    QList<Row> rows() const;
    int chartHeight() const;
    // The three columns' left edges and widths: label, track, value.
    struct Columns
    {
        qreal labelX, labelW, trackX, trackW, valueX, valueW;
    };
    Columns columns() const;
    bool event(QEvent *event) override;
    void placeMore();

    rankmoves::MoveLists m_lists;
    Open m_open;
    Icon m_icon;
    bool m_showAll = false;
    RDLink *m_more = nullptr;
};

} // namespace velmora::allapps
