/*
 * Reads the ratings payload from JSON and merges the payloads of several apps into one.
 * Payload::fromJson pulls in the row types through the JsonRead and fromJson readers above it.
 * Payload::merged then walks the apps once, adding up totals as it goes and collecting rows,
 * averages and their weights in lists that are combined after the loop. Totals that need a figure
 * from each app go missing when one lacks it, rather than come out too low. The selected period is
 * merged separately, by mergedRange, and only if each app has one.
 */
#include "pages/ratings/RatingsData.h"

#include "design/TextFormat.h"
#include "platform/Saturating.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace velmora {

std::optional<RatingsCountryRating> JsonRead<RatingsCountryRating>::read(const JsonReader &in)
{
    // The row readers in this namespace answer none for something that is not an object, while the
    // fromJson readers further down return a default-constructed value.
    if (!in.expectObject())
        return std::nullopt;
    RatingsCountryRating row;
    row.country = in["country"].required<QString>();
    row.count = in["count"].required<qint64>();
    // Stays absent when the JSON has none, so no average can be told from an average of 0.
    row.average = in["average"].optional<double>();
    return row;
}

std::optional<RatingsCountryAdd> JsonRead<RatingsCountryAdd>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    RatingsCountryAdd row;
    row.country = in["country"].required<QString>();
    row.added = in["added"].required<qint64>();
    row.average = in["average"].optional<double>();
    return row;
}

std::optional<RatingsWeekPoint> JsonRead<RatingsWeekPoint>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    RatingsWeekPoint point;
    point.week = in["week"].required<QString>();
    // The running count may be missing from a point, while the ratings it added may not.
    point.count = in["count"].optional<qint64>();
    point.added = in["added"].required<qint64>();
    point.average = in["average"].optional<double>();
    point.release = in["release"].optional<QString>();
    return point;
}

std::optional<RatingsReviewWord> JsonRead<RatingsReviewWord>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    RatingsReviewWord word;
    word.word = in["word"].required<QString>();
    word.reviews = in["reviews"].required<qint64>();
    word.stars = in["stars"].required<double>();
    word.tracked = in["tracked"].required<bool>();
    return word;
}

} // namespace velmora

