/*
 * Cuts a payload down to a window of days and answers the page's questions about it.
 * PostsModel::make first settles the window's last day, then its first, and copies the records
 * that fall inside; the sums, sorts and lookups below work on those copies. Days are strings
 * compared as text, and are parsed only where days are counted or shifted. The estimates run
 * parallel to the posts, one per index, and estimate() depends on that, so the two lists must not
 * be changed apart.
 */
#include "pages/posts/PostsModel.h"
#include "platform/Saturating.h"

#include "service/DayStrings.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace velmora::posts {

namespace {

// The longest day list a window holds: about eleven years.
constexpr std::int64_t kPostsMaxWindowDays = 4000;

// Both ends belong to the window. The text comparison is right only for days written so that text
// order is date order.
bool postsInWindow(const QString &day, const QString &first, const QString &last)
{
    return first <= day && day <= last;
}

} // namespace

// The switch covers every sort; the return after it answers for a value outside the enum.
QString postsSortRaw(PostsSort sort)
{
    switch (sort) {
    case PostsSort::best:
        return QStringLiteral("best");
    case PostsSort::newest:
        return QStringLiteral("newest");
    case PostsSort::views:
        return QStringLiteral("views");
    }
    return QStringLiteral("best");
}

// Tries each sort's own text, so the match is exact and reading and writing can't drift apart. A
// new sort has to join this list too, or its text reads back as nothing.
std::optional<PostsSort> postsSortFromRaw(QStringView raw)
{
    for (PostsSort sort : {PostsSort::best, PostsSort::newest, PostsSort::views}) {
        if (raw == postsSortRaw(sort))
            return sort;
    }
    return std::nullopt;
}

QString postsDayText(const QDate &day)
{
    return dayString(day);
}

// Moves by n days, backwards when n is negative: 1 March 2024 by -1 is 29 February. A day that
// can't be read, or a result before year 1, gives the day back unchanged rather than an error.
QString shiftDay(const QString &day, std::int64_t n)
{
    const std::optional<QDate> date = readDayStrict(day);
    if (!date)
        return day;
    const QDate moved = date->addDays(n);
    if (!moved.isValid() || moved.year() < 1)
        return day;
    return postsDayText(moved);
}

// Holds both ends, and is empty when either can't be read or `to` comes before `from`. The cap
// counts from `from`, so an overlong range loses its latest days.
QStringList dayRange(const QString &from, const QString &to)
{
    const std::optional<QDate> start = readDayStrict(from);
    const std::optional<QDate> end = readDayStrict(to);
    QStringList days;
    if (!start || !end)
        return days;
    for (QDate d = *start; d <= *end && days.size() < kPostsMaxWindowDays && d.isValid(); d = d.addDays(1))
        days.append(postsDayText(d));
    return days;
}

// Signed, and negative when `to` is earlier. An unreadable day gives 0, which a caller can't tell
// from the same day.
std::int64_t daysBetween(const QString &from, const QString &to)
{
    const std::optional<QDate> start = readDayStrict(from);
    const std::optional<QDate> end = readDayStrict(to);
    if (!start || !end)
        return 0;
    return start->daysTo(*end);
}

// Takes its own copy because the search reorders it. For 5, 1, 9, 3 the upper middle is 5, the
// largest before it is 3, and the median is 4.
std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    // Only the middle of the order matters: the upper middle value in place, the lower one the largest
    // of what falls before it.
    const std::size_t n = values.size();
    const auto middle = values.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (n % 2 == 1)
        return *middle;
    return (*std::max_element(values.begin(), middle) + *middle) / 2.0;
}

double postViews(const Post &post)
{
    return double(post.views.value_or(0));
}

// A post without an impact record and a record without an estimate both count as 0.
double estimateOf(const QMap<QString, PostImpact> &impact, const QString &postId)
{
    const auto it = impact.constFind(postId);
    return it == impact.constEnd() ? 0.0 : it->estimated.value_or(0.0);
}

QMap<QString, std::vector<Post>> postsByPlatform(const std::vector<Post> &posts)
{
    QMap<QString, std::vector<Post>> groups;
    for (const Post &post : posts)
        groups[post.platform].push_back(post);
    return groups;
}

