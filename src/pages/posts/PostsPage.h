#pragma once

#include "design/DrawnBlock.h"
#include "design/DataSourcesFooter.h"
#include "design/Headers.h"
#include "design/OncePerTurn.h"
#include "design/TabOrder.h"
#include "design/TextFormat.h"
#include "design/Tiles.h"
#include "pages/posts/PostsChartCard.h"
#include "pages/posts/PostsInsightCards.h"
#include "pages/posts/PostsInsightRow.h"
#include "pages/posts/PostsPageModel.h"
#include "pages/posts/PostsRanksCard.h"
#include "pages/posts/PostsRepeatSection.h"
#include "pages/posts/PostsSections.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {
class Settings;
}

namespace velmora::posts {

class PostsFold;
class PostsList;

// What the page reaches outside itself; every member may be left empty.
struct PostsPageHooks
{
    // Opens an http(s) address with a host in the browser.
    std::function<void(const QUrl &)> openWebAddress;
    std::function<void(const QString &)> copyToClipboard;
    // The keyword deep dive of one search of an app.
    std::function<void(const QString &appId, const QString &keywordId, const QString &term)> openKeyword;
    // The two fold flags are kept here between launches.
    Settings *settings = nullptr;
    // The current moment (UTC).
    std::function<QDateTime()> now;
    std::function<QUrl()> baseURL;
};

// What the user set on the page; it outlives every payload, period and sync. The fold flags live in
// the settings.
struct PostsViewState
{
    QString metric = QStringLiteral("views");
    PostsListState list;
    friend bool operator==(const PostsViewState &, const PostsViewState &) = default;
};

// The Posts page of one app or several: headline and tiles, chart, summary row, the posts list, what to
// repeat, ranks after posts, the two folds and the data sources. Every block is made once and kept;
// feeds and clicks change the data or the view state and ask for one render, which hands each block
// its input. A block whose input is equal is left alone. Only a new period collapses the posts list.
class PostsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsPage)

public:
    explicit PostsPage(PostsPageHooks hooks, QWidget *parent = nullptr);

    void setPage(PostsPageData page);
    void setPeriod(OverviewPeriod period);
    void setStageNumbers(std::shared_ptr<const StageNumbers> numbers);

    const QString &metric() const { return m_state.metric; }
    void setMetric(const QString &metric);
    PostsSort sort() const { return m_state.list.sort; }
    void setSort(PostsSort sort);
    const std::optional<QString> &platformFilter() const { return m_state.list.platformFilter; }
    void setPlatformFilter(const std::optional<QString> &platform);
    const std::optional<QString> &appFilter() const { return m_state.list.appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    bool showAllPosts() const { return m_state.list.showAll; }
    void setShowAllPosts(bool showAll);
    bool foldOpen(const QString &key) const;
    void setFoldOpen(const QString &key, bool open);

    bool loaded() const { return m_loaded; }
    const PostsModel &model() const { return m_model; }
    PostsList *list() const { return m_list; }
    const PostsPageData &page() const { return m_page; }
    OverviewPeriod period() const { return m_period; }
    // A render is queued and has not run yet.
    bool renderRequested() const { return m_render.pending(); }

    // Runs a summary card's button: its post's address, nothing for a post without one, else the app's
    // marketing tab on the service's website.
    void runInsight(const PostsInsight &insight);
    // Opens the deep dive of a climbing search: the event's app, else the page's one app.
    void openClimb(const KeywordMove &move, const std::optional<QString> &eventAppId);

private:
    // The tiles are worked out from the model and the stage's views figure.
    struct TilesInput
    {
        quint64 generation = 0;
        QString views;
        std::optional<ChangeResult> change;
        friend bool operator==(const TilesInput &, const TilesInput &) = default;
    };
    // What a fold's content shows.
    struct FoldSource
    {
        quint64 revision = 0;
        std::optional<QString> appFilter;
        QString first;
        QString last;
        friend bool operator==(const FoldSource &, const FoldSource &) = default;
    };

    void requestRender();
    void renderInputs();
    // Makes m_model and m_findings again when the payload, the period, the day or the time zone moved.
    void refreshModel(const QDate &today);
    void renderFolds();
    PostsFold *makeFold(const QString &title, const QString &key);

    PostsPageHooks m_hooks;
    PostsPageData m_page;
    // Moves on with every payload that differs from the one before.
    quint64 m_revision = 0;
    PostsModel m_model;
    // The patterns of m_model, and what both were worked out for.
    PostsFindings m_findings;
    quint64 m_generation = 0;
    bool m_modelStale = true;
    QDate m_modelDay;
    QTimeZone m_modelZone;
    OverviewPeriod m_period = OverviewPeriod::month;
    PostsViewState m_state;
    bool m_loaded = false;
    OncePerTurn m_render { this, [this] { renderInputs(); } };
    bool m_rendered = false;

    QVBoxLayout *m_column;
    DrawnBlock<OverviewHeadline::Input> *m_headline;
    DrawnBlock<GrowthTileRow::Input> *m_tiles;
    std::optional<TilesInput> m_tilesFed;
    DrawnBlock<PostsChartCard::Input> *m_chart;
    DrawnBlock<PostsInsightRow::Input> *m_insights;
    // The model's generation the summary cards, what to repeat and the ranks were last fed.
    std::optional<quint64> m_findingsFed;
    PostsList *m_list;
    DrawnBlock<PostsRepeatSection::Input> *m_repeat;
    DrawnBlock<PostsRanksCard::Input> *m_ranks;
    QWidget *m_folds;
    PostsFold *m_eventsFold = nullptr;
    PostsFold *m_downloadsFold = nullptr;
    std::optional<FoldSource> m_foldSource;
    DrawnBlock<DataSourcesFooter::Input> *m_footer;
    ColumnTabOrder m_tabOrder;
};

} // namespace velmora::posts
