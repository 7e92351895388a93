/*
 * Works out what stands out among a window's posts from a PostsModel, keeping no state between
 * calls. The platform, weekday and time patterns follow one path: group view counts, answer none
 * when the groups are too thin, then compare medians and set a clear flag by stricter limits. Time
 * of day first turns each posting time into a local hour through postedHours. Post days are
 * instead split at a view threshold and compared by download lift. postsFindings runs all of this
 * on one model and lets the hits reuse its platform medians.
 */
#include "pages/posts/PostsPatterns.h"
#include "platform/Saturating.h"

#include "service/DayStrings.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::posts {

namespace {

// One entry per post in input order, so a median over the list weighs each post equally, whatever
// its platform or day.
std::vector<double> postsViewList(const std::vector<Post> &posts)
{
    std::vector<double> views;
    views.reserve(posts.size());
    for (const Post &post : posts)
        views.push_back(postViews(post));
    return views;
}

// The bucket with more than 2 posts and the highest median; ties stay with the earlier bucket.
template<std::size_t N>
std::optional<int> postsBestBucket(const std::array<BucketStat, N> &buckets)
{
    std::optional<int> best;
    for (std::size_t i = 0; i < N; ++i) {
        // A bucket of one or two posts is passed over whatever its median. With 300 from 4 posts,
        // 900 from 2 and 300 from 6, the result is index 0, because the later 300 is not strictly
        // higher.
        if (buckets[i].n <= 2 || !buckets[i].median)
            continue;
        if (!best || *buckets[i].median > *buckets[std::size_t(*best)].median)
            best = int(i);
    }
    return best;
}

// Entry i describes list i of the input, so an index from postsBestBucket also names the weekday
// or the time slot.
template<std::size_t N>
std::array<BucketStat, N> postsBucketStats(const std::array<std::vector<double>, N> &values)
{
    std::array<BucketStat, N> stats;
    for (std::size_t i = 0; i < N; ++i)
        stats[i] = BucketStat{std::int64_t(values[i].size()), median(values[i])};
    return stats;
}

// Uses the same floor of more than 2 values as postsBestBucket; the two limits have to move
// together, or a window could pass this count with no bucket left to choose.
template<std::size_t N>
int postsFullBuckets(const std::array<std::vector<double>, N> &values)
{
    return int(std::count_if(values.begin(), values.end(), [](const std::vector<double> &v) { return v.size() > 2; }));
}

// Sort key for kindLifts, lowest first. Any kind not named here shares 3, so the stable sort
// leaves those in the order they came.
int postsKindRank(const QString &kind)
{
    if (kind == QLatin1String("post"))
        return 0;
    if (kind == QLatin1String("giveaway"))
        return 1;
    if (kind == QLatin1String("release"))
        return 2;
    return 3;
}

} // namespace

namespace {

// Each platform's posts in input order, pointing into the list instead of copying the posts.
QMap<QString, std::vector<const Post *>> postsPointersByPlatform(const std::vector<Post> &posts)
{
    QMap<QString, std::vector<const Post *>> groups;
    for (const Post &post : posts)
        groups[post.platform].push_back(&post);
    return groups;
}

// Serves lists of posts and lists of pointers alike: deref turns an entry into a const Post
// reference, so neither copies a post. Downloads add up the model's estimate for each post, and a
// missing median becomes 0.
template<class Posts, class Deref>
PlatformRow platformRowOf(const PostsModel &model, const QString &platform, const Posts &posts, Deref deref)
{
    PlatformRow row;
    row.platform = platform;
    row.posts = std::int64_t(posts.size());
    std::vector<double> views;
    views.reserve(posts.size());
    for (const auto &entry : posts) {
        const Post &post = deref(entry);
        views.push_back(postViews(post));
        row.downloads += model.estimate(post);
        row.views += postViews(post);
    }
    row.median = median(std::move(views)).value_or(0.0);
    return row;
}

} // namespace

