#pragma once

#include "design/InsightKind.h"
#include "pages/posts/PostsPageModel.h"

// The insight cards above the Posts page's list: what worked, why, per app and what to do next.
namespace velmora::posts {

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
    friend bool operator==(const PostsBar &, const PostsBar &) = default;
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
    friend bool operator==(const PostsInsight &, const PostsInsight &) = default;
};

// The cards from the window's patterns worked out once; without them they are worked out here, the hours
// read in the system's time zone.
std::vector<PostsInsight> summaryCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts);
std::vector<PostsInsight> summaryCards(const PostsModel &model, const PostsParts &parts);
std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts);
std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsParts &parts);

} // namespace velmora::posts
