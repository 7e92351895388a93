/*
 * Holds the plain value types of the marketing view and declares how each is read from JSON. A
 * Payload owns everything below it by value, so a copy is independent of its source. Optional
 * fields keep "not given" apart from zero or empty text. The defaulted comparisons cover every
 * field of a record, so a field added later takes part in equality without further work.
 * AppPayload pairs a payload with its app id as the input of Payload::merged.
 */
#pragma once

#include "design/AllAppsRows.h"
#include "pages/shared/ImpactRecords.h"
#include "platform/Json.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora {

// The marketing rows that the all-apps merges share are defined with those merges.
template<>
struct JsonRead<MarketingDay>
{
    // Each specialization must be declared before code first reads its type from JSON, so users of
    // these rows need this header and not just the one that defines them.
    static std::optional<MarketingDay> read(const JsonReader &in);
};
template<>
struct JsonRead<MarketingPromoDay>
{
    static std::optional<MarketingPromoDay> read(const JsonReader &in);
};
template<>
struct JsonRead<MarketingPattern>
{
    static std::optional<MarketingPattern> read(const JsonReader &in);
};
template<>
struct JsonRead<MarketingKindLiftValue>
{
    static std::optional<MarketingKindLiftValue> read(const JsonReader &in);
};
template<>
struct JsonRead<MarketingKindLift>
{
    static std::optional<MarketingKindLift> read(const JsonReader &in);
};
template<>
struct JsonRead<TikTokTopPost>
{
    static std::optional<TikTokTopPost> read(const JsonReader &in);
};
template<>
struct JsonRead<TikTokTracked>
{
    static std::optional<TikTokTracked> read(const JsonReader &in);
};
template<>
struct JsonRead<TikTokSearch>
{
    static std::optional<TikTokSearch> read(const JsonReader &in);
};

} // namespace velmora

