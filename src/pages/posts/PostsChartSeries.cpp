/*
 * Turns the model's posts, views, downloads and releases into series and markers for a time chart,
 * and words the metric's title and values. The window's days are first grouped into bins; each
 * series then adds its dated values over those bins and reads them back as points. Because bins
 * come from the days and not from the values, series of one model share their dates, and a day
 * without data still counts as zero.
 */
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

// What one post adds to its day: 1 for "posts", so that the sum is a count, the model's estimate
// for "lift", and the post's views for any other metric name.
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
    // 120 days still give daily bars, 121 give monthly ones. The card takes its time unit from
    // here too, so the unit matches the bins.
    return model.days.size() >= 121;
}

namespace {

// The chart's bins over the window's days (each day, or each month from 121 days on) and their dates,
// worked out once for every series of the chart.
struct PostsChartBins
{
    QHash<QString, std::size_t> dayAt; // each of the model's days, by its text
    std::vector<std::size_t> binOfDay; // for each of the model's days
    std::vector<std::optional<QDateTime>> dates; // for each bin, in the order first met
};

// Gives each new key the next bin number, so bins follow the order of model.days. By month,
// "2025-03-14" and "2025-03-30" both become "2025-03-01" and share a bin.
PostsChartBins postsChartBins(const PostsModel &model)
{
    const bool monthly = chartByMonth(model);
    PostsChartBins bins;
    bins.dayAt.reserve(model.days.size());
    bins.binOfDay.reserve(std::size_t(model.days.size()));
    QHash<QString, std::size_t> index;
    for (const QString &day : model.days) {
        const QString key = monthly ? day.left(7) + QStringLiteral("-01") : day;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // The size is read before the push, so it is the index the new date gets. A date that
            // does not parse still takes an entry, or later bin numbers would shift.
            found = index.insert(key, bins.dates.size());
            bins.dates.push_back(parseDayString(key));
        }
        bins.dayAt.insert(day, bins.binOfDay.size());
        bins.binOfDay.push_back(*found);
    }
    return bins;
}

// A series' values summed per day of the window, then per bin in the order of the days: a value on a
// day outside the window counts nowhere.
class PostsChartSums
{
public:
    explicit PostsChartSums(const PostsChartBins &bins) : m_bins(bins), m_perDay(bins.binOfDay.size(), 0.0) {}

    void add(const QString &day, double value)
    {
        if (const auto found = m_bins.dayAt.constFind(day); found != m_bins.dayAt.constEnd())
            m_perDay[*found] += value;
    }

    QList<GrowthPoint> points() const
    {
        std::vector<double> sums(m_bins.dates.size(), 0.0);
        for (std::size_t i = 0; i < m_perDay.size(); ++i)
            sums[m_bins.binOfDay[i]] += m_perDay[i];
        QList<GrowthPoint> points;
        for (std::size_t bin = 0; bin < m_bins.dates.size(); ++bin) {
            if (m_bins.dates[bin])
                points.append(GrowthPoint{*m_bins.dates[bin], sums[bin]});
        }
        return points;
    }

private:
    // Held by reference, so the bins must outlive this object.
    const PostsChartBins &m_bins;
    std::vector<double> m_perDay;
};

} // namespace

QList<GrowthPoint> chartPoints(const PostsModel &model, const QHash<QString, double> &valuesPerDay)
{
    const PostsChartBins bins = postsChartBins(model);
    PostsChartSums sums(bins);
    // The hash yields its days in no fixed order; points() adds them up in day order, so the
    // rounding does not depend on it.
    for (auto it = valuesPerDay.cbegin(); it != valuesPerDay.cend(); ++it)
        sums.add(it.key(), it.value());
    return sums.points();
}

// Builds one series per platform when there are no parts, else one per app. Views come from promo
// days where there are any, each counted on its own date; otherwise a post's whole value falls on
// the day it was posted.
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
            PostsChartSums values(bins);
            if (views && !model.promo.empty()) {
                for (const PromoDay &day : model.promo)
                    values.add(day.date, day.byPlatform ? day.byPlatform->value(key) : 0.0);
            } else {
                for (const Post &post : model.posts) {
                    if (post.platform == key)
                        values.add(post.postedOn, postsChartValue(metric, model, post));
                }
            }
            series.append(GrowthSeries{key, knownPlatformName(key).value_or(key), std::nullopt,
                                       step.withAlpha(kPostsPlatformShadeOpacities[std::min<std::size_t>(i, 3)]), values.points()});
        }
    } else {
        // Among parts read from their posts, a post counts for the first part that lists it. If
        // the first app lists p1 and p2 and the second p2 and p3, the second is left with p3.
        QSet<QString> claimed;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const PostsPart &part = parts[i];
            PostsChartSums values(bins);
            if (views && part.data.growth.promoDays) {
                for (const PromoDay &day : *part.data.growth.promoDays)
                    values.add(day.date, day.views);
            } else {
                QSet<QString> ids;
                for (const Post &post : part.data.growth.posts) {
                    if (!claimed.contains(post.id))
                        ids.insert(post.id);
                }
                claimed.unite(ids);
                // The part supplies only the ids; the values come from the model's posts, so a
                // post the model does not hold adds nothing.
                for (const Post &post : model.posts) {
                    if (ids.contains(post.id))
                        values.add(post.postedOn, postsChartValue(metric, model, post));
                }
            }
            series.append(GrowthSeries{part.app.id, shortAppName(part.app.name), appIconUrl(part.app.iconUrl),
                                       step.withAlpha(appShadeOpacity(qsizetype(i))), values.points()});
        }
    }
    // Series without a value above zero are dropped only now, after shades were given by position,
    // so the others keep their colour. The result may be empty.
    QList<GrowthSeries> visible;
    for (const GrowthSeries &one : series) {
        if (std::any_of(one.points.begin(), one.points.end(), [](const GrowthPoint &p) { return p.value && *p.value > 0; }))
            visible.append(one);
    }
    return visible;
}

GrowthSeries downloadsSeries(const PostsModel &model)
{
    const PostsChartBins bins = postsChartBins(model);
    PostsChartSums values(bins);
    for (const Day &day : model.downloadDays)
        values.add(day.date, double(day.downloads));
    return GrowthSeries{QStringLiteral("downloads"), QStringLiteral("Downloads"), std::nullopt, funnelStepColor(FunnelStep::downloads),
                        values.points()};
}

// Keeps one version per date. Among the growth releases the last on a date wins; campaign events
// only fill dates still free, so there the first with a version wins. Releases outside the window
// are kept.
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
    // Only "views" gets the compact form; post counts and lift estimates go through
    // wholeNumberText.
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
