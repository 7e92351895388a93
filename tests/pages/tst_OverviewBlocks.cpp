/*
 * Builds answers from small valid JSON fixtures, spoils one part at a time and checks what the
 * decoder keeps of the yesterday, days and money blocks. Inside a whole answer a malformed block
 * goes missing while the plan beside it stays; decoded directly as DayGlance or OverviewMoney, a
 * malformed part fails the call instead. The fixture helpers return fresh values, so each row
 * edits its own copy.
 */
#include "pages/shared/overview/DashboardPayload.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using overview::DayGlance;
using overview::OverviewMoney;
using test::with;

namespace {

// The brackets turn the text into a one-element array, so a bare value parses as well as an object
// does. Malformed text leaves an empty array, and at(0) then gives Undefined, so a typo in a
// fixture looks like an absent value.
QJsonValue parsed(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

QJsonObject metric(const char *state = "final")
{
    return QJsonObject { { QStringLiteral("value"), 12 }, { QStringLiteral("before"), 10 },
                         { QStringLiteral("state"), QString::fromLatin1(state) } };
}

QJsonObject metrics()
{
    QJsonObject all;
    for (const char *key : { "postViews", "impressions", "pageViews", "downloads", "earned" })
        all.insert(QString::fromLatin1(key), metric());
    return all;
}

// Only back varies between calls; the two dates are fixed, so the days in a list differ in that
// number alone.
QJsonObject glance(int back)
{
    return QJsonObject { { QStringLiteral("back"), back }, { QStringLiteral("date"), QStringLiteral("2024-06-03") },
                         { QStringLiteral("against"), QStringLiteral("2024-05-27") }, { QStringLiteral("metrics"), metrics() } };
}

QJsonObject money()
{
    return parsed(R"({"from":"2026-02-01","to":"2026-02-28","proceeds":250,"before":100,"last30":40,"mrr":99.5,
                      "paying":12,"inTrial":3,"daily":{"from":"2026-01-01","values":[1,2.5]}})").toObject();
}

// The answer around the three blocks; "home" stands for the rest of the answer.
QByteArray answer(const QJsonValue &yesterday, const QJsonValue &days, const QJsonValue &moneyBlock)
{
    QJsonObject body { { QStringLiteral("overviews"), QJsonArray() },
                       { QStringLiteral("plan"), parsed(R"({"window":{"from":"a","to":"b"},"trend":{}})") } };
    // The rows pass Undefined for a block the answer should lack. QJsonObject drops a key set to
    // Undefined, while Null would stay as a present key.
    body = with(body, QStringLiteral("yesterday"), yesterday);
    body = with(body, QStringLiteral("days"), days);
    body = with(body, QStringLiteral("money"), moneyBlock);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QJsonObject withoutEarned(QJsonObject day)
{
    QJsonObject m = day.value(QStringLiteral("metrics")).toObject();
    m.remove(QStringLiteral("earned"));
    // toObject() returned a copy, so the shortened metrics must be written back; without this the
    // day would still hold earned.
    day.insert(QStringLiteral("metrics"), m);
    return day;
}

} // namespace

class TestOverviewBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each block falls away alone; the answer around it always decodes.
    void lenientBlocks_data()
    {
        // Qt Test runs lenientBlocks once per row, and its QFETCH lines look these columns up by
        // name and type, so both places must change together.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("yesterday");
        QTest::addColumn<int>("days"); // -1: absent
        QTest::addColumn<bool>("money");
        const QJsonValue none(QJsonValue::Undefined);
        const QJsonArray three { glance(0), glance(1), glance(2) };
        QTest::newRow("all three whole") << answer(glance(1), three, money()) << true << 3 << true;
        QTest::newRow("yesterday without earned") << answer(withoutEarned(glance(1)), three, money()) << false << 3 << true;
        // One bad element costs the whole list: two days go in, one lacks earned, and the expected
        // count is -1, not 1.
        QTest::newRow("one day without earned drops the list")
            << answer(glance(1), QJsonArray { glance(0), withoutEarned(glance(1)) }, money()) << true << -1 << true;
        // A null back counts as not given and keeps the block, but a back that is given must be
        // whole, so 1.5 drops it.
        QTest::newRow("back null") << answer(with(glance(1), QStringLiteral("back"), QJsonValue::Null), none, none) << true << -1 << false;
        QTest::newRow("back a fraction") << answer(with(glance(1), QStringLiteral("back"), 1.5), none, none) << false << -1 << false;
        QTest::newRow("metric state missing")
            << answer(with(glance(1), QStringLiteral("metrics"), with(metrics(), QStringLiteral("earned"), parsed(R"({"value":1})"))), none, none)
            << false << -1 << false;
        QTest::newRow("apps of the wrong kind") << answer(with(glance(1), QStringLiteral("apps"), 3), none, none) << false << -1 << false;
        // An empty list is a valid block of size 0, which must stay distinct from the -1 of a list
        // that is absent or dropped.
        QTest::newRow("empty days list") << answer(none, QJsonArray(), none) << false << 0 << false;
        // A null before is accepted and a text is not. The paying count is stricter: leaving it
        // out or giving 12.5 drops the block.
        QTest::newRow("money before null") << answer(none, none, with(money(), QStringLiteral("before"), QJsonValue::Null)) << false << -1 << true;
        QTest::newRow("money before a text") << answer(none, none, with(money(), QStringLiteral("before"), QStringLiteral("x"))) << false << -1 << false;
        QTest::newRow("money without paying") << answer(none, none, with(money(), QStringLiteral("paying"), none)) << false << -1 << false;
        QTest::newRow("money paying 12.5") << answer(none, none, with(money(), QStringLiteral("paying"), 12.5)) << false << -1 << false;
        // daily may be missing, but once present it must be complete: a start without values drops
        // all of money, not just daily.
        QTest::newRow("money daily without values")
            << answer(none, none, with(money(), QStringLiteral("daily"), parsed(R"({"from":"2026-01-01"})"))) << false << -1 << false;
        QTest::newRow("money of the wrong kind") << answer(none, none, QJsonValue(QStringLiteral("x"))) << false << -1 << false;
    }
    void lenientBlocks()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, yesterday);
        QFETCH(int, days);
        QFETCH(bool, money);
        const auto payload = overview::decodeOverview(body, DashboardPeriod::Month);
        // A failing QVERIFY returns from the slot, so the dereference below runs only when there
        // is a home payload.
        QVERIFY(payload && payload->home());
        const auto &data = *payload->home();
        QCOMPARE(data.yesterday.has_value(), yesterday);
        QCOMPARE(data.days ? int(data.days->size()) : -1, days);
        QCOMPARE(data.money.has_value(), money);
        QVERIFY(data.plan); // the rest of the answer stands
    }

    void glanceFields()
    {
        QJsonObject day = with(glance(1), QStringLiteral("back"), QJsonValue::Undefined);
        QJsonObject m = metrics();
        // A pending metric with a null value and no before still decodes; the table above shows
        // that a missing state does not.
        m.insert(QStringLiteral("earned"), parsed(R"({"value":null,"state":"pending"})"));
        day.insert(QStringLiteral("metrics"), m);
        day.insert(QStringLiteral("apps"), parsed(R"([{"appId":"a1","metrics":{}}])"));
        const auto failed = decodeJson<DayGlance>(QJsonDocument(day).toJson()); // an app's metrics are all required
        QVERIFY(!failed);
        // The same app with the full metric set decodes, which ties the failure above to the empty
        // metrics object.
        day.insert(QStringLiteral("apps"), QJsonArray { QJsonObject { { QStringLiteral("appId"), QStringLiteral("a1") },
                                                                        { QStringLiteral("metrics"), metrics() } } });
        const auto decoded = decodeJson<DayGlance>(QJsonDocument(day).toJson());
        QVERIFY(decoded);
        QVERIFY(!decoded->back);
        // back was taken out of this day, so the 1 here is what daysBack() answers without it.
        QCOMPARE(decoded->daysBack(), qint64(1));
        QVERIFY(!decoded->metrics.earned.value);
        QCOMPARE(decoded->metrics.earned.state, QStringLiteral("pending"));
        QCOMPARE(decoded->metrics.downloads.before.value_or(0), 10.0);
        QCOMPARE(decoded->apps->size(), qsizetype(1));
    }

    void moneyFields()
    {
        const auto empty = decodeJson<OverviewMoney>(QJsonDocument(with(money(), QStringLiteral("daily"),
                                                                        parsed(R"({"from":"2026-01-01","values":[],"extra":1})")))
                                                         .toJson());
        // An empty values list still counts as a present daily, and the unknown key extra is
        // ignored.
        QVERIFY(empty && empty->daily);
        QVERIFY(empty->daily->values.isEmpty());
        QJsonObject bare = money();
        for (const char *key : { "before", "last30", "daily" })
            bare.remove(QString::fromLatin1(key));
        const auto decoded = decodeJson<OverviewMoney>(QJsonDocument(bare).toJson());
        QVERIFY(decoded);
        QVERIFY(!decoded->before && !decoded->last30 && !decoded->daily);
        QCOMPARE(decoded->paying, qint64(12));
        QCOMPARE(decoded->mrr, 99.5);
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output must be included after it; without that
// its meta-object would be undefined when linking.
VELMORA_TEST_GUILESS_MAIN(TestOverviewBlocks)
#include "tst_OverviewBlocks.moc"
