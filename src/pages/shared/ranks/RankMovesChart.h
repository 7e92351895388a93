#pragma once

#include "pages/shared/ranks/RankMovesGeometry.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace velmora {
class IconImageCache;
class RDLink;
class Top10Spark;
} // namespace velmora

namespace velmora::ranks {

using overview::AppOverviewData;

// How the app's searches moved between two days: one row per search with an arrow from the rank
// before to the rank now on a log axis (#200 at the left, #1 at the right, the top 10 shaded), the
// climbers and the slippers in two sections, and a link that shows the complete lists. When `icon`
// names an app icon for a row, it is drawn before the term, loaded through the icon cache (http and
// https addresses with a host only).
class RankMovesChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankMovesChart)

public:
    using Open = std::function<void(const AppOverviewData::Move &)>;
    using Icon = std::function<std::optional<QString>(const AppOverviewData::Move &)>;

    explicit RankMovesChart(rankmoves::MoveLists lists, Open open = {}, Icon icon = {}, QWidget *parent = nullptr,
                            IconImageCache *cache = nullptr);
    // The row's icon address when it may be loaded; none without one.
    std::optional<QUrl> iconUrl(const AppOverviewData::Move &move) const;

    // Draws other lists in place; the complete lists stay shown while there are more to show.
    void setLists(rankmoves::MoveLists lists);
    const rankmoves::MoveLists &lists() const { return m_lists; }
    // The badge of each row that entered the top 10, keyed by its search id and rank now.
    QList<Top10Spark *> sparks() const;

    bool showAll() const { return m_showAll; }
    bool canShowAll() const { return m_more != nullptr; }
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
    void placeSparks();
    // The height the chart takes: its rows and the link, or on the way there after a toggle.
    int shownHeight() const;
    void resized();
    // The loaded image of the address, asking the cache once per address when it is not there yet.
    QImage iconImage(const QUrl &url);

    rankmoves::MoveLists m_lists;
    Open m_open;
    Icon m_icon;
    bool m_showAll = false;
    RDLink *m_more = nullptr;
    QHash<QString, QPointer<Top10Spark>> m_sparks;
    QVariantAnimation *m_grow = nullptr;
    IconImageCache *m_cache;
    QHash<QUrl, QImage> m_icons;
    QSet<QUrl> m_asked;
};

} // namespace velmora::ranks
