/*
 * Writes the insight cards' headlines, details, bars and button from a window's model and its
 * findings. summaryCards asks one builder per card and joins the results in a fixed order, while
 * noPostsCards pairs a plain notice with the same do-this-next card. A builder that has nothing to
 * show returns no value and its card is left out; the why and do-this-next builders return a card
 * in every case. Those two try the findings from the strongest case down and return at the first
 * clear one, both starting with platform and then hits, so the advice follows the reason given.
 */
#include "pages/posts/PostsInsightCards.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "pages/posts/MarketingTexts.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace velmora::posts {

namespace {

QString postsGrouped(double value)
{
    return wholeNumberText(value);
}

// Marks the number as an estimate: 41 reads "~41". A value with no whole number to show becomes a
// dash.
QString postsTilde(double value)
{
    const std::optional<std::int64_t> whole = roundedWhole(value);
    return whole ? QStringLiteral("~") + groupedIntegerText(*whole) : text::dash;
}

// A post may belong to several apps, and the tag shows the first of them. Without parts there are
// no apps to tell apart, so there is no tag.
std::optional<TrackedApp> postsTagApp(const Post &post, const PostsParts &parts)
{
    if (parts.empty())
        return std::nullopt;
    const QList<TrackedApp> apps = postApps(post, parts);
    if (apps.isEmpty())
        return std::nullopt;
    return apps.first();
}

// Prefers posts with a download lift and falls back to views when no post has one. Returns nothing
// when the post with the most views has no count above zero either.
std::optional<PostsInsight> postsBestPostCard(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts)
{
    const std::vector<const Post *> &best = findings.best;
    // The posts with a lift, in the best order, each with its estimate looked up once.
    struct Lifted
    {
        const Post *post;
        double estimate;
        std::size_t rank; // place in the best order
    };
    std::vector<Lifted> selected;
    for (std::size_t i = 0; i < best.size(); ++i) {
        // Less than half a download does not count as a lift. The index is kept as the rank
        // because the bars are sorted anew below.
        if (const double estimate = model.estimate(*best[i]); estimate >= 0.5)
            selected.push_back({best[i], estimate, i});
    }
    PostsInsight card{InsightKind::good, QStringLiteral("Best post"), {}, {}, {}, {}, {}, {}};
    if (!selected.empty()) {
        // The headline takes the first post in the best order, which need not be the one with the
        // biggest estimate, so the first bar can name another post.
        const Post &top = *selected.front().post;
        card.headline = shortTitle(top.title, 64);
        // The total is the whole model's estimate, not the sum of the four bars below.
        card.detail = postsTilde(selected.front().estimate) + QStringLiteral(" of the ") + postsTilde(model.estimatedDownloads())
                      + QStringLiteral(" extra downloads. ") + platformLabel(top.platform) + QStringLiteral(", ")
                      + dayText(top.postedOn) + QStringLiteral(".");
        card.tagApp = postsTagApp(top, parts);
        // The four biggest estimates; equal ones keep the best order.
        std::vector<Lifted> byEstimate = selected;
        // partial_sort needs its middle inside the range, so the count stops at the number of
        // posts when there are fewer than four.
        const auto shown = std::ptrdiff_t(std::min<std::size_t>(byEstimate.size(), 4));
        std::partial_sort(byEstimate.begin(), byEstimate.begin() + shown, byEstimate.end(), [](const Lifted &a, const Lifted &b) {
            if (a.estimate != b.estimate)
                return a.estimate > b.estimate;
            // partial_sort does not keep the order of equal elements by itself; the rank settles
            // ties.
            return a.rank < b.rank;
        });
        byEstimate.resize(std::size_t(shown));
        // The biggest estimate fills its bar: 40 and 20 give shares of 1 and 0.5. The floor of 1
        // keeps a lone estimate of 0.6 at 0.6 of the width instead of a full bar.
        const double scale = std::max(1.0, byEstimate.front().estimate);
        for (const Lifted &lifted : byEstimate)
            card.bars.push_back({lifted.estimate / scale, postsTilde(lifted.estimate), lifted.post->title, 2, std::nullopt, 1.0, true, 110});
        return card;
    }
    const std::vector<const Post *> byViews = model.sortedPostRefs(PostsSort::views);
    // Besides deciding whether there is a card, this keeps the divisor of the bar shares below
    // above zero.
    if (byViews.empty() || !byViews.front()->views || *byViews.front()->views <= 0)
        return std::nullopt;
    const Post &top = *byViews.front();
    card.headline = shortTitle(top.title, 64);
    card.detail = compactNumber(postViews(top)) + QStringLiteral(" views. No download lift yet.");
    card.tagApp = postsTagApp(top, parts);
    for (std::size_t i = 0; i < byViews.size() && i < 4; ++i) {
        const Post &post = *byViews[i];
        // Shares are taken against the top post: 900 views beside 1200 give 0.75.
        card.bars.push_back({postViews(post) / postViews(top), compactNumber(postViews(post)), post.title, 2, std::nullopt, 1.0, true, 110});
    }
    return card;
}

// Takes the first clear finding in this order: platform, hits, weekday, time of day, big against
// quiet days. With none clear it only states how many posts and post days there are.
PostsInsight postsWhyCard(const PostsModel &model, const PostsFindings &findings)
{
    PostsInsight card{InsightKind::neutral, QStringLiteral("Why"), {}, {}, {}, {}, {}, {}};
    const double total = model.estimatedDownloads();
    if (const std::optional<PlatformPattern> &platform = findings.platform; platform && platform->clear) {
        // A copy, so that cutting it to three rows leaves the findings as they were. A clear
        // pattern must have at least one row, as the first is read without a check.
        std::vector<PlatformRow> rows = platform->rows;
        if (rows.size() > 3)
            rows.resize(3);
        double maxDownloads = 0, maxViews = 0;
        bool sameCount = true;
        for (const PlatformRow &row : rows) {
            maxDownloads = std::max(maxDownloads, row.downloads);
            maxViews = std::max(maxViews, row.views);
            sameCount = sameCount && row.posts == rows.front().posts;
        }
        // Claims downloads only when there is a lift to share out and no shown platform beats the
        // first row. With rows of 30 and 12 and a total of 45 it reads "brought 30 of ~45"; if the
        // second row had 31, the headline would turn to views a post.
        if (total >= 0.5 && rows.front().downloads >= maxDownloads) {
            card.headline = platformLabel(rows.front().platform) + QStringLiteral(" brought ") + postsGrouped(rows.front().downloads)
                            + QStringLiteral(" of ") + postsTilde(total);
        } else {
            card.headline = platformLabel(rows.front().platform) + QStringLiteral(" gets ") + multipleText(1, platform->ratio)
                            + QStringLiteral(" the views a post");
        }
        // Equal counts make one short sentence; otherwise each platform's count is listed, as in
        // "4 on" one and "2 on" the next. Only the rows kept above are compared.
        if (sameCount) {
            card.detail = plainIntegerText(rows.front().posts) + QStringLiteral(" posts on each platform.");
        } else {
            QStringList parts;
            for (const PlatformRow &row : rows)
                parts << plainIntegerText(row.posts) + QStringLiteral(" on ") + platformLabel(row.platform);
            card.detail = parts.join(QStringLiteral(", ")) + QStringLiteral(".");
        }
        // The floors keep the divisors above zero. With a largest value of 0.2 downloads the bar
        // is 0.4 wide, not full.
        const double downloadsScale = std::max(0.5, rows.empty() ? 1.0 : maxDownloads);
        const double viewsScale = std::max(1.0, rows.empty() ? 1.0 : maxViews);
        // Download bars come first and are left out without a lift, where they would be next to
        // nothing; the view bars follow in either case.
        if (total >= 0.5) {
            for (const PlatformRow &row : rows)
                card.bars.push_back({row.downloads / downloadsScale, postsTilde(row.downloads),
                                     platformLabel(row.platform) + QStringLiteral(" downloads"), 1, std::nullopt, 1.0, false, 116});
        }
        for (const PlatformRow &row : rows)
            card.bars.push_back({row.views / viewsScale, compactNumber(row.views), platformLabel(row.platform) + QStringLiteral(" views"), 1,
                                 std::nullopt, 1.0, false, 116});
        return card;
    }
    if (const std::optional<HitsPattern> &hits = findings.hits; hits && hits->clear && !hits->hits.empty()) {
        card.headline = plainIntegerText(std::int64_t(hits->hits.size())) + QStringLiteral(" hits brought ") + percentText(hits->share)
                        + QStringLiteral(" of views");
        card.detail = QStringLiteral("Each has 5x or more its platform's median views.");
        // The first hit sets the scale for up to three bars, while the headline counts all the
        // hits.
        const double scale = std::max(1.0, postViews(hits->hits.front()));
        for (std::size_t i = 0; i < hits->hits.size() && i < 3; ++i) {
            const Post &hit = hits->hits[i];
            card.bars.push_back({postViews(hit) / scale, compactNumber(postViews(hit)), hit.title, 1, std::nullopt, 1.0, false, 116});
        }
        return card;
    }
    if (const std::optional<DayPattern> &days = findings.days; days && days->clear) {
        // One index picks both the bucket and its name, so the buckets must be in the same order
        // as weekdayNames.
        const BucketStat &best = days->days[std::size_t(days->best)];
        const QString name = weekdayNames().at(days->best);
        card.headline = name + QStringLiteral(" posts get ") + multipleText(1, days->ratio) + QStringLiteral(" the views");
        card.detail = plainIntegerText(best.n) + QStringLiteral(" ") + name + QStringLiteral(" posts, median ")
                      + compactNumber(best.median.value_or(0)) + QStringLiteral(" views. All posts: ") + compactNumber(days->overall)
                      + QStringLiteral(".");
        return card;
    }
    if (const std::optional<TimePattern> &times = findings.times; times && times->clear) {
        // The same index reads the slot, its name and its hours, so the three lists must keep one
        // order.
        const BucketStat &best = times->timeSlots[std::size_t(times->best)];
        card.headline = timeSlotNames().at(times->best) + QStringLiteral(" posts get ") + multipleText(1, times->ratio)
                        + QStringLiteral(" the views");
        card.detail = plainIntegerText(best.n) + QStringLiteral(" posts ") + timeSlotHours().at(times->best) + QStringLiteral(", median ")
                      + compactNumber(best.median.value_or(0)) + QStringLiteral(" views. Posts with a time: ")
                      + compactNumber(times->overall) + QStringLiteral(".");
        return card;
    }
    if (const std::optional<BigQuiet> &days = findings.bigQuiet; days && days->clear) {
        card.headline = QStringLiteral("Big post days lift downloads more");
        card.detail = multipleText(2, days->big.lift()) + QStringLiteral(" on ") + plainIntegerText(days->big.days)
                      + QStringLiteral(" big days, ") + multipleText(2, days->quiet.lift()) + QStringLiteral(" on ")
                      + plainIntegerText(days->quiet.days) + QStringLiteral(" quiet days.");
        return card;
    }
    // Several posts on one date make one post day: five posts over three dates read "5 posts, 3
    // post days."
    QSet<QString> postDays;
    for (const Post &post : model.posts)
        postDays.insert(post.postedOn);
    const auto n = std::int64_t(model.posts.size());
    const auto d = std::int64_t(postDays.size());
    card.headline = QStringLiteral("No pattern yet");
    card.detail = plainIntegerText(n) + QStringLiteral(" ") + plural(n, QStringLiteral("post"), QStringLiteral("posts")) + QStringLiteral(", ")
                  + plainIntegerText(d) + QStringLiteral(" post ") + plural(d, QStringLiteral("day"), QStringLiteral("days")) + QStringLiteral(".");
    return card;
}

// Sums each app's views over the window, from its daily figures where there are some and otherwise
// from its posts. No card without parts, or when no app has views.
std::optional<PostsInsight> postsByAppCard(const PostsModel &model, const PostsParts &parts)
{
    if (parts.empty())
        return std::nullopt;
    std::vector<double> views;
    for (const PostsPart &part : parts) {
        const std::vector<PromoDay> promo = part.data.growth.promoDays.value_or(std::vector<PromoDay>{});
        double sum = 0;
        // Tells an app whose days in the window sum to zero from one without such days; only the
        // latter falls back to its posts.
        bool inWindow = false;
        for (const PromoDay &day : promo) {
            if (model.first <= day.date && day.date <= model.last) {
                sum += day.views;
                inWindow = true;
            }
        }
        if (!inWindow) {
            // The window's posts are matched to the app by id, so a post that is in several apps
            // counts in full for each.
            QSet<QString> own;
            for (const Post &post : part.data.growth.posts)
                own.insert(post.id);
            for (const Post &post : model.posts) {
                if (own.contains(post.id))
                    sum += postViews(post);
            }
        }
        views.push_back(sum);
    }
    std::size_t top = 0;
    for (std::size_t i = 1; i < views.size(); ++i) {
        // Strictly greater, so the first app wins a tie.
        if (views[i] > views[top])
            top = i;
    }
    // Written as a negation so that a sum that is not a number also gives no card.
    if (!(views[top] > 0))
        return std::nullopt;
    PostsInsight card{InsightKind::neutral, QStringLiteral("By app"), {}, {}, {}, {}, {}, {}};
    card.headline = shortAppName(parts[top].app.name) + QStringLiteral(": ") + compactNumber(views[top]) + QStringLiteral(" views");
    const double scale = std::max(1.0, views[top]);
    // views was filled in the order of parts, so one index serves both. The bar starts with the
    // app's tag, hence the empty text, and the app's place sets its shade.
    for (std::size_t i = 0; i < parts.size(); ++i)
        card.bars.push_back({views[i] / scale, compactNumber(views[i]), {}, 1, parts[i].app, appShadeOpacity(qsizetype(i)), false, 96});
    return card;
}

// Tries a clear platform, then clear hits, then the best post once there are more than three, and
// at last asks for a new post.
PostsInsight postsDoThisNextCard(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts)
{
    PostsInsight card{InsightKind::doThis, QStringLiteral("Do this next"), {}, {}, {}, {}, {}, {}};
    const std::vector<const Post *> &best = findings.best;
    // Sets the button, its post and the tag together, so the tag names the app of the post that
    // opens.
    const auto openPost = [&](const Post &post) {
        card.button = QStringLiteral("Open post");
        card.buttonPost = post;
        card.tagApp = postsTagApp(post, parts);
    };
    if (const std::optional<PlatformPattern> &platform = findings.platform; platform && platform->clear) {
        const QString key = platform->rows.front().platform;
        card.headline = QStringLiteral("Post the next one on ") + platformLabel(key) + QStringLiteral(" first");
        // best is in order of merit, so the first match is the best post on that platform. Without
        // a match the button stays but carries no post.
        const auto it = std::find_if(best.begin(), best.end(), [&key](const Post *post) { return post->platform == key; });
        if (it != best.end()) {
            const Post &closest = **it;
            QString detail = QStringLiteral("Closest to copy: ") + shortTitle(closest.title, 64);
            if (closest.latestStats && closest.latestStats->saves) {
                const double saves = std::trunc(*closest.latestStats->saves);
                // A double outside the range of int64 must not be cast to it. The limit lies just
                // under the largest int64, and a value that is not a number fails the test too, so
                // both show a dash. Saves of 1234.9 are cut to 1234.
                detail += QStringLiteral(", ") + (std::fabs(saves) < 9.2e18 ? groupedIntegerText(std::int64_t(saves)) : text::dash)
                          + QStringLiteral(" saves");
            }
            card.detail = detail + QStringLiteral(".");
            openPost(closest);
        } else {
            card.button = QStringLiteral("Open post");
        }
        return card;
    }
    if (const std::optional<HitsPattern> &hits = findings.hits; hits && hits->clear && !hits->hits.empty()) {
        const Post &hit = hits->hits.front();
        const double platformMedian = findings.platformMedians.value(hit.platform).median;
        card.headline = QStringLiteral("Remake ") + shortTitle(hit.title, 48);
        QString detail = compactNumber(postViews(hit)) + QStringLiteral(" views");
        // Guards the division: 12000 views over a median of 1500 read "8x its platform's median.",
        // and without a median above zero the sentence ends after the views.
        if (platformMedian > 0)
        {
            const std::optional<std::int64_t> times = roundedWhole(postViews(hit) / platformMedian);
            detail += QStringLiteral(", ") + (times ? plainIntegerText(*times) : text::dash) + QStringLiteral("x its platform's median.");
        }
        else
            detail += QStringLiteral(".");
        card.detail = detail;
        openPost(hit);
        return card;
    }
    // From four posts on, the best one is worth naming. The best list must not be empty here, as
    // its first entry is read without a check.
    if (model.posts.size() > 3) {
        const Post &top = *best.front();
        const double estimate = model.estimate(top);
        card.headline = QStringLiteral("Remake ") + shortTitle(top.title, 48);
        card.detail = estimate >= 0.5 ? QStringLiteral("Your best post in these days, ") + postsTilde(estimate) + QStringLiteral(" extra downloads.")
                                      : QStringLiteral("Your best post in these days.");
        openPost(top);
        return card;
    }
    // At most three posts get here, and the button carries no post to open.
    const auto n = std::int64_t(model.posts.size());
    card.headline = QStringLiteral("Log a post");
    card.detail = n > 0 ? plainIntegerText(n) + QStringLiteral(" in these days so far.") : QStringLiteral("None in these days yet.");
    card.button = QStringLiteral("Log a post");
    return card;
}

} // namespace

