/*
 * Checks how revenue JSON turns into RevenueData and which faults the decoder tolerates. The tests
 * start from the good fixture payload, change one spot through the small helpers below, decode the
 * result and compare it with the expected outcome. The rule under test is that a fault inside the
 * range or mix block costs only that block, while a fault in a block such as customers, months or
 * totals fails the whole decode. The window tests decode a RevRange alone, to tell absent optional
 * members from empty ones. Payloads are built anew in the tests, so no state passes between them.
 */
#include "pages/shared/paying/RevenueData.h"
#include "RevenueFixture.h"
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using test::revenueJson;
using test::with;
using test::withFirst;

namespace {

const QJsonValue gone;

// Wraps the text in brackets so that QJsonDocument gets an array whatever kind of value the text
// holds, then takes the first element back out. Malformed text gives an empty document, so the
// result is an undefined value and not an error; a typo in a row's literal therefore shows up only
// as an odd test result.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// The edited block starts from revenueRange() and replaces the payload's own range, so a row built
// here differs from the good payload by a single window member.
QJsonObject withRange(const QString &key, const QJsonValue &value)
{
    return with(test::revenuePayload(), QStringLiteral("range"), with(test::revenueRange(), key, value));
}

QJsonObject withMix(const QString &key, const QJsonValue &value)
{
    return with(test::revenuePayload(), QStringLiteral("mix"), with(test::revenueMix(), key, value));
}

// Reads the block from the payload it was given, so it suits blocks that have no fixture function
// of their own here. The payload is a by-value copy, which leaves the caller's object unchanged. A
// misspelt block name would not fail: toObject() gives an empty object, and a new block holding
// just this key is inserted.
QJsonObject withMember(QJsonObject payload, const QString &block, const QString &key, const QJsonValue &value)
{
    payload.insert(block, with(payload.value(block).toObject(), key, value));
    return payload;
}

RevenueData decoded(const QJsonObject &payload)
{
    return test::loadFixture<RevenueData>(QJsonValue(payload));
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. The column names and
// types declared there must match the QFETCH calls.
class tst_RevenueDecoding : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryBlock()
    {
        const RevenueData data = decoded(test::revenuePayload());
        QCOMPARE(data.homeCountry, QStringLiteral("us"));
        QCOMPARE(data.totals.paidPurchases, 310.5);
        QCOMPARE(data.recurring.billingRetry, 1);
        QCOMPARE(data.plans.size(), 2u);
        QCOMPARE(data.plans.at(0).paid, 280.5);
        QVERIFY(!data.sources.at(1).per1000);
        QCOMPARE(data.per1000, std::optional<double>(2.9));
        QCOMPARE(data.giveaways.at(0).topCountries.at(1).unlocks, 56.0);
        // value() returns 0.0 for an unknown plan, so the nonzero expectation also proves that the
        // key was decoded, with its sign kept.
        QCOMPARE(data.months.at(1).byPlan.value(QStringLiteral("lifetime")), -10.0);
        QCOMPARE(data.customers.at(0).kind, std::optional<QString>(QStringLiteral("monthly")));

        // QVERIFY leaves the test on failure, so the dereferences of range below are reached only
        // when it holds a value. The check on mix further down does the same job.
        QVERIFY(data.range);
        QCOMPARE(data.range->trend.size(), 2u);
        QCOMPARE(data.range->trialStarts->at(0), (RevDayCount { QStringLiteral("2026-03-14"), 2 }));
        QCOMPARE(data.range->events->at(0).usd, std::optional<double>(4.25));
        // The same event has usd but no count: a missing optional must stay empty and not become
        // 0.
        QVERIFY(!data.range->events->at(0).count);
        QCOMPARE(data.range->newCustomers.size(), 1u);

        QVERIFY(data.mix);
        QCOMPARE(data.mix->trial.added, std::optional<qint64>(1));
        QVERIFY(!data.mix->monthly.added);
        QVERIFY(!data.mix->annual.added);
        QVERIFY(data.mix->oneTime.lifetime);
        QCOMPARE(data.mix->trial.people.at(0).trialStartedOn, std::optional<QString>(QStringLiteral("2026-03-10")));
    }

    // decodes tells whether the payload as a whole is accepted; hasRange and hasMix tell which of
    // the two droppable blocks survive. Where decodes is false the other two columns are never
    // compared, and false there is only a filler.
    void payloadFaults_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasRange");
        QTest::addColumn<bool>("hasMix");

        const QJsonObject full = test::revenuePayload();
        QTest::newRow("whole payload") << full << true << true << true;
        QTest::newRow("no range and no mix")
            << with(with(full, QStringLiteral("range"), gone), QStringLiteral("mix"), gone) << true << false << false;
        QTest::newRow("null range") << with(full, QStringLiteral("range"), QJsonValue::Null) << true << false << true;
        QTest::newRow("range as a list") << with(full, QStringLiteral("range"), QJsonArray {}) << true << false << true;
        QTest::newRow("range without bucket") << withRange(QStringLiteral("bucket"), gone) << true << false << true;
        QTest::newRow("trend point without stopped")
            << withRange(QStringLiteral("trend"), json(R"([{"date":"2026-03-14","paying":1,"mrr":1,"started":1,"proceeds":1}])"))
            << true << false << true;
        // Whole-number fields are judged by value: 12.5 drops the range, while 12.0 in the next
        // row is accepted. The window's payments field takes fractions, so 12.5 is no fault there.
        QTest::newRow("payingAtStart with a fraction") << withRange(QStringLiteral("payingAtStart"), 12.5) << true << false << true;
        QTest::newRow("payingAtStart written 12.0") << withRange(QStringLiteral("payingAtStart"), 12.0) << true << true << true;
        QTest::newRow("window payments with a fraction") << withRange(QStringLiteral("payments"), 12.5) << true << true << true;
        // Events may be absent altogether, but once present they have to be well formed: one bad
        // entry drops the whole range, not just the entry or the list.
        QTest::newRow("event without plan")
            << withRange(QStringLiteral("events"), json(R"([{"type":"renewed","date":"2026-03-01","kind":"monthly","country":"us"}])"))
            << true << false << true;
        QTest::newRow("prevNew as text") << withRange(QStringLiteral("prevNew"), QStringLiteral("2")) << true << false << true;
        QTest::newRow("mix without billingRetry") << withMix(QStringLiteral("billingRetry"), gone) << true << true << false;
        QTest::newRow("one-time mix without lifetime")
            << withMix(QStringLiteral("oneTime"), json(R"({"count":1,"proceeds":1,"free":0})")) << true << true << false;
        QTest::newRow("trial person without plan")
            << withMix(QStringLiteral("trial"), json(R"({"count":1,"annual":0,"monthly":1,"people":[{"kind":"monthly","country":"fr"}]})"))
            << true << true << false;
        // Null counts as absent for an optional number, whereas text in the same place is an
        // error. As per1000 sits outside range and mix, that error fails the whole payload.
        QTest::newRow("null per1000") << with(full, QStringLiteral("per1000"), QJsonValue::Null) << true << true << true;
        QTest::newRow("per1000 as text") << with(full, QStringLiteral("per1000"), QStringLiteral("2.9")) << false << false << false;
        QTest::newRow("customer without country")
            << withFirst(full, QStringLiteral("customers"), QStringLiteral("country"), gone) << false << false << false;
        QTest::newRow("customer status null")
            << withFirst(full, QStringLiteral("customers"), QStringLiteral("status"), QJsonValue::Null) << false << false << false;
        QTest::newRow("customer payments with a fraction")
            << withFirst(full, QStringLiteral("customers"), QStringLiteral("payments"), 2.5) << true << true << true;
        // The name paid covers two kinds of number: a whole count under trials, so 2.5 fails, and
        // an amount under plans, where 2.5 is fine, like the 280.5 in the fixture.
        QTest::newRow("trials paid with a fraction")
            << withMember(full, QStringLiteral("trials"), QStringLiteral("paid"), 2.5) << false << false << false;
        QTest::newRow("plan payments with a fraction")
            << withFirst(full, QStringLiteral("plans"), QStringLiteral("paid"), 2.5) << true << true << true;
        QTest::newRow("paying subscribers written 3.0")
            << withMember(full, QStringLiteral("recurring"), QStringLiteral("paying"), 3.0) << true << true << true;
        QTest::newRow("paying subscribers 3.5")
            << withMember(full, QStringLiteral("recurring"), QStringLiteral("paying"), 3.5) << false << false << false;
        QTest::newRow("optional day of the wrong type")
            << withMember(full, QStringLiteral("totals"), QStringLiteral("firstPaidOn"), 20240502) << false << false << false;
        QTest::newRow("giveaway top country without unlocks")
            << withFirst(full, QStringLiteral("giveaways"), QStringLiteral("topCountries"), json(R"([{"country":"us"}])"))
            << false << false << false;
        QTest::newRow("month without total")
            << withFirst(full, QStringLiteral("months"), QStringLiteral("total"), gone) << false << false << false;
        QTest::newRow("month amount as text")
            << withFirst(full, QStringLiteral("months"), QStringLiteral("byPlan"), json(R"({"a":"1"})")) << false << false << false;
        QTest::newRow("no releases") << with(full, QStringLiteral("releases"), gone) << false << false << false;
    }

