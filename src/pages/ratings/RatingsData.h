/*
 * Declares the value types a ratings view is decoded into, from the whole payload down to single
 * countries, reviews and rivals. Types defined here decode through a static fromJson, while row
 * types defined elsewhere get their decoding from JsonRead specialisations. Payload holds its
 * parts by value, so copying one copies its lists. An optional field marks a figure or text that
 * can be missing, which is a different state from zero or an empty string.
 */
#pragma once

#include "design/AllAppsRows.h"
#include "platform/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// The rows the all-apps merges share with other pages are defined with those merges.
template<>
struct JsonRead<RatingsCountryRating>
{
    // An explicit specialisation must be declared before the first use that would instantiate the
    // template, so code that decodes these rows has to include this header first.
    static std::optional<RatingsCountryRating> read(const JsonReader &in);
};
template<>
struct JsonRead<RatingsCountryAdd>
{
    static std::optional<RatingsCountryAdd> read(const JsonReader &in);
};
template<>
struct JsonRead<RatingsWeekPoint>
{
    static std::optional<RatingsWeekPoint> read(const JsonReader &in);
};
template<>
struct JsonRead<RatingsReviewWord>
{
    static std::optional<RatingsReviewWord> read(const JsonReader &in);
};

} // namespace velmora

namespace velmora::ratings {

// The figures of the chosen period.
struct PeriodRange
{
    QString period, start, bucket;
    std::int64_t added = 0;
    std::optional<std::int64_t> addedBefore;
    std::optional<double> average, averageBefore;
    std::optional<std::int64_t> downloads;
    std::optional<double> per1kDownloads;
    std::vector<RatingsWeekPoint> points;
    std::vector<RatingsCountryAdd> countries;

    static PeriodRange fromJson(const JsonReader &in);
    // Doubles are compared exactly, so a NaN average would make a range unequal to its own copy.
    friend bool operator==(const PeriodRange &, const PeriodRange &) = default;
};

struct CountryMove
{
    QString country;
    std::int64_t added = 0;
    static CountryMove fromJson(const JsonReader &in);
    friend bool operator==(const CountryMove &, const CountryMove &) = default;
};

// A day on which the rating count changed (negative when ratings were removed).
struct Arrival
{
    QString date;
    std::int64_t added = 0;
    std::optional<double> stars;
    bool exact = false;
    std::optional<QString> release;
    std::vector<QString> posts;
    // No value and an empty list are separate states and compare unequal.
    std::optional<std::vector<CountryMove>> countries;
    std::optional<QString> appId;

    static Arrival fromJson(const JsonReader &in);
    friend bool operator==(const Arrival &, const Arrival &) = default;
};

struct ReleaseEffect
{
    QString version, date;
    // releaseInsight prints both as new ratings in 14 days and counts the release as good when
    // after is at least before.
    std::int64_t before = 0, after = 0;
    std::optional<double> afterStars;
    std::optional<QString> appId;

    static ReleaseEffect fromJson(const JsonReader &in);
    friend bool operator==(const ReleaseEffect &, const ReleaseEffect &) = default;
};

struct Review
{
    QString id, source, country;
    std::int64_t rating = 0;
    std::optional<QString> title, body, author, version;
    QString reviewedAt;
    std::optional<QString> response;
    std::optional<QString> appId;

    static Review fromJson(const JsonReader &in);
    friend bool operator==(const Review &, const Review &) = default;
};

struct RivalRating
{
    QString id, name;
    std::optional<QString> iconUrl;
    bool own = false;
    // rivalInsight ranks a missing count as 0, but hands the empty optional itself to the text
    // beside the bar.
    std::optional<std::int64_t> count;
    std::optional<double> average;
    std::optional<std::int64_t> gained30;
    std::optional<QString> appId;

    static RivalRating fromJson(const JsonReader &in);
    friend bool operator==(const RivalRating &, const RivalRating &) = default;
};

// The "ratings" view of one app for a period (and a picked country). Decoded strictly.
struct Payload
{
    QString country;
    bool isCompetitor = false;
    std::optional<QString> selected;
    std::optional<std::int64_t> count;
    std::optional<double> average;
    std::vector<RatingsCountryRating> countries;
    std::optional<QString> worldSince;
    std::int64_t added30 = 0, added90 = 0;
    std::optional<QString> lastNew;
    std::optional<double> per1kDownloads;
    std::optional<std::int64_t> downloads90;
    std::vector<RatingsWeekPoint> weeks;
    std::vector<Arrival> arrivals;
    // releaseInsight reads just the front element, so the order of this list decides which release
    // gets the card.
    std::vector<ReleaseEffect> releases;
    std::vector<Review> reviews;
    std::vector<std::int64_t> reviewStars;
    // wordsInsight makes chips from the first eight in stored order, but counts untracked words
    // over the whole list.
    std::vector<RatingsReviewWord> words;
    std::vector<RivalRating> rivals;
    bool hasConnect = false;
    std::optional<PeriodRange> range;

    // Several apps' payloads (app id, payload) in page order as one; nothing for no apps.
    static std::optional<Payload> merged(const std::vector<std::pair<QString, Payload>> &pairs);

    static Payload fromJson(const JsonReader &in);
    friend bool operator==(const Payload &, const Payload &) = default;
};

} // namespace velmora::ratings
