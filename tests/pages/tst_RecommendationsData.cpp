/*
 * Checks how JSON turns into a RecommendationsPayload, a DraftOutcome or a StaleHead, and how
 * decoded angles turn into keys and outlook lines. The shape rows take a fresh fixture, change one
 * part of it through an Edit, encode it to bytes and decode it again, so a failing row names the
 * rule that moved. The Edit travels in the row as data and runs only in the test body. Which
 * faults sink the whole payload and which merely drop an optional part is the contract these rows
 * fix.
 */
#include "pages/recommendations/RecommendationsPayload.h"
#include "RecommendationsFixture.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::recommendations;
using namespace velmora::test;

namespace {

using Edit = std::function<void(QJsonObject &)>;

// Builds the fixture anew on each call, so an edit made for one row cannot reach the next.
QJsonObject recEdited(const Edit &edit)
{
    QJsonObject payload = recommendationsFixture();
    edit(payload);
    return payload;
}

// Edits the first angle (or its first field) of the fixture.
Edit recFirstAngle(std::function<void(QJsonObject &)> edit)
{
    // The edit is captured by value because it runs later, from the row's data, when this function
    // has long returned.
    return [edit](QJsonObject &payload) {
        // Qt's JSON arrays and objects are values, so what is taken out here is a copy. The edited
        // angle has to go back into the array and the array back into the payload; without either
        // step the edit would be lost.
        QJsonArray angles = payload.value(QStringLiteral("angles")).toArray();
        QJsonObject angle = angles.at(0).toObject();
        edit(angle);
        angles.replace(0, angle);
        payload.insert(QStringLiteral("angles"), angles);
    };
}

Edit recFirstField(std::function<void(QJsonObject &)> edit)
{
    // Works one level further in: the field goes back into its angle here, and recFirstAngle then
    // puts that angle back into the payload.
    return recFirstAngle([edit](QJsonObject &angle) {
        QJsonArray fields = angle.value(QStringLiteral("fields")).toArray();
        QJsonObject field = fields.at(0).toObject();
        edit(field);
        fields.replace(0, field);
        angle.insert(QStringLiteral("fields"), fields);
    });
}

// Only the pointer to the key is captured, not its characters, so the key must live as long as the
// row does, as a string literal does.
Edit recSet(const char *key, QJsonValue value)
{
    return [key, value](QJsonObject &o) { o.insert(QLatin1String(key), value); };
}

// A removed key is not the same as a null one: a row that needs a null inserts QJsonValue::Null
// instead.
Edit recRemove(const char *key)
{
    return [key](QJsonObject &o) { o.remove(QLatin1String(key)); };
}

// Sets just the parts the key and outlook tests read and leaves the rest at their defaults. No
// outlook and an empty outlook are different inputs here, which is why it is an optional list.
RecommendationsPayload::Angle recAngle(std::optional<QString> phrase, QStringList expect,
                                       std::optional<QList<RecommendationsPayload::Outlook>> outlook)
{
    RecommendationsPayload::Angle angle;
    angle.phrase = std::move(phrase);
    angle.expect = std::move(expect);
    angle.outlook = std::move(outlook);
    return angle;
}

} // namespace

// Lets a std::function travel in the QVariant behind a test row. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(Edit)

class tst_RecommendationsData final : public QObject
{
    Q_OBJECT

private slots:
    void fixtureDecodes()
    {
        const auto payload = decodeJson<RecommendationsPayload>(recommendationsBytes(recommendationsFixture()));
        // The message may be worked out even when the check passes, so error() is asked for only
        // when there is no value.
        QVERIFY2(payload, payload ? "" : qPrintable(payload.error().text()));
        QCOMPARE(payload->angles.size(), 3);
        // The space at the end belongs to the phrase and survives decoding; the angle's key is
        // built from it as it stands.
        QCOMPARE(payload->angles.at(1).phrase, std::optional<QString>(QStringLiteral("Routine Planner ")));
        QCOMPARE(payload->angles.at(0).shortName, QStringLiteral("Habit tracker"));
        // Absent, not empty: an angle like this one falls back to its expect lines.
        QVERIFY(!payload->angles.at(2).outlook);
        QCOMPARE(payload->keywordCount, 24);
        QCOMPARE(payload->drafts.size(), 2);
        QCOMPARE(payload->drafts.value(QStringLiteral("lead:habit tracker")).current, false);
        QCOMPARE(payload->drafts.value(QStringLiteral("lead:habit tracker")).draft.trimmed.size(), 1);
        QVERIFY(payload->scores);
        QCOMPARE(payload->scores->value(QStringLiteral("habit tracker")).difficulty, std::optional<QString>(QStringLiteral("Hard")));
        QVERIFY(!payload->scores->value(QStringLiteral("streaks")).difficulty);
    }

