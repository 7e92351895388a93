/*
 * Runs the rank checker from plan to upload against a fake service and a fake store, with a fake
 * clock and a sleeper that records each wait. A test builds a Rig, registers plan answers and
 * store replies, calls run() and compares the outcome with the requests the fakes have recorded.
 * Replies have to be registered before run(), because that one call fetches plans, searches the
 * store term by term, waits between searches and uploads the batches. The free helpers build plan
 * bodies and turn recorded uploads and waits into values that can be compared.
 */
#include "checks/RankChecker.h"
#include "service/DayStrings.h"
#include "support/FakeAppStore.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

constexpr const char *kPlanPath = "/api/v1/ranks/plan";
constexpr const char *kUploadPath = "/api/v1/ranks";

// Builds the JSON body of a plan answer. The date is fixed and independent of the fake clock,
// which lets a test tell the plan's date from the day that was asked for. An empty list of terms
// gives a valid plan with nothing to search.
QByteArray plan(const QStringList &terms, qint64 paceMs = 250, qint64 remaining = 0, const QString &country = QStringLiteral("us"))
{
    QJsonArray searches;
    for (const QString &term : terms)
        searches.append(QJsonObject { { QStringLiteral("term"), term }, { QStringLiteral("country"), country }, { QStringLiteral("store_front"), 143441 } });
    return encodeJson(QJsonObject { { QStringLiteral("date"), QStringLiteral("2026-03-01") },
                                    { QStringLiteral("pace_ms"), paceMs },
                                    { QStringLiteral("searches"), searches },
                                    { QStringLiteral("remaining"), remaining } });
}

// Numbering starts at 1, so stem "t" with count 3 gives t1, t2, t3. The terms are all different,
// so none of them counts as a search met before.
QStringList terms(const QString &stem, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(stem + QString::number(i));
    return list;
}

// A body that can't be parsed turns into an empty object, so a broken upload shows up as a failed
// comparison in the test.
QJsonObject uploaded(const RecordedRequest &request)
{
    return parseJson(request.body).valueOr(QJsonValue()).toObject();
}

// Searched and skipped terms are counted together, because both take up room in an upload batch. A
// batch holding no results and one skip has 1 entry.
qsizetype entries(const RecordedRequest &request)
{
    const QJsonObject body = uploaded(request);
    return body.value(QStringLiteral("results")).toArray().size() + body.value(QStringLiteral("skipped")).toArray().size();
}

// Plain millisecond numbers in the order the waits were asked for, so a test can compare the whole
// sequence with one list.
QList<qint64> waitsMs(const FakeSleeper &sleeper)
{
    QList<qint64> list;
    for (const auto wait : sleeper.waits())
        list.append(wait.count());
    return list;
}

// One service, one store, a fake clock and sleeper, and a checker wired to them.
struct Rig
{
    FakeVelmoraService service;
    FakeAppStore store;
    FakeClock clock;
    FakeSleeper sleeper;
    QStringList progress;

    // Every upload answered this way reports 2 ranks, so the ranks in an outcome are twice the
    // number of uploads: one upload gives 2, three give 6. A test that needs another answer
    // registers its own.
    Rig()
    {
        service.server().on("POST", kUploadPath, FakeReply::json(R"({"saved":1,"ranks":2})"));
    }

    // The progress callback captures this Rig, so a checker must not run after its Rig is gone.
    // Default limits apply unless a test passes its own.
    RankChecker checker(RankChecker::Limits limits = {})
    {
        return RankChecker(service.api(), AppStoreSearch(store.transport(), store.baseUrl()), limits, [this](QString text) { progress.append(text); }, sleeper, clock);
    }
    QList<RecordedRequest> uploads() const { return service.server().requests("POST", kUploadPath); }
};

} // namespace

class tst_RankChecker : public QObject
{
    Q_OBJECT

private slots:
    // Each row lists the store's replies in order, then the waits, the number of requests and the
    // skip reason they must lead to. The plan holds a single search, so every recorded wait is a
    // retry wait and none is the pace.
    void retries_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // 0: the connection drops (unreachable); 1: an unreadable 200
        QTest::addColumn<QList<qint64>>("waits");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("reason"); // empty when the search was counted as searched

