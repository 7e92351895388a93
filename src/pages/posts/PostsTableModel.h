#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

// The rows and cell texts of the posts table, worked out without widgets.
namespace velmora::posts {

enum class PostsTableSort { impact, newest };

inline constexpr std::size_t kPostsTopCount = 5;
// Below this content width the channel chips move in front of each title.
inline constexpr double kPostsChannelColumnWidth = 800;

struct PostsTableRows
{
    // Dated after the range, soonest first; always listed.
    std::vector<Post> upcoming;
    // The range in "Most downloads" order, whatever the sort.
    std::vector<Post> rangeByImpact;
    // What the table lists of the range, in the picked order.
    std::vector<Post> shown;
    bool trackedColumn = false;
    // "Show all 6" / "Show the top 5"; none for five posts or fewer.
    std::optional<QString> toggleText;
    QString summary;
};
PostsTableRows postsTableRows(const std::vector<Post> &posts, const QString &first, const QString &last,
                              const QMap<QString, PostImpact> &impact, PostsTableSort sort, bool showAll);

// Grouped views, or "–".
QString postViewsText(const Post &post);

struct PostFigureText
{
    QString text;
    bool strong = false;
    bool muted = false;
    std::optional<QString> help;
    friend bool operator==(const PostFigureText &, const PostFigureText &) = default;
};
PostFigureText postEstimateText(const Post &post, const QMap<QString, PostImpact> &impact);
// "9 dl · 120 views" for a post with a campaign token (zeros without tracked totals); "–" without one.
PostFigureText postTrackedText(const Post &post, const QMap<QString, PostImpact> &impact);

} // namespace velmora::posts
