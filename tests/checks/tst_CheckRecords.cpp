/*
 * Checks the JSON records exchanged with the service: which plans and answers decode, which exact
 * bytes the upload bodies encode to, and how a lookups body splits in two. No server takes part;
 * each test builds values or text and looks at the result. One plan text is shared, decoded whole
 * in one test and with keys cut out in another. The encoding tests compare complete byte strings,
 * so key order, nulls and empty lists are all fixed by them.
 */
#include "checks/LookupRecords.h"
#include "checks/RankRecords.h"
#include "checks/SuggestionRecords.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

// Decodes as a complete LookupsPlan. plansMissingAKeyFail_data cuts pieces out of it by exact
// text, so a change of spacing or key order here must be made there too: a replace that finds
// nothing leaves the plan whole, and its row then fails.
const QByteArray kPlan = "{\"date\":\"2026-03-05\",\"pace_ms\":1500,"
                         "\"apps\":[{\"app_store_id\":42,\"country\":\"us\",\"reviews_pages\":2}],"
                         "\"rivals\":[{\"country\":\"gb\",\"app_store_ids\":[1,2]}],"
                         "\"ratings\":{\"app_store_ids\":[42],\"countries\":[]},"
                         "\"demand\":[{\"term\":\"photo\",\"country\":\"us\",\"store_front\":143441,\"prefixes\":[\"ph\",\"pho\"]}]}";

AppUpload app(qint64 id)
{
    AppUpload upload;
    upload.appStoreId = id;
    upload.country = QStringLiteral("us");
    // A number inside braces always forms valid JSON, so the parse result is dereferenced without
    // a check.
    upload.lookup = *JSONValue::parse("{\"trackId\":" + QByteArray::number(id) + "}");
    return upload;
}

LookupResults results(const char *country)
{
    return { QString::fromLatin1(country), {} };
}

} // namespace

class tst_CheckRecords : public QObject
{
    Q_OBJECT

private slots:
    void lookupsPlanDecodes()
    {
        const auto plan = decodeJson<LookupsPlan>(kPlan);
        // The error is read only when the decode failed, because a decoded plan has none to show.
        QVERIFY2(plan, plan ? "" : qPrintable(plan.error().text()));
        QCOMPARE(plan->paceMs, 1500);
        QCOMPARE(plan->apps.value(0).reviewsPages, 2);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(plan->rivals.value(0).appStoreIds, (QList<qint64> { 1, 2 }));
        QVERIFY(plan->ratings.countries.isEmpty());
        QCOMPARE(plan->demand.value(0).prefixes, (QStringList { QStringLiteral("ph"), QStringLiteral("pho") }));
    }

    void plansMissingAKeyFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");