PlatformRow platformRow(const PostsModel &model, const QString &platform, const std::vector<Post> &posts)
{
    // The return type is spelled out because the lambda would otherwise return each Post by value,
    // as a copy.
    return platformRowOf(model, platform, posts, [](const Post &post) -> const Post & { return post; });
}

// Ranks the platforms by median views and compares the two best that have more than 2 posts. None
// when fewer than two platforms reach that.
std::optional<PlatformPattern> platformPattern(const PostsModel &model)
{
    const QMap<QString, std::vector<const Post *>> groups = postsPointersByPlatform(model.posts);
    PlatformPattern pattern;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        pattern.rows.push_back(platformRowOf(model, it.key(), it.value(), [](const Post *post) -> const Post & { return *post; }));
    std::stable_sort(pattern.rows.begin(), pattern.rows.end(),
                     [](const PlatformRow &a, const PlatformRow &b) { return a.median > b.median; });
    // Filled after the sort, since sorting moves rows under any pointer taken earlier. Platforms
    // with too few posts stay in the rows but are left out of the comparison.
    std::vector<const PlatformRow *> compared;
    for (const PlatformRow &row : pattern.rows) {
        if (row.posts > 2)
            compared.push_back(&row);
    }
    if (compared.size() < 2)
        return std::nullopt;
    const PlatformRow &a = *compared[0];
    const PlatformRow &b = *compared[1];
    // Medians of 900 and 500 give 1.8, which is clear if both platforms have at least 5 posts.
    // With a second median of 0 there is no division, and the ratio stays 0 and not clear.
    if (b.median > 0) {
        pattern.ratio = a.median / b.median;
        pattern.clear = pattern.ratio >= 1.5 && a.posts >= 5 && b.posts >= 5;
    }
    return pattern;
}

// For callers that already hold the posts by platform. A group without posts still gets an entry,
// with count 0.
QMap<QString, PlatformMedian> platformMedians(const QMap<QString, std::vector<Post>> &groups)
{
    QMap<QString, PlatformMedian> medians;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        medians.insert(it.key(), PlatformMedian{std::int64_t(it.value().size()), median(postsViewList(it.value())).value_or(0.0)});
    return medians;
}

// Gathers view counts only, so no post is copied into a group.
QMap<QString, PlatformMedian> platformMedians(const std::vector<Post> &posts)
{
    QMap<QString, std::vector<double>> views;
    for (const Post &post : posts)
        views[post.platform].push_back(postViews(post));
    QMap<QString, PlatformMedian> medians;
    for (auto it = views.begin(); it != views.end(); ++it) {
        // Read before the list is moved into median(), after which its size could no longer be
        // relied on.
        const auto count = std::int64_t(it.value().size());
        medians.insert(it.key(), PlatformMedian{count, median(std::move(it.value())).value_or(0.0)});
    }
    return medians;
}

namespace {

// Finds posts that did far better than is usual on their own platform, so a platform with high
// views overall does not supply all the hits. The medians must come from these same posts. The
// size check is repeated here because postsFindings calls this directly.
std::optional<HitsPattern> postsHitsPattern(const PostsModel &model, const QMap<QString, PlatformMedian> &medians)
{
    if (model.posts.size() < 10)
        return std::nullopt;
    HitsPattern pattern;
    double total = 0;
    for (const Post &post : model.posts) {
        total += postViews(post);
        // A platform missing from the map yields a default entry with count 0, which fails the
        // next test. With a median of 200 over 6 posts, a post counts as a hit from 1000 views.
        const PlatformMedian platform = medians.value(post.platform);
        if (platform.count >= 5 && platform.median > 0 && postViews(post) >= 5 * platform.median)
            pattern.hits.push_back(post);
    }
    std::stable_sort(pattern.hits.begin(), pattern.hits.end(),
                     [](const Post &a, const Post &b) { return postViews(a) > postViews(b); });
    double hitViews = 0;
    QMap<QString, std::int64_t> counts;
    std::vector<double> searchShares;
    for (const Post &hit : pattern.hits) {
        hitViews += postViews(hit);
        counts[hit.platform] += 1;
        if (hit.platform == QLatin1String("tiktok") && hit.latestStats && hit.latestStats->searchPct)
            searchShares.push_back(*hit.latestStats->searchPct);
    }
    // Hits holding 6000 of 10000 views give 0.6, which is clear from two hits on; one runaway post
    // is never enough. A window without views gives 0 instead of dividing by zero.
    pattern.share = total > 0 ? hitViews / total : 0.0;
    pattern.clear = pattern.share >= 0.5 && pattern.hits.size() >= 2;
    // The map yields platforms in key order and the sort is stable, so equal counts stay in key
    // order.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        pattern.byPlatform.push_back({it.key(), it.value()});
    std::stable_sort(pattern.byPlatform.begin(), pattern.byPlatform.end(),
                     [](const PlatformCount &a, const PlatformCount &b) { return a.count > b.count; });
    // Covers only TikTok hits whose latest stats carry a search share; the others are left out,
    // not counted as 0.
    pattern.tiktokSearch = median(searchShares);
    return pattern;
}

} // namespace

