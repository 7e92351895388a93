/*
 * Decodes the usage payload from JSON and folds several apps' payloads into one of the same shape.
 * Given a value that is not an object, a fromJson here returns a default-filled struct, so the
 * result alone does not tell whether decoding worked. UsageData::merged gathers the apps' row
 * lists, adds up rows through the shared all-apps merges, then sorts and removes repeats. The
 * headline is merged from the apps' own headlines, not worked out from the merged days. The pairs'
 * order matters, because the sorts are stable and the first of two equal keys is kept.
 */
#include "pages/usage/UsageData.h"

#include "design/DistinctKey.h"
#include "design/TextFormat.h"

#include <QSet>

#include <algorithm>

namespace velmora {

// Only the date is required. A figure missing from the payload stays empty rather than becoming 0,
// and later sums, averages and chart gaps depend on telling the two apart.
std::optional<UsageDay> JsonRead<UsageDay>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    UsageDay day;
    day.date = in["date"].required<QString>();
    day.activeDevices = in["activeDevices"].optional<double>();
    day.sessions = in["sessions"].optional<double>();
    day.sessionSeconds = in["sessionSeconds"].optional<double>();
    day.installs = in["installs"].optional<double>();
    day.deletions = in["deletions"].optional<double>();
    day.crashes = in["crashes"].optional<double>();
    return day;
}

std::optional<UsagePeriod> JsonRead<UsagePeriod>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    UsagePeriod period;
    period.startsOn = in["startsOn"].required<QString>();
    period.activeDevices = in["activeDevices"].optional<double>();
    return period;
}

std::optional<UsageRetention> JsonRead<UsageRetention>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    UsageRetention row;
    row.group = in["group"].required<QString>();
    row.label = in["label"].required<QString>();
    row.newDevices = in["newDevices"].required<double>();
    // The rates sit in an object of their own and are checked separately. If that check fails, the
    // row goes back with its group, label and device count but no rates.
    const JsonReader rates = in["rates"];
    if (!rates.expectObject())
        return row;
    // The rates are keyed by the day number.
    row.rates.d1 = rates["1"].optional<double>();
    row.rates.d7 = rates["7"].optional<double>();
    row.rates.d30 = rates["30"].optional<double>();
    return row;
}

} // namespace velmora

