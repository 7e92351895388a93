#include "pages/posts/PostsChartSeries.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "pages/posts/MarketingTexts.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace velmora::posts {

namespace {

constexpr std::array<double, 4> kPostsPlatformShadeOpacities{1.0, 0.45, 0.25, 0.15};

double postsChartValue(const QString &metric, const PostsModel &model, const Post &post)
{
    if (metric == QLatin1String("posts"))
        return 1.0;
    if (metric == QLatin1String("lift"))
        return model.estimate(post);
    return postViews(post);
}

} // namespace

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

} // namespace velmora::posts
