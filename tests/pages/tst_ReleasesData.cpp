/*
 * Feeds JSON payloads to decodeJson<ReleasesPayload> and checks what comes out: the decoded
 * fields, or the refusal of the whole payload. The payloads come from the shared fixture builders,
 * and two local helpers change a single key inside the first event or its first keyword. The tests
 * share no mutable state, so they can run in any order. Qt Test pairs a slot with the _data slot
 * of the same name, which supplies its rows, so the two must be renamed together.
 */
#include "ReleasesFixture.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::releases;
using test::releaseEventJson;
using test::releasesPayloadJson;
using test::with;

namespace {

const QJsonValue releasesGone;

QJsonObject firstEventWith(const QString &key, const QJsonValue &value)
{
    return releasesPayloadJson(QJsonArray{with(releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3")), key, value)});
}

// QJsonObject and QJsonArray hand out copies of nested values, so the changed keyword is written
// back level by level: keyword into keywords, keywords into impact, impact into event. Leaving out
// one step would send the fixture's unchanged keyword. The fixture event must have at least one
// keyword, since index 0 is replaced.
QJsonObject firstKeywordWith(const QString &key, const QJsonValue &value)
{
    QJsonObject event = releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3"));
    QJsonObject impact = event.value(QStringLiteral("impact")).toObject();
    QJsonArray keywords = impact.value(QStringLiteral("keywords")).toArray();
    keywords.replace(0, with(keywords.at(0).toObject(), key, value));
    impact.insert(QStringLiteral("keywords"), keywords);
    event.insert(QStringLiteral("impact"), impact);
    return releasesPayloadJson(QJsonArray{event});
}

} // namespace

class tst_ReleasesData : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryRecord()
    {
        // The two traffic pairs differ on purpose: downloads has only a before value, 12.5, while
        // conversion has both, 0.03 and 0.035.
        const auto data = decodeJson<ReleasesPayload>(QJsonValue(releasesPayloadJson(
            QJsonArray{with(releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3")), QStringLiteral("traffic"),
                            test::releasesJson(R"({"downloads":{"before":12.5},"conversion":{"before":0.03,"after":0.035}})"))})));
        // The message can be evaluated even when the check passes, so error() is reached only
        // after a failed decode.
        QVERIFY2(data, qPrintable(data ? QString() : data.error().text()));
        QCOMPARE(data->keywordCount, 1234);
        QVERIFY(data->baseline && data->baseline->title == QStringLiteral("Fieldnotes"));
        const ChangeEvent &event = data->events.at(0);
        QCOMPARE(event.version, QStringLiteral("2.3"));
        QCOMPARE(event.impact.summary.top10After, 5);
        QCOMPARE(event.impact.keywords.at(0).linkedWords.at(0).word, QStringLiteral("planner"));
        // Downloads without an after value stay, with no after.
        QVERIFY(event.traffic && event.traffic->downloads);
        QCOMPARE(event.traffic->downloads->after, std::nullopt);
        QCOMPARE(event.traffic->conversion->after, 0.035);
    }

    // {"rank": null} is a stat without a rank; null and a missing stat are no stat at all.
    void rankStatPresence_data()
    {
        QTest::addColumn<QJsonValue>("before");
        QTest::addColumn<bool>("hasStat");
        // The explicit QJsonValue matches the column's type, which Qt Test requires of each value
        // streamed into a row.
        QTest::newRow("rank null") << QJsonValue(test::releasesJson(R"({"rank":null})")) << true;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing") << releasesGone << false;
    }
    void rankStatPresence()
    {
        QFETCH(QJsonValue, before);
        QFETCH(bool, hasStat);
        const auto data = decodeJson<ReleasesPayload>(QJsonValue(firstKeywordWith(QStringLiteral("before"), before)));
        QVERIFY(data);
        const KeywordImpact &keyword = data->events.at(0).impact.keywords.at(0);
        QCOMPARE(keyword.before.has_value(), hasStat);
        // The rank is empty in each row, so rankBefore() alone can't tell a stat without a rank
        // from no stat; before.has_value() can.
        QCOMPARE(keyword.rankBefore(), std::nullopt);
    }

    // Any fault anywhere fails the whole document.
    void faultsFailTheWhole_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::newRow("no keywordCount") << with(releasesPayloadJson({}), QStringLiteral("keywordCount"), releasesGone);
        QTest::newRow("null isCompetitor") << with(releasesPayloadJson({}), QStringLiteral("isCompetitor"), QJsonValue::Null);
        QTest::newRow("event without impact") << firstEventWith(QStringLiteral("impact"), releasesGone);
        QTest::newRow("keyword without linkedWords") << firstKeywordWith(QStringLiteral("linkedWords"), releasesGone);
        // A delta of 1.5 must be refused, not rounded to a whole number.
        QTest::newRow("fractional delta") << firstKeywordWith(QStringLiteral("delta"), 1.5);
        QTest::newRow("string for versionChanged") << firstEventWith(QStringLiteral("versionChanged"), QStringLiteral("yes"));
        // Without its before value a traffic pair would read as a change from zero.
        QTest::newRow("conversion without before")
            << firstEventWith(QStringLiteral("traffic"), test::releasesJson(R"({"conversion":{"after":0.035}})"));
        // A null before is refused even though after is a valid 4; in decodesEveryRecord the
        // reverse, a before without an after, decodes.
        QTest::newRow("downloads with a null before")
            << firstEventWith(QStringLiteral("traffic"), test::releasesJson(R"({"downloads":{"before":null,"after":4}})"));
    }
    void faultsFailTheWhole()
    {
        QFETCH(QJsonObject, payload);
        // Only the refusal is checked, not its reason, so a new row should change one thing in a
        // payload that otherwise decodes.
        QVERIFY(!decodeJson<ReleasesPayload>(QJsonValue(payload)));
    }

    // Texts outside the known values, and keys the record does not name, still decode.
    void openValuesDecode()
    {
        QJsonObject event = releaseEventJson(QStringLiteral("2025-03-05"), std::nullopt, QStringLiteral("recomputing"));
        event.insert(QStringLiteral("dateKind"), QStringLiteral("guessed"));
        // The false leaves out the baseline, which the check below expects to be absent.
        QJsonObject payload = releasesPayloadJson(QJsonArray{event}, false);
        payload.insert(QStringLiteral("somethingElse"), 3);
        const auto data = decodeJson<ReleasesPayload>(QJsonValue(payload));
        QVERIFY(data);
        QCOMPARE(data->events.at(0).impact.status, QStringLiteral("recomputing"));
        QCOMPARE(data->events.at(0).dateKind, QStringLiteral("guessed"));
        QVERIFY(!data->baseline);
        // A payload with neither events nor a baseline is still valid.
        QVERIFY(decodeJson<ReleasesPayload>(QJsonValue(releasesPayloadJson({}, false))));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_ReleasesData)
#include "tst_ReleasesData.moc"
