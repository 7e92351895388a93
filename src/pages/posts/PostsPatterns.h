#pragma once

#include "pages/posts/PostsModel.h"

#include <QTimeZone>
#include <QDateTime>


#include <array>

// What worked among the window's posts: platform, hits, weekday, time of day, big against quiet post days,
// downloads by event kind and the TikTok searches. Each answer is none when the window holds too little to
// tell; when it can be a finding it says whether it is clear.
namespace velmora::posts {

struct PlatformRow
{
    QString platform;
    std::int64_t posts = 0;
    double median = 0;
    double downloads = 0;
    double views = 0;
};

struct PlatformPattern
{
    std::vector<PlatformRow> rows; // highest median first
    bool clear = false;
    double ratio = 0;
};

struct PlatformCount
{
    QString platform;
    std::int64_t count = 0;
    friend bool operator==(const PlatformCount &, const PlatformCount &) = default;
};

struct HitsPattern
{
    std::vector<Post> hits; // most views first
    double share = 0;
    bool clear = false;
    std::vector<PlatformCount> byPlatform;
    std::optional<double> tiktokSearch;
};

struct BucketStat
{
    std::int64_t n = 0;
    std::optional<double> median;
    friend bool operator==(const BucketStat &, const BucketStat &) = default;
};

struct DayPattern
{
    std::array<BucketStat, 7> days; // Monday first
    double overall = 0;
    int best = 0;
    double ratio = 0;
    bool clear = false;
};

struct TimePattern
{
    std::array<BucketStat, 5> timeSlots; // morning, midday, afternoon, evening, night
    double overall = 0;
    int best = 0;
    double ratio = 0;
    bool clear = false;
    std::int64_t timed = 0;
    std::int64_t total = 0;
};

struct DayGroup
{
    std::int64_t days = 0;
    double before = 0;
    double during = 0;
    std::int64_t up = 0, down = 0, measured = 0;
    // During over before; 0 without a before.
    double lift() const { return before > 0 ? during / before : 0.0; }
};

struct BigQuiet
{
    double threshold = 0;
    DayGroup big;
    DayGroup quiet;
    std::int64_t measured = 0;
    bool clear = false;
};

struct KindLiftRow
{
    QString kind;
    std::int64_t events = 0;
    double before = 0;
    double during = 0;
    friend bool operator==(const KindLiftRow &, const KindLiftRow &) = default;
};

struct PlatformMedian
{
    std::int64_t count = 0;
    double median = 0;
};

PlatformRow platformRow(const PostsModel &model, const QString &platform, const std::vector<Post> &posts);
std::optional<PlatformPattern> platformPattern(const PostsModel &model);
QMap<QString, PlatformMedian> platformMedians(const QMap<QString, std::vector<Post>> &groups);
// The same straight from a list of posts, grouped by platform.
QMap<QString, PlatformMedian> platformMedians(const std::vector<Post> &posts);
std::optional<HitsPattern> hitsPattern(const PostsModel &model);
std::optional<DayPattern> dayPattern(const PostsModel &model);
// The slot of an hour (0 to 23): 5–10 morning, 11–13 midday, 14–16 afternoon, 17–20 evening, else night.
int timeSlotOfHour(int hour);
// An internet date-time with a zone ("2024-03-04T23:30:00Z", fractional seconds allowed), or nothing.
std::optional<QDateTime> parsePostedAt(const QString &text);
// The hour of the day (0 to 23) in `zone` at which each post went out, in order; none for a post without
// a readable time. The zone's offsets are read once for the span the posts cover.
std::vector<std::optional<int>> postedHours(const std::vector<Post> &posts, const QTimeZone &zone);
// Hours are read in `zone`, the user's own time zone.
std::optional<TimePattern> timePattern(const PostsModel &model, const QTimeZone &zone);
DayGroup dayGroup(const std::vector<const Event *> &events);
std::optional<BigQuiet> bigQuiet(const PostsModel &model);
std::vector<KindLiftRow> kindLifts(const PostsModel &model);
std::vector<TikTokSearchRow> topTikTokSearches(const PostsModel &model);

// Every pattern of one window, worked out once and shared by the sections that show them.
struct PostsFindings
{
    std::optional<PlatformPattern> platform;
    std::optional<HitsPattern> hits;
    std::optional<DayPattern> days;
    std::optional<TimePattern> times;
    std::optional<BigQuiet> bigQuiet;
    std::vector<KindLiftRow> kindLifts;
    std::vector<TikTokSearchRow> tiktokSearches;
    QMap<QString, PlatformMedian> platformMedians; // of the window's posts
    std::vector<const Post *> best; // the window's posts in the best order, pointing into the model
};
// The hours of the time-of-day pattern are read in `zone`.
PostsFindings postsFindings(const PostsModel &model, const QTimeZone &zone);

// The input of a block drawn from the period's model and its findings. Both are the page's own and
// outlive the block's use of them in setInput; they are made again whenever `generation` moves.
struct PostsFindingsInput
{
    quint64 generation = 0;
    const PostsModel *model = nullptr;
    const PostsFindings *findings = nullptr;
    friend bool operator==(const PostsFindingsInput &a, const PostsFindingsInput &b) { return a.generation == b.generation; }
};

} // namespace velmora::posts