// Checks the size first so that a short window does not pay for the platform medians.
std::optional<HitsPattern> hitsPattern(const PostsModel &model)
{
    if (model.posts.size() < 10)
        return std::nullopt;
    return postsHitsPattern(model, platformMedians(model.posts));
}

// Compares the best weekday's median with the median of the whole window. It needs at least 21
// posts and five weekdays with more than 2 posts each; a post with an unreadable day joins no
// weekday but still counts in the overall median.
std::optional<DayPattern> dayPattern(const PostsModel &model)
{
    if (model.posts.size() <= 20)
        return std::nullopt;
    std::array<std::vector<double>, 7> buckets;
    for (const Post &post : model.posts) {
        if (const std::optional<QDate> day = readDayStrict(post.postedOn))
            buckets[std::size_t(day->dayOfWeek() - 1)].push_back(postViews(post)); // Qt counts Monday as 1
    }
    if (postsFullBuckets(buckets) < 5)
        return std::nullopt;
    DayPattern pattern;
    pattern.overall = median(postsViewList(model.posts)).value_or(0.0);
    // The ratio below divides by this. Written as a negation, the test also turns away a NaN.
    if (!(pattern.overall > 0))
        return std::nullopt;
    pattern.days = postsBucketStats(buckets);
    pattern.best = postsBestBucket(pattern.days).value_or(0);
    const BucketStat &best = pattern.days[std::size_t(pattern.best)];
    pattern.ratio = best.median.value_or(0.0) / pattern.overall;
    // An overall median of 400 and a best day of 900 give 2.25, which is clear if that day has 8
    // posts or more.
    pattern.clear = pattern.ratio >= 2 && best.n >= 8;
    return pattern;
}

// The result indexes TimePattern::timeSlots and the five buckets of timePattern. Night wraps
// around midnight, so 21 to 23 and 0 to 4 both fall through to 4.
int timeSlotOfHour(int hour)
{
    if (hour >= 5 && hour <= 10)
        return 0;
    if (hour >= 11 && hour <= 13)
        return 1;
    if (hour >= 14 && hour <= 16)
        return 2;
    if (hour >= 17 && hour <= 20)
        return 3;
    return 4;
}

