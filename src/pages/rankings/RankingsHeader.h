#pragma once

#include "design/AppIdentity.h"
#include "design/KeyedColumn.h"
#include "pages/rankings/AddSearchField.h"
#include "pages/rankings/RankingsMeta.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;

namespace velmora {
class AppFilterChips;
class LeadBlockLayout;
class MenuPicker;
class MainStore;
class SegmentedControl;
class TextLabel;
}

namespace velmora::rankings {

class CompareLegend;

// The head of the Rankings card: the Table and Chart switch, the app chips of a page of several apps,
// the chart's title and span, the add-search field and the competitor picker of the table, and the
// compare legend of the chart. Made once and fed again; the chips are made again only when what they
// list changed, the picker is fed in place, and the add-search field is kept per app.
class RankingsHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankingsHeader)

public:
    struct Input
    {
        RankingsMode mode = RankingsMode::table;
        QList<TrackedApp> apps;
        std::optional<QString> appFilter;
        CompareMeta compareMeta;
        std::optional<TrackedApp> addSearchTarget;
        QList<RankingsData::Competitor> competitors;
        std::optional<QString> compareId;
    };
    // What the user picks in the head.
    struct Hooks
    {
        std::function<void(RankingsMode)> setMode;
        std::function<void(const std::optional<QString> &)> pickApp;
        std::function<void(const std::optional<QString> &)> setCompareId;
    };

    RankingsHeader(MainStore *store, Hooks hooks, QWidget *parent = nullptr);

    void setInput(const Input &input);
    CompareLegend *legend() const { return m_legend; }

private:
    void showChips(const Input &input);
    void showAddSearch(const Input &input);
    void showPicker(const Input &input);

    MainStore *m_store;
    Hooks m_hooks;
    LeadBlockLayout *m_row = nullptr;
    QWidget *m_start = nullptr; // the modes, the app chips and the chart's title
    SegmentedControl *m_modes = nullptr;
    QHBoxLayout *m_chipsRow = nullptr;
    AppFilterChips *m_chips = nullptr;
    std::vector<AppIdentity> m_chipApps;
    TextLabel *m_title = nullptr;
    TextLabel *m_span = nullptr;
    QWidget *m_tools = nullptr;
    KeyedColumn<AddSearchField> m_fields;
    QHBoxLayout *m_pickerRow = nullptr;
    MenuPicker *m_picker = nullptr;
    // The choices and the pick the picker was made for.
    std::optional<std::pair<QList<RankingsData::Competitor>, std::optional<QString>>> m_pickerShown;
    CompareLegend *m_legend = nullptr;
};

} // namespace velmora::rankings
