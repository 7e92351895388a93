/*
 * Puts lists of posts, events, days, releases and search rows in display order, and supplies the
 * two weights that ordering by downloads and by keyword movement rest on. The single-key orders go
 * through stablySorted with a comparison on one field. mostDownloadsOrder needs two keys, so it
 * scores its posts through postDownloadScore first and sorts the scored copies. Lists are taken by
 * value, so a caller's own list stays as it was unless it is moved in.
 */
#include "pages/posts/MarketingSorts.h"

#include <algorithm>
#include <limits>

namespace velmora::posts {

namespace {

template<typename Row, typename Before>
std::vector<Row> stablySorted(std::vector<Row> rows, Before before)
{
    // Rows with equal keys, such as two posts of one day, keep the order they arrived in.
    std::stable_sort(rows.begin(), rows.end(), before);
    return rows;
}

} // namespace

std::vector<Post> upcomingPostsOrder(std::vector<Post> posts)
{
    return stablySorted(std::move(posts), [](const Post &a, const Post &b) { return a.postedOn < b.postedOn; });
}

std::vector<Post> newestPostsOrder(std::vector<Post> posts)
{
    return stablySorted(std::move(posts), [](const Post &a, const Post &b) { return a.postedOn > b.postedOn; });
}

double postDownloadScore(const Post &post, const QMap<QString, PostImpact> &impact)
{
    const auto found = impact.constFind(post.id);
    if (found == impact.constEnd())
        return -1;
    // A tracked count wins even when it is 0 and the estimate is higher.
    if (found->tracked)
        return found->tracked->downloads;
    return found->estimated.value_or(-1);
}

std::vector<Post> mostDownloadsOrder(std::vector<Post> posts, const QMap<QString, PostImpact> &impact)
{
    struct Scored
    {
        double score;
        std::int64_t views;
        Post post;
    };
    // Scores are worked out once per post here, which spares a map lookup in each comparison.
    std::vector<Scored> scored;
    scored.reserve(posts.size());
    for (Post &post : posts) {
        // Score and views have to be read before the post is moved into the list below.
        const double score = postDownloadScore(post, impact);
        const std::int64_t views = post.views.value_or(0);
        scored.push_back(Scored{score, views, std::move(post)});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.views > b.views;
    });
    std::vector<Post> out;
    out.reserve(scored.size());
    for (Scored &s : scored)
        out.push_back(std::move(s.post));
    return out;
}

std::vector<Event> newestEventsOrder(std::vector<Event> events)
{
    return stablySorted(std::move(events), [](const Event &a, const Event &b) { return a.date > b.date; });
}

std::vector<Day> oldestDaysOrder(std::vector<Day> days)
{
    return stablySorted(std::move(days), [](const Day &a, const Day &b) { return a.date < b.date; });
}

std::vector<PromoDay> oldestPromoDaysOrder(std::vector<PromoDay> days)
{
    return stablySorted(std::move(days), [](const PromoDay &a, const PromoDay &b) { return a.date < b.date; });
}

std::vector<GrowthRelease> oldestReleasesOrder(std::vector<GrowthRelease> releases)
{
    return stablySorted(std::move(releases),
                        [](const GrowthRelease &a, const GrowthRelease &b) { return a.date < b.date; });
}

std::vector<TikTokSearchRow> mostSearchedOrder(std::vector<TikTokSearchRow> rows)
{
    return stablySorted(std::move(rows), [](const TikTokSearchRow &a, const TikTokSearchRow &b) {
        return a.searchViews > b.searchViews;
    });
}

std::int64_t moveSize(const QString &move, std::optional<std::int64_t> delta)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    if (move == u"entered" || move == u"dropped")
        return largest;
    if (move == u"up" || move == u"down") {
        // A move without a delta counts as one place.
        const std::int64_t d = delta.value_or(1);
        // The magnitude stays below the size of an entered move, even for the most negative delta.
        const std::int64_t magnitude = d < 0 ? (d < -(largest - 1) ? largest - 1 : -d) : std::min(d, largest - 1);
        // A delta of -4 weighs 4 and a delta of 0 is raised to 1, so an "up" or "down" still
        // outranks an unmoved keyword. Negating the smallest 64-bit value would overflow, hence
        // the clamp above.
        return std::max<std::int64_t>(magnitude, 1);
    }
    return 0;
}

} // namespace velmora::posts