std::optional<QDateTime> parsePostedAt(const QString &text)
{
    // The internet form only: a date, "T", a time and a zone ("Z" or "±hh:mm").
    if (text.size() < 20 || text.at(10) != QLatin1Char('T') || !readDayStrict(text))
        return std::nullopt;
    const bool zulu = text.endsWith(QLatin1Char('Z'));
    const qsizetype n = text.size();
    // In "2024-03-04T23:30:00+01:00", 25 characters long, the sign sits at n - 6 = 19 and the
    // colon at n - 3 = 22. Counting from the end leaves room for fractional seconds.
    const bool offset = n >= 25 && (text.at(n - 6) == QLatin1Char('+') || text.at(n - 6) == QLatin1Char('-'))
                        && text.at(n - 3) == QLatin1Char(':');
    // Qt reads an ISO text without a zone as local time, so the moment would depend on the
    // machine.
    if (!zulu && !offset)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

namespace {

// The number written by the two digits at this position, or -1 if either is not an ASCII digit.
// The caller makes sure that at + 1 is within the text.
int postsTwoDigits(const QString &text, qsizetype at)
{
    const char16_t high = text.at(at).unicode();
    const char16_t low = text.at(at + 1).unicode();
    if (high < u'0' || high > u'9' || low < u'0' || low > u'9')
        return -1;
    return (high - u'0') * 10 + (low - u'0');
}

// Milliseconds since the epoch of an internet date-time, or nothing. The usual whole-second UTC form
// ("2024-03-04T23:30:00Z") is read by hand; any other goes through parsePostedAt.
std::optional<qint64> postsPostedMSecs(const QString &text)
{
    if (text.size() == 20 && text.at(10) == QLatin1Char('T') && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':')
        && text.at(19) == QLatin1Char('Z')) {
        const int hour = postsTwoDigits(text, 11);
        const int minute = postsTwoDigits(text, 14);
        const int second = postsTwoDigits(text, 17);
        // The -1 of a failed read is caught by the lower bounds. Values out of range do not end
        // the search here: they fall through to parsePostedAt, which decides.
        if (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
            const std::optional<QDate> day = readDayStrict(text);
            if (!day)
                return std::nullopt;
            // The Julian day number of 1970-01-01. For "2024-03-04T23:30:00Z" the day difference
            // is 19786 and the time 84600 seconds, which gives 1709595000000.
            constexpr qint64 kEpochJulianDay = 2440588;
            return ((day->toJulianDay() - kEpochJulianDay) * 86400 + hour * 3600 + minute * 60 + second) * 1000;
        }
    }
    const std::optional<QDateTime> moment = parsePostedAt(text);
    if (!moment)
        return std::nullopt;
    return moment->toMSecsSinceEpoch();
}

// A zone's offsets from UTC over a span of moments, read from the zone once: its offset at the start
// and every change of offset up to the end.
class PostsZoneOffsets
{
public:
    PostsZoneOffsets(const QTimeZone &zone, qint64 fromMSecs, qint64 toMSecs)
    {
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMSecs, Qt::UTC);
        m_start = zone.offsetFromUtc(from);
        // Without transitions the starting offset holds for the whole span, and the list of
        // changes stays empty.
        if (!zone.hasTransitions())
            return;
        for (const QTimeZone::OffsetData &change : zone.transitions(from, QDateTime::fromMSecsSinceEpoch(toMSecs, Qt::UTC)))
            m_changes.emplace_back(change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc);
    }

    // Seconds ahead of UTC at the moment.
    int at(qint64 msecs) const
    {
        // Finds the first change later than the moment; the one before it is in force, so a moment
        // exactly on a change already has the new offset. Needs the changes in ascending order and
        // a moment within the span given to the constructor.
        const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), msecs,
                                            [](qint64 moment, const std::pair<qint64, int> &change) { return moment < change.first; });
        return after == m_changes.begin() ? m_start : std::prev(after)->second;
    }

private:
    int m_start = 0;
    std::vector<std::pair<qint64, int>> m_changes; // (when, in ms since the epoch; seconds ahead of UTC)
};

} // namespace

