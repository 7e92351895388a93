/*
 * Checks how the rankings payload is decoded from JSON and how its score map and an app id are
 * applied to the rows. Small builders make one full payload and copies with a single member
 * changed, which go through the decoder either expecting success or looking at the error. Faults
 * come in two grades: some reject the payload, while a bad compare block or score map is only left
 * out. The later tests build rows directly and compare whole values, so that an unintended change
 * elsewhere in the data also fails.
 */
#include "pages/rankings/RankingsData.h"
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>

using namespace velmora;
using velmora::ranks::RankCompareData;
using velmora::rankings::RankingsData;
using velmora::search::SearchScore;

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a literal shows up
// later as missing members.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject compareBlock()
{
    // The ranks entry for k1 has a null before, a search without a rank at the baseline, while its
    // move climbs from 9 to 4. Only the second option carries a release day, and tests reach it by
    // index.
    return object(R"({"latest":"2026-03-10","now":{"from":"2026-03-04","to":"2026-03-10"},
        "options":[{"key":"day","label":"Yesterday","kind":"span"},
                   {"key":"r1","label":"Before 2.0","kind":"release","released":"2026-02-01"}],
        "moves":{"compared":2,"climbed":1,"slipped":0,
                 "allClimbing":[{"keywordId":"k1","term":"Habit","before":9,"after":4}],"allSlipping":[]},
        "ranks":{"k1":{"before":null,"after":4}},"appIdByKeyword":{"k1":"a1"}})");
}

// Two searches; "Habit Tracker" has a score of its own and one in the top-level map.
QJsonObject rankingsJson()
{
    // Several gaps are deliberate: the first row has a null rank on March 10 and no key for March
    // 11, "counted" is given only on the second row and "starred" only on the first, and "Streaks"
    // is a capitalised key in the score map.
    QJsonObject payload = object(R"({"dates":["2026-03-09","2026-03-10","2026-03-11"],
        "rows":[{"keywordId":"k1","term":"Habit Tracker","starred":true,"ranksByDate":{"2026-03-09":4,"2026-03-10":null},
                 "trend":"Climbing","currentRank":4,"delta":-2,"score":{"demand":2}},
                {"keywordId":"k2","term":"streaks","ranksByDate":{},"counted":false,"appId":"old"}],
        "eventsByDate":{"2026-03-10":{"eventDate":"2026-03-10","changeTypes":["description","price"],
            "diff":{"before":{"description":"Old","price":1234.5},"after":{"description":{"x":1},"price":true}}}},
        "postsByDate":{"2026-03-09":[{"id":"p1","platform":"tiktok","title":"Launch","views":900}]},
        "competitors":[{"id":"c1","name":"Rival"}],"selectedCompetitor":{"id":"c1","name":"Rival"},
        "countries":{"home":"us","extras":["gb"],"current":"us"},
        "scores":{"habit tracker":{"demand":5,"difficulty":"Hard"},"Streaks":{"demand":1}}})");
    payload.insert(QStringLiteral("compare"), compareBlock());
    return payload;
}

using test::with;

QJsonObject withFirstRow(const QString &key, const QJsonValue &value)
{
    // JSON values are copied on reading, so the changed row has to be put back into the array and
    // the array back into the payload for the edit to count.
    QJsonObject payload = rankingsJson();
    QJsonArray rows = payload.value(QStringLiteral("rows")).toArray();
    rows.replace(0, with(rows.at(0).toObject(), key, value));
    payload.insert(QStringLiteral("rows"), rows);
    return payload;
}

QJsonValue json(const char *text)
{
    // The text is wrapped in an array because a document starts with an array or an object; "42"
    // is parsed as [42] and its first element returned.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// For payloads that are meant to decode. Tests of bad ones call decodeJson themselves, because
// they need the error.
RankingsData decoded(const QJsonObject &payload)
{
    return test::loadFixture<RankingsData>(QJsonValue(payload));
}

RankingsData::Row row(const QString &term, std::optional<SearchScore> score, std::optional<QString> appId = {})
{
    // The term doubles as keyword id and the row has a single rank, 3 on March 10, so rows differ
    // only in what the caller passes.
    RankingsData::Row r;
    r.keywordId = term;
    r.term = term;
    r.ranksByDate.insert(QStringLiteral("2026-03-10"), 3);
    r.score = score;
    r.appId = appId;
    return r;
}

// The difficulty is fixed to "Easy", whereas the payload's map says "Hard" for "habit tracker", so
// a score shows where it came from.
SearchScore score(qint64 demand)
{
    return SearchScore { demand, QStringLiteral("Easy") };
}

} // namespace

