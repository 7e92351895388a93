/*
 * Checks the figures and sentences on the paying pages as plain values and text, without drawing
 * anything. Most tests take a fresh copy of a shared payload or a few hand-built customers, change
 * the fields that matter, and compare what the text functions, churn figures, tallies, insights
 * and month chart return. Many expected strings depend on the default locale, which is state
 * shared by the whole process; init() puts it back to US English before each test and data row.
 * Several expected numbers also rest on values in the shared payload, so a change there shows up
 * here.
 */
#include "pages/shared/paying/ChurnMath.h"
#include "pages/shared/paying/MonthChartModel.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "RevenueFixture.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::paying;

namespace {

// Each locale stands for a different way of writing money and percents: the symbol before or after
// the amount, ordinary or narrow no-break spaces, and the place of the minus sign.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);
const QLocale moneyFrance(QLocale::French, QLocale::France);
const QLocale moneyTurkey(QLocale::Turkish, QLocale::Turkey);
const QLocale moneyBrazil(QLocale::Portuguese, QLocale::Brazil);
const QLocale moneySwiss(QLocale::German, QLocale::Switzerland);

// Returns a new copy on each call. Later expectations lean on its figures, among them 12 paying
// customers, $2,400 of all-time proceeds and $120 in the last 30 days.
RevenueData fixture()
{
    return test::loadFixture<RevenueData>(QJsonValue(test::revenuePayload()));
}

// An empty source leaves the field unset, but an empty referrer is passed on as it is, because a
// referrer that is present yet empty gives a different text from none.
RevCustomer person(QString source, std::optional<QString> referrer = {}, QString what = QStringLiteral("Pro"))
{
    RevCustomer c;
    c.country = QStringLiteral("us");
    c.what = std::move(what);
    c.status = QStringLiteral("paying");
    if (!source.isEmpty())
        c.source = std::move(source);
    c.referrer = std::move(referrer);
    return c;
}

// The dates go in as plain text without being checked, so a test can pass an unreadable one such
// as "never".
RevCustomer stopped(const char *first, const char *ended, std::optional<double> monthly = {})
{
    RevCustomer c = person(QStringLiteral("search"));
    c.firstPaidOn = QString::fromLatin1(first);
    c.endedOn = QString::fromLatin1(ended);
    c.monthly = monthly;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<double>)

class tst_RevenueModels : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before every test function and every data row, which undoes the default
    // locale set by the tests that switch languages.
    void init() { QLocale::setDefault(us); }
    void cleanupTestCase() { QLocale::setDefault(us); }

