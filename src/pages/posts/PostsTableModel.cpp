/*
 * Turns the posts, a range of days and the impact figures into the lists and cell texts the table
 * shows. postsTableRows splits the posts by day, orders and cuts them, and derives the summary,
 * the toggle text and the tracked column from the uncut range. The text functions then work per
 * post, looking up its impact by id.
 */
#include "pages/posts/PostsTableModel.h"

#include "design/TextFormat.h"
#include "pages/posts/MarketingSorts.h"
#include "pages/posts/MarketingTexts.h"
#include "store/TextFormats.h"

#include <algorithm>

namespace velmora::posts {

PostsTableRows postsTableRows(const std::vector<Post> &posts, const QString &first, const QString &last,
                              const QMap<QString, PostImpact> &impact, PostsTableSort sort, bool showAll)
{
    PostsTableRows out;
    std::vector<Post> upcoming, range;
    for (const Post &post : posts) {
        // Days are compared as text, which is date order for days written year first with fixed
        // digits. Both ends belong to the range, and posts before first are left out altogether.
        if (post.postedOn > last)
            upcoming.push_back(post);
        else if (post.postedOn >= first)
            range.push_back(post);
    }
    out.upcoming = upcomingPostsOrder(std::move(upcoming));
    out.rangeByImpact = mostDownloadsOrder(std::move(range), impact);
    out.summary = postsTableSubtitle(out.rangeByImpact, impact);
    std::vector<Post> ordered = sort == PostsTableSort::newest ? newestPostsOrder(out.rangeByImpact) : out.rangeByImpact;
    // Counted before the cut, because the toggle names the full number: with 8 posts, 5 are listed
    // under "Show all 8", and after a click all 8 under "Show the top 5".
    const std::size_t count = ordered.size();
    if (!showAll && count > kPostsTopCount)
        ordered.resize(kPostsTopCount);
    out.shown = std::move(ordered);
    if (count > kPostsTopCount)
        out.toggleText = showAll ? QStringLiteral("Show the top ") + plainIntegerText(std::int64_t(kPostsTopCount))
                                 : QStringLiteral("Show all ") + plainIntegerText(std::int64_t(count));
    // Looks at the whole range and not just the listed posts, so the column doesn't come and go
    // with the sort or show-all.
    const auto hasToken = [](const Post &p) { return p.campaignToken.has_value(); };
    out.trackedColumn = std::any_of(out.upcoming.cbegin(), out.upcoming.cend(), hasToken)
        || std::any_of(out.rangeByImpact.cbegin(), out.rangeByImpact.cend(), hasToken);
    return out;
}

QString postViewsText(const Post &post)
{
    return post.views ? groupedIntegerText(*post.views) : text::dash;
}

PostFigureText postEstimateText(const Post &post, const QMap<QString, PostImpact> &impact)
{
    const auto found = impact.constFind(post.id);
    // The post may have no impact entry, or one without an estimate; both give the muted dash with
    // its explanation.
    if (found != impact.constEnd() && found->estimated)
        return {formatWholeNumber(*found->estimated), true, false, std::nullopt};
    return {text::dash, false, true, QStringLiteral("No source split for these days")};
}

PostFigureText postTrackedText(const Post &post, const QMap<QString, PostImpact> &impact)
{
    if (!post.campaignToken)
        return {text::dash, false, true, std::nullopt};
    CampaignTotals totals;
    const auto found = impact.constFind(post.id);
    if (found != impact.constEnd() && found->tracked)
        totals = *found->tracked;
    return {formatWholeNumber(totals.downloads) + QStringLiteral(" dl \u00B7 ") + formatWholeNumber(totals.pageViews)
                + QStringLiteral(" views"),
            false, false, QStringLiteral("Campaign ") + *post.campaignToken};
}

} // namespace velmora::posts
