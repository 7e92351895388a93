/*
 * Turns the JSON of the marketing view into records, from Payload::fromJson down through the
 * nested types. Row types of the outer namespace go through JsonRead specializations that return
 * nullopt for a value that is not an object; the types of the posts namespace have a fromJson that
 * returns a default record instead. After that first check both read member by member, and the
 * choice of required, optional or lenient sets what a missing or broken member means. The keys are
 * the contract with the sender, so renaming a C++ field must leave its key alone.
 */
#include "pages/posts/MarketingRecords.h"

namespace velmora {

std::optional<MarketingDay> JsonRead<MarketingDay>::read(const JsonReader &in)
{
    // Only this check leads to nullopt; the results of the member reads below are not tested here,
    // so the record is returned whatever they gave.
    if (!in.expectObject())
        return std::nullopt;
    MarketingDay day;
    day.date = in["date"].required<QString>();
    day.downloads = in["downloads"].required<qint64>();
    day.paidPurchases = in["paidPurchases"].required<qint64>();
    day.promoRedemptions = in["promoRedemptions"].required<qint64>();
    day.salesUsd = in["salesUsd"].required<double>();
    day.proceedsUsd = in["proceedsUsd"].required<double>();
    // Two levels can be empty: the whole map, and the value of a source that is listed in it.
    // Readers have to check both before using a number.
    day.sources = in["sources"].optional<QMap<QString, std::optional<double>>>();
    return day;
}

std::optional<MarketingPromoDay> JsonRead<MarketingPromoDay>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    MarketingPromoDay day;
    day.date = in["date"].required<QString>();
    // Views are read as double, unlike the whole-number counts of MarketingDay, so a fractional
    // value such as 12.5 keeps its fraction.
    day.views = in["views"].required<double>();
    day.searchViews = in["searchViews"].optional<double>();
    day.byPlatform = in["byPlatform"].optional<QMap<QString, double>>();
    return day;
}

std::optional<MarketingPattern> JsonRead<MarketingPattern>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    MarketingPattern pattern;
    pattern.kind = in["kind"].required<QString>();
    pattern.events = in["events"].required<qint64>();
    // The four values are optional one by one, so a pattern may have a niche value without a
    // crowded one; the event count is there in either case.
    pattern.nicheClimbed = in["nicheClimbed"].optional<double>();
    pattern.crowdedClimbed = in["crowdedClimbed"].optional<double>();
    pattern.nicheKept = in["nicheKept"].optional<double>();
    pattern.crowdedKept = in["crowdedKept"].optional<double>();
    return pattern;
}

std::optional<MarketingKindLiftValue> JsonRead<MarketingKindLiftValue>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    MarketingKindLiftValue value;
    value.key = in["key"].required<QString>();
    // Either side may be missing, so a difference between before and during can be formed only
    // when both are present.
    value.before = in["before"].optional<double>();
    value.during = in["during"].optional<double>();
    value.events = in["events"].required<qint64>();
    return value;
}

std::optional<MarketingKindLift> JsonRead<MarketingKindLift>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    MarketingKindLift lift;
    lift.kind = in["kind"].required<QString>();
    lift.events = in["events"].required<qint64>();
    // Despite its key, this list holds MarketingKindLiftValue rows, each read by the
    // specialization above, and not MarketingPattern rows.
    lift.patterns = in["patterns"].required<std::vector<MarketingKindLiftValue>>();
    return lift;
}

std::optional<TikTokTopPost> JsonRead<TikTokTopPost>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    TikTokTopPost post;
    post.id = in["id"].required<QString>();
    post.title = in["title"].required<QString>();
    // A top post may come without a link, so its title has to be usable as plain text.
    post.url = in["url"].optional<QString>();
    return post;
}

std::optional<TikTokTracked> JsonRead<TikTokTracked>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    TikTokTracked tracked;
    tracked.term = in["term"].required<QString>();
    // A tracked term may have no rank; that is kept as empty and not as 0.
    tracked.rank = in["rank"].optional<qint64>();
    return tracked;
}