    void moneyAndPercentTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("cents under 100") << us << "money" << 99.994 << "$99.99";
        // The number of decimals is chosen from the raw value: 99.996 is under 100, so it gets two
        // and then rounds up to $100.00. Rounding first would have given $100.
        QTest::newRow("digits chosen before rounding") << us << "money" << 99.996 << "$100.00";
        QTest::newRow("whole dollars from 100") << us << "money" << 100.4 << "$100";
        // Halves go to the even neighbour, so 1234.5 shows as 1,234. The percent rows follow the
        // same rule: 12.5 becomes 12%.
        QTest::newRow("ties to even") << us << "money" << 1234.5 << "$1,234";
        QTest::newRow("refund keeps its sign") << us << "money" << -12.5 << "-$12.50";
        QTest::newRow("zero") << us << "money" << 0.0 << "$0.00";
        // A value that is not a number shows as an en dash, the mark these pages use wherever
        // there is nothing to show.
        QTest::newRow("not a number") << us << "money" << qQNaN() << "\u2013";
        QTest::newRow("fixed, no digits") << us << "fixed0" << 1234.5 << "$1,234";
        QTest::newRow("fixed, two digits") << us << "fixed2" << 1234.5 << "$1,234.50";
        QTest::newRow("fixed, whole amount") << us << "fixed2" << 12.0 << "$12.00";
        QTest::newRow("percent tie to even") << us << "percent" << 0.125 << "12%";
        QTest::newRow("percent above 100") << us << "percent" << 1.5 << "150%";
        QTest::newRow("de cents") << de << "money" << 99.994 << "99,99\u00A0$";
        QTest::newRow("de grouping") << de << "money" << 1234.5 << "1.234\u00A0$";
        QTest::newRow("de refund") << de << "money" << -12.5 << "-12,50\u00A0$";
        QTest::newRow("de fixed") << de << "fixed2" << 1234.5 << "1.234,50\u00A0$";
        QTest::newRow("de percent") << de << "percent" << 0.125 << "12\u00A0%";
        // French groups thousands with a narrow no-break space but puts an ordinary no-break space
        // before the currency symbol. The escapes keep that difference visible.
        QTest::newRow("fr money") << moneyFrance << "money" << 1234.5 << "1\u202F234\u00A0$";
        QTest::newRow("fr refund") << moneyFrance << "money" << -12.5 << "-12,50\u00A0$";
        QTest::newRow("fr percent") << moneyFrance << "percent" << 0.434 << "43\u202F%";
        QTest::newRow("tr money") << moneyTurkey << "money" << 1234.5 << "$1.234";
        QTest::newRow("tr refund") << moneyTurkey << "money" << -12.5 << "-$12,50";
        // Turkish writes the percent sign first, and a minus goes in front of the sign, so
        // appending "%" to a number would be wrong here.
        QTest::newRow("tr percent") << moneyTurkey << "percent" << 0.125 << "%12";
        QTest::newRow("tr negative percent") << moneyTurkey << "percent" << -0.125 << "-%12";
        QTest::newRow("pt_BR refund, minus after the symbol") << moneyBrazil << "money" << -12.5 << "$\u00A0-12,50";
        QTest::newRow("de_CH percent") << moneySwiss << "percent" << 0.125 << "12%";
    }

    void moneyAndPercentTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);

        // The text functions take no locale argument and read the process-wide default, so it has
        // to be set before the call.
        QLocale::setDefault(locale);
        // Any kind other than the three money ones falls through to the percent text, so a
        // misspelt kind in a row would be formatted as a percent.
        const QString shown = kind == QLatin1String("money") ? moneyText(value)
            : kind == QLatin1String("fixed0")                ? fixedMoneyText(0, value)
            : kind == QLatin1String("fixed2")                ? fixedMoneyText(2, value)
                                                             : wholePercentText(value);
        QCOMPARE(shown, text);
    }

    void monthTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");

        QTest::newRow("day") << us << "2024-05-03" << "May 2024";
        QTest::newRow("day with a time") << us << "2024-05-03T10:00:00Z" << "May 2024";
        QTest::newRow("month only") << us << "2024-05" << "May 2024";
        QTest::newRow("extra fields") << us << "2024-05-03-07" << "May 2024";
        QTest::newRow("year only") << us << "2024" << "\u2013";
        QTest::newRow("empty") << us << "" << "\u2013";
        // The day runs over instead of being rejected: February 2024 has 29 days, so the 31st
        // becomes March 2.
        QTest::newRow("day past the month runs on") << us << "2024-02-31" << "Mar 2024";
        QTest::newRow("de") << de << "2024-05-03" << "Mai 2024";
    }

    void monthTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, day);
        QFETCH(QString, month);

        QLocale::setDefault(locale);
        // Ten characters are exactly a date, so the time in one row and the extra field in another
        // are cut off before the text is made.
        QCOMPARE(monthText(day.left(10), true), month);
    }

    void foundThrough_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("referrer"); // "-": none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");

        // The referrer decides over the source in both results. The text names the exact place,
        // while the label groups it with all other links, which is what the tallies count by.
        QTest::newRow("known referrer wins") << "search" << "com.burbn.instagram" << "Instagram" << "Links and posts";
        QTest::newRow("unknown referrer as sent") << "" << "news.example" << "news.example" << "Links and posts";
        // A referrer that is present but empty still counts as a link, so the label is the same as
        // for a named one although the text is empty.
        QTest::newRow("empty referrer") << "" << "" << "" << "Links and posts";
        QTest::newRow("website") << "web_referrer" << "-" << "A website" << "Links and posts";
        QTest::newRow("another app") << "app_referrer" << "-" << "Another app" << "Links and posts";
        QTest::newRow("search") << "search" << "-" << "App Store search" << "App Store search";
        QTest::newRow("browse") << "browse" << "-" << "Browse and charts" << "Browse and charts";
        QTest::newRow("unavailable") << "unavailable" << "-" << "Unknown" << "Unknown";
        // Sources are matched by exact letter case, so "Search" is treated like any unrecognised
        // source.
        QTest::newRow("capital letter") << "Search" << "-" << "Unknown" << "Unknown";
        QTest::newRow("neither") << "" << "-" << "Unknown" << "Unknown";
    }

    void foundThrough()
    {
        QFETCH(QString, source);
        QFETCH(QString, referrer);
        QFETCH(QString, text);
        QFETCH(QString, label);

        const RevCustomer c = person(source, referrer == QLatin1String("-") ? std::nullopt : std::optional<QString>(referrer));
        QCOMPARE(foundThroughText(c), text);
        QCOMPARE(foundThroughLabel(c), label);
        // A known status gets a readable label, and an unknown one is shown just as it was sent.
        QCOMPARE(customerStatusLabel(QStringLiteral("billing_retry")), QStringLiteral("Billing retry"));
        QCOMPARE(customerStatusLabel(QStringLiteral("paused")), QStringLiteral("paused"));
    }

    void churnArithmetic()
    {
        RevRange range;
        QCOMPARE((ChurnMath { range, {} }).lostMonthlyRevenue(), 0.0);
        QVERIFY(!(ChurnMath { range, {} }).paidDurationMedian());

        // The three cover a full record, one without a monthly amount and one with an unreadable
        // end. Lost revenue is 10 + 0 + 5.5 = 15.5, so the unreadable date does not stop that
        // customer's amount from counting.
        range.churned = { stopped("2024-01-01", "2024-01-31", 10), stopped("2024-01-01", "2024-04-01"),
                          stopped("2024-01-01", "never", 5.5) };
        const ChurnMath math { range, {} };
        QCOMPARE(math.lostMonthlyRevenue(), 15.5);
        // The unreadable end is skipped; the lower of the two middle values is kept.
        QVERIFY(qAbs(*math.paidDurationMedian() - 30.0 / 30.44) < 0.002);

        // Only this customer counts as a started subscription: not knowing whether it is one is
        // enough. The "one_time" status rules out the second even with the flag set, and a false
        // flag rules out the third.
        RevCustomer plain = person(QStringLiteral("search"));
        RevCustomer oneTime = plain;
        oneTime.subscription = true;
        oneTime.status = QStringLiteral("one_time");
        RevCustomer notSub = plain;
        notSub.subscription = false;
        range.newCustomers = { plain, oneTime, notSub };
        QCOMPARE((ChurnMath { range, {} }).startedSubscriptionsCount(), 1);
    }

    void medians_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::optional<double>>("median");

        // Sorted, the values are 1, 2, 3, 4, and the lower middle one is returned instead of the
        // average of 2.5, so the median is always a value that really occurred.
        QTest::newRow("even count takes the lower") << std::vector<double> { 4, 1, 3, 2 } << std::optional<double>(2);
        QTest::newRow("odd count") << std::vector<double> { 3, 1, 2 } << std::optional<double>(2);
        QTest::newRow("one") << std::vector<double> { 5 } << std::optional<double>(5);
        QTest::newRow("none") << std::vector<double> {} << std::optional<double>();
    }

    void medians()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(std::optional<double>, median);
        QCOMPARE(lowerMedian(values), median);
    }

    void paidFor_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("ended");
        QTest::addColumn<QString>("text");

        // Days are divided by an average month of 30.44 and rounded: 45 days is 1.48 and shows as
        // one month, while 46 days is 1.51 and shows as two.
        QTest::newRow("45 days") << "2024-01-01" << "2024-02-15" << "1 month";
        QTest::newRow("46 days") << "2024-01-01" << "2024-02-16" << "2 months";
        QTest::newRow("three months") << "2024-01-01" << "2024-04-01" << "3 months";
        // The result never goes below one month, even when the dates are the wrong way round. Only
        // a missing date gives the dash.
        QTest::newRow("ended before it began") << "2024-03-01" << "2024-01-01" << "1 month";
        QTest::newRow("no end") << "2024-01-01" << "" << "\u2013";
    }

    void paidFor()
    {
        QFETCH(QString, first);
        QFETCH(QString, ended);
        QFETCH(QString, text);

        RevCustomer c = stopped("2024-01-01", "2024-01-02");
        c.firstPaidOn = first;
        c.endedOn = ended.isEmpty() ? std::nullopt : std::optional<QString>(ended);
        QCOMPARE(paidForText(c), text);
    }

    void tallies()
    {
        std::vector<RevCustomer> customers;
        for (const char *what : { "B", "A", "B", "C", "A" })
            customers.push_back(person(QStringLiteral("search"), {}, QString::fromLatin1(what)));
        // Rows are sorted by count, and equal counts keep the order in which they were first seen:
        // B and A both have 2, and B came first.
        const Tally tally = tallyCustomers(customers, [](const RevCustomer &c) { return c.what; });
        QCOMPARE(tally, (Tally { { QStringLiteral("B"), 2 }, { QStringLiteral("A"), 2 }, { QStringLiteral("C"), 1 } }));
        QVERIFY(tallyCustomers({}, [](const RevCustomer &c) { return c.what; }).empty());

        // Rows named 1 to 9 with counts falling from 9 to 1, so the name also tells the position.
        Tally nine;
        for (int i = 1; i <= 9; ++i)
            nine.emplace_back(QString::number(i), 10 - i);
        // The collapsed list shows the first four rows, plus the picked one if it lies further
        // down, so a pick does not vanish from view: 4 + 1 = 5. A pick that is not in the tally
        // adds nothing.
        const Tally collapsed = visibleTallyRows(nine, QStringLiteral("7"), false);
        QCOMPARE(collapsed.size(), 5u);
        QCOMPARE(collapsed.back().first, QStringLiteral("7"));
        QCOMPARE(visibleTallyRows(nine, QStringLiteral("7"), true).size(), 9u);
        QCOMPARE(visibleTallyRows(nine, QStringLiteral("absent"), false).size(), 4u);
        QCOMPARE(tallyShare(1, 1), 1.0);
        QCOMPARE(tallyShare(1, 4), 0.25);
    }

    void crossFilters()
    {
        // The first name has a colon in it, and the label expected below is only the part after
        // it.
        const QList<TrackedApp> apps { test::trackedApp("a", "Focus: Timer"), test::trackedApp("b", "Notes") };
        RevCustomer searchUs = person(QStringLiteral("search"));
        searchUs.appId = QStringLiteral("a");
        RevCustomer linkDe = person(QStringLiteral("web_referrer"));
        linkDe.country = QStringLiteral("de");
        // No tracked app has this id, so the customer falls under "Other" in the app card.
        linkDe.appId = QStringLiteral("zzz");
        RevCustomer searchDe = person(QStringLiteral("search"));
        searchDe.country = QStringLiteral("de");
        searchDe.appId = QStringLiteral("b");
        // The same German customer is in the list twice, so that counts of people and counts of
        // rows differ.
        const std::vector<RevCustomer> customers { searchUs, linkDe, searchDe, linkDe };

        QCOMPARE(facetLabel(searchUs, Facet::app, apps), QStringLiteral("Timer"));
        QCOMPARE(facetLabel(linkDe, Facet::app, apps), QStringLiteral("Other"));
        QCOMPARE(facetLabel(searchDe, Facet::place, apps), QStringLiteral("\U0001F1E9\U0001F1EA Germany"));

        FacetPicks picks = toggledPick({}, Facet::how, QStringLiteral("App Store search"));
        // A card is never narrowed by its own pick; the others are.
        QCOMPARE(facetTally(customers, picks, apps, Facet::how).total, 4);
        // The search pick leaves one US and one German customer, which makes two people in two
        // rows.
        const FacetTally place = facetTally(customers, picks, apps, Facet::place);
        QCOMPARE(place.total, 2);
        QCOMPARE(place.rows.size(), 2u);
        QCOMPARE(customersMatching(customers, picks, apps).size(), 2u);

        // Toggling returns the new set of picks instead of changing the old one, so the result has
        // to be assigned back.
        picks = toggledPick(picks, Facet::place, QStringLiteral("\U0001F1E9\U0001F1EA Germany"));
        picks = toggledPick(picks, Facet::app, QStringLiteral("Other"));
        // Among German customers of no tracked app, nobody came through search: the pick stays at 0.
        const FacetTally how = facetTally(customers, picks, apps, Facet::how);
        QCOMPARE(how.rows.back(), (std::pair<QString, qint64>(QStringLiteral("App Store search"), 0)));
        QVERIFY(customersMatching(customers, picks, apps).empty());
        // Choosing the same value again removes the pick altogether. With only place and app left,
        // the German customer of the untracked app matches both times.
        picks = toggledPick(picks, Facet::how, QStringLiteral("App Store search"));
        QVERIFY(!picks.contains(Facet::how));
        QCOMPARE(customersMatching(customers, picks, apps).size(), 2u);
    }

    void newPayingSentence_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("withPrev");
        QTest::addColumn<QString>("sentence");

        QTest::newRow("month with the month before")
            << int(OverviewPeriod::month) << true
            << "3 started paying in the last 30 days, 9 in the 30 days before. Most found the app through links and posts.";
        QTest::newRow("no count before") << int(OverviewPeriod::week) << false
                                         << "3 started paying in the last 7 days. Most found the app through links and posts.";
        // The earlier count is set in this row and the next, but neither period has a phrase for
        // the time before it, so the sentence leaves the count out.
        QTest::newRow("year never compares") << int(OverviewPeriod::year) << true
                                             << "3 started paying in the last 12 months. Most found the app through links and posts.";
        QTest::newRow("since launch") << int(OverviewPeriod::all) << true
                                      << "3 started paying since launch. Most found the app through links and posts.";
    }

    void newPayingSentence()
    {
        QFETCH(int, period);
        QFETCH(bool, withPrev);
        QFETCH(QString, sentence);

        RevRange range;
        // Website and app referrers share the label "Links and posts", so two of the three
        // customers fall under it although their sources differ.
        range.newCustomers = { person(QStringLiteral("web_referrer")), person(QStringLiteral("other")),
                               person(QStringLiteral("app_referrer")) };
        if (withPrev)
            range.prevNew = 9;
        QCOMPARE(paying::newPayingSentence(range, OverviewPeriod(period)), sentence);

        // One customer has an unknown origin and one came through search, so there is no channel
        // to call the main one and the sentence stops after the count.
        range.newCustomers = { person(QStringLiteral("other")), person(QStringLiteral("search")) };
        QVERIFY(!paying::newPayingSentence(range, OverviewPeriod(period)).contains(QLatin1String("Most found")));
    }

    void headlineChange_data()
    {
        QTest::addColumn<bool>("windowed");
        QTest::addColumn<int>("period");
        QTest::addColumn<double>("cur");
        QTest::addColumn<std::optional<double>>("prev");
        QTest::addColumn<QString>("change"); // empty: none
        QTest::addColumn<QString>("caption");

        const QString cut = QStringLiteral(" \u00B7 after Apple's cut");
        // Without a window the totals for the last 30 days are compared, whatever period is
        // chosen: 120 against 100 is up 20%, and the caption says 30 days although the period is a
        // year.
        QTest::newRow("no window compares the last 30 days")
            << false << int(OverviewPeriod::year) << 120.0 << std::optional<double>(100) << "\u25B2 20% vs the 30 days before"
            << QStringLiteral("Last 30 days") + cut;
        // Growth from zero has no percentage, so it is called new instead. When both sides are
        // zero, as in the next row, nothing is said.
        QTest::newRow("new this period") << true << int(OverviewPeriod::month) << 125.0 << std::optional<double>(0) << "New this period"
                                         << QStringLiteral("Last 30 days") + cut;
        QTest::newRow("nothing either time") << true << int(OverviewPeriod::month) << 0.0 << std::optional<double>(0) << ""
                                             << QStringLiteral("Last 30 days") + cut;
        QTest::newRow("no count before") << true << int(OverviewPeriod::week) << 10.0 << std::optional<double>() << ""
                                         << QStringLiteral("Last 7 days") + cut;
        QTest::newRow("year has no phrase") << true << int(OverviewPeriod::year) << 200.0 << std::optional<double>(100) << ""
                                            << QStringLiteral("Last 12 months") + cut;
        QTest::newRow("since launch") << true << int(OverviewPeriod::all) << 200.0 << std::optional<double>(0) << "New this period"
                                      << QStringLiteral("Since launch") + cut;
        // The change is rounded before it is worded: 0.2% becomes 0, which reads as "same" instead
        // of an arrow with 0%.
        QTest::newRow("same as before") << true << int(OverviewPeriod::quarter) << 100.2 << std::optional<double>(100)
                                        << "Same as the 3 months before" << QStringLiteral("Last 3 months") + cut;
    }

    void headlineChange()
    {
        QFETCH(bool, windowed);
        QFETCH(int, period);
        QFETCH(double, cur);
        QFETCH(std::optional<double>, prev);
        QFETCH(QString, change);
        QFETCH(QString, caption);

        RevenueData data = fixture();
        if (windowed) {
            data.range->proceeds = cur;
            data.range->prevProceeds = prev;
        } else {
            data.range.reset();
            data.totals.last30 = cur;
            // Rows without a window must give an earlier amount, because this total is a plain
            // number and the optional is read without a check.
            data.totals.prev30 = *prev;
        }
        // The 3 is the number of apps named in the sentence, and the 12 paying customers come from
        // the fixture.
        const RevenueHeadline headline = revenueHeadline(data, 3, OverviewPeriod(period));
        QCOMPARE(headline.change ? headline.change->text : QString(), change);
        QCOMPARE(headline.caption, caption);
        QCOMPARE(headline.sentence, QStringLiteral("to you after Apple's cut across 3 apps, 12 paying now"));
    }

    void insightPicks_data()
    {
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<int>("paid");
        QTest::addColumn<int>("lapsed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("headline");

        // Exactly 0.3 still counts as good, and the next row sits just under that limit.
        QTest::newRow("rate 0.3 is good") << std::optional<double>(0.3) << 3 << 7 << int(InsightKind::good) << "30% of finished trials paid";
        QTest::newRow("rate 0.29 is bad") << std::optional<double>(0.29) << 2 << 5 << int(InsightKind::bad) << "29% of finished trials paid";
        QTest::newRow("nothing finished") << std::optional<double>() << 0 << 0 << int(InsightKind::neutral) << "No trials finished yet";
    }

    void insightPicks()
    {
        QFETCH(std::optional<double>, rate);
        QFETCH(int, paid);
        QFETCH(int, lapsed);
        QFETCH(int, kind);
        QFETCH(QString, headline);

        RevTrials trials;
        trials.started = 10;
        trials.paid = paid;
        trials.lapsed = lapsed;
        // Whatever has neither paid nor lapsed is still in trial, which keeps the three parts
        // adding up to the ten started.
        trials.inTrial = 10 - paid - lapsed;
        trials.rate = rate;
        const auto insight = paidFunnelInsight(trials);
        QCOMPARE(int(insight->kind), kind);
        QCOMPARE(insight->headline, std::optional<QString>(headline));
        // The last bar is measured against all started trials, not the finished ones. In the
        // second row it is 2 / 10 = 0.2, while the headline says 29%.
        QCOMPARE(insight->bars.back().share, paid / 10.0);
        trials.started = 0;
        QVERIFY(!paidFunnelInsight(trials));
    }

    void bestChannelOfSix()
    {
        std::vector<RevSource> sources;
        // Six channels with the best one last, so neither the winner nor the limit of four bars
        // can come from the input order alone.
        for (double value : { 1.0, 2.0, 3.0, 2.5, 1.5, 8.0 })
            sources.push_back(RevSource { QString::number(value), QStringLiteral("Channel ") + QString::number(value), 1, 1, 0, value, 100 });
        // A channel without a value cannot be ranked. On its own, as checked at the end, it gives
        // no insight.
        sources.push_back(RevSource { QStringLiteral("x"), QStringLiteral("No value"), 1, 1, 0, {}, 100 });
        const auto insight = channelsInsight(sources);
        QCOMPARE(insight->headline, std::optional<QString>(QStringLiteral("Channel 8 pays best: $8.00 per 1k")));
        QCOMPARE(insight->bars.size(), 4u);
        for (const InsightBar &bar : insight->bars)
            QVERIFY(bar.share < 1);
        QVERIFY(!channelsInsight({ sources.back() }));
    }

    void bestAppWithALoneWindow()
    {
        const QList<TrackedApp> apps { test::trackedApp("a", "Focus"), test::trackedApp("b", "Notes") };
        RevenueData a = fixture();
        RevenueData b = fixture();
        // Only the first app keeps its window, so the two cannot be compared over the chosen
        // period.
        b.range.reset();
        b.totals.last30 = 500;
        QHash<QString, RevenueData> payloads { { QStringLiteral("a"), a }, { QStringLiteral("b"), b } };
        const RevenuePage page = *revenuePage(apps, payloads);
        QCOMPARE(page.parts.size(), 2u);
        // Not every app has a window: the last 30 days compare, of every app and of the total.
        const auto best = bestAppInsight(page.data, page.parts);
        // Both numbers come from the last 30 days: B's 500 and the fixture's 120 add up to 620.
        // Mixing a window amount for one app with 30 days for the other would break that sum.
        QCOMPARE(best->headline, std::optional<QString>(QStringLiteral("Notes: $500 of $620")));
        QCOMPARE(best->bars.size(), 2u);

        RevenueData poor = fixture();
        poor.range.reset();
        // When no app earned anything there is no best one, so there is no insight instead of a
        // tie at $0.
        poor.totals.last30 = 0;
        const RevenuePage none = *revenuePage(apps, { { QStringLiteral("a"), poor }, { QStringLiteral("b"), poor } });
        QVERIFY(!bestAppInsight(none.data, none.parts));
    }

    void fromAbroad()
    {
        RevenueData data = fixture();
        // Without a window the insight works from the payload's own country list, which the next
        // line replaces.
        data.range.reset();
        // The refunded country is left out of the share: (310 + 95.5) / (620 + 310 + 95.5) is
        // 39.5%, shown as 40%, where counting it would give 38%. The capital "US" checks that the
        // home country is matched in any letter case.
        data.countries = { RevCountry { QStringLiteral("US"), 1, 620, 0 }, RevCountry { QStringLiteral("de"), 1, 310, 0 },
                           RevCountry { QStringLiteral("jp"), 1, 95.5, 0 }, RevCountry { QStringLiteral("fr"), 1, -25.5, 0 } };
        const auto insight = fromAbroadInsight(data);
        QCOMPARE(insight->headline, std::optional<QString>(QStringLiteral("40% of the money is from outside United States")));
        QCOMPARE(insight->detail, std::optional<QString>(QStringLiteral("Germany $310, Japan $95.50")));
        // With money from home only, the share is a plain 0% and there are no countries to list.
        data.countries = { RevCountry { QStringLiteral("us"), 1, 10, 0 } };
        QCOMPARE(fromAbroadInsight(data)->headline->left(2), QStringLiteral("0%"));
        QVERIFY(!fromAbroadInsight(data)->detail);
    }

    void contentRules()
    {
        RevenueData data = fixture();
        // This plan earned nothing, so it gets no colour and must not use up one that an earning
        // plan could have.
        data.plans.push_back(RevPlan { QStringLiteral("free"), QStringLiteral("Free"), false, 0, 1, 0, {} });
        for (int i = 0; i < 3; ++i)
            data.plans.push_back(RevPlan { QString::number(i), QStringLiteral("P"), true, 1, 0, 5, {} });
        const QHash<QString, DynamicColor> colors = planColors(data.plans);
        QVERIFY(!colors.contains(QStringLiteral("free")));
        // The first plan added in the loop gets gold at 0.3, and both later ones share the faint
        // ink, so a long list of plans ends in one repeated colour.
        QCOMPARE(colors.value(QStringLiteral("0")), revenueGold.withAlpha(0.3));
        QCOMPARE(colors.value(QStringLiteral("1")), RDColor::ink.withAlpha(0.2));
        QCOMPARE(colors.value(QStringLiteral("2")), RDColor::ink.withAlpha(0.2));

        std::vector<RevSource> channels(3, data.sources.front());
        // Two channels tie at nine customers, and the sentence names the one that comes first in
        // the list.
        channels[0].customers = 5;
        channels[1].customers = 9;
        channels[1].label = QStringLiteral("First nine");
        channels[2].customers = 9;
        QCOMPARE(topChannelSentence(channels), std::optional<QString>(QStringLiteral("First nine brings most paying customers.")));

        // The filter shows one app's own data below "How they pay"; an unknown id shows the page's.
        const QList<TrackedApp> apps { test::trackedApp("a", "Focus"), test::trackedApp("b", "Notes") };
        RevenueData b = fixture();
        // Empties the second app's customers, so the filtered result can be told apart from the
        // whole page, which still has the first app's one customer.
        b.customers.clear();
        const RevenuePage page = *revenuePage(apps, { { QStringLiteral("a"), fixture() }, { QStringLiteral("b"), b } });
        QVERIFY(sectionData(page.data, page.parts, QStringLiteral("b")).customers.empty());
        QCOMPARE(sectionData(page.data, page.parts, QStringLiteral("zzz")).customers.size(), 1u);
        QCOMPARE(sectionData(page.data, page.parts, std::nullopt).plans, page.data.range->plans);
    }

    void summaryTileNotes()
    {
        RevenueData data = fixture();
        // Clears the recurring and trial figures, so the tiles have to show their fallback notes
        // instead of details made of zeros.
        data.recurring = {};
        data.trials = {};
        data.per1000.reset();
        std::vector<GrowthTile> tiles = summaryTiles(data);
        QCOMPARE(tiles.at(1).value, QStringLiteral("1"));
        QCOMPARE(tiles.at(1).note, std::optional<QString>(QStringLiteral("since launch")));
        QCOMPARE(tiles.at(2).note, std::optional<QString>(QStringLiteral("none yet")));
        QCOMPARE(tiles.at(3).value, QStringLiteral("\u2013"));
        QCOMPARE(tiles.at(0).spark.size(), 2u);

        // Now the note lists the trial and billing retry counts in place of "since launch", and
        // the trials tile switches to the paid rate.
        data.recurring.inTrial = 3;
        data.recurring.billingRetry = 1;
        data.trials.started = 4;
        data.trials.rate = 0.25;
        tiles = summaryTiles(data);
        QCOMPARE(tiles.at(1).note, std::optional<QString>(QStringLiteral("3 in trial, 1 billing retry")));
        QCOMPARE(tiles.at(2).note, std::optional<QString>(QStringLiteral("25% to paid")));
    }

    void churnCard()
    {
        RevenueData data = fixture();
        RevRange range;
        // The rate is taken over everyone who could have left, those paying at the start plus the
        // new ones: 5 / (40 + 10) = 10%. Against the 40 alone it would be 12.5%.
        range.payingAtStart = 40;
        range.newCustomers = std::vector<RevCustomer>(10, person(QStringLiteral("search")));
        range.churned = std::vector<RevCustomer>(5, stopped("2024-01-01", "2024-02-01"));
        std::vector<ChurnFigure> figures = churnFigures(data, range);
        QCOMPARE(figures.at(1).value, QStringLiteral("10%"));
        QCOMPARE(figures.size(), 4u);
        QCOMPARE(figures.back().good, std::optional<bool>(false));

        range = {};
        range.churned = { stopped("2024-01-01", "2024-02-01", 9.99) };
        QCOMPARE(churnSentence(range, OverviewPeriod::month),
                 QStringLiteral("1 subscriber stopped paying in the last 30 days, $9.99 a month of MRR."));
        range.churned.clear();
        // The fourth figure appears only when some payments are in billing retry, so setting this
        // to zero leaves three.
        data.recurring.billingRetry = 0;
        figures = churnFigures(data, range);
        QCOMPARE(figures.size(), 3u);
        QCOMPARE(figures.at(0).good, std::optional<bool>(true));
        // With nobody paying at the start and nobody new there is nothing to divide by, so the
        // rate is a dash and not 0%.
        QCOMPARE(figures.at(1).value, QStringLiteral("\u2013"));
        QCOMPARE(churnSentence(range, OverviewPeriod::all), QStringLiteral("Nobody stopped paying since launch."));
    }

    void monthScaleWithARefund()
    {
        const std::vector<RevPlan> paying { RevPlan { QStringLiteral("sub"), QStringLiteral("Sub"), true, 1, 0, 1, {} },
                                            RevPlan { QStringLiteral("life"), QStringLiteral("Life"), false, 1, 0, 1, {} } };
        const std::vector<RevMonth> months { RevMonth { QStringLiteral("2026-01"), { { QStringLiteral("sub"), 100 }, { QStringLiteral("life"), -30 } }, 70 },
                                             RevMonth { QStringLiteral("2026-02"), { { QStringLiteral("sub"), 80 } }, 80 } };
        // Refunds are stacked downwards from zero apart from the earnings, so the lifetime plan
        // spans -30 to 0 and does not cut into the 100 above it.
        const std::vector<MonthSegment> january = monthSegments(months[0], paying);
        QCOMPARE(january.size(), 2u);
        QCOMPARE(january[1].low, -30.0);
        QCOMPARE(january[1].high, 0.0);
        // The refunded month's upward stack (100) rises above every total (80 at most).
        const MonthScale scale = monthScale(months, paying);
        // The low end is the refund itself, while the top gets 15% of headroom: 100 × 1.15 = 115.
        QCOMPARE(scale.low, -30.0);
        QCOMPARE(scale.high, 115.0);
        // An empty chart is scaled as if its highest value were 1, giving 1.15, so the scale never
        // has zero height.
        QCOMPARE(monthScale({ RevMonth { QStringLiteral("2026-01"), {}, 0 } }, paying).high, 1.15);
    }

    void monthLines()
    {
        RevenueData data = fixture();
        // Moves the giveaway to the last day of February, so it has to show up in that month's
        // line and be gone from March, as checked below.
        data.giveaways.front().start = QStringLiteral("2026-02-28");
        const MonthLine line = monthLine(data, data.months.front());
        QCOMPARE(line.head, QStringLiteral("Feb 2026: "));
        // Each amount chooses its own decimals, so $120 and $100 are whole while $20.00 keeps its
        // cents.
        QCOMPARE(line.body, QStringLiteral("$120, Pro Monthly $100, Lifetime $20.00. Giveaway Feb 28, 1,234 free unlocks"));
        QVERIFY(monthEvents(data, QStringLiteral("2026-03")).giveaways.empty());
        // The first label carries the year. The second month is in the same year, so its name is
        // enough.
        QCOMPARE(monthAxisLabel(data.months, 0), QStringLiteral("Feb 2026"));
        QCOMPARE(monthAxisLabel(data.months, 1), QStringLiteral("Mar"));
    }

    void monthAxisMarksSkipWhatDoesNotFit_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<double>("band");
        QTest::addColumn<QList<int>>("marks");

        QTest::newRow("every month fits") << 4 << 40.0 << 60.0 << QList<int> { 0, 1, 2, 3 };
        QTest::newRow("exactly the band") << 3 << 60.0 << 60.0 << QList<int> { 0, 1, 2 };
        // A label may take up several bands, and the step is the smallest number of them that
        // holds it: two bands of 30 hold a width of 50, while bands of 20 need three.
        QTest::newRow("every second month") << 5 << 50.0 << 30.0 << QList<int> { 0, 2, 4 };
        QTest::newRow("every third month") << 12 << 50.0 << 20.0 << QList<int> { 0, 3, 6, 9 };
        QTest::newRow("wider than the whole axis") << 3 << 500.0 << 10.0 << QList<int> { 0 };
        // Before the chart has a size the band is 0, and every month is marked instead of dividing
        // by zero.
        QTest::newRow("no band yet") << 3 << 50.0 << 0.0 << QList<int> { 0, 1, 2 };
        QTest::newRow("no months") << 0 << 50.0 << 20.0 << QList<int> {};
    }

    void monthAxisMarksSkipWhatDoesNotFit()
    {
        QFETCH(int, count);
        QFETCH(double, labelWidth);
        QFETCH(double, band);
        QFETCH(QList<int>, marks);
        QList<int> shown;
        // Copied into a list of int, because the marks are unsigned indices and the data column
        // holds ints.
        for (std::size_t i : monthAxisMarks(std::size_t(count), labelWidth, band))
            shown << int(i);
        QCOMPARE(shown, marks);
    }

    void allTime()
    {
        RevenueData data = fixture();
        // This is a count and not money, so the half rounds up to 1,235, where the money text
        // makes 1,234 of the same number.
        data.totals.paidPurchases = 1234.5;
        // With nobody in trial, the caption leaves that part out and lists only the paying and
        // billing retry counts.
        data.recurring.inTrial = 0;
        data.recurring.billingRetry = 2;
        data.recurring.paying = 1234;
        const std::vector<AllTimeFigure> figures = allTimeFigures(data);
        // All-time money keeps its cents at any size, unlike the other amounts, which drop them
        // from 100 upwards.
        QCOMPARE(figures.at(0).value, QStringLiteral("$2,400.00"));
        QCOMPARE(figures.at(1).value, QStringLiteral("1,235"));
        QCOMPARE(figures.at(1).caption, QStringLiteral("the first on May 2, 2024"));
        QCOMPARE(figures.at(2).caption, QStringLiteral("1234 paying, 2 billing retry"));
        QCOMPARE(figures.at(3).value, QStringLiteral("62%")); // 62.5 rounds to even
        // A source that has gone below zero shows a share of 0%, without a minus sign.
        data.sources.front().proceeds = -5;
        QCOMPARE(allTimeFigures(data).at(3).value, QStringLiteral("0%"));
        // With no proceeds at all there is nothing to take a share of, so the tile shows the dash.
        data.totals.allTime = 0;
        QCOMPARE(allTimeFigures(data).at(3).value, QStringLiteral("\u2013"));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_RevenueModels)
#include "tst_RevenueModels.moc"
