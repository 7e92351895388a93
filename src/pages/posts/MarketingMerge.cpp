/*
 * Joins the payloads of several apps into one. A single pass over the apps writes some parts
 * straight into the result and collects others as one list per app, which are merged after the
 * loop. Events, days, releases and promo days get their order at the end, because the pass only
 * appends app by app. The order of the apps counts: where two apps bring the same post or the same
 * crowding key, the earlier one is kept.
 */
#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingSorts.h"

#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "platform/Saturating.h"

#include <QSet>

#include <algorithm>

namespace velmora::posts {

namespace {

// Combines the impact of a post that several apps list: estimates and tracked totals add up over the
// apps that have them.
PostImpact addedImpact(const PostImpact &held, const PostImpact &other)
{
    PostImpact out;
    out.estimated = sumPresent({held.estimated, other.estimated});
    // With totals on both sides they are added, so 10 and 4 downloads give 14; with one side only,
    // that side is taken whole, and with neither the result stays empty.
    if (held.tracked && other.tracked)
        out.tracked = CampaignTotals{held.tracked->downloads + other.tracked->downloads,
                                     held.tracked->pageViews + other.tracked->pageViews};
    else
        out.tracked = held.tracked ? held.tracked : other.tracked;
    return out;
}

template<typename T>
std::optional<T> largerPresent(std::optional<T> a, const std::optional<T> &b)
{
    // An empty side gives way to the other: empty and 5 give 5, 5 and 8 give 8, and two empty
    // sides stay empty.
    if (!a)
        return b;
    if (b && *b > *a)
        return b;
    return a;
}

TikTokSearches mergedSearches(const std::vector<const TikTokSearches *> &present)
{
    TikTokSearches out;
    RowLists<TikTokSearchRow> rows;
    for (const TikTokSearches *searches : present) {
        rows.push_back(searches->rows);
        // The counts take the largest value, not the sum: 40 and 25 posts read give 40. readAt is
        // compared as text, so the larger one is the later one only where text order follows time.
        out.postsRead = largerPresent(out.postsRead, searches->postsRead);
        out.postsWithTerms = largerPresent(out.postsWithTerms, searches->postsWithTerms);
        out.readAt = largerPresent(out.readAt, searches->readAt);
    }
    out.rows = mostSearchedOrder(mergeTikTokSearches(rows));
    return out;
}

} // namespace

Payload Payload::merged(const std::vector<AppPayload> &parts)
{
    Payload out;
    RowLists<Pattern> patterns;
    RowLists<KindLift> lifts;
    RowLists<Day> days;
    RowLists<PromoDay> promoDays;
    std::vector<const TikTokSearches *> searches;
    QSet<QString> seenPosts;
    bool anyLifts = false, anyPromoDays = false;

    for (const AppPayload &part : parts) {
        const Campaigns &campaigns = part.payload.campaigns;
        const GrowthData &growth = part.payload.growth;

        // Taken by copy because parts is const; the app id replaces whatever id the event was read
        // with.
        for (Event event : campaigns.events) {
            event.appId = part.appId;
            out.campaigns.events.push_back(std::move(event));
        }
        patterns.push_back(campaigns.patterns);
        for (auto it = campaigns.crowding.constBegin(); it != campaigns.crowding.constEnd(); ++it) {
            if (!out.campaigns.crowding.contains(it.key()))
                out.campaigns.crowding.insert(it.key(), it.value());
        }
        // The flag tells "no app has this block" from "an app has it, but empty"; only the first
        // leaves the merged block out.
        if (campaigns.lifts) {
            anyLifts = true;
            lifts.push_back(*campaigns.lifts);
        }
        // The total stays empty until an app brings a count: 12, none and 30 give 42.
        if (campaigns.keywordCount)
            out.campaigns.keywordCount = saturatedSum(out.campaigns.keywordCount.value_or(0), *campaigns.keywordCount);

        days.push_back(growth.days);
        for (const Post &post : growth.posts) {
            // Only the first copy of a post is kept; its impact is still added up below for every
            // app that lists it.
            if (!seenPosts.contains(post.id)) {
                seenPosts.insert(post.id);
                out.growth.posts.push_back(post);
            }
        }
        for (auto it = growth.impact.constBegin(); it != growth.impact.constEnd(); ++it) {
            // The held entry is read to build the sum before insert replaces it under the same
            // key.
            const auto held = out.growth.impact.constFind(it.key());
            if (held == out.growth.impact.constEnd())
                out.growth.impact.insert(it.key(), it.value());
            else
                out.growth.impact.insert(it.key(), addedImpact(*held, it.value()));
        }
        out.growth.releases.insert(out.growth.releases.end(), growth.releases.begin(), growth.releases.end());
        if (growth.promoDays) {
            anyPromoDays = true;
            promoDays.push_back(*growth.promoDays);
        }
        // Points into parts, which outlives this call, so the searches are not copied here.
        if (part.payload.tiktokSearches)
            searches.push_back(&*part.payload.tiktokSearches);
    }

    out.campaigns.events = newestEventsOrder(std::move(out.campaigns.events));
    out.campaigns.patterns = mergePatterns(patterns);
    if (anyLifts)
        out.campaigns.lifts = mergeKindLifts(lifts);
    out.growth.days = oldestDaysOrder(mergeMarketingDays(days));
    out.growth.releases = oldestReleasesOrder(std::move(out.growth.releases));
    if (anyPromoDays)
        out.growth.promoDays = oldestPromoDaysOrder(mergePromoDays(promoDays));
    // The list of pointers needs no flag: it is empty exactly when no app has the block.
    if (!searches.empty())
        out.tiktokSearches = mergedSearches(searches);
    return out;
}

} // namespace velmora::posts
