#include "pages/posts/PostsPageModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/shared/DashboardAddress.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "platform/Saturating.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::posts {

namespace {


constexpr std::array<double, 4> kPostsPlatformShadeOpacities{1.0, 0.45, 0.25, 0.15};

QString postsGrouped(double value)
{
    return wholeNumberText(value);
}

QString postsTilde(double value)
{
    const std::optional<std::int64_t> whole = roundedWhole(value);
    return whole ? QStringLiteral("~") + groupedIntegerText(*whole) : text::dash;
}

const overview::OverviewFunnelModel::Row *postsStageRow(const StageNumbers *stage)
{
    return stage ? stage->model.row(FunnelStep::posts) : nullptr;
}

double postsChartValue(const QString &metric, const PostsModel &model, const Post &post)
{
    if (metric == QLatin1String("posts"))
        return 1.0;
    if (metric == QLatin1String("lift"))
        return model.estimate(post);
    return postViews(post);
}

std::optional<TrackedApp> postsTagApp(const Post &post, const PostsParts &parts)
{
    if (parts.empty())
        return std::nullopt;
    const QList<TrackedApp> apps = postApps(post, parts);
    if (apps.isEmpty())
        return std::nullopt;
    return apps.first();
}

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
        if (const double estimate = model.estimate(*best[i]); estimate >= 0.5)
            selected.push_back({best[i], estimate, i});
    }
    PostsInsight card{InsightKind::good, QStringLiteral("Best post"), {}, {}, {}, {}, {}, {}};
    if (!selected.empty()) {
        const Post &top = *selected.front().post;
        card.headline = shortTitle(top.title, 64);
        card.detail = postsTilde(selected.front().estimate) + QStringLiteral(" of the ") + postsTilde(model.estimatedDownloads())
                      + QStringLiteral(" extra downloads. ") + platformLabel(top.platform) + QStringLiteral(", ")
                      + dayText(top.postedOn) + QStringLiteral(".");
        card.tagApp = postsTagApp(top, parts);
        // The four biggest estimates; equal ones keep the best order.
        std::vector<Lifted> byEstimate = selected;
        const auto shown = std::ptrdiff_t(std::min<std::size_t>(byEstimate.size(), 4));
        std::partial_sort(byEstimate.begin(), byEstimate.begin() + shown, byEstimate.end(), [](const Lifted &a, const Lifted &b) {
            if (a.estimate != b.estimate)
                return a.estimate > b.estimate;
            return a.rank < b.rank;
        });
        byEstimate.resize(std::size_t(shown));
        const double scale = std::max(1.0, byEstimate.front().estimate);
        for (const Lifted &lifted : byEstimate)
            card.bars.push_back({lifted.estimate / scale, postsTilde(lifted.estimate), lifted.post->title, 2, std::nullopt, 1.0, true, 110});
        return card;
    }
    const std::vector<const Post *> byViews = model.sortedPostRefs(PostsSort::views);
    if (byViews.empty() || !byViews.front()->views || *byViews.front()->views <= 0)
        return std::nullopt;
    const Post &top = *byViews.front();
    card.headline = shortTitle(top.title, 64);
    card.detail = compactNumber(postViews(top)) + QStringLiteral(" views. No download lift yet.");
    card.tagApp = postsTagApp(top, parts);
    for (std::size_t i = 0; i < byViews.size() && i < 4; ++i) {
        const Post &post = *byViews[i];
        card.bars.push_back({postViews(post) / postViews(top), compactNumber(postViews(post)), post.title, 2, std::nullopt, 1.0, true, 110});
    }
    return card;
}

