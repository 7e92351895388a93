/*
 * Checks how a keyword view is decoded from JSON and what is worked out from it: look-back facts,
 * the biggest move, the rank series of an app, and short version and date texts. The tests start
 * from one valid object built by deepDiveJson, change or add keys, and decode the result. Views
 * that should decode go through decoded(), while refusals call decodeJson directly and expect an
 * empty result. The day strings are the keys that tie ranks, events and daily tops together.
 */
#include "pages/keywords/DeepDive.h"
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;
using test::with;

namespace {

// A null value stays in the object as a key, which differs from leaving the day out: null means
// checked but unranked. QJsonObject sorts its keys, so the order of the list has no effect, and a
// repeated day would keep its last value.
QJsonObject ranksJson(const QList<std::pair<QString, QJsonValue>> &days)
{
    QJsonObject ranks;
    for (const auto &[day, rank] : days)
        ranks.insert(day, rank);
    return ranks;
}

// Ten days of March 2024; the app ranks on some of them.
QJsonObject deepDiveJson(const QJsonObject &ranks)
{
    QJsonArray dates;
    // The days run from 2024-03-01 to 2024-03-20, padded to two digits because the decoded keys
    // are compared as text.
    for (int d = 1; d <= 20; ++d)
        dates.append(QStringLiteral("2024-03-%1").arg(d, 2, 10, QLatin1Char('0')));
    // The keys competitor and topRanks are left out here, so a test that needs them inserts them.
    // App 200 sits at place 4 on March 1 (after a null place), place 1 on the missed March 2 and
    // place 2 on March 3; ranksForOrder relies on these positions.
    return QJsonObject {
        { u"keyword"_s, QJsonObject { { u"term"_s, u"field notes"_s }, { u"country"_s, u"us"_s } } },
        { u"app"_s, QJsonObject { { u"appStoreId"_s, 100 }, { u"name"_s, u"Fieldnotes"_s } } },
        { u"dates"_s, dates },
        { u"ranksByDate"_s, ranks },
        { u"eventsByDate"_s, QJsonObject { { u"2024-03-05"_s, QJsonObject { { u"changeTypes"_s, QJsonArray { u"version"_s } },
                                                                             { u"diff"_s, QJsonObject { { u"after"_s, QJsonObject { { u"version"_s, u"2.1.0"_s } } } } } } } } },
        { u"days"_s, QJsonArray {
                         QJsonObject { { u"date"_s, u"2024-03-01"_s }, { u"topAppIds"_s, QJsonArray { 7, QJsonValue::Null, 9, 200 } }, { u"missed"_s, false } },
                         QJsonObject { { u"date"_s, u"2024-03-02"_s }, { u"topAppIds"_s, QJsonArray { 200, 9 } }, { u"missed"_s, true } },
                         QJsonObject { { u"date"_s, u"2024-03-03"_s }, { u"topAppIds"_s, QJsonArray { 9, 200 } }, { u"missed"_s, false } },
                     } },
        { u"catalog"_s, QJsonObject { { u"9"_s, QJsonObject { { u"appStoreId"_s, 9 }, { u"name"_s, u"Rival"_s } } } } },
        { u"rankFloor"_s, 200 },
    };
}

DeepDive decoded(const QJsonObject &json)
{
    return test::loadFixture<DeepDive>(QJsonValue(json));
}

DeepDive withRanks(const QList<std::pair<QString, QJsonValue>> &days)
{
    return decoded(deepDiveJson(ranksJson(days)));
}

} // namespace

class tst_DeepDive : public QObject
{
    Q_OBJECT

private slots:
    void decodes()
    {
        const DeepDive dive = withRanks({ { u"2024-03-01"_s, 5 }, { u"2024-03-02"_s, QJsonValue::Null } });
        // Both keys are absent from the JSON, and the view still decodes with both parts empty.
        QVERIFY(!dive.competitor && !dive.topRanks);
        // March 2 has a null rank and is still listed, while the other eighteen dates have no key
        // and are not.
        QCOMPARE(dive.checkedDays(), (QStringList { u"2024-03-01"_s, u"2024-03-02"_s }));
        // The version is nested in the JSON under diff, after, version, but sits directly on the
        // decoded event.
        QCOMPARE(dive.eventsByDate.value(u"2024-03-05"_s).version, std::optional<QString>(u"2.1.0"_s));
        // An explicit null is read the same way as a missing key.
        QVERIFY(decoded(with(deepDiveJson({}), u"competitor"_s, QJsonValue::Null)).competitor == std::nullopt);

        // A version of the wrong type only loses the version.
        QJsonObject json = deepDiveJson({});
        // Here the version is the number 2: the event keeps its change types and loses just the
        // version, whereas the rows of refusesBrokenViews make the whole view fail.
        json.insert(u"eventsByDate"_s, QJsonObject { { u"2024-03-05"_s, QJsonObject { { u"changeTypes"_s, QJsonArray { u"version"_s } },
                                                                                     { u"diff"_s, QJsonObject { { u"after"_s, QJsonObject { { u"version"_s, 2 } } } } } } } });
        QCOMPARE(decoded(json).eventsByDate.value(u"2024-03-05"_s), (DeepDive::Event { { u"version"_s }, std::nullopt }));
    }

