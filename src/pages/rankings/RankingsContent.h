#pragma once

#include "pages/rankings/PivotGrid.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>

namespace velmora::rankings {

// The table mode for one labelled payload: the head-to-head strip with a rival, the grid with its
// unranked toggle (or the empty state), and the last row action's failure under it.
class RankingsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankingsContent)

public:
    struct Input
    {
        RankingsData data; // labelled already
        TrackedApp app;
        bool isCompetitor = false;
        RankGroup group = RankGroup::Day;
        std::optional<QString> compareId;
        SortKey sort = SortKey::rank;
        bool showUnranked = false;
        QHash<QString, std::optional<QUrl>> icons;
        std::optional<QString> editError;
        QDateTime now;
        QTimeZone zone;
    };
    struct Hooks
    {
        std::function<void(SortKey)> sort;
        std::function<void()> toggleUnranked;
        std::function<void()> dropRival;
        RowActions actions;
    };

    RankingsContent(Input input, Hooks hooks, QWidget *parent = nullptr);

    PivotGrid *grid() const { return m_grid; }

private:
    PivotGrid *m_grid = nullptr;
};

} // namespace velmora::rankings
