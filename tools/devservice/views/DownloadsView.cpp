/*
 * Makes one app's downloads page from demo figures, for five named periods at once. For each name
 * downloadsView() gets a range and passes it to period(), which gathers daily points, totals,
 * channels, countries and releases, and to sourceWindow(), which splits the same range by source.
 * The splits are fixed shares of the range's totals, rounded per row. Days without a value travel
 * as empty optionals: points() writes them as null and searchAverage() leaves them out of its
 * mean.
 */
#include "views/ViewKit.h"

#include <cmath>

namespace velmora::dev::views {

namespace downloads_view {

// How an app's downloads split over its channels and countries; the shares add up to 1.
struct Share
{
    const char *key;
    const char *label;
    // Each measure has its own share, because the channels convert differently: search has 78% of
    // the impressions but 62% of the downloads.
    double downloads;
    double impressions;
    double pageViews;
};

const QList<Share> &channelShares()
{
    // Each of the three columns must add up to 1 across the rows, or the channels no longer match
    // the app's totals. Changing one share means adjusting another in the same column.
    static const QList<Share> shares { { "search", "App Store search", 0.62, 0.78, 0.70 },
                                       { "browse", "App Store browse", 0.18, 0.17, 0.20 },
                                       { "referrer", "Apps and websites", 0.14, 0.03, 0.07 },
                                       { "unavailable", "Unknown", 0.06, 0.02, 0.03 } };
    return shares;
}

const QList<std::pair<const char *, double>> &countryShares()
{
    // These six add up to 0.82; countries() reports the remainder as others.
    static const QList<std::pair<const char *, double>> shares { { "us", 0.41 }, { "gb", 0.14 }, { "de", 0.11 }, { "fr", 0.07 },
                                                                  { "jp", 0.05 }, { "ca", 0.04 } };
    return shares;
}

double returning(const DemoApp &app, QDate date)
{
    // Redownloads are rounded per day, so a period's total adds up whole days instead of rounding
    // once at the end: 50 downloads give 9.
    return std::round(figures::downloads(app, date) * 0.18);
}

// Apple leaves out days with very few downloads from search.
std::optional<double> fromSearch(const DemoApp &app, QDate date)
{
    // The limit applies after rounding: 3 downloads give 1.86, so 2, and are kept, while 2 give
    // 1.24, so 1, and the day has no value. The factor is the download share of search in
    // channelShares(), and the two should change together.
    const double value = std::round(figures::downloads(app, date) * 0.62);
    return value >= 2 ? std::optional<double>(value) : std::nullopt;
}

// Ranks are checked on most days, not all.
std::optional<double> top10(const DemoApp &app, QDate date)
{
    // The seed comes from the app's id alone, so the same app and date always give the same
    // answer, and the missing days fall differently for different apps.
    const qint64 seed = app.id % 97;
    if ((date.dayOfYear() + seed) % 11 == 0)
        return std::nullopt;
    // For a seed that is not negative this lies between 3 and 11. With seed 3, day 8 of the year
    // is skipped because 8 + 3 divides by 11, and day 10 gives 3 + 79 % 9, so 10.
    return double(3 + (date.dayOfYear() * 7 + seed * 3) % 9);
}

// Writes null instead of dropping the key, so every point has the same keys.
QJsonValue optionalNumber(std::optional<double> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonArray funnel(const DemoApp &app, QDate from, QDate to)
{
    const double downloads = figures::sum(from, to, [&app](QDate date) { return figures::downloads(app, date); });
    const double impressions = figures::sum(from, to, [&app](QDate date) { return figures::impressions(app, date); });
    const double views = figures::sum(from, to, [&app](QDate date) { return figures::pageViews(app, date); });
    QJsonArray rows;
    for (const Share &share : channelShares()) {
        const double seen = std::round(impressions * share.impressions);
        const double viewed = std::round(views * share.pageViews);
        const double got = std::round(downloads * share.downloads);
        QJsonObject row { { QStringLiteral("key"), QLatin1String(share.key) },     { QStringLiteral("label"), QLatin1String(share.label) },
                          { QStringLiteral("impressions"), seen },                 { QStringLiteral("pageViews"), viewed },
                          { QStringLiteral("downloads"), got } };
        // Without impressions both rates are left out, which also avoids dividing by zero. They
        // use the rounded counts, so they agree with the numbers in the row, and conversion is
        // downloads per impression, not per page view: 780 seen and 31 downloads give about 0.04.
        if (seen > 0) {
            row.insert(QStringLiteral("viewRate"), viewed / seen);
            row.insert(QStringLiteral("conversion"), got / seen);
        }
        rows.append(row);
    }
    return rows;
}

QJsonObject countries(const DemoApp &app, const ViewRange &range)
{
    const double total = figures::sum(range.from, range.to, [&app](QDate date) { return figures::downloads(app, date); });
    QJsonArray rows;
    double listed = 0;
    for (const auto &[code, share] : countryShares()) {
        // Rounded per country from the period's total. The daily values below are rounded one by
        // one and need not add up to it: two days with one download each show 0 and 0 for us,
        // while the total of 2 gives round(0.82), so 1.
        const double downloads = std::round(total * share);
        // Adds up the rounded figures, so that the others are what is left after the rows as
        // shown.
        listed += downloads;
        QJsonObject row { { QStringLiteral("country"), QLatin1String(code) },
                          { QStringLiteral("downloads"), downloads },
                          { QStringLiteral("redownloads"), std::round(downloads * 0.15) },
                          { QStringLiteral("share"), total > 0 ? downloads / total : 0 },
                          { QStringLiteral("daily"), dayValues(range.from, range.to, [&app, share](QDate date) {
                                return std::round(figures::downloads(app, date) * share);
                            }) } };
        // Both ends of the period before must be set together, since beforeTo is read on the
        // strength of beforeFrom alone. Without them the row has no prevDownloads key.
        if (range.beforeFrom) {
            const double before = figures::sum(*range.beforeFrom, *range.beforeTo, [&app](QDate date) { return figures::downloads(app, date); });
            row.insert(QStringLiteral("prevDownloads"), std::round(before * share));
        }
        rows.append(row);
    }
    // The maximum keeps others from going below zero should the rounded rows add up to more than
    // the total. The number of other countries is fixed and does not follow the range.
    return { { QStringLiteral("rows"), rows },
             { QStringLiteral("others"), QJsonObject { { QStringLiteral("countries"), 23 }, { QStringLiteral("downloads"), std::max(0.0, total - listed) } } },
             { QStringLiteral("total"), total } };
}

QJsonArray points(const DemoApp &app, QDate from, QDate to)
{
    QJsonArray days;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        days.append(QJsonObject { { QStringLiteral("date"), day(date) },
                                  { QStringLiteral("downloads"), figures::downloads(app, date) },
                                  { QStringLiteral("redownloads"), returning(app, date) },
                                  { QStringLiteral("search"), optionalNumber(fromSearch(app, date)) },
                                  { QStringLiteral("top10"), optionalNumber(top10(app, date)) } });
    }
    return days;
}

// Averages any per-day figure that can be missing; period() uses it for both fromSearch and top10.
double searchAverage(const DemoApp &app, QDate from, QDate to, const std::function<std::optional<double>(const DemoApp &, QDate)> &perDay)
{
    double sum = 0;
    int count = 0;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        if (const std::optional<double> value = perDay(app, date)) {
            sum += *value;
            ++count;
        }
    }
    // Divides by the days that had a value, not by the length of the range, and keeps one decimal:
    // 5, a missing day and 8 give 6.5. A range with no values at all gives 0, which also avoids
    // dividing by zero.
    return count > 0 ? std::round(sum / count * 10) / 10 : 0;
}

QJsonObject period(const DemoApp &app, const ViewRange &range, QDate today)
{
    // Uses the same per-day functions as points(), so the totals match the points of the same
    // range.
    const auto sumOf = [&app](QDate from, QDate to, bool again) {
        return figures::sum(from, to, [&app, again](QDate date) { return again ? returning(app, date) : figures::downloads(app, date); });
    };
    QJsonObject totals { { QStringLiteral("downloads"), sumOf(range.from, range.to, false) },
                         { QStringLiteral("redownloads"), sumOf(range.from, range.to, true) } };
    QJsonObject search { { QStringLiteral("perDay"), searchAverage(app, range.from, range.to, fromSearch) },
                         { QStringLiteral("top10"), searchAverage(app, range.from, range.to, top10) } };
    QJsonObject object { { QStringLiteral("window"), QJsonObject { { QStringLiteral("from"), day(range.from) },
                                                                   { QStringLiteral("to"), day(range.to) },
                                                                   { QStringLiteral("days"), range.days() } } },
                         { QStringLiteral("points"), points(app, range.from, range.to) },
                         { QStringLiteral("funnel"), funnel(app, range.from, range.to) },
                         { QStringLiteral("countries"), countries(app, range) },
                         { QStringLiteral("pageViewsDaily"), dayValues(range.from, range.to, [&app](QDate date) { return figures::pageViews(app, date); }) } };
    // The prev keys exist only when the range has a period before it, so a reader must allow for
    // their absence. As in countries(), beforeTo has to be set whenever beforeFrom is.
    if (range.beforeFrom) {
        totals.insert(QStringLiteral("prevDownloads"), sumOf(*range.beforeFrom, *range.beforeTo, false));
        totals.insert(QStringLiteral("prevRedownloads"), sumOf(*range.beforeFrom, *range.beforeTo, true));
        search.insert(QStringLiteral("prevPerDay"), searchAverage(app, *range.beforeFrom, *range.beforeTo, fromSearch));
        search.insert(QStringLiteral("prevTop10"), searchAverage(app, *range.beforeFrom, *range.beforeTo, top10));
        object.insert(QStringLiteral("prevFunnel"), funnel(app, *range.beforeFrom, *range.beforeTo));
    }
    // Totals and search go in only now because insert() stores the value as it is at that moment;
    // prev keys added to them afterwards would not reach the object.
    object.insert(QStringLiteral("totals"), totals);
    object.insert(QStringLiteral("search"), search);
    // Oldest first, as the app shipped them.
    QJsonArray releases;
    // Both ends of the range count, and prepend() turns round the order in which
    // figures::releases() lists them.
    for (const figures::Release &release : figures::releases(app, today)) {
        if (release.on >= range.from && release.on <= range.to)
            releases.prepend(QJsonObject { { QStringLiteral("date"), day(release.on) }, { QStringLiteral("version"), release.version } });
    }
    object.insert(QStringLiteral("releases"), releases);
    return object;
}

// Sources and named referrers of one page period.
QJsonObject sourceWindow(const DemoApp &app, const ViewRange &range)
{
    const double downloads = figures::sum(range.from, range.to, [&app](QDate date) { return figures::downloads(app, date); });
    const double views = figures::sum(range.from, range.to, [&app](QDate date) { return figures::pageViews(app, date); });
    const double impressions = figures::sum(range.from, range.to, [&app](QDate date) { return figures::impressions(app, date); });
    const double payers = figures::sum(range.from, range.to, [&app](QDate date) { return figures::payers(app, date); });
    // One share covers downloads, page views and impressions alike, unlike funnel(), which has a
    // share for each. Trials are 8% of the unrounded downloads: of 100 downloads, search gets 62
    // and round(4.96), so 5 trials.
    const auto source = [&](const char *kind, double share) {
        return QJsonObject { { QStringLiteral("source"), QLatin1String(kind) },
                             { QStringLiteral("downloads"), std::round(downloads * share) },
                             { QStringLiteral("pageViews"), std::round(views * share) },
                             { QStringLiteral("impressions"), std::round(impressions * share) },
                             { QStringLiteral("trials"), std::round(downloads * share * 0.08) },
                             { QStringLiteral("newPaying"), std::round(payers * share) } };
    };
    // A named referrer is a part of the source given as its kind, and its row has no impressions.
    const auto referrer = [&](const char *kind, const char *id, const char *name, double share) {
        return QJsonObject { { QStringLiteral("source"), QLatin1String(kind) },
                             { QStringLiteral("id"), QLatin1String(id) },
                             { QStringLiteral("name"), QLatin1String(name) },
                             { QStringLiteral("downloads"), std::round(downloads * share) },
                             { QStringLiteral("pageViews"), std::round(views * share) },
                             { QStringLiteral("trials"), std::round(downloads * share * 0.08) },
                             { QStringLiteral("newPaying"), std::round(payers * share) } };
    };
    // The five source shares add up to 1, and the two referrer kinds together make the 0.14 that
    // channelShares() gives to referrer. The named referrers must stay within their kind: the two
    // apps take 0.06 of 0.09, and the website 0.02 of 0.05.
    return { { QStringLiteral("from"), day(range.from) },
             { QStringLiteral("to"), day(range.to) },
             { QStringLiteral("sources"), QJsonArray { source("search", 0.62), source("browse", 0.18), source("app_referrer", 0.09),
                                                       source("web_referrer", 0.05), source("unavailable", 0.06) } },
             { QStringLiteral("referrers"), QJsonArray { referrer("app_referrer", "com.reddit.Reddit", "Reddit", 0.04),
                                                         referrer("web_referrer", "news.ycombinator.com", "news.ycombinator.com", 0.02),
                                                         referrer("app_referrer", "com.openai.chat", "ChatGPT", 0.02) } } };
}

} // namespace downloads_view

// One app's downloads for every period at once: days, totals against the period before, channels,
// countries, releases and the sources of each page period.
QJsonObject downloadsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const QDate launch = figures::launch(app, context.today);
    QJsonObject periods;
    QJsonObject windows;
    // Periods and sourceWindows get the same five keys, each pair made from one range, so a reader
    // can look up both with the same name.
    for (const char *name : { "week", "month", "quarter", "year", "all" }) {
        const ViewRange range = namedRange(QLatin1String(name), context.today, launch);
        periods.insert(QLatin1String(name), downloads_view::period(app, range, context.today));
        windows.insert(QLatin1String(name), downloads_view::sourceWindow(app, range));
    }
    QJsonArray tracked;
    // Lower case, to match the country codes that countryShares() puts in the rows.
    tracked.append(app.country.toLower());
    return { { QStringLiteral("latest"), day(context.today.addDays(-1)) },
             { QStringLiteral("periods"), periods },
             { QStringLiteral("tracked"), tracked },
             { QStringLiteral("sourceWindows"), windows } };
}

} // namespace velmora::dev::views