PostsInsight postsWhyCard(const PostsModel &model, const PostsFindings &findings)
{
    PostsInsight card{InsightKind::neutral, QStringLiteral("Why"), {}, {}, {}, {}, {}, {}};
    const double total = model.estimatedDownloads();
    if (const std::optional<PlatformPattern> &platform = findings.platform; platform && platform->clear) {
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
        if (total >= 0.5 && rows.front().downloads >= maxDownloads) {
            card.headline = platformLabel(rows.front().platform) + QStringLiteral(" brought ") + postsGrouped(rows.front().downloads)
                            + QStringLiteral(" of ") + postsTilde(total);
        } else {
            card.headline = platformLabel(rows.front().platform) + QStringLiteral(" gets ") + multipleText(1, platform->ratio)
                            + QStringLiteral(" the views a post");
        }
        if (sameCount) {
            card.detail = plainIntegerText(rows.front().posts) + QStringLiteral(" posts on each platform.");
        } else {
            QStringList parts;
            for (const PlatformRow &row : rows)
                parts << plainIntegerText(row.posts) + QStringLiteral(" on ") + platformLabel(row.platform);
            card.detail = parts.join(QStringLiteral(", ")) + QStringLiteral(".");
        }
        const double downloadsScale = std::max(0.5, rows.empty() ? 1.0 : maxDownloads);
        const double viewsScale = std::max(1.0, rows.empty() ? 1.0 : maxViews);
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
        const double scale = std::max(1.0, postViews(hits->hits.front()));
        for (std::size_t i = 0; i < hits->hits.size() && i < 3; ++i) {
            const Post &hit = hits->hits[i];
            card.bars.push_back({postViews(hit) / scale, compactNumber(postViews(hit)), hit.title, 1, std::nullopt, 1.0, false, 116});
        }
        return card;
    }
    if (const std::optional<DayPattern> &days = findings.days; days && days->clear) {
        const BucketStat &best = days->days[std::size_t(days->best)];
        const QString name = weekdayNames().at(days->best);
        card.headline = name + QStringLiteral(" posts get ") + multipleText(1, days->ratio) + QStringLiteral(" the views");
        card.detail = plainIntegerText(best.n) + QStringLiteral(" ") + name + QStringLiteral(" posts, median ")
                      + compactNumber(best.median.value_or(0)) + QStringLiteral(" views. All posts: ") + compactNumber(days->overall)
                      + QStringLiteral(".");
        return card;
    }
    if (const std::optional<TimePattern> &times = findings.times; times && times->clear) {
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

std::optional<PostsInsight> postsByAppCard(const PostsModel &model, const PostsParts &parts)
{
    if (parts.empty())
        return std::nullopt;
    std::vector<double> views;
    for (const PostsPart &part : parts) {
        const std::vector<PromoDay> promo = part.data.growth.promoDays.value_or(std::vector<PromoDay>{});
        double sum = 0;
        bool inWindow = false;
        for (const PromoDay &day : promo) {
            if (model.first <= day.date && day.date <= model.last) {
                sum += day.views;
                inWindow = true;
            }
        }
        if (!inWindow) {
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
        if (views[i] > views[top])
            top = i;
    }
    if (!(views[top] > 0))
        return std::nullopt;
    PostsInsight card{InsightKind::neutral, QStringLiteral("By app"), {}, {}, {}, {}, {}, {}};
    card.headline = shortAppName(parts[top].app.name) + QStringLiteral(": ") + compactNumber(views[top]) + QStringLiteral(" views");
    const double scale = std::max(1.0, views[top]);
    for (std::size_t i = 0; i < parts.size(); ++i)
        card.bars.push_back({views[i] / scale, compactNumber(views[i]), {}, 1, parts[i].app, appShadeOpacity(qsizetype(i)), false, 96});
    return card;
}

PostsInsight postsDoThisNextCard(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts)
{
    PostsInsight card{InsightKind::doThis, QStringLiteral("Do this next"), {}, {}, {}, {}, {}, {}};
    const std::vector<const Post *> &best = findings.best;
    const auto openPost = [&](const Post &post) {
        card.button = QStringLiteral("Open post");
        card.buttonPost = post;
        card.tagApp = postsTagApp(post, parts);
    };
    if (const std::optional<PlatformPattern> &platform = findings.platform; platform && platform->clear) {
        const QString key = platform->rows.front().platform;
        card.headline = QStringLiteral("Post the next one on ") + platformLabel(key) + QStringLiteral(" first");
        const auto it = std::find_if(best.begin(), best.end(), [&key](const Post *post) { return post->platform == key; });
        if (it != best.end()) {
            const Post &closest = **it;
            QString detail = QStringLiteral("Closest to copy: ") + shortTitle(closest.title, 64);
            if (closest.latestStats && closest.latestStats->saves) {
                const double saves = std::trunc(*closest.latestStats->saves);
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
    if (model.posts.size() > 3) {
        const Post &top = *best.front();
        const double estimate = model.estimate(top);
        card.headline = QStringLiteral("Remake ") + shortTitle(top.title, 48);
        card.detail = estimate >= 0.5 ? QStringLiteral("Your best post in these days, ") + postsTilde(estimate) + QStringLiteral(" extra downloads.")
                                      : QStringLiteral("Your best post in these days.");
        openPost(top);
        return card;
    }
    const auto n = std::int64_t(model.posts.size());
    card.headline = QStringLiteral("Log a post");
    card.detail = n > 0 ? plainIntegerText(n) + QStringLiteral(" in these days so far.") : QStringLiteral("None in these days yet.");
    card.button = QStringLiteral("Log a post");
    return card;
}

QString postsDownloadsSentence(const marketing::GrowthTotals &totals)
{
    QString sentence = groupedIntegerText(totals.downloads) + plural(totals.downloads, QStringLiteral(" download"), QStringLiteral(" downloads"));
    if (!totals.searchShare)
        return sentence + QStringLiteral(".");
    const std::optional<std::int64_t> percent = roundedWhole(*totals.searchShare * 100);
    return sentence + QStringLiteral(", ") + (percent ? plainIntegerText(*percent) : text::dash) + QStringLiteral("% from App Store search.");
}

} // namespace

PostsPeriod postsPeriod(OverviewPeriod period)
{
    const std::optional<int> days = overviewPeriodDays(period);
    return {period, days.value_or(0), !days, overviewPeriodTitle(period), overviewPeriodBeforePhrase(period)};
}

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

std::optional<ChangeResult> viewsChange(const PostsModel &model, const PostsPeriod &period, const StageNumbers *stage, bool appendPhrase)
{
    if (!period.comparison)
        return std::nullopt;
    if (const auto *row = postsStageRow(stage); row && row->value) {
        if (const auto change = row->changeText()) {
            using Tone = overview::OverviewFunnelModel::Tone;
            ChangeResult result{change->text, change->tone == Tone::neutral ? std::nullopt : std::optional<bool>(change->tone == Tone::up)};
            if (appendPhrase && (result.text.startsWith(text::up) || result.text.startsWith(text::down)))
                result.text += QStringLiteral(" vs ") + *period.comparison;
            return result;
        }
    }
    const std::optional<double> before = model.promoViewsBefore();
    const std::optional<double> now = model.promoViews();
    std::optional<double> fraction;
    if (before && now && *before > 0)
        fraction = (*now - *before) / *before;
    return changeText(fraction, appendPhrase ? QStringLiteral("vs ") + *period.comparison : QString(), true);
}

QString headlineCaption(const PostsModel &model, const PostsPeriod &period)
{
    return period.phrase + QStringLiteral(" \u00B7 ") + rangeText(model.first, model.last);
}

QString headlineSentence(const PostsModel &model, const StageNumbers *stage, std::size_t partCount)
{
    const auto n = std::int64_t(model.posts.size());
    const QString noun = plural(n, QStringLiteral("new post"), QStringLiteral("new posts"));
    const QString apps = partCount > 0 ? QStringLiteral(" for ") + plainIntegerText(std::int64_t(partCount)) + QStringLiteral(" apps") : QString();
    std::optional<double> total;
    if (const auto *row = postsStageRow(stage); row && row->value)
        total = row->value;
    else
        total = model.promoViews();
    if (!total)
        return QStringLiteral("post views") + apps + QStringLiteral(" on ") + plainIntegerText(n) + QStringLiteral(" ") + noun;
    if (n == 0)
        return QStringLiteral("post views") + apps + QStringLiteral(", all on older posts");
    const double fresh = std::min(model.postViews(), *total);
    const double older = std::max(0.0, *total - fresh);
    QString sentence = QStringLiteral("post views") + apps + QStringLiteral(": ") + overview::formatCompactCount(fresh) + QStringLiteral(" on ")
                       + plainIntegerText(n) + QStringLiteral(" ") + noun;
    if (older >= 0.5)
        sentence += QStringLiteral(", ") + overview::formatCompactCount(older) + QStringLiteral(" on older posts");
    return sentence;
}

std::vector<GrowthTile> postsTiles(const PostsModel &model, const PostsPeriod &period, const StageNumbers *stage)
{
    // Each day's posts, pointing into the model.
    QHash<QString, std::vector<const Post *>> byDay;
    for (const Post &post : model.posts)
        byDay[post.postedOn].push_back(&post);
    QHash<QString, double> promoByDay;
    for (const PromoDay &day : model.promo)
        promoByDay[day.date] += day.views;
    std::vector<std::optional<double>> viewsSpark, postsSpark, liftSpark;
    const std::vector<const Post *> none;
    for (const QString &day : model.days) {
        const auto found = byDay.constFind(day);
        const std::vector<const Post *> &posts = found == byDay.constEnd() ? none : *found;
        double views = 0, lift = 0;
        for (const Post *post : posts) {
            views += postViews(*post);
            lift += model.estimate(*post);
        }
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
    if (period.comparison && model.postsBefore)
        postsDelta = countChangeText(n - std::int64_t(model.postsBefore->size()), QString(), true);
    GrowthTile posts{QStringLiteral("posts"), QStringLiteral("New posts"), plainIntegerText(n), postsDelta, std::nullopt, postsSpark,
                     QStringLiteral("square.and.pencil"), step, stepTint, false, std::nullopt, true, std::nullopt};

    std::int64_t downloads = 0;
    for (const Day &day : model.downloadDays)
        downloads = saturatedSum(downloads, day.downloads);
    GrowthTile lift{QStringLiteral("lift"), QStringLiteral("Download lift"), estimateText(model.estimatedDownloads()), std::nullopt,
                    QStringLiteral("of ") + groupedIntegerText(downloads) + QStringLiteral(" downloads"), liftSpark,
                    QStringLiteral("arrow.down.circle"), funnelStepColor(FunnelStep::downloads), funnelStepTint(FunnelStep::downloads), false,
                    QStringLiteral("Extra downloads estimated from link and chart traffic after each post"), true, std::nullopt};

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

QHash<QString, std::vector<Post>> postsByDay(const std::vector<Post> &posts)
{
    QHash<QString, std::vector<Post>> days;
    for (const Post &post : posts)
        days[post.postedOn].push_back(post);
    return days;
}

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
    std::stable_sort(counts.begin(), counts.end(), [](const PlatformCount &a, const PlatformCount &b) { return a.count > b.count; });
    return counts;
}

QList<TrackedApp> postApps(const Post &post, const PostsParts &parts)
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
    for (const PostsPart &part : parts) {
        const auto &own = part.data.growth.posts;
        if (std::any_of(own.begin(), own.end(), [&post](const Post &p) { return p.id == post.id; }))
            apps.append(part.app);
    }
    return apps;
}

QUrl dashboardURL(const QUrl &baseURL, const std::optional<QString> &appId)
{
    if (!appId)
        return dashboardAddress(baseURL);
    return appDashboardAddress(baseURL, *appId, QStringLiteral("marketing"));
}

bool chartByMonth(const PostsModel &model)
{
    return model.days.size() >= 121;
}

namespace {

// The chart's bins over the window's days (each day, or each month from 121 days on) and their dates,
// worked out once for every series of the chart.
struct PostsChartBins
{
    std::vector<std::size_t> binOfDay; // for each of the model's days
    std::vector<std::optional<QDateTime>> dates; // for each bin, in the order first met
};

PostsChartBins postsChartBins(const PostsModel &model)
{
    const bool monthly = chartByMonth(model);
    PostsChartBins bins;
    QHash<QString, std::size_t> index;
    for (const QString &day : model.days) {
        const QString key = monthly ? day.left(7) + QStringLiteral("-01") : day;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            found = index.insert(key, bins.dates.size());
            bins.dates.push_back(parseDayString(key));
        }
        bins.binOfDay.push_back(*found);
    }
    return bins;
}

QList<GrowthPoint> postsChartPointsIn(const PostsModel &model, const PostsChartBins &bins, const QHash<QString, double> &valuesPerDay)
{
    std::vector<double> sums(bins.dates.size(), 0.0);
    for (qsizetype i = 0; i < model.days.size(); ++i)
        sums[bins.binOfDay[std::size_t(i)]] += valuesPerDay.value(model.days.at(i));
    QList<GrowthPoint> points;
    for (std::size_t bin = 0; bin < bins.dates.size(); ++bin) {
        if (bins.dates[bin])
            points.append(GrowthPoint{*bins.dates[bin], sums[bin]});
    }
    return points;
}

} // namespace

QList<GrowthPoint> chartPoints(const PostsModel &model, const QHash<QString, double> &valuesPerDay)
{
    return postsChartPointsIn(model, postsChartBins(model), valuesPerDay);
}

QList<GrowthSeries> chartSeries(const PostsModel &model, const QString &metric, const PostsParts &parts)
{
    const DynamicColor step = funnelStepColor(FunnelStep::posts);
    const bool views = metric != QLatin1String("posts") && metric != QLatin1String("lift");
    const PostsChartBins bins = postsChartBins(model);
    QList<GrowthSeries> series;
    if (parts.empty()) {
        const std::vector<PlatformViews> platforms = model.viewsByPlatform();
        for (std::size_t i = 0; i < platforms.size(); ++i) {
            const QString &key = platforms[i].platform;
            QHash<QString, double> values;
            if (views && !model.promo.empty()) {
                for (const PromoDay &day : model.promo)
                    values[day.date] += day.byPlatform ? day.byPlatform->value(key) : 0.0;
            } else {
                for (const Post &post : model.posts) {
                    if (post.platform == key)
                        values[post.postedOn] += postsChartValue(metric, model, post);
                }
            }
            series.append(GrowthSeries{key, knownPlatformName(key).value_or(key), std::nullopt,
                                       step.withAlpha(kPostsPlatformShadeOpacities[std::min<std::size_t>(i, 3)]), postsChartPointsIn(model, bins, values)});
        }
    } else {
        QSet<QString> claimed;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const PostsPart &part = parts[i];
            QHash<QString, double> values;
            if (views && part.data.growth.promoDays) {
                for (const PromoDay &day : *part.data.growth.promoDays)
                    values[day.date] += day.views;
            } else {
                QSet<QString> ids;
                for (const Post &post : part.data.growth.posts) {
                    if (!claimed.contains(post.id))
                        ids.insert(post.id);
                }
                claimed.unite(ids);
                for (const Post &post : model.posts) {
                    if (ids.contains(post.id))
                        values[post.postedOn] += postsChartValue(metric, model, post);
                }
            }
            series.append(GrowthSeries{part.app.id, shortAppName(part.app.name), appIconUrl(part.app.iconUrl),
                                       step.withAlpha(appShadeOpacity(qsizetype(i))), postsChartPointsIn(model, bins, values)});
        }
    }
    QList<GrowthSeries> visible;
    for (const GrowthSeries &one : series) {
        if (std::any_of(one.points.begin(), one.points.end(), [](const GrowthPoint &p) { return p.value && *p.value > 0; }))
            visible.append(one);
    }
    return visible;
}

GrowthSeries downloadsSeries(const PostsModel &model)
{
    QHash<QString, double> values;
    for (const Day &day : model.downloadDays)
        values[day.date] += double(day.downloads);
    return GrowthSeries{QStringLiteral("downloads"), QStringLiteral("Downloads"), std::nullopt, funnelStepColor(FunnelStep::downloads),
                        chartPoints(model, values)};
}

QList<GrowthMarker> releaseMarkers(const Payload &data)
{
    QMap<QString, QString> labels;
    for (const GrowthRelease &release : data.growth.releases)
        labels.insert(release.date, release.version);
    for (const Event &event : data.campaigns.events) {
        if (event.kind == QLatin1String("release") && !labels.contains(event.date) && event.release && event.release->version)
            labels.insert(event.date, *event.release->version);
    }
    QList<GrowthMarker> markers;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        if (const std::optional<QDateTime> date = parseDayString(it.key()))
            markers.append(GrowthMarker{*date, it.value()});
    }
    std::stable_sort(markers.begin(), markers.end(), [](const GrowthMarker &a, const GrowthMarker &b) { return a.date < b.date; });
    return markers;
}

QString chartValueText(const QString &metric, double value)
{
    if (metric == QLatin1String("views"))
        return compactNumberTrimmed(value);
    return wholeNumberText(value);
}

QString chartTitle(const QString &metric)
{
    if (metric == QLatin1String("posts"))
        return QStringLiteral("New posts and downloads");
    if (metric == QLatin1String("lift"))
        return QStringLiteral("Download lift and downloads");
    return QStringLiteral("Views and downloads");
}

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
    return summaryCards(model, postsFindings(model, QTimeZone::systemTimeZone()), parts);
}

std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsFindings &findings, const PostsParts &parts)
{
    PostsInsight none{InsightKind::neutral, QStringLiteral("Posts"), QStringLiteral("No posts in these days"),
                      QStringLiteral("Post views here come from older posts."), {}, {}, {}, {}};
    return {none, postsDoThisNextCard(model, findings, parts)};
}