// The order of the calls is the order of the cards. Why and do-this-next are in every result, so
// there are two to four cards.
std::vector<PostsInsight> summaryCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts)
{
    std::vector<PostsInsight> cards;
    if (auto best = postsBestPostCard(model, findings, parts))
        cards.push_back(std::move(*best));
    cards.push_back(postsWhyCard(model, findings));
    if (auto byApp = postsByAppCard(model, parts))
        cards.push_back(std::move(*byApp));
    cards.push_back(postsDoThisNextCard(model, findings, parts));
    return cards;
}

std::vector<PostsInsight> summaryCards(const PostsModel &model, const PostsParts &parts)
{
    // The time zone is read at each call; a caller that already has the findings should use the
    // other overload and spare the work.
    return summaryCards(model, postsFindings(model, QTimeZone::systemTimeZone()), parts);
}

std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts)
{
    PostsInsight none{InsightKind::neutral, QStringLiteral("Posts"), QStringLiteral("No posts in these days"),
                      QStringLiteral("Post views here come from older posts."), {}, {}, {}, {}};
    // The second card is the usual advice, which with no posts and no clear pattern comes down to
    // "Log a post".
    return {none, postsDoThisNextCard(model, findings, parts)};
}

std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsParts &parts)
{
    return noPostsCards(model, postsFindings(model, QTimeZone::systemTimeZone()), parts);
}

} // namespace velmora::posts
