/*
 * Builds the JSON answer of the revenue page from generated sample money. Daily payer figures,
 * turned into dollars by dayProceeds(), feed the totals, the months, the window and its trend,
 * while pick() draws most of the other varying counts from the app's id and a salt. revenueView()
 * drives it: it turns the people() rows into customer objects, sums the months, hands the
 * customers to window(), which filters them and adds steps and events, and calls mix() for the
 * current standing. Nothing is kept between calls but constant country lists, so two figures that
 * must agree have to use the same salt and modulo.
 */
#include "views/ViewKit.h"

#include <cmath>

namespace velmora::dev::views {

namespace revenue_view {

// A small stable number per app and salt, so that every answer of a day reads the same.
int pick(const DemoApp &app, int salt, int modulo)
{
    // The remainder lies between 0 and modulo - 1 as long as id and salt are not negative, and
    // modulo must not be 0. For id 1, salt 1 and modulo 9 it is (7919 + 104729) % 9 = 4. Widening
    // the salt first keeps the product from overflowing an int.
    return int((app.id * 7919 + qint64(salt) * 104729) % modulo);
}

// Payers may be a fraction, so the product is rounded to whole cents here: 2.5 payers at 4.99 make
// 1247.5 cents, rounded to 1248, which gives 12.48.
double dayProceeds(const DemoApp &app, QDate date)
{
    return std::round(figures::payers(app, date) * 499.0) / 100.0;
}

// One row of the fixed sample that customer() turns into JSON. Dates are kept as day counts back
// from today, so the sample ages with the calendar instead of going stale.
struct Person
{
    QString country;
    QString what;
    // "one_time" marks a purchase without a subscription; customer() derives the "subscription"
    // flag from this text alone.
    QString kind;
    // Without a value the key is left out of the JSON altogether, which is not the same as an
    // empty string or null. The same holds for the referrer.
    std::optional<QString> source;
    std::optional<QString> referrer;
    int paidDaysAgo; // -1: no first payment on record
    // Dollars per month, with 0 for one-time purchases. The 0 makes customer() leave out "monthly"
    // and use a flat amount for the proceeds.
    double monthly;
    QString status;
};

// The index is the row's place in people() and serves as the salt, so moving a row changes its
// payments and dates.
QJsonObject customer(const DemoApp &app, const Person &person, QDate today, int index)
{
    // Payments and proceeds draw the same pick(), so they agree: for id 1 and index 0 the draw is
    // 7919 % 9 = 8, which gives 9 payments and, at 4.99 a month, proceeds of 44.91. A row with
    // monthly 0 gets 24.99 whatever the draw.
    QJsonObject c { { QStringLiteral("country"), person.country },
                    { QStringLiteral("what"), person.what },
                    { QStringLiteral("payments"), double(1 + pick(app, index, 9)) },
                    { QStringLiteral("proceeds"), std::round((person.monthly > 0 ? person.monthly * (1 + pick(app, index, 9)) : 24.99) * 100) / 100 },
                    { QStringLiteral("status"), person.status },
                    { QStringLiteral("subscription"), person.kind != QLatin1String("one_time") },
                    { QStringLiteral("kind"), person.kind } };
    if (person.source)
        c.insert(QStringLiteral("source"), *person.source);
    if (person.referrer)
        c.insert(QStringLiteral("referrer"), *person.referrer);
    // A row with -1 gets neither date, and window() then keeps it out of the new customers.
    if (person.paidDaysAgo >= 0) {
        c.insert(QStringLiteral("firstPaidOn"), day(today.addDays(-person.paidDaysAgo)));
        // The download is put 3 to 7 days before the first payment, so the two dates stay in
        // order.
        c.insert(QStringLiteral("downloadedOn"), day(today.addDays(-person.paidDaysAgo - 3 - pick(app, index, 5))));
    }
    if (person.monthly > 0)
        c.insert(QStringLiteral("monthly"), person.monthly);
    // The end falls 1 to 20 days before today, whatever the first payment was. The ended rows in
    // people() paid 26 and 40 days ago, so they end after paying; a new ended row needs more than
    // 20 days to keep that order.
    if (person.status == QLatin1String("ended"))
        c.insert(QStringLiteral("endedOn"), day(today.addDays(-1 - pick(app, index, 20))));
    return c;
}

// The rows cover the cases a customer object can take: each status, with and without source,
// referrer and first payment day. Append new rows at the end, since customer() salts its draws
// with the row number.
QList<Person> people()
{
    const auto search = std::optional<QString>(QStringLiteral("search"));
    const auto web = std::optional<QString>(QStringLiteral("web_referrer"));
    const auto browse = std::optional<QString>(QStringLiteral("browse"));
    // Annual rows carry 2.5 as their monthly figure, about a twelfth of the 29.99 that events()
    // charges for the annual plan.
    return {
        { QStringLiteral("us"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), search, {}, 2, 4.99, QStringLiteral("paying") },
        { QStringLiteral("de"), QStringLiteral("Pro Annual"), QStringLiteral("annual"), search, {}, 4, 2.5, QStringLiteral("paying") },
        { QStringLiteral("gb"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), web, QStringLiteral("com.reddit.Reddit"), 6, 4.99, QStringLiteral("paying") },
        { QStringLiteral("us"), QStringLiteral("Lifetime"), QStringLiteral("one_time"), browse, {}, 9, 0, QStringLiteral("one_time") },
        { QStringLiteral("jp"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), search, {}, 12, 4.99, QStringLiteral("trial") },
        { QStringLiteral("fr"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), {}, {}, 15, 4.99, QStringLiteral("billing_retry") },
        { QStringLiteral("us"), QStringLiteral("Pro Annual"), QStringLiteral("annual"), search, {}, 21, 2.5, QStringLiteral("paying") },
        { QStringLiteral("ca"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), web, QStringLiteral("news.example.com"), 26, 4.99, QStringLiteral("ended") },
        { QStringLiteral("de"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), search, {}, 40, 4.99, QStringLiteral("ended") },
        { QStringLiteral("us"), QStringLiteral("Lifetime"), QStringLiteral("one_time"), search, {}, 70, 0, QStringLiteral("one_time") },
        { QStringLiteral("au"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), browse, {}, 120, 4.99, QStringLiteral("paying") },
        // A customer Apple sent without a first payment day.
        { QStringLiteral("us"), QStringLiteral("Pro Monthly"), QStringLiteral("monthly"), search, {}, -1, 4.99, QStringLiteral("paying") },
    };
}

// Picks the step of the trend so that longer periods do not yield hundreds of points. The result
// goes to steps() and is also sent to the page as "bucket".
QString bucketOf(const QString &period)
{
    if (period == QLatin1String("quarter"))
        return QStringLiteral("week");
    if (period == QLatin1String("year") || period == QLatin1String("all"))
        return QStringLiteral("month");
    // Any other period, an unknown text included, falls through to daily steps.
    return QStringLiteral("day");
}

// The step ends of a window: every day, every seventh day back from the end, or every month's first.
QList<QDate> steps(QDate from, QDate to, const QString &bucket)
{
    QList<QDate> days;
    if (bucket == QLatin1String("week")) {
        // Counting back from the end makes the last step close on the window's last day, and
        // prepending restores date order. From 1 to 20 January this gives the 6th, 13th and 20th,
        // so the first step may be shorter than a week.
        for (QDate d = to; d >= from; d = d.addDays(-7))
            days.prepend(d);
    } else if (bucket == QLatin1String("month")) {
        // Starting on the first of the month keeps addMonths() from clamping to a shorter month's
        // end. The first date is then pulled up to the window's start: 15 March to 10 May gives 15
        // March, 1 April and 1 May.
        for (QDate d(from.year(), from.month(), 1); d <= to; d = d.addMonths(1))
            days.append(std::max(d, from));
    } else {
        for (QDate d = from; d <= to; d = d.addDays(1))
            days.append(d);
    }
    return days;
}

// What paying customers did in the window, newest day first: a few trials and payments most days,
// renewals, the odd switch, stop and refund. Deterministic per app and day.
QJsonArray events(const DemoApp &app, const ViewRange &range)
{
    static const QStringList countries { QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("gb"), QStringLiteral("jp"),
                                         QStringLiteral("fr"), QStringLiteral("ca"), QStringLiteral("au"), QStringLiteral("br") };
    QJsonArray list;
    // Counts the events made so far over all days, so that several events on one day get different
    // salts.
    int serial = 0;
    // Builds one event but does not append it, so that a caller can still add keys such as "count"
    // to its copy. Without usd the key is left out.
    const auto add = [&](const QString &type, QDate date, const QString &kind, std::optional<double> usd) {
        ++serial;
        // The serial runs on from the window's newest day, so an event's country and source depend
        // on how many events come before it in the list. A new kind of event added below shifts
        // those of all older ones.
        const int n = pick(app, date.dayOfYear() * 31 + serial, 997);
        // The plan's name follows from the kind, and a kind other than annual or one_time reads as
        // Pro Monthly. The country is n % 8: for n = 13 that is index 5, "ca".
        QJsonObject event { { QStringLiteral("type"), type },
                            { QStringLiteral("date"), day(date) },
                            { QStringLiteral("kind"), kind },
                            { QStringLiteral("plan"), kind == QLatin1String("annual") ? QStringLiteral("Pro Annual")
                                  : kind == QLatin1String("one_time")                ? QStringLiteral("Lifetime")
                                                                                     : QStringLiteral("Pro Monthly") },
                            { QStringLiteral("country"), countries[n % countries.size()] } };
        // Remainders 3 and 4 both mean search, which gives it two of the five outcomes. For n = 13
        // the remainder is 3, so the event comes from search.
        switch (n % 5) {
        case 0:
            event.insert(QStringLiteral("source"), QStringLiteral("browse"));
            break;
        case 1:
            event.insert(QStringLiteral("source"), QStringLiteral("app_referrer"));
            event.insert(QStringLiteral("referrer"), QStringLiteral("com.reddit.Reddit"));
            break;
        // This remainder leaves the event without a source, so the page also gets events of
        // unknown origin.
        case 2:
            break;
        default:
            event.insert(QStringLiteral("source"), QStringLiteral("search"));
        }
        if (usd)
            event.insert(QStringLiteral("usd"), *usd);
        return event;
    };
    // A window since launch lists its last year only.
    const QDate first = std::max(range.from, range.to.addDays(-364));
    // Going backwards gives the newest-first order directly, and events of one day keep the order
    // of the checks below.
    for (QDate d = range.to; d >= first; d = d.addDays(-1)) {
        // One roll from 0 to 11 decides the whole day, and each value yields at least one event.
        // As 104729 leaves 5 when divided by 12, the roll moves by 5 from day to day, so twelve
        // days in a row within a year take each value once.
        const int roll = pick(app, d.dayOfYear() + d.year(), 12);
        // Rolls 0, 3, 6 and 9 are annual days. The plan set here applies to the plain trial and to
        // the conversion; the other events name their own kind.
        const QString plan = roll % 3 == 0 ? QStringLiteral("annual") : QStringLiteral("monthly");
        const double price = plan == QLatin1String("annual") ? 29.99 : 4.24;
        if (roll % 2 == 0)
            list.append(add(QStringLiteral("trial"), d, plan, std::nullopt));
        // Two trials are sent as one event with a count of 2. Both rolls are odd, so such a day
        // has no plain trial besides it.
        if (roll == 3 || roll == 7) {
            QJsonObject trials = add(QStringLiteral("trial"), d, QStringLiteral("monthly"), std::nullopt);
            trials.insert(QStringLiteral("count"), 2);
            list.append(trials);
        }
        // Rolls 1, 5 and 9. Roll 5 is the busiest monthly day: a conversion, a direct purchase and
        // a renewal, each at 4.24.
        if (roll % 4 == 1)
            list.append(add(QStringLiteral("converted"), d, plan, price));
        if (roll == 5)
            list.append(add(QStringLiteral("direct"), d, QStringLiteral("monthly"), 4.24));
        // Rolls 2, 5, 8 and 11.
        if (roll % 3 == 2)
            list.append(add(QStringLiteral("renewed"), d, QStringLiteral("monthly"), 4.24));
        if (roll == 8) {
            // With a count, usd is the sum and not the price of one: three renewals at 29.99 make
            // 89.97. Roll 8 also passed the check above, so this day has a monthly renewal too.
            QJsonObject renewals = add(QStringLiteral("renewed"), d, QStringLiteral("annual"), 29.99 * 3);
            renewals.insert(QStringLiteral("count"), 3);
            list.append(renewals);
        }
        // Roll 10 is even, so a trial starts on the same day on which this one lapses.
        if (roll == 10)
            list.append(add(QStringLiteral("lapsed"), d, QStringLiteral("monthly"), std::nullopt));
        if (roll == 11) {
            QJsonObject stop = add(QStringLiteral("stopped"), d, QStringLiteral("monthly"), std::nullopt);
            // The stopped customer had made 1 to 9 payments before.
            stop.insert(QStringLiteral("payments"), 1 + pick(app, d.dayOfYear(), 9));
            list.append(stop);
        }
        // Roll 9 also gave an annual conversion above, so this day lists 29.99 and 24.99.
        if (roll == 9) {
            QJsonObject lifetime = add(QStringLiteral("one_time"), d, QStringLiteral("one_time"), 24.99);
            list.append(lifetime);
        }
        // The extra condition on the day of the month makes a switch rarer than the other events:
        // roll 6 alone is not enough, the date must be even as well.
        if (roll == 6 && d.day() % 2 == 0) {
            QJsonObject switched = add(QStringLiteral("switched"), d, QStringLiteral("annual"), 29.99);
            switched.insert(QStringLiteral("from"), QStringLiteral("monthly"));
            list.append(switched);
        }
        // A refund carries a negative amount, the exact reverse of the 24.99 of a one-time
        // purchase, so that adding up usd takes it back out. It needs roll 4 on a 5th, 10th, 15th
        // and so on.
        if (roll == 4 && d.day() % 5 == 0)
            list.append(add(QStringLiteral("refunded"), d, QStringLiteral("one_time"), -24.99));
    }
    return list;
}

// The customers as they stand now, by kind, with who is in a free trial.
QJsonObject mix(const DemoApp &app, QDate today)
{
    static const QStringList countries { QStringLiteral("jp"), QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("br"),
                                         QStringLiteral("gb") };
    QJsonArray people;
    // Four to six people are in a trial.
    const int inTrial = 4 + pick(app, 5, 3);
    int annual = 0;
    for (int i = 0; i < inTrial; ++i) {
        // Salts from 40 upwards keep these draws apart from the salts 5 to 8 used for the counts
        // in this function.
        const bool isAnnual = pick(app, 40 + i, 3) == 0;
        // Counted while the list is built, so annual and monthly below add up to the number of
        // people listed.
        annual += isAnnual ? 1 : 0;
        // Person i began the trial 1 + 2i days ago and downloaded the app one day earlier: i = 0
        // started yesterday, i = 3 seven days ago.
        QJsonObject person { { QStringLiteral("kind"), isAnnual ? QStringLiteral("annual") : QStringLiteral("monthly") },
                             { QStringLiteral("plan"), isAnnual ? QStringLiteral("Pro Annual") : QStringLiteral("Pro Monthly") },
                             { QStringLiteral("country"), countries[i % countries.size()] },
                             { QStringLiteral("trialStartedOn"), day(today.addDays(-1 - i * 2)) },
                             { QStringLiteral("downloadedOn"), day(today.addDays(-2 - i * 2)) } };
        // Of each three people the first has a source, the second a referrer without a source, and
        // the third neither.
        if (i % 3 == 0)
            person.insert(QStringLiteral("source"), QStringLiteral("search"));
        else if (i % 3 == 1)
            person.insert(QStringLiteral("referrer"), QStringLiteral("com.openai.chat"));
        people.append(person);
    }
    // 31 to 39 monthly customers, and 9 to 13 annual ones on the next line.
    const qint64 monthly = 31 + pick(app, 6, 9);
    const qint64 yearly = 9 + pick(app, 7, 5);
    // Recurring revenue is the count times 4.24 for monthly and 2.50 for annual customers: 31
    // monthly ones make 131.44 and 9 annual ones 22.50. For one-time purchases "added" is present
    // but null, unlike the keys that are left out elsewhere.
    return { { QStringLiteral("trial"), QJsonObject { { QStringLiteral("count"), inTrial }, { QStringLiteral("added"), inTrial - 1 },
                                                      { QStringLiteral("annual"), annual }, { QStringLiteral("monthly"), inTrial - annual },
                                                      { QStringLiteral("people"), people } } },
             { QStringLiteral("monthly"), QJsonObject { { QStringLiteral("count"), monthly }, { QStringLiteral("added"), 3 + pick(app, 8, 4) },
                                                        { QStringLiteral("mrr"), std::round(monthly * 424.0) / 100 } } },
             { QStringLiteral("annual"), QJsonObject { { QStringLiteral("count"), yearly }, { QStringLiteral("added"), 1 },
                                                       { QStringLiteral("mrr"), std::round(yearly * 250.0) / 100 } } },
             { QStringLiteral("oneTime"), QJsonObject { { QStringLiteral("count"), 18 }, { QStringLiteral("added"), QJsonValue() },
                                                        { QStringLiteral("proceeds"), 18 * 24.99 * 0.85 }, { QStringLiteral("free"), 3 },
                                                        { QStringLiteral("lifetime"), true } } },
             { QStringLiteral("billingRetry"), 1 } };
}

// Expects the finished objects from customer(), as it reads their "firstPaidOn" and "status" keys
// back and copies matching customers whole.
QJsonObject window(const DemoApp &app, const ViewRange &range, const QJsonArray &customers)
{
    const QString bucket = bucketOf(range.period);
    // Each day is already in whole cents, but adding many doubles leaves tiny errors, so the sum
    // is rounded once more.
    const double proceeds = std::round(figures::sum(range.from, range.to, [&app](QDate d) { return dayProceeds(app, d); }) * 100) / 100;
    QJsonArray newCustomers, churned;
    for (const QJsonValue &value : customers) {
        const QJsonObject c = value.toObject();
        const QString first = c.value(QStringLiteral("firstPaidOn")).toString();
        // Dates are compared as text, which relies on day() writing them so that text order is
        // date order. A customer without a first payment day reads as an empty string and is
        // skipped.
        if (!first.isEmpty() && first >= day(range.from))
            newCustomers.append(c);
        // The status alone decides here, not the window's dates, so a customer who paid and ended
        // lately is in both lists.
        if (c.value(QStringLiteral("status")).toString() == QLatin1String("ended"))
            churned.append(c);
    }
    // Between 30 and 49. The trend below starts from this number, so it must be drawn before the
    // loop.
    const qint64 payingAtStart = 30 + pick(app, 1, 20);
    const double mrrAtStart = payingAtStart * 4.2;
    QJsonArray trend;
    qint64 paying = payingAtStart;
    const QList<QDate> ends = steps(range.from, range.to, bucket);
    for (int i = 0; i < ends.size(); ++i) {
        const QDate end = ends[i];
        // A step starts on the day after the previous end, so no day's proceeds are counted in two
        // steps. With ends on the 6th and 13th, the second step sums the 7th to the 13th. Daily
        // steps start and end on the same day.
        const QDate start = i == 0 ? range.from : ends[i - 1].addDays(1);
        // Integer division makes daily steps gain 0 or 1 customer, as draws of 3 and 4 give 1 and
        // lower ones 0. Longer steps gain 4 to 8.
        const qint64 started = (pick(app, end.dayOfYear(), 5) + (bucket == QLatin1String("day") ? 0 : 4)) / (bucket == QLatin1String("day") ? 3 : 1);
        const qint64 stopped = pick(app, end.dayOfYear() + 3, 7) == 0 ? 1 : 0;
        // The running count ties the points together: each "paying" is the previous one plus
        // started minus stopped.
        paying += started - stopped;
        // Revenue per month uses the same 4.20 per customer as mrrAtStart, so the curve continues
        // from the start value: 30 customers make 126.
        trend.append(QJsonObject { { QStringLiteral("date"), day(end) },
                                   { QStringLiteral("paying"), paying },
                                   { QStringLiteral("mrr"), std::round(paying * 420.0) / 100 },
                                   { QStringLiteral("started"), started },
                                   { QStringLiteral("stopped"), stopped },
                                   { QStringLiteral("proceeds"), std::round(figures::sum(start, end, [&app](QDate d) { return dayProceeds(app, d); }) * 100) / 100 } });
    }
    QJsonArray trialStarts;
    // One entry per day for at most the window's last 30 days, whatever the bucket, each with 0 to
    // 3 starts.
    for (QDate d = std::max(range.from, range.to.addDays(-29)); d <= range.to; d = d.addDays(1))
        trialStarts.append(QJsonObject { { QStringLiteral("date"), day(d) }, { QStringLiteral("count"), pick(app, d.dayOfYear(), 4) } });
    // The breakdowns are fixed shares of the window's proceeds that add up to 100 percent: 60, 30
    // and 10 for plans, 70 and 30 for sources, 55, 30 and 15 for countries. Change them together.
    // Proceeds of 200 split into 120, 60 and 20 by plan; as each share is rounded to cents, a sum
    // may be a cent off.
    QJsonObject w { { QStringLiteral("period"), range.period },
                    { QStringLiteral("from"), day(range.from) },
                    { QStringLiteral("to"), day(range.to) },
                    { QStringLiteral("proceeds"), proceeds },
                    { QStringLiteral("payments"), std::round(proceeds / 4.6) },
                    { QStringLiteral("plans"), QJsonArray { QJsonObject { { QStringLiteral("id"), QStringLiteral("pro.monthly") }, { QStringLiteral("name"), QStringLiteral("Pro Monthly") }, { QStringLiteral("subscription"), true }, { QStringLiteral("paid"), std::round(proceeds / 4.99 * 0.6) }, { QStringLiteral("free"), 6 }, { QStringLiteral("proceeds"), std::round(proceeds * 60) / 100 } },
                                                            QJsonObject { { QStringLiteral("id"), QStringLiteral("pro.annual") }, { QStringLiteral("name"), QStringLiteral("Pro Annual") }, { QStringLiteral("subscription"), true }, { QStringLiteral("paid"), 3 }, { QStringLiteral("free"), 2 }, { QStringLiteral("proceeds"), std::round(proceeds * 30) / 100 } },
                                                            QJsonObject { { QStringLiteral("id"), QStringLiteral("lifetime") }, { QStringLiteral("name"), QStringLiteral("Lifetime") }, { QStringLiteral("subscription"), false }, { QStringLiteral("paid"), 2 }, { QStringLiteral("free"), 0 }, { QStringLiteral("proceeds"), std::round(proceeds * 10) / 100 } } } },
                    { QStringLiteral("sources"), QJsonArray { QJsonObject { { QStringLiteral("group"), QStringLiteral("search") }, { QStringLiteral("label"), QStringLiteral("App Store search") }, { QStringLiteral("customers"), 8 }, { QStringLiteral("proceeds"), std::round(proceeds * 70) / 100 }, { QStringLiteral("free"), 5 }, { QStringLiteral("per1000"), 41.5 }, { QStringLiteral("downloads"), 1900 } },
                                                              QJsonObject { { QStringLiteral("group"), QStringLiteral("web_referrer") }, { QStringLiteral("label"), QStringLiteral("Links (posts, web, other apps)") }, { QStringLiteral("customers"), 3 }, { QStringLiteral("proceeds"), std::round(proceeds * 30) / 100 }, { QStringLiteral("free"), 1 }, { QStringLiteral("downloads"), 40 } } } },
                    { QStringLiteral("countries"), QJsonArray { QJsonObject { { QStringLiteral("country"), QStringLiteral("us") }, { QStringLiteral("customers"), 6 }, { QStringLiteral("proceeds"), std::round(proceeds * 55) / 100 }, { QStringLiteral("free"), 3 } },
                                                                QJsonObject { { QStringLiteral("country"), QStringLiteral("de") }, { QStringLiteral("customers"), 3 }, { QStringLiteral("proceeds"), std::round(proceeds * 30) / 100 }, { QStringLiteral("free"), 1 } },
                                                                QJsonObject { { QStringLiteral("country"), QStringLiteral("gb") }, { QStringLiteral("customers"), 2 }, { QStringLiteral("proceeds"), std::round(proceeds * 15) / 100 }, { QStringLiteral("free"), 0 } } } },
                    { QStringLiteral("newCustomers"), newCustomers },
                    { QStringLiteral("churned"), churned },
                    { QStringLiteral("payingAtStart"), payingAtStart },
                    { QStringLiteral("mrrAtStart"), mrrAtStart },
                    { QStringLiteral("bucket"), bucket },
                    { QStringLiteral("trend"), trend },
                    { QStringLiteral("trialStarts"), trialStarts },
                    { QStringLiteral("events"), events(app, range) } };
    // The keys for the time before are left out when the range has no earlier span. beforeTo is
    // read on the strength of beforeFrom, so both must be set together.
    if (range.beforeFrom) {
        w.insert(QStringLiteral("prevFrom"), day(*range.beforeFrom));
        w.insert(QStringLiteral("prevProceeds"), std::round(figures::sum(*range.beforeFrom, *range.beforeTo, [&app](QDate d) { return dayProceeds(app, d); }) * 100) / 100);
        // Two to five new customers.
        w.insert(QStringLiteral("prevNew"), 2 + pick(app, 2, 4));
        w.insert(QStringLiteral("prevChurned"), 1);
    }
    return w;
}

} // namespace revenue_view

// The money of one app: totals, subscriptions, breakdowns, customers, months (one of them with a
// refund) and the window of the asked "period".
QJsonObject revenueView(const ViewContext &context)
{
    using namespace revenue_view;
    // The context must carry an app, as the pointer is followed without a check.
    const DemoApp &app = context.app->app;
    const QDate launched = figures::launch(app, context.today);
    const ViewRange range = viewRange(context, QStringLiteral("month"), launched);

    QJsonArray customers;
    int index = 0;
    // The index grows with each row and gives every customer a salt of their own.
    for (const Person &person : people())
        customers.append(customer(app, person, context.today, index++));

    QJsonArray months;
    double allTime = 0;
    // Begins with the launch month or the month 17 months back, whichever is later, so at most 18
    // months are listed. On 20 August the earliest is March of the year before.
    const QDate firstMonth = std::max(QDate(launched.year(), launched.month(), 1), context.today.addMonths(-17));
    for (QDate m(firstMonth.year(), firstMonth.month(), 1); m <= context.today; m = m.addMonths(1)) {
        // The current month stops at yesterday, as today is not over yet; past months run to their
        // last day.
        const QDate end = std::min(m.addMonths(1).addDays(-1), context.today.addDays(-1));
        // In the launch month the sum starts on the launch day and not on the first.
        const double total = std::round(figures::sum(std::max(m, launched), end, [&app](QDate d) { return dayProceeds(app, d); }) * 100) / 100;
        // A month in which a lifetime purchase was refunded.
        const double lifetime = m.month() == context.today.addMonths(-2).month() ? -24.99 : std::round(total * 10) / 100;
        const double monthly = std::round(total * 60) / 100;
        // Annual takes what the other two plans leave, so the three add up to the total even with
        // a refund. A total of 100 gives 60, 30 and 10; with a lifetime figure of -24.99, annual
        // becomes 64.99.
        const double annual = std::round((total - monthly - lifetime) * 100) / 100;
        months.append(QJsonObject { { QStringLiteral("month"), m.toString(QStringLiteral("yyyy-MM")) },
                                    { QStringLiteral("byPlan"), QJsonObject { { QStringLiteral("pro.monthly"), monthly }, { QStringLiteral("pro.annual"), annual }, { QStringLiteral("lifetime"), lifetime } } },
                                    { QStringLiteral("total"), total } });
        // Adds up the listed months, and the "totals" and the breakdowns below are derived from
        // it, so this loop must run first.
        allTime += total;
    }
    // Thirty whole days ending yesterday. The next line takes the thirty days right before, so the
    // two spans neither overlap nor leave a gap.
    const double last30 = std::round(figures::sum(context.today.addDays(-30), context.today.addDays(-1), [&app](QDate d) { return dayProceeds(app, d); }) * 100) / 100;
    const double prev30 = std::round(figures::sum(context.today.addDays(-60), context.today.addDays(-31), [&app](QDate d) { return dayProceeds(app, d); }) * 100) / 100;

    QJsonArray releases;
    // Prepending turns round the order in which figures::releases() gives them.
    for (const figures::Release &release : figures::releases(app, context.today))
        releases.prepend(QJsonObject { { QStringLiteral("date"), day(release.on) }, { QStringLiteral("version"), release.version } });

    // Sales before the store's share are proceeds divided by 0.7: 700 becomes 1000. The shares
    // again add up to 100: 60, 30 and 10 for plans, 62, 18 and 20 for sources, 52, 24, 16 and 8
    // for countries. The trial rate is 10 paid out of 30 decided ones, 10 paid plus 20 lapsed; the
    // 8 still running and the 2 in billing retry stay out, though they count towards the 40
    // started.
    return {
        { QStringLiteral("homeCountry"), app.country.toLower() },
        { QStringLiteral("totals"), QJsonObject { { QStringLiteral("last30"), last30 }, { QStringLiteral("prev30"), prev30 }, { QStringLiteral("allTime"), std::round(allTime * 100) / 100 }, { QStringLiteral("allTimeSales"), std::round(allTime / 0.7 * 100) / 100 }, { QStringLiteral("paidPurchases"), std::round(allTime / 4.6) }, { QStringLiteral("firstPaidOn"), day(launched.addDays(3)) } } },
        { QStringLiteral("recurring"), QJsonObject { { QStringLiteral("monthly"), 214.5 + pick(app, 3, 40) }, { QStringLiteral("paying"), 42 + pick(app, 4, 10) }, { QStringLiteral("inTrial"), 5 }, { QStringLiteral("billingRetry"), 1 } } },
        { QStringLiteral("plans"), QJsonArray { QJsonObject { { QStringLiteral("id"), QStringLiteral("pro.monthly") }, { QStringLiteral("name"), QStringLiteral("Pro Monthly") }, { QStringLiteral("subscription"), true }, { QStringLiteral("paid"), std::round(allTime / 4.99 * 0.6) }, { QStringLiteral("free"), 40 }, { QStringLiteral("proceeds"), std::round(allTime * 60) / 100 } },
                                                QJsonObject { { QStringLiteral("id"), QStringLiteral("pro.annual") }, { QStringLiteral("name"), QStringLiteral("Pro Annual") }, { QStringLiteral("subscription"), true }, { QStringLiteral("paid"), 31 }, { QStringLiteral("free"), 12 }, { QStringLiteral("proceeds"), std::round(allTime * 30) / 100 } },
                                                QJsonObject { { QStringLiteral("id"), QStringLiteral("lifetime") }, { QStringLiteral("name"), QStringLiteral("Lifetime") }, { QStringLiteral("subscription"), false }, { QStringLiteral("paid"), 18 }, { QStringLiteral("free"), 3 }, { QStringLiteral("proceeds"), std::round(allTime * 10) / 100 } } } },
        { QStringLiteral("sources"), QJsonArray { QJsonObject { { QStringLiteral("group"), QStringLiteral("search") }, { QStringLiteral("label"), QStringLiteral("App Store search") }, { QStringLiteral("customers"), 120 }, { QStringLiteral("proceeds"), std::round(allTime * 62) / 100 }, { QStringLiteral("free"), 40 }, { QStringLiteral("per1000"), 38.2 }, { QStringLiteral("downloads"), 21000 } },
                                                  QJsonObject { { QStringLiteral("group"), QStringLiteral("browse") }, { QStringLiteral("label"), QStringLiteral("Browse and charts") }, { QStringLiteral("customers"), 30 }, { QStringLiteral("proceeds"), std::round(allTime * 18) / 100 }, { QStringLiteral("free"), 8 }, { QStringLiteral("per1000"), 22.4 }, { QStringLiteral("downloads"), 6400 } },
                                                  // A channel with too few split downloads for a figure per 1,000.
                                                  QJsonObject { { QStringLiteral("group"), QStringLiteral("web_referrer") }, { QStringLiteral("label"), QStringLiteral("Links (posts, web, other apps)") }, { QStringLiteral("customers"), 44 }, { QStringLiteral("proceeds"), std::round(allTime * 20) / 100 }, { QStringLiteral("free"), 9 }, { QStringLiteral("downloads"), 35 } } } },
        { QStringLiteral("per1000"), 33.1 },
        { QStringLiteral("countries"), QJsonArray { QJsonObject { { QStringLiteral("country"), QStringLiteral("us") }, { QStringLiteral("customers"), 90 }, { QStringLiteral("proceeds"), std::round(allTime * 52) / 100 }, { QStringLiteral("free"), 30 } },
                                                    QJsonObject { { QStringLiteral("country"), QStringLiteral("de") }, { QStringLiteral("customers"), 40 }, { QStringLiteral("proceeds"), std::round(allTime * 24) / 100 }, { QStringLiteral("free"), 12 } },
                                                    QJsonObject { { QStringLiteral("country"), QStringLiteral("gb") }, { QStringLiteral("customers"), 30 }, { QStringLiteral("proceeds"), std::round(allTime * 16) / 100 }, { QStringLiteral("free"), 6 } },
                                                    QJsonObject { { QStringLiteral("country"), QStringLiteral("jp") }, { QStringLiteral("customers"), 10 }, { QStringLiteral("proceeds"), std::round(allTime * 8) / 100 }, { QStringLiteral("free"), 1500 } } } },
        { QStringLiteral("trials"), QJsonObject { { QStringLiteral("started"), 40 }, { QStringLiteral("paid"), 10 }, { QStringLiteral("inTrial"), 8 }, { QStringLiteral("lapsed"), 20 }, { QStringLiteral("billingRetry"), 2 }, { QStringLiteral("rate"), 10.0 / 30.0 }, { QStringLiteral("medianDaysToTrial"), 2.9 } } },
        { QStringLiteral("customers"), customers },
        { QStringLiteral("giveaways"), QJsonArray { QJsonObject { { QStringLiteral("start"), day(context.today.addDays(-50)) }, { QStringLiteral("end"), day(context.today.addDays(-47)) }, { QStringLiteral("title"), QStringLiteral("Free for the weekend on r/productivity") }, { QStringLiteral("unlocks"), 1234.4 }, { QStringLiteral("abroad"), 0.42 }, { QStringLiteral("topCountries"), QJsonArray { QJsonObject { { QStringLiteral("country"), QStringLiteral("us") }, { QStringLiteral("unlocks"), 716 } }, QJsonObject { { QStringLiteral("country"), QStringLiteral("de") }, { QStringLiteral("unlocks"), 56 } } } }, { QStringLiteral("payingCustomers"), 3 }, { QStringLiteral("proceeds"), 37.5 } } } },
        { QStringLiteral("months"), months },
        { QStringLiteral("releases"), releases },
        { QStringLiteral("range"), window(app, range, customers) },
        { QStringLiteral("mix"), mix(app, context.today) },
    };
}

} // namespace velmora::dev::views
