/*
 * Turns the JSON of the overview answer into the nested value types of OverviewData. Reading
 * starts at the root object, which asks for its blocks by type, and the fromJson of a block picks
 * its fields by key from the reader it is handed. Apart from Rival, the readers share one pattern:
 * build a default value, return it untouched if the reader is not on an object, otherwise fill it.
 * A value therefore comes back in either case, and the value alone does not tell whether reading
 * worked. How strict a key is lies in the call that reads it: required, optional or lenient.
 */
#include "pages/shared/overview/OverviewData.h"

namespace velmora::overview {

// The keys here are snake case, unlike the camel case of the other blocks, so a key copied from a
// neighbouring reader would not match.
OverviewData::App OverviewData::App::fromJson(const JsonReader &in)
{
    App app;
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    // Optional fields stay std::nullopt when the key is missing, which keeps "not sent" apart from
    // an id of 0 or an empty string.
    app.appStoreId = in["app_store_id"].optional<qint64>();
    app.iconUrl = in["icon_url"].optional<QString>();
    app.isCompetitor = in["is_competitor"].optional<bool>();
    return app;
}

OverviewData::Count OverviewData::Count::fromJson(const JsonReader &in)
{
    Count count;
    if (!in.expectObject())
        return count;
    count.now = in["now"].required<qint64>();
    count.before = in["before"].required<qint64>();
    return count;
}

OverviewData::Week OverviewData::Week::fromJson(const JsonReader &in)
{
    Week week;
    if (!in.expectObject())
        return week;
    week.anchor = in["anchor"].optional<QString>();
    week.tracked = in["tracked"].required<qint64>();
    week.compared = in["compared"].required<qint64>();
    week.top10 = in["top10"].required<Count>();
    week.top3 = in["top3"].required<Count>();
    // The four lists are required, so a week without movers has to send empty lists rather than
    // leave the keys out.
    week.gains = in["gains"].required<QList<Mover>>();
    week.drops = in["drops"].required<QList<Mover>>();
    week.entered = in["entered"].required<QList<Mover>>();
    week.left = in["left"].required<QList<Mover>>();
    return week;
}

OverviewData::Verdict OverviewData::Verdict::fromJson(const JsonReader &in)
{
    Verdict verdict;
    if (!in.expectObject())
        return verdict;
    verdict.improved = in["improved"].required<qint64>();
    verdict.worsened = in["worsened"].required<qint64>();
    verdict.top10Before = in["top10Before"].required<qint64>();
    verdict.top10After = in["top10After"].required<qint64>();
    return verdict;
}

OverviewData::Release OverviewData::Release::fromJson(const JsonReader &in)
{
    Release release;
    if (!in.expectObject())
        return release;
    release.version = in["version"].required<QString>();
    release.on = in["on"].required<QString>();
    release.daysAgo = in["daysAgo"].required<qint64>();
    // A release can come without a verdict; version, day and age are still read and the verdict
    // stays empty.
    release.verdict = in["verdict"].optional<Verdict>();
    return release;
}

OverviewData::Rival OverviewData::Rival::fromJson(const JsonReader &in)
{
    Rival rival;
    // The week's fields and the rival's own lie side by side in one JSON object, so the same
    // reader is used twice. The cast to a reference assigns only the base part; name and icon are
    // filled afterwards from the same object.
    static_cast<RivalWeek &>(rival) = RivalWeek::fromJson(in);
    rival.name = in["name"].required<QString>();
    rival.iconUrl = in["iconUrl"].optional<QString>();
    return rival;
}

OverviewData::Conversion OverviewData::Conversion::fromJson(const JsonReader &in)
{
    Conversion conversion;
    if (!in.expectObject())
        return conversion;
    conversion.downloads = in["downloads"].required<qint64>();
    conversion.unlocks = in["unlocks"].required<qint64>();
    conversion.payers = in["payers"].required<qint64>();
    conversion.oneIn = in["oneIn"].optional<double>();
    conversion.oneInAll = in["oneInAll"].optional<double>();
    return conversion;
}

OverviewData::Post OverviewData::Post::fromJson(const JsonReader &in)
{
    Post post;
    if (!in.expectObject())
        return post;
    post.title = in["title"].required<QString>();
    post.platform = in["platform"].required<QString>();
    post.views = in["views"].optional<qint64>();
    post.on = in["on"].optional<QString>();
    return post;
}

// Each field is optional by itself, so an empty object is a valid answer and gives a Marketing
// with nothing set.
OverviewData::Marketing OverviewData::Marketing::fromJson(const JsonReader &in)
{
    Marketing marketing;
    if (!in.expectObject())
        return marketing;
    marketing.downloads = in["downloads"].optional<qint64>();
    marketing.downloadsBefore = in["downloadsBefore"].optional<qint64>();
    marketing.posts = in["posts"].optional<QList<Post>>();
    marketing.paid = in["paid"].optional<Conversion>();
    return marketing;
}

OverviewData::TrendDay OverviewData::TrendDay::fromJson(const JsonReader &in)
{
    TrendDay day;
    if (!in.expectObject())
        return day;
    day.end = in["end"].required<QString>();
    day.checked = in["checked"].required<qint64>();
    day.top3 = in["top3"].required<qint64>();
    day.top10 = in["top10"].required<qint64>();
    day.top50 = in["top50"].required<qint64>();
    return day;
}

OverviewData::DownloadsDay OverviewData::DownloadsDay::fromJson(const JsonReader &in)
{
    DownloadsDay day;
    if (!in.expectObject())
        return day;
    day.end = in["end"].required<QString>();
    day.downloads = in["downloads"].required<qint64>();
    return day;
}

OverviewData::DailyRank OverviewData::DailyRank::fromJson(const JsonReader &in)
{
    DailyRank rank;
    if (!in.expectObject())
        return rank;
    rank.date = in["date"].required<QString>();
    // A day without a rank is still an entry: the date is required and the rank stays empty, so
    // the day keeps its place in the list.
    rank.rank = in["rank"].optional<qint64>();
    return rank;
}

OverviewData::AppOverview OverviewData::AppOverview::fromJson(const JsonReader &in)
{
    AppOverview entry;
    if (!in.expectObject())
        return entry;
    entry.app = in["app"].required<App>();
    entry.version = in["version"].optional<QString>();
    entry.week = in["week"].required<Week>();
    entry.release = in["release"].optional<Release>();
    entry.rivals = in["rivals"].optional<QList<Rival>>();
    entry.marketing = in["marketing"].optional<Marketing>();
    entry.trend = in["trend"].optional<QList<TrendDay>>();
    entry.downloadsTrend = in["downloadsTrend"].optional<QList<DownloadsDay>>();
    // An object of lists: each key of the JSON object becomes a key of the map, with its own list
    // of days.
    entry.daily = in["daily"].optional<QMap<QString, QList<DailyRank>>>();
    entry.releases = in["releases"].optional<QList<Update>>();
    return entry;
}

OverviewData OverviewData::fromJson(const JsonReader &in)
{
    OverviewData data;
    if (!in.expectObject())
        return data;
    data.overviews = in["overviews"].required<QList<AppOverview>>();
    data.funnel = in["funnel"].lenient<FunnelData>();
    data.home = in["home"].lenient<overview::HomeData>();
    // Read as optional, not lenient like the blocks around it: a missing plan is fine, a malformed
    // one is not dropped quietly.
    data.plan = in["plan"].optional<Plan>();
    data.money = in["money"].lenient<OverviewMoney>();
    data.yesterday = in["yesterday"].lenient<DayGlance>();
    data.days = in["days"].lenient<QList<DayGlance>>();
    data.lifetime = in["lifetime"].lenient<QList<overview::LifetimeEntry>>();
    return data;
}

// Flattens two nested objects into one struct: "window" gives windowFrom and windowTo, "trend"
// gives trendSince. Both objects must be there, although "since" inside the trend may be missing.
OverviewData::Plan OverviewData::Plan::fromJson(const JsonReader &in)
{
    Plan plan;
    if (!in.expectObject())
        return plan;
    const JsonReader window = in["window"];
    if (window.isAbsent()) {
        // The result is thrown away; the call is made for its effect on the reader, which treats
        // the missing object like any other required key. Without it an absent window would pass
        // as two empty strings.
        window.required<QJsonObject>();
    } else if (window.expectObject()) {
        plan.windowFrom = window["from"].required<QString>();
        plan.windowTo = window["to"].required<QString>();
    }
    const JsonReader trend = in["trend"];
    if (trend.isAbsent()) {
        // Same handling as for the window: the trend object itself is required, even though its
        // only field is not.
        trend.required<QJsonObject>();
    } else if (trend.expectObject()) {
        plan.trendSince = trend["since"].optional<QString>();
    }
    return plan;
}

} // namespace velmora::overview