std::optional<TikTokSearch> JsonRead<TikTokSearch>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    TikTokSearch row;
    row.term = in["term"].required<QString>();
    row.searchViews = in["searchViews"].required<double>();
    row.posts = in["posts"].optional<qint64>();
    // Both nested objects use the specializations above. They are optional, so a search term is
    // kept when it has no top post or is not tracked.
    row.topPost = in["topPost"].optional<TikTokTopPost>();
    row.tracked = in["tracked"].optional<TikTokTracked>();
    return row;
}

} // namespace velmora

namespace velmora::posts {

CampaignPost CampaignPost::fromJson(const JsonReader &in)
{
    CampaignPost post;
    // A value that is not an object gives a default record with empty strings. The return value
    // alone does not show this, so callers should not take an empty id as a sign of a real post.
    if (!in.expectObject())
        return post;
    post.id = in["id"].required<QString>();
    post.platform = in["platform"].required<QString>();
    post.title = in["title"].required<QString>();
    post.url = in["url"].optional<QString>();
    post.account = in["account"].optional<QString>();
    // Read as qint64 and stored as std::int64_t; both have 64 bits, so the conversion loses
    // nothing.
    post.views = in["views"].optional<qint64>();
    return post;
}

CampaignRelease CampaignRelease::fromJson(const JsonReader &in)
{
    CampaignRelease release;
    if (!in.expectObject())
        return release;
    // The version may be missing here, while GrowthRelease requires one; the list of changes must
    // be present, though it may be empty.
    release.version = in["version"].optional<QString>();
    release.changed = in["changed"].required<QStringList>();
    return release;
}

Overlap Overlap::fromJson(const JsonReader &in)
{
    Overlap overlap;
    if (!in.expectObject())
        return overlap;
    // The overlap carries its own date, kind and label, so it can be shown without looking up the
    // event behind the id.
    overlap.id = in["id"].required<QString>();
    overlap.date = in["date"].required<QString>();
    overlap.kind = in["kind"].required<QString>();
    overlap.label = in["label"].required<QString>();
    return overlap;
}

Windows Windows::fromJson(const JsonReader &in)
{
    Windows windows;
    if (!in.expectObject())
        return windows;
    // All three windows are required. Their order and whether they touch are not checked here.
    windows.before = in["before"].required<Window>();
    windows.during = in["during"].required<Window>();
    windows.after = in["after"].required<Window>();
    return windows;
}

KeywordMove KeywordMove::fromJson(const JsonReader &in)
{
    KeywordMove move;
    if (!in.expectObject())
        return move;
    move.keywordId = in["keywordId"].required<QString>();
    move.term = in["term"].required<QString>();
    // A keyword may lack a stat in any of the three windows, yet both move words are required. The
    // deltas are read as sent and not worked out from the stats, so a delta and its stats can be
    // present independently.
    move.before = in["before"].optional<RankStat>();
    move.during = in["during"].optional<RankStat>();
    move.after = in["after"].optional<RankStat>();
    move.duringMove = in["duringMove"].required<QString>();
    move.afterMove = in["afterMove"].required<QString>();
    move.duringDelta = in["duringDelta"].optional<qint64>();
    move.afterDelta = in["afterDelta"].optional<qint64>();
    return move;
}

Summary Summary::fromJson(const JsonReader &in)
{
    Summary summary;
    if (!in.expectObject())
        return summary;
    // The counts are taken as sent; nothing here checks that up, down, entered, dropped and steady
    // add up to measured.
    summary.measured = in["measured"].required<qint64>();
    summary.up = in["up"].required<qint64>();
    summary.down = in["down"].required<qint64>();
    summary.entered = in["entered"].required<qint64>();
    summary.dropped = in["dropped"].required<qint64>();
    summary.steady = in["steady"].required<qint64>();
    // Optional, so that "no median" stays distinct from a median change of 0.
    summary.medianDelta = in["medianDelta"].optional<double>();
    return summary;
}

KeywordGroup KeywordGroup::fromJson(const JsonReader &in)
{
    KeywordGroup group;
    if (!in.expectObject())
        return group;
    // The summaries are read beside the keywords and not computed from them. Code that filters or
    // changes the keywords must update the summaries itself.
    group.keywords = in["keywords"].required<std::vector<KeywordMove>>();
    group.during = in["during"].required<Summary>();
    group.after = in["after"].required<Summary>();
    return group;
}

LiftValue LiftValue::fromJson(const JsonReader &in)
{
    LiftValue value;
    if (!in.expectObject())
        return value;
    // The value comes with its number of days; both are required, so a value cannot be read
    // without its basis.
    value.value = in["value"].required<double>();
    value.days = in["days"].required<qint64>();
    return value;
}

Lift Lift::fromJson(const JsonReader &in)
{
    Lift lift;
    if (!in.expectObject())
        return lift;
    lift.key = in["key"].required<QString>();
    // A missing window means there is no value, which differs from a present LiftValue whose value
    // is 0.
    lift.before = in["before"].optional<LiftValue>();
    lift.during = in["during"].optional<LiftValue>();
    lift.after = in["after"].optional<LiftValue>();
    return lift;
}

Event Event::fromJson(const JsonReader &in)
{
    Event event;
    if (!in.expectObject())
        return event;
    // Optional in the JSON; Payload::merged fills it in for every event it takes over.
    event.appId = in["appId"].optional<QString>();
    event.id = in["id"].required<QString>();
    event.date = in["date"].required<QString>();
    event.kind = in["kind"].required<QString>();
    event.posts = in["posts"].required<std::vector<CampaignPost>>();
    event.release = in["release"].optional<CampaignRelease>();
    event.views = in["views"].optional<qint64>();
    event.overlaps = in["overlaps"].required<std::vector<Overlap>>();
    event.status = in["status"].required<QString>();
    event.windows = in["windows"].required<Windows>();
    event.duringDays = in["duringDays"].required<qint64>();
    event.afterDays = in["afterDays"].required<qint64>();
    event.niche = in["niche"].required<KeywordGroup>();
    event.crowded = in["crowded"].required<KeywordGroup>();
    event.unclassified = in["unclassified"].required<KeywordGroup>();
    // Lenient, unlike the rest of the event: a broken lift list leaves this field empty and the
    // event stays usable.
    event.lift = in["lift"].lenient<std::vector<Lift>>();
    return event;
}

Crowding Crowding::fromJson(const JsonReader &in)
{
    Crowding crowding;
    if (!in.expectObject())
        return crowding;
    crowding.crowded = in["crowded"].required<bool>();
    // Required even when crowded is false; an empty list then says that there are no exact rivals.
    crowding.exactRivals = in["exactRivals"].required<QStringList>();
    return crowding;
}

Campaigns Campaigns::fromJson(const JsonReader &in)
{
    Campaigns campaigns;
    if (!in.expectObject())
        return campaigns;
    campaigns.events = in["events"].required<std::vector<Event>>();
    campaigns.patterns = in["patterns"].required<std::vector<Pattern>>();
    // The object's keys become the map's keys, and QMap keeps them sorted, so the order in the
    // JSON is lost.
    campaigns.crowding = in["crowding"].required<QMap<QString, Crowding>>();
    // These two blocks may drop out on their own, while a fault in events, patterns or crowding
    // counts against the whole payload.
    campaigns.lifts = in["lifts"].lenient<std::vector<KindLift>>();
    campaigns.keywordCount = in["keywordCount"].lenient<qint64>();
    return campaigns;
}

PostStats PostStats::fromJson(const JsonReader &in)
{
    PostStats stats;
    if (!in.expectObject())
        return stats;
    // Every figure is optional, so an object with no members gives a record equal to a default
    // one. Views are double here but a whole number in Post.
    stats.views = in["views"].optional<double>();
    stats.likes = in["likes"].optional<double>();
    stats.comments = in["comments"].optional<double>();
    stats.shares = in["shares"].optional<double>();
    stats.saves = in["saves"].optional<double>();
    stats.avgWatchSeconds = in["avgWatchSeconds"].optional<double>();
    stats.fullWatchPct = in["fullWatchPct"].optional<double>();
    stats.forYouPct = in["forYouPct"].optional<double>();
    stats.searchPct = in["searchPct"].optional<double>();
    stats.newFollowers = in["newFollowers"].optional<double>();
    return stats;
}

Post Post::fromJson(const JsonReader &in)
{
    Post post;
    if (!in.expectObject())
        return post;
    post.id = in["id"].required<QString>();
    post.platform = in["platform"].required<QString>();
    post.title = in["title"].required<QString>();
    // The day is required and the finer postedAt is not, so code that sorts or groups posts can
    // rely only on postedOn being sent.
    post.postedOn = in["postedOn"].required<QString>();
    post.postedAt = in["postedAt"].optional<QString>();
    post.url = in["url"].optional<QString>();
    post.account = in["account"].optional<QString>();
    post.views = in["views"].optional<qint64>();
    post.campaignToken = in["campaignToken"].optional<QString>();
    post.kind = in["kind"].optional<QString>();
    post.offerCode = in["offerCode"].optional<QString>();
    // Broken stats, a broken reading count or a broken app list each leave only their own field
    // empty; the post is kept.
    post.latestStats = in["latestStats"].lenient<PostStats>();
    post.statsReadings = in["statsReadings"].lenient<qint64>();
    post.appIds = in["appIds"].lenient<QStringList>();
    return post;
}

CampaignTotals CampaignTotals::fromJson(const JsonReader &in)
{
    CampaignTotals totals;
    if (!in.expectObject())
        return totals;
    // Both totals are required together, which lets the merge add them without checking each one.
    totals.downloads = in["downloads"].required<double>();
    totals.pageViews = in["pageViews"].required<double>();
    return totals;
}

PostImpact PostImpact::fromJson(const JsonReader &in)
{
    PostImpact impact;
    if (!in.expectObject())
        return impact;
    // Estimated and tracked are independent: a post may have either, both or neither.
    impact.estimated = in["estimated"].optional<double>();
    impact.tracked = in["tracked"].optional<CampaignTotals>();
    return impact;
}

GrowthRelease GrowthRelease::fromJson(const JsonReader &in)
{
    GrowthRelease release;
    if (!in.expectObject())
        return release;
    release.date = in["date"].required<QString>();
    release.version = in["version"].required<QString>();
    // A release needs a date and a version; without a title, the version is what remains to name
    // it.
    release.title = in["title"].optional<QString>();
    return release;
}

GrowthData GrowthData::fromJson(const JsonReader &in)
{
    GrowthData growth;
    if (!in.expectObject())
        return growth;
    growth.days = in["days"].required<std::vector<Day>>();
    growth.posts = in["posts"].required<std::vector<Post>>();
    // Nothing here ties the keys to the posts just read, so a lookup by post id may find no entry,
    // and an entry may have no post.
    growth.impact = in["impact"].required<QMap<QString, PostImpact>>();
    growth.releases = in["releases"].required<std::vector<GrowthRelease>>();
    growth.promoDays = in["promoDays"].lenient<std::vector<PromoDay>>();
    return growth;
}

TikTokSearches TikTokSearches::fromJson(const JsonReader &in)
{
    TikTokSearches searches;
    if (!in.expectObject())
        return searches;
    // Required within this block only. The payload reads the block as lenient, so missing rows
    // cost the search terms and not the rest of the view.
    searches.rows = in["rows"].required<std::vector<TikTokSearchRow>>();
    searches.postsRead = in["postsRead"].optional<qint64>();
    searches.postsWithTerms = in["postsWithTerms"].optional<qint64>();
    searches.readAt = in["readAt"].optional<QString>();
    return searches;
}

Payload Payload::fromJson(const JsonReader &in)
{
    Payload payload;
    if (!in.expectObject())
        return payload;
    // Campaigns and growth must both be present, even for an app with no data, whose lists are
    // then empty.
    payload.campaigns = in["campaigns"].required<Campaigns>();
    payload.growth = in["growth"].required<GrowthData>();
    payload.tiktokSearches = in["tiktokSearches"].lenient<TikTokSearches>();
    return payload;
}

} // namespace velmora::posts
