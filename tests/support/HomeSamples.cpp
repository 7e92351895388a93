/*
 * Builds the JSON for home page tests: app lifetimes, daily funnel series and monthly funnel
 * steps. The numbers come from wobble(), driven by an index and a seed instead of a random source,
 * so the same arguments give the same data on each run. Lifetimes and months are counted back from
 * a given last date, while the daily series runs forward from its first.
 */
#include "support/HomeSamples.h"

#include <QLocale>

#include <cmath>

namespace velmora::test {

namespace {

QString day(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// A smooth wobble in [1 - depth, 1 + depth], the same for the same arguments.
double wobble(int i, int seed, double depth)
{
    // The sine and cosine product stays within -1 and 1, which keeps the result in range. Their
    // periods differ, about 17 and 57 steps, so the curve does not simply repeat every 17.
    return 1.0 + depth * std::sin(0.37 * i + seed) * std::cos(0.11 * i + 2 * seed);
}

// Empty detail and search are left out of the object, so a reader sees a missing key and not an
// empty string.
QJsonObject milestone(const char *key, const QString &label, const QDate &date, const QString &detail = {},
                      const QString &search = {})
{
    QJsonObject out{{QStringLiteral("key"), QString::fromLatin1(key)}, {QStringLiteral("label"), label},
                    {QStringLiteral("date"), day(date)}};
    if (!detail.isEmpty())
        out.insert(QStringLiteral("detail"), detail);
    if (!search.isEmpty())
        out.insert(QStringLiteral("search"), search);
    return out;
}

// Walks the days once, keeping running totals and noting milestones as they are crossed. It needs
// at least one day; lifetimeSample() checks that before calling.
QJsonObject appLifetime(const SampleLifetimeApp &app, int seed, const QDate &latest)
{
    // The latest day counts as one of the days, so an app with 1 day launched on `latest` itself.
    const QDate launched = latest.addDays(-(app.days - 1));
    QJsonArray running;
    QJsonArray top10;
    QJsonArray releases;
    QJsonArray milestones{milestone("launch", QStringLiteral("Launched"), launched)};
    qint64 downloads = 0;
    double proceeds = 0;
    qint64 bestDay = 0;
    QDate bestDate = launched;
    bool firstMoney = false;
    const qint64 thresholds[] = {100, 500, 1000, 2500, 5000, 10000, 25000};
    int nextThreshold = 0;
    for (int i = 0; i < app.days; ++i) {
        const QDate date = launched.addDays(i);
        // Downloads climb from 20% of the daily figure at launch to the full figure on day index
        // 48 (0.2 + 48 / 60 = 1).
        const double ramp = std::min(1.0, 0.2 + i / 60.0);
        const qint64 today = qint64(std::round(app.downloadsPerDay * ramp * wobble(i, seed, 0.45)));
        downloads += today;
        // The sum keeps its fractions and is rounded to cents only on output, so rounding errors
        // do not pile up.
        proceeds += double(today) * app.pricePerDownload * wobble(i, seed + 3, 0.3);
        // "downloads" and "proceeds" are totals up to this date; only "day" is the day's own
        // count.
        running.append(QJsonObject{{QStringLiteral("date"), day(date)}, {QStringLiteral("downloads"), downloads},
                                   {QStringLiteral("proceeds"), std::round(proceeds * 100) / 100},
                                   {QStringLiteral("day"), today}});
        // On a tie the earlier day stays the best one.
        if (today > bestDay) {
            bestDay = today;
            bestDate = date;
        }
        if (!firstMoney && proceeds > 0.5) {
            firstMoney = true;
            milestones.append(milestone("first-money", QStringLiteral("First money"), date));
        }
        // A loop, because one day can pass several thresholds: 600 downloads on the first day give
        // both the 100 and the 500 milestone. The 7 must match the length of `thresholds`.
        while (nextThreshold < 7 && downloads >= thresholds[nextThreshold]) {
            // The fixed English locale gives "1,000 downloads" whatever the machine's settings.
            milestones.append(milestone("downloads", QLocale(QLocale::English).toString(thresholds[nextThreshold]) + QStringLiteral(" downloads"), date));
            ++nextThreshold;
        }
        // Top 10 counts start a third of the way in: with 300 days, at index 100 with a count of
        // 2, rising to 4 by the end. The wobble scales only the part above 2.
        if (i >= app.days / 3)
            top10.append(QJsonObject{{QStringLiteral("date"), day(date)},
                                     {QStringLiteral("count"), qint64(std::round(2 + 3 * (i - app.days / 3.0) / app.days * wobble(i, seed, 0.2)))}});
        // Versions 1.0, 1.1 and 1.2 fall on day indexes 0, 50 and 100.
        if (i % 50 == 0)
            releases.append(QJsonObject{{QStringLiteral("date"), day(date)},
                                        {QStringLiteral("version"), QStringLiteral("1.%1").arg(i / 50)}});
    }
    // Added after the loop, so the milestones are not necessarily in date order.
    if (app.days > 3)
        milestones.append(milestone("best-day", QStringLiteral("Best day"), bestDate, QStringLiteral("%1 downloads").arg(bestDay)));
    // Above 120 days the latest of these dates still falls inside the lifetime: for 121 days, 40 +
    // 40 gives index 80. The start matches the first top 10 entry.
    if (app.days > 120) {
        const QDate ranks = launched.addDays(app.days / 3);
        milestones.append(milestone("ranks-start", QStringLiteral("Rank tracking began"), ranks));
        milestones.append(milestone("first-top10", QStringLiteral("First top 10"), ranks.addDays(9), {}, QStringLiteral("field notes")));
        milestones.append(milestone("first-1", QStringLiteral("First #1"), ranks.addDays(40), {}, QStringLiteral("trail journal")));
    }
    QJsonArray readings;
    // One reading a week from day index 7, so an app of 7 days or fewer has an empty series. With
    // seed 1, index 28 gives 28 / 4 + 1 = 8 ratings.
    for (int i = 7; i < app.days; i += 7)
        readings.append(QJsonObject{{QStringLiteral("date"), day(launched.addDays(i))}, {QStringLiteral("count"), qint64(i / 4 + seed)}});
    // Sales are derived by treating proceeds as 85% of them: proceeds of 8.50 give sales of 10.00.
    return QJsonObject{
        {QStringLiteral("appId"), app.id},
        {QStringLiteral("launched"), day(launched)},
        {QStringLiteral("latest"), day(latest)},
        {QStringLiteral("totals"), QJsonObject{{QStringLiteral("downloads"), downloads},
                                               {QStringLiteral("redownloads"), downloads / 9},
                                               {QStringLiteral("proceeds"), std::round(proceeds * 100) / 100},
                                               {QStringLiteral("sales"), std::round(proceeds / 0.85 * 100) / 100}}},
        {QStringLiteral("running"), running},
        {QStringLiteral("ratings"), QJsonObject{{QStringLiteral("count"), qint64(app.days / 4 + seed)},
                                                {QStringLiteral("average"), 4.2 + 0.2 * seed},
                                                {QStringLiteral("series"), readings},
                                                {QStringLiteral("countries"), qint64(3 + 5 * seed)},
                                                {QStringLiteral("home"), QStringLiteral("us")}}},
        {QStringLiteral("top10"), top10},
        {QStringLiteral("releases"), releases},
        {QStringLiteral("milestones"), milestones},
    };
}

// One funnel step over `months` months ending with the month of `to`. The parity of the seed picks
// the verdict, odd for improving. In the text, "recent" is computed from `base` (0.042 gives
// "4.2%"), while "before" and "best" are fixed phrases that do not follow the rates.
QJsonObject stepMonths(const char *key, const char *name, const char *unit, double base, const QDate &to, int months, int seed)
{
    QJsonArray list;
    double best = -1;
    int bestIndex = 0;
    for (int i = 0; i < months; ++i) {
        // Counting from the first of the month avoids clipped dates such as the 31st. With 6
        // months ending in March, index 0 is October.
        const QDate month = QDate(to.year(), to.month(), 1).addMonths(i - months + 1);
        const bool partial = i == months - 1;
        QJsonObject entry{{QStringLiteral("month"), month.toString(QStringLiteral("yyyy-MM"))},
                          {QStringLiteral("label"), QLocale(QLocale::English).monthName(month.month(), QLocale::ShortFormat)},
                          {QStringLiteral("partial"), partial}};
        // The second month has no "rate" key, which gives tests a gap in the bars.
        if (i != 1) {
            const double rate = base * wobble(i, seed, 0.35);
            entry.insert(QStringLiteral("rate"), rate);
            // The unfinished last month cannot be the best; with no candidate the index stays 0.
            if (!partial && rate > best) {
                best = rate;
                bestIndex = i;
            }
        }
        list.append(entry);
    }
    return QJsonObject{
        {QStringLiteral("key"), QString::fromLatin1(key)},
        {QStringLiteral("name"), QString::fromLatin1(name)},
        {QStringLiteral("unit"), QString::fromLatin1(unit)},
        {QStringLiteral("months"), list},
        {QStringLiteral("verdict"), seed % 2 ? QStringLiteral("improving") : QStringLiteral("slipping")},
        {QStringLiteral("best"), bestIndex},
        {QStringLiteral("text"), QJsonObject{{QStringLiteral("verdict"), seed % 2 ? QStringLiteral("Improving") : QStringLiteral("Slipping")},
                                             {QStringLiteral("recent"), QStringLiteral("%1%").arg(base * 100, 0, 'f', 1)},
                                             {QStringLiteral("before"), QStringLiteral("Up from 3.1% the three months before")},
                                             {QStringLiteral("bestBar"), QStringLiteral("best")},
                                             {QStringLiteral("best"), QStringLiteral("Best month: 5.2%")},
                                             {QStringLiteral("partial"), QStringLiteral("This month so far is striped")}}},
    };
}

} // namespace

// An app's position is its seed, so reordering the list changes each moved app's numbers.
QJsonArray lifetimeSample(const QList<SampleLifetimeApp> &apps, const QDate &latest)
{
    QJsonArray entries;
    int seed = 0;
    for (const SampleLifetimeApp &app : apps) {
        QJsonObject appJson{{QStringLiteral("id"), app.id}, {QStringLiteral("name"), app.name}};
        if (!app.iconUrl.isEmpty())
            appJson.insert(QStringLiteral("icon_url"), app.iconUrl);
        QJsonObject entry{{QStringLiteral("app"), appJson}};
        // An app with no days gets an entry without a "lifetime" key.
        if (app.days > 0)
            entry.insert(QStringLiteral("lifetime"), appLifetime(app, seed, latest));
        entries.append(entry);
        ++seed;
    }
    return entries;
}

// The daily arrays share one index: element i belongs to `from` plus i days.
QJsonObject funnelSeriesSample(const QDate &from, int days)
{
    QJsonArray posts, seen, pageViews, analytics, downloads, paid, left, weeks;
    for (int i = 0; i < days; ++i) {
        const double impressions = std::round(1800 * wobble(i, 1, 0.3));
        // Indexes 5, 42, 79 and so on have no reading. They hold null instead of being skipped,
        // which would shift later days; downloads keep their value there.
        const bool gap = i % 37 == 5;
        posts.append(std::round(300 * wobble(i, 2, 0.8)));
        seen.append(gap ? QJsonValue(QJsonValue::Null) : QJsonValue(impressions));
        pageViews.append(gap ? QJsonValue(QJsonValue::Null) : QJsonValue(std::round(impressions * 0.11 * wobble(i, 3, 0.2))));
        analytics.append(gap ? QJsonValue(QJsonValue::Null) : QJsonValue(std::round(impressions * 0.035 * wobble(i, 4, 0.25))));
        downloads.append(std::round(impressions * 0.04 * wobble(i, 5, 0.25)));
        paid.append(std::round(3 * wobble(i, 6, 0.9)));
        left.append(i % 29 == 11);
    }
    // Weeks start on Monday, so the first may begin before `from`: a Wednesday goes back two days.
    for (QDate week = from.addDays(-(from.dayOfWeek() - 1)); week < from.addDays(days); week = week.addDays(7))
        weeks.append(QJsonObject{{QStringLiteral("start"), day(week)}, {QStringLiteral("people"), std::round(900 * wobble(week.dayOfYear(), 7, 0.2))}});
    return QJsonObject{{QStringLiteral("from"), day(from)},       {QStringLiteral("to"), day(from.addDays(days - 1))},
                       {QStringLiteral("posts"), posts},          {QStringLiteral("seen"), seen},
                       {QStringLiteral("pageViews"), pageViews},  {QStringLiteral("analytics"), analytics},
                       {QStringLiteral("downloads"), downloads},  {QStringLiteral("paid"), paid},
                       {QStringLiteral("left"), left},            {QStringLiteral("weeks"), weeks}};
}

QJsonObject funnelMonthsSample(const QDate &to, int months)
{
    // Must match the first month stepMonths() produces: 6 months ending in March start in October.
    const QDate first = QDate(to.year(), to.month(), 1).addMonths(1 - months);
    // Seeds 1 and 2 give one improving and one slipping step.
    return QJsonObject{
        {QStringLiteral("from"), first.toString(QStringLiteral("yyyy-MM"))},
        {QStringLiteral("to"), to.toString(QStringLiteral("yyyy-MM"))},
        {QStringLiteral("headline"), QStringLiteral("Conversion is improving")},
        {QStringLiteral("steps"), QJsonArray{stepMonths("seen_downloads", "Impressions to downloads", "pct", 0.042, to, months, 1),
                                             stepMonths("downloads_paid", "Downloads to paying", "per1000", 0.012, to, months, 2)}},
    };
}

} // namespace velmora::test
