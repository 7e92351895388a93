/*
 * Checks how the store posts an action and what becomes of its loaded views afterwards, using
 * scripted replies from a fake service and the requests it recorded. A test scripts its POST
 * reply, then calls start(), which loads one view for each of two apps, so that a later loss of
 * freshness can be told from never having been loaded. Success is judged by freshness, the
 * generation counter and the overview requests, and refusal by their staying as they were. The
 * later tests go through an ActionRunner, which counts running actions and holds back the
 * callbacks of a caller that has been destroyed.
 */
#include "StoreFixture.h"
#include "store/ActionRunner.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

const QByteArray kActionsPath = "/api/v1/mac/actions";

// The request targets a1, which leaves a2 as the control when a test asks which views went stale.
// Pass a markStale value to keep the overview request out of a test, because the default asks for
// a full refresh.
ActionRequest starKeyword(AfterAction after = AfterAction::refreshAll())
{
    return { QStringLiteral("starKeyword"), QStringLiteral("a1"), { { QStringLiteral("keywordId"), JSONValue(u"k7") } },
             std::move(after) };
}

// A store with fresh copies of a1's and a2's "demo" views and a scripted overview.
struct ActionFixture : StoreFixture
{
    MainStore &start()
    {
        // These replies are scripted before the store exists, so the two loads below and a refresh
        // started later by an action find an answer. Starting must not itself request the
        // overview, because tests compare its total count with 0 or 1.
        fake.on("GET", "/api/v1/mac/apps/a1/demo", FakeReply::json(R"({"n":1})"));
        fake.on("GET", "/api/v1/mac/apps/a2/demo", FakeReply::json(R"({"n":2})"));
        fake.on("GET", kOverviewPath, FakeReply::json(R"({"apps":[]})"));
        MainStore &s = make();
        // Each load is awaited before the next one starts, so the tests begin with both views
        // already loaded.
        for (const char *app : { "a1", "a2" })
            waitFor(s.loadView(QString::fromLatin1(app), QStringLiteral("demo")));
        return s;
    }
    // Freshness is looked up by app and view joined with a bar, such as "a1|demo". It goes through
    // the fixture's store pointer, so start() must have run and the store must still exist.
    bool fresh(const char *app) const { return store->isFresh(QString::fromLatin1(app) + QStringLiteral("|demo")); }
};

} // namespace