std::vector<PostsInsight> noPostsCards(const PostsModel &model, const PostsParts &parts)
{
    return noPostsCards(model, postsFindings(model, QTimeZone::systemTimeZone()), parts);
}

std::pair<QString, QString> bigQuietLabels(const BigQuiet &bigQuiet)
{
    const QString threshold = compactNumberTrimmed(bigQuiet.threshold);
    const auto days = [](std::int64_t n) -> QString { return plainIntegerText(n) + QStringLiteral(" ") + plural(n, QStringLiteral("day"), QStringLiteral("days")); };
    return {threshold + QStringLiteral("+ views \u00B7 ") + days(bigQuiet.big.days),
            QStringLiteral("Under ") + threshold + QStringLiteral(" \u00B7 ") + days(bigQuiet.quiet.days)};
}

bool ranksVerdict(const std::optional<BigQuiet> &bigQuiet)
{
    if (!bigQuiet || bigQuiet->big.measured == 0 || bigQuiet->quiet.measured == 0)
        return false;
    return double(bigQuiet->big.up) / double(bigQuiet->big.measured)
           >= double(bigQuiet->quiet.up) / double(bigQuiet->quiet.measured) + 0.1;
}

std::int64_t searchesCount(const PostsModel &model, const MovedSearches &moved)
{
    if (model.keywordCount)
        return *model.keywordCount;
    QSet<QString> terms(moved.climbed.begin(), moved.climbed.end());
    for (const QString &term : moved.slipped)
        terms.insert(term);
    return terms.size();
}

