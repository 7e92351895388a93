/*
 * Makes up a full ratings page for an app from its download figures, with no stored ratings behind
 * it. One function turns a day into a number of new ratings, and the totals, chart points, weeks
 * and release effects are sums of it over different spans. Those sums are then scaled to the
 * picked country's share, or left whole when none is picked. Variation comes from a small
 * arithmetic pick seeded with the app id and a salt, so the same request on the same day repeats
 * its choices. Fixed tables supply the countries, review texts and words.
 */
#include "views/ViewKit.h"

#include <cmath>

namespace velmora::dev::views {

namespace ratings_view {

// Gives a repeatable number from 0 to modulo - 1 for an id and salt that are not negative. For id
// 1, salt 2 and modulo 5 it is (6151 + 185642) % 5 = 3. The salt is widened first because callers
// pass Julian day numbers, whose product would overflow an int.
int pick(const DemoApp &app, int salt, int modulo)
{
    return int((app.id * 6151 + qint64(salt) * 92821) % modulo);
}

struct CountryShare
{
    const char *code;
    double share;
    double average;
};

// The shares add up to 1.00 and are sorted largest first. dayCountries hands out ratings in this
// order, and the sample reviews take their countries from the first five rows.
const CountryShare kShares[] = {{"us", 0.40, 4.6}, {"gb", 0.16, 4.4}, {"de", 0.12, 4.2}, {"au", 0.09, 4.7}, {"fr", 0.07, 3.9},
                                {"ca", 0.05, 4.5}, {"jp", 0.04, 3.7}, {"nl", 0.03, 4.3}, {"se", 0.02, 4.8}, {"br", 0.02, 4.1}};

// The author and reply may be null and are then left out of the review. The rating must be 1 to 5,
// as it is used to index the star counts.
struct Written
{
    int rating;
    const char *title;
    const char *body;
    const char *author;
    const char *reply;
};

const Written kWritten[] = {
    {5, "Exactly what I needed", "Quick to open, syncs across my phone and iPad, and the widgets are lovely.", "trailrunner", nullptr},
    {4, "Great, one wish", "Works offline on the trail. I would love a dark map style for night hikes.", "Mara K.", "Thanks! A dark map style is in the next release."},
    {2, "Sync lost my notes", "After the last update two notes vanished from my iPad. They came back after a restart but it scared me.", nullptr,
     "Sorry about that — 2.4.1 fixes the sync race you hit."},
    {5, "Five stars", "Simple and honest. No account needed, no ads.", "Jo", nullptr},
    {3, "Good but pricey", "The yearly plan feels steep for what it does, though the app itself is solid.", "budgetbackpacker", nullptr},
};

// A day's new ratings spread over the busiest countries, largest share first.
QJsonArray dayCountries(qint64 n, const DemoApp &app, QDate d)
{
    // The factor 1.6 uses up a day's count in the first few countries instead of spreading it
    // thinly over all ten. For 10 ratings with every pick at 0, "us" gets 6, "gb" 3 and "de" the
    // last 1. Each amount is at least 1 and at most what is left, so the parts add up to n.
    QJsonArray moves;
    qint64 left = n;
    for (const CountryShare &share : kShares) {
        if (left <= 0)
            break;
        const qint64 here = std::max<qint64>(1, std::min<qint64>(left, qint64(std::round(double(n) * share.share * 1.6))
                                                                              + pick(app, int(d.toJulianDay()) + int(left), 2)));
        moves.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(share.code)}, {QStringLiteral("added"), here}});
        left -= here;
    }
    return moves;
}

// The second string is a flag: its first character says whether the word is a tracked search.
const char *const kWords[][2] = {{"sync", "0"}, {"offline", "1"}, {"widgets", "0"}, {"dark mode", "0"}, {"price", "1"},
                                 {"maps", "1"}, {"export", "0"}, {"ipad", "0"}, {"backup", "0"}, {"search", "1"}};

} // namespace ratings_view

