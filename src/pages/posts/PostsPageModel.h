#pragma once

#include "design/DataSourcesFooter.h"
#include "design/InsightKind.h"
#include "design/RowMerge.h"
#include "design/Tiles.h"
#include "design/chart/GrowthChartModel.h"
#include "pages/posts/PostsTexts.h"
#include "pages/shared/StageNumbers.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>

// What the Posts page shows, computed from its payload, its period and its stage numbers, free of widgets.
namespace velmora::posts {

using PostsPart = AppPart<TrackedApp, Payload>;
using PostsParts = std::vector<PostsPart>;

struct PostsPeriod
{
    OverviewPeriod period = OverviewPeriod::month;
    std::int64_t days = 30;
    bool all = false;
    QString phrase; // "Last 30 days"
    std::optional<QString> comparison; // "the 30 days before"
};
PostsPeriod postsPeriod(OverviewPeriod period);

// The payload and apps a page shows, and the stage numbers the host handed it (may be none).
struct PostsPageData
{
    Payload data;
    PostsParts parts; // one per app when several are shown
    std::optional<TrackedApp> app; // the one app
    std::shared_ptr<const StageNumbers> stage;
};

QString viewsText(const PostsModel &model, const StageNumbers *stage);
std::optional<ChangeResult> viewsChange(const PostsModel &model, const PostsPeriod &period, const StageNumbers *stage,
                                        bool appendPhrase);
QString headlineCaption(const PostsModel &model, const PostsPeriod &period);
QString headlineSentence(const PostsModel &model, const StageNumbers *stage, std::size_t partCount);
std::vector<GrowthTile> postsTiles(const PostsModel &model, const PostsPeriod &period, const StageNumbers *stage);

QHash<QString, std::vector<Post>> postsByDay(const std::vector<Post> &posts);
// Most posts first, equal counts by key.
std::vector<PlatformCount> platformCounts(const QMap<QString, std::vector<Post>> &groups);
// The same from the number of posts per platform.
std::vector<PlatformCount> platformCounts(const QMap<QString, std::int64_t> &sizes);
// The apps a post is about: by its app ids, else the apps whose own payload lists it.
QList<TrackedApp> postApps(const Post &post, const PostsParts &parts);

// The service's page of the app's marketing tab; the app id is one path segment.
QUrl dashboardURL(const QUrl &baseURL, const std::optional<QString> &appId);

// ---- Chart
bool chartByMonth(const PostsModel &model);
QList<GrowthPoint> chartPoints(const PostsModel &model, const QHash<QString, double> &valuesPerDay);
QList<GrowthSeries> chartSeries(const PostsModel &model, const QString &metric, const PostsParts &parts);
GrowthSeries downloadsSeries(const PostsModel &model);
QList<GrowthMarker> releaseMarkers(const Payload &data);
QString chartValueText(const QString &metric, double value);
QString chartTitle(const QString &metric);

// ---- Insight cards
struct PostsBar
{
    double share = 0;
    QString value;
    QString leading; // text at the start of the bar (a title or a label)
    int leadingLines = 1;
    std::optional<TrackedApp> app; // an app tag at the start instead of text
    double opacity = 1.0;
    bool good = false; // green instead of the step colour
    qreal leadingWidth = 110;
};

struct PostsInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    std::optional<TrackedApp> tagApp; // the app tag above the bars or the button
    std::vector<PostsBar> bars;
    // The do-this-next button: its title and the post it opens (none: the marketing tab).
    std::optional<QString> button;
    std::optional<Post> buttonPost;
};

// The cards from the window's patterns worked out once; without them they are worked out here, the hours
// read in the system's time zone.
std::vector<PostsInsight> summaryCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts);
std::vector<PostsInsight> summaryCards(const PostsModel &model, const PostsParts &parts);
std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts);
std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsParts &parts);

// ---- Lower sections
// "2k+ views · 4 days" and "Under 2k · 6 days".
std::pair<QString, QString> bigQuietLabels(const BigQuiet &bigQuiet);
bool ranksVerdict(const std::optional<BigQuiet> &bigQuiet);
std::int64_t searchesCount(const PostsModel &model, const MovedSearches &moved);
std::int64_t postDayCount(const PostsModel &model);
// The payload the folds describe: the filtered app's own, else the page's.
const Payload &foldPayload(const PostsPageData &page, const std::optional<QString> &appFilter);
std::vector<Event> windowEvents(const Payload &payload, const QString &first, const QString &last);
// The events fold's line: the window's events of the payload counted by kind.
QString eventsFoldAnswer(const Payload &payload, const QString &first, const QString &last);
std::vector<Day> windowDays(const Payload &payload, const QString &first, const QString &last);
QString downloadsFoldAnswer(const std::vector<Day> &days);
extern const QString downloadsFoldHelp;
std::vector<DataSourceItem> dataSourceItems(const Payload &data, const QDateTime &now);

} // namespace velmora::posts