// Two passes: the first reads the moments and finds their span, the second converts them with
// offsets loaded once for that span. The result is as long as the posts, so index i belongs to
// post i.
std::vector<std::optional<int>> postedHours(const std::vector<Post> &posts, const QTimeZone &zone)
{
    std::vector<std::optional<qint64>> moments;
    moments.reserve(posts.size());
    std::optional<qint64> earliest, latest;
    for (const Post &post : posts) {
        moments.push_back(post.postedAt ? postsPostedMSecs(*post.postedAt) : std::nullopt);
        if (const std::optional<qint64> &moment = moments.back()) {
            // With no bound yet, value_or supplies the moment itself, so the first readable one
            // becomes both earliest and latest.
            earliest = std::min(earliest.value_or(*moment), *moment);
            latest = std::max(latest.value_or(*moment), *moment);
        }
    }
    std::vector<std::optional<int>> hours(posts.size());
    if (!earliest)
        return hours;
    if (!zone.isValid()) {
        // No zone to read offsets from: each moment converts on its own, as the date-time type does it.
        for (std::size_t i = 0; i < moments.size(); ++i) {
            if (moments[i])
                hours[i] = QDateTime::fromMSecsSinceEpoch(*moments[i], Qt::UTC).toTimeZone(zone).time().hour();
        }
        return hours;
    }
    const PostsZoneOffsets offsets(zone, *earliest, *latest);
    constexpr qint64 kMSecsPerDay = 86400000;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        if (!moments[i])
            continue;
        const qint64 local = *moments[i] + qint64(offsets.at(*moments[i])) * 1000;
        // The remainder is negative for moments before 1970, so a day is added and the remainder
        // taken again: -1 ms becomes 86399999, hour 23. At an offset of 3600 seconds, 23:30 UTC
        // wraps to 00:30, hour 0.
        const qint64 ofDay = ((local % kMSecsPerDay) + kMSecsPerDay) % kMSecsPerDay;
        hours[i] = int(ofDay / 3600000);
    }
    return hours;
}

// Like dayPattern, but by time slot and over timed posts only: the overall median leaves out posts
// without a readable time. It needs 12 timed posts and three slots with more than 2 each.
std::optional<TimePattern> timePattern(const PostsModel &model, const QTimeZone &zone)
{
    std::array<std::vector<double>, 5> buckets;
    std::vector<double> timedViews;
    const std::vector<std::optional<int>> hours = postedHours(model.posts, zone);
    for (std::size_t i = 0; i < model.posts.size(); ++i) {
        if (!hours[i])
            continue;
        const double views = postViews(model.posts[i]);
        buckets[std::size_t(timeSlotOfHour(*hours[i]))].push_back(views);
        timedViews.push_back(views);
    }
    TimePattern pattern;
    pattern.timed = std::int64_t(timedViews.size());
    pattern.total = std::int64_t(model.posts.size());
    if (pattern.timed < 12 || postsFullBuckets(buckets) < 3)
        return std::nullopt;
    pattern.overall = median(timedViews).value_or(0.0);
    if (!(pattern.overall > 0))
        return std::nullopt;
    pattern.timeSlots = postsBucketStats(buckets);
    pattern.best = postsBestBucket(pattern.timeSlots).value_or(0);
    const BucketStat &best = pattern.timeSlots[std::size_t(pattern.best)];
    pattern.ratio = best.median.value_or(0.0) / pattern.overall;
    // Looser than the weekday limits: an overall median of 400 and a best slot of 600 from 5 posts
    // are just enough.
    pattern.clear = pattern.ratio >= 1.5 && best.n >= 5;
    return pattern;
}

// Sums up a set of events. Days counts them all, while before and during are means over just those
// with a download lift, so lift() is a ratio of means and not a mean of ratios.
DayGroup dayGroup(const std::vector<const Event *> &events)
{
    DayGroup group;
    group.days = std::int64_t(events.size());
    double before = 0, during = 0;
    std::int64_t lifted = 0;
    for (const Event *event : events) {
        if (const std::optional<Lift> lift = downloadsLift(*event)) {
            before += lift->before->value;
            during += lift->during->value;
            ++lifted;
        }
        const EventMoves moves = eventMoves(*event);
        // Goes through saturatedSum because a plain signed sum that overflowed would be undefined.
        group.up = saturatedSum(group.up, moves.up);
        group.down = saturatedSum(group.down, moves.down);
        group.measured = saturatedSum(group.measured, moves.measured);
    }
    // With no lifted event the sums are 0, and dividing by 1 keeps them so.
    const double divisor = lifted > 0 ? double(lifted) : 1.0;
    group.before = before / divisor;
    group.during = during / divisor;
    return group;
}