    void shapes_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("decodes");
        // Read only for rows that decode; the value in the other rows has no effect.
        QTest::addColumn<bool>("hasScores");

        // The top-level keys removed one at a time with a false result are required, and losing
        // one fails the whole payload. For drafts an empty object is enough.
        QTest::newRow("fixes missing") << recRemove("fixes") << false << true;
        QTest::newRow("drafts missing") << recRemove("drafts") << false << true;
        QTest::newRow("drafts empty") << recSet("drafts", QJsonObject{}) << true << true;
        QTest::newRow("angles missing") << recRemove("angles") << false << true;
        QTest::newRow("keywordCount missing") << recRemove("keywordCount") << false << true;
        // JSON has one number type, so a count arrives as a double. 12.0 is whole and accepted,
        // while 12.5 is refused instead of being cut to 12.
        QTest::newRow("keywordCount 12.5") << recSet("keywordCount", 12.5) << false << true;
        QTest::newRow("keywordCount 12.0") << recSet("keywordCount", 12.0) << true << true;
        // These three may be absent together. The next row shows that optional does not mean
        // loose: a brand that is there with the wrong type still fails.
        QTest::newRow("considered, brand and ranksCheckedAt missing") << Edit([](QJsonObject &o) {
            o.remove(QStringLiteral("considered"));
            o.remove(QStringLiteral("brand"));
            o.remove(QStringLiteral("ranksCheckedAt"));
        }) << true << true;
        QTest::newRow("brand a number") << recSet("brand", 3) << false << true;
        // Scores are the lenient part: a wrong type or a null leaves them unset and the rest of
        // the payload still decodes.
        QTest::newRow("scores a string") << recSet("scores", QStringLiteral("none")) << true << false;
        QTest::newRow("scores a number") << recSet("scores", 7) << true << false;
        // One bad entry takes all the scores with it; the result is no scores at all, not an empty
        // set of them.
        QTest::newRow("scores with a bad entry")
            << recSet("scores", QJsonObject{{QStringLiteral("a"), QJsonObject{{QStringLiteral("demand"), QStringLiteral("high")}}}})
            << true << false;
        QTest::newRow("scores null") << recSet("scores", QJsonValue::Null) << true << false;
        // A bad angle is not skipped: one without a required key fails the payload around it.
        QTest::newRow("angle without name") << recFirstAngle([](QJsonObject &a) { a.remove(QStringLiteral("name")); }) << false << true;
        QTest::newRow("angle without short") << recFirstAngle([](QJsonObject &a) { a.remove(QStringLiteral("short")); }) << false << true;
        // Null does not stand for false here, although a null phrase or a null current text is
        // accepted elsewhere.
        QTest::newRow("angle recommended null")
            << recFirstAngle([](QJsonObject &a) { a.insert(QStringLiteral("recommended"), QJsonValue::Null); }) << false << true;
        // Unlike scores, an outlook that is present but malformed is an error, both as a whole and
        // in a single line.
        QTest::newRow("outlook a string") << recFirstAngle([](QJsonObject &a) { a.insert(QStringLiteral("outlook"), QStringLiteral("x")); })
                                          << false << true;
        QTest::newRow("outlook line without text")
            << recFirstAngle([](QJsonObject &a) { a.insert(QStringLiteral("outlook"), QJsonArray{QJsonObject{{QStringLiteral("tone"), QStringLiteral("down")}}}); })
            << false << true;
        QTest::newRow("field without suggested") << recFirstField([](QJsonObject &f) { f.remove(QStringLiteral("suggested")); }) << false << true;
        // Null means the field has no live text, which is a valid state; FieldChange then says
        // that it is not set.
        QTest::newRow("field current null") << recFirstField([](QJsonObject &f) { f.insert(QStringLiteral("current"), QJsonValue::Null); }) << true << true;
        QTest::newRow("field word without change")
            << recFirstField([](QJsonObject &f) { f.insert(QStringLiteral("words"), QJsonArray{QJsonObject{{QStringLiteral("word"), QStringLiteral("w")}}}); })
            << false << true;
        QTest::newRow("fix without tag") << recSet("fixes", QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("t")}}}) << false << true;
        QTest::newRow("saved draft without current")
            << recSet("drafts", QJsonObject{{QStringLiteral("keep"), QJsonObject{{QStringLiteral("draft"), draftJson(QStringLiteral("n"))}}}})
            << false << true;
        // The draft is spelled out by hand so that trimmed can be left out of it.
        QTest::newRow("saved draft without trimmed") << recSet("drafts", QJsonObject{{QStringLiteral("keep"), QJsonObject{{QStringLiteral("current"), true},
            {QStringLiteral("draft"), QJsonObject{{QStringLiteral("name"), QStringLiteral("n")}, {QStringLiteral("subtitle"), QStringLiteral("s")},
                                                  {QStringLiteral("keywords"), QStringLiteral("k")}, {QStringLiteral("why"), QJsonObject{}}}}}}})
            << false << true;
        QTest::newRow("a top-level array") << Edit([](QJsonObject &o) { o = QJsonObject{}; }) << false << false;
    }

    // The edit is applied here, and the scores are looked at only after a successful decode, since
    // a failed result holds no payload to read.
    void shapes()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, decodes);
        QFETCH(bool, hasScores);
        const auto payload = decodeJson<RecommendationsPayload>(recommendationsBytes(recEdited(edit)));
        QCOMPARE(bool(payload), decodes);
        if (payload)
            QCOMPARE(payload->scores.has_value(), hasScores);
    }

    void angleKeys_data()
    {
        QTest::addColumn<std::optional<QString>>("phrase");
        QTest::addColumn<QString>("key");
        // The key is "lead:" followed by the phrase untouched, so " Habit Tracker " keeps both
        // spaces and its capitals. Tidying the phrase would part an angle from a draft saved under
        // its key.
        QTest::newRow("phrase kept exactly") << std::optional<QString>(QStringLiteral(" Habit Tracker ")) << QStringLiteral("lead: Habit Tracker ");
        // The optional holds a string, even though it is an empty one, so this is still a lead.
        // Only an absent phrase gives "keep".
        QTest::newRow("empty phrase") << std::optional<QString>(QString()) << QStringLiteral("lead:");
        QTest::newRow("no phrase") << std::optional<QString>() << QStringLiteral("keep");
    }

    void angleKeys()
    {
        QFETCH(std::optional<QString>, phrase);
        QFETCH(QString, key);
        QCOMPARE(angleKey(recAngle(phrase, {}, std::nullopt)), key);
    }

    // Angles that share a key each get one of their own, in order, the first keeping the plain key. A
    // hundred thousand angles of one key stay cheap only while a repeat's key costs no search over the
    // keys before it; otherwise the test runs past its time limit.
    void optionKeysAreDistinct_data()
    {
        QTest::addColumn<int>("times");
        QTest::newRow("2,000 times") << 2000;
        QTest::newRow("100,000 times") << 100000;
    }
    void optionKeysAreDistinct()
    {
        QFETCH(int, times);
        RecommendationsPayload data;
        const auto keep = recAngle(std::nullopt, {}, std::nullopt);
        const auto lead = recAngle(QStringLiteral("habit"), {}, std::nullopt);
        // Room for the lead before the loop, the repeats, and the look-alike phrase after it,
        // hence two more than times.
        data.angles.reserve(times + 2);
        data.angles.append(lead);
        // Even steps add keep and odd ones lead, so the second angle is the first keep. With 2,000
        // times that makes 1,000 keeps and 1,001 leads before the last angle.
        for (int i = 0; i < times; ++i)
            data.angles.append(i % 2 ? lead : keep);
        // A phrase that reads like a repeat's key.
        data.angles.append(recAngle(QStringLiteral("habit#2"), {}, std::nullopt));
        // The last angle's plain key is "lead:habit#2", which a repeat of "lead:habit" may already
        // have taken, so suffixing repeats is not enough to keep the keys apart.
        const QStringList keys = optionKeys(data);
        QCOMPARE(keys.size(), data.angles.size());
        QCOMPARE(keys.first(), QStringLiteral("lead:habit"));
        QCOMPARE(keys.at(1), QStringLiteral("keep"));
        // A set drops duplicates, so equal sizes mean that no key came out twice.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        // A repeat may only add to the end of its angle's plain key. The exact suffix is left
        // open.
        for (qsizetype i = 0; i < keys.size(); ++i)
            QVERIFY2(keys.at(i).startsWith(angleKey(data.angles.at(i))), qPrintable(keys.at(i)));
    }

    // A JSON null reads as no phrase, not as an empty one, which would have given "lead:".
    void nullPhraseIsKeep()
    {
        const auto payload = decodeJson<RecommendationsPayload>(recommendationsBytes(
            recEdited(recFirstAngle([](QJsonObject &a) { a.insert(QStringLiteral("phrase"), QJsonValue::Null); }))));
        QVERIFY(payload);
        QCOMPARE(angleKey(payload->angles.first()), QStringLiteral("keep"));
    }

    void outlookReplacesExpect()
    {
        const QStringList expect{QStringLiteral("one"), QStringLiteral("two")};
        // An empty outlook still wins: no lines at all.
        QVERIFY(outlookLines(recAngle(std::nullopt, expect, QList<RecommendationsPayload::Outlook>{})).isEmpty());
        // Without an outlook each expect string becomes a line of its own, in order and with no
        // tone.
        const QList<OutlookLine> lines = outlookLines(recAngle(std::nullopt, expect, std::nullopt));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).text, QStringLiteral("two"));
        QVERIFY(!lines.at(0).tone);
        // One outlook line stands in for both expect lines; the two sources are not joined.
        const QList<OutlookLine> toned =
            outlookLines(recAngle(std::nullopt, expect, QList<RecommendationsPayload::Outlook>{{QStringLiteral("x"), QStringLiteral("down")}}));
        QCOMPARE(toned.size(), 1);
        QCOMPARE(toned.first().tone, std::optional<QString>(QStringLiteral("down")));
    }

    // A draft has succeeded only when ok is true and a draft came with it. A reply that lacks
    // either still decodes, so it can be told apart from one that cannot be read.
    void draftOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("succeeded");
        const QByteArray draft = QJsonDocument(draftJson(QStringLiteral("n"))).toJson(QJsonDocument::Compact);
        QTest::newRow("ok with draft") << (R"({"ok":true,"draft":)" + draft + "}") << true << true;
        QTest::newRow("ok without draft") << QByteArray(R"({"ok":true,"message":"busy"})") << true << false;
        QTest::newRow("not ok with draft") << (R"({"ok":false,"draft":)" + draft + "}") << true << false;
        // A null draft counts as no draft, so ok alone does not make this a success.
        QTest::newRow("draft null") << QByteArray(R"({"ok":true,"draft":null})") << true << false;
        // ok is required and has to be a boolean; a draft on its own does not imply it.
        QTest::newRow("no ok") << (R"({"draft":)" + draft + "}") << false << false;
        QTest::newRow("ok a string") << QByteArray(R"({"ok":"yes"})") << false << false;
        QTest::newRow("message a number") << QByteArray(R"({"ok":false,"message":4})") << false << false;
        QTest::newRow("null data") << QByteArray("null") << false << false;
    }

    void draftOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(bool, succeeded);
        const auto outcome = decodeJson<DraftOutcome>(json);
        QCOMPARE(bool(outcome), decodes);
        if (outcome)
            QCOMPARE(outcome->succeeded(), succeeded);
    }

    void staleHeads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("stale");
        QTest::newRow("stale with savedOn") << QByteArray(R"({"sources":[],"keywordsStale":{"version":"2.1","liveOn":"2026-11-02","savedOn":"2026-10-01"}})")
                                            << true << true;
        // savedOn and sources may both be missing; version may not, as a later row shows.
        QTest::newRow("stale without savedOn") << QByteArray(R"({"keywordsStale":{"version":"2.1","liveOn":"2026-11-02"}})") << true << true;
        QTest::newRow("no keywordsStale") << QByteArray(R"({"sources":[]})") << true << false;
        // Null reads like a missing key: the head decodes and nothing is stale.
        QTest::newRow("keywordsStale null") << QByteArray(R"({"keywordsStale":null})") << true << false;
        // An incomplete notice fails the whole head instead of passing for one that is not stale.
        QTest::newRow("stale without version") << QByteArray(R"({"keywordsStale":{"liveOn":"2026-11-02"}})") << false << false;
        QTest::newRow("not an object") << QByteArray("[]") << false << false;
    }

    void staleHeads()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(bool, stale);
        const auto head = decodeJson<StaleHead>(json);
        QCOMPARE(bool(head), decodes);
        if (head)
            QCOMPARE(head->keywordsStale.has_value(), stale);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_RecommendationsData)
#include "tst_RecommendationsData.moc"
