/*
 * Assembles one app's marketing answer: up to a year of daily growth, its posts with their
 * estimated effect, campaign events with keyword movements, and search terms. Variation comes from
 * jitter, a pure function of app, date and salt, so a repeated request for the same day gives the
 * same wobble. marketingView first fills the posts, impact and events from the year, then
 * addBusyMonth appends to the same three containers, and only after that are the search rows and
 * post counts read from them. That order has to stay, or the rows and counts would miss the busy
 * month.
 */
#include "views/ViewKit.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace velmora::dev::views {

namespace marketing_view {

// A small stable wobble per app and day, between 0 and 1.
double jitter(const DemoApp &app, QDate date, int salt)
{
    // The arithmetic is unsigned, so a product too large for 64 bits wraps around in a defined
    // way. The salt lets one app and day have several different values; reusing a salt for the
    // same day repeats the value.
    const quint64 x = quint64(app.id) * 2246822519u + quint64(date.toJulianDay()) * 3266489917u + quint64(salt) * 668265263u;
    // The lowest nine bits are dropped before the remainder is taken. The result moves in steps of
    // 0.001 from 0 to 0.999 and does not reach 1.
    return double((x >> 9) % 1000) / 1000.0;
}

// Both ends belong to the window: a start and an end two days later describe three days.
QJsonObject window(QDate start, QDate end)
{
    return QJsonObject{{QStringLiteral("start"), day(start)}, {QStringLiteral("end"), day(end)}};
}

// Whatever is not up, down or entered counts as steady, with 0 as the floor: 10 measured with 6
// up, 2 down and 1 entered leave 1.
QJsonObject summary(qint64 measured, qint64 up, qint64 down, qint64 entered)
{
    const qint64 steady = std::max<qint64>(0, measured - up - down - entered);
    return QJsonObject{{QStringLiteral("measured"), measured}, {QStringLiteral("up"), up},
                       {QStringLiteral("down"), down},         {QStringLiteral("entered"), entered},
                       {QStringLiteral("dropped"), 0},         {QStringLiteral("steady"), steady}};
}

// Builds the movement of a list of keywords around one event. Each term uses the salt plus its
// position, so reordering the terms changes their numbers. An empty list gives no keywords and
// zero counts, which is how the "unclassified" group is made.
QJsonObject keywordGroup(const DemoApp &app, QDate on, const QStringList &terms, int salt)
{
    QJsonArray keywords;
    qint64 up = 0, down = 0, entered = 0;
    for (int i = 0; i < terms.size(); ++i) {
        const double w = jitter(app, on, salt + i);
        // Gives a starting rank between 8 and 67.
        const qint64 before = 8 + qint64(w * 60);
        const bool isNew = w > 0.85;
        // A positive delta is a climb, so it is subtracted from the rank. With w = 0.5 the keyword
        // goes from rank 38 to 35 with a delta of 3. The range is -7 to 13, and a delta of 0 is
        // counted as "up".
        const qint64 delta = qint64(std::round((w - 0.35) * 20));
        // Ranks start at 1, so the new one is held there at the least. The later move is "up" only
        // for a climb of more than 2 places.
        QJsonObject move{{QStringLiteral("keywordId"), QStringLiteral("kw-%1").arg(terms.at(i))},
                         {QStringLiteral("term"), terms.at(i)},
                         {QStringLiteral("duringMove"), isNew ? QStringLiteral("entered") : delta >= 0 ? QStringLiteral("up") : QStringLiteral("down")},
                         {QStringLiteral("afterMove"), delta > 2 ? QStringLiteral("up") : QStringLiteral("steady")},
                         {QStringLiteral("during"), QJsonObject{{QStringLiteral("rank"), std::max<qint64>(1, before - delta)}}}};
        // A keyword that has just entered had no rank before, so it gets neither the old rank nor
        // the differences. For the others the later difference is half the first, cut towards
        // zero: 3 becomes 1 and -7 becomes -3.
        if (!isNew) {
            move.insert(QStringLiteral("before"), QJsonObject{{QStringLiteral("rank"), before}});
            move.insert(QStringLiteral("duringDelta"), delta);
            move.insert(QStringLiteral("afterDelta"), delta / 2);
        }
        (isNew ? entered : delta >= 0 ? up : down) += 1;
        keywords.append(move);
    }
    const qint64 n = terms.size();
    // The later summary is derived from the counts, not from each keyword's afterMove: half of the
    // climbers, rounded down, still climb and none enter, so the rest moves to steady.
    return QJsonObject{{QStringLiteral("keywords"), keywords},
                       {QStringLiteral("during"), summary(n, up, down, entered)},
                       {QStringLiteral("after"), summary(n, up / 2, down, 0)}};
}


// A busy last month on top of the year: posts on four networks at different hours, a few of them hits,
// and a measured post event for most post days, so every card of the Posts page has something to say.
void addBusyMonth(const DemoApp &app, QDate latest, QJsonArray &posts, QJsonObject &impact, QJsonArray &events,
                  const QStringList &niche, const QStringList &crowded)
{
    // TikTok stands at every even position, which the hits and the events below depend on.
    static const QStringList platforms{QStringLiteral("tiktok"), QStringLiteral("instagram"), QStringLiteral("tiktok"),
                                       QStringLiteral("reddit"), QStringLiteral("tiktok"), QStringLiteral("youtube")};
    // As long as the platform list, so a given title always appears with the same platform.
    static const QStringList titles{QStringLiteral("Morning routine with %1"), QStringLiteral("How I plan a week in %1, pt. 2"),
                                    QStringLiteral("%1 tips nobody told me"), QStringLiteral("Why I switched to %1"),
                                    QStringLiteral("A quiet desk setup and %1"), QStringLiteral("%1: the five minute habit")};
    // The last time has fractions of a second, so the answer contains both ways of writing a
    // timestamp.
    static const QStringList hours{QStringLiteral("T08:15:00Z"), QStringLiteral("T12:40:00Z"), QStringLiteral("T18:05:00Z"),
                                   QStringLiteral("T21:30:00.500Z")};
    // Every platform in the list above needs an entry, because a missing key would read as 0
    // views.
    static const QHash<QString, double> base{{QStringLiteral("tiktok"), 4200}, {QStringLiteral("instagram"), 1500},
                                             {QStringLiteral("reddit"), 900}, {QStringLiteral("youtube"), 2600}};
    for (int i = 0; i < 26; ++i) {
        // Spreads 26 posts over 28 days, from the day before latest back to 28 days before it. The
        // step is slightly more than one day, so no two of them share a date and two days stay
        // empty.
        const QDate on = latest.addDays(-1 - (i * 29) / 26);
        const QString platform = platforms.at(i % platforms.size());
        // Both conditions together hold for i = 0 and i = 14, so two posts are hits.
        const bool hit = platform == QLatin1String("tiktok") && i % 7 == 0;
        // The wobble scales the base by 0.6 to just under 1.4. An ordinary TikTok post therefore
        // stays below 5,880 views and a hit has at least 17,640, a gap that the test on views
        // further down depends on.
        const double views = std::round(base.value(platform) * (0.6 + 0.8 * jitter(app, on, 40 + i)) * (hit ? 7 : 1));
        // The prefix keeps these ids apart from the "post-" ids of the year, since both kinds are
        // keys in the same impact object.
        const QString id = QStringLiteral("busy-%1-%2").arg(app.id).arg(i);
        // Adding i / 4 shifts the choice of hour by one after every four posts, so the hours do
        // not simply repeat in the same order.
        QJsonObject post{{QStringLiteral("id"), id}, {QStringLiteral("platform"), platform},
                         {QStringLiteral("title"), titles.at(i % titles.size()).arg(app.name)}, {QStringLiteral("postedOn"), day(on)},
                         {QStringLiteral("postedAt"), QString(day(on) + hours.at((i + i / 4) % hours.size()))},
                         {QStringLiteral("url"), QStringLiteral("https://%1.example/%2").arg(platform, id)},
                         {QStringLiteral("views"), qint64(views)}, {QStringLiteral("kind"), QStringLiteral("post")},
                         {QStringLiteral("appIds"), QJsonArray{QString::number(app.id)}},
                         {QStringLiteral("latestStats"), QJsonObject{{QStringLiteral("views"), views},
                                                                     {QStringLiteral("saves"), std::round(views * 0.02)},
                                                                     {QStringLiteral("searchPct"), 10.0 + 30 * jitter(app, on, 60 + i)}}}};
        // Five posts carry a code: i = 1, 6, 11, 16 and 21.
        if (i % 5 == 1)
            post.insert(QStringLiteral("offerCode"), QStringLiteral("SPRING%1").arg(i));
        posts.append(post);
        // A hit converts at three times the usual rate: 18,000 views give 108 estimated downloads,
        // while 4,000 ordinary views give 8.
        if (on.daysTo(latest) >= 1)
            impact.insert(id, QJsonObject{{QStringLiteral("estimated"), std::round(views * (hit ? 0.006 : 0.002) * 10) / 10}});
        // An event needs its three days of "during" to be over, so the newest post, one day old,
        // gets none although it is a hit. Even positions mean that these events all belong to
        // TikTok posts.
        if (i % 2 == 0 && on.daysTo(latest) >= 3) {
            const double before = 30 + 10 * jitter(app, on, 80);
            // Only a hit passes 9,999 views: a base of 36 downloads a day then rises to 61.2,
            // while ordinary posts lift it by 10 to 30 percent.
            const double during = before * (views > 9999 ? 1.7 : 1.1 + 0.2 * jitter(app, on, 81));
            // The windows are the seven days before the post, three days from the post on, and the
            // seven days after those. afterDays counts how many of the last seven have passed: 1
            // for a post three days before latest, and 7 from nine days on.
            events.append(QJsonObject{
                {QStringLiteral("appId"), QString::number(app.id)}, {QStringLiteral("id"), QStringLiteral("busy-ev-%1-%2").arg(app.id).arg(i)},
                {QStringLiteral("date"), day(on)}, {QStringLiteral("kind"), QStringLiteral("post")}, {QStringLiteral("views"), qint64(views)},
                {QStringLiteral("posts"), QJsonArray{QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("platform"), platform},
                                                                 {QStringLiteral("title"), post.value(QStringLiteral("title"))}}}},
                {QStringLiteral("overlaps"), QJsonArray()}, {QStringLiteral("status"), QStringLiteral("ready")},
                {QStringLiteral("windows"), QJsonObject{{QStringLiteral("before"), window(on.addDays(-7), on.addDays(-1))},
                                                        {QStringLiteral("during"), window(on, on.addDays(2))},
                                                        {QStringLiteral("after"), window(on.addDays(3), on.addDays(9))}}},
                {QStringLiteral("duringDays"), 3}, {QStringLiteral("afterDays"), std::clamp<qint64>(on.daysTo(latest) - 2, 0, 7)},
                {QStringLiteral("niche"), keywordGroup(app, on, niche, 50 + i)},
                {QStringLiteral("crowded"), keywordGroup(app, on, crowded, 70 + i)},
                {QStringLiteral("unclassified"), keywordGroup(app, on, {}, 90)},
                {QStringLiteral("lift"), QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("downloads")},
                                                                {QStringLiteral("before"), QJsonObject{{QStringLiteral("value"), before}, {QStringLiteral("days"), 7}}},
                                                                {QStringLiteral("during"), QJsonObject{{QStringLiteral("value"), during}, {QStringLiteral("days"), 3}}}}}}});
        }
    }
}

} // namespace marketing_view

