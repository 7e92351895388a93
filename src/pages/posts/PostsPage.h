#pragma once

#include "pages/posts/PostsPageModel.h"
#include "pages/posts/PostsSections.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {
class Settings;
}

namespace velmora::posts {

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

// The Posts page of one app or several: headline and tiles, chart, summary row, the posts list, what to
// repeat, ranks after posts, the two folds and the data sources. Fed again with a new period, new stage
// numbers or a fresh copy of the payload, it keeps the metric, the filters and the sort; only a new
// period collapses the posts list.
class PostsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsPage)

public:
    explicit PostsPage(PostsPageHooks hooks, QWidget *parent = nullptr);

    void setPage(PostsPageData page);
    void setPeriod(OverviewPeriod period);
    void setStageNumbers(std::shared_ptr<const StageNumbers> numbers);

    const QString &metric() const { return m_metric; }
    void setMetric(const QString &metric);
    PostsSort sort() const { return m_list.sort; }
    void setSort(PostsSort sort);
    const std::optional<QString> &platformFilter() const { return m_list.platformFilter; }
    void setPlatformFilter(const std::optional<QString> &platform);
    const std::optional<QString> &appFilter() const { return m_list.appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    bool showAllPosts() const { return m_list.showAll; }
    void setShowAllPosts(bool showAll);
    bool foldOpen(const QString &key) const;
    void setFoldOpen(const QString &key, bool open);

    bool loaded() const { return m_loaded; }
    const PostsModel &model() const { return m_model; }
    const PostsPageData &page() const { return m_page; }
    OverviewPeriod period() const { return m_period; }

    // Runs a summary card's button: its post's address, nothing for a post without one, else the app's
    // marketing tab on the service's website.
    void runInsight(const PostsInsight &insight);
    // Opens the deep dive of a climbing search: the event's app, else the page's one app.
    void openClimb(const KeywordMove &move, const std::optional<QString> &eventAppId);

private:
    void rebuild();
    // Replaces the posts list alone: sorting, filtering by platform and showing every post change nothing
    // else on the page.
    void rebuildList();
    // Whether m_model and m_findings were made for the page's payload and period, today and the zone.
    bool modelCurrent(const QDate &today, const QTimeZone &zone) const;
    QWidget *makeList();
    void later(std::function<void()> change);
    QWidget *makeFolds();

    PostsPageHooks m_hooks;
    PostsPageData m_page;
    PostsModel m_model;
    // The patterns of m_model, and what both were worked out for: they are made again only when the
    // payload, the period, the day or the time zone changes.
    PostsFindings m_findings;
    bool m_modelStale = true;
    QDate m_modelDay;
    QTimeZone m_modelZone;
    OverviewPeriod m_period = OverviewPeriod::month;
    QString m_metric = QStringLiteral("views");
    PostsListState m_list;
    bool m_loaded = false;
    QVBoxLayout *m_column;
    QWidget *m_listBox = nullptr;
};

} // namespace velmora::posts
