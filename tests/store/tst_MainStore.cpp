/*
 * Drives a MainStore against a fake HTTP service, an adjustable clock and a per-test data folder,
 * and checks what it requests, keeps in memory, writes to disk and reports as fresh. Most tests
 * build a StoreFixture, queue replies on its fake, call make() and then wait on the futures the
 * store returns. Cached answers go by keys such as "a1|rankings", and much of the checking follows
 * one key from network to memory to disk and back. Asserts placed directly after a call, before
 * any wait, pin down what the store does synchronously. The last tests hold requests open to show
 * that decoding still proceeds and that destroying the store ends its futures.
 */
#include "StoreFixture.h"
#include "support/TestMain.h"

#include <atomic>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// The path requested by loadView("a1", "rankings"), whose answer is cached under the key
// "a1|rankings". The two have to stay in step, as tests count requests by this path and look up
// entries by that key.
const QByteArray kViewPath = "/api/v1/mac/apps/a1/rankings";

// Builds an overview answer with two own apps, a1 and a2, and one competitor, c1, tied to a1. The
// account text is spliced in raw, so it must be empty or a complete member ending in a comma.
// Callers also insert members at index 1, which relies on the body starting with its opening
// brace.
QByteArray appsBody(const QByteArray &account = R"("account":{"firstName":"Ada","email":"ada@example.com"},)")
{
    return "{" + account + "\"apps\":["
        + R"({"id":"a1","name":"One","app_store_id":11,"country":"us","icon_url":"https://x/i.png","is_competitor":false},)"
        + R"({"id":"a2","name":"Two","app_store_id":12,"country":"gb","is_competitor":false},)"
        + R"({"id":"c1","name":"Rival","app_store_id":13,"country":"us","is_competitor":true,"competes_with_app_id":"a1"}]})";
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, to fill a table; the test then runs once per row and reads its columns
// with QFETCH. Tests share no members, so each one that needs a store makes its own fixture.
class tst_MainStore : public QObject
{
    Q_OBJECT

private slots:
    // A continuation runs after the call that attaches it, however soon its future ends: one that has
    // already ended, or a promise fulfilled later on this thread.
    void continuationsNeverRunInsideTheAttachingCall_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("ready") << QStringLiteral("ready");
        QTest::newRow("promise fulfilled later") << QStringLiteral("promise");
    }
    // Attaches to a future that has ended or to one still running, and looks at the list before
    // and after control returns to the event loop.
    void continuationsNeverRunInsideTheAttachingCall()
    {
        QFETCH(QString, source);
        QObject context;
        QPromise<int> promise;
        QFuture<int> future;
        if (source == QStringLiteral("ready")) {
            future = readyFuture(7);
        } else {
            // Started but not yet finished, so the future is still pending when the continuation
            // is attached below.
            promise.start();
            future = promise.future();
        }
        QList<int> seen;
        continueOn(future, &context, [&seen](int value) { seen << value; });
        // The event loop has not run since the attach, so a value here could only come from a
        // continuation called inside continueOn().
        QVERIFY(seen.isEmpty());
        if (source == QStringLiteral("promise"))
            fulfil(promise, 7);
        QTRY_COMPARE(seen, QList<int> { 7 });
        // QTRY_COMPARE returns at the first match. The extra spin gives a second, unwanted run
        // time to show up before the list is compared again.
        spin(50);
        QCOMPARE(seen, QList<int> { 7 });
    }

    // Workers finish their futures just as this thread attaches to them, the race in which an attached
    // continuation could run twice, the second time from a spent copy. Each runs once, here, and one
    // whose context goes first never runs.
    void continuationsAttachedWhileWorkersFinishRunOnce()
    {
        // The race depends on timing, so one pass proves little; many rounds make a bad
        // interleaving likely to turn up.
        constexpr int kRounds = 3000;
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        QObject context;
        int ran = 0;
        bool offThread = false;
        auto dropped = std::make_unique<QObject>();
        int ranDropped = 0;
        for (int i = 0; i < kRounds; ++i) {
            // The promise and the flag are shared with the worker, because this loop moves on to
            // the next round without waiting for the worker to finish with them.
            auto promise = startedPromise<int>();
            auto attaching = std::make_shared<std::atomic<bool>>(false);
            // The worker busy-waits instead of sleeping so that it fulfils the promise within
            // moments of the flag being set, right as this thread attaches.
            pool.start([promise, attaching] {
                while (!attaching->load())
                    ;
                fulfil(*promise, 1);
            });
            attaching->store(true);
            // Woken as the worker marks the future finished, before it runs what is attached: the
            // moment the race needs.
            if (i % 2 == 0)
                promise->future().waitForFinished();
            // Every third round targets the object that is destroyed early. This loop never enters
            // the event loop, so those continuations are still undelivered when the object goes.
            QObject *target = i % 3 == 0 ? dropped.get() : &context;
            // The target is captured by value because it changes each round. The value is always
            // 1, so adding it counts runs, and a continuation that ran twice would push the sum
            // too high.
            continueOn(promise->future(), target, [&, target](int value) {
                offThread = offThread || QThread::currentThread() != context.thread();
                (target == &context ? ran : ranDropped) += value;
            });
        }
        // Destroyed before the event loop gets a chance to deliver anything, so each continuation
        // bound to this object must be dropped.
        dropped.reset();
        QVERIFY(pool.waitForDone(30000));
        // Rounds 0, 3, ... 2997 went to the dropped object: (3000 + 2) / 3 = 1000 of them, rounded
        // up for counts that 3 does not divide. That leaves 2000 runs on the surviving context.
        QTRY_COMPARE(ran, kRounds - (kRounds + 2) / 3);
        // Leaves time for a late duplicate, which the polling compare above would miss because it
        // stops as soon as the count first matches.
        spin(50);
        QCOMPARE(ran, kRounds - (kRounds + 2) / 3);
        QCOMPARE(ranDropped, 0);
        QVERIFY(!offThread);
    }

    // A key is the app id and the view name, then one "name=value" part per query pair, all joined
    // by "|". The second row passes period before country and expects country first, so the same
    // query in a different order finds the same cached answer.
    void viewKeys_data()
    {
        QTest::addColumn<ViewQuery>("query");
        QTest::addColumn<QString>("key");
        QTest::newRow("no query") << ViewQuery {} << QStringLiteral("a1|rankings");
        QTest::newRow("pairs sorted by key") << ViewQuery { { QStringLiteral("period"), QStringLiteral("month") },
                                                             { QStringLiteral("country"), QStringLiteral("us") } }
                                             << QStringLiteral("a1|rankings|country=us|period=month");
    }
    void viewKeys()
    {
        QFETCH(ViewQuery, query);
        QFETCH(QString, key);
        QCOMPARE(viewKey(QStringLiteral("a1"), QStringLiteral("rankings"), query), key);
        // A page fed by several apps gets the single keys joined by "&", in the order the ids were
        // given. With no apps the result is an empty string.
        QCOMPARE(combinedViewKey({ QStringLiteral("a1"), QStringLiteral("a2") }, QStringLiteral("countries")),
                 QStringLiteral("a1|countries&a2|countries"));
        QCOMPARE(combinedViewKey({}, QStringLiteral("countries")), QString());
    }

    // A second load for a key that is already being fetched joins the running request, and both
    // futures receive the same bytes.
    void twoLoadsShareOneRequest()
    {
        StoreFixture f;
        FakeReply reply = FakeReply::json(R"({"rows":[]})");
        // Keeps the first request open while the second load is started; without the delay the
        // second might find a fresh answer in memory and prove nothing about sharing.
        reply.delay = 200ms;
        f.fake.on("GET", kViewPath, reply);
        MainStore &store = f.make();

        auto first = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        auto second = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(first));
        QVERIFY(waitFor(second));
        QVERIFY(first.result());
        QCOMPARE(first.result().data, QByteArray(R"({"rows":[]})"));
        QCOMPARE(second.result().data, first.result().data);
        QCOMPARE(f.fake.count("GET", kViewPath), 1);
        QCOMPARE(f.fake.requests().first().header("Authorization"), QByteArray("Bearer token-1"));

        // The entry carries the time of the injected clock, which is what lets other tests age it
        // by moving that clock.
        QCOMPARE(store.memoryEntry(QStringLiteral("a1|rankings"))->at, f.clock->now());
        const QString file = store.disk().filePath(QStringLiteral("a1|rankings"));
        // The disk write is not tied to the load's future, so the file may appear a little later
        // and has to be polled for.
        QTRY_VERIFY(QFileInfo::exists(file));
        QCOMPARE(QDir(store.disk().directory()).entryList(QDir::Files).size(), 1);

        // Fresh now: a third load asks nobody.
        auto third = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(third));
        QCOMPARE(f.fake.count("GET", kViewPath), 1);
    }

    // An answer is fresh while it is less than 900 seconds old: 899 passes and 900 does not. A
    // time ahead of the clock counts as fresh. Independently of age, an answer is stale if data
    // was sent after it was stored; sending at the very same moment does not make it stale.
    void freshness_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<int>("sentAfterStore"); // seconds after the store time; INT_MIN: never sent
        QTest::addColumn<bool>("fresh");
        QTest::newRow("899 s") << 899 << INT_MIN << true;
        QTest::newRow("900 s") << 900 << INT_MIN << false;
        QTest::newRow("dated ahead") << -60 << INT_MIN << true;
        QTest::newRow("sent one second later") << 1 << 1 << false;
        QTest::newRow("sent at the same moment") << 1 << 0 << true;
        QTest::newRow("sent before") << 10 << -5 << true;
    }
    void freshness()
    {
        QFETCH(int, ageSeconds);
        QFETCH(int, sentAfterStore);
        QFETCH(bool, fresh);
        StoreFixture f;
        f.fake.on("GET", kViewPath, FakeReply::json("{}"));
        MainStore &store = f.make();
        const QDateTime storedAt = f.clock->now();
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        QCOMPARE(store.memoryEntry(QStringLiteral("a1|rankings"))->at, storedAt);

        // Set after the load, relative to the stored time, so that a row can place the sending
        // before, at or after it. In the row "1, 1" the answer is one second old, yet stale
        // because data was sent one second after it was stored.
        if (sentAfterStore != INT_MIN)
            f.sentDataAt = storedAt.addSecs(sentAfterStore);
        f.clock->setNow(storedAt.addSecs(ageSeconds));
        QCOMPARE(store.isFresh(QStringLiteral("a1|rankings")), fresh);
        // A key that was never loaded has nothing to be fresh, and asking about it must not fail.
        QVERIFY(!store.isFresh(QStringLiteral("a1|other")));
    }

    // Both rows sit on either side of the 900 second limit: 100 seconds leaves the copy fresh,
    // 1200 does not.
    void diskCopyAdoptsFileTime_data()
    {
        QTest::addColumn<int>("fileAgeSeconds");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("written 100 s ago") << 100 << true;
        QTest::newRow("written 20 min ago") << 1200 << false;
    }
    // When cachedData() brings a disk copy into memory, the entry takes the file's modification
    // time as its own instead of the current time. Otherwise an old file would look new after each
    // start and would not be fetched again.
    void diskCopyAdoptsFileTime()
    {
        QFETCH(int, fileAgeSeconds);
        QFETCH(bool, fresh);
        StoreFixture f;
        f.fake.on("GET", kViewPath, FakeReply::json(R"({"v":"new"})"));
        // The copy is written before the store exists, into the folder belonging to the fixture's
        // token, as if an earlier session had left it there.
        const ViewCache disk = f.diskOf(*f.token);
        disk.write(R"({"v":"disk"})", QStringLiteral("a1|rankings")).waitForFinished();
        QFile file(disk.filePath(QStringLiteral("a1|rankings")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // setFileTime() needs an open file, and ReadWrite opens it without truncating the
        // contents. The time is taken from the fixture's clock, since that is the clock the store
        // compares it with.
        QVERIFY(file.setFileTime(f.clock->now().addSecs(-fileAgeSeconds), QFileDevice::FileModificationTime));
        file.close();

        MainStore &store = f.make();
        QVERIFY(!store.isFresh(QStringLiteral("a1|rankings"))); // only on disk: not fresh yet
        // This read is what moves the copy into memory; the two checks that follow depend on it
        // having happened.
        QCOMPARE(store.cachedData(QStringLiteral("a1|rankings")), std::optional<QByteArray>(R"({"v":"disk"})"));
        QCOMPARE(store.memoryEntry(QStringLiteral("a1|rankings"))->at, f.clock->now().addSecs(-fileAgeSeconds));
        QCOMPARE(store.isFresh(QStringLiteral("a1|rankings")), fresh);

        auto load = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(load));
        // A fresh copy answers the load with no request at all, while a stale one leads to one
        // request and the new body.
        QCOMPARE(f.fake.count("GET", kViewPath), fresh ? 0 : 1);
        QCOMPARE(load.result().data, fresh ? QByteArray(R"({"v":"disk"})") : QByteArray(R"({"v":"new"})"));
    }

    // loadView() judges freshness by memory alone. The copy on disk is recent, but as nothing
    // called cachedData() first, the load goes to the network.
    void loadBeforeCachedDataIgnoresDisk()
    {
        StoreFixture f;
        f.fake.on("GET", kViewPath, FakeReply::json(R"({"v":"new"})"));
        f.diskOf(*f.token).write(R"({"v":"disk"})", QStringLiteral("a1|rankings")).waitForFinished();
        MainStore &store = f.make();
        auto load = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(load));
        QCOMPARE(load.result().data, QByteArray(R"({"v":"new"})"));
        QCOMPARE(f.fake.count("GET", kViewPath), 1);
    }

    // The store notices a changed token the next time it is used. It then cancels running loads,
    // clears what it held for the old identity and removes that identity's folder, so an answer
    // meant for one account cannot surface under another.
    void identitySwitchMidFetchStoresNothing()
    {
        StoreFixture f;
        FakeReply slow = FakeReply::json(R"({"v":"old account"})");
        slow.delay = 400ms;
        // Replies queued for the same path are served in order: the first request gets the slow
        // old answer, the next one the new answer.
        f.fake.on("GET", kViewPath, slow);
        f.fake.on("GET", kViewPath, FakeReply::json(R"({"v":"new account"})"));
        MainStore &store = f.make();
        // Gives the store some non-view state to lose, so the later check that the funnels are
        // empty means something.
        store.setStageFunnel(QStringLiteral("all|week"), nullptr);
        const QString oldDirectory = f.diskOf(*f.token).directory();

        auto running = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        // The request must already have gone out with the old token. Switching earlier would test
        // a load that had not started.
        QTRY_COMPARE(f.fake.count("GET", kViewPath), 1);
        f.token = QStringLiteral("token-2");
        QVERIFY(!store.cachedData(QStringLiteral("a1|rankings"))); // notices the new identity
        QVERIFY(waitFor(running));
        // The caller is not left waiting for the slow reply: its future ends with a cancelled
        // error.
        QVERIFY(running.result().error && running.result().error->isCancelled());
        QVERIFY(store.stageFunnels().isEmpty());

        spin(600); // the old answer would have arrived by now
        QVERIFY(!store.memoryEntry(QStringLiteral("a1|rankings")));
        QVERIFY(!QFileInfo::exists(oldDirectory)); // the old identity's folder went with the switch

        auto next = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(next));
        QCOMPARE(next.result().data, QByteArray(R"({"v":"new account"})"));
        QCOMPARE(f.fake.requests().last().header("Authorization"), QByteArray("Bearer token-2"));
        QTRY_VERIFY(QFileInfo::exists(f.diskOf(QStringLiteral("token-2")).filePath(QStringLiteral("a1|rankings"))));
    }

    // Signed out, the store still sends the request but without an Authorization header. The 401
    // becomes the sign-in message instead of the service's own text, and as there is no identity
    // there is no cache folder either.
    void withoutTokenNothingTouchesDisk()
    {
        StoreFixture f;
        f.token.reset();
        f.fake.on("GET", kViewPath, FakeReply::json(R"({"error":"no"})", 401));
        MainStore &store = f.make();
        auto load = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(load));
        QVERIFY(!f.fake.requests().first().hasHeader("Authorization"));
        QCOMPARE(userMessage(*load.result().error),
                 QStringLiteral("This computer is signed out of Velmora. Sign in again in Settings."));
        QVERIFY(!store.disk().hasDirectory());
        QVERIFY(!QFileInfo::exists(ViewCache::root(f.data.path())));
    }

    // A failed reload must not cost the user what is already on screen: the earlier answer stays
    // readable, but it also stays stale, so the next load tries again.
    void failureKeepsTheOlderCopy()
    {
        StoreFixture f;
        f.fake.on("GET", kViewPath, FakeReply::json(R"({"v":1})"));
        f.fake.on("GET", kViewPath, FakeReply::json(R"({"error":"The ranks are being rebuilt."})", 500));
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        // Without this the first answer would still be fresh and the second load would return it
        // without meeting the failing reply.
        store.invalidate(QStringLiteral("a1"), QStringLiteral("rankings"));

        auto failed = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(failed));
        QVERIFY(!failed.result());
        // For this server error the message in the answer's "error" member is shown to the user as
        // it stands.
        QCOMPARE(userMessage(*failed.result().error), QStringLiteral("The ranks are being rebuilt."));
        QCOMPARE(store.cachedData(QStringLiteral("a1|rankings")), std::optional<QByteArray>(R"({"v":1})"));
        QVERIFY(!store.isFresh(QStringLiteral("a1|rankings")));
    }

    void memoryStaysWithinItsBudget_data()
    {
        QTest::addColumn<qsizetype>("answerBytes");
        QTest::addColumn<bool>("olderKept");
        // The memory holds 24 MiB of answers.
        QTest::newRow("two answers within the budget") << qsizetype(1024) << true;
        // Two answers of 13 MiB make 26 MiB, which is over the budget, so one has to leave memory.
        // The 1024-byte pair fits easily.
        QTest::newRow("past the budget the older answer goes") << qsizetype(13 * 1024 * 1024) << false;
    }
    void memoryStaysWithinItsBudget()
    {
        QFETCH(qsizetype, answerBytes);
        QFETCH(bool, olderKept);
        StoreFixture f;
        // The JSON around the text takes 11 bytes, 9 before it and 2 after it, so the whole body
        // is exactly answerBytes long.
        const QByteArray body = "{\"text\":\"" + QByteArray(answerBytes - 11, 'x') + "\"}";
        f.fake.onPrefix("GET", "/api/v1/mac/apps/", [body](const RecordedRequest &) { return FakeReply::json(body); });
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        // Gives the two entries different times, so that a1 is clearly the older one and a2 the
        // one to keep.
        f.clock->advance(1s);
        QVERIFY(waitFor(store.loadView(QStringLiteral("a2"), QStringLiteral("rankings"))));

        QCOMPARE(store.memoryEntry(QStringLiteral("a1|rankings")).has_value(), olderKept);
        // An answer that was pushed out of memory is not fresh, even though its copy is still on
        // disk.
        QCOMPARE(store.isFresh(QStringLiteral("a1|rankings")), olderKept);
        QCOMPARE(store.memoryEntry(QStringLiteral("a2|rankings"))->data, body);
        // An answer the memory let go is read from the disk again.
        QTRY_VERIFY(QFileInfo::exists(store.disk().filePath(QStringLiteral("a1|rankings"))));
        QCOMPARE(store.cachedData(QStringLiteral("a1|rankings")), std::optional<QByteArray>(body));
        // Bringing the evicted answer back cost no request; the single one counted here is the
        // original load.
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1/rankings"), 1);
    }

    // The budget lets a stale answer go first; its disk copy, dated by a recent file, must not come
    // back fresh: only a successful fetch of the key lifts the mark.
    void staleMarkOutlivesEviction_data()
    {
        // Three ways of marking a key stale are combined with both orders of marking and eviction,
        // giving six rows. Marking after eviction is the harder order, because there is no memory
        // entry left to carry the mark.
        QTest::addColumn<QString>("markedBy");
        QTest::addColumn<bool>("evictedBeforeTheMark");
        for (const QString &by : { QStringLiteral("refresh"), QStringLiteral("invalidate"), QStringLiteral("named action") }) {
            QTest::addRow("%s, evicted after the mark", qPrintable(by)) << by << false;
            QTest::addRow("%s, evicted before the mark", qPrintable(by)) << by << true;
        }
    }
    void staleMarkOutlivesEviction()
    {
        QFETCH(QString, markedBy);
        QFETCH(bool, evictedBeforeTheMark);
        StoreFixture f;
        // Each answer weighs more than half the memory's budget and says which one it is.
        const auto body = [](int n) -> QByteArray { return "{\"n\":" + QByteArray::number(n) + ",\"text\":\"" + QByteArray(13 * 1024 * 1024, 'x') + "\"}"; };
        // Numbers the answers so that a reload can be told from the first one: a1's first load
        // receives body 1, and a later fetch gets a higher number.
        std::atomic<int> served = 0;
        f.fake.onPrefix("GET", "/api/v1/mac/apps/", [body, &served](const RecordedRequest &) { return FakeReply::json(body(++served)); });
        f.fake.on("GET", kOverviewPath, FakeReply::json(R"({"apps":[]})"));
        f.fake.on("POST", "/api/v1/mac/actions", FakeReply::json(R"({"data":{}})"));
        MainStore &store = f.make();
        const QString a1 = QStringLiteral("a1|rankings");
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        // The disk copy has to exist before a1 leaves memory, otherwise the rest of the test would
        // have nothing to read back.
        QTRY_VERIFY(QFileInfo::exists(store.disk().filePath(a1)));
        // Loads a second 13 MiB answer one second later, which takes memory past its budget and
        // pushes a1 out as the older entry. Its key, "a2|other", is not touched by the marks on
        // a1.
        const auto evict = [&] {
            f.clock->advance(1s);
            QVERIFY(waitFor(store.loadView(QStringLiteral("a2"), QStringLiteral("other"))));
            QVERIFY(!store.memoryEntry(a1));
        };
        // Refresh marks everything stale, invalidate() marks by prefix, so "rank" covers
        // "rankings", and the named action marks the keys listed in its after-action once the
        // service has accepted it.
        const auto mark = [&] {
            if (markedBy == QLatin1String("refresh")) {
                QVERIFY(waitFor(store.refresh()));
            } else if (markedBy == QLatin1String("invalidate")) {
                store.invalidate(QStringLiteral("a1"), QStringLiteral("rank"));
            } else {
                ActionRequest star { QStringLiteral("starKeyword"), QStringLiteral("a1"), {},
                                     AfterAction::markStale({ { QStringLiteral("a1"), QStringLiteral("rankings") } }) };
                auto answer = store.performAction(star);
                QVERIFY(waitFor(answer));
                QVERIFY(answer.result());
            }
        };
        if (evictedBeforeTheMark) {
            evict();
            mark();
        } else {
            mark();
            evict();
        }
        // A file written a moment ago would count as fresh by its date alone.
        QFile file(store.disk().filePath(a1));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // At 100 seconds old the file is well inside the 900 second limit, so a stale result below
        // can only come from the remembered mark.
        QVERIFY(file.setFileTime(f.clock->now().addSecs(-100), QFileDevice::FileModificationTime));
        file.close();

        QCOMPARE(store.cachedData(a1), std::optional<QByteArray>(body(1))); // still shown at once
        QVERIFY(!store.isFresh(a1));
        auto reload = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
        QVERIFY(waitFor(reload));
        // The reload went to the network in spite of the recent copy. Its success is what clears
        // the mark, which the last check confirms.
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1/rankings"), 2);
        QVERIFY(reload.result().data != body(1));
        QVERIFY(store.isFresh(a1));
    }

    // The view name is matched as a prefix of the key, so "a1|rank" covers both "a1|rankings" and
    // "a1|rank|period=week", while a2 is left alone. The answers stay readable, and the generation
    // does not change, unlike after refresh().
    void invalidateIsAPrefixTest()
    {
        StoreFixture f;
        f.fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}"); });
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rank"), { { QStringLiteral("period"), QStringLiteral("week") } })));
        QVERIFY(waitFor(store.loadView(QStringLiteral("a2"), QStringLiteral("rank"))));
        QSignalSpy generation(&store, &MainStore::generationChanged);

        store.invalidate(QStringLiteral("a1"), QStringLiteral("rank"));
        QVERIFY(!store.isFresh(QStringLiteral("a1|rankings")));
        QVERIFY(!store.isFresh(QStringLiteral("a1|rank|period=week")));
        QVERIFY(store.isFresh(QStringLiteral("a2|rank")));
        QVERIFY(store.cachedData(QStringLiteral("a1|rankings")));
        QCOMPARE(generation.count(), 0);
    }

    // The rows vary the account in the second answer. Only a well-formed account replaces the
    // known one; null, missing or malformed leaves "Ada" in place and does not fail the load.
    void loadApps_data()
    {
        QTest::addColumn<QByteArray>("secondAccount");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("account present") << QByteArray(R"("account":{"firstName":"Grace"},)") << QStringLiteral("Grace");
        QTest::newRow("account null") << QByteArray(R"("account":null,)") << QStringLiteral("Ada");
        QTest::newRow("account missing") << QByteArray() << QStringLiteral("Ada");
        QTest::newRow("account malformed") << QByteArray(R"("account":[1],)") << QStringLiteral("Ada");
    }
    // Loads the app list three times: first with nothing shown, then while it is fresh, and last
    // by force. Signals are counted across all three, so the later counts include the earlier
    // ones.
    void loadApps()
    {
        QFETCH(QByteArray, secondAccount);
        QFETCH(QString, expectedName);
        StoreFixture f;
        f.fake.on("GET", kOverviewPath, FakeReply::json(appsBody()));
        f.fake.on("GET", kOverviewPath, FakeReply::json(appsBody(secondAccount)));
        MainStore &store = f.make();
        QSignalSpy loading(&store, &MainStore::loadingAppsChanged);
        QSignalSpy apps(&store, &MainStore::appsChanged);

        QVERIFY(waitFor(store.loadApps(false)));
        QCOMPARE(loading.count(), 2); // true while nothing is shown, then false
        QVERIFY(!store.loadingApps());
        QCOMPARE(store.apps().size(), 3);
        QCOMPARE(store.ownApps().size(), 2);
        QCOMPARE(store.competitors(QStringLiteral("a1")).size(), 1);
        QCOMPARE(store.competitors(QStringLiteral("a2")).size(), 0);
        QCOMPARE(store.app(QStringLiteral("a2"))->country, QStringLiteral("gb"));
        QVERIFY(!store.app(QStringLiteral("a1"))->competesWithAppId);
        QCOMPARE(store.account()->firstName, std::optional<QString>(QStringLiteral("Ada")));
        // The plain overview also serves as the week dashboard, so loading the apps fills that
        // period without another request.
        QVERIFY(store.dashboards().contains(DashboardPeriod::Week));
        QCOMPARE(apps.count(), 1);

        // Fresh: without force nothing is asked.
        QVERIFY(waitFor(store.loadApps(false)));
        QCOMPARE(f.fake.count("GET", kOverviewPath), 1);

        QVERIFY(waitFor(store.loadApps(true)));
        QCOMPARE(f.fake.count("GET", kOverviewPath), 2);
        QCOMPARE(store.account()->firstName, std::optional<QString>(expectedName));
        QCOMPARE(apps.count(), 1); // an equal list is not a change
        QCOMPARE(loading.count(), 2); // something was shown: no loading state
    }

    // A copy 100 seconds old is fresh and spares the request; one 3600 seconds old is shown as
    // well, but is then replaced from the network.
    void loadAppsStartsFromTheCachedCopy_data()
    {
        QTest::addColumn<int>("copyAgeSeconds");
        QTest::addColumn<int>("requests");
        QTest::newRow("recent copy") << 100 << 0;
        QTest::newRow("old copy") << 3600 << 1;
    }
    void loadAppsStartsFromTheCachedCopy()
    {
        QFETCH(int, copyAgeSeconds);
        QFETCH(int, requests);
        StoreFixture f;
        f.fake.on("GET", kOverviewPath, FakeReply::json(appsBody(R"("account":{"firstName":"Fresh"},)")));
        const ViewCache disk = f.diskOf(*f.token);
        // The app list is cached under the key "overview". This copy is written without an
        // account, so an account appearing later must have come from the network.
        disk.write(appsBody(QByteArray()), QStringLiteral("overview")).waitForFinished();
        QFile file(disk.filePath(QStringLiteral("overview")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(f.clock->now().addSecs(-copyAgeSeconds), QFileDevice::FileModificationTime));
        file.close();

        MainStore &store = f.make();
        QSignalSpy loading(&store, &MainStore::loadingAppsChanged);
        auto load = store.loadApps(false);
        // Checked before any wait: loadApps() itself reads the disk copy and publishes the apps
        // before it returns.
        QCOMPARE(store.apps().size(), 3); // shown at once from the copy
        QVERIFY(!store.account()); // the copy has no account
        QVERIFY(waitFor(load));
        QCOMPARE(f.fake.count("GET", kOverviewPath), requests);
        // The loading state is for an empty screen. Here the copy is already shown, so the signal
        // stays silent even in the row that makes a request.
        QCOMPARE(loading.count(), 0);
        QCOMPARE(store.account().has_value(), requests == 1);
    }

    // The app in this answer lacks is_competitor, which is enough to make the list undecodable.
    // The load then ends with a general error and publishes no apps, although the bytes that
    // arrived are still cached under "overview".
    void undecodableAppsListFailsTheLoad()
    {
        StoreFixture f;
        const QByteArray body = R"({"apps":[{"id":"a1","name":"One","app_store_id":11,"country":"us"}]})";
        f.fake.on("GET", kOverviewPath, FakeReply::json(body));
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadApps(false)));
        QCOMPARE(store.appsError(), std::optional<QString>(QStringLiteral("Something went wrong loading this. Try again.")));
        QVERIFY(store.apps().isEmpty());
        QVERIFY(!store.overview());
        QCOMPARE(store.cachedData(QStringLiteral("overview")), std::optional<QByteArray>(body));
        QVERIFY(!store.loadingApps());
    }

    void unreachableServiceSetsTheError()
    {
        StoreFixture f;
        // Nothing is expected to listen on this loopback port, so the connection is refused
        // quickly. The address has to be set before make() builds the store.
        f.base = QUrl(QStringLiteral("http://127.0.0.1:1/"));
        MainStore &store = f.make();
        QSignalSpy loading(&store, &MainStore::loadingAppsChanged);
        QVERIFY(waitFor(store.loadApps(false)));
        // The loading state goes on and off again on failure too, so a page does not stay stuck in
        // it.
        QCOMPARE(loading.count(), 2);
        QCOMPARE(store.appsError(),
                 std::optional<QString>(QStringLiteral("Couldn't reach Velmora. Check your connection and try again.")));
        QVERIFY(store.apps().isEmpty());
    }

    // refresh() does its marking before it returns: the generation rises and views turn stale at
    // once, while the reload of the apps runs on. The stale answers stay available for display in
    // the meantime.
    void refreshMarksStaleAndReloads()
    {
        StoreFixture f;
        f.fake.on("GET", kOverviewPath, FakeReply::json(appsBody()));
        f.fake.on("GET", kViewPath, FakeReply::json("{}"));
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadApps(false)));
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        QSignalSpy refreshing(&store, &MainStore::refreshingChanged);

        auto refresh = store.refresh();
        QVERIFY(store.refreshing());
        QCOMPARE(store.generation(), 1);
        QVERIFY(!store.isFresh(QStringLiteral("a1|rankings")));
        QVERIFY(store.cachedData(QStringLiteral("a1|rankings")));
        QVERIFY(waitFor(refresh));
        QVERIFY(!store.refreshing());
        QCOMPARE(refreshing.count(), 2);
        QCOMPARE(f.fake.count("GET", kOverviewPath), 2);

        QVERIFY(waitFor(store.invalidateAll()));
        QCOMPARE(store.generation(), 2);
        QCOMPARE(f.fake.count("GET", kOverviewPath), 3); // stale after the marking, so reloaded
    }

    // Two installs for the same period decode side by side and may finish in either order. The one
    // started last must win, so a late result from an earlier install is discarded.
    void dashboardsIgnoreOutOfOrderDecodes()
    {
        StoreFixture f;
        MainStore &store = f.make();
        auto older = store.installDashboard(DashboardPeriod::Month, R"({"v":"slow older"})");
        auto newer = store.installDashboard(DashboardPeriod::Month, R"({"v":"newer"})");
        // Both futures are awaited before the compare, so the older decode has had its chance to
        // overwrite the newer one.
        QVERIFY(waitFor(newer));
        QVERIFY(waitFor(older));
        QCOMPARE(store.dashboards().value(DashboardPeriod::Month)->bytes, QByteArray(R"({"v":"newer"})"));

        // An answer that does not decode leaves the period as it was.
        QVERIFY(waitFor(store.installDashboard(DashboardPeriod::Month, "[")));
        QCOMPARE(store.dashboards().value(DashboardPeriod::Month)->bytes, QByteArray(R"({"v":"newer"})"));
    }

    // Prefetching fetches the other periods one after another, leaving out the one passed in,
    // which is the caller's own, and the week, which came with the app list.
    void prefetchWalksThePeriodsInOrder()
    {
        StoreFixture f;
        f.fake.on("GET", kOverviewPath, [](const RecordedRequest &) { return FakeReply::json(appsBody()); });
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadApps(false)));
        // Drops the request made by loadApps(), so the list compared below holds the prefetch
        // requests alone.
        f.fake.clearRequests();

        auto prefetch = store.prefetchDashboards(DashboardPeriod::Month);
        QVERIFY(waitFor(store.prefetchDashboards(DashboardPeriod::Month))); // one at a time: returns at once
        QVERIFY(waitFor(prefetch));
        QStringList queries;
        for (const RecordedRequest &request : f.fake.requests())
            queries.append(QString::fromLatin1(request.query));
        QCOMPARE(queries, (QStringList { QStringLiteral("period=day"), QStringLiteral("period=quarter"),
                                         QStringLiteral("period=year"), QStringLiteral("period=all") }));
        // Five periods are the week from loadApps() plus the four that were prefetched. The month
        // is absent because the prefetch leaves it to its caller.
        QCOMPARE(store.dashboards().size(), 5);
        QVERIFY(!store.dashboards().contains(DashboardPeriod::Month));
        QVERIFY(!store.prefetching());

        // Week is the plain overview: never "overview|week".
        QVERIFY(waitFor(store.loadDashboard(DashboardPeriod::Week)));
        QVERIFY(!store.cachedData(QStringLiteral("overview|week")));
    }

    void briefRuns_data()
    {
        // Each list gives the service's answers in the order they are asked for. A pending answer
        // leads to one wait and a second ask, and if that is pending too, the run gives up without
        // reloading.
        QTest::addColumn<QList<int>>("statuses"); // 1 ready, 2 pending, 3 failing request, 4 no state
        QTest::addColumn<int>("waits");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("ready") << QList<int> { 1 } << 0 << true;
        QTest::newRow("pending then ready") << QList<int> { 2, 1 } << 1 << true;
        QTest::newRow("pending twice") << QList<int> { 2, 2 } << 1 << false;
        QTest::newRow("failing ask") << QList<int> { 3 } << 0 << false;
        QTest::newRow("no state") << QList<int> { 4 } << 0 << false;
    }
    // prepareBriefs() asks for a brief for own apps that have none in the overview. If one turns
    // out ready, the overviews are marked stale and the apps are loaded again, while other views
    // remain fresh.
    void briefRuns()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, waits);
        QFETCH(bool, reloaded);
        StoreFixture f;
        QByteArray body = appsBody();
        // The first action shows that a2 already has a brief, so a1 is the one left to ask for.
        // The second action names no app and must be tolerated.
        body.insert(1, R"("home":{"anchor":"2026-03-04","actions":[{"appId":"a2","source":"brief"},{"source":"brief"}]},)");
        f.fake.on("GET", kOverviewPath, [body](const RecordedRequest &) { return FakeReply::json(body); });
        f.fake.on("GET", kViewPath, FakeReply::json("{}"));
        for (int status : statuses) {
            // Codes 3 and 4 share the empty object: with status 500 it stands for a failed ask,
            // with 200 for an answer that carries no state.
            const QByteArray state = status == 1 ? R"({"state":{"status":"ready"}})"
                : status == 2                    ? R"({"state":{"status":"pending"}})"
                                                 : "{}";
            FakeReply reply = FakeReply::json(state, status == 3 ? 500 : 200);
            // Still on its way when the run has just started, however busy the machine: an answer that
            // came before the store looked would end the run inside prepareBriefs().
            reply.delay = 200ms;
            f.fake.on("GET", "/api/v1/mac/apps/a1/brief", reply);
        }
        MainStore &store = f.make();
        QVERIFY(waitFor(store.loadApps(false)));
        // Caches "overview|month" before the run, so that the check further down can see whether
        // the run marked it stale.
        QVERIFY(waitFor(store.overviewData(QStringLiteral("month"))));
        QVERIFY(waitFor(store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"))));
        // Taken after both overview loads, so a later difference comes from the brief run alone.
        const int overviewLoads = f.fake.count("GET", kOverviewPath);

        auto run = store.prepareBriefs();
        QVERIFY(store.askingBriefs());
        QVERIFY(waitFor(store.prepareBriefs())); // a second run while one asks returns at once
        QVERIFY(waitFor(run));
        QVERIFY(!store.askingBriefs());

        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1/brief"), qMin<int>(statuses.size(), 2));
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a2/brief"), 0); // has a brief already
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/c1/brief"), 0); // a competitor
        QCOMPARE(int(f.sleeper->waits().size()), waits);
        // The wait between the two asks is 20 seconds, read from the sleeper's record of requested
        // waits.
        if (waits)
            QCOMPARE(f.sleeper->waits().front(), std::chrono::milliseconds(20s));
        QCOMPARE(store.generation(), reloaded ? 1 : 0);
        // A ready brief makes the cached month overview out of date, while the rankings of a1 do
        // not depend on it and stay fresh.
        QCOMPARE(store.isFresh(QStringLiteral("overview|month")), !reloaded);
        QVERIFY(store.isFresh(QStringLiteral("a1|rankings")));
        // A ready brief costs exactly one more overview request. The month's copy is marked but
        // not fetched again until someone asks for it.
        QCOMPARE(f.fake.count("GET", kOverviewPath), overviewLoads + (reloaded ? 1 : 0));
        QVERIFY(!store.memoryEntry(QStringLiteral("a1|brief"))); // never cached

        // Same day, same anchor: nobody is asked again, a failed ask included.
        f.fake.clearRequests();
        QVERIFY(waitFor(store.prepareBriefs()));
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1/brief"), 0);
    }

    // Page views are the sum of a period's funnel entries with nulls skipped: 120 + 30 = 150. For
    // "day" the result is empty and no request is made.
    void pageViews()
    {
        StoreFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads",
                  FakeReply::json(R"({"periods":{"month":{"funnel":[{"pageViews":120},{"pageViews":null},{"pageViews":30}]}}})"));
        MainStore &store = f.make();
        auto day = store.pageViews(QStringLiteral("a1"), QStringLiteral("day"));
        QVERIFY(waitFor(day));
        QVERIFY(!day.result());
        QCOMPARE(f.fake.requests().size(), 0);
        // The cached lookup does not start a load; it stays empty until the month has been fetched
        // below.
        QVERIFY(!store.cachedPageViews(QStringLiteral("a1"), QStringLiteral("month")));

        auto month = store.pageViews(QStringLiteral("a1"), QStringLiteral("month"));
        QVERIFY(waitFor(month));
        QCOMPARE(month.result(), std::optional<double>(150));
        QCOMPARE(store.cachedPageViews(QStringLiteral("a1"), QStringLiteral("month")), std::optional<double>(150));
    }

    // Requests that stall hold network workers only: a page's cached copy still decodes at once.
    void decodingNeverWaitsBehindTheNetwork()
    {
        StoreFixture f;
        FakeReply hang;
        hang.hang = true;
        f.fake.onPrefix("GET", "/api/v1/mac/apps/a1/", [hang](const RecordedRequest &) { return hang; });
        MainStore &store = f.make();
        // Six loads are more than the four requests awaited below, so work is still queued for the
        // network when the decode is submitted.
        const QStringList views { QStringLiteral("rankings"), QStringLiteral("downloads"), QStringLiteral("revenue"),
                                  QStringLiteral("ratings"), QStringLiteral("usage"), QStringLiteral("releases") };
        QList<QFuture<ViewAnswer>> stalled;
        for (const QString &view : views)
            stalled << store.loadView(QStringLiteral("a1"), view);
        QTRY_VERIFY(f.fake.requests().size() >= 4); // every network worker is waiting
        QFuture<int> decode = store.runOnPool<int>([] { return 7; });
        QTRY_VERIFY(decode.isFinished());
        QCOMPARE(decode.result(), 7);
        // Shows that the decode finished while the requests were still stalled, not because one of
        // them had let go of a worker.
        for (const QFuture<ViewAnswer> &future : std::as_const(stalled))
            QVERIFY(!future.isFinished());
        // The stalled replies must be released first, or the waits that follow could not succeed.
        f.fake.releaseHangs();
        for (QFuture<ViewAnswer> &future : stalled)
            QVERIFY(waitFor(future));
    }

    // The window may close while loads run: the store must stop its requests at once, end every
    // future it handed out, and run none of its own steps afterwards (they would touch freed memory).
    void destroyedMidLoad_data()
    {
        // Each row stops the store at a different point: a view, the app list, a decode, a
        // prefetch or a brief ask.
        QTest::addColumn<QString>("phase");
        QTest::newRow("view request hanging") << QStringLiteral("view");
        QTest::newRow("apps request hanging") << QStringLiteral("apps");
        QTest::newRow("week dashboard decoding") << QStringLiteral("decode");
        QTest::newRow("prefetch request hanging") << QStringLiteral("prefetch");
        QTest::newRow("brief ask hanging") << QStringLiteral("brief");
    }
    void destroyedMidLoad()
    {
        QFETCH(QString, phase);
        StoreFixture f;
        FakeReply hang;
        hang.hang = true;
        QByteArray body = appsBody();
        // An overview whose actions are empty shows no app with a brief, so the brief phase has a
        // reason to ask for a1.
        body.insert(1, R"("home":{"anchor":"2026-03-04","actions":[]},)");
        if (phase == QStringLiteral("decode"))
            body.insert(1, R"("note":"slow",)");
        // The plain overview answers (or hangs); a period's overview hangs.
        const bool appsHang = phase == QStringLiteral("apps");
        // Requests without a query get the plain overview, so loadApps() can complete in the
        // phases that need it first. Requests with a period hang, which catches the prefetch and
        // the month dashboard in flight.
        f.fake.on("GET", kOverviewPath, [body, appsHang, hang](const RecordedRequest &request) {
            return appsHang || !request.query.isEmpty() ? hang : FakeReply::json(body);
        });
        f.fake.on("GET", kViewPath, hang);
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", hang);
        f.fake.on("GET", "/api/v1/mac/apps/a1/brief", hang);
        MainStore &store = f.make();

        QObject page; // a caller that outlives the store
        std::optional<ViewAnswer> pageAnswer;
        QList<QFuture<void>> handedOut;
        if (phase == QStringLiteral("view")) {
            auto view = store.loadView(QStringLiteral("a1"), QStringLiteral("rankings"));
            continueOn(view, &page, [&pageAnswer](const ViewAnswer &answer) { pageAnswer = answer; });
            // The page views need the downloads view, so two different requests are open: rankings
            // and downloads.
            handedOut << QFuture<void>(view) << QFuture<void>(store.pageViews(QStringLiteral("a1"), QStringLiteral("month")));
            QTRY_COMPARE(f.fake.requests().size(), 2);
        } else if (phase == QStringLiteral("apps")) {
            // All three calls need the plain overview, and they are expected to share the one
            // request that is hanging.
            handedOut << store.loadApps(false) << store.refresh()
                      << QFuture<void>(store.loadDashboard(DashboardPeriod::Week));
            QTRY_COMPARE(f.fake.count("GET", kOverviewPath), 1);
        } else if (phase == QStringLiteral("decode")) {
            handedOut << store.loadApps(false);
            QTRY_VERIFY(store.overview()); // the answer is in; its dashboard decode has just begun
        } else if (phase == QStringLiteral("prefetch")) {
            QVERIFY(waitFor(store.loadApps(false)));
            handedOut << store.prefetchDashboards(DashboardPeriod::Week)
                      << QFuture<void>(store.loadDashboard(DashboardPeriod::Month));
            // One request came from loadApps(), one from the prefetch, which is stuck on its first
            // period, and one from the month dashboard.
            QTRY_COMPARE(f.fake.count("GET", kOverviewPath), 3);
        } else {
            QVERIFY(waitFor(store.loadApps(false)));
            handedOut << store.prepareBriefs();
            QTRY_COMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1/brief"), 1);
        }

        QElapsedTimer closing;
        closing.start();
        // Destroys the store while its work is under way. The reference named store dangles from
        // here on and must not be used below.
        f.store.reset();
        // The hanging replies are not released until the end of the test, so a quick destruction
        // means that the store ended its requests itself instead of waiting for them.
        QVERIFY2(closing.elapsed() < 3000, "a hanging request held up the store's destruction");
        spin(400); // whatever is still queued would run now
        for (const QFuture<void> &future : std::as_const(handedOut))
            QVERIFY(future.isFinished());
        // The page outlives the store, so its continuation still runs and receives a cancelled
        // error, not silence.
        if (phase == QStringLiteral("view"))
            QVERIFY(pageAnswer && pageAnswer->error && pageAnswer->error->isCancelled());
        f.fake.releaseHangs();
    }
};

// Because the class with Q_OBJECT is defined in a .cpp file, its moc output has to be included
// here, after the class; without it the meta-object code would be missing at link time.
VELMORA_TEST_GUILESS_MAIN(tst_MainStore)
#include "tst_MainStore.moc"
