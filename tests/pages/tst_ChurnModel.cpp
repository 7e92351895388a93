/*
 * Checks the texts, figures and tones of a churn page by calling its model functions on values
 * built in memory. The helpers make customers, totals and ranges; the tests then go from the
 * page's state through headline, tiles and trend to the insight cards and the figures since
 * launch. Several tests edit one RevenueData or RevRange step by step, so an assertion can depend
 * on the edits above it, and moving a line changes what it proves. The expected texts hold US
 * number formats, which rest on the default locale.
 */
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/RevMix.h"

#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::paying;

namespace {

// Fields beyond these four keep their defaults, so a test that needs an end date, referrer or
// source sets it on the returned value. In planCard the countries keep ended customers of one plan
// from being identical records.
RevCustomer customer(const QString &plan, const QString &status, const QString &country = QStringLiteral("us"),
                     std::optional<QString> firstPaid = std::nullopt)
{
    RevCustomer c;
    c.what = plan;
    c.status = status;
    c.country = country;
    c.firstPaidOn = firstPaid;
    return c;
}

// Neighbouring parameters share a type, so swapped arguments still compile. The order is stopped
// before started and lost before gained: figures(4, 1, 0) means 4 stopped and 1 started.
ChurnFigures figures(qint64 stopped, qint64 started, qint64 base, double lost = 0, double gained = 0)
{
    ChurnFigures f;
    f.stopped = stopped;
    f.started = started;
    f.base = base;
    f.lost = lost;
    f.gained = gained;
    return f;
}

// Sets a range even when the argument is an empty one. That differs from a default RevenueData,
// for which churnState answers needsUpdate.
RevenueData withRange(RevRange range)
{
    RevenueData data;
    data.range = std::move(range);
    return data;
}

} // namespace