    void refusesBrokenViews_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("event without changeTypes") << with(deepDiveJson({}), u"eventsByDate"_s, QJsonObject { { u"2024-03-05"_s, QJsonObject {} } });
        QTest::newRow("competitor without ranks") << with(deepDiveJson({}), u"competitor"_s, QJsonObject { { u"appStoreId"_s, 9 }, { u"name"_s, u"Rival"_s } });
        // QJsonValue() is a null value, so this row shows that the floor, unlike the competitor,
        // may not be null.
        QTest::newRow("no rank floor") << with(deepDiveJson({}), u"rankFloor"_s, QJsonValue());
        QTest::newRow("day without missed") << with(deepDiveJson({}), u"days"_s, QJsonArray { QJsonObject { { u"date"_s, u"2024-03-01"_s }, { u"topAppIds"_s, QJsonArray {} } } });
        // One incomplete catalog entry is enough to refuse the view, even though no day is
        // changed.
        QTest::newRow("catalog app without name") << with(deepDiveJson({}), u"catalog"_s, QJsonObject { { u"9"_s, QJsonObject { { u"appStoreId"_s, 9 } } } });
    }

    void refusesBrokenViews()
    {
        QFETCH(QJsonObject, json);
        QVERIFY(!decodeJson<DeepDive>(QJsonValue(json)));
    }

    void factsLookBack_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("weekAgo");
        // Days are counted back from the last checked one, March 20. March 13 is exactly seven
        // days back and wins over March 10 with weekAgo set; with just March 10 and March 17 to
        // choose from, March 10 is expected and weekAgo stays false.
        QTest::newRow("one day") << QStringList { u"2024-03-20"_s } << QString() << false;
        QTest::newRow("three days apart") << QStringList { u"2024-03-17"_s, u"2024-03-20"_s } << u"2024-03-17"_s << false;
        QTest::newRow("ten and seven back") << QStringList { u"2024-03-10"_s, u"2024-03-13"_s, u"2024-03-20"_s } << u"2024-03-13"_s << true;
        QTest::newRow("ten and three back") << QStringList { u"2024-03-10"_s, u"2024-03-17"_s, u"2024-03-20"_s } << u"2024-03-10"_s << false;
    }

    void factsLookBack()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, then);
        QFETCH(bool, weekAgo);
        QList<std::pair<QString, QJsonValue>> ranks;
        // The same rank goes to each day, so the dates alone decide the outcome.
        for (const QString &day : days)
            ranks.append({ day, 8 });
        // facts() returns an optional that is empty without a checked day; the rows have at least
        // one day, so it can be dereferenced.
        const DeepDive::Facts facts = *withRanks(ranks).facts();
        QCOMPARE(facts.then.value_or(QString()), then);
        QCOMPARE(facts.weekAgo, weekAgo);
        QCOMPARE(facts.checked, days.size());
    }

    void factsOfRanks()
    {
        // Ranks 5, 3, 3: the later of equal bests; a null day is checked and breaks the top-10 run.
        const DeepDive::Facts facts = *withRanks({ { u"2024-03-01"_s, 5 }, { u"2024-03-02"_s, QJsonValue::Null }, { u"2024-03-03"_s, 3 },
                                                   { u"2024-03-04"_s, 3 } }).facts();
        QCOMPARE(facts.best, std::optional<qint64>(3));
        QCOMPARE(facts.bestOn, std::optional<QString>(u"2024-03-04"_s));
        // Ranks 5, 3 and 3 count; the null day does not, although it is a checked day.
        QCOMPARE(facts.daysInTop10, 3);
        // The run is the one that reaches the last checked day. March 2 ended the earlier run, so
        // it starts on March 3 and not on March 1.
        QCOMPARE(facts.top10Since, std::optional<QString>(u"2024-03-03"_s));
        // The last rank, 12, is outside the top 10, so there is no current run despite the 2 on
        // the day before.
        QVERIFY(!withRanks({ { u"2024-03-01"_s, 2 }, { u"2024-03-02"_s, 12 } }).facts()->top10Since);
        QVERIFY(!withRanks({}).facts());
    }

    void biggestMove()
    {
        // From unranked (201) to 40 is 161 places.
        QCOMPARE(withRanks({ { u"2024-03-01"_s, QJsonValue::Null }, { u"2024-03-02"_s, 40 } }).biggestMove(),
                 (std::optional<DeepDive::Move>(DeepDive::Move { u"2024-03-02"_s, std::nullopt, 40, 161 })));
        // The size alone does not make a move: falling from 60 to unranked is not reported, while
        // whatMovedIt in the sections tests expects a fall from 9 to be.
        QVERIFY(!withRanks({ { u"2024-03-01"_s, 60 }, { u"2024-03-02"_s, QJsonValue::Null } }).biggestMove());
        // Two places are too few to count; the next check shows that eight are enough.
        QVERIFY(!withRanks({ { u"2024-03-01"_s, 5 }, { u"2024-03-02"_s, 7 } }).biggestMove());
        // Two moves of 8: the earlier.
        QCOMPARE(withRanks({ { u"2024-03-01"_s, 20 }, { u"2024-03-02"_s, 12 }, { u"2024-03-03"_s, 20 } }).biggestMove()->day, u"2024-03-02"_s);
    }

    void ranksForOrder()
    {
        QJsonObject json = deepDiveJson({});
        // Own series first, then the competitor's, then places in the daily tops (missed days skipped).
        json.insert(u"topRanks"_s, QJsonObject { { u"7"_s, QJsonObject { { u"2024-03-01"_s, QJsonValue::Null } } } });
        // App 7 now has a rank on March 1 from three sources: null in topRanks, 4 from the
        // competitor and place 1 in the daily top.
        json.insert(u"competitor"_s, QJsonObject { { u"appStoreId"_s, 7 }, { u"name"_s, u"R"_s }, { u"ranksByDate"_s, QJsonObject { { u"2024-03-01"_s, 4 } } } });
        const DeepDive dive = decoded(json);
        // The app's own series wins even though its value is null, so a null does not fall through
        // to the next source.
        QCOMPARE(dive.ranksFor(7), (DayRanks { { u"2024-03-01"_s, std::nullopt } }));
        // The null second place still takes up a position, which makes 200 fourth on March 1.
        QCOMPARE(dive.ranksFor(200), (DayRanks { { u"2024-03-01"_s, 4 }, { u"2024-03-03"_s, 2 } }));
        json.remove(u"topRanks"_s);
        // Without topRanks the competitor's 4 is used, ahead of the first place in that day's top.
        QCOMPARE(decoded(json).ranksFor(7), (DayRanks { { u"2024-03-01"_s, 4 } }));
    }

    void texts()
    {
        QCOMPARE(versionLabel(u"V1.2.0"_s), u"v1.2"_s);
        QCOMPARE(versionLabel(u"v2.0.0"_s), u"v2"_s);
        // Zero parts are dropped from the end only, so the middle one stays.
        QCOMPARE(versionLabel(u"1.0.1"_s), u"v1.0.1"_s);
        // The last part is 10, not 0, so the digit must not be cut off.
        QCOMPARE(versionLabel(u"1.10"_s), u"v1.10"_s);
        QCOMPARE(versionLabel(QString()), u"v"_s);
        const QDate today(2024, 3, 20);
        // A day later than today also reads as today.
        QCOMPARE(relativeDayLabel(u"2024-03-21"_s, today), u"today"_s);
        QCOMPARE(relativeDayLabel(u"2024-03-20T23:00:00Z"_s, today), u"today"_s);
        QCOMPARE(relativeDayLabel(u"2024-03-19"_s, today), u"yesterday"_s);
        QCOMPARE(relativeDayLabel(u"2024-03-05"_s, today), u"on Mar 5"_s);
        QCOMPARE(daysBetween(u"2024-03-01"_s, u"2024-03-08"_s), std::optional<qint64>(7));
        // Days must be written with two-digit months and days; otherwise there is no difference to
        // return.
        QVERIFY(!daysBetween(u"2024-3-1"_s, u"2024-03-08"_s));
    }
};

VELMORA_TEST_MAIN(tst_DeepDive)
#include "tst_DeepDive.moc"