// A year of growth days with their App Store sources, the app's posts with their estimated effect, a dozen
// events of every kind and status, and the TikTok search terms read from the posts.
QJsonObject marketingView(const ViewContext &context)
{
    using namespace marketing_view;
    // The app is read without a check, so the caller has to set context.app.
    const DemoApp &app = context.app->app;
    // Yesterday is the last day with numbers; today is treated as unfinished.
    const QDate latest = context.today.addDays(-1);
    // Covers 365 days including both ends, or fewer when the app was launched later than that.
    const QDate from = std::max(figures::launch(app, context.today), latest.addDays(-364));
    const QList<figures::Release> releases = figures::releases(app, context.today);

    QJsonArray days, promoDays;
    for (QDate d = from; d <= latest; d = d.addDays(1)) {
        const double downloads = figures::downloads(app, d);
        // Rounded to whole purchases first, so the sales are a multiple of the price.
        const double paid = std::round(figures::payers(app, d));
        // Proceeds are 85 percent of sales, rounded to cents: 3 purchases give 14.97 in sales and
        // 12.72 in proceeds. Redemptions are 2 on the roughly one day in ten where the wobble is
        // above 0.9, and otherwise 0.
        QJsonObject row{{QStringLiteral("date"), day(d)}, {QStringLiteral("downloads"), qint64(downloads)},
                        {QStringLiteral("paidPurchases"), qint64(paid)},
                        {QStringLiteral("promoRedemptions"), qint64(jitter(app, d, 1) > 0.9 ? 2 : 0)},
                        {QStringLiteral("salesUsd"), paid * 4.99},
                        {QStringLiteral("proceedsUsd"), std::round(paid * 4.99 * 85) / 100}};
        // Apple's source split arrives a few days late, so the newest days have none yet.
        if (d.daysTo(latest) >= 3) {
            // Search takes 45 to 60 percent of the day and links up to 20. Browse gets 60 percent
            // of the rest, and "unavailable" gets what remains: 100 downloads with 50 from search
            // and 10 from links leave 24 and 16. The floor of 0 keeps rounding from producing a
            // negative count.
            const double search = std::round(downloads * (0.45 + 0.15 * jitter(app, d, 2)));
            const double links = std::round(downloads * 0.2 * jitter(app, d, 3));
            const double browse = std::round((downloads - search - links) * 0.6);
            row.insert(QStringLiteral("sources"),
                       QJsonObject{{QStringLiteral("search"), search}, {QStringLiteral("web_referrer"), links},
                                   {QStringLiteral("browse"), browse},
                                   {QStringLiteral("unavailable"), std::max(0.0, downloads - search - links - browse)},
                                   {QStringLiteral("app_referrer"), QJsonValue::Null}});
        }
        days.append(row);
        // Post views have no delay, so the newest days are included here even though they lack a
        // source split above.
        const double views = figures::postViews(app, d);
        promoDays.append(QJsonObject{{QStringLiteral("date"), day(d)}, {QStringLiteral("views"), views},
                                     {QStringLiteral("searchViews"), std::round(views * 0.12)},
                                     {QStringLiteral("byPlatform"), QJsonObject{{QStringLiteral("tiktok"), std::round(views * 0.7)},
                                                                                {QStringLiteral("reddit"), std::round(views * 0.3)}}}});
    }

    // The last 30 posts of the year, one of them still scheduled.
    QList<figures::Post> all = figures::posts(app, from, latest.addDays(9));
    // Keeps the tail of the list, so the newest posts remain as long as they are delivered in date
    // order. The date range above reaches nine days past latest, which is what lets a scheduled
    // post in.
    if (all.size() > 30)
        all = all.mid(all.size() - 30);
    QJsonArray posts;
    QJsonObject impact;
    for (int i = 0; i < all.size(); ++i) {
        const figures::Post &p = all.at(i);
        // Made from the app and the date, so it identifies a post only while at most one falls on
        // a day: impact is keyed by it, and a second insert would replace the first.
        const QString id = QStringLiteral("post-%1-%2").arg(app.id).arg(day(p.on));
        const QString platform = p.platform.toLower();
        // Every seventh post, starting with i = 3, is a giveaway.
        QJsonObject post{{QStringLiteral("id"), id}, {QStringLiteral("platform"), platform},
                         {QStringLiteral("title"), p.title}, {QStringLiteral("postedOn"), day(p.on)},
                         {QStringLiteral("postedAt"), QString(day(p.on) + QStringLiteral("T17:30:00Z"))},
                         {QStringLiteral("url"), QStringLiteral("https://%1.example/%2").arg(platform, id)},
                         {QStringLiteral("account"), QStringLiteral("@%1").arg(app.name.toLower())},
                         {QStringLiteral("kind"), i % 7 == 3 ? QStringLiteral("giveaway") : QStringLiteral("post")},
                         {QStringLiteral("appIds"), QJsonArray{QString::number(app.id)}}};
        // A post dated after latest has not gone out yet, so it gets no views, no statistics and
        // no impact entry.
        if (p.on <= latest) {
            post.insert(QStringLiteral("views"), p.views);
            post.insert(QStringLiteral("statsReadings"), 1 + i % 4);
            post.insert(QStringLiteral("latestStats"),
                        QJsonObject{{QStringLiteral("views"), double(p.views)}, {QStringLiteral("likes"), std::round(p.views * 0.08)},
                                    {QStringLiteral("searchPct"), 12.5}});
            // Estimates 0.4 percent of the views as downloads, to one decimal: 2,500 views give
            // 10.
            QJsonObject entry{{QStringLiteral("estimated"), std::round(p.views * 0.004 * 10) / 10}};
            // The token on the post and the tracked numbers in its impact entry are added
            // together, so one does not occur without the other.
            if (i % 3 == 0) {
                post.insert(QStringLiteral("campaignToken"), QStringLiteral("cmp-%1").arg(i));
                entry.insert(QStringLiteral("tracked"), QJsonObject{{QStringLiteral("downloads"), double(p.views / 400)},
                                                                    {QStringLiteral("pageViews"), double(p.views / 40)}});
            }
            impact.insert(id, entry);
        }
        posts.append(post);
    }

    // A dozen events: giveaways, posts and releases, the newest still being measured.
    static const QStringList kinds{QStringLiteral("post"), QStringLiteral("giveaway"), QStringLiteral("release")};
    // The newest event still waits for its first reading, the next has only its burst, one predates rank
    // tracking; older ones are mostly complete.
    static const QStringList statuses{QStringLiteral("pending"), QStringLiteral("partial"), QStringLiteral("ready"),
                                      QStringLiteral("ready"), QStringLiteral("no-baseline"), QStringLiteral("ready"),
                                      QStringLiteral("partial"), QStringLiteral("ready")};
    // These terms and the crowded ones below go into the events here and into the busy month, so a
    // term added to either list appears in both.
    const QStringList niche{QStringLiteral("%1 journal").arg(app.name.toLower()), QStringLiteral("daily log"),
                            QStringLiteral("quiet notes"), QStringLiteral("streak keeper"), QStringLiteral("mood diary"),
                            QStringLiteral("tiny habits"), QStringLiteral("focus log"), QStringLiteral("weekly review"),
                            QStringLiteral("routine planner"), QStringLiteral("calm notes")};
    const QStringList crowded{QStringLiteral("notes"), QStringLiteral("tracker"), QStringLiteral("planner")};
    QJsonArray events;
    QJsonObject crowding;
    // The key has to be built exactly like the keywordId in keywordGroup, because that is how a
    // keyword in an event is matched with its crowding entry.
    for (const QString &term : niche)
        crowding.insert(QStringLiteral("kw-%1").arg(term), QJsonObject{{QStringLiteral("crowded"), false}, {QStringLiteral("exactRivals"), QJsonArray()}});
    for (const QString &term : crowded)
        crowding.insert(QStringLiteral("kw-%1").arg(term),
                        QJsonObject{{QStringLiteral("crowded"), true},
                                    {QStringLiteral("exactRivals"), QJsonArray{QStringLiteral("Rival %1").arg(term), QStringLiteral("Pro %1").arg(term)}}});
    for (int i = 0; i < 12; ++i) {
        // The events lie 11 days apart, from 1 to 122 days before latest.
        const QDate on = latest.addDays(-1 - i * 11);
        // Later rounds only go further back, so the first date before the start ends the loop. A
        // young app therefore gets fewer than 12 events.
        if (on < from)
            break;
        const QString kind = kinds.at(i % 3);
        // The first five events take the statuses in order, so each special case occurs at a known
        // age. After that the last three repeat: ready, partial, ready.
        const QString status = i < 5 ? statuses.at(i) : statuses.at(5 + (i - 5) % (statuses.size() - 5));
        QJsonArray eventPosts;
        // A release is not a post, so its list of posts stays empty, and the views are left out
        // further down for the same reason.
        if (kind != QLatin1String("release"))
            eventPosts.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("ep-%1").arg(i)}, {QStringLiteral("platform"), QStringLiteral("tiktok")},
                                          {QStringLiteral("title"), QStringLiteral("%1 in a minute").arg(app.name)},
                                          {QStringLiteral("url"), QStringLiteral("https://tiktok.example/ep-%1").arg(i)},
                                          {QStringLiteral("views"), 1500 + i * 700}});
        // The newest event is one day before latest, so it has 2 of its 3 "during" days and no
        // "after" days yet; the next one, 12 days back, has all 3 and 7. One event, i = 4, carries
        // an overlap, so both the empty and the filled list occur. The lift grows with i: for i =
        // 2 downloads go from 42 to 61 a day.
        QJsonObject event{{QStringLiteral("appId"), QString::number(app.id)}, {QStringLiteral("id"), QStringLiteral("ev-%1-%2").arg(app.id).arg(i)},
                          {QStringLiteral("date"), day(on)}, {QStringLiteral("kind"), kind}, {QStringLiteral("posts"), eventPosts},
                          {QStringLiteral("overlaps"), i == 4 ? QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("ev-%1-3").arg(app.id)},
                                                                                        {QStringLiteral("date"), day(on.addDays(2))},
                                                                                        {QStringLiteral("kind"), QStringLiteral("release")},
                                                                                        {QStringLiteral("label"), QStringLiteral("Release")}}}
                                                              : QJsonArray()},
                          {QStringLiteral("status"), status},
                          {QStringLiteral("windows"), QJsonObject{{QStringLiteral("before"), window(on.addDays(-7), on.addDays(-1))},
                                                                  {QStringLiteral("during"), window(on, on.addDays(2))},
                                                                  {QStringLiteral("after"), window(on.addDays(3), on.addDays(9))}}},
                          {QStringLiteral("duringDays"), std::min<qint64>(3, on.daysTo(latest) + 1)},
                          {QStringLiteral("afterDays"), std::clamp<qint64>(on.daysTo(latest) - 2, 0, 7)},
                          {QStringLiteral("niche"), keywordGroup(app, on, niche, 10)},
                          {QStringLiteral("crowded"), keywordGroup(app, on, crowded, 20)},
                          {QStringLiteral("unclassified"), keywordGroup(app, on, {}, 30)},
                          {QStringLiteral("lift"), QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("downloads")},
                                                                          {QStringLiteral("before"), QJsonObject{{QStringLiteral("value"), 40 + i}, {QStringLiteral("days"), 7}}},
                                                                          {QStringLiteral("during"), QJsonObject{{QStringLiteral("value"), 55 + 3 * i}, {QStringLiteral("days"), 3}}}}}}};
        if (kind != QLatin1String("release"))
            event.insert(QStringLiteral("views"), 1500 + i * 700 + (i % 4) * 2300);
        if (kind == QLatin1String("release")) {
            QJsonObject release{{QStringLiteral("changed"), QJsonArray{QStringLiteral("screenshots"), QStringLiteral("subtitle")}}};
            // Release events are i = 2, 5, 8 and 11, so a version is given for 2 and 8 and missing
            // from the other two. The check for an empty list has to come before first().
            if (i % 2 == 0 && !releases.isEmpty())
                release.insert(QStringLiteral("version"), releases.first().version);
            event.insert(QStringLiteral("release"), release);
        }
        events.append(event);
    }

    // Appends its posts newest first behind those of the year, so from here on the end of the
    // array holds the oldest posts of the busy month. It must come after the loops above and
    // before the search rows, which pick posts from that end.
    addBusyMonth(app, latest, posts, impact, events, niche, crowded);

    // The share of niche keywords that kept their gain is 60 percent of those that climbed: 0.62
    // gives 0.372. The crowded one is null, so a reader has to cope with a missing share.
    const auto pattern = [](const QString &kind, qint64 n, double niche, double crowded) {
        return QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("events"), n},
                           {QStringLiteral("nicheClimbed"), niche}, {QStringLiteral("crowdedClimbed"), crowded},
                           {QStringLiteral("nicheKept"), niche * 0.6}, {QStringLiteral("crowdedKept"), QJsonValue::Null}};
    };
    // These are set numbers, not worked out from the events above, and they stay the same for an
    // app too young to have all 12.
    const QJsonArray patterns{pattern(QStringLiteral("giveaway"), 4, 0.62, 0.18), pattern(QStringLiteral("post"), 4, 0.41, 0.1),
                              pattern(QStringLiteral("release"), 4, 0.3, 0.22)};
    // Each kind gets the same fixed lift, and its pattern covers 3 of the 4 events.
    QJsonArray lifts;
    for (const QString &kind : kinds)
        lifts.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("events"), 4},
                                 {QStringLiteral("patterns"), QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("downloads")},
                                                                                     {QStringLiteral("before"), 42.0}, {QStringLiteral("during"), 57.5},
                                                                                     {QStringLiteral("events"), 3}}}}});

    QJsonArray growthReleases;
    for (const figures::Release &r : releases) {
        // Keeps the releases inside the days sent, both ends included, and reverses their order by
        // prepending.
        if (r.on >= from && r.on <= latest)
            growthReleases.prepend(QJsonObject{{QStringLiteral("date"), day(r.on)}, {QStringLiteral("version"), r.version}});
    }

    QJsonArray searchRows;
    const QStringList terms{QStringLiteral("%1 app").arg(app.name.toLower()), QStringLiteral("habit tracker"),
                            QStringLiteral("journal tips"), QStringLiteral("study notes")};
    for (int i = 0; i < terms.size(); ++i) {
        // The views fall with the position: 9,000, 4,500, 3,000 and 2,250, with 4 down to 1 posts.
        QJsonObject row{{QStringLiteral("term"), terms.at(i)}, {QStringLiteral("searchViews"), 9000.0 / (i + 1)}, {QStringLiteral("posts"), 4 - i}};
        if (!posts.isEmpty()) {
            // Counts back from the end, starting with the last but one. With fewer posts than rows
            // the distance is limited to size - 1, so the index stops at 0: a single post is used
            // for every row.
            const QJsonObject top = posts.at(posts.size() - 1 - std::min<qsizetype>(i + 1, posts.size() - 1)).toObject();
            row.insert(QStringLiteral("topPost"), QJsonObject{{QStringLiteral("id"), top.value(QStringLiteral("id"))},
                                                              {QStringLiteral("title"), top.value(QStringLiteral("title"))},
                                                              {QStringLiteral("url"), top.value(QStringLiteral("url"))}});
        }
        // One term is also a tracked keyword with a rank; the other rows go without the field.
        if (i == 1)
            row.insert(QStringLiteral("tracked"), QJsonObject{{QStringLiteral("term"), terms.at(i)}, {QStringLiteral("rank"), 14}});
        searchRows.append(row);
    }

    // keywordCount is the 10 niche and 3 crowded terms together. postsRead includes the busy
    // month, and postsWithTerms is half of it, rounded down.
    return QJsonObject{
        {QStringLiteral("campaigns"), QJsonObject{{QStringLiteral("events"), events}, {QStringLiteral("patterns"), patterns},
                                                  {QStringLiteral("crowding"), crowding}, {QStringLiteral("lifts"), lifts},
                                                  {QStringLiteral("keywordCount"), qint64(niche.size() + crowded.size())}}},
        {QStringLiteral("growth"), QJsonObject{{QStringLiteral("days"), days}, {QStringLiteral("posts"), posts},
                                               {QStringLiteral("impact"), impact}, {QStringLiteral("releases"), growthReleases},
                                               {QStringLiteral("promoDays"), promoDays}}},
        {QStringLiteral("tiktokSearches"), QJsonObject{{QStringLiteral("rows"), searchRows}, {QStringLiteral("postsRead"), qint64(posts.size())},
                                                       {QStringLiteral("postsWithTerms"), qint64(posts.size() / 2)},
                                                       {QStringLiteral("readAt"), QString(day(latest) + QStringLiteral("T06:00:00Z"))}}}};
}

} // namespace velmora::dev::views