std::int64_t postDayCount(const PostsModel &model)
{
    QSet<QString> dates;
    for (const Event &event : model.events) {
        if (event.kind == QLatin1String("post"))
            dates.insert(event.date);
    }
    return dates.size();
}

const Payload &foldPayload(const PostsPageData &page, const std::optional<QString> &appFilter)
{
    if (appFilter) {
        for (const PostsPart &part : page.parts) {
            if (part.app.id == *appFilter)
                return part.data;
        }
    }
    return page.data;
}

std::vector<Event> windowEvents(const Payload &payload, const QString &first, const QString &last)
{
    std::vector<Event> events;
    for (const Event &event : payload.campaigns.events) {
        if (first <= event.date && event.date <= last)
            events.push_back(event);
    }
    return events;
}

QString eventsFoldAnswer(const Payload &payload, const QString &first, const QString &last)
{
    std::int64_t p = 0, g = 0, r = 0;
    for (const Event &event : payload.campaigns.events) {
        if (event.date < first || last < event.date)
            continue;
        p += event.kind == QLatin1String("post");
        g += event.kind == QLatin1String("giveaway");
        r += event.kind == QLatin1String("release");
    }
    QStringList parts{plainIntegerText(p) + QStringLiteral(" post ") + plural(p, QStringLiteral("day"), QStringLiteral("days"))};
    if (g > 0)
        parts << plainIntegerText(g) + QStringLiteral(" ") + plural(g, QStringLiteral("giveaway"), QStringLiteral("giveaways"));
    parts << plainIntegerText(r) + QStringLiteral(" ") + plural(r, QStringLiteral("release"), QStringLiteral("releases"));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" \u00B7 ranks before, during and a week on");
}