    void payloadFaults()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(bool, decodes);
        QFETCH(bool, hasRange);
        QFETCH(bool, hasMix);

        // Calls decodeJson directly because failure is an expected result here, and the error has
        // to be inspected.
        const auto data = decodeJson<RevenueData>(QJsonValue(payload));
        // Has to come first: it ends the test on a mismatch, so error() is read only after a
        // failed decode and the members only after a successful one.
        QCOMPARE(bool(data), decodes);
        if (!decodes) {
            // The path must lead to a member below the root, so that the error says where the
            // payload is broken.
            QVERIFY(data.error().path.startsWith(QStringLiteral("$.")));
            return;
        }
        QCOMPARE(data->range.has_value(), hasRange);
        QCOMPARE(data->mix.has_value(), hasMix);
        // A broken block leaves the rest of the payload as sent.
        QCOMPARE(data->customers.size(), 1u);
        QCOMPARE(data->plans.size(), 2u);
    }

    void windowOptionalBlocks_data()
    {
        QTest::addColumn<QJsonObject>("range");
        QTest::addColumn<bool>("hasPrevNew");
        // An int can carry three cases that a bool could not: -1 for no list, 0 for an empty list,
        // and otherwise the number of entries.
        QTest::addColumn<int>("trialStarts"); // -1: absent
        QTest::addColumn<bool>("hasEvents");

        QJsonObject bare = test::revenueRange();
        for (const char *key : { "prevFrom", "prevProceeds", "prevNew", "prevChurned", "trialStarts", "events" })
            bare.remove(QLatin1String(key));
        QTest::newRow("without the six optional members") << bare << false << -1 << false;
        QTest::newRow("null prevNew and trialStarts")
            << with(with(test::revenueRange(), QStringLiteral("prevNew"), QJsonValue::Null), QStringLiteral("trialStarts"),
                    QJsonValue::Null)
            << false << -1 << true;
        // An empty list is still a present one, so the expected value is 0 and not -1.
        QTest::newRow("empty trialStarts") << with(test::revenueRange(), QStringLiteral("trialStarts"), QJsonArray {}) << true << 0 << true;
        // Keys match by exact case, so PrevNew with 4 must not fill prevNew, and the unknown note
        // must not make the decode fail.
        QTest::newRow("unknown and miscased keys")
            << with(with(with(test::revenueRange(), QStringLiteral("prevNew"), gone), QStringLiteral("PrevNew"), 4),
                    QStringLiteral("note"), QStringLiteral("x"))
            << false << 1 << true;
    }

    void windowOptionalBlocks()
    {
        QFETCH(QJsonObject, range);
        QFETCH(bool, hasPrevNew);
        QFETCH(int, trialStarts);
        QFETCH(bool, hasEvents);

        const auto window = decodeJson<RevRange>(QJsonValue(range));
        QVERIFY(window);
        QCOMPARE(window->prevNew.has_value(), hasPrevNew);
        QCOMPARE(window->trialStarts ? int(window->trialStarts->size()) : -1, trialStarts);
        QCOMPARE(window->events.has_value(), hasEvents);
    }

    // The identity joins appId and the date with a bar. A freshly decoded giveaway has an empty
    // appId, hence the leading bar; once the ids are set, two apps with a giveaway on the same day
    // stay distinct.
    void giveawayIdentity()
    {
        RevGiveaway a = decoded(test::revenuePayload()).giveaways.at(0);
        QCOMPARE(a.identity(), QStringLiteral("|2025-11-03"));
        RevGiveaway b = a;
        a.appId = QStringLiteral("app1");
        b.appId = QStringLiteral("app2");
        QCOMPARE(a.identity(), QStringLiteral("app1|2025-11-03"));
        QVERIFY(a.identity() != b.identity());
    }
};

// The moc include follows the class because a Q_OBJECT class defined in a source file needs its
// generated code compiled after the full definition.
VELMORA_TEST_GUILESS_MAIN(tst_RevenueDecoding)
#include "tst_RevenueDecoding.moc"