// The "marketing" view of one app: events with the keyword moves around them, daily growth, logged posts
// and TikTok search terms. Day strings stay text. Only the blocks marked lenient drop out when broken;
// any other fault fails the whole payload.
namespace velmora::posts {

using Day = MarketingDay;
using PromoDay = MarketingPromoDay;
using Pattern = MarketingPattern;
using KindLift = MarketingKindLift;
using KindLiftValue = MarketingKindLiftValue;
using TikTokSearchRow = TikTokSearch;

// A post as listed inside an event. It has fewer fields than Post and is a separate copy, so a
// change to one does not reach the other.
struct CampaignPost
{
    QString id;
    QString platform;
    QString title;
    std::optional<QString> url;
    std::optional<QString> account;
    std::optional<std::int64_t> views;
    static CampaignPost fromJson(const JsonReader &in);
    friend bool operator==(const CampaignPost &, const CampaignPost &) = default;
};

// The release part of an event; the event leaves it empty when there is none.
struct CampaignRelease
{
    std::optional<QString> version;
    QStringList changed;
    static CampaignRelease fromJson(const JsonReader &in);
    friend bool operator==(const CampaignRelease &, const CampaignRelease &) = default;
};

// Another happening close to an event, held as text and an id and not as a pointer to an Event.
struct Overlap
{
    QString id;
    QString date;
    QString kind;
    QString label;
    static Overlap fromJson(const JsonReader &in);
    friend bool operator==(const Overlap &, const Overlap &) = default;
};

using Window = DaySpan;

// The spans before, during and after an event, which the stats and lifts with the same names refer
// to.
struct Windows
{
    Window before, during, after;
    static Windows fromJson(const JsonReader &in);
    friend bool operator==(const Windows &, const Windows &) = default;
};

using velmora::RankStat;

// One keyword's stats in the three windows and its two moves, from which a KeywordGroup is built
// up.
struct KeywordMove
{
    QString keywordId;
    QString term;
    std::optional<RankStat> before, during, after;
    QString duringMove;
    QString afterMove;
    // Empty when no difference was sent; 0 is a real delta, so test for presence before testing
    // the value.
    std::optional<std::int64_t> duringDelta, afterDelta;
    static KeywordMove fromJson(const JsonReader &in);
    friend bool operator==(const KeywordMove &, const KeywordMove &) = default;
};

// Counts of keyword moves for one period. They start at 0, so a default Summary reads as nothing
// measured.
struct Summary
{
    std::int64_t measured = 0, up = 0, down = 0, entered = 0, dropped = 0, steady = 0;
    std::optional<double> medianDelta;
    static Summary fromJson(const JsonReader &in);
    friend bool operator==(const Summary &, const Summary &) = default;
};

// The keywords of one class with a summary for each of two periods; there is none for before,
// since moves are told relative to it.
struct KeywordGroup
{
    std::vector<KeywordMove> keywords;
    Summary during, after;
    static KeywordGroup fromJson(const JsonReader &in);
    friend bool operator==(const KeywordGroup &, const KeywordGroup &) = default;
};

// A value together with the number of days behind it, which is 0 in a default record; check it
// before dividing by it.
struct LiftValue
{
    double value = 0;
    std::int64_t days = 0;
    static LiftValue fromJson(const JsonReader &in);
    friend bool operator==(const LiftValue &, const LiftValue &) = default;
};

// One measure, named by its key, across the three windows. MarketingKindLiftValue has only before
// and during.
struct Lift
{
    QString key;
    std::optional<LiftValue> before, during, after;
    static Lift fromJson(const JsonReader &in);
    friend bool operator==(const Lift &, const Lift &) = default;
};

// One event with its posts, its windows and three groups of keywords. A keyword's group is given
// by the field that holds it, so code that flattens the groups has to keep the class itself.
struct Event
{
    // Set by Payload::merged; in the payload of a single app it may be empty.
    std::optional<QString> appId;
    QString id;
    QString date;
    QString kind;
    std::vector<CampaignPost> posts;
    std::optional<CampaignRelease> release;
    std::optional<std::int64_t> views;
    std::vector<Overlap> overlaps;
    QString status;
    Windows windows;
    // Day counts sent beside the windows; nothing keeps them in step with the spans if those are
    // changed.
    std::int64_t duringDays = 0, afterDays = 0;
    KeywordGroup niche, crowded, unclassified;
    std::optional<std::vector<Lift>> lift; // lenient
    static Event fromJson(const JsonReader &in);
    friend bool operator==(const Event &, const Event &) = default;
};

// A default value says "not crowded", so a keyword missing from the map must be told apart by
// looking for its key.
struct Crowding
{
    bool crowded = false;
    QStringList exactRivals;
    static Crowding fromJson(const JsonReader &in);
    friend bool operator==(const Crowding &, const Crowding &) = default;
};

struct Campaigns
{
    std::vector<Event> events;
    std::vector<Pattern> patterns;
    QMap<QString, Crowding> crowding; // by keyword id
    // Empty means that the block was not sent or was broken; a present but empty list is a
    // different value and compares unequal.
    std::optional<std::vector<KindLift>> lifts; // lenient
    std::optional<std::int64_t> keywordCount; // lenient
    static Campaigns fromJson(const JsonReader &in);
    friend bool operator==(const Campaigns &, const Campaigns &) = default;
};

// One reading of a post's figures. The fields are double, so a NaN in one would make the record
// unequal to its own copy.
struct PostStats
{
    std::optional<double> views, likes, comments, shares, saves, avgWatchSeconds, fullWatchPct, forYouPct,
        searchPct, newFollowers;
    static PostStats fromJson(const JsonReader &in);
    friend bool operator==(const PostStats &, const PostStats &) = default;
};

// A logged post. Its id is the key into GrowthData::impact and the mark by which merged() drops
// repeats, so it must be the same in every app that lists the post.
struct Post
{
    QString id;
    QString platform;
    QString title;
    QString postedOn;
    std::optional<QString> postedAt;
    std::optional<QString> url;
    std::optional<QString> account;
    std::optional<std::int64_t> views;
    std::optional<QString> campaignToken;
    std::optional<QString> kind;
    std::optional<QString> offerCode;
    std::optional<PostStats> latestStats; // lenient
    std::optional<std::int64_t> statsReadings; // lenient
    std::optional<QStringList> appIds; // lenient
    static Post fromJson(const JsonReader &in);
    friend bool operator==(const Post &, const Post &) = default;
};

// Starts at zero, which inside PostImpact means tracked with no downloads, unlike an empty tracked
// field.
struct CampaignTotals
{
    double downloads = 0, pageViews = 0;
    static CampaignTotals fromJson(const JsonReader &in);
    friend bool operator==(const CampaignTotals &, const CampaignTotals &) = default;
};

// What a post brought for an app; in a merged payload, the sum over the apps.
struct PostImpact
{
    std::optional<double> estimated;
    std::optional<CampaignTotals> tracked;
    static PostImpact fromJson(const JsonReader &in);
    friend bool operator==(const PostImpact &, const PostImpact &) = default;
};

struct GrowthRelease
{
    QString date;
    QString version;
    std::optional<QString> title;
    static GrowthRelease fromJson(const JsonReader &in);
    friend bool operator==(const GrowthRelease &, const GrowthRelease &) = default;
};

struct GrowthData
{
    std::vector<Day> days;
    std::vector<Post> posts;
    QMap<QString, PostImpact> impact; // by post id
    // Carries no app id, so after a merge a release can't be traced back to its app from this
    // record.
    std::vector<GrowthRelease> releases;
    std::optional<std::vector<PromoDay>> promoDays; // lenient
    static GrowthData fromJson(const JsonReader &in);
    friend bool operator==(const GrowthData &, const GrowthData &) = default;
};

// Search terms with the counts of posts behind them. In a merge each count is the largest of the
// apps' counts, so it may be lower than their sum.
struct TikTokSearches
{
    std::vector<TikTokSearchRow> rows;
    std::optional<std::int64_t> postsRead, postsWithTerms;
    std::optional<QString> readAt;
    static TikTokSearches fromJson(const JsonReader &in);
    friend bool operator==(const TikTokSearches &, const TikTokSearches &) = default;
};

// Declared ahead because merged() names it, while its definition holds a Payload by value and
// therefore needs the full Payload first.
struct AppPayload;

// One app's answer, or several apps' answers merged (merged(): app order matters).
struct Payload
{
    Campaigns campaigns;
    GrowthData growth;
    std::optional<TikTokSearches> tiktokSearches; // lenient
    static Payload fromJson(const JsonReader &in);
    friend bool operator==(const Payload &, const Payload &) = default;

    // Leaves parts unchanged and returns a new payload. With no parts, the lists are empty and the
    // optional blocks absent.
    static Payload merged(const std::vector<AppPayload> &parts);
};

// One app's payload in a merge of several apps.
struct AppPayload
{
    // Stamped on each event of the payload in a merge; merged() does not check that the ids differ
    // between parts.
    QString appId;
    Payload payload;
};

} // namespace velmora::posts
