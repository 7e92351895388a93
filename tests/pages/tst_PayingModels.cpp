/*
 * Checks the rules behind the paying-customer views: event texts and colours, tallies per customer
 * kind, timeline dots and dates, and the tiles and bar of the customer mix. Two more tests cover
 * the sparkline geometry and the country rows of the downloads tables. Small helpers build events
 * and customers from literals, and the tests hand them straight to the model functions and compare
 * the returned text or numbers, with no page or service involved. Money, counts and some texts
 * depend on the default locale, which init() resets before each test and each data row, so a test
 * that changes it midway does not affect the next.
 */
#include "pages/downloads/DLSparkline.h"
#include "pages/downloads/DownloadsTables.h"
#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/PayingEvents.h"
#include "pages/shared/paying/PayingTimelineModel.h"

#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::paying;

// These let QTest store the types in data columns and QFETCH read them back. The macro has to
// stand at global scope, outside any namespace, and ahead of the first use of the type.
Q_DECLARE_METATYPE(RevEvent)
Q_DECLARE_METATYPE(std::vector<RevEvent>)
Q_DECLARE_METATYPE(RevMix)
Q_DECLARE_METATYPE(CustomerKind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(QList<double>)

namespace paying_models {

QStringList payStrings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Type and kind stay raw strings, so tests can pass names the models do not know, such as "paused"
// or "Annual". Without a count the event stands for one person in the tallies and dots. Amount,
// payments, origin and referrer stay unset until a test fills them in.
RevEvent payEvent(const char *type, const char *date, const char *kind, std::optional<qint64> count = std::nullopt)
{
    RevEvent e;
    e.type = QString::fromLatin1(type);
    e.date = QString::fromLatin1(date);
    e.kind = QString::fromLatin1(kind);
    e.plan = QStringLiteral("Pro");
    e.country = QStringLiteral("us");
    e.count = count;
    return e;
}

// A customer without a kind leaves the models only the product name and status to go by; one
// without firstPaid has no date to sort on.
RevCustomer customer(const char *what, const char *status, std::optional<QString> kind, std::optional<QString> firstPaid = std::nullopt)
{
    RevCustomer c;
    c.what = QString::fromLatin1(what);
    c.status = QString::fromLatin1(status);
    c.kind = std::move(kind);
    c.firstPaidOn = std::move(firstPaid);
    c.country = QStringLiteral("us");
    return c;
}

// Joins label and count into one string per entry, so a single list comparison covers the labels,
// their order and the numbers, and a failure prints readable text.
QStringList labelsAndCounts(const std::vector<KindStat> &stats)
{
    QStringList out;
    for (const KindStat &stat : stats)
        out << stat.label + QLatin1Char('=') + QString::number(stat.count);
    return out;
}

} // namespace paying_models

using namespace paying_models;

class tst_PayingModels : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void eventTexts_data()
    {
        QTest::addColumn<RevEvent>("e");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("redSentence");

        // No origin is set here. For a switch to annual the sentence then assumes the customer
        // came from monthly.
        RevEvent switchUp = payEvent("switched", "2025-03-01", "annual");
        RevEvent switchDown = payEvent("switched", "2025-03-01", "monthly");
        switchDown.from = QStringLiteral("annual");
        RevEvent pack = payEvent("one_time", "2025-03-01", "one_time", 3);
        pack.plan = QStringLiteral("Pro Pack");
        // A count of one drops the multiplier: "Pro Pack", against "Pro Pack x3" for three.
        RevEvent single = pack;
        single.count = 1;
        // A stop has an amount as well, but its text tells how often the customer paid, so 4.99
        // must not appear. Twelve payments read "paid 12x".
        RevEvent stopOnce = payEvent("stopped", "2025-03-01", "monthly");
        stopOnce.payments = 1;
        stopOnce.usd = 4.99;
        RevEvent stopTwelve = stopOnce;
        stopTwelve.payments = 12;
        // Copied from stopOnce, so the amount is still set. With the number of payments unknown
        // the text is a dash and does not fall back to the money.
        RevEvent stopUnknown = stopOnce;
        stopUnknown.payments.reset();
        RevEvent refund = payEvent("refunded", "2025-03-01", "one_time");
        refund.usd = 4.99;
        // Refund amounts may come with either sign. Both are written with one minus, and a refund
        // of zero is a dash.
        RevEvent negativeRefund = refund;
        negativeRefund.usd = -4.99;
        RevEvent zeroRefund = refund;
        zeroRefund.usd = 0;
        RevEvent renewal = payEvent("renewed", "2025-03-01", "annual");
        renewal.usd = 250;
        // A type the models do not know is treated as a renewal, in its sentence here and in its
        // lane on the timeline.
        RevEvent paused = payEvent("paused", "2025-03-01", "monthly");
        // Kinds match by exact case, so "Annual" is not recognised and falls back to monthly.
        RevEvent capital = payEvent("converted", "2025-03-01", "Annual");

        // QTest turns plain literals into QString, so they fit the QString columns without
        // wrapping.
        QTest::newRow("switch up, no from") << switchUp << "Monthly to annual" << "\u2013" << false;
        QTest::newRow("switch down") << switchDown << "Annual to monthly" << "\u2013" << false;
        QTest::newRow("pack of three") << pack << "Pro Pack x3" << "\u2013" << false;
        QTest::newRow("pack of one") << single << "Pro Pack" << "\u2013" << false;
        QTest::newRow("lapsed annual") << payEvent("lapsed", "2025-03-01", "annual") << "Annual trial ended unpaid" << "\u2013" << true;
        QTest::newRow("trial") << payEvent("trial", "2025-03-01", "annual") << "Trial for annual" << "\u2013" << false;
        QTest::newRow("stop once, usd hidden") << stopOnce << "Monthly, stopped paying" << "paid once" << true;
        QTest::newRow("stop 12") << stopTwelve << "Monthly, stopped paying" << "paid 12x" << true;
        QTest::newRow("stop unknown") << stopUnknown << "Monthly, stopped paying" << "\u2013" << true;
        // The sign is U+2212, the true minus, not a hyphen, so the expected text has to spell it
        // the same way.
        QTest::newRow("refund") << refund << "Lifetime, refunded" << "\u2212$4.99" << true;
        QTest::newRow("negative refund keeps one minus") << negativeRefund << "Lifetime, refunded" << "\u2212$4.99" << true;
        QTest::newRow("zero refund") << zeroRefund << "Lifetime, refunded" << "\u2013" << true;
        // A whole amount loses its cents: $250, while 4.99 keeps them.
        QTest::newRow("renewal 250") << renewal << "Annual, renewed" << "$250" << false;
        QTest::newRow("unknown type is a renewal") << paused << "Monthly, renewed" << "\u2013" << false;
        QTest::newRow("capital kind is monthly") << capital << "Monthly, paid after trial" << "\u2013" << false;
    }
    void eventTexts()
    {
        QFETCH(RevEvent, e);
        QFETCH(QString, sentence);
        QFETCH(QString, amount);
        QFETCH(bool, redSentence);
        QCOMPARE(eventSentence(e), sentence);
        QCOMPARE(eventAmountText(e), amount);
        QCOMPARE(eventSentenceColor(e) == RDColor::bad, redSentence);
        // The amount is red for refunds alone, even when a zero refund shows only a dash. A stop
        // or a lapse reddens the sentence but not the amount.
        QCOMPARE(eventAmountColor(e) == RDColor::bad, e.type == QLatin1String("refunded"));
    }

    void eventKindsLanesAndColours()
    {
        const RevEvent lapsed = payEvent("lapsed", "2025-03-01", "annual");
        // A trial that ended unpaid counts as a trial customer although its plan is annual, and
        // its dot is faded ink instead of a kind colour.
        QCOMPARE(eventCustomerKind(lapsed), CustomerKind::trial);
        QCOMPARE(eventDotColor(lapsed), RDColor::ink.withAlpha(0.40));
        // A one-time plan keeps its colour on a trial event.
        QCOMPARE(eventDotColor(payEvent("trial", "2025-03-01", "one_time")), eventDotColor(payEvent("one_time", "2025-03-01", "one_time")));
        QCOMPARE(eventLane(payEvent("paused", "2025-03-01", "monthly")), PayLane::renewed);
        QCOMPARE(eventLane(payEvent("one_time", "2025-03-01", "one_time")), PayLane::oneTime);
        // Raw lane names must match exactly: neither the enum's own spelling nor a capitalised
        // name is accepted.
        QVERIFY(!payLaneFromRaw(u"oneTime"));
        QVERIFY(!payLaneFromRaw(u"Renewed"));
    }

    void foundThroughAndCountry_data()
    {
        QTest::addColumn<std::optional<QString>>("referrer");
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<QString>("found");
        QTest::newRow("known app") << std::optional<QString>(QStringLiteral("com.reddit.Reddit")) << std::optional<QString>() << "Reddit";
        // With both values present the referrer wins over the source, and one that is not a known
        // app is shown as it came.
        QTest::newRow("unknown referrer") << std::optional<QString>(QStringLiteral("blog.example")) << std::optional<QString>(QStringLiteral("search"))
                                          << "blog.example";
        QTest::newRow("browse") << std::optional<QString>() << std::optional<QString>(QStringLiteral("browse")) << "Browse and charts";
        // A source outside the known list is not echoed, unlike an unknown referrer; it reads the
        // same as having no source.
        QTest::newRow("unlisted source") << std::optional<QString>() << std::optional<QString>(QStringLiteral("carrier pigeon")) << "Unknown";
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>() << "Unknown";
    }
    void foundThroughAndCountry()
    {
        QFETCH(std::optional<QString>, referrer);
        QFETCH(std::optional<QString>, source);
        QFETCH(QString, found);
        RevEvent e = payEvent("renewed", "2025-03-01", "monthly");
        e.referrer = referrer;
        e.source = source;
        QCOMPARE(eventFoundThroughText(e), found);
        // Set to German to show that country names stay English whatever the locale is. init()
        // restores it before the next row.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        e.country = QStringLiteral("gb");
        QCOMPARE(eventCountryText(e), QStringLiteral("United Kingdom"));
        // A code without a country name is shown as the code itself in capitals.
        e.country = QStringLiteral("zz");
        QCOMPARE(eventCountryText(e), QStringLiteral("ZZ"));
    }

    void tallies_data()
    {
        QTest::addColumn<std::vector<RevEvent>>("events");
        QTest::addColumn<CustomerKind>("kind");
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<qint64>("starts");

        // One event feeds two tallies. Its kind is monthly, so it is a start for monthly, yet it
        // also counts as "paid after" for trials, where it adds nothing to the starts.
        const std::vector<RevEvent> converted { payEvent("converted", "2025-03-01", "monthly", 2) };
        QTest::newRow("paid after counts past its kind") << converted << CustomerKind::trial
                                                         << payStrings({ "started=0", "paid after=2", "ended unpaid=0" }) << qint64(0);
        QTest::newRow("monthly starts") << converted << CustomerKind::monthly
                                        << payStrings({ "after a trial=2", "no trial=0", "switched to=0", "renewed=0", "stopped=0" }) << qint64(2);
        // For monthly, the stop and the refund give 1 + 1 = 2 stopped. Starts are 1 direct + 4
        // switched = 5. The nine annual renewals belong to another kind and must not appear.
        const std::vector<RevEvent> losses { payEvent("stopped", "2025-03-01", "monthly"), payEvent("refunded", "2025-03-02", "monthly"),
                                             payEvent("direct", "2025-03-02", "monthly"), payEvent("switched", "2025-03-03", "monthly", 4),
                                             payEvent("renewed", "2025-03-03", "annual", 9) };
        QTest::newRow("stop and refund both stop") << losses << CustomerKind::monthly
                                                   << payStrings({ "after a trial=0", "no trial=1", "switched to=4", "renewed=0", "stopped=2" })
                                                   << qint64(5);
        // Only the purchase counts as bought. The trial event with the one_time kind belongs to
        // the trials, so three are bought and three started.
        const std::vector<RevEvent> lifetimes { payEvent("one_time", "2025-03-01", "one_time", 3), payEvent("refunded", "2025-03-01", "one_time"),
                                                payEvent("trial", "2025-03-01", "one_time") };
        QTest::newRow("lifetimes") << lifetimes << CustomerKind::oneTime << payStrings({ "bought=3", "refunded=1" }) << qint64(3);
        // Adding 5 to the largest qint64 would overflow, so the sum has to stop at the maximum.
        const std::vector<RevEvent> huge { payEvent("trial", "2025-03-01", "monthly", std::numeric_limits<qint64>::max()),
                                           payEvent("trial", "2025-03-02", "monthly", 5) };
        QTest::newRow("saturates") << huge << CustomerKind::trial
                                   << QStringList { QStringLiteral("started=%1").arg(std::numeric_limits<qint64>::max()), QStringLiteral("paid after=0"),
                                                    QStringLiteral("ended unpaid=0") }
                                   << std::numeric_limits<qint64>::max();
        // Without events the entries are still listed, with zeros, so the list for a kind keeps
        // its shape.
        QTest::newRow("no events") << std::vector<RevEvent> {} << CustomerKind::annual
                                   << payStrings({ "after a trial=0", "no trial=0", "switched to=0", "renewed=0", "stopped=0" }) << qint64(0);
    }
    void tallies()
    {
        QFETCH(std::vector<RevEvent>, events);
        QFETCH(CustomerKind, kind);
        QFETCH(QStringList, stats);
        QFETCH(qint64, starts);
        QCOMPARE(labelsAndCounts(kindStats(events, kind)), stats);
        // For subscriptions the starts are the first three entries added up: after a trial, no
        // trial and switched to. Renewals are not starts.
        QCOMPARE(kindStarts(events, kind), starts);
    }

    void kindsAndFilter()
    {
        const std::vector<RevEvent> events { payEvent("renewed", "2025-03-01", "annual"), payEvent("trial", "2025-03-01", "annual"),
                                             payEvent("converted", "2025-03-02", "monthly") };
        // The kinds come back in a fixed order, not in the order of the events, which begin with a
        // renewal. The extra parentheses keep the commas inside the braces from splitting the
        // macro's arguments.
        QCOMPARE(kindsPresent(events), (std::vector<CustomerKind> { CustomerKind::trial, CustomerKind::monthly, CustomerKind::annual }));
        // An annual plan's trial belongs to trials.
        const std::vector<RevEvent> annual = eventsOfKind(events, CustomerKind::annual);
        QCOMPARE(annual.size(), 1u);
        QCOMPARE(annual.front().type, QStringLiteral("renewed"));
        // No kind means no filter: the three events come back.
        QCOMPARE(eventsOfKind(events, std::nullopt).size(), 3u);
    }

    void dots()
    {
        // Events that share day, lane and kind merge into one dot whose people add up: three
        // conversions on 5 March give one dot of 3. The list is deliberately out of date order,
        // and one date cannot be read.
        const std::vector<RevEvent> events { payEvent("converted", "2025-03-05", "monthly"), payEvent("converted", "2025-03-05", "monthly"),
                                             payEvent("converted", "2025-03-05", "monthly"), payEvent("renewed", "2025-03-04", "monthly"),
                                             payEvent("renewed", "2025-03-04", "annual"), payEvent("trial", "2025-03-01", "monthly", 5),
                                             payEvent("paused", "2025-03-04", "monthly"), payEvent("trial", "bad", "monthly") };
        const std::vector<TimelineDot> dots = timelineDots(events);
        QStringList ids;
        for (const TimelineDot &dot : dots)
            ids << dot.id + QLatin1Char('=') + QString::number(dot.people);
        // The unknown type joins the monthly renewals of its day; the unreadable day has no dot.
        QCOMPARE(ids, (payStrings({ "2025-03-01|trial|monthly=5", "2025-03-04|renewed|annual=1", "2025-03-04|renewed|monthly=2",
                                     "2025-03-05|converted|monthly=3" })));
        // These two dots share a day and a lane, annual before monthly, so their colour is what
        // tells them apart.
        QVERIFY(dots[1].color != dots[2].color);
        // Size grows more slowly than the number of people: three give 170, not three times 80.
        QCOMPARE(dotSymbolSize(1), 80.0);
        QCOMPARE(dotSymbolSize(3), 170.0);
        QCOMPARE(dotSymbolSize(5), 250.0);
        // Zero and negative counts are drawn like one person, so a dot does not vanish.
        QCOMPARE(dotSymbolSize(0), 80.0);
        QCOMPARE(dotSymbolSize(-4), 80.0);
        // A crowd never outgrows its row.
        QVERIFY(dotSymbolSize(std::numeric_limits<qint64>::max()) < 34 * 34);
        // Only lanes with events are listed, in lane order: trial comes first although the input
        // starts with conversions.
        QCOMPARE(timelineLanes(events), (std::vector<PayLane> { PayLane::trial, PayLane::converted, PayLane::renewed }));
    }

    // The upper end is exclusive, the start of the day after the last one, so that the last day is
    // covered in full. An invalid date pair in a row means that no range is expected.
    void dateRange_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QDate>("lower");
        QTest::addColumn<QDate>("upper");
        // An event outside the requested window widens it: the lower end moves from 1 March to 27
        // February, while 31 March gives 1 April as the upper end.
        QTest::newRow("event before the window") << payStrings({ "2025-02-27" }) << "2025-03-01" << "2025-03-31" << QDate(2025, 2, 27)
                                                 << QDate(2025, 4, 1);
        // With no usable window the events set both ends, whatever their order: 2 March is the
        // earliest, and the latest, 9 March, plus one day is the 10th. The unreadable day is
        // skipped.
        QTest::newRow("unreadable ends use the events") << payStrings({ "2025-03-09", "x", "2025-03-02" }) << "" << "nope" << QDate(2025, 3, 2)
                                                        << QDate(2025, 3, 10);
        QTest::newRow("undated events") << payStrings({ "x" }) << "2025-03-01" << "2025-03-31" << QDate(2025, 3, 1) << QDate(2025, 4, 1);
        QTest::newRow("nothing readable") << payStrings({ "x" }) << "" << "2025-03-31" << QDate() << QDate();
    }
    void dateRange()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QDate, lower);
        QFETCH(QDate, upper);
        std::vector<RevEvent> events;
        // The temporary bytes from qPrintable live until the end of this statement, which is
        // enough because payEvent copies them into a QString.
        for (const QString &day : days)
            events.push_back(payEvent("renewed", qPrintable(day), "monthly"));
        const auto range = timelineDateRange(events, from, to);
        QCOMPARE(range.has_value(), lower.isValid());
        if (range) {
            QCOMPARE(range->first, lower.startOfDay());
            // Both ends are local midnights, so they compare directly with startOfDay() of the
            // expected dates.
            QCOMPARE(range->second, upper.startOfDay());
        }
    }

    void nearestAndDayEvents()
    {
        const std::vector<RevEvent> events { payEvent("renewed", "2025-03-04", "monthly"), payEvent("trial", "2025-03-06", "monthly"),
                                             payEvent("renewed", "2025-03-06", "annual") };
        const std::vector<TimelineDot> dots = timelineDots(events);
        // Halfway between two days goes to the earlier one.
        QCOMPARE(nearestDotDate(dots, QDate(2025, 3, 5).startOfDay()), QDate(2025, 3, 4).startOfDay());
        // An hour past midnight on the 5th is 25 hours after the 4th and 23 before the 6th, so the
        // later dot wins.
        QCOMPARE(nearestDotDate(dots, QDate(2025, 3, 5).startOfDay().addSecs(3600)), QDate(2025, 3, 6).startOfDay());
        // Without dots there is nothing to snap to, and the result is empty.
        QVERIFY(!nearestDotDate({}, QDate(2025, 3, 5).startOfDay()));
        // A day gathers the events of every lane: the trial and the annual renewal.
        QCOMPARE(dayEvents(events, QDate(2025, 3, 6).startOfDay()).size(), 2u);
    }

    void mixDetails_data()
    {
        QTest::addColumn<CustomerKind>("kind");
        QTest::addColumn<RevMix>("mix");
        QTest::addColumn<QString>("detail");
        // Only the total is set. Without the annual and monthly split the text falls back to plain
        // "free trial".
        RevMix mix;
        mix.trial.count = 5;
        QTest::newRow("trial without split") << CustomerKind::trial << mix << "free trial";
        RevMix split = mix;
        split.trial.annual = 2;
        split.trial.monthly = 3;
        QTest::newRow("trial split") << CustomerKind::trial << split << "2 annual, 3 monthly";
        // The earlier row holds its own copy, so changing split here does not alter it. A part of
        // zero is left out of the text.
        split.trial.annual = 0;
        QTest::newRow("trial monthly only") << CustomerKind::trial << split << "3 monthly";
        QTest::newRow("no trial") << CustomerKind::trial << RevMix {} << "none right now";
        RevMix monthly;
        // Revenue without a customer: the count decides, so the text is "none right now" and the
        // $40 is not shown.
        monthly.monthly.mrr = 40;
        QTest::newRow("monthly none despite mrr") << CustomerKind::monthly << monthly << "none right now";
        monthly.monthly.count = 4;
        // The monthly figure keeps its cents even for a whole amount, unlike the $250 of an event.
        QTest::newRow("monthly mrr") << CustomerKind::monthly << monthly << "$40.00/mo MRR";
        RevMix oneTime;
        // Free units may be fractional and are rounded to whole ones, 2.5 to 3. With nothing paid,
        // only the free part is written.
        oneTime.oneTime.free = 2.5;
        QTest::newRow("free rounds up") << CustomerKind::oneTime << oneTime << "3 free";
        oneTime.oneTime.count = 2;
        // Proceeds are rounded to whole dollars, 1234.6 to $1,235, and both numbers are grouped.
        oneTime.oneTime.proceeds = 1234.6;
        oneTime.oneTime.free = 1200;
        QTest::newRow("paid and free") << CustomerKind::oneTime << oneTime << "$1,235 paid, 1,200 free";
        RevMix lifetime;
        // The flag alone changes nothing in the amounts, but an empty one-time tile says "none
        // yet" where subscriptions say "none right now".
        lifetime.oneTime.lifetime = true;
        QTest::newRow("nothing bought") << CustomerKind::oneTime << lifetime << "none yet";
    }
    void mixDetails()
    {
        QFETCH(CustomerKind, kind);
        QFETCH(RevMix, mix);
        QFETCH(QString, detail);
        QCOMPARE(mixDetailText(mix, kind), detail);
    }

    void mixVisible()
    {
        // With neither current nor past subscribers, the three subscription tiles are left out.
        RevMix oneTimeOnly;
        oneTimeOnly.oneTime.count = 2;
        QCOMPARE(mixVisibleKinds(oneTimeOnly, {}), std::vector<CustomerKind> { CustomerKind::oneTime });
        // A past annual customer brings the subscription tiles back, all empty.
        const std::vector<RevCustomer> past { customer("Pro Yearly", "ended", std::nullopt) };
        QCOMPARE(mixVisibleKinds(oneTimeOnly, past),
                 (std::vector<CustomerKind> { CustomerKind::trial, CustomerKind::monthly, CustomerKind::annual, CustomerKind::oneTime }));
        RevMix lifetimeFlag;
        // The flag shows the tile even with nothing sold.
        lifetimeFlag.oneTime.lifetime = true;
        QCOMPARE(mixVisibleKinds(lifetimeFlag, {}), std::vector<CustomerKind> { CustomerKind::oneTime });
        QVERIFY(mixVisibleKinds(RevMix {}, {}).empty());
        RevMix huge;
        huge.trial.count = std::numeric_limits<qint64>::max();
        huge.monthly.count = 5;
        // The total stops at the largest qint64 instead of wrapping when the 5 is added.
        QCOMPARE(mixTotal(huge), std::numeric_limits<qint64>::max());
        QCOMPARE(mixAddedText(3), std::optional<QString>(QStringLiteral("+3 new")));
        // Zero and unknown both give no text, so a tile does not say "+0 new".
        QVERIFY(!mixAddedText(0));
        QVERIFY(!mixAddedText(std::nullopt));
        QCOMPARE(mixAddedTooltip(OverviewPeriod::all), QStringLiteral("Started since launch"));
    }

    void mixBar_data()
    {
        QTest::addColumn<std::vector<qint64>>("counts");
        QTest::addColumn<QList<double>>("frames"); // x and width per part; a negative x for none
        // Three parts reserve two gaps of 2, leaving 96 of 100. Three quarters of that is 72 and
        // one quarter is 24. The second shown part starts at 72 + 2 = 74: the empty part keeps its
        // reserved gap but moves nothing.
        QTest::newRow("3, 0, 1 leaves a gap for the empty part") << std::vector<qint64> { 3, 0, 1 } << QList<double> { 0, 72, -1, 0, 74, 24 };
        // Two parts leave 98 to share. The small one would get 98 / 1001, about 0.1, and is raised
        // to the minimum of 4 so that it stays visible.
        QTest::newRow("a tiny part is 4 wide") << std::vector<qint64> { 1000, 1 } << QList<double> { 0, 98000.0 / 1001, 98000.0 / 1001 + 2, 4 };
        // A single part has no gap to reserve and takes the whole width.
        QTest::newRow("one alone fills the bar") << std::vector<qint64> { 1 } << QList<double> { 0, 100 };
        QTest::newRow("all empty") << std::vector<qint64> { 0, 0 } << QList<double> { -1, 0, -1, 0 };
    }
    void mixBar()
    {
        QFETCH(std::vector<qint64>, counts);
        QFETCH(QList<double>, frames);
        const auto segments = mixBarSegments(counts, 100);
        // An empty part keeps its slot as an empty optional, so segment i still belongs to count
        // i.
        QCOMPARE(segments.size(), counts.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // Two numbers per part: x sits at i * 2 and the width right after it.
            const double x = frames[qsizetype(i * 2)];
            QCOMPARE(segments[i].has_value(), x >= 0);
            if (segments[i]) {
                QVERIFY(qAbs(segments[i]->x - x) < 1e-9);
                QVERIFY(qAbs(segments[i]->width - frames[qsizetype(i * 2 + 1)]) < 1e-9);
            }
        }
    }

    void pickedCustomers()
    {
        const std::vector<RevCustomer> customers { customer("Pro", "paying", QStringLiteral("monthly"), QStringLiteral("2025-03-01")),
                                                   customer("Pro", "ended", QStringLiteral("monthly"), QStringLiteral("2025-03-09")),
                                                   customer("Pro", "paying", QStringLiteral("monthly")),
                                                   customer("Pro", "paying", QStringLiteral("monthly"), QStringLiteral("2025-03-05")),
                                                   customer("Lifetime", "ended", QStringLiteral("one_time"), QStringLiteral("2025-01-01")) };
        const std::vector<RevCustomer> monthly = mixPickedCustomers(customers, CustomerKind::monthly);
        QStringList firsts;
        for (const RevCustomer &c : monthly)
            firsts << c.firstPaidOn.value_or(QStringLiteral("none"));
        // The ended customer is dropped although its date is the newest. The rest run from newest
        // to oldest, and the one without a date goes last.
        QCOMPARE(firsts, (payStrings({ "2025-03-05", "2025-03-01", "none" })));
        // What was bought once is listed whatever its status.
        QCOMPARE(mixPickedCustomers(customers, CustomerKind::oneTime).size(), 1u);
        // The flag tells whether the purchase is a lifetime one, and only the wording of the title
        // depends on it.
        QCOMPARE(mixPickedTitle(CustomerKind::oneTime, true), QStringLiteral("Lifetime customers"));
        QCOMPARE(mixPickedTitle(CustomerKind::oneTime, false), QStringLiteral("One-time customers"));
    }

    void trialPeople()
    {
        RevTrialPerson known;
        known.country = QStringLiteral("de");
        known.plan = QStringLiteral("Pro Monthly");
        known.trialStartedOn = QStringLiteral("2025-03-05");
        known.referrer = QStringLiteral("zine.example");
        known.appId = QStringLiteral("b");
        // Starts as a copy of the first person, then loses its date and referrer, so the source
        // has to fill in for the latter. Its app id matches neither app.
        RevTrialPerson undated = known;
        undated.trialStartedOn.reset();
        undated.referrer.reset();
        undated.source = QStringLiteral("browse");
        undated.appId = QStringLiteral("nobody");
        const QList<TrackedApp> two { TrackedApp { QStringLiteral("a"), QStringLiteral("A") }, TrackedApp { QStringLiteral("b"), QStringLiteral("B") } };
        // Building the rows under a French locale shows that the country still comes out in
        // English. The locale is put back before the checks.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const auto rows = trialPeopleRows({ known, undated }, two);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(rows[0][1].text, QStringLiteral("Germany"));
        // The icon and its tooltip come from the app whose id matches; the second row has no match
        // and so no icon.
        QVERIFY(rows[0][1].icon);
        QCOMPARE(rows[0][1].iconTooltip, std::optional<QString>(QStringLiteral("B")));
        QVERIFY(!rows[1][1].icon);
        QCOMPARE(rows[0][3].text, QStringLiteral("zine.example"));
        QCOMPARE(rows[1][3].text, QStringLiteral("Browse and charts"));
        // A trial without a start day still gets a row, with a dash in the first column.
        QCOMPARE(rows[1][0].text, QStringLiteral("\u2013"));
        // The list is cut down to app a, so the person's app b has no match and the icon goes
        // away.
        QVERIFY(!trialPeopleRows({ known }, two.mid(0, 1))[0][1].icon);
    }

    void mergedMixSaturates()
    {
        RevMix big;
        // Two mixes at the largest qint64 would overflow in a plain sum. Merging has to cap each
        // total, the optional one included.
        big.monthly.count = std::numeric_limits<qint64>::max();
        big.monthly.added = std::numeric_limits<qint64>::max();
        big.billingRetry = std::numeric_limits<qint64>::max();
        RevMix more = big;
        const std::optional<RevMix> merged = RevMix::merged({ { QStringLiteral("a"), big }, { QStringLiteral("b"), more } });
        QVERIFY(merged);
        QCOMPARE(merged->monthly.count, std::numeric_limits<qint64>::max());
        QCOMPARE(merged->monthly.added, std::optional<qint64>(std::numeric_limits<qint64>::max()));
        QCOMPARE(merged->billingRetry, std::numeric_limits<qint64>::max());
    }

    void sparkline()
    {
        const QRectF frame(0, 0, 100, 20);
        const downloads::DLSparkGeometry empty = downloads::dlSparkGeometry({ std::nullopt, std::nullopt }, { 1 }, frame);
        // With no values there is no line, and the top falls back to 1. The marker is placed by
        // its day index, the second of two days, so it still appears at the right edge.
        QVERIFY(empty.runs.isEmpty());
        QCOMPARE(empty.top, 1.0);
        QCOMPARE(empty.markers, QList<double> { 100 });
        // One value spans the domain 0 … 1.
        const downloads::DLSparkGeometry one = downloads::dlSparkGeometry({ 0.5 }, {}, frame);
        QCOMPARE(one.runs.size(), 1);
        // The top is at least 1, so 0.5 sits halfway up a frame 20 high, at y 10. A lone day is
        // placed at x 0.
        QCOMPARE(one.runs[0][0], QPointF(0, 10));
        // A missing day breaks the line; the top is the largest value.
        const downloads::DLSparkGeometry gaps = downloads::dlSparkGeometry({ 1, 4, std::nullopt, 2, 0 }, { 0, 3 }, frame);
        QCOMPARE(gaps.top, 4.0);
        QCOMPARE(gaps.runs.size(), 2);
        // Five days over 100 are 25 apart, and y is 20 * (1 - value / 4): 1 gives 15 and 4 gives
        // 0. The missing third day still takes its place at x 50, so the next run starts at 75.
        QCOMPARE(gaps.runs[0], (QPolygonF { QPointF(0, 15), QPointF(25, 0) }));
        QCOMPARE(gaps.runs[1], (QPolygonF { QPointF(75, 10), QPointF(100, 20) }));
        // Day 3 falls at 3 * 25 = 75; a gap in the data does not shift the markers.
        QCOMPARE(gaps.markers, (QList<double> { 0, 75 }));
        QCOMPARE(gaps.baseline, 20.0);
    }

    void countryRowsCarryTheirDailyLineAndApps()
    {
        downloads::DLCountryTable table;
        DLCountryRow row;
        row.country = QStringLiteral("de");
        row.downloads = 10;
        row.daily = { 1, 2 };
        table.rows = { row };
        const TrackedApp app { QStringLiteral("a"), QStringLiteral("Focus") };
        // The lookup returns the same app twice on purpose: both entries reach the icon stack,
        // which does not merge duplicates.
        const auto rows = downloads::countryTableRows(table, downloads::DLPeriod::year, {}, [app](const QString &) {
            return std::vector<TrackedApp> { app, app };
        });
        QCOMPARE(downloads::countryColumns(downloads::DLPeriod::year).back().header, QStringLiteral("Each day"));
        // Cells are matched to columns by position, so a row needs exactly as many cells as there
        // are columns; the daily line fills the last one.
        QCOMPARE(rows[0].size(), downloads::countryColumns(downloads::DLPeriod::year).size());
        QVERIFY(rows[0].back().art);
        QCOMPARE(rows[0].back().artSize, QSizeF(150, 22));
        QCOMPARE(rows[0][0].iconStack.size(), 2u);
        QCOMPARE(rows[0][0].iconStack[0].second, QStringLiteral("Focus"));
        // Passing no lookup is allowed and leaves the icon stack empty.
        QVERIFY(downloads::countryTableRows(table, downloads::DLPeriod::year, {}, {})[0][0].iconStack.empty());
    }
};

VELMORA_TEST_MAIN(tst_PayingModels)
#include "tst_PayingModels.moc"
