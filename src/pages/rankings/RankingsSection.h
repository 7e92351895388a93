#pragma once

#include "pages/rankings/RankingsChoice.h"
#include "pages/rankings/RankingsTable.h"
#include "pages/shared/Page.h"

class QVBoxLayout;
class QHBoxLayout;

class QToolButton;

namespace velmora {
class ActionRunner;
class RemoteLoader;
}

namespace velmora::rankings {

// The Rankings page of one app or of all own apps: headline and bands, then a card with the table
// of every search by day (or the chart of what moved), the app chips, the add-search field and the
// competitor picker. The country, competitor, app filter, sort and the unranked toggle survive period
// changes and refreshes; a change of the page's apps clears them.
class RankingsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankingsSection)

public:
    RankingsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);
    ~RankingsSection() override;

    const QList<TrackedApp> &apps() const { return m_apps; }
    RankingsMode mode() const;
    void setMode(RankingsMode mode);
    const std::optional<QString> &country() const { return m_country; }
    const std::optional<QString> &compareId() const { return m_compareId; }
    void setCompareId(const std::optional<QString> &id);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    // Sets the app filter on a page of several apps; the same value again changes nothing.
    void pickApp(const std::optional<QString> &appId);
    const RankingsMeta &meta() const { return m_meta; }
    const RankingsMeta &tableMeta() const { return m_tableMeta; }
    const CompareMeta &compareMeta() const { return m_compareMeta; }
    SortKey sort() const { return m_sort; }
    void setSort(SortKey sort);
    bool showUnranked() const { return m_showUnranked; }
    void setShowUnranked(bool show);

    QList<RankCompareData::Option> options() const;
    QString effectiveChoice() const;
    std::optional<RankCompareData::Option> picked() const;
    void chooseAgainst(const QString &key);
    QList<RankingsData::Competitor> competitorChoices() const;
    std::optional<TrackedApp> addSearchTarget() const;
    ViewQuery currentRankingsQuery(const std::optional<QString> &competitor) const;
    ViewQuery currentCompareQuery() const;
    RemoteLoader *loader() const { return m_loader; }
    const std::optional<QString> &rowError() const { return m_rowError; }

    // The row actions the table hands its grid.
    void openRow(const RankingsData::Row &row);
    void toggleStar(const RankingsData::Row &row);
    void askRemove(const RankingsData::Row &row);
    void remove(const RankingsData::Row &row);

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void generationChanged() override;

private:
    enum class LoaderKind { none, oneRankings, filteredRankings, allRankings, oneCompare, allCompare };

    void refreshApps();
    void resetState();
    void rebuildTop();
    void rebuildHeader();
    void refreshAgainstMenu();
    void refreshLoader();
    void rebuildContent();
    void publishCountry();
    void runRowAction(const QString &action, const QString &appId, const QString &keywordId, std::optional<bool> on);
    QString rowAppId(const RankingsData::Row &row) const;
    TrackedApp shownApp() const;
    RankGroup group() const;
    QHash<QString, std::optional<QUrl>> appIcons() const;
    QString today() const;
    QDateTime now() const;
    void setMeta(const RankingsMeta &meta);
    void setTableMeta(const RankingsMeta &meta);
    void setCompareMeta(const CompareMeta &meta);
    void showRankings(const RankingsData &data, bool tableTarget);
    void showAllRankings(const QHash<QString, RankingsData> &models);
    void showCompare(const RankCompareData &data, bool writeMeta);
    void showAllCompare(const QHash<QString, RankCompareData> &models);
    void pendingSearchChanged();
    void setContent(QWidget *content);

    QList<TrackedApp> m_apps;
    std::optional<QString> m_country;
    std::optional<QString> m_compareId;
    std::optional<QString> m_appFilter;
    RankingsMeta m_meta;
    RankingsMeta m_tableMeta;
    CompareMeta m_compareMeta;
    SortKey m_sort = SortKey::rank;
    bool m_showUnranked = false;
    std::optional<QString> m_rowError;
    std::optional<RankingsData> m_shownData; // the labelled table payload on screen
    std::optional<RankCompareData> m_shownCompare;
    std::optional<QHash<QString, RankingsData>> m_allRankings; // the last models of several apps
    std::optional<QHash<QString, RankCompareData>> m_allCompare;
    RankingsMode m_fallbackMode = RankingsMode::table;
    AgainstChoice m_fallbackChoice;

    QVBoxLayout *m_layout;
    QWidget *m_top = nullptr;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QWidget *m_header = nullptr;
    QToolButton *m_against = nullptr; // the compare-against menu, shown in the window's toolbar
    QWidget *m_contentHost = nullptr;
    QVBoxLayout *m_contentColumn = nullptr;
    QWidget *m_content = nullptr;
    RemoteLoader *m_loader = nullptr;
    LoaderKind m_loaderKind = LoaderKind::none;
    ActionRunner *m_runner;
};

} // namespace velmora::rankings
