#include "views/ViewKit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora::dev::views {

namespace downloads_view {

// The period's traffic by source: search brings most of it, browse and links the rest.
QJsonArray pageViewSources(const DemoApp &app, QDate from, QDate to)
{
    struct Share
    {
        const char *key;
        const char *label;
        double share;
    };
    static constexpr Share shares[] = { { "search", "App Store search", 0.78 }, { "browse", "App Store browse", 0.15 }, { "links", "Web referrers", 0.07 } };
    const double views = figures::sum(from, to, [&app](QDate date) { return figures::pageViews(app, date); });
    const double seen = figures::sum(from, to, [&app](QDate date) { return figures::impressions(app, date); });
    const double got = figures::sum(from, to, [&app](QDate date) { return figures::downloads(app, date); });
    QJsonArray rows;
    double viewsLeft = views;
    double seenLeft = seen;
    double gotLeft = got;
    for (const Share &share : shares) {
        const bool last = &share == &shares[std::size(shares) - 1];
        const double v = last ? viewsLeft : std::round(views * share.share);
        const double s = last ? seenLeft : std::round(seen * share.share);
        const double d = last ? gotLeft : std::round(got * share.share);
        viewsLeft -= v;
        seenLeft -= s;
        gotLeft -= d;
        rows.append(QJsonObject { { QStringLiteral("key"), QLatin1String(share.key) },
                                  { QStringLiteral("label"), QLatin1String(share.label) },
                                  { QStringLiteral("impressions"), s },
                                  { QStringLiteral("pageViews"), v },
                                  { QStringLiteral("downloads"), d } });
    }
    return rows;
}

// Downloads of the period by country: the app's home storefront first, a few others after it.
QJsonObject downloadCountries(const DemoApp &app, QDate from, QDate to)
{
    const double got = figures::sum(from, to, [&app](QDate date) { return figures::downloads(app, date); });
    const QString home = app.country.isEmpty() ? QStringLiteral("us") : app.country;
    QJsonArray rows;
    double left = got;
    const QList<std::pair<QString, double>> shares { { home, 0.52 }, { home == QLatin1String("gb") ? QStringLiteral("us") : QStringLiteral("gb"), 0.17 },
                                                     { QStringLiteral("de"), 0.12 }, { QStringLiteral("ca"), 0.1 } };
    for (const auto &[country, share] : shares) {
        const double count = std::round(got * share);
        left -= count;
        rows.append(QJsonObject { { QStringLiteral("country"), country }, { QStringLiteral("downloads"), count } });
    }
    rows.append(QJsonObject { { QStringLiteral("country"), QStringLiteral("au") }, { QStringLiteral("downloads"), std::max(left, 0.0) } });
    return { { QStringLiteral("rows"), rows } };
}

// Tracked searches in the top 10, on average per day.
double top10PerDay(const ViewContext &context, QDate from, QDate to)
{
    const DemoApp &app = context.app->app;
    const QList<DemoKeyword> keywords = context.account.keywordsOf(context.app->id);
    if (keywords.isEmpty())
        return 0;
    double total = 0;
    int days = 0;
    for (QDate date = std::max(from, to.addDays(-13)); date <= to; date = date.addDays(1), ++days) {
        for (const DemoKeyword &keyword : keywords) {
            const auto rank = figures::rank(app, keyword.term, date, context.today);
            if (rank && *rank <= 10)
                ++total;
        }
    }
    return days == 0 ? 0 : std::round(total / days * 10) / 10;
}

} // namespace downloads_view

// One app's traffic by source, its top-10 searches and its downloads by country, for every period at once.
QJsonObject downloadsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    QJsonObject periods;
    for (const char *name : { "week", "month", "quarter", "year", "all" }) {
        const ViewRange range = namedRange(QLatin1String(name), context.today, figures::launch(app, context.today));
        QJsonObject window { { QStringLiteral("window"), QJsonObject { { QStringLiteral("from"), day(range.from) }, { QStringLiteral("to"), day(range.to) } } },
                             { QStringLiteral("funnel"), downloads_view::pageViewSources(app, range.from, range.to) } };
        QJsonObject search { { QStringLiteral("top10"), downloads_view::top10PerDay(context, range.from, range.to) } };
        if (range.beforeFrom) {
            window.insert(QStringLiteral("prevFunnel"), downloads_view::pageViewSources(app, *range.beforeFrom, *range.beforeTo));
            search.insert(QStringLiteral("prevTop10"), downloads_view::top10PerDay(context, *range.beforeFrom, *range.beforeTo));
        }
        window.insert(QStringLiteral("search"), search);
        window.insert(QStringLiteral("countries"), downloads_view::downloadCountries(app, range.from, range.to));
        window.insert(QStringLiteral("pageViewsDaily"), dayValues(range.from, range.to, [&app](QDate date) { return figures::pageViews(app, date); }));
        periods.insert(QLatin1String(name), window);
    }
    return { { QStringLiteral("periods"), periods } };
}

} // namespace velmora::dev::views