PostsModel PostsModel::make(const Payload &payload, std::int64_t days, bool all, const QDate &today)
{
    const posts::GrowthData &growth = payload.growth;
    PostsModel model;

    if (!growth.days.empty()) {
        model.last = growth.days.back().date;
        // Walks back from the newest day to the last one with downloads, so trailing days at zero
        // don't end the window. If no day has any, the newest day stands. The days have to be in
        // order, oldest first.
        for (auto it = growth.days.rbegin(); it != growth.days.rend(); ++it) {
            if (it->downloads > 0) {
                model.last = it->date;
                break;
            }
        }
    } else {
        const QString todayText = postsDayText(today);
        std::optional<QString> latest;
        // Without download days, the newest post dated no later than today ends the window; posts
        // dated ahead are passed over, and with none left it is today.
        for (const Post &post : growth.posts) {
            if (post.postedOn <= todayText && (!latest || post.postedOn > *latest))
                latest = post.postedOn;
        }
        model.last = latest.value_or(todayText);
    }

    if (!all) {
        // The window counts its last day: 30 days up to 30 June start on 1 June. The window before
        // starts on 2 May and runs up to, but not including, 1 June, so it is 30 days as well.
        model.first = shiftDay(model.last, 1 - days);
        model.beforeFirst = shiftDay(model.last, 1 - 2 * days);
    } else {
        // Only days that read as days, and no further back than the day list reaches, so that one stray
        // date neither blanks the window nor pushes its end off the list.
        const bool anchored = readDayStrict(model.last).has_value();
        std::optional<QString> least;
        const auto consider = [&](const QString &candidate) {
            if (!readDayStrict(candidate))
                return;
            // A day 3999 days back still fits, as the range with both ends is then 4000 days, just
            // the cap of dayRange.
            if (anchored && daysBetween(candidate, model.last) > kPostsMaxWindowDays - 1)
                return;
            if (!least || candidate < *least)
                least = candidate;
        };
        for (const Post &post : growth.posts)
            consider(post.postedOn);
        // Only the front is looked at, here and for the download days, so both lists are taken to
        // be oldest first. The posts are all tried and may come in any order.
        if (growth.promoDays && !growth.promoDays->empty())
            consider(growth.promoDays->front().date);
        if (!growth.days.empty())
            consider(growth.days.front().date);
        // With no usable day, or none before a readable last day, the window is the last day
        // alone.
        model.first = least && (!anchored || *least < model.last) ? *least : model.last;
    }
    model.days = dayRange(model.first, model.last);

    // Each list is counted before it is filled, so that its records are copied once, not moved about as
    // the list grows.
    const auto inWindow = [&model](const QString &day) { return postsInWindow(day, model.first, model.last); };
    // The test runs twice per record, once to count and once to copy, so it must give the same
    // answer both times.
    const auto copyIf = [](const auto &from, auto &to, const auto &keep) {
        to.reserve(std::size_t(std::count_if(from.begin(), from.end(), keep)));
        for (const auto &record : from) {
            if (keep(record))
                to.push_back(record);
        }
    };
    copyIf(growth.posts, model.posts, [&inWindow](const Post &post) { return inWindow(post.postedOn); });
    // Filled in the order of model.posts, once that list is complete; slot i belongs to post i.
    model.estimates.reserve(model.posts.size());
    for (const Post &post : model.posts)
        model.estimates.push_back(growth.impact.isEmpty() ? 0.0 : estimateOf(growth.impact, post.id));
    // Set only for a window of a fixed length; with `all` there is no earlier window and the
    // "before" lists stay unset. A post on the first day belongs to the window, not to the one
    // before.
    if (model.beforeFirst) {
        std::vector<Post> before;
        const QString &from = *model.beforeFirst;
        copyIf(growth.posts, before, [&from, &model](const Post &post) { return from <= post.postedOn && post.postedOn < model.first; });
        model.postsBefore = std::move(before);
    }
    // Events of kind "release" are left out here; the releases come whole from the growth data
    // further down.
    copyIf(payload.campaigns.events, model.events,
           [&inWindow](const Event &event) { return event.kind != QLatin1String("release") && inWindow(event.date); });
    if (growth.promoDays) {
        for (const PromoDay &day : *growth.promoDays) {
            if (postsInWindow(day.date, model.first, model.last))
                model.promo.push_back(day);
        }
        if (model.beforeFirst) {
            std::vector<PromoDay> before;
            for (const PromoDay &day : *growth.promoDays) {
                if (*model.beforeFirst <= day.date && day.date < model.first)
                    before.push_back(day);
            }
            model.promoBefore = std::move(before);
        }
    }
    for (const Day &day : growth.days) {
        if (postsInWindow(day.date, model.first, model.last))
            model.downloadDays.push_back(day);
    }
    // Kept for all posts, not just the window's, so estimate() can also answer for a post from
    // elsewhere.
    model.impact = growth.impact;
    model.lifts = payload.campaigns.lifts.value_or(std::vector<KindLift>{});
    model.patterns = payload.campaigns.patterns;
    model.crowdingCount = payload.campaigns.crowding.size();
    model.keywordCount = payload.campaigns.keywordCount;
    model.tiktok = payload.tiktokSearches;
    model.releases = growth.releases;
    return model;
}

