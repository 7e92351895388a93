/*
 * Reads a revenue window and its trend steps from JSON, and folds the windows of several apps into
 * one. The fold walks the pairs once, adding totals and collecting rows, then leaves the fields
 * with their own rules to helpers: previous-window figures need every app, while trial starts and
 * events need just one. The trend is rebuilt last, because apps may have points on different days
 * and a level has to be carried across the gaps. Dates stay strings throughout and are compared as
 * text, so order and bounds hold only for a format that sorts by time.
 */
#include "pages/shared/paying/RevRange.h"
#include "platform/Saturating.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <type_traits>

namespace velmora {

// A value that is not an object yields a default point, with an empty date and zero figures,
// before any field is read.
RevTrendPoint RevTrendPoint::fromJson(const JsonReader &in)
{
    RevTrendPoint point;
    if (!in.expectObject())
        return point;
    point.date = in["date"].required<QString>();
    point.paying = in["paying"].required<qint64>();
    point.mrr = in["mrr"].required<double>();
    point.started = in["started"].required<qint64>();
    point.stopped = in["stopped"].required<qint64>();
    point.proceeds = in["proceeds"].required<double>();
    return point;
}

RevDayCount RevDayCount::fromJson(const JsonReader &in)
{
    RevDayCount day;
    if (!in.expectObject())
        return day;
    day.date = in["date"].required<QString>();
    day.count = in["count"].required<qint64>();
    return day;
}

// The optional reads keep "not sent" apart from zero or an empty list. `merged` depends on that
// difference, so turning one into a required read would change what several apps add up to.
RevRange RevRange::fromJson(const JsonReader &in)
{
    RevRange range;
    if (!in.expectObject())
        return range;
    range.period = in["period"].required<QString>();
    range.from = in["from"].required<QString>();
    range.to = in["to"].required<QString>();
    range.prevFrom = in["prevFrom"].optional<QString>();
    range.proceeds = in["proceeds"].required<double>();
    range.prevProceeds = in["prevProceeds"].optional<double>();
    range.payments = in["payments"].required<double>();
    range.plans = in["plans"].required<std::vector<RevPlan>>();
    range.sources = in["sources"].required<std::vector<RevSource>>();
    range.countries = in["countries"].required<std::vector<RevCountry>>();
    range.newCustomers = in["newCustomers"].required<std::vector<RevCustomer>>();
    range.prevNew = in["prevNew"].optional<qint64>();
    range.churned = in["churned"].required<std::vector<RevCustomer>>();
    range.prevChurned = in["prevChurned"].optional<qint64>();
    range.payingAtStart = in["payingAtStart"].required<qint64>();
    range.mrrAtStart = in["mrrAtStart"].required<double>();
    range.bucket = in["bucket"].required<QString>();
    range.trend = in["trend"].required<std::vector<RevTrendPoint>>();
    range.trialStarts = in["trialStarts"].optional<std::vector<RevDayCount>>();
    range.events = in["events"].optional<std::vector<RevEvent>>();
    return range;
}

// Works on a copy, so the window it is called on keeps its rows as they were. An absent `events`
// stays absent rather than becoming an empty list.
RevRange RevRange::withAppIdsFilled(const QString &appId) const
{
    RevRange range = *this;
    range.newCustomers = fillingAppIds(std::move(range.newCustomers), appId);
    range.churned = fillingAppIds(std::move(range.churned), appId);
    if (range.events)
        range.events = fillingAppIds(std::move(*range.events), appId);
    return range;
}

namespace {

// Adds one optional figure over all the apps, giving none as soon as one app lacks it: 3 and 4
// give 7, but 3 and an absent value give none. A partial sum would look like a real total and skew
// a comparison with the current window. Whole numbers go through `saturatedSum`, since overflow of
// a signed integer is undefined; doubles add directly.
template<class Value, class Get>
std::optional<Value> sumIfEvery(const std::vector<std::pair<QString, RevRange>> &pairs, Get get)
{
    Value sum {};
    for (const auto &pair : pairs) {
        const std::optional<Value> value = get(pair.second);
        if (!value)
            return std::nullopt;
        if constexpr (std::is_integral_v<Value>)
            sum = saturatedSum(sum, *value);
        else
            sum += *value;
    }
    return sum;
}

// Builds one point for each date found in any app. Levels carry forward, flows count only on their
// own day. Say A has paying 5 on day 1 and 7 on day 3, while B starts at 2 and has 4 on day 2: the
// merged levels are 5+2=7, 5+4=9 and 7+4=11.
std::vector<RevTrendPoint> mergedTrend(const std::vector<std::pair<QString, RevRange>> &pairs)
{
    QSet<QString> seen;
    std::vector<QString> days;
    for (const auto &pair : pairs) {
        for (const RevTrendPoint &point : pair.second.trend) {
            if (!seen.contains(point.date)) {
                seen.insert(point.date);
                days.push_back(point.date);
            }
        }
    }
    std::sort(days.begin(), days.end());

    // Each app's points are walked once, in date order, beside the merged days: the level standing on a day
    // is the last point in list order among those not after it, and that set only grows as the days go on.
    struct Walk
    {
        // Points into `pairs`, which outlives the walks, so no window is copied.
        const RevRange *range;
        std::vector<std::size_t> byDate; // indices into the trend, by date, list order within a date
        std::size_t next = 0;
        std::optional<std::size_t> standing;
        QHash<QString, std::size_t> firstOnDay;
    };
    std::vector<Walk> walks;
    walks.reserve(pairs.size());
    for (const auto &pair : pairs) {
        Walk walk { &pair.second, {}, 0, std::nullopt, {} };
        const auto &trend = pair.second.trend;
        walk.byDate.resize(trend.size());
        for (std::size_t i = 0; i < trend.size(); ++i) {
            walk.byDate[i] = i;
            if (!walk.firstOnDay.contains(trend[i].date))
                walk.firstOnDay.insert(trend[i].date, i);
        }
        // Sorts indices rather than points, because the position in the original list still
        // decides which point stands. The stable sort keeps list order among equal dates.
        std::stable_sort(walk.byDate.begin(), walk.byDate.end(),
                         [&trend](std::size_t a, std::size_t b) { return trend[a].date < trend[b].date; });
        walks.push_back(std::move(walk));
    }

    std::vector<RevTrendPoint> merged;
    merged.reserve(days.size());
    for (const QString &day : days) {
        RevTrendPoint point;
        point.date = day;
        for (Walk &walk : walks) {
            const auto &trend = walk.range->trend;
            // `next` is never reset between days, which is why `days` must be sorted first. The
            // maximum compares list positions, not dates: if the list holds day 3 at index 0 and
            // day 2 at index 1, index 1 still stands on day 3.
            for (; walk.next < walk.byDate.size() && trend[walk.byDate[walk.next]].date <= day; ++walk.next)
                walk.standing = std::max(walk.standing.value_or(0), walk.byDate[walk.next]);
            if (walk.standing) {
                point.paying = saturatedSum(point.paying, trend[*walk.standing].paying);
                point.mrr += trend[*walk.standing].mrr;
            } else {
                // Before an app's first point its level is the one it entered the window with.
                // Adding nothing here would make the total jump when that app's first point
                // arrives.
                point.paying = saturatedSum(point.paying, walk.range->payingAtStart);
                point.mrr += walk.range->mrrAtStart;
            }
            // Flows belong to a single day, so an app without a point on this date adds none.
            // Where a date repeats within one app, the first point in the list supplies them.
            const auto onDay = walk.firstOnDay.constFind(day);
            if (onDay != walk.firstOnDay.constEnd()) {
                const RevTrendPoint &flow = trend[*onDay];
                point.started = saturatedSum(point.started, flow.started);
                point.stopped = saturatedSum(point.stopped, flow.stopped);
                point.proceeds += flow.proceeds;
            }
        }
        merged.push_back(point);
    }
    return merged;
}

// Unlike `sumIfEvery`, apps that sent no block are skipped and the others still count. The map
// adds up equal dates and hands the days back in ascending order.
std::optional<std::vector<RevDayCount>> mergedTrialStarts(const std::vector<std::pair<QString, RevRange>> &pairs)
{
    bool any = false;
    std::map<QString, qint64> perDay;
    for (const auto &pair : pairs) {
        if (!pair.second.trialStarts)
            continue;
        any = true;
        for (const RevDayCount &day : *pair.second.trialStarts)
        {
            qint64 &count = perDay[day.date];
            count = saturatedSum(count, day.count);
        }
    }
    if (!any)
        return std::nullopt;
    std::vector<RevDayCount> days;
    days.reserve(perDay.size());
    for (const auto &[date, count] : perDay)
        days.push_back(RevDayCount { date, count });
    return days;
}

// App ids are filled in per pair, before the lists are joined, because afterwards nothing would
// tell which app an event without an id came from. `any` keeps an empty block distinct from none
// at all.
std::optional<std::vector<RevEvent>> mergedEvents(const std::vector<std::pair<QString, RevRange>> &pairs)
{
    bool any = false;
    std::vector<RevEvent> events;
    for (const auto &[appId, range] : pairs) {
        if (!range.events)
            continue;
        any = true;
        const std::vector<RevEvent> filled = fillingAppIds(*range.events, appId);
        events.insert(events.end(), filled.begin(), filled.end());
    }
    if (!any)
        return std::nullopt;
    sortLatestFirst(events, [](const RevEvent &e) { return e.date; });
    return events;
}

} // namespace

std::optional<RevRange> RevRange::merged(const std::vector<std::pair<QString, RevRange>> &pairs)
{
    if (pairs.empty())
        return std::nullopt;
    // A lone window skips everything below, so its plan ids get no prefix and its rows no app id.
    if (pairs.size() == 1)
        return pairs.front().second;

    const RevRange &lead = pairs.front().second;
    RevRange merged;
    merged.period = lead.period;
    merged.bucket = lead.bucket;
    // The bounds start from the lead app because an empty string sorts before any date and would
    // win every `std::min`.
    merged.from = lead.from;
    merged.to = lead.to;
    RowLists<RevSource> sources;
    RowLists<RevCountry> countries;
    for (const auto &[appId, range] : pairs) {
        merged.from = std::min(merged.from, range.from);
        merged.to = std::max(merged.to, range.to);
        // Takes the earliest start among the apps that have one, so it can be set even when the
        // previous-window sums below are absent.
        if (range.prevFrom && (!merged.prevFrom || *range.prevFrom < *merged.prevFrom))
            merged.prevFrom = range.prevFrom;
        merged.proceeds += range.proceeds;
        merged.payments += range.payments;
        merged.payingAtStart = saturatedSum(merged.payingAtStart, range.payingAtStart);
        merged.mrrAtStart += range.mrrAtStart;
        for (RevPlan plan : range.plans) {
            // Two apps may use the same plan id, so the app id goes in front: "a" and "p1" become
            // "a|p1". `plan` is a copy, which leaves the input window untouched.
            plan.id = appId + QLatin1Char('|') + plan.id;
            plan.appId = appId;
            merged.plans.push_back(std::move(plan));
        }
        sources.push_back(range.sources);
        countries.push_back(range.countries);
        const auto newCustomers = fillingAppIds(range.newCustomers, appId);
        merged.newCustomers.insert(merged.newCustomers.end(), newCustomers.begin(), newCustomers.end());
        const auto churned = fillingAppIds(range.churned, appId);
        merged.churned.insert(merged.churned.end(), churned.begin(), churned.end());
    }
    merged.prevProceeds = sumIfEvery<double>(pairs, [](const RevRange &r) { return r.prevProceeds; });
    merged.prevNew = sumIfEvery<qint64>(pairs, [](const RevRange &r) { return r.prevNew; });
    merged.prevChurned = sumIfEvery<qint64>(pairs, [](const RevRange &r) { return r.prevChurned; });
    std::stable_sort(merged.plans.begin(), merged.plans.end(),
                     [](const RevPlan &a, const RevPlan &b) { return a.proceeds > b.proceeds; });
    merged.sources = mergeRevSources(sources);
    merged.countries = mergeRevCountries(countries);
    // Countries are sorted after merging, since their order depends on the proceeds added up over
    // the apps. Ties keep the order they had.
    std::stable_sort(merged.countries.begin(), merged.countries.end(),
                     [](const RevCountry &a, const RevCountry &b) { return a.proceeds > b.proceeds; });
    // A customer without the date is compared as an empty string, which is below any real date.
    sortLatestFirst(merged.newCustomers, [](const RevCustomer &c) { return c.firstPaidOn.value_or(QString()); });
    sortLatestFirst(merged.churned, [](const RevCustomer &c) { return c.endedOn.value_or(QString()); });
    merged.trend = mergedTrend(pairs);
    merged.trialStarts = mergedTrialStarts(pairs);
    merged.events = mergedEvents(pairs);
    return merged;
}

} // namespace velmora