namespace velmora::ratings {

PeriodRange PeriodRange::fromJson(const JsonReader &in)
{
    PeriodRange range;
    // A value that is not an object leaves the range at its defaults, and no field is looked up.
    if (!in.expectObject())
        return range;
    range.period = in["period"].required<QString>();
    range.start = in["start"].required<QString>();
    range.bucket = in["bucket"].required<QString>();
    range.added = in["added"].required<qint64>();
    range.addedBefore = in["addedBefore"].optional<qint64>();
    range.average = in["average"].optional<double>();
    range.averageBefore = in["averageBefore"].optional<double>();
    range.downloads = in["downloads"].optional<qint64>();
    range.per1kDownloads = in["per1kDownloads"].optional<double>();
    range.points = in["points"].required<std::vector<RatingsWeekPoint>>();
    range.countries = in["countries"].required<std::vector<RatingsCountryAdd>>();
    return range;
}

CountryMove CountryMove::fromJson(const JsonReader &in)
{
    CountryMove move;
    if (!in.expectObject())
        return move;
    move.country = in["country"].required<QString>();
    move.added = in["added"].required<qint64>();
    return move;
}

Arrival Arrival::fromJson(const JsonReader &in)
{
    Arrival arrival;
    if (!in.expectObject())
        return arrival;
    arrival.date = in["date"].required<QString>();
    arrival.added = in["added"].required<qint64>();
    arrival.stars = in["stars"].optional<double>();
    arrival.exact = in["exact"].required<bool>();
    arrival.release = in["release"].optional<QString>();
    arrival.posts = in["posts"].required<std::vector<QString>>();
    // An arrival without a country list stays different from one whose list is empty.
    arrival.countries = in["countries"].optional<std::vector<CountryMove>>();
    arrival.appId = in["appId"].optional<QString>();
    return arrival;
}

ReleaseEffect ReleaseEffect::fromJson(const JsonReader &in)
{
    ReleaseEffect effect;
    if (!in.expectObject())
        return effect;
    effect.version = in["version"].required<QString>();
    effect.date = in["date"].required<QString>();
    effect.before = in["before"].required<qint64>();
    effect.after = in["after"].required<qint64>();
    effect.afterStars = in["afterStars"].optional<double>();
    effect.appId = in["appId"].optional<QString>();
    return effect;
}

Review Review::fromJson(const JsonReader &in)
{
    Review review;
    if (!in.expectObject())
        return review;
    review.id = in["id"].required<QString>();
    review.source = in["source"].required<QString>();
    review.country = in["country"].required<QString>();
    review.rating = in["rating"].required<qint64>();
    review.title = in["title"].optional<QString>();
    review.body = in["body"].optional<QString>();
    review.author = in["author"].optional<QString>();
    review.version = in["version"].optional<QString>();
    review.reviewedAt = in["reviewedAt"].required<QString>();
    review.response = in["response"].optional<QString>();
    review.appId = in["appId"].optional<QString>();
    return review;
}

RivalRating RivalRating::fromJson(const JsonReader &in)
{
    RivalRating rival;
    if (!in.expectObject())
        return rival;
    rival.id = in["id"].required<QString>();
    rival.name = in["name"].required<QString>();
    rival.iconUrl = in["iconUrl"].optional<QString>();
    rival.own = in["own"].required<bool>();
    rival.count = in["count"].optional<qint64>();
    rival.average = in["average"].optional<double>();
    rival.gained30 = in["gained30"].optional<qint64>();
    rival.appId = in["appId"].optional<QString>();
    return rival;
}

Payload Payload::fromJson(const JsonReader &in)
{
    Payload p;
    // The same early way out as in the types above: the caller gets a default payload, not a
    // partly read one.
    if (!in.expectObject())
        return p;
    p.country = in["country"].required<QString>();
    p.isCompetitor = in["isCompetitor"].required<bool>();
    p.selected = in["selected"].optional<QString>();
    p.count = in["count"].optional<qint64>();
    p.average = in["average"].optional<double>();
    p.countries = in["countries"].required<std::vector<RatingsCountryRating>>();
    p.worldSince = in["worldSince"].optional<QString>();
    p.added30 = in["added30"].required<qint64>();
    p.added90 = in["added90"].required<qint64>();
    p.lastNew = in["lastNew"].optional<QString>();
    p.per1kDownloads = in["per1kDownloads"].optional<double>();
    p.downloads90 = in["downloads90"].optional<qint64>();
    p.weeks = in["weeks"].required<std::vector<RatingsWeekPoint>>();
    p.arrivals = in["arrivals"].required<std::vector<Arrival>>();
    p.releases = in["releases"].required<std::vector<ReleaseEffect>>();
    p.reviews = in["reviews"].required<std::vector<Review>>();
    // Copied value by value, so the list being filled need not be a vector of qint64 itself.
    for (qint64 n : in["reviewStars"].required<std::vector<qint64>>())
        p.reviewStars.push_back(n);
    p.words = in["words"].required<std::vector<RatingsReviewWord>>();
    p.rivals = in["rivals"].required<std::vector<RivalRating>>();
    p.hasConnect = in["hasConnect"].required<bool>();
    // May be absent, and merged gives up the combined range as soon as one app has none.
    p.range = in["range"].optional<PeriodRange>();
    return p;
}

namespace {

// Every app's present values summed; absent as soon as one app lacks it.
std::optional<std::int64_t> ratingsSumIfComplete(const std::vector<std::optional<std::int64_t>> &values)
{
    // No values at all also means no total, not a total of 0. Otherwise 120 and 30 give 150, while
    // 120 and a missing value give none.
    if (values.empty())
        return std::nullopt;
    std::int64_t sum = 0;
    for (const std::optional<std::int64_t> &value : values) {
        if (!value)
            return std::nullopt;
        sum = saturatedSum(sum, *value);
    }
    return sum;
}

// Compares the dates as text, which matches their order in time as long as they are written year
// first: "2025-03-02" is later than "2025-02-28". A missing next value leaves the held one as it
// is.
std::optional<QString> ratingsLatest(std::optional<QString> held, const std::optional<QString> &next)
{
    if (next && (!held || *next > *held))
        return next;
    return held;
}

// Joins one list of all apps and writes on each row the app it came from, over any appId it had.
// Rows are copied because the payloads are const. The sort puts the largest key first, so the
// newest when the key is a date, and being stable it leaves rows with equal keys in the order of
// the apps.
template <typename Row, typename KeyOf>
std::vector<Row> ratingsTagged(const std::vector<std::pair<QString, Payload>> &pairs, std::vector<Row> Payload::*list, KeyOf keyOf)
{
    std::vector<Row> rows;
    for (const auto &[appId, payload] : pairs) {
        for (Row row : payload.*list) {
            row.appId = appId;
            rows.push_back(std::move(row));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) { return keyOf(b) < keyOf(a); });
    return rows;
}

// Stable, so rows with equal counts keep the order in which the merge left them.
template <typename Row, typename Count>
void ratingsSortLargestFirst(std::vector<Row> &rows, Count Row::*field)
{
    std::stable_sort(rows.begin(), rows.end(), [field](const Row &a, const Row &b) { return a.*field > b.*field; });
}

// Needs at least one pair and a range in each payload, as both are dereferenced unchecked; merged
// makes sure of that before calling. The result starts as a copy of the first app's range, and its
// period, start and bucket are kept, so the ranges should cover the same period in the same
// buckets.
PeriodRange mergedRange(const std::vector<std::pair<QString, Payload>> &pairs)
{
    PeriodRange out = *pairs.front().second.range;
    // Cleared because the loop visits the first app too and would count its ratings twice.
    out.added = 0;
    std::vector<std::optional<std::int64_t>> before, downloads;
    std::vector<std::pair<std::optional<double>, double>> average, averageBefore;
    RowLists<RatingsWeekPoint> points;
    RowLists<RatingsCountryAdd> countries;
    for (const auto &[appId, payload] : pairs) {
        const PeriodRange &r = *payload.range;
        out.added = saturatedSum(out.added, r.added);
        before.push_back(r.addedBefore);
        downloads.push_back(r.downloads);
        // Weighted by the new ratings behind it: 4.0 from 30 ratings and 5.0 from 10 give 4.25,
        // not 4.5.
        average.push_back({r.average, double(r.added)});
        // An app with no earlier figure gets weight 0.
        averageBefore.push_back({r.averageBefore, double(r.addedBefore.value_or(0))});
        points.push_back(r.points);
        countries.push_back(r.countries);
    }
    out.addedBefore = ratingsSumIfComplete(before);
    out.average = weightedMean(average);
    out.averageBefore = weightedMean(averageBefore);
    out.downloads = ratingsSumIfComplete(downloads);
    // Dropped first, so the first app's rate cannot remain when no combined one can be worked out.
    out.per1kDownloads.reset();
    // Rules out a division by zero. The factor 10000 is a thousand downloads times ten, so that
    // rounding keeps one decimal: 37 ratings on 5200 downloads give 71.15, rounded to 71, then
    // 7.1.
    if (out.downloads && *out.downloads >= 1) {
        if (const std::optional<std::int64_t> tenths = roundedWhole(double(out.added) / double(*out.downloads) * 10000))
            out.per1kDownloads = double(*tenths) / 10;
    }
    out.points = mergeRatingRangePoints(points);
    // Sorted as text by week, oldest first, since the apps' points may begin at different weeks.
    std::stable_sort(out.points.begin(), out.points.end(),
                     [](const RatingsWeekPoint &a, const RatingsWeekPoint &b) { return a.week < b.week; });
    out.countries = mergeRatingCountryAdds(countries);
    ratingsSortLargestFirst(out.countries, &RatingsCountryAdd::added);
    return out;
}

} // namespace

std::optional<Payload> Payload::merged(const std::vector<std::pair<QString, Payload>> &pairs)
{
    // The assertion stops debug builds only; the check after it covers builds in which assertions
    // are compiled out.
    Q_ASSERT_X(!pairs.empty(), "Payload::merged", "merged needs at least one app");
    if (pairs.empty())
        return std::nullopt;
    // Starts from the first app, whose values stay for what is not set below, such as country,
    // isCompetitor and selected.
    Payload out = pairs.front().second;
    std::vector<std::optional<std::int64_t>> counts, downloads;
    std::vector<std::pair<std::optional<double>, double>> averages, per1k;
    RowLists<RatingsCountryRating> countries;
    RowLists<RatingsWeekPoint> weeks;
    RowLists<RatingsReviewWord> words;
    // These fields are built up inside the loop, which begins with the first app again. Left at
    // their copied values, its ratings and stars would count twice.
    out.worldSince.reset();
    out.lastNew.reset();
    out.added30 = out.added90 = 0;
    out.reviewStars.clear();
    // Begins true because the loop joins it with "and": one app without it makes the merged value
    // false.
    out.hasConnect = true;
    bool everyRange = true;
    for (const auto &[appId, p] : pairs) {
        counts.push_back(p.count);
        // Each average weighs as much as the ratings behind it, and one without a count gets
        // weight 0.
        averages.push_back({p.average, double(p.count.value_or(0))});
        countries.push_back(p.countries);
        out.worldSince = ratingsLatest(out.worldSince, p.worldSince);
        out.added30 = saturatedSum(out.added30, p.added30);
        out.added90 = saturatedSum(out.added90, p.added90);
        out.lastNew = ratingsLatest(out.lastNew, p.lastNew);
        downloads.push_back(p.downloads90);
        // A rate per download is weighted by downloads: 2.0 on 1000 and 4.0 on 3000 give 3.5.
        per1k.push_back({p.per1kDownloads, double(p.downloads90.value_or(0))});
        weeks.push_back(p.weeks);
        // The star lists may differ in length, so the total grows to the longest and is padded
        // with 0: {1, 2} and {0, 0, 4} add up to {1, 2, 4}.
        if (out.reviewStars.size() < p.reviewStars.size())
            out.reviewStars.resize(p.reviewStars.size(), 0);
        for (std::size_t i = 0; i < p.reviewStars.size(); ++i)
            out.reviewStars[i] = saturatedSum(out.reviewStars[i], p.reviewStars[i]);
        words.push_back(p.words);
        out.hasConnect = out.hasConnect && p.hasConnect;
        everyRange = everyRange && p.range.has_value();
    }
    // Unlike the added30 and added90 sums, these are missing if a single app has no figure.
    out.count = ratingsSumIfComplete(counts);
    out.average = weightedMean(averages);
    out.countries = mergeRatingCountries(countries);
    ratingsSortLargestFirst(out.countries, &RatingsCountryRating::count);
    out.downloads90 = ratingsSumIfComplete(downloads);
    out.per1kDownloads = weightedMean(per1k);
    out.weeks = mergeRatingWeeks(weeks);
    std::stable_sort(out.weeks.begin(), out.weeks.end(),
                     [](const RatingsWeekPoint &a, const RatingsWeekPoint &b) { return a.week < b.week; });
    // Arrivals, releases and reviews are not combined: each row remains, marked with its app,
    // newest first.
    out.arrivals = ratingsTagged(pairs, &Payload::arrivals, [](const Arrival &a) { return a.date; });
    out.releases = ratingsTagged(pairs, &Payload::releases, [](const ReleaseEffect &r) { return r.date; });
    out.reviews = ratingsTagged(pairs, &Payload::reviews, [](const Review &r) { return r.reviewedAt; });
    out.words = mergeReviewWords(words);
    ratingsSortLargestFirst(out.words, &RatingsReviewWord::reviews);
    // Emptied of the first app's rivals, which the loop adds again with their appId. A rival
    // tracked for two apps is listed twice, told apart by that id, and the rows stay in the order
    // of the apps.
    out.rivals.clear();
    for (const auto &[appId, p] : pairs) {
        for (RivalRating rival : p.rivals) {
            rival.appId = appId;
            out.rivals.push_back(std::move(rival));
        }
    }
    // everyRange guards the call, because mergedRange reads each range without checking that it is
    // there.
    out.range = everyRange ? std::optional<PeriodRange>(mergedRange(pairs)) : std::nullopt;
    return out;
}

} // namespace velmora::ratings
