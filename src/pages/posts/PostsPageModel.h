#pragma once

#include "design/RowMerge.h"
#include "design/Tiles.h"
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
// For each post id, the apps whose own payload lists that post (each app once, in the parts' order).
using PostAppIndex = QHash<QString, QList<TrackedApp>>;
PostAppIndex postAppIndex(const PostsParts &parts);
// The apps a post is about: by its app ids, else the apps whose own payload lists it. A caller that asks
// of many posts builds the index once.
QList<TrackedApp> postApps(const Post &post, const PostsParts &parts, const PostAppIndex &index);
QList<TrackedApp> postApps(const Post &post, const PostsParts &parts);

// The service's page of the app's marketing tab; the app id is one path segment.
QUrl dashboardURL(const QUrl &baseURL, const std::optional<QString> &appId);

} // namespace velmora::posts
