/*
 * Builds the JSON answer about one app's usage: daily rows, weekly and monthly peaks, headline
 * numbers, retention by source, and the effects of releases and posts. The daily figures form a
 * chain: active devices are a multiple of figures::downloads, and sessions a multiple of active
 * devices, so a change to downloads moves most of the answer. The multiples vary through wobble,
 * which works from app, day and salt alone, so nothing has to be stored between requests. The
 * reported days end on the day before context.today. Competitors, and own apps after the first
 * two, get the empty answer instead.
 */
#include "views/ViewKit.h"

#include <QMap>

#include <cmath>

namespace velmora::dev::views {

namespace usage_view {

// A small stable wobble per app and day, between 0 and 1.
double wobble(const DemoApp &app, QDate date, int salt)
{
    // The products wrap around as unsigned 64-bit numbers, which is well defined. Dropping the low
    // 7 bits and keeping 1000 steps gives 0.000 to 0.999, never 1. A change to these constants, or
    // to a caller's salt, can change the figures shown.
    const quint64 x = quint64(app.id) * 2654435761u + quint64(date.toJulianDay()) * 40503u + quint64(salt) * 97u;
    return double((x >> 7) % 1000) / 1000.0;
}

// Between 5.2 and 6 active devices for each download of that day: 100 downloads with a wobble of
// 0.5 give 560. Before launch downloads are 0, and so is this.
double active(const DemoApp &app, QDate date)
{
    return std::round(figures::downloads(app, date) * (5.2 + 0.8 * wobble(app, date, 1)));
}

// Works on the rounded result of active, so 560 devices with a wobble of 0.5 give 560 * 2.35 =
// 1316 sessions.
double sessions(const DemoApp &app, QDate date)
{
    return std::round(active(app, date) * (2.1 + 0.5 * wobble(app, date, 2)));
}

// Both ends count, hence the + 1: a range of one day divides by 1. Callers must keep from <= to,
// since a range ending the day before it starts would divide by 0. Days before launch add 0 but
// still count in the divisor.
double average(QDate from, QDate to, const std::function<double(QDate)> &perDay)
{
    return figures::sum(from, to, perDay) / double(from.daysTo(to) + 1);
}

// Keys are days since install. Without a day 30 rate the key is left out, not set to null or 0.
QJsonObject rates(double d1, double d7, std::optional<double> d30)
{
    QJsonObject r{{QStringLiteral("1"), d1}, {QStringLiteral("7"), d7}};
    if (d30)
        r.insert(QStringLiteral("30"), *d30);
    return r;
}

// Has the lists and the headline of the full answer, all empty, so a reader can walk them without
// checking for each key. retentionFrom and optInShare appear only in the full answer.
QJsonObject emptyUsage()
{
    return QJsonObject{{QStringLiteral("days"), QJsonArray()},     {QStringLiteral("weeks"), QJsonArray()},
                       {QStringLiteral("months"), QJsonArray()},   {QStringLiteral("headline"), QJsonObject()},
                       {QStringLiteral("retention"), QJsonArray()}, {QStringLiteral("effects"), QJsonArray()},
                       {QStringLiteral("releases"), QJsonArray()}, {QStringLiteral("posts"), QJsonArray()}};
}

} // namespace usage_view

// Usage of the first two own demo apps over the last 120 days; any other app has no usage reports yet.
QJsonObject usageView(const ViewContext &context)
{
    using namespace usage_view;
    // context.app is dereferenced straight away, so it must be set before this builder runs.
    const DemoApp &app = context.app->app;
    const QList<DemoApp> own = ownDemoApps();
    // The size check has to come before at(0) and at(1), which need those entries to exist. With a
    // single own app, even that one counts as not reported.
    const bool reported = !context.app->competitor && own.size() >= 2 && (app.id == own.at(0).id || app.id == own.at(1).id);
    if (!reported)
        return emptyUsage();

    const QDate latest = context.today.addDays(-1);
    const QDate launch = figures::launch(app, context.today);
    // 119 days back plus the latest day itself makes 120 rows. An app launched 50 days ago starts
    // at its launch instead.
    const QDate from = std::max(launch, latest.addDays(-119));
    const auto dau = [&app](QDate d) { return active(app, d); };

    QJsonArray days;
    for (QDate d = from; d <= latest; d = d.addDays(1)) {
        // These two keys are in each row, so a day without session data still has its place in the
        // series.
        QJsonObject row{{QStringLiteral("date"), day(d)}, {QStringLiteral("activeDevices"), active(app, d)}};
        // Apple leaves a day out now and then.
        if (wobble(app, d, 9) > 0.03) {
            // Kept in a variable because both the session time and the crashes are worked out from
            // it.
            const double s = sessions(app, d);
            row.insert(QStringLiteral("sessions"), s);
            row.insert(QStringLiteral("sessionSeconds"), std::round(s * (105 + 40 * wobble(app, d, 3))));
            row.insert(QStringLiteral("installs"), figures::downloads(app, d));
            row.insert(QStringLiteral("deletions"), std::round(figures::downloads(app, d) * (0.08 + 0.08 * wobble(app, d, 4))));
            // Rounded down, so quiet days show none: 2000 sessions with a wobble of 0.5 give 1.5,
            // hence 1, and fewer than 667 sessions always give 0.
            row.insert(QStringLiteral("crashes"), std::floor(s * 0.0015 * wobble(app, d, 5)));
        }
        days.append(row);
    }

    QMap<QDate, double> weekly, monthly;
    for (QDate d = from; d <= latest; d = d.addDays(1)) {
        // The key is the Monday of the week: Wednesday is day 3, so 1 - 3 goes back two days. The
        // value is the week's best day times 2.6, not a sum over its days. value() gives 0 for a
        // week not seen yet, so the first day always takes over. The first key can lie before from
        // when the range starts midweek.
        weekly[d.addDays(1 - d.dayOfWeek())] = std::max(weekly.value(d.addDays(1 - d.dayOfWeek())), active(app, d) * 2.6);
        monthly[QDate(d.year(), d.month(), 1)] = std::max(monthly.value(QDate(d.year(), d.month(), 1)), active(app, d) * 6.4);
    }
    // QMap walks its keys in order, so the periods come out oldest first. Rounding waits until
    // here, after the peaks are found.
    const auto periods = [](const QMap<QDate, double> &map) {
        QJsonArray list;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            list.append(QJsonObject{{QStringLiteral("startsOn"), day(it.key())}, {QStringLiteral("activeDevices"), std::round(it.value())}});
        return list;
    };

    const double daily = std::round(average(latest.addDays(-6), latest, dau));
    // The seven days just before the seven of daily: latest - 13 to latest - 7, with no day in
    // both.
    const double dailyPrev = std::round(average(latest.addDays(-13), latest.addDays(-7), dau));
    // Must be built the same way as the keys of weekly, or the lookup below finds nothing and
    // reads 0. When latest is a Monday, the week's value rests on that one day.
    const QDate weekStart = latest.addDays(1 - latest.dayOfWeek());
    const QDate monthStart(latest.year(), latest.month(), 1);
    const double weekValue = std::round(weekly.value(weekStart));
    const double monthValue = std::round(monthly.value(monthStart));
    // The lower bound of 1 keeps an app without active devices from dividing by 0.
    const double perDevice = average(latest.addDays(-6), latest, [&app](QDate d) { return sessions(app, d); }) / std::max(1.0, daily);
    // Week prev is set at 94 % of the current week, not looked up in weekly. Stickiness sets daily
    // against a month value that is 6.4 times the best day, so an even 640 devices a day give 640
    // / 4096, about 0.16.
    QJsonObject headline{{QStringLiteral("latest"), day(latest)},
                         {QStringLiteral("daily"), daily},
                         {QStringLiteral("dailyPrev"), dailyPrev},
                         {QStringLiteral("week"), QJsonObject{{QStringLiteral("startsOn"), day(weekStart)},
                                                             {QStringLiteral("value"), weekValue},
                                                             {QStringLiteral("prev"), std::round(weekValue * 0.94)}}},
                         {QStringLiteral("month"), QJsonObject{{QStringLiteral("startsOn"), day(monthStart)}, {QStringLiteral("value"), monthValue}}},
                         {QStringLiteral("stickiness"), monthValue > 0 ? daily / monthValue : 0.0},
                         {QStringLiteral("sessionsPerDevice"), std::round(perDevice * 10) / 10},
                         {QStringLiteral("avgSessionSeconds"), 118 + 10 * wobble(app, latest, 6)},
                         {QStringLiteral("deletionsPerInstall"), 0.12}};

    // The 30 days from latest - 59 to latest - 30, so that even the newest of these devices has
    // had 30 days in which to return. retentionFrom below repeats the start of this window; change
    // both together.
    const double newDevices = std::round(figures::sum(latest.addDays(-59), latest.addDays(-30), [&app](QDate d) {
        return figures::downloads(app, d);
    }));
    // One lift for both the "all" and "search" groups, on days 1 and 7, so search stays 0.05 ahead
    // whatever the wobble.
    const double lift = 0.03 * wobble(app, latest, 7);
    // The shares 0.58, 0.27 and 0.15 add up to 1, but each is rounded alone, so the parts can miss
    // the total: 17 devices give 10 + 5 + 3 = 18.
    QJsonArray retention{
        QJsonObject{{QStringLiteral("group"), QStringLiteral("all")}, {QStringLiteral("label"), QStringLiteral("All new devices")},
                    {QStringLiteral("newDevices"), newDevices}, {QStringLiteral("rates"), rates(0.41 + lift, 0.29 + lift, 0.12)}},
        QJsonObject{{QStringLiteral("group"), QStringLiteral("search")}, {QStringLiteral("label"), QStringLiteral("App Store search")},
                    {QStringLiteral("newDevices"), std::round(newDevices * 0.58)}, {QStringLiteral("rates"), rates(0.46 + lift, 0.34 + lift, 0.15)}},
        QJsonObject{{QStringLiteral("group"), QStringLiteral("browse")}, {QStringLiteral("label"), QStringLiteral("Browse and charts")},
                    {QStringLiteral("newDevices"), std::round(newDevices * 0.27)}, {QStringLiteral("rates"), rates(0.33, 0.19, 0.07)}},
        QJsonObject{{QStringLiteral("group"), QStringLiteral("links")}, {QStringLiteral("label"), QStringLiteral("Links (posts, web, other apps)")},
                    {QStringLiteral("newDevices"), std::round(newDevices * 0.15)}, {QStringLiteral("rates"), rates(0.29, 0.14, std::nullopt)}},
    };

    QJsonArray effects;
    QJsonArray releases;
    const QList<figures::Release> shipped = figures::releases(app, context.today);
    // figures::releases lists the newest first. Walking it backwards puts the releases array in
    // date order, while the prepend at the end of the loop turns effects round again to newest
    // first.
    for (auto it = shipped.crbegin(); it != shipped.crend(); ++it) {
        if (it->on < from || it->on > latest)
            continue;
        releases.append(QJsonObject{{QStringLiteral("date"), day(it->on)}, {QStringLiteral("version"), it->version}});
        const QDate on = it->on;
        // The days after a release run from its own day to six days later. Until they have passed,
        // activeAfter averages the days there are: five days after release, that is six days.
        const bool complete = on.daysTo(latest) >= 7;
        // The ranges before end on the eve of the release; those after include its day and are cut
        // at latest, where the data ends. New devices compare the first three days with the 28
        // before, both at 0.9 of downloads, so the factor cancels out in a ratio.
        QJsonObject effect{{QStringLiteral("date"), day(on)},
                           {QStringLiteral("endDate"), day(on)},
                           {QStringLiteral("release"), it->version},
                           {QStringLiteral("posts"), QJsonArray()},
                           {QStringLiteral("activeBefore"), std::round(average(on.addDays(-7), on.addDays(-1), dau))},
                           {QStringLiteral("activeAfter"), std::round(average(on, std::min(latest, on.addDays(6)), dau))},
                           {QStringLiteral("newPerDay"), std::round(average(on, std::min(latest, on.addDays(2)), [&app](QDate d) {
                                                              return figures::downloads(app, d) * 0.9;
                                                          }) * 10) / 10},
                           {QStringLiteral("newUsual"), std::round(average(on.addDays(-28), on.addDays(-1), [&app](QDate d) {
                                                             return figures::downloads(app, d) * 0.9;
                                                         }) * 10) / 10},
                           {QStringLiteral("d7Usual"), 0.29},
                           {QStringLiteral("d7Pending"), on.daysTo(latest) < 9},
                           {QStringLiteral("crashRateBefore"), 1.1 + wobble(app, on, 8)},
                           {QStringLiteral("crashRateAfter"), 1.2 + 2 * wobble(app, on, 10)},
                           {QStringLiteral("complete"), complete}};
        // The same limit as d7Pending above, so d7 is there exactly when it is not pending. At 7
        // or 8 days an effect is complete while d7 is still missing.
        if (on.daysTo(latest) >= 9)
            effect.insert(QStringLiteral("d7"), 0.25 + 0.08 * wobble(app, on, 11));
        effects.prepend(effect);
    }
    QJsonArray posts;
    QMap<QDate, QList<figures::Post>> postsByDay;
    for (const figures::Post &post : figures::posts(app, from, latest)) {
        posts.append(QJsonObject{{QStringLiteral("date"), day(post.on)}, {QStringLiteral("title"), post.title}, {QStringLiteral("platform"), post.platform}});
        // Grouped by day for the campaign below; the posts array itself stays one flat list.
        postsByDay[post.on].append(post);
    }
    // The busiest posting day as a campaign of its own.
    if (!postsByDay.isEmpty()) {
        // The map is known not to be empty here, so the first entry can be read. Only a strictly
        // larger day replaces it, so the earliest wins a tie; as figures::posts makes at most one
        // post a day, that is the first post of the window.
        auto busiest = postsByDay.constBegin();
        for (auto it = postsByDay.constBegin(); it != postsByDay.constEnd(); ++it) {
            if (it.value().size() > busiest.value().size())
                busiest = it;
        }
        QJsonArray effectPosts;
        for (const figures::Post &post : busiest.value())
            effectPosts.append(QJsonObject{{QStringLiteral("title"), post.title}, {QStringLiteral("platform"), post.platform}});
        const QDate on = busiest.key();
        // Appended after the release effects, whatever its date. Both new device figures come from
        // the downloads of that single day, 1.4 and 0.8 times: 100 downloads give 140 against 80.
        // It has no release, crash rates or d7, so readers must allow for those keys being absent.
        effects.append(QJsonObject{{QStringLiteral("date"), day(on)},
                                   {QStringLiteral("endDate"), day(std::min(latest, on.addDays(1)))},
                                   {QStringLiteral("posts"), effectPosts},
                                   {QStringLiteral("activeBefore"), std::round(average(on.addDays(-7), on.addDays(-1), dau))},
                                   {QStringLiteral("activeAfter"), std::round(average(on, std::min(latest, on.addDays(6)), dau))},
                                   {QStringLiteral("newPerDay"), std::round(figures::downloads(app, on) * 1.4)},
                                   {QStringLiteral("newUsual"), std::round(figures::downloads(app, on) * 0.8)},
                                   {QStringLiteral("d7Pending"), on.daysTo(latest) < 9},
                                   {QStringLiteral("complete"), on.daysTo(latest) >= 7}});
    }

    return QJsonObject{{QStringLiteral("days"), days},
                       {QStringLiteral("weeks"), periods(weekly)},
                       {QStringLiteral("months"), periods(monthly)},
                       {QStringLiteral("headline"), headline},
                       {QStringLiteral("retention"), retention},
                       {QStringLiteral("retentionFrom"), day(latest.addDays(-59))},
                       {QStringLiteral("effects"), effects},
                       {QStringLiteral("releases"), releases},
                       {QStringLiteral("posts"), posts},
                       {QStringLiteral("optInShare"), 0.27}};
}

} // namespace velmora::dev::views
