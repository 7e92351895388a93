/*
 * Pins down how data from several apps combines into one view. Lists of (app id, value) pairs go
 * into RevRange::merged, RevMix::merged and RevenueData::merged, and the expected results show
 * which fields add up, which become absent, which get an app prefix and how lists are sorted. The
 * order of the pairs matters, because it breaks ties between equal dates. Further tests cover
 * tagging a single app's data and sorting customers into kinds, on which a mix built from
 * customers depends. Helpers build small values by hand, and the larger tests start from a shared
 * payload they then alter.
 */
#include "pages/shared/paying/RevenueData.h"
#include "RevenueFixture.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

// Parses the shared payload again on each call and returns it by value, so a test can change its
// copy without touching another one's data.
RevenueData fixture()
{
    return test::loadFixture<RevenueData>(QJsonValue(test::revenuePayload()));
}

// An empty date leaves firstPaidOn unset instead of storing an empty string, which is how the
// tests get undated customers. The app id stays unset too unless one is passed.
RevCustomer customer(const QString &firstPaidOn, std::optional<QString> appId = {})
{
    RevCustomer c;
    c.country = QStringLiteral("us");
    c.what = QStringLiteral("Pro");
    c.status = QStringLiteral("paying");
    if (!firstPaidOn.isEmpty())
        c.firstPaidOn = firstPaidOn;
    c.appId = std::move(appId);
    return c;
}

// MRR is derived as twice the paying count and every point reports one start, so a test that only
// names the paying count can still check the other fields: 10 paying gives an MRR of 20.
RevTrendPoint point(const char *date, qint64 paying, double proceeds = 1)
{
    return RevTrendPoint { QString::fromLatin1(date), paying, double(paying) * 2, 1, 0, proceeds };
}

RevRange window(const QString &from, const QString &to)
{
    RevRange range;
    range.period = QStringLiteral("month");
    range.bucket = QStringLiteral("day");
    range.from = from;
    range.to = to;
    return range;
}

// The id and label are fixed, so sources from different apps count as the same channel and must
// collapse into one when merged. Only the mean and its weight vary.
RevSource source(std::optional<double> per1000, double downloads)
{
    return RevSource { QStringLiteral("search"), QStringLiteral("App Store search"), 1, 10, 0, per1000, downloads };
}

using RangePairs = std::vector<std::pair<QString, RevRange>>;
using DataPairs = std::vector<std::pair<QString, RevenueData>>;

} // namespace

// Lets QTest columns and QFETCH carry this type. The macro has to stand at global scope, outside
// the anonymous namespace above.
Q_DECLARE_METATYPE(std::optional<double>)
#include "support/OptionalInt64MetaType.h"

class tst_RevenueMerge : public QObject
{
    Q_OBJECT

private slots:
    // Nothing to merge gives no window at all, and a single window must come back exactly as it
    // went in, because prefixes and app ids only matter once there are two apps.
    void windowOfNoneOrOne()
    {
        QVERIFY(!RevRange::merged({}));
        RevRange lone = *fixture().range;
        // With the id cleared, the equality check below would fail if the merge filled in "a" for
        // a lone window.
        lone.newCustomers.front().appId.reset();
        const auto merged = RevRange::merged({ { QStringLiteral("a"), lone } });
        QCOMPARE(*merged, lone); // no prefix, no app id filled in, nothing sorted
    }

    void windowSumsAndComparisons_data()
    {
        QTest::addColumn<std::optional<double>>("a");
        QTest::addColumn<std::optional<double>>("b");
        QTest::addColumn<std::optional<double>>("merged");

        QTest::newRow("both present") << std::optional<double>(100) << std::optional<double>(50) << std::optional<double>(150);
        // A sum with one unknown part is itself unknown: 100 plus nothing gives nothing, not 100,
        // since a partial total would make the comparison with the earlier period misleading.
        QTest::newRow("one absent") << std::optional<double>(100) << std::optional<double>() << std::optional<double>();
        QTest::newRow("both absent") << std::optional<double>() << std::optional<double>() << std::optional<double>();
    }