class tst_ChurnModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again for each data row, so a locale
    // changed by one test can't reach the next.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void states()
    {
        // Five paying subscribers make no difference here: without a range the state is
        // needsUpdate, so the missing range outranks the counts.
        RevenueData data;
        data.recurring.paying = 5;
        QCOMPARE(churnState(data), ChurnState::needsUpdate);
        data = withRange({});
        QCOMPARE(churnState(data), ChurnState::noSubscribers);
        data.trials.started = 1;
        QCOMPARE(churnState(data), ChurnState::content);
        data.trials.started = 0;
        data.recurring.billingRetry = 1;
        QCOMPARE(churnState(data), ChurnState::content);
        // Counts that overflow when added still read as subscribers.
        data.recurring.paying = std::numeric_limits<qint64>::max();
        // billingRetry is still 1 from above, so a plain sum would be the largest qint64 plus one,
        // which a signed type can't hold.
        QCOMPARE(churnState(data), ChurnState::content);
    }

    void headline_data()
    {
        QTest::addColumn<qint64>("stopped");
        QTest::addColumn<qint64>("started");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<int>("period");
        QTest::addColumn<std::optional<qint64>>("prevChurned");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("delta");

        QTest::newRow("three of 36") << qint64(3) << qint64(0) << qint64(36) << int(OverviewPeriod::month) << std::optional<qint64>(1)
                                     << "8.3% of those who paid in the last 30 days, $42.50 a month of MRR." << "▲ 2 vs the 30 days before";
        QTest::newRow("nobody") << qint64(0) << qint64(0) << qint64(10) << int(OverviewPeriod::week) << std::optional<qint64>(0)
                                << "Nobody stopped paying in the last 7 days. 0 subscribers started." << "Same vs the 7 days before";
        QTest::newRow("one started") << qint64(0) << qint64(1) << qint64(10) << int(OverviewPeriod::quarter) << std::optional<qint64>()
                                     << "Nobody stopped paying in the last 3 months. 1 subscriber started." << "";
        // A base of 0 can't be divided by, so the sentence drops the percentage. No delta is
        // expected either, although a previous count of 4 is given.
        QTest::newRow("no base") << qint64(2) << qint64(0) << qint64(0) << int(OverviewPeriod::year) << std::optional<qint64>(4)
                                 << "Subscribers who paid in the last 12 months, $42.50 a month of MRR." << "";
    }

    void headline()
    {
        QFETCH(qint64, stopped);
        QFETCH(qint64, started);
        QFETCH(qint64, base);
        QFETCH(int, period);
        QFETCH(std::optional<qint64>, prevChurned);
        QFETCH(QString, sentence);
        QFETCH(QString, delta);

        RevRange range;
        range.prevChurned = prevChurned;
        const ChurnHeadline h = churnHeadline(range, figures(stopped, started, base, 42.5), OverviewPeriod(period));
        QCOMPARE(h.sentence, sentence);
        QCOMPARE(h.metric, QString::number(stopped));
        QCOMPARE(h.delta ? h.delta->text : QString(), delta);
        // A rise in people leaving must not be marked good. The "three of 36" row is the one that
        // gets here; the others have no delta or nobody who stopped.
        if (h.delta && stopped > 0)
            QCOMPARE(h.delta->good, false);
    }

    // values holds the four tiles in order: churn rate, MRR lost, net change, and typical time
    // before stopping. The last is a dash in each row, as figures() fills in nothing about time.
    void tiles_data()
    {
        QTest::addColumn<qint64>("stopped");
        QTest::addColumn<qint64>("started");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<double>("lost");
        QTest::addColumn<double>("gained");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("netDelta");
        QTest::addColumn<int>("netTone"); // 1 good, 0 bad, -1 none
        QTest::addColumn<QString>("lostDelta");

        QTest::newRow("growing") << qint64(1) << qint64(4) << qint64(20) << 5.0 << 20.0
                                 << QStringList { QStringLiteral("5.0%"), QStringLiteral("$5.00/mo"), QStringLiteral("+3"), QStringLiteral("–") } << "+4 started, -1 stopped" << 1 << "$20.00/mo gained";
        QTest::newRow("even, nothing lost") << qint64(0) << qint64(0) << qint64(0) << 0.0 << 0.0
                                            << QStringList { QStringLiteral("–"), QStringLiteral("$0.00/mo"), QStringLiteral("0"), QStringLiteral("–") } << "+0 started, -0 stopped" << -1 << "";
        // 3 / 9 is 33.3% but reads 33%, without the decimal that 5.0% keeps in the first row. A
        // gain equal to the loss still earns the lost tile its delta.
        QTest::newRow("shrinking, gained equals lost") << qint64(3) << qint64(1) << qint64(9) << 8.0 << 8.0
                                                       << QStringList { QStringLiteral("33%"), QStringLiteral("$8.00/mo"), QStringLiteral("-2"), QStringLiteral("–") } << "+1 started, -3 stopped" << 0
                                                       << "$8.00/mo gained";
    }

    void tiles()
    {
        QFETCH(qint64, stopped);
        QFETCH(qint64, started);
        QFETCH(qint64, base);
        QFETCH(double, lost);
        QFETCH(double, gained);
        QFETCH(QStringList, values);
        QFETCH(QString, netDelta);
        QFETCH(int, netTone);
        QFETCH(QString, lostDelta);

        const std::vector<GrowthTile> tiles = churnTiles(figures(stopped, started, base, lost, gained));
        QStringList got;
        for (const GrowthTile &tile : tiles)
            got << tile.value;
        // QCOMPARE leaves the test on a mismatch, so the indexing below is reached only when there
        // are four tiles.
        QCOMPARE(got, values);
        QCOMPARE(tiles[0].note, QStringLiteral("of %1 who paid in the period").arg(base));
        QCOMPARE(tiles[2].delta->text, netDelta);
        QCOMPARE(tiles[2].delta->good, netTone < 0 ? std::nullopt : std::optional<bool>(netTone == 1));
        QCOMPARE(tiles[1].delta ? tiles[1].delta->text : QString(), lostDelta);
        if (tiles[1].delta)
            QCOMPARE(tiles[1].delta->good, std::optional<bool>(true));
        QCOMPARE(tiles[3].note, stopped > 0 ? QStringLiteral("typical, before stopping") : QStringLiteral("no one stopped"));
    }

    void monthsAndTrend()
    {
        // Months round to the nearest whole number but not below 1: 0 and 0.4 both read as 1
        // month, 1.5 goes up to 2 and 2.49 down to 2. Infinity has no count to show and gives a
        // dash.
        QCOMPARE(monthsText(0), QStringLiteral("1 month"));
        QCOMPARE(monthsText(0.4), QStringLiteral("1 month"));
        QCOMPARE(monthsText(1.5), QStringLiteral("2 months"));
        QCOMPARE(monthsText(2.49), QStringLiteral("2 months"));
        QCOMPARE(monthsText(qInf()), QStringLiteral("–"));

        RevRange range;
        // The first number of a row is read as paying and the fourth as stopped, as the checks
        // below show. The middle row's date can't be parsed, so it is dropped and two points
        // remain of three.
        range.trend = { { QStringLiteral("2024-03-10"), 5, 0, 1, 2, 0 }, { QStringLiteral("nonsense"), 1, 0, 1, 1, 0 },
                        { QStringLiteral("2024-03-31"), 7, 0, 3, 0, 0 } };
        range.bucket = QStringLiteral("week");
        QList<GrowthPoint> points = churnTrendPoints(range, TrendCount::stopped);
        QCOMPARE(points.size(), 2);
        // The first row's day is a Sunday and weeks start on Monday, so its point moves back six
        // days to the 4th.
        QCOMPARE(points[0].date, QDate(2024, 3, 4).startOfDay());
        QCOMPARE(points[0].value, 2.0);
        range.bucket = QStringLiteral("month");
        points = churnTrendPoints(range, TrendCount::paying);
        // Month buckets put a point on the first of its month. Both rows fall in March and still
        // stay two points; they aren't added up, so the second keeps its 7.
        QCOMPARE(points[1].date, QDate(2024, 3, 1).startOfDay());
        QCOMPARE(points[1].value, 7.0);
        QCOMPARE(churnTrendUnit(range), chart::TimeUnit::month);
        range.bucket = QStringLiteral("day");
        QCOMPARE(churnTrendPoints(range, TrendCount::started)[0].date, QDate(2024, 3, 10).startOfDay());
    }

    void atRiskAndBalance()
    {
        QCOMPARE(*atRiskInsight(0).headline, QStringLiteral("No failing payments"));
        QCOMPARE(*atRiskInsight(1).headline, QStringLiteral("1 subscriber's payment is failing"));
        QCOMPARE(*atRiskInsight(2).headline, QStringLiteral("2 subscribers' payment is failing"));
        QCOMPARE(atRiskInsight(2).kind, InsightKind::bad);

        // Nobody stopped, yet the text says "for every 1 who stopped": a count of 0 is taken as 1
        // here, so 5 to 0 reads as 5 to 1.
        QCOMPARE(*balanceInsight(figures(0, 5, 0)).headline, QStringLiteral("Growing: 5 started for every 1 who stopped"));
        QCOMPARE(*balanceInsight(figures(3, 3, 0)).headline, QStringLiteral("Even: 3 started, 3 stopped"));
        QCOMPARE(*balanceInsight(figures(0, 0, 0)).headline, QStringLiteral("No change in subscribers"));
        QCOMPARE(*balanceInsight(figures(4, 1, 0)).headline, QStringLiteral("Shrinking: 4 stopped, 1 started"));
        QCOMPARE(balanceInsight(figures(0, 0, 0, 42.5, 120)).detail, QStringLiteral("MRR $120 a month in, $42.50 out."));
    }

    void planCard()
    {
        RevRange range;
        RevenueData data;
        for (int i = 0; i < 8; ++i)
            data.customers.push_back(customer(QStringLiteral("Monthly"), QStringLiteral("paying")));
        data.customers.push_back(customer(QStringLiteral("Monthly"), QStringLiteral("ended"), QStringLiteral("de"), QStringLiteral("2024-01-01")));
        data.customers.push_back(customer(QStringLiteral("Monthly"), QStringLiteral("ended"), QStringLiteral("fr")));
        // A subscriber in billing retry still belongs to the base. With one paying and two ended,
        // Annual comes to 4; Monthly has 8 paying and 2 ended, which makes 10.
        data.customers.push_back(customer(QStringLiteral("Annual"), QStringLiteral("billing_retry")));
        data.customers.push_back(customer(QStringLiteral("Annual"), QStringLiteral("paying")));
        data.customers.push_back(customer(QStringLiteral("Annual"), QStringLiteral("ended"), QStringLiteral("jp")));
        data.customers.push_back(customer(QStringLiteral("Annual"), QStringLiteral("ended"), QStringLiteral("it")));
        data.customers.push_back(customer(QStringLiteral("Lifetime"), QStringLiteral("one_time")));
        data.customers.push_back(customer(QStringLiteral("Ended long ago"), QStringLiteral("ended")));
        range.churned = { customer(QStringLiteral("Monthly"), QStringLiteral("ended"), QStringLiteral("de"), QStringLiteral("2024-01-01")),
                          customer(QStringLiteral("Monthly"), QStringLiteral("ended"), QStringLiteral("fr")),
                          customer(QStringLiteral("Annual"), QStringLiteral("ended"), QStringLiteral("jp")),
                          customer(QStringLiteral("Annual"), QStringLiteral("ended"), QStringLiteral("it")),
                          customer(QStringLiteral("Gone plan"), QStringLiteral("ended"), QStringLiteral("nz")) };
        std::optional<ChurnInsight> card = planInsight(data, range);
        QVERIFY(card);
        // Plans are ranked by the share that stopped, not by the count: both lost 2, but 2 / 4 is
        // 0.5 and 2 / 10 is 0.2. The bars don't follow that ranking, as Monthly comes first.
        QCOMPARE(*card->headline, QStringLiteral("Annual loses the most: 2 of 4"));
        QCOMPARE(card->bars.size(), 2u);
        QCOMPARE(card->bars[0].value, QStringLiteral("2 of 10"));
        QCOMPARE(card->bars[1].share, 0.5);

        // A tie goes to the plan listed first; nobody stopped makes the good card.
        range.churned.pop_back();
        range.churned.pop_back();
        range.churned.pop_back();
        // Keeps four Monthly payers. With the two Annual ones added below, Monthly is 2 of 4 and
        // Annual 1 of 2, both 0.5. The base is counted from the customers list: the churned
        // Monthly records are no longer in it, so it is 4 and not 6.
        data.customers.resize(4);
        data.customers.push_back(customer(QStringLiteral("Annual"), QStringLiteral("paying")));
        data.customers.push_back(customer(QStringLiteral("Annual"), QStringLiteral("paying")));
        range.churned.push_back(customer(QStringLiteral("Annual"), QStringLiteral("ended"), QStringLiteral("x")));
        QCOMPARE(*planInsight(data, range)->headline, QStringLiteral("Monthly loses the most: 2 of 4"));
        range.churned.clear();
        card = planInsight(data, range);
        QCOMPARE(*card->headline, QStringLiteral("Every plan kept its subscribers"));
        QCOMPARE(card->kind, InsightKind::good);
        QCOMPARE(card->bars[0].value, QStringLiteral("0 of 4"));
        QCOMPARE(planInsight(RevenueData {}, range), std::nullopt);
    }

    void foundThroughAndBars()
    {
        RevRange range;
        QCOMPARE(foundThroughInsight(range), std::nullopt);
        for (int i = 0; i < 3; ++i) {
            RevCustomer c = customer(QStringLiteral("M"), QStringLiteral("ended"));
            c.referrer = QStringLiteral("com.reddit.Reddit");
            range.churned.push_back(c);
        }
        for (int i = 0; i < 2; ++i) {
            RevCustomer c = customer(QStringLiteral("M"), QStringLiteral("ended"));
            c.source = QStringLiteral("search");
            range.churned.push_back(c);
        }
        const std::optional<ChurnInsight> card = foundThroughInsight(range);
        QCOMPARE(*card->headline, QStringLiteral("3 of 5 came from links and posts"));
        QCOMPARE(card->bars[1].share, 0.4);

        // Only the first four bars of a card are kept.
        RevenueData data;
        // Six plans with one subscriber each would make six bars if nothing cut the list.
        for (int i = 0; i < 6; ++i)
            data.customers.push_back(customer(QStringLiteral("Plan %1").arg(i), QStringLiteral("paying")));
        RevRange empty;
        for (const ChurnInsight &insight : churnInsights(data, empty, figures(0, 0, 0)))
            QVERIFY(insight.bars.size() <= 4);
    }

    void customerKinds()
    {
        QCOMPARE(customerKindLabel(CustomerKind::trial, true), QStringLiteral("In trial"));
        QCOMPARE(customerKindLabel(CustomerKind::oneTime, true), QStringLiteral("Lifetime"));
        QCOMPARE(customerKindLabel(CustomerKind::oneTime, false), QStringLiteral("One-time"));
        QCOMPARE(customerKindColor(CustomerKind::annual), payingGold());
        QCOMPARE(customerKindColor(CustomerKind::monthly), payingGold().withAlpha(0.55));
    }

    void sinceLaunch()
    {
        RevenueData data;
        data.customers = { customer(QStringLiteral("A"), QStringLiteral("one_time")) };
        QCOMPARE(sinceLaunchStats(data), std::nullopt);
        RevCustomer ended = customer(QStringLiteral("M"), QStringLiteral("ended"), QStringLiteral("us"), QStringLiteral("2024-01-01"));
        ended.endedOn = QStringLiteral("2024-04-01");
        // One of these three pays, which gives the 33%. Only the first ended customer has both
        // dates, so the "3 months, typically" rests on that one alone.
        data.customers = { customer(QStringLiteral("M"), QStringLiteral("paying")), ended, customer(QStringLiteral("M"), QStringLiteral("ended")) };
        data.recurring.monthly = 48.5;
        data.recurring.paying = 12;
        std::optional<std::vector<ChurnStat>> stats = sinceLaunchStats(data);
        QVERIFY(stats);
        QCOMPARE((*stats)[0].value, QStringLiteral("3"));
        QCOMPARE((*stats)[1].caption, QStringLiteral("33% of them"));
        QCOMPARE((*stats)[2].value, QStringLiteral("2"));
        QCOMPARE((*stats)[2].caption, QStringLiteral("after 3 months, typically"));
        QCOMPARE((*stats)[3].value, QStringLiteral("$48.50/mo"));
        // The 12 comes from recurring.paying; counting the customers here would give 1.
        QCOMPARE((*stats)[3].caption, QStringLiteral("from 12 paying"));
        // Takes out the ended customer with dates. The one left has none, so no typical time can
        // be worked out and the caption stays empty.
        data.customers.erase(data.customers.begin() + 1);
        QCOMPARE((*sinceLaunchStats(data))[2].caption, QString());
    }
};

VELMORA_TEST_MAIN(tst_ChurnModel)
#include "tst_ChurnModel.moc"
