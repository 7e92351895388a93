/*
 * Holds the plain value rows of the downloads, marketing, ratings, revenue and usage pages, and
 * declares the functions that turn one list per app into a single list. A row pairs identifying
 * text, such as a date, key or country, with its numbers, and compares by value through a
 * defaulted operator==. An optional number keeps "no value" apart from a real zero, while a plain
 * one starts at 0. Data goes in as RowLists and comes out as one flat vector of the same row type.
 * The inputs are taken by const reference, so the per-app lists stay usable after a merge.
 */
#pragma once

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Row types of the pages that can show all apps at once, and how two apps' rows of one key combine.
// The merge functions join one list per app (in app order) with mergeRowsByKey.
namespace velmora {

// Downloads
struct DLDayPoint
{
    QString date;
    // A day with downloads = 0 and a day with downloads absent are different rows: the defaulted
    // comparison treats an empty optional and one that holds 0 as unequal. Code that fills these
    // must not write 0 for "unknown".
    std::optional<double> downloads, redownloads, search, top10;
    friend bool operator==(const DLDayPoint &, const DLDayPoint &) = default;
};

struct DLFunnelRow
{
    QString key;
    QString label;
    std::optional<double> impressions, pageViews, downloads, viewRate, conversion;
    friend bool operator==(const DLFunnelRow &, const DLFunnelRow &) = default;
};

struct DLCountryRow
{
    QString country;
    double downloads = 0, redownloads = 0;
    std::optional<double> prevDownloads;
    double share = 0;
    // An entry can itself be empty, so a gap keeps its position instead of shifting later entries
    // forward. Comparison goes by position and length: {1, empty, 3} differs from {1, 3}.
    std::vector<std::optional<double>> daily;
    friend bool operator==(const DLCountryRow &, const DLCountryRow &) = default;
};

// Marketing
struct MarketingDay
{
    QString date;
    std::int64_t downloads = 0, paidPurchases = 0, promoRedemptions = 0;
    double salesUsd = 0, proceedsUsd = 0;
    // Three cases stay distinct: no map at all, a map that lacks a key, and a key whose number is
    // absent. QMap::value() returns an empty optional for both of the last two, so contains() is
    // needed to tell them apart.
    std::optional<QMap<QString, std::optional<double>>> sources;
    // Const with a const argument: the sum comes back as a new row and neither operand changes.
    MarketingDay adding(const MarketingDay &other) const;
    friend bool operator==(const MarketingDay &, const MarketingDay &) = default;
};

struct MarketingPromoDay
{
    QString date;
    double views = 0;
    std::optional<double> searchViews;
    // Unlike MarketingDay::sources, the values here are plain numbers, so a missing key is the
    // only way to say that a platform has none. QMap::value() would return 0 for it.
    std::optional<QMap<QString, double>> byPlatform;
    friend bool operator==(const MarketingPromoDay &, const MarketingPromoDay &) = default;
};

struct MarketingPattern
{
    QString kind;
    std::int64_t events = 0;
    std::optional<double> nicheClimbed, crowdedClimbed, nicheKept, crowdedKept;
    friend bool operator==(const MarketingPattern &, const MarketingPattern &) = default;
};

struct MarketingKindLiftValue
{
    QString key;
    std::optional<double> before, during;
    std::int64_t events = 0;
    friend bool operator==(const MarketingKindLiftValue &, const MarketingKindLiftValue &) = default;
};

struct MarketingKindLift
{
    QString kind;
    std::int64_t events = 0;
    // Order counts in comparison: two rows with the same patterns in a different order are
    // unequal, because vectors compare position by position.
    std::vector<MarketingKindLiftValue> patterns;
    friend bool operator==(const MarketingKindLift &, const MarketingKindLift &) = default;
};

struct TikTokTopPost
{
    QString id;
    QString title;
    std::optional<QString> url;
    friend bool operator==(const TikTokTopPost &, const TikTokTopPost &) = default;
};

struct TikTokTracked
{
    QString term;
    std::optional<std::int64_t> rank;
    friend bool operator==(const TikTokTracked &, const TikTokTracked &) = default;
};

struct TikTokSearch
{
    QString term;
    double searchViews = 0;
    std::optional<std::int64_t> posts;
    // Held by value, as is `tracked`, so a copied row owns its own post and shares nothing with
    // the source row.
    std::optional<TikTokTopPost> topPost;
    std::optional<TikTokTracked> tracked;
    friend bool operator==(const TikTokSearch &, const TikTokSearch &) = default;
};

// Ratings
struct RatingsCountryRating
{
    QString country;
    std::int64_t count = 0;
    std::optional<double> average;
    friend bool operator==(const RatingsCountryRating &, const RatingsCountryRating &) = default;
};

struct RatingsCountryAdd
{
    QString country;
    std::int64_t added = 0;
    std::optional<double> average;
    friend bool operator==(const RatingsCountryAdd &, const RatingsCountryAdd &) = default;
};

struct RatingsWeekPoint
{
    QString week;
    std::optional<std::int64_t> count;
    std::int64_t added = 0;
    // Both functions that merge this row weigh the average, but by different fields. Averages 4
    // and 5 with counts 10 and 30 give (40 + 150) / 40 = 4.75 by `count`; with 5 added in each
    // they give 4.5 by `added`. The two signatures match, so calling the wrong one still compiles
    // and only the number shifts.
    std::optional<double> average;
    std::optional<QString> release;
    friend bool operator==(const RatingsWeekPoint &, const RatingsWeekPoint &) = default;
};

struct RatingsReviewWord
{
    QString word;
    std::int64_t reviews = 0;
    double stars = 0;
    bool tracked = false;
    friend bool operator==(const RatingsReviewWord &, const RatingsReviewWord &) = default;
};

// Revenue
struct RevSource
{
    QString group;
    QString label;
    double customers = 0, proceeds = 0, free = 0;
    std::optional<double> per1000;
    double downloads = 0;
    friend bool operator==(const RevSource &, const RevSource &) = default;
};

struct RevCountry
{
    QString country;
    double customers = 0, proceeds = 0, free = 0;
    friend bool operator==(const RevCountry &, const RevCountry &) = default;
};

struct RevMonth
{
    QString month;
    QMap<QString, double> byPlan;
    // A field of its own: this struct does not compute it from byPlan, so changing the map leaves
    // it as it was.
    double total = 0;
    friend bool operator==(const RevMonth &, const RevMonth &) = default;
};

// Usage
struct UsageDay
{
    QString date;
    std::optional<double> activeDevices, sessions, sessionSeconds, installs, deletions, crashes;
    UsageDay adding(const UsageDay &other) const;
    friend bool operator==(const UsageDay &, const UsageDay &) = default;
};

struct UsagePeriod
{
    QString startsOn;
    std::optional<double> activeDevices;
    friend bool operator==(const UsagePeriod &, const UsagePeriod &) = default;
};

struct UsageRates
{
    // Each rate can be absent by itself, so a group may have d1 and still lack d30.
    std::optional<double> d1, d7, d30;
    friend bool operator==(const UsageRates &, const UsageRates &) = default;
};

struct UsageRetention
{
    QString group;
    QString label;
    double newDevices = 0;
    UsageRates rates;
    friend bool operator==(const UsageRetention &, const UsageRetention &) = default;
};

// The outer vector has one entry per app and the inner one holds that app's rows: two apps with 3
// and 5 rows make a RowLists of size 2, not 8.
template <typename Row>
using RowLists = std::vector<std::vector<Row>>;

std::vector<DLDayPoint> mergeDayPoints(const RowLists<DLDayPoint> &lists);
std::vector<DLFunnelRow> mergeFunnelRows(const RowLists<DLFunnelRow> &lists);
std::vector<DLCountryRow> mergeCountryRows(const RowLists<DLCountryRow> &lists);
std::vector<MarketingDay> mergeMarketingDays(const RowLists<MarketingDay> &lists);
std::vector<MarketingPromoDay> mergePromoDays(const RowLists<MarketingPromoDay> &lists);
std::vector<MarketingPattern> mergePatterns(const RowLists<MarketingPattern> &lists);
std::vector<MarketingKindLift> mergeKindLifts(const RowLists<MarketingKindLift> &lists);
// Works on the element type of MarketingKindLift::patterns, so the nested lists of several apps
// fit the same list-per-app form.
std::vector<MarketingKindLiftValue> mergeKindLiftValues(const RowLists<MarketingKindLiftValue> &lists);
std::vector<TikTokSearch> mergeTikTokSearches(const RowLists<TikTokSearch> &lists);
std::vector<RatingsCountryRating> mergeRatingCountries(const RowLists<RatingsCountryRating> &lists);
// The page's weeks weigh the average by `count`.
std::vector<RatingsWeekPoint> mergeRatingWeeks(const RowLists<RatingsWeekPoint> &lists);
// The period range's points weigh the average by `added`.
std::vector<RatingsWeekPoint> mergeRatingRangePoints(const RowLists<RatingsWeekPoint> &lists);
std::vector<RatingsReviewWord> mergeReviewWords(const RowLists<RatingsReviewWord> &lists);
std::vector<RatingsCountryAdd> mergeRatingCountryAdds(const RowLists<RatingsCountryAdd> &lists);
std::vector<RevSource> mergeRevSources(const RowLists<RevSource> &lists);
std::vector<RevCountry> mergeRevCountries(const RowLists<RevCountry> &lists);
std::vector<RevMonth> mergeRevMonths(const RowLists<RevMonth> &lists);
std::vector<UsageDay> mergeUsageDays(const RowLists<UsageDay> &lists);
std::vector<UsagePeriod> mergeUsagePeriods(const RowLists<UsagePeriod> &lists);
std::vector<UsageRetention> mergeRetention(const RowLists<UsageRetention> &lists);

} // namespace velmora