std::vector<Day> windowDays(const Payload &payload, const QString &first, const QString &last)
{
    std::vector<Day> days;
    for (const Day &day : payload.growth.days) {
        if (first <= day.date && day.date <= last)
            days.push_back(day);
    }
    return days;
}

QString downloadsFoldAnswer(const std::vector<Day> &days)
{
    QString sentence = postsDownloadsSentence(marketing::GrowthTotals::fromDays(days));
    if (sentence.endsWith(QLatin1Char('.')))
        sentence.chop(1);
    return sentence + QStringLiteral(" \u00B7 all posts table");
}

const QString downloadsFoldHelp = QStringLiteral(
    "Downloads, purchases and proceeds come from App Store Connect Sales reports (proceeds converted to US dollars at each "
    "day's exchange rate, so they can differ a little from Apple's payments); the source split from App Analytics, which hides "
    "small counts. Estimated downloads share each day's link and chart traffic above its usual level between posts from that day "
    "and the 2 days before, weighted by views. Search downloads are never credited to posts, so people who saw a post and then "
    "searched for the app are missed. A tracked link gives Apple's own count instead.");

std::vector<DataSourceItem> dataSourceItems(const Payload &data, const QDateTime &now)
{
    const marketing::GrowthData &growth = data.growth;
    QString postsLine = QStringLiteral("None yet");
    if (!growth.posts.empty()) {
        QSet<QString> names;
        QString latest;
        for (const Post &post : growth.posts) {
            if (const std::optional<QString> name = knownPlatformName(post.platform))
                names.insert(*name);
            latest = std::max(latest, post.postedOn);
        }
        QStringList sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        postsLine = sorted.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" \u00B7 last ") + dayText(latest);
    }
    std::optional<QString> downloadDay;
    if (!growth.days.empty()) {
        downloadDay = growth.days.back().date;
        for (auto it = growth.days.rbegin(); it != growth.days.rend(); ++it) {
            if (it->downloads > 0) {
                downloadDay = it->date;
                break;
            }
        }
    }
    std::vector<DataSourceItem> items{
        {QStringLiteral("Posts you logged"), QStringLiteral("megaphone"), postsLine, true},
        {QStringLiteral("App Store Connect"), QStringLiteral("arrow.down.circle"),
         QStringLiteral("Daily downloads to ") + (downloadDay ? dayText(*downloadDay) : text::dash),
         !growth.days.empty() && isWithinDays(growth.days.back().date, 4, now)},
        {QStringLiteral("Rank checks"), QStringLiteral("trophy"), QStringLiteral("Ranks around each post"), true}};
    const auto withStats = std::count_if(growth.posts.begin(), growth.posts.end(), [](const Post &post) { return post.latestStats.has_value(); });
    if (withStats > 0 && data.tiktokSearches && data.tiktokSearches->readAt) {
        const QString readAt = *data.tiktokSearches->readAt;
        items.insert(items.begin() + 1, DataSourceItem{QStringLiteral("Post stats"), QStringLiteral("chart.bar"),
                                                       plainIntegerText(withStats) + QStringLiteral(" posts \u00B7 read ") + dayText(readAt),
                                                       isWithinDays(readAt, 4, now)});
    }
    return items;
}

} // namespace velmora::posts