namespace velmora::usage {

// The start and value are required, while the earlier period's value may be unknown.
// Period::merged relies on that emptiness to leave its own prev empty.
UsageHeadline::Period UsageHeadline::Period::fromJson(const JsonReader &in)
{
    Period period;
    if (!in.expectObject())
        return period;
    period.startsOn = in["startsOn"].required<QString>();
    period.value = in["value"].required<double>();
    period.prev = in["prev"].optional<double>();
    return period;
}

// Since no member is required, an empty object decodes to a headline with nothing known. Code that
// reads the result has to check each figure before using it.
UsageHeadline UsageHeadline::fromJson(const JsonReader &in)
{
    UsageHeadline headline;
    if (!in.expectObject())
        return headline;
    headline.latest = in["latest"].optional<QString>();
    headline.daily = in["daily"].optional<double>();
    headline.dailyPrev = in["dailyPrev"].optional<double>();
    headline.week = in["week"].optional<Period>();
    headline.month = in["month"].optional<Period>();
    headline.stickiness = in["stickiness"].optional<double>();
    headline.sessionsPerDevice = in["sessionsPerDevice"].optional<double>();
    headline.avgSessionSeconds = in["avgSessionSeconds"].optional<double>();
    headline.deletionsPerInstall = in["deletionsPerInstall"].optional<double>();
    return headline;
}

UsageEffect::EffectPost UsageEffect::EffectPost::fromJson(const JsonReader &in)
{
    EffectPost post;
    if (!in.expectObject())
        return post;
    post.title = in["title"].required<QString>();
    post.platform = in["platform"].required<QString>();
    return post;
}

// Joins the app id and the start date with a bar. Without an app id the text begins with the bar,
// and two effects of one app on the same date share an identity.
QString UsageEffect::identity() const
{
    return appId.value_or(QString()) + QLatin1Char('|') + date;
}

// The before and after figures may be missing one by one, but the two flags are required:
// usageEffectCard picks its wording by d7Pending and complete, and a default there would state
// something the payload did not say.
UsageEffect UsageEffect::fromJson(const JsonReader &in)
{
    UsageEffect effect;
    if (!in.expectObject())
        return effect;
    effect.date = in["date"].required<QString>();
    effect.endDate = in["endDate"].required<QString>();
    effect.release = in["release"].optional<QString>();
    effect.posts = in["posts"].required<std::vector<EffectPost>>();
    effect.activeBefore = in["activeBefore"].optional<double>();
    effect.activeAfter = in["activeAfter"].optional<double>();
    effect.newPerDay = in["newPerDay"].optional<double>();
    effect.newUsual = in["newUsual"].optional<double>();
    effect.d7 = in["d7"].optional<double>();
    effect.d7Usual = in["d7Usual"].optional<double>();
    effect.d7Pending = in["d7Pending"].required<bool>();
    effect.crashRateBefore = in["crashRateBefore"].optional<double>();
    effect.crashRateAfter = in["crashRateAfter"].optional<double>();
    effect.complete = in["complete"].required<bool>();
    // May be missing in one app's payload. UsageData::merged overwrites it with the id the payload
    // was paired with.
    effect.appId = in["appId"].optional<QString>();
    return effect;
}

UsageRelease UsageRelease::fromJson(const JsonReader &in)
{
    UsageRelease release;
    if (!in.expectObject())
        return release;
    release.date = in["date"].required<QString>();
    release.version = in["version"].required<QString>();
    return release;
}

UsagePost UsagePost::fromJson(const JsonReader &in)
{
    UsagePost post;
    if (!in.expectObject())
        return post;
    post.date = in["date"].required<QString>();
    post.title = in["title"].required<QString>();
    post.platform = in["platform"].required<QString>();
    return post;
}

// The lists keep the payload's order; nothing is sorted here. Later code takes the last days, the
// last release and the first effect, so days and releases have to arrive oldest first and effects
// newest first, the same order that merged produces.
UsageData UsageData::fromJson(const JsonReader &in)
{
    UsageData data;
    if (!in.expectObject())
        return data;
    data.days = in["days"].required<std::vector<UsageDay>>();
    data.weeks = in["weeks"].required<std::vector<UsagePeriod>>();
    data.months = in["months"].required<std::vector<UsagePeriod>>();
    data.headline = in["headline"].required<UsageHeadline>();
    data.retention = in["retention"].required<std::vector<UsageRetention>>();
    data.retentionFrom = in["retentionFrom"].optional<QString>();
    data.effects = in["effects"].required<std::vector<UsageEffect>>();
    data.releases = in["releases"].required<std::vector<UsageRelease>>();
    data.posts = in["posts"].required<std::vector<UsagePost>>();
    data.optInShare = in["optInShare"].optional<double>();
    return data;
}

// Works in two passes: the first finds the newest start, the second adds up only the periods with
// that start, so an app whose latest period is older adds nothing. With values 100 and 50 on the
// newest start and a third app one period behind, the value is 150 and prev stays empty, because
// only two of three apps were counted.
std::optional<UsageHeadline::Period>
UsageHeadline::Period::merged(const std::vector<std::optional<Period>> &periods)
{
    std::optional<QString> newest;
    // Starts are compared as text, which matches date order only while they share one year-first
    // format of fixed width.
    for (const std::optional<Period> &period : periods) {
        if (period && (!newest || period->startsOn > *newest))
            newest = period->startsOn;
    }
    if (!newest)
        return std::nullopt;
    Period out;
    out.startsOn = *newest;
    std::vector<std::optional<double>> prevs;
    for (const std::optional<Period> &period : periods) {
        if (period && period->startsOn == *newest) {
            out.value += period->value;
            prevs.push_back(period->prev);
        }
    }
    // An app without a period of that start leaves the earlier period unknown.
    if (prevs.size() == periods.size())
        out.prev = sumIfComplete(prevs);
    return out;
}

namespace {

// Takes the rows by value and returns them sorted. The sort is stable, so rows with equal keys
// keep the order they came in, which for merged lists is page order. Calling through std::invoke
// lets the key be a member pointer or a function.
template <typename Row, typename KeyOf>
std::vector<Row> usageSortedBy(std::vector<Row> rows, KeyOf keyOf, bool newestFirst)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        // Newest first swaps the operands instead of negating the result. A negated comparison
        // would call equal keys less than each other, which std::stable_sort does not allow.
        return newestFirst ? std::invoke(keyOf, b) < std::invoke(keyOf, a) : std::invoke(keyOf, a) < std::invoke(keyOf, b);
    });
    return rows;
}