        QTest::newRow("503 then a list") << QList<int> { 503, 200 } << QList<qint64> { 60000 } << 2 << QString();
        QTest::newRow("429 then a list") << QList<int> { 429, 200 } << QList<qint64> { 60000 } << 2 << QString();
        QTest::newRow("403 twice") << QList<int> { 403, 403 } << QList<qint64> { 60000 } << 2 << QStringLiteral("Apple answered 403");
        // The reason comes from the last answer, 404, and not from the 500 that caused the retry.
        QTest::newRow("500 then 404") << QList<int> { 500, 404 } << QList<qint64> { 60000 } << 2 << QStringLiteral("Apple answered 404");
        QTest::newRow("404 not retried") << QList<int> { 404 } << QList<qint64> {} << 1 << QStringLiteral("Apple answered 404");
        QTest::newRow("unreachable twice") << QList<int> { 0, 0 } << QList<qint64> { 5000 } << 2 << QStringLiteral("couldn't reach the App Store");
        // The first failure picks the wait, 5000 ms for a dropped connection, while the second one
        // picks the reason. A 503 in second place brings no further wait, as a search gets one
        // retry at most.
        QTest::newRow("unreachable then 503") << QList<int> { 0, 503 } << QList<qint64> { 5000 } << 2 << QStringLiteral("Apple answered 503");
        // An unreadable answer shares its reason text with a dropped connection but isn't asked
        // for again, so only the request and wait counts tell the two apart.
        QTest::newRow("unreadable not retried") << QList<int> { 1 } << QList<qint64> {} << 1 << QStringLiteral("couldn't reach the App Store");
    }

    void retries()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QList<qint64>, waits);
        QFETCH(int, requests);
        QFETCH(QString, reason);

        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("Photo Editor") })));
        for (const int status : statuses) {
            // Starts from a good answer with two ids and then spoils one aspect of it. A status of
            // 200 falls through to the last branch and leaves the answer good.
            FakeReply reply = FakeAppStore::searchAnswer({ 7, 3 });
            if (status == 0)
                reply.drop = true;
            else if (status == 1)
                reply.body = "<html>";
            else
                reply.status = status;
            rig.store.onSearch(reply);
        }

        auto checker = rig.checker();
        const auto outcome = checker.run();
        // The failure text is built only when the run failed, since a successful outcome has no
        // error to describe.
        QVERIFY2(outcome, outcome ? "" : qPrintable(failureText(outcome.error())));
        QCOMPARE(waitsMs(rig.sleeper), waits);
        QCOMPARE(rig.store.searches().size(), requests);
        QCOMPARE(rig.uploads().size(), 1);
        const QJsonObject body = uploaded(rig.uploads().first());
        if (reason.isEmpty()) {
            // One search done, none skipped, 2 ranks from the single upload, not stopped early.
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            QCOMPARE(*outcome, (RankCheckOutcome { 1, 0, 2, false }));
            QCOMPARE(body.value(QStringLiteral("results")).toArray().first().toObject().value(QStringLiteral("ordered_ids")).toArray(),
                     (QJsonArray { 7, 3 }));
        } else {
            // A skipped search is still uploaded, with its reason, so the service's answer adds
            // its 2 ranks here too.
            QCOMPARE(*outcome, (RankCheckOutcome { 0, 1, 2, false }));
            QCOMPARE(body.value(QStringLiteral("skipped")).toArray().first().toObject().value(QStringLiteral("reason")).toString(), reason);
        }
    }

    // The count of skips in a row carries over from one plan to the next: a and b are skipped in
    // the first plan, and c in the second makes three. Had it restarted with each plan, neither
    // plan of two could reach the limit.
    void threeSkipsInARowAcrossPlansStop()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("a"), QStringLiteral("b") })));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("c"), QStringLiteral("d") })));
        rig.store.onSearch(FakeReply::json("{}", 404));

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        // The 4 ranks are 2 for each of the two uploads. The last field is true because the run
        // gave up before the plan was finished.
        QCOMPARE(*outcome, (RankCheckOutcome { 0, 3, 4, true }));
        QCOMPARE(rig.store.searches().size(), 3); // "d" is never sent
        QCOMPARE(rig.service.server().count("GET", kPlanPath), 2);
        QCOMPARE(rig.uploads().size(), 2);
        // Stopping early still sends what was gathered: the second upload holds c alone, as a and
        // b went out in the first.
        QCOMPARE(entries(rig.uploads().at(1)), 1);
    }

    // Only skips in a row stop a run. The replies here go skip, skip, result, skip, skip, which
    // makes 4 skips in total but never three together, so all five terms are tried.
    void aResultResetsTheRefusals()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan(terms(QStringLiteral("t"), 5))));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({})));
        int calls = 0;
        // The counter is captured by reference and goes up with each search, so the third request
        // alone gets a list. A 404 isn't retried, which keeps one request per term; a retried
        // status would shift the count.
        rig.store.onSearch([&calls](const RecordedRequest &) { return ++calls == 3 ? FakeAppStore::searchAnswer({ 1 }) : FakeReply::json("{}", 404); });

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, (RankCheckOutcome { 1, 4, 2, false }));
    }

    // With 120 terms the batches are 50, 50 and 20: two full ones and the rest at the end of the
    // plan. Three uploads at 2 ranks each give the 6 in the outcome.
    void uploadsGoInBatchesOf50()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan(terms(QStringLiteral("t"), 120), 250, 30)));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({})));
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, (RankCheckOutcome { 120, 0, 6, false }));
        QList<qsizetype> sizes;
        for (const RecordedRequest &upload : rig.uploads())
            sizes.append(entries(upload));
        QCOMPARE(sizes, (QList<qsizetype> { 50, 50, 20 }));
        // The upload carries the plan's date, whatever day was asked for.
        QCOMPARE(uploaded(rig.uploads().first()).value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-01"));
        // Every search but the first waits the plan's pace; the total counts what the service still holds.
        QCOMPARE(rig.sleeper.waits().size(), size_t(119));
        // The total of 150 in the progress text is the 120 planned terms plus the 30 the plan
        // reports as remaining. It stays at 150 to the end although this run searches only 120.
        QCOMPARE(rig.sleeper.waits().back(), 250ms);
        QCOMPARE(rig.progress.first(), QStringLiteral("Checking ranks (1 of 150)"));
        QCOMPARE(rig.progress.last(), QStringLiteral("Checking ranks (120 of 150)"));
    }

    // The plan's pace is outside input: a negative one waits nothing, one of years waits the longest pace.
    void paceIsKeptSane_data()
    {
        QTest::addColumn<qint64>("pace");
        QTest::addColumn<qint64>("waited");
        QTest::newRow("negative") << qint64(-500) << qint64(0);
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << qint64(0);
        QTest::newRow("at the ceiling") << qint64(600000) << qint64(600000);
        // The cast on the first factor makes the whole product 64-bit. It comes to 94,608,000,000
        // ms, which a 32-bit int can't hold.
        QTest::newRow("years") << qint64(3) * 365 * 24 * 3600 * 1000 << qint64(600000);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << qint64(600000);
    }
    void paceIsKeptSane()
    {
        QFETCH(qint64, pace);
        QFETCH(qint64, waited);
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan(terms(QStringLiteral("t"), 3), pace)));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({})));
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));
        auto checker = rig.checker();
        QVERIFY(checker.run());
        // Three searches have two gaps between them, so the limited pace must appear exactly
        // twice. A negative pace is still recorded, as a wait of 0.
        QCOMPARE(waitsMs(rig.sleeper), (QList<qint64> { waited, waited }));
    }

    // Counts from the service at the 64-bit edge cap the progress total and the saved tally.
    void countsAtTheEdgeSaturate()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan(terms(QStringLiteral("t"), 2), 0, std::numeric_limits<qint64>::max())));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({})));
        rig.service.server().on("POST", kUploadPath, FakeReply::json(QByteArray(R"({"saved":9223372036854775807,"ranks":9223372036854775807})")));
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));
        RankChecker::Limits limits;
        // Uploading after each search gives two uploads for two terms. Two are needed because a
        // single answer with the largest value still fits; only adding a second one passes the
        // edge.
        limits.uploadEvery = 1;
        auto checker = rig.checker(limits);
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(rig.uploads().size(), 2);
        QCOMPARE(outcome->ranksSaved, std::numeric_limits<qint64>::max());
        QCOMPARE(rig.progress.last(), QStringLiteral("Checking ranks (2 of 9223372036854775807)"));
    }

    // Each plan brings a term not seen before and reports 99 remaining, so neither a lack of new
    // searches nor an empty backlog can end the run. Only the limit on plans is left to stop it.
    void aRunWorksAtMost25Plans()
    {
        Rig rig;
        int planNumber = 0;
        rig.service.server().on("GET", kPlanPath, [&planNumber](const RecordedRequest &) {
            ++planNumber;
            return FakeReply::json(plan({ QStringLiteral("term %1").arg(planNumber) }, 250, 99));
        });
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(outcome->searched, 25);
        QCOMPARE(rig.service.server().count("GET", kPlanPath), 25);
    }

    // Terms and countries are compared without regard to case, so Fitness in US and fitness in us
    // are the same search. The second plan still reports 40 remaining, which shows that a plan
    // without new searches ends the run whatever is left. Without that rule the checker would keep
    // asking for the same work.
    void searchesMetBeforeEndTheRun()
    {
        Rig rig;
        // The same search twice in one plan is searched twice; in another case in the next plan it is not new.
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("Fitness"), QStringLiteral("Fitness") }, 250, 0, QStringLiteral("US"))));
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({ QStringLiteral("fitness") }, 250, 40, QStringLiteral("us"))));
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(outcome->searched, 2);
        QCOMPARE(rig.service.server().count("GET", kPlanPath), 2);
        // The term goes to the store as planned; the country does not go at all.
        QCOMPARE(FakeAppStore::queryValue(rig.store.searches().first(), QStringLiteral("term")), QStringLiteral("Fitness"));
    }

    void planAsksForTheLocalDay()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan({})));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        // An empty plan is a success with every count at zero, and no empty batch is uploaded.
        QCOMPARE(*outcome, RankCheckOutcome {});
        // The expected day comes from the same fake clock the checker was given, in the system's
        // time zone, so the test holds wherever it runs.
        const QString day = formatDay(rig.clock.now(), QTimeZone::systemTimeZone());
        QCOMPARE(rig.service.server().requests("GET", kPlanPath).first().query, "day=" + day.toLatin1());
        QCOMPARE(rig.uploads().size(), 0);
    }

    void failuresEndTheRun_data()
    {
        QTest::addColumn<int>("planStatus");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plan refused token") << 401 << 200 << QStringLiteral("unauthorized");
        QTest::newRow("upload refused token") << 200 << 401 << QStringLiteral("unauthorized");
        // For a server error the text includes the status and the message from the answer's body.
        // A 401 gives just "unauthorized", whichever of the two requests was refused.
        QTest::newRow("upload server error") << 200 << 500 << QStringLiteral("http 500 down");
    }

    void failuresEndTheRun()
    {
        QFETCH(int, planStatus);
        QFETCH(int, uploadStatus);
        QFETCH(QString, expected);
        Rig rig;
        // Removes the upload answer the Rig registered in its constructor, so the upload gets the
        // status of the row.
        rig.service.server().clearRoutes();
        rig.service.server().on("GET", kPlanPath, FakeReply::json(planStatus == 200 ? plan({ QStringLiteral("a") }) : QByteArray(R"({"error":"no"})"), planStatus));
        rig.service.server().on("POST", kUploadPath, FakeReply::json(R"({"error":"down"})", uploadStatus));
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(!outcome);
        QCOMPARE(failureText(outcome.error()), expected);
    }

    // The plan lacks pace_ms and lists no searches. An empty plan with all its keys succeeds, so
    // the missing key alone causes the failure, even though there is no search to pace.
    void aPlanMissingAKeyFails()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(R"({"date":"2026-03-01","searches":[],"remaining":0})"));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(!outcome);
        QCOMPARE(failureText(outcome.error()), QStringLiteral("decoding"));
    }

    void stopping()
    {
        Rig rig;
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan(terms(QStringLiteral("t"), 5))));
        rig.store.onSearch(FakeAppStore::searchAnswer({ 1 }));

        // A stop requested beforehand must end the run before the plan is fetched, so the service
        // sees no request at all. The same checker then runs again below, and the counts checked
        // there belong to that second run.
        std::stop_source before;
        before.request_stop();
        auto checker = rig.checker();
        const auto early = checker.run(before.get_token());
        QVERIFY(!early);
        QVERIFY(early.error().isCancelled());
        QCOMPARE(rig.service.server().requests().size(), 0);

        // A stop during the pace between searches ends the run; the pending batch is dropped.
        std::stop_source during;
        // The first sleep comes after the first search, as no pace wait precedes it. The stop
        // therefore arrives with one search done and its result not yet uploaded.
        rig.sleeper.setOnSleep([&during](std::chrono::milliseconds) { during.request_stop(); });
        const auto late = checker.run(during.get_token());
        QVERIFY(!late);
        QVERIFY(late.error().isCancelled());
        QCOMPARE(rig.store.searches().size(), 1);
        QCOMPARE(rig.uploads().size(), 0);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp.
VELMORA_TEST_GUILESS_MAIN(tst_RankChecker)
#include "tst_RankChecker.moc"
