#pragma once

#include "design/AppChipsSlot.h"
#include "design/KeyedColumn.h"
#include "pages/listing/MetadataSummary.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {
class LeadBlockLayout;
class MainStore;
class OverviewHeadline;
class TileRow;
}

namespace velmora::listing {

class ListingInsights;

// The Words tab drawn from every app's audit: headline, tiles and insight cards over the apps, the
// section title with the app filter, then each shown app's field cards.
class MetadataContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetadataContent)

public:
    using FilterChanged = std::function<void(const std::optional<QString> &)>;

    MetadataContent(MainStore *store, QWidget *parent = nullptr);

    void setPayloads(const QList<TrackedApp> &apps, const AuditMap &all, const std::optional<QString> &filter);
    // Narrows the cards and blocks to one app (nullopt: all apps); redraws only on a change.
    void setFilter(const std::optional<QString> &filter);
    void setFilterChanged(FilterChanged changed) { m_filterChanged = std::move(changed); }
    const std::optional<QString> &filter() const { return m_filter; }
    // The app filter chips; null while fewer than two apps are shown.
    AppFilterChips *chips() const { return m_chips.chips(); }

private:
    class AppBlock;

    // Brings the widgets in line with the apps, their audits and the filter; runs only when one of them
    // changed. The summary's headline, tiles and insight cards are made once and fed in place; each app's block lives as long as its app is shown, and a field card is fed its
    // audit again, so an open editor keeps its draft.
    void render();
    void renderSummary(const QList<TrackedApp> &visible);
    void renderHeader();

    MainStore *m_store;
    QList<TrackedApp> m_apps;
    AuditMap m_all;
    std::optional<QString> m_filter;
    FilterChanged m_filterChanged;
    QVBoxLayout *m_column;
    QWidget *m_summary = nullptr;
    OverviewHeadline *m_headline = nullptr;
    TileRow *m_tiles = nullptr;
    ListingInsights *m_insights = nullptr;
    QWidget *m_header = nullptr;
    LeadBlockLayout *m_headerRow = nullptr;
    AppChipsSlot m_chips;
    KeyedColumn<AppBlock> m_blocks;
};

} // namespace velmora::listing