// Keeps the first row of each key and leaves the order unchanged, so whichever app comes earlier
// on the page supplies the kept row.
template <typename Row, typename KeyOf>
std::vector<Row> usageFirstOfEachKey(const std::vector<Row> &rows, KeyOf keyOf)
{
    QSet<QString> seen;
    std::vector<Row> kept;
    for (const Row &row : rows) {
        const QString key = keyOf(row);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back(row);
    }
    return kept;
}

// Builds one headline from the apps' headlines. Counts are added, while ratios are averaged with
// weights so that a small app does not count as much as a large one. Stickiness is worked out anew
// from sums at the end.
UsageHeadline mergedUsageHeadline(const std::vector<std::pair<QString, UsageData>> &pairs)
{
    UsageHeadline out;
    std::vector<std::optional<double>> daily, dailyPrev;
    std::vector<std::optional<UsageHeadline::Period>> weeks, months;
    std::vector<std::pair<std::optional<double>, double>> perDevice, seconds, deletions;
    for (const auto &[appId, data] : pairs) {
        const UsageHeadline &h = data.headline;
        if (h.latest && (!out.latest || *h.latest > *out.latest))
            out.latest = h.latest;
        daily.push_back(h.daily);
        // The week before is comparable only where the week itself is known.
        dailyPrev.push_back(h.daily ? h.dailyPrev : std::nullopt);
        weeks.push_back(h.week);
        months.push_back(h.month);
        // An app without a daily figure gets weight 0, so its ratios do not move the merged ones.
        const double weight = h.daily.value_or(0);
        perDevice.push_back({h.sessionsPerDevice, weight});
        // Session length is an average per session, so its weight is sessions a day: devices times
        // sessions per device. An app with 100 devices at 2 sessions of 60 seconds and one with 50
        // devices at 4 sessions of 30 seconds both weigh 200, which gives 45 seconds. An unknown
        // session rate counts as 1.
        seconds.push_back({h.avgSessionSeconds, weight * h.sessionsPerDevice.value_or(1)});
        // The headline holds no install count, so this ratio is weighted by daily devices as well.
        deletions.push_back({h.deletionsPerInstall, weight});
    }
    out.daily = sumPresent(daily);
    // One unknown earlier figure leaves the merged one unknown, while daily adds up what is there.
    // The change on the active tile therefore does not set all apps' devices against only some
    // apps' earlier ones.
    out.dailyPrev = sumIfComplete(dailyPrev);
    out.week = UsageHeadline::Period::merged(weeks);
    out.month = UsageHeadline::Period::merged(months);
    out.sessionsPerDevice = weightedMean(perDevice);
    out.avgSessionSeconds = weightedMean(seconds);
    out.deletionsPerInstall = weightedMean(deletions);
    // Daily over monthly of the same apps: only apps whose month is the merged month count on both sides.
    if (out.month) {
        // Daily figures of 30 and 20 over months of 200 and 300 give 50 / 500 = 0.1. An app whose
        // month is older is left out of both sums though it still counts in out.daily, so the
        // result can differ from out.daily over out.month.
        std::vector<std::optional<double>> dailyOfMonth, monthValues;
        for (const auto &[appId, data] : pairs) {
            const UsageHeadline &h = data.headline;
            if (h.daily && h.month && h.month->startsOn == out.month->startsOn) {
                dailyOfMonth.push_back(h.daily);
                monthValues.push_back(h.month->value);
            }
        }
        // The sum must be above zero before it is divided by, and the list of daily figures must
        // not be empty before its sum is dereferenced.
        const std::optional<double> over = sumPresent(monthValues);
        if (!dailyOfMonth.empty() && over && *over > 0)
            out.stickiness = *sumPresent(dailyOfMonth) / *over;
    }
    return out;
}

} // namespace