// Splits the post events that have a download lift into big and quiet by views, then compares the
// lift of the two groups. None below 10 such events; missing views count as 0.
std::optional<BigQuiet> bigQuiet(const PostsModel &model)
{
    std::vector<const Event *> measured;
    for (const Event &event : model.events) {
        if (event.kind == QLatin1String("post") && downloadsLift(event))
            measured.push_back(&event);
    }
    if (measured.size() < 10)
        return std::nullopt;
    BigQuiet result;
    result.measured = std::int64_t(measured.size());
    const bool anyBig = std::any_of(measured.begin(), measured.end(),
                                    [](const Event *e) { return e->views && *e->views > 9999; });
    if (anyBig) {
        result.threshold = 10000;
    } else {
        std::vector<double> views;
        for (const Event *event : measured)
            views.push_back(double(event->views.value_or(0)));
        std::sort(views.begin(), views.end(), std::greater<>());
        // Without a big event, the threshold is the views at the edge of the top quarter. For 10
        // events, ceil(2.5) - 1 = 2 picks the third highest; events that tie with it also count as
        // big.
        const auto index = std::max<std::int64_t>(0, std::int64_t(std::ceil(double(measured.size()) * 0.25)) - 1);
        result.threshold = views[std::size_t(index)];
    }
    std::vector<const Event *> big, quiet;
    for (const Event *event : measured)
        (double(event->views.value_or(0)) >= result.threshold ? big : quiet).push_back(event);
    result.big = dayGroup(big);
    result.quiet = dayGroup(quiet);
    // Big days at 1.5 times their earlier downloads against quiet days at 1.2 are clear, as 1.5
    // reaches 1.45, provided each group has 5 events.
    result.clear = result.big.days >= 5 && result.quiet.days >= 5 && result.big.lift() >= result.quiet.lift() + 0.25;
    return result;
}

std::vector<KindLiftRow> kindLifts(const PostsModel &model)
{
    std::vector<KindLiftRow> rows;
    for (const KindLift &lift : model.lifts) {
        const auto it = std::find_if(lift.patterns.begin(), lift.patterns.end(),
                                     [](const posts::KindLiftValue &v) { return v.key == QLatin1String("downloads"); });
        // A kind is dropped unless its downloads entry has an event and both values, since the row
        // below reads both.
        if (it == lift.patterns.end() || it->events < 1 || !it->before || !it->during)
            continue;
        rows.push_back({lift.kind, it->events, *it->before, *it->during});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KindLiftRow &a, const KindLiftRow &b) { return postsKindRank(a.kind) < postsKindRank(b.kind); });
    return rows;
}

// At most four rows, most search views first and ties in the model's order. It sorts a copy, so
// the model keeps its own order.
std::vector<TikTokSearchRow> topTikTokSearches(const PostsModel &model)
{
    if (!model.tiktok)
        return {};
    std::vector<TikTokSearchRow> rows = model.tiktok->rows;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TikTokSearchRow &a, const TikTokSearchRow &b) { return a.searchViews > b.searchViews; });
    if (rows.size() >= 5)
        rows.resize(4);
    return rows;
}

// The medians come first because the hits are measured against them. The entries of best point
// into the model, so the findings must not be used after the model's posts are changed or
// destroyed.
PostsFindings postsFindings(const PostsModel &model, const QTimeZone &zone)
{
    PostsFindings findings;
    findings.platformMedians = platformMedians(model.posts);
    findings.platform = platformPattern(model);
    findings.hits = postsHitsPattern(model, findings.platformMedians);
    findings.days = dayPattern(model);
    findings.times = timePattern(model, zone);
    findings.bigQuiet = bigQuiet(model);
    findings.kindLifts = kindLifts(model);
    findings.tiktokSearches = topTikTokSearches(model);
    findings.best = model.sortedPostRefs(PostsSort::best);
    return findings;
}

} // namespace velmora::posts
