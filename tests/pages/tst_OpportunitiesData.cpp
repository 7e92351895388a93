/*
 * Checks how strictly the JSON of the opportunities page is decoded, and what a few derived values
 * come to. The helpers in oppdata start from a valid row or move, change one part and wrap it in a
 * full payload, so a refused payload points at that part. strictness only asks whether each
 * payload decodes. readsTheValues looks at the decoded fields, and demandLevels decodes a demand
 * object alone and checks the level worked out from it.
 */
#include "pages/opportunities/OpportunitiesPayload.h"
#include "OpportunitiesFixture.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QTest>

#include "support/OptionalInt64MetaType.h"

using namespace velmora;
using namespace velmora::opportunities;
using namespace velmora::test;

namespace oppdata {

// Adds a move that is the same for each row, so the payload has both lists filled and the outcome
// depends on the row passed in.
QByteArray payloadWithRow(const QJsonObject &row)
{
    const QJsonObject payload = oppPayloadJson({row}, {oppMoveJson(QStringLiteral("overtook"), QStringLiteral("2026-03-04"), 7, true)});
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// Leaves the rows empty, which is itself a valid payload, so a failure to decode comes from the
// move.
QByteArray payloadWithMove(const QJsonObject &move)
{
    const QJsonObject payload = oppPayloadJson({}, {move});
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

QJsonObject baseRow()
{
    return oppRowJson(QStringLiteral("k1"), QStringLiteral("habit tracker"), QStringLiteral("opportunity"));
}

QJsonObject baseMove()
{
    return oppMoveJson(QStringLiteral("entered_top5"), QStringLiteral("2026-03-04"), 7, true);
}

// Replaces the whole demand object and does not merge into it: a row given only `lastHit` has no
// other demand fields.
QJsonObject rowWithDemand(const QJsonObject &demand)
{
    return with(baseRow(), QStringLiteral("demand"), demand);
}

// Takes the first rival of the base row, sets one key on it and makes it the only rival. The base
// row must therefore have at least one, and `value` may be undefined to take the key out.
QJsonObject rowWithRival(const QString &key, const QJsonValue &value)
{
    QJsonObject rival = baseRow().value(QStringLiteral("rivals")).toArray().first().toObject();
    return with(baseRow(), QStringLiteral("rivals"), QJsonArray{with(rival, key, value)});
}

} // namespace oppdata

class tst_OpportunitiesData : public QObject
{
    Q_OBJECT

private slots:
    void strictness_data()
    {
        using namespace oppdata;
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Qt removes a key from a QJsonObject when it is given an undefined value, whereas null
        // keeps the key with a null value. The rows use both, because a field can be missing in
        // either way.
        const QJsonValue gone = QJsonValue::Undefined;
        const QJsonValue null = QJsonValue::Null;

        QTest::newRow("full row") << payloadWithRow(baseRow()) << true;
        QTest::newRow("row without demand") << payloadWithRow(with(baseRow(), QStringLiteral("demand"), gone)) << true;
        QTest::newRow("row without coverage") << payloadWithRow(with(baseRow(), QStringLiteral("coverage"), gone)) << true;
        QTest::newRow("row without missing") << payloadWithRow(with(baseRow(), QStringLiteral("missing"), gone)) << true;
        // An optional part may be null as well as absent. For a required one, such as the verdict
        // below, null is refused.
        QTest::newRow("row with null demand") << payloadWithRow(with(baseRow(), QStringLiteral("demand"), null)) << true;
        QTest::newRow("row without rivals") << payloadWithRow(with(baseRow(), QStringLiteral("rivals"), gone)) << false;
        QTest::newRow("row without exactRivals") << payloadWithRow(with(baseRow(), QStringLiteral("exactRivals"), gone)) << false;
        QTest::newRow("row without score") << payloadWithRow(with(baseRow(), QStringLiteral("score"), gone)) << false;
        QTest::newRow("row with null verdict") << payloadWithRow(with(baseRow(), QStringLiteral("verdict"), null)) << false;
        // JSON has a single number type, so 12.0 counts as the whole number 12. 12.5 is refused
        // rather than rounded, and the text "12" is not converted.
        QTest::newRow("rank 12.0") << payloadWithRow(with(baseRow(), QStringLiteral("rank"), 12.0)) << true;
        QTest::newRow("rank 12.5") << payloadWithRow(with(baseRow(), QStringLiteral("rank"), 12.5)) << false;
        QTest::newRow("rank as text") << payloadWithRow(with(baseRow(), QStringLiteral("rank"), QStringLiteral("12"))) << false;
        // An optional field may be left out, but when it is there its type still has to fit: this
        // row fails where the one without `missing` decodes.
        QTest::newRow("missing as text") << payloadWithRow(with(baseRow(), QStringLiteral("missing"), QStringLiteral("x"))) << false;
        // The verdict must be there, but its text is open: a word the page does not know must not
        // make the whole payload fail.
        QTest::newRow("unknown verdict") << payloadWithRow(with(baseRow(), QStringLiteral("verdict"), QStringLiteral("skip"))) << true;
        // Each field within demand is optional, so an empty object decodes. A `lastHit` is
        // stricter, as the next rows show: it needs its position but can do without its prefix.
        QTest::newRow("empty demand") << payloadWithRow(rowWithDemand(QJsonObject())) << true;
        QTest::newRow("last hit without position")
            << payloadWithRow(rowWithDemand(oppJson(R"({"lastHit":{"typedPct":90,"checkedAt":"2026-02-01"}})"))) << false;
        QTest::newRow("last hit without prefix")
            << payloadWithRow(rowWithDemand(oppJson(R"({"lastHit":{"typedPct":90,"position":3,"checkedAt":"2026-02-01"}})"))) << true;
        QTest::newRow("rival reviews as text") << payloadWithRow(rowWithRival(QStringLiteral("reviews"), QStringLiteral("1k"))) << false;
        // `exactName` is required of a rival while `name` is not, so a rival without a name still
        // decodes.
        QTest::newRow("rival without exactName") << payloadWithRow(rowWithRival(QStringLiteral("exactName"), gone)) << false;
        QTest::newRow("rival without name") << payloadWithRow(rowWithRival(QStringLiteral("name"), gone)) << true;

        // `pos` may be null in a move, but the `pos` of an app in `passedBy` is required, as the
        // passer row below shows.
        QTest::newRow("move with null pos") << payloadWithMove(with(baseMove(), QStringLiteral("pos"), null)) << true;
        QTest::newRow("move with null important") << payloadWithMove(with(baseMove(), QStringLiteral("important"), null)) << false;
        QTest::newRow("move without passedBy") << payloadWithMove(with(baseMove(), QStringLiteral("passedBy"), gone)) << false;
        QTest::newRow("passer without pos")
            << payloadWithMove(with(baseMove(), QStringLiteral("passedBy"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("A")}}}))
            << false;
        QTest::newRow("move app without id")
            << payloadWithMove(with(baseMove(), QStringLiteral("app"), QJsonObject{{QStringLiteral("name"), QStringLiteral("A")}})) << false;

        const QJsonObject payload = oppPayloadJson({});
        const auto bytes = [](const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
        QTest::newRow("no rows") << bytes(payload) << true;
        QTest::newRow("no country") << bytes(with(payload, QStringLiteral("country"), gone)) << false;
        QTest::newRow("no moves") << bytes(with(payload, QStringLiteral("moves"), gone)) << false;
        // Both days are set to null at once: a payload whose checks have no date yet still
        // decodes, unlike one without its country or its moves.
        QTest::newRow("null checked days") << bytes(with(with(payload, QStringLiteral("ranksCheckedAt"), null),
                                                         QStringLiteral("demandCheckedAt"), null))
                                           << true;
        // An array at the top is valid JSON, so it is the shape that is refused here and not the
        // syntax.
        QTest::newRow("not an object") << QByteArray("[]") << false;
    }

    void strictness()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto payload = decodeJson<OpportunitiesPayload>(json);
        // The error may be read only when there is no value, hence the choice in the message. A
        // row that should have decoded then fails with the decoder's own reason.
        QVERIFY2(bool(payload) == decodes, payload ? "decoded" : qPrintable(payload.error().text()));
    }

