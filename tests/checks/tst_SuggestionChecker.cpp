/*
 * Runs the suggestion checker against a fake service that hands out prefixes and a fake store that
 * answers with hints, then checks the uploads, the outcome and the progress text. Tests register
 * plan, upload and hint replies on a Rig before calling run(), which goes through plans until one
 * brings no new prefix, a limit on plans is reached or three prefixes in a row are skipped. The
 * sleeper records the waits, so retries can be counted.
 */
#include "checks/SuggestionChecker.h"
#include "support/FakeAppStore.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr const char *kPlanPath = "/api/v1/suggestions/plan";
constexpr const char *kUploadPath = "/api/v1/suggestions";

// The pace is fixed at 400 ms. Only the prefixes and the count still held by the service vary
// between tests.
QByteArray plan(const QStringList &prefixes, qint64 remaining = 0)
{
    QJsonArray planned;
    for (const QString &prefix : prefixes)
        planned.append(QJsonObject { { QStringLiteral("prefix"), prefix }, { QStringLiteral("country"), QStringLiteral("us") }, { QStringLiteral("store_front"), 143441 } });
    return encodeJson(QJsonObject { { QStringLiteral("date"), QStringLiteral("2026-03-01") },
                                    { QStringLiteral("pace_ms"), 400 },
                                    { QStringLiteral("prefixes"), planned },
                                    { QStringLiteral("remaining"), remaining } });
}

// No upload answer is registered here, so each test has to add its own before running a checker.
// The progress callback captures this Rig, which must outlive the checker's runs.
struct Rig
{
    FakeVelmoraService service;
    FakeAppStore store;
    FakeSleeper sleeper;
    QStringList progress;

    SuggestionChecker checker()
    {
        return SuggestionChecker(service.api(), AppStoreSuggest(store.transport(), store.baseUrl()), {}, [this](QString text) { progress.append(text); }, sleeper);
    }
    QList<RecordedRequest> uploads() const { return service.server().requests("POST", kUploadPath); }
};

} // namespace

class tst_SuggestionChecker : public QObject
{
    Q_OBJECT

private slots:
    // Every row plans the single prefix "pho" and gives the store's replies with the exact upload
    // body they lead to. The body is compared as bytes, so key order counts: the keys stand in
    // alphabetical order at each level.
    void readsAndSkips_data()
    {
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("waits"); // retry waits: no pace wait comes before the first read
        QTest::addColumn<QByteArray>("upload");

        const FakeReply hints = FakeAppStore::hintsAnswer({ QStringLiteral("photo"), QStringLiteral("phone") });
        QTest::newRow("read") << QList<FakeReply> { hints } << 1 << 0
                              << QByteArray(R"({"date":"2026-03-01","results":[{"country":"us","prefix":"pho","terms":["photo","phone"]}],"skipped":[]})");
        // No hints is an answer in its own right: the prefix goes under results with an empty list
        // and not under skipped.
        QTest::newRow("no hints uploads an empty list") << QList<FakeReply> { FakeAppStore::hintsAnswer({}) } << 1 << 0
                                                        << QByteArray(R"({"date":"2026-03-01","results":[{"country":"us","prefix":"pho","terms":[]}],"skipped":[]})");
        // The retry costs one more request and one wait, and leaves no trace in the upload, which
        // equals that of a first-time read.
        QTest::newRow("429 then hints") << QList<FakeReply> { FakeReply::json("", 429), hints } << 2 << 1
                                        << QByteArray(R"({"date":"2026-03-01","results":[{"country":"us","prefix":"pho","terms":["photo","phone"]}],"skipped":[]})");
        QTest::newRow("404 at once") << QList<FakeReply> { FakeReply::json("", 404) } << 1 << 0
                                     << QByteArray(R"({"date":"2026-03-01","results":[],"skipped":[{"country":"us","prefix":"pho","reason":"Apple answered 404"}]})");
        // The reply has status 200 and is well-formed, but its top level is an array. The prefix
        // is skipped after one request, with a reason of its own instead of a status.
        QTest::newRow("top-level array unread, not retried")
            << QList<FakeReply> { FakeReply::text("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", 200, "text/xml") } << 1 << 0
            << QByteArray(R"({"date":"2026-03-01","results":[],"skipped":[{"country":"us","prefix":"pho","reason":"couldn't read Apple's answer"}]})");
    }

    void readsAndSkips()
    {
        QFETCH(QList<FakeReply>, replies);
        QFETCH(int, requests);
        QFETCH(int, waits);
        QFETCH(QByteArray, upload);
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("pho") })));
        rig.service.server().on("POST", kUploadPath, FakeReply::json(R"({"saved":3})"));
        for (const FakeReply &reply : replies)
            rig.store.onHints(reply);

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(rig.store.hints().size(), requests);
        QCOMPARE(int(rig.sleeper.waits().size()), waits);
        QCOMPARE(rig.uploads().size(), 1);
        QCOMPARE(rig.uploads().first().body, upload);
        // The number comes from the service's answer and not from the hints read, so it is 3 even
        // in the rows where the prefix was skipped.
        QCOMPARE(outcome->saved, 3);
        // A retry doesn't report progress again: the row with two requests also has just this one
        // line.
        QCOMPARE(rig.progress, QStringList { QStringLiteral("Checking search suggestions (1 of 1)") });
    }

    // Skips are counted across plans. The first plan gives two, a and b, and c in the second makes
    // three, so d is never asked for although its plan was fetched.
    void threeSkipsAcrossPlansStop()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("a"), QStringLiteral("b") })));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("c"), QStringLiteral("d") })));
        rig.service.server().on("POST", kUploadPath, FakeReply::json(R"({"saved":0})"));
        rig.store.onHints(FakeReply::json("", 404));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, (SuggestionCheckOutcome { 0, 3, 0, true }));
        QCOMPARE(rig.store.hints().size(), 3);
        QCOMPARE(rig.service.server().count("GET", kPlanPath), 2);
    }

    // A new prefix in each plan and a remaining count that never drops leave only the limit on
    // plans to end the run. Ten plans with one prefix each give 10 read, and ten uploads that save
    // 1 each give 10 saved.
    void aRunWorksAtMost10Plans()
    {
        Rig rig;
        int planNumber = 0;
        rig.service.server().on("GET", kPlanPath, [&planNumber](const RecordedRequest &) {
            ++planNumber;
            return FakeReply::json(plan({ QStringLiteral("p%1").arg(planNumber) }, 5));
        });
        rig.service.server().on("POST", kUploadPath, FakeReply::json(R"({"saved":1})"));
        rig.store.onHints(FakeAppStore::hintsAnswer({ QStringLiteral("x") }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, (SuggestionCheckOutcome { 10, 0, 10, false }));
        QCOMPARE(rig.service.server().count("GET", kPlanPath), 10);
    }

    // Pho and pho count as the same prefix, so the second plan has nothing new and ends the run
    // despite the 12 remaining. The total of 13 is one planned prefix plus those 12, and the
    // second plan adds no progress line.
    void prefixesMetBeforeEndTheRun()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("Pho") }, 12)));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("pho") }, 12)));
        rig.service.server().on("POST", kUploadPath, FakeReply::json(R"({"saved":1})"));
        rig.store.onHints(FakeAppStore::hintsAnswer({ QStringLiteral("photo") }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(outcome->read, 1);
        QCOMPARE(rig.progress, QStringList { QStringLiteral("Checking search suggestions (1 of 13)") });
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_SuggestionChecker)
#include "tst_SuggestionChecker.moc"