// Sorts pointers and copies each post once at the end. A given list that is empty gives an empty
// result; only a missing one falls back to the model's posts.
std::vector<Post> PostsModel::sortedPosts(PostsSort sort, const std::optional<std::vector<Post>> &given) const
{
    const std::vector<Post> &source = given ? *given : posts;
    std::vector<const Post *> refs;
    refs.reserve(source.size());
    for (const Post &post : source)
        refs.push_back(&post);
    std::vector<Post> list;
    list.reserve(source.size());
    for (const Post *post : sortedPostRefs(sort, refs))
        list.push_back(*post);
    return list;
}

std::vector<const Post *> PostsModel::sortedPostRefs(PostsSort sort) const
{
    std::vector<const Post *> refs;
    refs.reserve(posts.size());
    for (const Post &post : posts)
        refs.push_back(&post);
    return sortedPostRefs(sort, refs);
}

// Gives back the same pointers in a new order; none may be null. Posts that tie on every key keep
// the order they came in.
std::vector<const Post *> PostsModel::sortedPostRefs(PostsSort sort, const std::vector<const Post *> &source) const
{
    // Each post's keys are worked out once (days parsed, its estimate looked up), then the order is
    // sorted over them: the same order as comparing the posts themselves, in one pass over the list.
    struct Keys
    {
        bool settled = false;
        double estimate = 0;
        // Unknown saves stay at -1, so they rank below a known 0.
        double saves = -1;
        double views = 0;
    };
    std::vector<Keys> keys(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Post &post = *source[i];
        Keys &key = keys[i];
        key.views = posts::postViews(post);
        if (sort != PostsSort::best)
            continue;
        // Age is measured to the window's last day, not to today: with 10 June last, a post of 7
        // June is settled and one of 8 June is not. An unreadable date counts as age 0.
        key.settled = daysBetween(post.postedOn, last) >= 3;
        key.estimate = estimate(post);
        key.saves = post.latestStats && post.latestStats->saves ? *post.latestStats->saves : -1.0;
    }
    std::vector<std::size_t> order(source.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    switch (sort) {
    case PostsSort::best:
        // Settled posts come first whatever their figures, so one with an estimate of 0 still
        // stands above a two-day-old one with 500. Within each group the larger estimate, then
        // saves, then views wins.
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            const Keys &ka = keys[a];
            const Keys &kb = keys[b];
            if (ka.settled != kb.settled)
                return ka.settled;
            if (ka.estimate != kb.estimate)
                return ka.estimate > kb.estimate;
            if (ka.saves != kb.saves)
                return ka.saves > kb.saves;
            return ka.views > kb.views;
        });
        break;
    case PostsSort::newest:
        std::stable_sort(order.begin(), order.end(), [&source, &keys](std::size_t a, std::size_t b) {
            if (source[a]->postedOn != source[b]->postedOn)
                return source[a]->postedOn > source[b]->postedOn;
            return keys[a].views > keys[b].views;
        });
        break;
    case PostsSort::views:
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a].views > keys[b].views; });
        break;
    }
    std::vector<const Post *> list;
    list.reserve(order.size());
    for (const std::size_t i : order)
        list.push_back(source[i]);
    return list;
}

