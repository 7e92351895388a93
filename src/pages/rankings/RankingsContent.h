#pragma once

#include "design/KeyedColumn.h"
#include "pages/rankings/PivotGrid.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace velmora {
class TextLabel;
}

namespace velmora::rankings {

// The table mode for one labelled payload: the head-to-head strip with a rival, the grid with its
// unranked toggle (or the empty state), and the last row action's failure under it. Made once and fed
// again: the grid, and with it the scroll of its date columns, stays while there are rows to show.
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
        QDateTime now; // only its day is drawn
        QTimeZone zone;

        friend bool operator==(const Input &, const Input &) = default;
    };
    // What the user asks for; none of them is called while an input is set.
    struct Hooks
    {
        std::function<void(SortKey)> sort;
        std::function<void()> toggleUnranked;
        std::function<void()> dropRival;
        RowActions actions;
    };

    explicit RankingsContent(Hooks hooks, QWidget *parent = nullptr);
    RankingsContent(Input input, Hooks hooks, QWidget *parent = nullptr);

    void setInput(const Input &input);
    const std::optional<Input> &input() const { return m_input; }
    PivotGrid *grid() const;

private:
    PivotInput gridInput(const Input &input, const std::optional<RankingsData::Competitor> &rival) const;

    Hooks m_hooks;
    std::optional<Input> m_input;
    KeyedWidgets m_blocks;
};

} // namespace velmora::rankings