    void windowSumsAndComparisons()
    {
        QFETCH(std::optional<double>, a);
        QFETCH(std::optional<double>, b);
        QFETCH(std::optional<double>, merged);

        RevRange first = window(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        // This window starts earlier but also ends earlier than the first, so the merged span has
        // to take its start from here and its end from the other: 2024-02-15 to 2024-03-31.
        RevRange second = window(QStringLiteral("2024-02-15"), QStringLiteral("2024-03-30"));
        first.prevProceeds = a;
        second.prevProceeds = b;
        first.prevNew = a ? std::optional<qint64>(qint64(*a)) : std::nullopt;
        second.prevNew = b ? std::optional<qint64>(qint64(*b)) : std::nullopt;
        // Only one side has an earlier start date, and it survives the merge. Unlike the sums
        // above, a date missing on one side does not erase the other's.
        second.prevFrom = QStringLiteral("2024-01-15");
        first.bucket = QStringLiteral("week");
        const RevRange m = *RevRange::merged({ { QStringLiteral("a"), first }, { QStringLiteral("b"), second } });
        QCOMPARE(m.prevProceeds, merged);
        QCOMPARE(m.prevNew.has_value(), merged.has_value());
        QCOMPARE(m.from, QStringLiteral("2024-02-15"));
        QCOMPARE(m.to, QStringLiteral("2024-03-31"));
        QCOMPARE(m.prevFrom, std::optional<QString>(QStringLiteral("2024-01-15")));
        QCOMPARE(m.bucket, QStringLiteral("week"));
    }

    void windowPlansCustomersAndEvents()
    {
        RevRange a = window(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        RevRange b = a;
        // Both apps use the plan id "pro", so the merge has to prefix it with the app id to keep
        // them apart. The "other" set here is replaced by "A", whereas a customer's own app id is
        // kept.
        a.plans = { RevPlan { QStringLiteral("pro"), QStringLiteral("Pro"), true, 1, 0, 10, QStringLiteral("other") } };
        b.plans = { RevPlan { QStringLiteral("pro"), QStringLiteral("Pro"), true, 1, 0, 30, {} } };
        // Each app has one dated and one undated customer, listed in opposite orders, so the
        // expected result cannot come from simply appending one list to the other.
        a.newCustomers = { customer(QString()), customer(QStringLiteral("2024-03-02"), QStringLiteral("kept")) };
        b.newCustomers = { customer(QStringLiteral("2024-03-09")), customer(QString()) };
        RevEvent early, late;
        early.date = QStringLiteral("2024-03-01");
        late.date = QStringLiteral("2024-03-20");
        a.events = std::vector<RevEvent> { early };
        b.events = std::vector<RevEvent> { late };

        const RevRange m = *RevRange::merged({ { QStringLiteral("A"), a }, { QStringLiteral("B"), b } });
        QCOMPARE(m.plans.size(), 2u);
        QCOMPARE(m.plans.at(0).id, QStringLiteral("B|pro")); // sorted by proceeds
        QCOMPARE(m.plans.at(1).id, QStringLiteral("A|pro"));
        QCOMPARE(m.plans.at(1).appId, std::optional<QString>(QStringLiteral("A")));

        // Flattens each customer to "date@app", with "-" for no date, so one comparison checks the
        // sorting and the app ids together.
        QStringList order;
        for (const RevCustomer &c : m.newCustomers)
            order << c.firstPaidOn.value_or(QStringLiteral("-")) + QLatin1Char('@') + c.appId.value_or(QString());
        // Latest first; undated last in app order; a customer's own app id is kept.
        QCOMPARE(order, QStringList({ QStringLiteral("2024-03-09@B"), QStringLiteral("2024-03-02@kept"), QStringLiteral("-@A"),
                                      QStringLiteral("-@B") }));
        // Events also come out latest first, so B's event of March 20 moves ahead of A's, and each
        // event takes the id of the app it came from.
        QCOMPARE(m.events->size(), 2u);
        QCOMPARE(m.events->at(0).date, QStringLiteral("2024-03-20"));
        QCOMPARE(m.events->at(1).appId, std::optional<QString>(QStringLiteral("A")));
    }

    void windowTrendLevelsAndFlows()
    {
        RevRange a = window(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-03"));
        RevRange b = a;
        // Paying and MRR are levels that hold until an app's next point, while proceeds and starts
        // are flows that belong to their own day. The two apps report on different days so that
        // both rules show.
        a.trend = { point("2024-01-01", 10, 5), point("2024-01-03", 12, 7) };
        b.trend = { point("2024-01-02", 5, 11) };
        // Stands in for B until its first point on January 2. On January 1 the merged paying count
        // is therefore 10 + 4 = 14, and MRR is 20 + 8 = 28.
        b.payingAtStart = 4;
        b.mrrAtStart = 8;

        const RevRange m = *RevRange::merged({ { QStringLiteral("A"), a }, { QStringLiteral("B"), b } });
        QCOMPARE(m.trend.size(), 3u);
        QCOMPARE(m.trend.at(0).paying, 14);
        // A has no point on this day, so its 10 carries over: 10 + 5 = 15. On the next day B's 5
        // carries over instead: 12 + 5 = 17.
        QCOMPARE(m.trend.at(1).paying, 15);
        QCOMPARE(m.trend.at(2).paying, 17);
        QCOMPARE(m.trend.at(0).mrr, 28.0);
        QCOMPARE(m.trend.at(0).proceeds, 5.0);
        QCOMPARE(m.trend.at(1).proceeds, 11.0);
        QCOMPARE(m.trend.at(2).proceeds, 7.0);
        // Only B's start counts on this day. Had A's flow been carried forward like its level,
        // this would be 2.
        QCOMPARE(m.trend.at(1).started, 1);
    }

    void windowTrialStarts_data()
    {
        QTest::addColumn<int>("a"); // -1: no list, else count of one day
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("merged"); // -1: absent, -2: present and empty

        QTest::newRow("neither sends") << -1 << -1 << -1;
        // An empty list means the app reports trial starts and had none, which differs from
        // sending no list. One such app is enough for the merged list to be present.
        QTest::newRow("one empty, one absent") << 0 << -1 << -2;
        QTest::newRow("same day adds up") << 3 << 2 << 5;
    }

    void windowTrialStarts()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, merged);

        // Builds a window from the row's code: -1 leaves the list unset, 0 sets an empty one, and
        // a positive number puts that count on January 2.
        auto with = [](int count) {
            RevRange r = window(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-03"));
            if (count == 0)
                r.trialStarts = std::vector<RevDayCount> {};
            else if (count > 0)
                r.trialStarts = std::vector<RevDayCount> { { QStringLiteral("2024-01-02"), count } };
            return r;
        };
        const RevRange m = *RevRange::merged({ { QStringLiteral("A"), with(a) }, { QStringLiteral("B"), with(b) } });
        if (merged == -1)
            QVERIFY(!m.trialStarts);
        else if (merged == -2)
            QVERIFY(m.trialStarts && m.trialStarts->empty());
        else
            QCOMPARE(*m.trialStarts, (std::vector<RevDayCount> { { QStringLiteral("2024-01-02"), merged } }));
    }

    void channelMeans_data()
    {
        QTest::addColumn<std::vector<std::vector<RevSource>>>("lists");
        QTest::addColumn<std::optional<double>>("per1000");

        // The mean is weighted by downloads: (2 × 100 + 4 × 300) / 400 = 3.5, where a plain
        // average would give 3.
        QTest::newRow("weighted by downloads") << std::vector<std::vector<RevSource>> { { source(2.0, 100) }, { source(4.0, 300) } }
                                               << std::optional<double>(3.5);
        // An app without a value is left out of the weights as well. Counting its 300 downloads
        // with a value of zero would drag the result down to 0.5.
        QTest::newRow("second without a value") << std::vector<std::vector<RevSource>> { { source(2.0, 100) }, { source({}, 300) } }
                                                << std::optional<double>(2.0);
        // The valueless app comes first and has the most downloads, yet the others alone decide:
        // (2 × 100 + 4 × 100) / 200 = 3.
        QTest::newRow("leading app without a value")
            << std::vector<std::vector<RevSource>> { { source({}, 1000) }, { source(2.0, 100) }, { source(4.0, 100) } }
            << std::optional<double>(3.0);
        QTest::newRow("no downloads do not weigh")
            << std::vector<std::vector<RevSource>> { { source(9.0, 0) }, { source(4.0, 100) } } << std::optional<double>(4.0);
        QTest::newRow("nothing to weigh") << std::vector<std::vector<RevSource>> { { source({}, 10) }, { source({}, 10) } }
                                          << std::optional<double>();
    }

    void channelMeans()
    {
        QFETCH(std::vector<std::vector<RevSource>>, lists);
        QFETCH(std::optional<double>, per1000);

        RangePairs ranges;
        DataPairs payloads;
        // Feeds the same lists through both the window merge and the payload merge, with the index
        // as app id, so the two paths face identical input.
        for (std::size_t i = 0; i < lists.size(); ++i) {
            RevRange r = window(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-03"));
            r.sources = lists[i];
            ranges.emplace_back(QString::number(i), r);
            RevenueData d;
            d.sources = lists[i];
            payloads.emplace_back(QString::number(i), d);
        }
        const RevRange m = *RevRange::merged(ranges);
        QCOMPARE(m.sources.size(), 1u);
        // For the row with three apps the downloads still add up to 1000 + 100 + 100 = 1200, so an
        // app left out of the mean is not left out of the total.
        QCOMPARE(m.sources.front().downloads, lists.size() == 3 ? 1200.0 : m.sources.front().downloads);
        if (per1000)
            QVERIFY(qFuzzyCompare(*m.sources.front().per1000, *per1000));
        else
            QVERIFY(!m.sources.front().per1000);
        const RevenueData d = RevenueData::merged(payloads);
        QCOMPARE(d.sources.front().per1000.has_value(), per1000.has_value());
    }

    // Merging no payloads yields a usable empty value instead of an absent one, unlike the window
    // and mix merges. The home country falls back to "us", and figures that cannot be known stay
    // unset, not zero.
    void payloadOfNone()
    {
        const RevenueData m = RevenueData::merged(std::vector<std::pair<QString, RevenueData>>{});
        QCOMPARE(m.homeCountry, QStringLiteral("us"));
        QCOMPARE(m.totals.allTime, 0.0);
        QVERIFY(m.plans.empty() && m.customers.empty() && m.months.empty());
        QVERIFY(!m.totals.firstPaidOn && !m.per1000 && !m.trials.rate && !m.trials.medianDaysToTrial && !m.range && !m.mix);
    }

    void payloadOfTwo()
    {
        RevenueData a = fixture();
        RevenueData b = fixture();
        b.homeCountry = QStringLiteral("de");
        b.totals.firstPaidOn = QStringLiteral("2023-01-09");
        // The merged rate is worked out from the summed counts: 3 + 1 paid out of 8 finished
        // trials gives 0.5.
        a.trials.paid = 3;
        a.trials.lapsed = 1;
        b.trials.paid = 1;
        b.trials.lapsed = 3;
        // The fixture's months begin with February 2026, so January is new and February is shared.
        // The shared month totals 120 + 7 = 127, and the result has three months.
        b.months = { RevMonth { QStringLiteral("2026-01"), { { QStringLiteral("pro.monthly"), 5 } }, 5 },
                     RevMonth { QStringLiteral("2026-02"), { { QStringLiteral("pro.monthly"), 7 } }, 7 } };
        b.per1000.reset();
        b.mix.reset(); // built from its customers instead
        // Leaves A's window as the only one among two apps, a case apart from merging a single
        // pair.
        b.range.reset();

        const RevenueData m = RevenueData::merged({ { QStringLiteral("A"), a }, { QStringLiteral("B"), b } });
        QCOMPARE(m.homeCountry, QStringLiteral("us"));
        QCOMPARE(m.totals.allTime, 4800.0);
        QCOMPARE(m.totals.firstPaidOn, std::optional<QString>(QStringLiteral("2023-01-09")));
        QCOMPARE(m.recurring.paying, 24);
        QCOMPARE(m.trials.rate, std::optional<double>(0.5));
        QCOMPARE(m.trials.medianDaysToTrial, std::optional<double>(1.5));
        QCOMPARE(m.per1000, std::optional<double>(2.9)); // the app without one does not pull the mean
        QCOMPARE(m.plans.size(), 4u);
        QCOMPARE(m.plans.at(2).id, QStringLiteral("B|pro.monthly"));
        QCOMPARE(m.countries.size(), 2u);
        QCOMPARE(m.countries.front().proceeds, 2800.0);

        // Months in calendar order; a shared month sums and keeps both apps' prefixed plans.
        QCOMPARE(m.months.size(), 3u);
        QCOMPARE(m.months.at(0).month, QStringLiteral("2026-01"));
        QCOMPARE(m.months.at(1).total, 127.0);
        QCOMPARE(m.months.at(1).byPlan.keys(),
                 QStringList({ QStringLiteral("A|lifetime"), QStringLiteral("A|pro.monthly"), QStringLiteral("B|pro.monthly") }));

        QCOMPARE(m.customers.size(), 2u);
        QCOMPARE(m.customers.at(0).appId, std::optional<QString>(QStringLiteral("A"))); // equal days keep app order
        QCOMPARE(m.giveaways.at(1).identity(), QStringLiteral("B|2025-11-03"));

        // A lone window among two apps names its people's app, else they would all count as "Other".
        QVERIFY(m.range);
        QCOMPARE(m.range->newCustomers.front().appId, std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(m.range->events->front().appId, std::optional<QString>(QStringLiteral("A")));
        // The lone window's people and events get their app id, but its plan ids stay without the
        // prefix that the payload's own plans carry.
        QCOMPARE(m.range->plans.front().id, QStringLiteral("pro.monthly"));

        QVERIFY(m.mix);
        // A contributes its ready-made mix, while B's is built from its payload, where the trial
        // count comes from the recurring figures. The monthly count is 3 from A's mix plus B's one
        // customer.
        QCOMPARE(m.mix->trial.count, a.mix->trial.count + b.recurring.inTrial);
        QCOMPARE(m.mix->monthly.count, 3 + 1);
        QVERIFY(!m.mix->monthly.added);
        QCOMPARE(m.mix->trial.people.front().appId, std::optional<QString>(QStringLiteral("A")));
    }

    void refundsKeepTheirSign()
    {
        RevenueData a = fixture();
        RevenueData b = fixture();
        // Refunds must reduce the sum, not be dropped: "us" becomes -30 + 10 = -20. Sorted by
        // proceeds, "fr" at -5 then stands ahead of it.
        a.countries = { RevCountry { QStringLiteral("us"), 1, -30, 0 } };
        b.countries = { RevCountry { QStringLiteral("us"), 1, 10, 0 }, RevCountry { QStringLiteral("fr"), 1, -5, 0 } };
        const RevenueData m = RevenueData::merged({ { QStringLiteral("A"), a }, { QStringLiteral("B"), b } });
        QCOMPARE(m.countries.front().country, QStringLiteral("fr"));
        QCOMPARE(m.countries.back().proceeds, -20.0);
        QCOMPARE(m.months.at(1).byPlan.value(QStringLiteral("B|lifetime")), -10.0);
    }

    void taggingOneApp()
    {
        RevenueData data = fixture();
        // Tagging treats fields differently: customers, including those in the window and the mix,
        // always get the given id even over one already set, while a plan keeps its own and events
        // stay untagged.
        data.plans.front().appId = QStringLiteral("sent");
        data.customers.front().appId = QStringLiteral("other");
        const RevenueData tagged = data.taggedWithApp(QStringLiteral("A"));
        QCOMPARE(tagged.customers.front().appId, std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(tagged.range->newCustomers.front().appId, std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(tagged.range->churned.front().appId, std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(tagged.mix->trial.people.front().appId, std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(tagged.plans.front().appId, std::optional<QString>(QStringLiteral("sent")));
        QVERIFY(!tagged.range->events->front().appId);
    }

    void customerKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("subscription"); // -1 absent
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");

        QTest::newRow("kind wins over status") << "monthly" << "one_time" << -1 << "Pro" << "monthly";
        // A kind that is not recognised is ignored, and the plan's name decides: "Yearly" or
        // "annual" in any letter case means annual, and anything else falls to monthly.
        QTest::newRow("unknown kind, yearly plan") << "weekly" << "paying" << -1 << "Pro Yearly" << "annual";
        QTest::newRow("unknown kind, plain plan") << "weekly" << "paying" << -1 << "Pro" << "monthly";
        QTest::newRow("capital letters") << "" << "paying" << -1 << "ANNUAL ACCESS" << "annual";
        // An explicit "not a subscription" outranks the name, so "Pro Annual" is still a one-time
        // purchase.
        QTest::newRow("not a subscription") << "" << "paying" << 0 << "Pro Annual" << "oneTime";
        QTest::newRow("one_time kind") << "one_time" << "paying" << 1 << "Pro" << "oneTime";
    }

    void customerKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(int, subscription);
        QFETCH(QString, what);
        QFETCH(QString, expected);

        RevCustomer c = customer(QString());
        if (!kind.isEmpty())
            c.kind = kind;
        c.status = status;
        if (subscription >= 0)
            c.subscription = subscription == 1;
        c.what = what;
        QCOMPARE(customerKindRawValue(customerKindForCustomer(c)), expected);
        // The raw names are strict: "one_time" is not one of them, although
        // customerKindForCustomer accepts it as a kind. Only "oneTime" converts both ways.
        QVERIFY(!customerKindFromRaw(u"one_time"));
        QCOMPARE(customerKindFromRaw(u"oneTime"), std::optional<CustomerKind>(CustomerKind::oneTime));
    }

    void mixFromCustomers()
    {
        RevenueData data = fixture();
        // Ended subscriptions drop out of the mix, so neither this customer nor the 9 a month may
        // appear in the result below.
        RevCustomer endedMonthly = customer(QString());
        endedMonthly.status = QStringLiteral("ended");
        endedMonthly.monthly = 9;
        // A one-time purchase has nothing left to end, so this customer counts despite the "ended"
        // status. The capitals in the name check that the lifetime flag ignores letter case.
        RevCustomer lifetime = customer(QString());
        lifetime.status = QStringLiteral("ended");
        lifetime.subscription = false;
        lifetime.what = QStringLiteral("LIFETIME Unlock");
        lifetime.proceeds = 20;
        data.customers.push_back(endedMonthly);
        data.customers.push_back(lifetime);

        const RevMix mix = RevMix::fromCustomers(data);
        // Trials are not in the customer list, so the count is taken from the recurring figures
        // and there are no people to name.
        QCOMPARE(mix.trial.count, data.recurring.inTrial);
        QVERIFY(mix.trial.people.empty());
        QCOMPARE(mix.monthly.count, 1); // the ended monthly customer counts nowhere
        QCOMPARE(mix.monthly.mrr, 4.25);
        QCOMPARE(mix.oneTime.count, 1);
        QCOMPARE(mix.oneTime.proceeds, 20.0);
        QVERIFY(mix.oneTime.lifetime);
        QCOMPARE(mix.billingRetry, data.recurring.billingRetry);
    }

    void mixMerge()
    {
        QVERIFY(!RevMix::merged({}));
        const RevMix mix = *fixture().mix;
        QCOMPARE(*RevMix::merged({ { QStringLiteral("A"), mix } }), mix);

        RevMix other = mix;
        // Zero is a known count, so 3 + 0 gives 3. The merged value would be absent only if a side
        // did not report it.
        other.monthly.added = 0;
        // With the fixture's one person from March 10, the expected order is March 12 from B,
        // March 10 from A, then the undated person.
        other.trial.people = { RevTrialPerson { {}, QStringLiteral("P"), QStringLiteral("us"), QStringLiteral("2026-03-12"), {}, {}, {}, {} },
                               RevTrialPerson { {}, QStringLiteral("P"), QStringLiteral("us"), {}, {}, {}, {}, {} } };
        RevMix first = mix;
        first.monthly.added = 3;
        const RevMix m = *RevMix::merged({ { QStringLiteral("A"), first }, { QStringLiteral("B"), other } });
        QCOMPARE(m.monthly.added, std::optional<qint64>(3));
        QVERIFY(!m.annual.added);
        QCOMPARE(m.monthly.mrr, 25.5);
        QCOMPARE(m.trial.people.size(), 3u);
        QCOMPARE(m.trial.people.at(0).appId, std::optional<QString>(QStringLiteral("B")));
        QCOMPARE(m.trial.people.at(1).trialStartedOn, std::optional<QString>(QStringLiteral("2026-03-10")));
        QVERIFY(!m.trial.people.at(2).trialStartedOn);
    }
};

// Supplies main() without a GUI application. The .moc include has to follow, because a Q_OBJECT
// class defined in a .cpp needs its generated code compiled in the same file.
VELMORA_TEST_GUILESS_MAIN(tst_RevenueMerge)
#include "tst_RevenueMerge.moc"