// No promo days gives nothing, which is kept apart from days whose views add up to 0.
std::optional<double> PostsModel::promoViews() const
{
    if (promo.empty())
        return std::nullopt;
    double sum = 0;
    for (const PromoDay &day : promo)
        sum += day.views;
    return sum;
}

std::optional<double> PostsModel::promoViewsBefore() const
{
    if (!promoBefore || promoBefore->empty())
        return std::nullopt;
    double sum = 0;
    for (const PromoDay &day : *promoBefore)
        sum += day.views;
    return sum;
}

double PostsModel::postViews() const
{
    double sum = 0;
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function for one post.
    for (const Post &post : posts)
        sum += posts::postViews(post);
    return sum;
}

// A post that lies in this model's own list is found by its address, so the third post reads
// estimates[2]; a copy or a foreign post is looked up by id. std::less is used because it orders
// unrelated pointers reliably, which a plain < does not promise.
double PostsModel::estimate(const Post &post) const
{
    const std::less<const Post *> before;
    if (estimates.size() == posts.size() && !posts.empty() && !before(&post, posts.data()) && before(&post, posts.data() + posts.size()))
        return estimates[std::size_t(&post - posts.data())];
    return estimateOf(impact, post.id);
}

double PostsModel::estimatedDownloads() const
{
    double sum = 0;
    for (const Post &post : posts)
        sum += estimate(post);
    return sum;
}

double PostsModel::searchViews() const
{
    double sum = 0;
    for (const PromoDay &day : promo)
        sum += day.searchViews.value_or(0.0);
    return sum;
}

std::vector<PlatformViews> PostsModel::viewsByPlatform() const
{
    QMap<QString, double> totals;
    for (const PromoDay &day : promo) {
        if (!day.byPlatform)
            continue;
        for (auto it = day.byPlatform->cbegin(); it != day.byPlatform->cend(); ++it)
            totals[it.key()] += it.value();
    }
    // A platform that has posts but no promo views is still listed, with 0.
    for (const Post &post : posts) {
        if (!totals.contains(post.platform))
            totals.insert(post.platform, 0.0);
    }
    std::vector<PlatformViews> list;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        list.push_back({it.key(), it.value()});
    // The map is ordered by key, so a stable sort leaves equal views in key order.
    std::stable_sort(list.begin(), list.end(), [](const PlatformViews &a, const PlatformViews &b) { return a.views > b.views; });
    return list;
}

// An event that lists the post by id wins over any event of the same day, which is why the first
// loop finishes before the second starts. The pointer leads into events and lasts as long as that
// list is unchanged; null means no match.
const Event *PostsModel::eventForPost(const Post &post) const
{
    for (const Event &event : events) {
        for (const posts::CampaignPost &listed : event.posts) {
            if (listed.id == post.id)
                return &event;
        }
    }
    for (const Event &event : events) {
        if (event.date == post.postedOn && event.kind == QLatin1String("post"))
            return &event;
    }
    return nullptr;
}

// Counts the post itself when it is one of the model's, so 1 then means it was alone that day.
std::int64_t PostsModel::sameDayCount(const Post &post) const
{
    return std::count_if(posts.begin(), posts.end(), [&post](const Post &other) { return other.postedOn == post.postedOn; });
}

// Entering counts as a move up and dropping out as a move down: up 3 and entered 1 in one group,
// up 2 in another, make 6. The sums stop at the limit instead of wrapping round.
EventMoves eventMoves(const Event &event)
{
    EventMoves moves;
    for (const posts::KeywordGroup *group : {&event.niche, &event.crowded, &event.unclassified}) {
        moves.up = saturatedSum(moves.up, saturatedSum(group->during.up, group->during.entered));
        moves.down = saturatedSum(moves.down, saturatedSum(group->during.down, group->during.dropped));
        moves.measured = saturatedSum(moves.measured, group->during.measured);
    }
    return moves;
}

std::optional<Lift> downloadsLift(const Event &event)
{
    if (!event.lift)
        return std::nullopt;
    for (const Lift &lift : *event.lift) {
        if (lift.key == QLatin1String("downloads")) {
            // The first "downloads" entry decides. If either of its sides is missing there is no
            // lift, and later entries are not tried.
            if (lift.before && lift.during)
                return lift;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace velmora::posts
