#pragma once

#include "pages/rankings/RankingsChoice.h"
#include "pages/rankings/RankingsTable.h"
#include "pages/shared/Page.h"
#include "pages/shared/ranks/RankMovesGeometry.h"

class QVBoxLayout;

namespace velmora {
class ActionRunner;
class RemoteLoader;
}

namespace velmora::rankings {

using ranks::RankCompareData;

class AgainstMenu;
class CompareLegend;
class RankCompareContent;
class RankingsBandsCard;
class RankingsContent;
class RankingsHeader;
class RankingsHeadline;

// What the user picked on the page; it outlives every answer and period, and a change of the page's
// apps clears it. A filter naming an app the page no longer shows reads as no filter.
struct RankingsViewState
{
    std::optional<QString> country;
    std::optional<QString> compareId;
    std::optional<QString> appFilter;
    SortKey sort = SortKey::rank;
    bool showUnranked = false;

    friend bool operator==(const RankingsViewState &, const RankingsViewState &) = default;
};

// The Rankings page of one app or of all own apps: headline and bands, then a card with the table
// of every search by day (or the chart of what moved), the app chips, the add-search field and the
// competitor picker. Every block is made once and fed again: answers, the period, the apps and the
// user's picks all end in one render per turn, which reconciles the kept widgets with the view state
// and the models. Each server view keeps one loader that is given the new query, so what is on screen
// stays while another period or country loads.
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
    const std::optional<QString> &country() const { return m_state.country; }
    const std::optional<QString> &compareId() const { return m_state.compareId; }
    void setCompareId(const std::optional<QString> &id);
    const std::optional<QString> &appFilter() const { return m_state.appFilter; }
    // Sets the app filter on a page of several apps; the same value again changes nothing.
    void pickApp(const std::optional<QString> &appId);
    const RankingsViewState &viewState() const { return m_state; }
    const RankingsMeta &meta() const { return m_meta; }
    const RankingsMeta &tableMeta() const { return m_tableMeta; }
    const CompareMeta &compareMeta() const { return m_compareMeta; }
    SortKey sort() const { return m_state.sort; }
    void setSort(SortKey sort);
    bool showUnranked() const { return m_state.showUnranked; }
    void setShowUnranked(bool show);

    QList<RankCompareData::Option> options() const;
    QString effectiveChoice() const;
    // Holds the baseline the options of an answer that just arrived give, for the period.
    void holdAnswerDefault();
    std::optional<RankCompareData::Option> picked() const;
    void chooseAgainst(const QString &key);
    QList<RankingsData::Competitor> competitorChoices() const;
    std::optional<TrackedApp> addSearchTarget() const;
    ViewQuery currentRankingsQuery(const std::optional<QString> &competitor) const;
    ViewQuery currentCompareQuery() const;
    // The loader of the current mode.
    RemoteLoader *loader() const;
    const std::optional<QString> &rowError() const { return m_rowError; }
    // The compare legend of the card header; it shows in chart mode while something moved.
    CompareLegend *compareLegend() const;

    // The row actions the table hands its grid.
    void openRow(const RankingsData::Row &row);
    void toggleStar(const RankingsData::Row &row);
    void askRemove(const RankingsData::Row &row);
    void remove(const RankingsData::Row &row);

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void generationChanged() override;
    void render() override;

private:
    enum class RankingsKind { one, filtered, all };
    // What the card shows for the table: the labelled payload and whether it belongs to a filtered app.
    struct TableSource
    {
        quint64 serial = 0;
        std::optional<QString> appFilter;
        friend bool operator==(const TableSource &, const TableSource &) = default;
    };
    struct TopInput
    {
        std::optional<RankSummary> summary;
        QList<TrackedApp> rows; // the apps of the per-app rows, in order
        QList<RankSummary> rowSummaries;
        qsizetype appCount = 0;
        QString checked; // "today" turns into "yesterday" at midnight with the summary unchanged
        friend bool operator==(const TopInput &, const TopInput &) = default;
    };

    void refreshApps();
    void resetState();
    // Applies a change of the view state and asks for a render.
    void changeState(const std::function<void(RankingsViewState &)> &change);
    bool filterNamesApp() const;
    RankingsKind rankingsKind() const;

    void renderTop();
    void renderHeader();
    void renderAgainstMenu();
    void renderLoaders();
    void renderTable();
    void renderCompare();
    void publishCountry();

    void rankingsArrived(const QHash<QString, RankingsData> &models);
    void compareArrived(const QHash<QString, RankCompareData> &models);
    // Works out the table's payload and the summaries from the present models and filter, again only
    // when either changed; true when it did.
    bool refreshShown();
    std::optional<RankCompareData> shownCompare() const;

    void runRowAction(const QString &action, const QString &appId, const QString &keywordId, std::optional<bool> on);
    QString rowAppId(const RankingsData::Row &row) const;
    TrackedApp shownApp() const;
    RankGroup group() const;
    QHash<QString, std::optional<QUrl>> appIcons() const;
    QString today() const;
    QDateTime now() const;
    void pendingSearchChanged();

    QList<TrackedApp> m_apps;
    RankingsViewState m_state;
    RankingsMeta m_meta;
    RankingsMeta m_tableMeta;
    CompareMeta m_compareMeta;
    std::optional<QString> m_rowError;
    RankingsMode m_fallbackMode = RankingsMode::table;
    AgainstChoice m_fallbackChoice;
    // The baseline worked out from an answer's options while the user has chosen none for the period;
    // it stays for that period, so that two answers offering different options never ask for each other.
    AgainstChoice m_answerDefault { QString(), QString() };

    // The models of the current key of each loader, and the kind and grouping of the request they
    // answer. The table draws a payload under the grouping it was asked with: after a period switch the
    // old payload stays on screen until the new one lands, or for good when that load fails.
    std::optional<QHash<QString, RankingsData>> m_rankings;
    QStringList m_rankingsIds; // the apps the models were asked for
    RankingsKind m_rankingsKind = RankingsKind::one;
    RankingsKind m_requestedKind = RankingsKind::one;
    RankGroup m_rankingsGroup = RankGroup::Day;
    RankGroup m_requestedGroup = RankGroup::Day;
    quint64 m_rankingsSerial = 0;
    std::optional<QHash<QString, RankCompareData>> m_compare;
    QStringList m_compareIds;
    std::optional<TableSource> m_shownSource;
    std::optional<RankingsData> m_shownData;

    QVBoxLayout *m_layout;
    QWidget *m_top = nullptr;
    RankingsHeadline *m_headline = nullptr;
    RankingsBandsCard *m_bands = nullptr;
    std::optional<TopInput> m_topInput;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    RankingsHeader *m_header = nullptr;
    AgainstMenu *m_against = nullptr; // shown in the window's toolbar
    std::optional<std::pair<QString, QStringList>> m_publishedCountry;

    RemoteLoader *m_rankingsLoader = nullptr;
    QWidget *m_tableHost = nullptr;
    RankingsContent *m_table = nullptr;
    RemoteLoader *m_compareLoader = nullptr;
    RankCompareContent *m_compareContent = nullptr;
    ActionRunner *m_runner;
};

} // namespace velmora::rankings
