#pragma once

#include "design/AppChipsSlot.h"
#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "design/OncePerTurn.h"
#include "pages/listing/WordingSummary.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace velmora {
class OverviewHeadline;
class TileRow;
}

namespace velmora::listing {

class ListingInsights;

// What the user set on the Pairs tab: the one app it narrows to (nullopt: all apps). A pick naming an
// app the page no longer shows reads as all apps, and comes back if the app does.
struct PairsViewState
{
    std::optional<QString> filter;
    friend bool operator==(const PairsViewState &, const PairsViewState &) = default;
};

// The Pairs tab drawn from every app's wording: headline, rule tiles and insight cards, the app
// filter, then each shown app's block. Feeds and picks draw once on a later turn of the event loop;
// every block is kept while its key (a fixed name, or the app's id) stays, and fed again in place.
class WordingPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordingPage)

public:
    using FilterChanged = std::function<void(const std::optional<QString> &)>;

    explicit WordingPage(QWidget *parent = nullptr);

    void setPayloads(const QList<TrackedApp> &apps, const WordingMap &all, const std::optional<QString> &filter);
    void setFilter(const std::optional<QString> &filter);
    // Told of each pick the user makes on the page's chips.
    void setFilterChanged(FilterChanged changed) { m_filterChanged = std::move(changed); }
    const std::optional<QString> &filter() const { return m_state.filter; }
    const PairsViewState &viewState() const { return m_state; }

private:
    class AppBlock;

    void render();
    std::optional<QString> shownFilter() const;

    QList<TrackedApp> m_apps;
    WordingMap m_all;
    PairsViewState m_state;
    bool m_fed = false;
    FilterChanged m_filterChanged;
    QVBoxLayout *m_column;
    OverviewHeadline *m_headline;
    TileRow *m_tiles;
    ListingInsights *m_insights;
    AppChipsSlot m_chips;
    KeyedColumn<AppBlock> m_blocks;
    OncePerTurn m_render { this, [this] { render(); } };
};

} // namespace velmora::listing
