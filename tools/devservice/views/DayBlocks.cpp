/*
 * Turns the demo figures of a list of apps into the overview's money block and its day glances.
 * Each figure goes through totalOf() with a per-day function, either one from figures or earned()
 * here. dayGlance() calls metrics() once per app and once for the whole list, so both have the
 * same shape, and metric() writes each value beside the one from a week before. moneyBlock() mixes
 * figures for the chosen range with others that depend only on today.
 */
#include "views/DayBlocks.h"

#include "views/FunnelBlocks.h"

#include <cmath>

namespace velmora::dev::views {

namespace {

// What one paying customer brings in on a day, after the store's share.
constexpr double kEarnedPerPayer = 6.99 * 0.7;

double earned(const DemoApp &app, QDate date)
{
    // Rounds to cents for each app and day, before anything is totalled: 3 payers give 14.679, so
    // 14.68.
    return std::round(figures::payers(app, date) * kEarnedPerPayer * 100) / 100;
}

QJsonObject metric(std::optional<double> value, double before, const char *state)
{
    QJsonObject json { { QStringLiteral("before"), before }, { QStringLiteral("state"), QString::fromLatin1(state) } };
    // Without a value the key is left out, but before and state are still written.
    if (value)
        json.insert(QStringLiteral("value"), *value);
    return json;
}

QJsonObject metrics(const QList<TrackedDemoApp> &apps, QDate date, int back)
{
    // Seven days back is the same weekday, which keeps weekend days from being compared with
    // working days.
    const QDate against = date.addDays(-7);
    // Takes a plain function pointer, so a lambda with captures cannot be passed here.
    auto both = [&](double (*perDay)(const DemoApp &, QDate)) {
        return std::pair { totalOf(apps, perDay, date, date), totalOf(apps, perDay, against, against) };
    };
    const auto posts = both(figures::postViews);
    const auto impressions = both(figures::impressions);
    const auto pageViews = both(figures::pageViews);
    const auto downloads = both(figures::downloads);
    const auto money = both(earned);
    return {
        { QStringLiteral("postViews"), back == 2 ? QJsonObject { { QStringLiteral("state"), QStringLiteral("none") } }
                                                 : metric(posts.first, posts.second, "final") },
        { QStringLiteral("impressions"), metric(impressions.first, impressions.second, back == 0 ? "early" : "final") },
        { QStringLiteral("pageViews"), metric(pageViews.first, pageViews.second, "final") },
        { QStringLiteral("downloads"), metric(downloads.first, downloads.second, back == 1 ? "early" : "final") },
        { QStringLiteral("earned"), metric(back == 0 ? std::nullopt : std::optional<double>(money.first), money.second,
                                           back == 0 ? "pending" : "final") },
    };
}

} // namespace

QJsonObject moneyBlock(const QList<TrackedDemoApp> &apps, const ViewRange &range, QDate today)
{
    // The daily series reaches back to the start of the period before when there is one, so its
    // from can be earlier than the block's own from. Values has one entry per day without gaps,
    // and a reader finds a date by counting from the series' from.
    const QDate seriesFrom = range.beforeFrom.value_or(range.from);
    QJsonArray values;
    for (QDate date = seriesFrom; date <= range.to; date = date.addDays(1))
        values.append(totalOf(apps, earned, date, date));
    // Covers the 90 days ending yesterday, whatever range was asked for; today is left out.
    const double lastMonthPayers = totalOf(apps, figures::payers, today.addDays(-90), today.addDays(-1));
    // Rounded once here so that mrr and inTrial follow from the same whole number that is shown:
    // 100 paying gives 489.3 and 8.
    const qint64 paying = qint64(std::round(lastMonthPayers));
    QJsonObject money { { QStringLiteral("from"), day(range.from) },
                        { QStringLiteral("to"), day(range.to) },
                        { QStringLiteral("proceeds"), totalOf(apps, earned, range.from, range.to) },
                        { QStringLiteral("last30"), totalOf(apps, earned, today.addDays(-30), today.addDays(-1)) },
                        { QStringLiteral("mrr"), std::round(double(paying) * 6.99 * 0.7 * 100) / 100 },
                        { QStringLiteral("paying"), paying },
                        { QStringLiteral("inTrial"), qint64(std::round(double(paying) * 0.08)) },
                        { QStringLiteral("daily"), QJsonObject { { QStringLiteral("from"), day(seriesFrom) }, { QStringLiteral("values"), values } } } };
    if (range.beforeFrom && range.beforeTo)
        money.insert(QStringLiteral("before"), totalOf(apps, earned, *range.beforeFrom, *range.beforeTo));
    return money;
}

QJsonObject dayGlance(const QList<TrackedDemoApp> &apps, QDate today, int back)
{
    const QDate date = today.addDays(-back);
    QJsonArray perApp;
    for (const TrackedDemoApp &app : apps)
        perApp.append(QJsonObject { { QStringLiteral("appId"), app.id }, { QStringLiteral("metrics"), metrics({ app }, date, back) } });
    return { { QStringLiteral("back"), back },
             { QStringLiteral("date"), day(date) },
             { QStringLiteral("against"), day(date.addDays(-7)) },
             { QStringLiteral("metrics"), metrics(apps, date, back) },
             { QStringLiteral("apps"), perApp } };
}

QJsonArray recentDays(const QList<TrackedDemoApp> &apps, QDate today)
{
    // Oldest day first, ending with today.
    return { dayGlance(apps, today, 2), dayGlance(apps, today, 1), dayGlance(apps, today, 0) };
}

} // namespace velmora::dev::views
