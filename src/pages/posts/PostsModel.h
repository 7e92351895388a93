#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The posts analysis of one period: the marketing payload cut to a window of days that ends on the
// latest day with downloads, with a comparison window of the same length just before it. Day strings stay
// text; all day arithmetic is on calendar days (UTC), so a day string means the same day everywhere.
namespace velmora::posts {

enum class PostsSort { best, newest, views };
QString postsSortRaw(PostsSort sort);
std::optional<PostsSort> postsSortFromRaw(QStringView raw);

QString postsDayText(const QDate &day);
// The day moved by n days; the text unchanged when it is no day.
QString shiftDay(const QString &day, std::int64_t n);
// Every day from `from` to `to`, at most 4000; empty when either is no day or from is after to.
QStringList dayRange(const QString &from, const QString &to);
// Whole days from `from` to `to`; 0 when either is no day.
std::int64_t daysBetween(const QString &from, const QString &to);
std::optional<double> median(std::vector<double> values);

// A post's views; a post without a count has 0.
double postViews(const Post &post);
// The estimate of the post's impact entry; 0 without one.
double estimateOf(const QMap<QString, PostImpact> &impact, const QString &postId);

// Posts per platform, each list in input order.
QMap<QString, std::vector<Post>> postsByPlatform(const std::vector<Post> &posts);

struct EventMoves
{
    std::int64_t up = 0, down = 0, measured = 0;
    friend bool operator==(const EventMoves &, const EventMoves &) = default;
};

struct PlatformViews
{
    QString platform;
    double views = 0;
};

struct PostsModel
{
    QString first;
    QString last;
    QStringList days;
    std::optional<QString> beforeFirst;
    std::vector<Post> posts;
    // Each window post's estimate, in the order of `posts`: looked up once when the model is made.
    std::vector<double> estimates;
    std::optional<std::vector<Post>> postsBefore;
    std::vector<Event> events;
    QMap<QString, PostImpact> impact;
    std::vector<PromoDay> promo;
    std::optional<std::vector<PromoDay>> promoBefore;
    std::vector<Day> downloadDays;
    std::vector<KindLift> lifts;
    std::vector<Pattern> patterns;
    std::int64_t crowdingCount = 0;
    std::optional<std::int64_t> keywordCount;
    std::optional<TikTokSearches> tiktok;
    std::vector<GrowthRelease> releases;

    // `days` is the window's length (7, 30, 90, 365); `all` takes the whole history instead. `today` is the
    // current UTC day, read only when the payload has no growth days.
    static PostsModel make(const Payload &payload, std::int64_t days, bool all, const QDate &today);

    // The given posts in the order; the window's posts when none are given. "Best" puts settled posts
    // first, then the bigger estimate (when any post has an impact entry), saves, views.
    std::vector<Post> sortedPosts(PostsSort sort, const std::optional<std::vector<Post>> &posts = std::nullopt) const;
    // The same order over posts held elsewhere (the window's when none are given), without copying them.
    std::vector<const Post *> sortedPostRefs(PostsSort sort) const;
    std::vector<const Post *> sortedPostRefs(PostsSort sort, const std::vector<const Post *> &posts) const;

    std::optional<double> promoViews() const;
    std::optional<double> promoViewsBefore() const;
    double postViews() const;
    // The estimate of the post's impact entry, 0 without one: the window's posts read it from
    // `estimates`, any other post (or a model filled by hand) looks it up in `impact`.
    double estimate(const Post &post) const;
    double estimatedDownloads() const;
    double searchViews() const;
    // Every platform of the promo days and the posts, most views first.
    std::vector<PlatformViews> viewsByPlatform() const;

    // The event that lists the post, else the "post" event of its day.
    const Event *eventForPost(const Post &post) const;
    std::int64_t sameDayCount(const Post &post) const;
};

EventMoves eventMoves(const Event &event);
// The event's first "downloads" lift when it has both before and during.
std::optional<Lift> downloadsLift(const Event &event);

} // namespace velmora::posts