// One pass over the pairs collects the lists and the earliest retention start, and the shared
// merges and sorts then run on the whole collection. Releases and posts lose their app here; only
// effects carry an app id onwards.
UsageData UsageData::merged(const std::vector<std::pair<QString, UsageData>> &pairs)
{
    UsageData out;
    RowLists<UsageDay> days;
    RowLists<UsagePeriod> weeks, months;
    RowLists<UsageRetention> retention;
    std::vector<UsageRelease> releases;
    std::vector<std::pair<std::optional<double>, double>> optIn;
    for (const auto &[appId, data] : pairs) {
        days.push_back(data.days);
        weeks.push_back(data.weeks);
        months.push_back(data.months);
        retention.push_back(data.retention);
        // Keeps the earliest start of the apps that have one, again comparing day texts as
        // strings.
        if (data.retentionFrom && (!out.retentionFrom || *data.retentionFrom < *out.retentionFrom))
            out.retentionFrom = data.retentionFrom;
        // The effect is copied so that the app id can be written to it without changing the
        // caller's payload.
        for (UsageEffect effect : data.effects) {
            effect.appId = appId;
            out.effects.push_back(std::move(effect));
        }
        releases.insert(releases.end(), data.releases.begin(), data.releases.end());
        out.posts.insert(out.posts.end(), data.posts.begin(), data.posts.end());
        // Weighted by daily devices, so an app without a daily figure has no say in the merged
        // share.
        optIn.push_back({data.optInShare, data.headline.daily.value_or(0)});
    }
    // Oldest first is needed further on: usageLastDays takes the tail of the list and
    // usageSevenDayAverages looks back from each position.
    out.days = usageSortedBy(mergeUsageDays(days), &UsageDay::date, false);
    out.weeks = usageSortedBy(mergeUsagePeriods(weeks), &UsagePeriod::startsOn, false);
    out.months = usageSortedBy(mergeUsagePeriods(months), &UsagePeriod::startsOn, false);
    out.headline = mergedUsageHeadline(pairs);
    out.retention = mergeRetention(retention);
    // Newest first, because usageInsights makes its card from the first effect. Effects of the
    // same day stay in page order.
    out.effects = usageSortedBy(std::move(out.effects), &UsageEffect::date, true);
    // Two apps that release the same version on the same day become one entry. Repeats are removed
    // before the sort, so the earlier app's entry is the one that stays.
    out.releases = usageSortedBy(
        usageFirstOfEachKey(releases, [](const UsageRelease &r) -> QString { return partsKey({ r.date, r.version }); }),
        &UsageRelease::date, false);
    // The platform is not part of the key: one title posted on two platforms on the same day is
    // kept once, with the platform of the first. The posts are not sorted here; activeChartModel
    // groups them by day.
    out.posts = usageFirstOfEachKey(out.posts, [](const UsagePost &p) -> QString { return partsKey({ p.date, p.title }); });
    out.optInShare = weightedMean(optIn);
    return out;
}

} // namespace velmora::usage