        QByteArray noPace = kPlan;
        noPace.replace("\"pace_ms\":1500,", "");
        QTest::newRow("lookups without pace_ms") << noPace << QStringLiteral("lookups");
        QByteArray noPages = kPlan;
        noPages.replace(",\"reviews_pages\":2", "");
        QTest::newRow("lookups app without reviews_pages") << noPages << QStringLiteral("lookups");
        QTest::newRow("ranks without remaining") << QByteArray(R"({"date":"d","pace_ms":1,"searches":[]})") << QStringLiteral("ranks");
        // Here the key is present but holds text instead of a number. A wrong type must fail like
        // a missing key, with no conversion of "1" to 1.
        QTest::newRow("ranks store front as text") << QByteArray(R"({"date":"d","pace_ms":1,"remaining":0,"searches":[{"term":"a","country":"us","store_front":"1"}]})")
                                                   << QStringLiteral("ranks");
        QTest::newRow("suggestions without prefixes") << QByteArray(R"({"date":"d","pace_ms":1,"remaining":0})") << QStringLiteral("suggestions");
        QTest::newRow("lookups answer without demand") << QByteArray(R"({"saved":{"apps":1,"rivals":0,"ratings":0}})") << QStringLiteral("lookups answer");
        QTest::newRow("ranks answer without ranks") << QByteArray(R"({"saved":1})") << QStringLiteral("ranks answer");
    }

    // Runs once for each row of the data method. The kind picks the record type, and a kind that
    // matches none of the first four is decoded as RanksResponse, so a new kind needs a branch of
    // its own.
    void plansMissingAKeyFail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        bool decoded = true;
        if (kind == QLatin1String("lookups"))
            decoded = bool(decodeJson<LookupsPlan>(json));
        else if (kind == QLatin1String("ranks"))
            decoded = bool(decodeJson<RanksPlan>(json));
        else if (kind == QLatin1String("suggestions"))
            decoded = bool(decodeJson<SuggestionsPlan>(json));
        else if (kind == QLatin1String("lookups answer"))
            decoded = bool(decodeJson<LookupsResponse>(json));
        else
            decoded = bool(decodeJson<RanksResponse>(json));
        QVERIFY(!decoded);
    }

    // Keys come out in alphabetical order at each level, whatever the order of the assignments.
    // Unset optional fields appear as null and unset lists as [], so the receiver finds the same
    // keys in each body. Slashes stay unescaped.
    void bodiesEncodeSortedWithNulls()
    {
        LookupsBody body;
        body.date = QStringLiteral("2026-03-05");
        AppUpload first = app(42);
        first.lookup = JSONValue(JSONValue::Object { { QStringLiteral("artworkUrl512"), JSONValue(QStringLiteral("https://x.example/a/b.png")) } });
        body.apps.append(first);
        body.demand.append({ QStringLiteral("photo"), QStringLiteral("us"), { { QStringLiteral("ph"), { QStringLiteral("photo") } } } });
        QCOMPARE(body.encode(),
                 QByteArray(R"({"apps":[{"app_store_id":42,"country":"us","icon_hash":null,"lookup":{"artworkUrl512":"https://x.example/a/b.png"},"reviews":null,"subtitle":null}],)"
                            R"("date":"2026-03-05","demand":[{"country":"us","probes":[{"prefix":"ph","terms":["photo"]}],"term":"photo"}],"finished":false,"ratings":[],"rivals":[]})"));

        LookupsBody closing;
        closing.date = QStringLiteral("2026-03-05");
        closing.finished = true;
        QCOMPARE(closing.encode(), QByteArray(R"({"apps":[],"date":"2026-03-05","demand":[],"finished":true,"ratings":[],"rivals":[]})"));

        // Only keys are sorted: the ids 3 and 1 keep the order they were given in.
        QCOMPARE(encodeRanksBody(QStringLiteral("d"), { { QStringLiteral("a/b"), QStringLiteral("us"), { 3, 1 } } },
                                 { { QStringLiteral("c"), QStringLiteral("gb"), QStringLiteral("Apple answered 404") } }),
                 QByteArray(R"({"date":"d","results":[{"country":"us","ordered_ids":[3,1],"term":"a/b"}],"skipped":[{"country":"gb","reason":"Apple answered 404","term":"c"}]})"));
        QCOMPARE(encodeSuggestionsBody(QStringLiteral("d"), { { QStringLiteral("ph"), QStringLiteral("us"), {} } }, {}),
                 QByteArray(R"({"date":"d","results":[{"country":"us","prefix":"ph","terms":[]}],"skipped":[]})"));
    }

    // The lists are cut as if laid end to end, with the larger half first. Of 5 reads, the first
    // half takes 3 (two apps and the rival) and the second the two ratings. Both need the date,
    // but finished goes to the second half alone, so the job is not closed while reads are still
    // to be sent.
    void halvesSplitInListOrder()
    {
        LookupsBody body;
        body.date = QStringLiteral("d");
        body.finished = true;
        body.apps = { app(1), app(2) };
        body.rivals = { results("gb") };
        body.ratings = { results("de"), results("fr") };

        const auto [first, second] = body.halves();
        QCOMPARE(first.apps.size(), 2);
        QCOMPARE(first.rivals.size(), 1);
        QCOMPARE(first.ratings.size(), 0);
        QCOMPARE(first.finished, false);
        QCOMPARE(second.apps.size(), 0);
        QCOMPARE(second.ratings.size(), 2);
        QCOMPARE(second.finished, true);
        QCOMPARE(second.date, QStringLiteral("d"));

        LookupsBody three;
        three.ratings = { results("a"), results("b"), results("c") };
        const auto [two, one] = three.halves();
        QCOMPARE(two.reads(), 2);
        QCOMPARE(one.reads(), 1);
        QCOMPARE(one.ratings.value(0).country, QStringLiteral("c"));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file.
VELMORA_TEST_GUILESS_MAIN(tst_CheckRecords)
#include "tst_CheckRecords.moc"