// Ratings of any demo app for the asked period, narrowed to a picked country, dated back from today.
QJsonObject ratingsView(const ViewContext &context)
{
    using namespace ratings_view;
    const DemoApp &app = context.app->app;
    const QString picked = context.query.queryItemValue(QStringLiteral("country")).toLower();
    const ViewRange range = viewRange(context, QStringLiteral("month"), figures::launch(app, context.today));
    // About 1.2% of the day's downloads plus a wobble below 0.6 that depends on the date, rounded
    // down. 230 downloads give 2.76, so the wobble decides between 2 and 3.
    const auto ratingsOn = [&app](QDate d) { return std::floor(figures::downloads(app, d) * 0.012 + 0.6 * std::fmod(d.toJulianDay() * 0.37, 1.0)); };
    // Stays at 1.0 when no country is picked, or when the code is not in the table, so the
    // divisions by it below are never by zero.
    double countryShare = 1.0;
    for (const CountryShare &share : kShares) {
        if (picked == QLatin1String(share.code))
            countryShare = share.share;
    }
    // Rounds once per sum, so parts need not add up to their whole: at a share of 0.16 two spans
    // of 10 ratings give 2 each, but one span of 20 gives 3.
    const auto scaled = [countryShare](double n) { return qint64(std::round(n * countryShare)); };

    // The extra 40 gives even a freshly launched app some ratings. It is inside the scaling, so a
    // picked country gets only its share of it.
    const qint64 total = scaled(figures::sum(figures::launch(app, context.today), context.today.addDays(-1), ratingsOn) + 40);
    QJsonArray countries;
    for (const CountryShare &share : kShares)
        countries.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(share.code)},
                                     {QStringLiteral("count"), qint64(std::round(double(total) / countryShare * share.share))},
                                     {QStringLiteral("average"), share.average}});

    QJsonArray points, weeks;
    const QString bucket = range.days() > 120 ? QStringLiteral("month") : (range.days() > 14 ? QStringLiteral("week") : QStringLiteral("day"));
    // A month here is a fixed step of 30 days, not a calendar month.
    const int step = bucket == QLatin1String("day") ? 1 : (bucket == QLatin1String("week") ? 7 : 30);
    const QList<figures::Release> releases = figures::releases(app, context.today);
    for (QDate start = range.from; start <= range.to; start = start.addDays(step)) {
        // Cuts the last bucket at the end of the period. A period of 90 days has 13 weekly points,
        // the last one covering 6 days.
        const QDate end = std::min(range.to, start.addDays(step - 1));
        // The key is "week" for each bucket size and holds the bucket's first day.
        QJsonObject point{{QStringLiteral("week"), day(start)}, {QStringLiteral("added"), scaled(figures::sum(start, end, ratingsOn))},
                          {QStringLiteral("average"), 4.2 + 0.1 * pick(app, int(start.toJulianDay()), 7)}};
        for (const figures::Release &release : releases) {
            if (release.on >= start && release.on <= end)
                point.insert(QStringLiteral("release"), release.version);
        }
        points.append(point);
    }
    // Twelve full weeks, independent of the asked period. The last one starts seven days ago and
    // so ends yesterday.
    for (QDate start = context.today.addDays(-84); start < context.today; start = start.addDays(7))
        weeks.append(QJsonObject{{QStringLiteral("week"), day(start)},
                                 {QStringLiteral("added"), scaled(figures::sum(start, start.addDays(6), ratingsOn))},
                                 {QStringLiteral("average"), 4.4}});

    const qint64 added = scaled(figures::sum(range.from, range.to, ratingsOn));
    QJsonObject periodRange{{QStringLiteral("period"), range.period},
                            {QStringLiteral("start"), day(range.from)},
                            {QStringLiteral("bucket"), bucket},
                            {QStringLiteral("added"), added},
                            {QStringLiteral("average"), 4.5},
                            {QStringLiteral("points"), points}};
    if (range.beforeFrom && range.beforeTo) {
        periodRange.insert(QStringLiteral("addedBefore"), scaled(figures::sum(*range.beforeFrom, *range.beforeTo, ratingsOn)));
        periodRange.insert(QStringLiteral("averageBefore"), 4.4);
    }
    const double downloads = figures::sum(range.from, range.to, [&app](QDate d) { return figures::downloads(app, d); });
    // Downloads are known here only for all countries together, so setting one country's ratings
    // against them would give a misleading rate.
    if (picked.isEmpty()) {
        periodRange.insert(QStringLiteral("downloads"), qint64(downloads));
        // Keeps one decimal: 37 ratings on 3000 downloads give 123.3, rounded to 123 and shown as
        // 12.3 per thousand. A period without downloads gives 0.
        periodRange.insert(QStringLiteral("per1kDownloads"), downloads > 0 ? std::round(double(added) / downloads * 10000) / 10 : 0.0);
    }
    QJsonArray periodCountries;
    for (const CountryShare &share : kShares) {
        if (!picked.isEmpty() && picked != QLatin1String(share.code))
            continue;
        periodCountries.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(share.code)},
                                           {QStringLiteral("added"), qint64(std::round(double(added) / countryShare * share.share))},
                                           {QStringLiteral("average"), share.average}});
    }
    periodRange.insert(QStringLiteral("countries"), periodCountries);

    QJsonArray arrivals;
    // Covers the last 20 days at most, and fewer when the period starts later. The loop below runs
    // backwards from yesterday, and "lastNew" relies on the newest day coming first.
    const QDate arrivalsFrom = std::max(range.from, context.today.addDays(-20));
    for (QDate d = context.today.addDays(-1); d >= arrivalsFrom; d = d.addDays(-1)) {
        const int salt = int(d.toJulianDay());
        // Now and then Apple takes ratings away again.
        const qint64 n = pick(app, salt, 11) == 0 ? -1 - pick(app, salt, 2) : scaled(ratingsOn(d));
        if (n == 0)
            continue;
        QJsonObject arrival{{QStringLiteral("date"), day(d)}, {QStringLiteral("added"), n}};
        // Kind 0 has no star value at all, kind 1 is a plain five stars, and the others get an
        // average from 4.0 to 4.9 marked as not exact. A single new rating cannot have a
        // fractional average, so outside kind 0 it is an exact five.
        const int kind = pick(app, salt + 5, 4);
        if (kind == 0) {
            arrival.insert(QStringLiteral("exact"), false);
        } else {
            arrival.insert(QStringLiteral("stars"), kind == 1 || n == 1 ? 5.0 : 4.0 + 0.1 * pick(app, salt, 10));
            arrival.insert(QStringLiteral("exact"), kind == 1 || n == 1);
        }
        for (const figures::Release &release : releases) {
            if (release.on == d)
                arrival.insert(QStringLiteral("release"), release.version);
        }
        QJsonArray posts;
        for (const figures::Post &post : figures::posts(app, d, d))
            posts.append(post.title);
        arrival.insert(QStringLiteral("posts"), posts);
        // Only gains are spread over countries; a day with removed ratings has no "countries" key.
        if (n > 0)
            arrival.insert(QStringLiteral("countries"), picked.isEmpty() ? dayCountries(n, app, d)
                                                                          : QJsonArray{QJsonObject{{QStringLiteral("country"), picked},
                                                                                                   {QStringLiteral("added"), n}}});
        arrivals.append(arrival);
    }
    QJsonArray releaseEffects;
    for (const figures::Release &release : releases) {
        if (release.on < context.today.addDays(-365))
            continue;
        // Compares the 14 days before the release with the 14 days that start on it. For a release
        // less than two weeks old the second span stops at today and is shorter.
        releaseEffects.append(QJsonObject{{QStringLiteral("version"), release.version}, {QStringLiteral("date"), day(release.on)},
                                          {QStringLiteral("before"), scaled(figures::sum(release.on.addDays(-14), release.on.addDays(-1), ratingsOn))},
                                          {QStringLiteral("after"), scaled(figures::sum(release.on, std::min(context.today, release.on.addDays(13)), ratingsOn))},
                                          {QStringLiteral("afterStars"), 4.5}});
    }
    QJsonArray reviews;
    QJsonArray reviewStars{0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const Written &w = kWritten[i];
        // Without a picked country the five reviews come from the five largest countries in turn;
        // with one they all carry its code.
        const QString country = picked.isEmpty() ? QString::fromLatin1(kShares[i % 5].code) : picked;
        QJsonObject review{{QStringLiteral("id"), QStringLiteral("%1-r%2").arg(context.app->id).arg(i)},
                           {QStringLiteral("source"), QStringLiteral("connect")},
                           {QStringLiteral("country"), country},
                           {QStringLiteral("rating"), w.rating},
                           {QStringLiteral("title"), QString::fromUtf8(w.title)},
                           {QStringLiteral("body"), QString::fromUtf8(w.body)},
                           {QStringLiteral("version"), app.version},
                           {QStringLiteral("reviewedAt"), QString(day(context.today.addDays(-1 - 3 * i)) + QStringLiteral("T09:30:00Z"))}};
        if (w.author)
            review.insert(QStringLiteral("author"), QString::fromUtf8(w.author));
        if (w.reply)
            review.insert(QStringLiteral("response"), QString::fromUtf8(w.reply));
        reviews.append(review);
        // Counts reviews per star, with one star at index 0. The five sample texts give 0, 1, 1, 1
        // and 2.
        reviewStars[w.rating - 1] = reviewStars[w.rating - 1].toInt() + 1;
    }
    QJsonArray words;
    for (int i = 0; i < 10; ++i)
        words.append(QJsonObject{{QStringLiteral("word"), QString::fromLatin1(kWords[i][0])},
                                 {QStringLiteral("reviews"), 12 - i - pick(app, i, 2)},
                                 {QStringLiteral("stars"), 3.2 + 0.2 * pick(app, i + 3, 8)},
                                 {QStringLiteral("tracked"), kWords[i][1][0] == '1'}});
    QJsonArray rivals{QJsonObject{{QStringLiteral("id"), context.app->id}, {QStringLiteral("name"), app.name},
                                  {QStringLiteral("iconUrl"), context.iconUrl(*context.app)}, {QStringLiteral("own"), true},
                                  {QStringLiteral("count"), total}, {QStringLiteral("average"), 4.5}, {QStringLiteral("gained30"), added}}};
    for (const TrackedDemoApp &rival : context.account.apps) {
        if (rival.competitor && rival.competesWith == context.app->id)
            rivals.append(QJsonObject{{QStringLiteral("id"), rival.id}, {QStringLiteral("name"), rival.app.name},
                                      {QStringLiteral("iconUrl"), context.iconUrl(rival)}, {QStringLiteral("own"), false},
                                      {QStringLiteral("count"), qint64(total * (2 + pick(rival.app, 1, 5)))},
                                      {QStringLiteral("average"), 4.1 + 0.1 * pick(rival.app, 2, 7)}});
    }

    QJsonObject payload{{QStringLiteral("country"), app.country},
                        {QStringLiteral("isCompetitor"), context.app->competitor},
                        {QStringLiteral("count"), total},
                        {QStringLiteral("average"), 4.5},
                        {QStringLiteral("countries"), countries},
                        {QStringLiteral("worldSince"), day(figures::launch(app, context.today))},
                        {QStringLiteral("added30"), scaled(figures::sum(context.today.addDays(-30), context.today.addDays(-1), ratingsOn))},
                        {QStringLiteral("added90"), scaled(figures::sum(context.today.addDays(-90), context.today.addDays(-1), ratingsOn))},
                        {QStringLiteral("lastNew"), arrivals.isEmpty() ? QJsonValue() : arrivals.first().toObject().value(QStringLiteral("date"))},
                        {QStringLiteral("weeks"), weeks},
                        {QStringLiteral("arrivals"), arrivals},
                        {QStringLiteral("releases"), releaseEffects},
                        {QStringLiteral("reviews"), reviews},
                        {QStringLiteral("reviewStars"), reviewStars},
                        {QStringLiteral("words"), words},
                        {QStringLiteral("rivals"), rivals},
                        {QStringLiteral("hasConnect"), true},
                        {QStringLiteral("range"), periodRange}};
    // "country" above is the app's home country; the picked one is sent apart and only when there
    // is one.
    if (!picked.isEmpty())
        payload.insert(QStringLiteral("selected"), picked);
    return payload;
}

} // namespace velmora::dev::views