    void readsTheValues()
    {
        QJsonObject row = oppdata::baseRow();
        row.insert(QStringLiteral("score"), 3);
        row.insert(QStringLiteral("rank"), 12.0);
        // With `recentRank` gone, shownRank() has only `rank` to show, which is why 12 is expected
        // from both below.
        row.remove(QStringLiteral("recentRank"));
        const auto payload = decodeJson<OpportunitiesPayload>(oppdata::payloadWithRow(row));
        QVERIFY(payload);
        const OpportunityRow &decoded = payload->rows.first();
        // The score went in as the integer 3 and is read as a double, so whole scores need no
        // decimal point in the JSON.
        QCOMPARE(decoded.score, 3.0);
        // The 12.0 put in above comes out as the integer 12, not merely as an accepted number.
        QCOMPARE(decoded.rank, std::optional<qint64>(12));
        QCOMPARE(decoded.shownRank(), std::optional<qint64>(12));
        QCOMPARE(decoded.rivals.size(), 3);
        QCOMPARE(decoded.rivalsToBeat().size(), 2); // the rival at #5 is not one to beat
        QCOMPARE(decoded.demand->prefix, std::optional<QString>(QStringLiteral("hab")));
        QCOMPARE(payload->ranksCheckedAt, std::optional<QString>(QStringLiteral("2026-03-06T07:00:00Z")));
        QCOMPARE(payload->moves.first().passedBy.first().pos, 4);
    }

    void demandLevels_data()
    {
        QTest::addColumn<QJsonObject>("demand");
        QTest::addColumn<std::optional<qint64>>("level");
        // A level in the JSON goes before the one worked out from `typedPct`: 90 lies beyond the
        // 81 that gives 2 below, yet the result is the given 4.
        QTest::newRow("service level wins") << oppJson(R"({"typedPct":90,"level":4})") << std::optional<qint64>(4);
        // The less of the term had to be typed, the higher the level. 40 still gives 5 and 41
        // already gives 4, so the limit belongs to the higher level; 61 and 81 are in levels 3 and
        // 2.
        QTest::newRow("40 typed") << oppJson(R"({"typedPct":40})") << std::optional<qint64>(5);
        QTest::newRow("41 typed") << oppJson(R"({"typedPct":41})") << std::optional<qint64>(4);
        QTest::newRow("61 typed") << oppJson(R"({"typedPct":61})") << std::optional<qint64>(3);
        QTest::newRow("81 typed") << oppJson(R"({"typedPct":81})") << std::optional<qint64>(2);
        // With neither a level nor a typed share the result is empty and not 0, so unknown demand
        // stays apart from low demand.
        QTest::newRow("neither") << oppJson(R"({"prefix":"x"})") << std::optional<qint64>();
    }

    void demandLevels()
    {
        QFETCH(QJsonObject, demand);
        QFETCH(std::optional<qint64>, level);
        const auto decoded = decodeJson<OpportunityRow::Demand>(QJsonValue(demand));
        QVERIFY(decoded);
        QCOMPARE(demandLevel(*decoded), level);
    }
};

VELMORA_TEST_MAIN(tst_OpportunitiesData)
#include "tst_OpportunitiesData.moc"