using ScoreMap = std::optional<QMap<QString, SearchScore>>;
using OptionalScore = std::optional<SearchScore>;
// Makes these types usable as test columns. The aliases are needed because the comma inside the
// map type would be read as a separator between macro arguments.
Q_DECLARE_METATYPE(ScoreMap)
Q_DECLARE_METATYPE(OptionalScore)
#include "support/OptionalInt64MetaType.h"
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_RankingsData : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Numbers are expected as text with US grouping, as in
    // "1,234.5", so the locale must not come from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void decodesFullPayload()
    {
        const RankingsData data = decoded(rankingsJson());
        QCOMPARE(data.dates.size(), 3);
        QCOMPARE(data.rows.size(), 2);

        const RankingsData::Row &first = data.rows.at(0);
        // The first row says nothing about being counted and reads as counted; the second says
        // nothing about a star and reads as not starred.
        QVERIFY(first.isStarred());
        QVERIFY(first.isCounted());
        // A null rank is kept as a key without a rank; a date the map lacks stays missing.
        QCOMPARE(first.ranksByDate.value(QStringLiteral("2026-03-09")), std::optional<qint64>(4));
        QVERIFY(first.ranksByDate.contains(QStringLiteral("2026-03-10")));
        QVERIFY(!first.ranksByDate.value(QStringLiteral("2026-03-10")).has_value());
        QVERIFY(!first.ranksByDate.contains(QStringLiteral("2026-03-11")));
        // Decoding keeps the row's own demand of 2 although the map has 5 for the same term. The
        // two are brought together only by applyingScores().
        QCOMPARE(first.score, OptionalScore(SearchScore { 2, std::nullopt }));
        QVERIFY(!data.rows.at(1).isStarred());
        QVERIFY(!data.rows.at(1).isCounted());

        const auto &event = data.eventsByDate->value(QStringLiteral("2026-03-10"));
        QCOMPARE(event.changeTypes, QStringList({ QStringLiteral("description"), QStringLiteral("price") }));
        // A number in a diff is turned into display text with grouping, so 1234.5 reads "1,234.5".
        QCOMPARE(event.diff->before->value(QStringLiteral("price")).text, QStringLiteral("1,234.5"));
        QCOMPARE(event.diff->before->value(QStringLiteral("description")).text, QStringLiteral("Old"));
        // Values that are neither text nor numbers stay in the map, without text.
        QVERIFY(event.diff->after->contains(QStringLiteral("description")));
        QVERIFY(!event.diff->after->value(QStringLiteral("price")).text);

        QCOMPARE(data.postsByDate->value(QStringLiteral("2026-03-09")).at(0).views, std::optional<qint64>(900));
        QCOMPARE(data.selectedCompetitor, data.competitors->value(0));
        QCOMPARE(data.countries->extras, QStringList({ QStringLiteral("gb") }));
        QVERIFY(data.compare);
        QCOMPARE(data.compare->options.at(1).released, std::optional<QString>(QStringLiteral("2026-02-01")));
        QCOMPARE(data.compare->moves.allClimbing.at(0).after, std::optional<qint64>(4));
        QCOMPARE(data.scores->size(), 2);
    }

    void payloadFaults_data()
    {
        // The first flag says whether the payload decodes at all, the other two whether compare
        // and scores survived. Where it does not decode, the last two are not looked at.
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasCompare");
        QTest::addColumn<bool>("hasScores");

        const QJsonValue gone;
        // The least that is accepted. The list of dates may be empty, but it has to be there.
        QTest::newRow("dates and rows only")
            << object(R"({"dates":[],"rows":[{"keywordId":"k","term":"t","ranksByDate":{}}]})") << true << false << false;
        QTest::newRow("no dates") << with(rankingsJson(), QStringLiteral("dates"), gone) << false << false << false;
        QTest::newRow("no rows") << with(rankingsJson(), QStringLiteral("rows"), gone) << false << false << false;
        QTest::newRow("row without keywordId") << withFirstRow(QStringLiteral("keywordId"), gone) << false << false << false;
        QTest::newRow("row without term") << withFirstRow(QStringLiteral("term"), gone) << false << false << false;
        QTest::newRow("row without ranksByDate") << withFirstRow(QStringLiteral("ranksByDate"), gone) << false << false << false;
        // The rank is the string "4". It is not converted to a number, and one such rank rejects
        // the whole payload.
        QTest::newRow("rank of the wrong type") << withFirstRow(QStringLiteral("ranksByDate"), json(R"({"2026-03-09":"4"})"))
                                                << false << false << false;
        // Optional means the member may be absent, not that it may hold anything: text where a
        // boolean belongs fails the payload.
        QTest::newRow("optional row member of the wrong type") << withFirstRow(QStringLiteral("starred"), json("\"yes\""))
                                                              << false << false << false;
        QTest::newRow("competitors as an object") << with(rankingsJson(), QStringLiteral("competitors"), QJsonObject {})
                                                  << false << false << false;
        // Null in an optional member is accepted, and the neighbouring compare and scores are
        // still decoded.
        QTest::newRow("null optional members")
            << with(with(rankingsJson(), QStringLiteral("countries"), QJsonValue::Null), QStringLiteral("eventsByDate"), QJsonValue::Null)
            << true << true << true;
        QTest::newRow("compare without moves")
            << with(rankingsJson(), QStringLiteral("compare"), with(compareBlock(), QStringLiteral("moves"), gone)) << true << false << true;
        // One incomplete entry in a list of moves costs the whole compare block, but the rows and
        // the scores are kept.
        QTest::newRow("compare with a bad move")
            << with(rankingsJson(), QStringLiteral("compare"),
                    with(compareBlock(), QStringLiteral("moves"),
                         json(R"({"compared":1,"climbed":1,"slipped":0,"allClimbing":[{"term":"x"}],"allSlipping":[]})")))
            << true << false << true;
        QTest::newRow("scores as an array") << with(rankingsJson(), QStringLiteral("scores"), QJsonArray { 1 }) << true << true << false;
        // As with compare, a single bad entry drops the whole map and not just that entry.
        QTest::newRow("a score of the wrong type")
            << with(rankingsJson(), QStringLiteral("scores"), json(R"({"a":{"demand":"high"}})")) << true << true << false;
    }

    void payloadFaults()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(bool, decodes);
        QFETCH(bool, hasCompare);
        QFETCH(bool, hasScores);

        const auto data = decodeJson<RankingsData>(QJsonValue(payload));
        QCOMPARE(bool(data), decodes);
        if (!decodes) {
            // The error's path starts at the root, "$.", and leads to a member. There is no
            // decoded value in this case, so the test has to end here.
            QVERIFY(data.error().path.startsWith(QStringLiteral("$.")));
            return;
        }
        QCOMPARE(data->compare.has_value(), hasCompare);
        QCOMPARE(data->scores.has_value(), hasScores);
        QCOMPARE(data->rows.isEmpty(), false);
    }

    void missingOptionalMembersAreAbsent()
    {
        const RankingsData data = decoded(object(R"({"dates":["2026-03-10"],"rows":[{"keywordId":"k","term":"t","ranksByDate":{}}]})"));
        QVERIFY(!data.eventsByDate && !data.postsByDate && !data.competitors && !data.selectedCompetitor);
        QVERIFY(!data.countries && !data.compare && !data.scores);
        const RankingsData::Row &only = data.rows.at(0);
        // Absent members must stay without a value instead of becoming 0, false or an empty text,
        // so that callers can tell "not sent" from a real figure.
        QVERIFY(!only.competitorRanksByDate && !only.trend && !only.gap && !only.currentRank && !only.delta);
        QVERIFY(!only.appId && !only.score && !only.starred && !only.counted);
        // The default is applied by isCounted() and not stored: the member itself is still unset
        // in the check above.
        QVERIFY(only.isCounted());
    }

    void compareView()
    {
        QVERIFY(decodeJson<RankCompareData>(QJsonValue(compareBlock())));
        const auto withoutMoves = decodeJson<RankCompareData>(QJsonValue(with(compareBlock(), QStringLiteral("moves"), QJsonValue())));
        QVERIFY(!withoutMoves);
        // The path is relative to the value being decoded. The block is the root here, so moves
        // sits directly under "$".
        QCOMPARE(withoutMoves.error().path, QStringLiteral("$.moves"));
        QVERIFY(!decodeJson<RankCompareData>(QJsonValue(with(compareBlock(), QStringLiteral("options"), QJsonValue()))));

        RankCompareData::Option a = decodeJson<RankCompareData>(QJsonValue(compareBlock()))->options.at(1);
        // The copy differs from the original in its release day alone, so the inequality shows
        // that the comparison takes that member into account.
        RankCompareData::Option b = a;
        b.released = QStringLiteral("2026-02-02");
        QVERIFY(a != b);
    }

    void comparePair_data()
    {
        // The baseline has three states: no "before" key means it is unknown, null means the
        // search was unranked then, and a number is its rank. A plain optional would merge the
        // first two.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("baselineKnown");
        QTest::addColumn<std::optional<qint64>>("before");
        QTest::addColumn<std::optional<qint64>>("after");

        QTest::newRow("empty") << QByteArray("{}") << false << std::optional<qint64>() << std::optional<qint64>();
        QTest::newRow("unranked at the baseline") << QByteArray(R"({"before":null,"after":12})") << true
                                                  << std::optional<qint64>() << std::optional<qint64>(12);
        // A missing "after" simply reads as no rank; unlike "before", it has no separate unknown
        // state.
        QTest::newRow("dropped out") << QByteArray(R"({"before":3})") << true << std::optional<qint64>(3)
                                     << std::optional<qint64>();
    }

    void comparePair()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, baselineKnown);
        QFETCH(std::optional<qint64>, before);
        QFETCH(std::optional<qint64>, after);

        const auto pair = decodeJson<RankCompareData::Pair>(body);
        QVERIFY(pair);
        QCOMPARE(pair->before.has_value(), baselineKnown);
        // The outer optional may be dereferenced only when the key was present. What it holds is
        // itself an optional, empty for an unranked search.
        if (baselineKnown)
            QCOMPARE(*pair->before, before);
        QCOMPARE(pair->after, after);
    }

    void looseText_data()
    {
        // Text is expected for strings and numbers only; the other kinds have to decode without an
        // error and give none.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<QString>>("text");

        QTest::newRow("string") << json("\"New notes\"") << std::optional<QString>(QStringLiteral("New notes"));
        QTest::newRow("whole number") << json("42") << std::optional<QString>(QStringLiteral("42"));
        QTest::newRow("fraction, grouped") << json("1234.5") << std::optional<QString>(QStringLiteral("1,234.5"));
        QTest::newRow("boolean") << json("true") << std::optional<QString>();
        QTest::newRow("null") << json("null") << std::optional<QString>();
        QTest::newRow("array") << json("[1]") << std::optional<QString>();
    }

    void looseText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(std::optional<QString>, text);

        const auto loose = decodeJson<RankingsData::Loose>(value);
        // Success is checked apart from the text, because a value without text is still a valid
        // one and must not fail the diff it belongs to.
        QVERIFY(loose);
        QCOMPARE(loose->text, text);
    }

    void applyingScores_data()
    {
        QTest::addColumn<ScoreMap>("scores");
        QTest::addColumn<QString>("term");
        QTest::addColumn<OptionalScore>("ownScore");
        QTest::addColumn<OptionalScore>("expected");

        // One key is in lower case and one is capitalised, because a row's term is lower-cased
        // before the lookup while the keys are taken as they are.
        QMap<QString, SearchScore> map { { QStringLiteral("habit tracker"), score(5) }, { QStringLiteral("Streaks"), score(1) } };
        QTest::newRow("no map keeps the row") << ScoreMap() << QStringLiteral("habit tracker") << OptionalScore(score(2))
                                              << OptionalScore(score(2));
        QTest::newRow("empty map keeps the row") << ScoreMap(QMap<QString, SearchScore>()) << QStringLiteral("habit tracker")
                                                 << OptionalScore(score(2)) << OptionalScore(score(2));
        // "Habit TRACKER" becomes "habit tracker" and finds demand 5, which replaces the row's own
        // 2: on a match the map wins.
        QTest::newRow("term matched after lower-casing") << ScoreMap(map) << QStringLiteral("Habit TRACKER")
                                                         << OptionalScore(score(2)) << OptionalScore(score(5));
        QTest::newRow("match fills an absent score") << ScoreMap(map) << QStringLiteral("habit tracker") << OptionalScore()
                                                     << OptionalScore(score(5));
        // The term is looked up as "streaks", which is not the key "Streaks", so the score stays
        // absent even though the two spellings look alike.
        QTest::newRow("capitalised key never matches") << ScoreMap(map) << QStringLiteral("Streaks") << OptionalScore()
                                                       << OptionalScore();
        QTest::newRow("unknown term keeps its score") << ScoreMap(map) << QStringLiteral("sleep") << OptionalScore(score(3))
                                                      << OptionalScore(score(3));
    }

    void applyingScores()
    {
        QFETCH(ScoreMap, scores);
        QFETCH(QString, term);
        QFETCH(OptionalScore, ownScore);
        QFETCH(OptionalScore, expected);

        RankingsData data;
        data.dates = { QStringLiteral("2026-03-10") };
        // The row under test comes second, behind one whose term is not in the map, so a score
        // applied to the wrong row would be noticed.
        data.rows = { row(QStringLiteral("other"), score(4)), row(term, ownScore) };
        data.scores = scores;

        const RankingsData applied = data.applyingScores();
        QCOMPARE(applied.rows.at(1).score, expected);
        // Nothing but the matched row's score changes: the map stays, other rows and their order stay.
        RankingsData rest = applied;
        // Puts back the one change that is allowed, so that a single comparison of the whole value
        // covers everything else.
        rest.rows[1].score = ownScore;
        QVERIFY(rest == data);
    }

    void withAppId_data()
    {
        QTest::addColumn<QList<RankingsData::Row>>("rows");

        QTest::newRow("no rows") << QList<RankingsData::Row>();
        QTest::newRow("rows without an app") << QList<RankingsData::Row> { row(QStringLiteral("sleep"), score(1)),
                                                                             row(QStringLiteral("habit tracker"), std::nullopt) };
        // These rows already belong to another app, and tagging has to overwrite that id instead
        // of only filling empty ones.
        QTest::newRow("rows of another app")
            << QList<RankingsData::Row> { row(QStringLiteral("sleep"), score(1), QStringLiteral("other")),
                                          row(QStringLiteral("Habit Tracker"), std::nullopt, QStringLiteral("other")) };
    }

    void withAppId()
    {
        QFETCH(QList<RankingsData::Row>, rows);

        RankingsData data = decoded(rankingsJson());
        // Only the rows are swapped. The decoded score map stays, and so there is something for
        // the tagging to apply.
        data.rows = rows;

        const RankingsData tagged = data.withAppId(QStringLiteral("a1"));
        // Tagging is expected to equal applying the scores and then setting the app id on each
        // row, so the expected value is built in those two steps.
        RankingsData expected = data.applyingScores();
        QCOMPARE(tagged.rows.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(tagged.rows.at(i).appId, std::optional<QString>(QStringLiteral("a1")));
            QCOMPARE(tagged.rows.at(i).keywordId, rows.at(i).keywordId);
            expected.rows[i].appId = QStringLiteral("a1");
        }
        QVERIFY(tagged == expected);
        // The last row of each case is the tracked "habit tracker", which the payload's map scores.
        if (!rows.isEmpty())
            QCOMPARE(tagged.rows.last().score, OptionalScore(SearchScore { 5, QStringLiteral("Hard") }));
    }
};

// The tests handle plain data and no widgets, so they can run without a GUI application.
VELMORA_TEST_GUILESS_MAIN(tst_RankingsData)
#include "tst_RankingsData.moc"
