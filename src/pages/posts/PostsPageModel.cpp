/*
 * Turns the posts model and the optional stage numbers into what the page shows: the views figure
 * and its change, the headline's caption and sentence, and the four tiles. It also groups posts by
 * day, orders platforms by count and finds the apps a post belongs to. The functions keep no state
 * and get everything through their arguments. Views come from the stage where it has a figure,
 * then from the promo days, and for the plain text last from the posts themselves; headline and
 * tile share viewsText and viewsChange, so they show the same number.
 */
#include "pages/posts/PostsPageModel.h"

#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/PostsFolds.h"
#include "pages/shared/DashboardAddress.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "platform/Saturating.h"

#include <QSet>

#include <algorithm>

namespace velmora::posts {

namespace {

// Null without stage numbers, so callers test the row before they read its value.
const overview::OverviewFunnelModel::Row *postsStageRow(const StageNumbers *stage)
{
    return stage ? stage->model.row(FunnelStep::posts) : nullptr;
}

} // namespace

// A period without a day count becomes days 0 with `all` set, which makes the model take the whole
// history. A period of 30 days gives 30 and false.
PostsPeriod postsPeriod(OverviewPeriod period)
{
    const std::optional<int> days = overviewPeriodDays(period);
    return {period, days.value_or(0), !days, overviewPeriodTitle(period), overviewPeriodBeforePhrase(period)};
}

// Tries three sources in turn. A dash from the stage counts as no figure and falls through, while
// a promo sum of 0 is a figure and is shown, because only an empty optional moves on to the posts'
// own views.
QString viewsText(const PostsModel &model, const StageNumbers *stage)
{
    if (stage) {
        if (const std::optional<QString> value = stageValueText(*stage, FunnelStep::posts); value && *value != text::dash)
            return *value;
    }
    if (const std::optional<double> promo = model.promoViews())
        return overview::formatCompactCount(*promo);
    return overview::formatCompactCount(model.postViews());
}

// Gives nothing for a period without a comparison phrase. The stage's own change is preferred, as
// it belongs to the figure viewsText shows; a stage row without a value or a change text leaves
// the promo days to answer.
std::optional<ChangeResult> viewsChange(const PostsModel &model, const PostsPeriod &period, const StageNumbers *stage, bool appendPhrase)
{
    if (!period.comparison)
        return std::nullopt;
    if (const auto *row = postsStageRow(stage); row && row->value) {
        if (const auto change = row->changeText()) {
            using Tone = overview::OverviewFunnelModel::Tone;
            // The flag is empty for a neutral tone, true for up and false for the remaining tones.
            ChangeResult result{change->text, change->tone == Tone::neutral ? std::nullopt : std::optional<bool>(change->tone == Tone::up)};
            // The phrase is added only to a text that begins with an up or down mark; any other
            // text stands without "vs".
            if (appendPhrase && (result.text.startsWith(text::up) || result.text.startsWith(text::down)))
                result.text += QStringLiteral(" vs ") + *period.comparison;
            return result;
        }
    }
    const std::optional<double> before = model.promoViewsBefore();
    const std::optional<double> now = model.promoViews();
    std::optional<double> fraction;
    // Views of 200 before and 250 now give 0.25. A missing side or an earlier sum of 0 leaves the
    // fraction empty, which also keeps the division away from zero.
    if (before && now && *before > 0)
        fraction = (*now - *before) / *before;
    return changeText(fraction, appendPhrase ? QStringLiteral("vs ") + *period.comparison : QString(), true);
}

// The dates are those of the model's window, which ends on the latest day with downloads and so
// may end before today.
QString headlineCaption(const PostsModel &model, const PostsPeriod &period)
{
    return period.phrase + QStringLiteral(" \u00B7 ") + rangeText(model.first, model.last);
}

// Continues the figure in the headline, which is why it starts in lower case with "post views". It
// splits the total into new and older posts if a total is known, and otherwise names just the
// number of new posts.
QString headlineSentence(const PostsModel &model, const StageNumbers *stage, std::size_t partCount)
{
    const auto n = std::int64_t(model.posts.size());
    const QString noun = plural(n, QStringLiteral("new post"), QStringLiteral("new posts"));
    const QString apps = partCount > 0 ? QStringLiteral(" for ") + plainIntegerText(std::int64_t(partCount)) + QStringLiteral(" apps") : QString();
    std::optional<double> total;
    // Uses the stage's raw value, not its text, because the split below has to calculate with it.
    if (const auto *row = postsStageRow(stage); row && row->value)
        total = row->value;
    else
        total = model.promoViews();
    if (!total)
        return QStringLiteral("post views") + apps + QStringLiteral(" on ") + plainIntegerText(n) + QStringLiteral(" ") + noun;
    if (n == 0)
        return QStringLiteral("post views") + apps + QStringLiteral(", all on older posts");
    // The posts' own counts can exceed the total, so both parts are clamped. A total of 1000 with
    // 300 on new posts gives 300 and 700; with 1200 on new posts it gives 1000 and 0, never a
    // negative rest.
    const double fresh = std::min(model.postViews(), *total);
    const double older = std::max(0.0, *total - fresh);
    QString sentence = QStringLiteral("post views") + apps + QStringLiteral(": ") + overview::formatCompactCount(fresh) + QStringLiteral(" on ")
                       + plainIntegerText(n) + QStringLiteral(" ") + noun;
    // A rest below half a view, such as 0.3 left by fractional counts, isn't worth a clause of its
    // own.
    if (older >= 0.5)
        sentence += QStringLiteral(", ") + overview::formatCompactCount(older) + QStringLiteral(" on older posts");
    return sentence;
}

// Builds the tiles in the order views, posts, lift, ranks. The first three carry a spark line with
// one value per day of the window; the ranks tile has none and shows its up and down counts
// instead.
std::vector<GrowthTile> postsTiles(const PostsModel &model, const PostsPeriod &period, const StageNumbers *stage)
{
    // Each day's posts, pointing into the model.
    QHash<QString, std::vector<const Post *>> byDay;
    for (const Post &post : model.posts)
        byDay[post.postedOn].push_back(&post);
    // Several promo rows can share a date, so their views are added up per day.
    QHash<QString, double> promoByDay;
    for (const PromoDay &day : model.promo)
        promoByDay[day.date] += day.views;
    std::vector<std::optional<double>> viewsSpark, postsSpark, liftSpark;
    // A named empty list lets the reference in the loop bind to either side; with a temporary
    // there, each day's list would be copied.
    const std::vector<const Post *> none;
    // Walks the window's days and not the days with posts, so a day without posts still adds its 0
    // and the three lines stay equally long.
    for (const QString &day : model.days) {
        const auto found = byDay.constFind(day);
        const std::vector<const Post *> &posts = found == byDay.constEnd() ? none : *found;
        double views = 0, lift = 0;
        for (const Post *post : posts) {
            views += postViews(*post);
            lift += model.estimate(*post);
        }
        // One source serves the whole line: once the model has any promo days, a day missing from
        // them counts as 0 and isn't filled from its posts.
        viewsSpark.push_back(model.promo.empty() ? views : promoByDay.value(day));
        postsSpark.push_back(double(posts.size()));
        liftSpark.push_back(lift);
    }
    const DynamicColor step = funnelStepColor(FunnelStep::posts);
    const DynamicColor stepTint = funnelStepTint(FunnelStep::posts);
    const auto n = std::int64_t(model.posts.size());

    GrowthTile views{QStringLiteral("views"), QStringLiteral("Views"), viewsText(model, stage), viewsChange(model, period, stage, false),
                     std::nullopt, viewsSpark, QStringLiteral("eye"), step, stepTint, false, std::nullopt, true, std::nullopt};

    std::optional<ChangeResult> postsDelta;
    // Needs the earlier posts too, as an absent list isn't the same as an empty one. With 5 posts
    // now and 3 before, the difference is 2.
    if (period.comparison && model.postsBefore)
        postsDelta = countChangeText(n - std::int64_t(model.postsBefore->size()), QString(), true);
    GrowthTile posts{QStringLiteral("posts"), QStringLiteral("New posts"), plainIntegerText(n), postsDelta, std::nullopt, postsSpark,
                     QStringLiteral("square.and.pencil"), step, stepTint, false, std::nullopt, true, std::nullopt};

    std::int64_t downloads = 0;
    // Added through saturatedSum, since overflow of a plain signed sum would be undefined.
    for (const Day &day : model.downloadDays)
        downloads = saturatedSum(downloads, day.downloads);
    GrowthTile lift{QStringLiteral("lift"), QStringLiteral("Download lift"), estimateText(model.estimatedDownloads()), std::nullopt,
                    QStringLiteral("of ") + groupedIntegerText(downloads) + QStringLiteral(" downloads"), liftSpark,
                    QStringLiteral("arrow.down.circle"), funnelStepColor(FunnelStep::downloads), funnelStepTint(FunnelStep::downloads), false,
                    QStringLiteral("Extra downloads estimated from link and chart traffic after each post"), true, std::nullopt};

    // With 4 climbed, 1 slipped and one post day this reads "4 up, 1 down" and "searches, after 1
    // post day". Without events the note says that no post days were measured, and the counts are
    // left empty so they don't pass for a measured zero.
    const MovedSearches moved = movedSearches(model);
    const auto climbed = std::int64_t(moved.climbed.size());
    const auto slipped = std::int64_t(moved.slipped.size());
    const bool hasEvents = !model.events.empty();
    const std::int64_t d = postDayCount(model);
    GrowthTile ranks{QStringLiteral("ranks"), QStringLiteral("Rank moves"),
                     plainIntegerText(climbed) + QStringLiteral(" up, ") + plainIntegerText(slipped) + QStringLiteral(" down"), std::nullopt,
                     hasEvents ? QStringLiteral("searches, after ") + plainIntegerText(d) + QStringLiteral(" post ")
                                     + plural(d, QStringLiteral("day"), QStringLiteral("days"))
                               : QStringLiteral("no measured post days"),
                     {}, QStringLiteral("trophy"), RDColor::accent, RDColor::accentSoft, false,
                     QStringLiteral("Searches that climbed or slipped in the 3 days after a post day, each counted once"), false,
                     hasEvents ? std::optional<UpDownCounts>(UpDownCounts{climbed, slipped}) : std::nullopt};
    return {views, posts, lift, ranks};
}

// Copies the posts, so the result stays usable after the input is gone, unlike the pointer lists
// in postsTiles. Posts of one day keep their input order.
QHash<QString, std::vector<Post>> postsByDay(const std::vector<Post> &posts)
{
    QHash<QString, std::vector<Post>> days;
    for (const Post &post : posts)
        days[post.postedOn].push_back(post);
    return days;
}

// Reduces the groups to their sizes, so both overloads share one ordering.
std::vector<PlatformCount> platformCounts(const QMap<QString, std::vector<Post>> &groups)
{
    QMap<QString, std::int64_t> sizes;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        sizes.insert(it.key(), std::int64_t(it.value().size()));
    return platformCounts(sizes);
}

std::vector<PlatformCount> platformCounts(const QMap<QString, std::int64_t> &sizes)
{
    std::vector<PlatformCount> counts;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        counts.push_back({it.key(), it.value()});
    // The map hands out its keys in ascending order and the stable sort keeps that order for ties:
    // a with 2, b with 5 and c with 2 come out as b, a, c.
    std::stable_sort(counts.begin(), counts.end(), [](const PlatformCount &a, const PlatformCount &b) { return a.count > b.count; });
    return counts;
}

// Maps a post's id to the apps whose growth posts list it, in the order of the parts. A post found
// in the first and third part gets those two apps.
PostAppIndex postAppIndex(const PostsParts &parts)
{
    PostAppIndex index;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Starts afresh for each part: a post repeated within one app adds that app once, while
        // the same post in another app still adds the other one.
        QSet<QString> listed;
        for (const Post &post : parts[i].data.growth.posts) {
            if (listed.contains(post.id))
                continue;
            listed.insert(post.id);
            index[post.id].append(parts[i].app);
        }
    }
    return index;
}

// The post's own app ids come first, cut down to the apps on the page and given in the order of
// the parts. If it has none, or none of them is shown, the index answers by post id, with an empty
// list for an unknown id.
QList<TrackedApp> postApps(const Post &post, const PostsParts &parts, const PostAppIndex &index)
{
    QList<TrackedApp> apps;
    if (post.appIds && !post.appIds->isEmpty()) {
        for (const PostsPart &part : parts) {
            if (post.appIds->contains(part.app.id))
                apps.append(part.app);
        }
        if (!apps.isEmpty())
            return apps;
    }
    return index.value(post.id);
}

// Builds the whole index for a single lookup. For many posts, make the index once and use the
// overload above.
QList<TrackedApp> postApps(const Post &post, const PostsParts &parts)
{
    return postApps(post, parts, postAppIndex(parts));
}

QUrl dashboardURL(const QUrl &baseURL, const std::optional<QString> &appId)
{
    if (!appId)
        return dashboardAddress(baseURL);
    return appDashboardAddress(baseURL, *appId, QStringLiteral("marketing"));
}

} // namespace velmora::posts