class tst_StoreActions : public QObject
{
    Q_OBJECT

private slots:
    void postsTheActionWithTheTokenInMemory()
    {
        ActionFixture f;
        f.fake.on("POST", kActionsPath, FakeReply::json(R"({"data":{"starred":true}})"));
        MainStore &store = f.start();
        auto answer = store.performAction(starKeyword());
        QVERIFY(waitFor(answer));
        QVERIFY(answer.result());
        // The answer carries the JSON found under "data", without the envelope around it.
        QCOMPARE(answer.result().data, QByteArray(R"({"starred":true})"));

        const auto sent = f.fake.requests("POST", kActionsPath);
        // One recorded request also shows that the action was not posted twice.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer token-1"));
        // The action name and app id sit at the top level of the body, while the action's own
        // arguments are nested under "args".
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.value(QStringLiteral("action")).toString(), QStringLiteral("starKeyword"));
        QCOMPARE(body.value(QStringLiteral("appId")).toString(), QStringLiteral("a1"));
        QCOMPARE(body.value(QStringLiteral("args")).toObject().value(QStringLiteral("keywordId")).toString(),
                 QStringLiteral("k7"));
    }

    void afterASuccess_data()
    {
        QTest::addColumn<AfterAction>("after");
        QTest::addColumn<bool>("a1Fresh");
        QTest::addColumn<bool>("a2Fresh");
        QTest::addColumn<int>("generation");
        QTest::addColumn<int>("overviewRequests");
        // A full refresh leaves both views stale, raises the generation from 0 to 1 and requests
        // the overview once.
        QTest::newRow("by default everything reloads") << AfterAction::refreshAll() << false << false << 1 << 1;
        // The mark says "dem" while the loaded view is "demo", and a1 is still expected to go
        // stale, so view names match by prefix. The app must match too: a2 has the same view and
        // stays fresh.
        QTest::newRow("only the named views go stale")
            << AfterAction::markStale({ { QStringLiteral("a1"), QStringLiteral("dem") } }) << false << true << 0 << 0;
    }
    void afterASuccess()
    {
        QFETCH(AfterAction, after);
        QFETCH(bool, a1Fresh);
        QFETCH(bool, a2Fresh);
        QFETCH(int, generation);
        QFETCH(int, overviewRequests);
        ActionFixture f;
        // A null payload still counts as success and reaches the caller as the four characters
        // "null".
        f.fake.on("POST", kActionsPath, FakeReply::json(R"({"data":null})"));
        MainStore &store = f.start();
        // The spy is attached after start(), so signals from the initial loads are not counted.
        QSignalSpy refreshing(&store, &MainStore::refreshingChanged);
        auto answer = store.performAction(starKeyword(after));
        QVERIFY(waitFor(answer));
        QVERIFY(answer.result());
        QCOMPARE(answer.result().data, QByteArray("null"));
        QCOMPARE(f.fresh("a1"), a1Fresh);
        QCOMPARE(f.fresh("a2"), a2Fresh);
        QCOMPARE(store.generation(), generation);
        // The answer comes once the tracked apps are back.
        QCOMPARE(f.fake.count("GET", kOverviewPath), overviewRequests);
        QVERIFY(!store.refreshing());
        // A refresh switches the flag on and then off, which makes two signals for one overview
        // request. Marking views stale makes none.
        QCOMPARE(refreshing.count(), overviewRequests ? 2 : 0);
    }

    void aRefusalChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("the service's sentence") << 422 << QByteArray(R"({"error":"That search is gone."})")
                                                << QStringLiteral("That search is gone.");
        // An empty error text is treated like a missing one, so the general sentence is shown
        // instead of a blank.
        QTest::newRow("a server error without one") << 500 << QByteArray(R"({"error":""})")
                                                    << QStringLiteral("Velmora couldn't load this.");
        // For a 401 the service's own "no" is dropped in favour of the sentence that tells the
        // user to sign in.
        QTest::newRow("a refused token") << 401 << QByteArray(R"({"error":"no"})")
                                         << QStringLiteral("This computer is signed out of Velmora. Sign in again in Settings.");
    }
    void aRefusalChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, sentence);
        ActionFixture f;
        f.fake.on("POST", kActionsPath, FakeReply::json(body, status));
        MainStore &store = f.start();
        QSignalSpy generations(&store, &MainStore::generationChanged);
        auto answer = store.performAction(starKeyword());
        QVERIFY(waitFor(answer));
        QVERIFY(answer.result().error);
        QCOMPARE(actionErrorMessage(*answer.result().error), sentence);
        // The default request asks for a full refresh, so views that are still fresh show that the
        // follow-up is skipped when the action fails.
        QVERIFY(f.fresh("a1") && f.fresh("a2"));
        QCOMPARE(generations.count(), 0);
        QCOMPARE(f.fake.count("GET", kOverviewPath), 0);
    }

    void runnerCountsItsRunningActions()
    {
        ActionFixture f;
        // The delay is picked from the request body, so the action started first (300 ms) finishes
        // after the one started second (100 ms).
        f.fake.on("POST", kActionsPath, [](const RecordedRequest &request) {
            FakeReply reply = FakeReply::json(R"({"data":{"ok":1}})");
            reply.delay = request.body.contains("slow") ? 300ms : 100ms;
            return reply;
        });
        MainStore &store = f.start();
        ActionRunner runner(&store);
        QSignalSpy busy(&runner, &ActionRunner::busyChanged);
        QStringList done;
        // An empty mark list leaves nothing to refresh, so the finishing order depends on the two
        // reply delays alone.
        ActionRequest slow = starKeyword(AfterAction::markStale({}));
        slow.action = QStringLiteral("slow");
        QVERIFY(runner.run(slow, [&](const ActionAnswer &answer) { done.append(QStringLiteral("slow ") + QString::fromUtf8(answer.data)); }));
        QVERIFY(runner.run(starKeyword(AfterAction::markStale({})),
                           [&](const ActionAnswer &answer) { done.append(QStringLiteral("fast ") + QString::fromUtf8(answer.data)); }));
        // Both actions are counted as soon as run() returns, before a reply has come.
        QCOMPARE(runner.busy(), 2);
        QTRY_COMPARE(runner.busy(), 0);
        QCOMPARE(done, (QStringList { QStringLiteral(R"(fast {"ok":1})"), QStringLiteral(R"(slow {"ok":1})") }));
        QList<int> counts;
        for (const auto &signal : busy)
            counts.append(signal.first().toInt());
        // The signal carries the new count: up to 1 and 2 as the actions start, then down to 1 and
        // 0 as they finish.
        QCOMPARE(counts, (QList<int> { 1, 2, 1, 0 }));

        // Without a store nothing starts.
        ActionRunner alone(nullptr);
        // The refused run() returns false and leaves the count at 0, so a caller can rely on the
        // return value to know whether to expect an answer.
        QVERIFY(!alone.run(starKeyword(), [&](const ActionAnswer &) { done.append(QStringLiteral("none")); }));
        QCOMPARE(alone.busy(), 0);
    }

    void callerGoneReceivesNothing_data()
    {
        QTest::addColumn<bool>("storeGoes");
        QTest::newRow("the page closes") << false;
        QTest::newRow("the store goes") << true;
    }
    void callerGoneReceivesNothing()
    {
        QFETCH(bool, storeGoes);
        ActionFixture f;
        FakeReply reply = FakeReply::json(R"({"data":null})");
        // A hanging reply keeps the request open until the store is destroyed. The 200 ms delay
        // leaves time to destroy the page before the answer comes.
        if (storeGoes)
            reply.hang = true;
        else
            reply.delay = 200ms;
        f.fake.on("POST", kActionsPath, reply);
        MainStore &store = f.start();
        auto page = std::make_unique<QObject>();
        // The page owns the runner, so page.reset() deletes it and this raw pointer must not be
        // used after that. When the store goes instead, the page lives on and the runner can still
        // be asked for its count.
        auto *runner = new ActionRunner(&store, page.get());
        int answers = 0;
        int lasting = 0;
        runner->run(starKeyword(), [&answers](const ActionAnswer &) { ++answers; }, [&lasting](const ActionAnswer &) { ++lasting; });
        // Going on before the service has seen the POST would test an action that was never sent.
        QTRY_COMPARE(f.fake.count("POST", kActionsPath), 1);
        if (storeGoes) {
            f.store.reset(); // stops the request; its cancelled answer comes on the next turn
            QTRY_COMPARE(runner->busy(), 0);
        } else {
            page.reset();
            // The action and its refresh still happen.
            QTRY_COMPARE(store.generation(), 1);
            QTRY_VERIFY(!store.refreshing());
        }
        // A callback that should not come can only be ruled out by giving it time to arrive.
        spin(100);
        QCOMPARE(answers, 0);
        // What must outlast the caller still learns of a finished action, never of a stopped one.
        QCOMPARE(lasting, storeGoes ? 0 : 1);
        f.fake.releaseHangs();
    }
};

VELMORA_TEST_MAIN(tst_StoreActions)
#include "tst_StoreActions.moc"
