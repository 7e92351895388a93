/*
 * Drives the loaders that fetch JSON for one or several apps, decode it off the main thread and
 * hand the model to a callback that presents it. Tests script a fake service, sometimes put a copy
 * in the disk cache, then build the store and a page and wait on states, titles and request
 * counts. Answers and disk copies have to be in place before the page that asks for them. Delays
 * in the replies open the window in which an in-between state can be seen, and a short spin at the
 * end gives an unwanted late result time to turn up. Tests that watch decoding share one global
 * pointer, which must stay set until the last decode has ended.
 */
#include "StoreFixture.h"
#include "store/ErrorState.h"
#include "store/LoadingState.h"
#include "store/RemoteLoader.h"
#include "store/UpdateFailedRow.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// The title is required, so a body such as {"name":"x"} does not fit this model;
// errorThenTryAgain() uses that to provoke a decoding failure.
struct DemoModel
{
    QString title;
    static DemoModel fromJson(const JsonReader &in)
    {
        DemoModel model;
        if (in.expectObject())
            model.title = in["title"].required<QString>();
        return model;
    }
};

// Joins the text in without escaping, so a title must hold no quotes or backslashes:
// titled("Ranks") gives {"title":"Ranks"}.
QByteArray titled(const char *title)
{
    return QByteArray(R"({"title":")") + title + "\"}";
}

// A page that shows one app's "demo" view and remembers every model it was given.
struct DemoPage
{
    QLabel *label = new QLabel;
    // Grows by one entry for each present, even of an equal title, so comparing the whole list
    // also catches a model presented twice.
    QStringList shown;
    std::unique_ptr<RemoteView<DemoModel>> loader;

    // The callback captures this, so a page has to stay where it was built; moving one would leave
    // the loader writing to the old object.
    DemoPage(MainStore &store, const ViewQuery &query = {})
    {
        loader = std::make_unique<RemoteView<DemoModel>>(store, QStringLiteral("a1"), QStringLiteral("demo"), query, label,
                                                         [this](const DemoModel &model) {
                                                             label->setText(model.title);
                                                             shown.append(model.title);
                                                         });
        loader->resize(400, 400);
        loader->show();
    }
};

// Gives a copy in the disk cache its age by setting the modification time of its file. The write
// of that copy must have finished first: opening with ReadWrite creates a missing file, so a wrong
// key would pass unnoticed and age an empty file. A failed check returns from this helper only,
// and the calling test runs on.
void backdate(const ViewCache &disk, const QString &key, const QDateTime &when)
{
    QFile file(disk.filePath(key));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Holds no query: answers for different periods are registered under this one path and told apart
// by request.query.
const QByteArray kDemo = "/api/v1/mac/apps/a1/demo";

// What the decoder of WatchedModel saw: the thread of every decode, and how many ended.
struct DecodeWatch
{
    // Guards threads, which decodes append to from pool threads while the main thread reads its
    // size.
    QMutex mutex;
    QList<QThread *> threads;
    std::atomic<int> ended { 0 };

    // Each decode adds its thread as it begins, so the length of the list is the number begun.
    // While this is greater than ended, a decode is still running.
    int started()
    {
        QMutexLocker lock(&mutex);
        return int(threads.size());
    }
};
// fromJson() is static and gets nothing but the reader, so it finds its watch here. The pointer is
// used without a null check: set it before the first WatchedModel can decode, and clear it only
// when started() equals ended. Only one watch can be in use at a time.
DecodeWatch *g_decodeWatch = nullptr;

// A page model whose decode is recorded, and takes 300 ms when "pace" is "slow".
struct WatchedModel
{
    QString title;
    static WatchedModel fromJson(const JsonReader &in)
    {
        {
            // The inner scope drops the lock before the slow path sleeps; held longer, it would
            // block the main thread in started() for those 300 ms.
            QMutexLocker lock(&g_decodeWatch->mutex);
            g_decodeWatch->threads.append(QThread::currentThread());
        }
        WatchedModel model { DemoModel::fromJson(in).title };
        if (in["pace"].lenient<QString>() == QStringLiteral("slow"))
            QThread::msleep(300);
        // The last touch of the watch. Whoever sees ended catch up with started() may destroy the
        // watch, so nothing after this line may use it.
        ++g_decodeWatch->ended;
        return model;
    }
};

// A page of WatchedModel, for tests that look at how and when answers decode.
struct WatchedPage
{
    DecodeWatch watch;
    QStringList shown;
    std::unique_ptr<RemoteView<WatchedModel>> loader;

    WatchedPage(MainStore &store, const ViewQuery &query = {})
    {
        // Set before the loader exists, because a decode may begin as soon as there is a loader.
        g_decodeWatch = &watch;
        loader = std::make_unique<RemoteView<WatchedModel>>(store, QStringLiteral("a1"), QStringLiteral("demo"), query,
                                                            nullptr, [this](const WatchedModel &model) {
                                                                // A failed check leaves the lambda before the
                                                                // append, so a model presented on the wrong thread
                                                                // is also missing from shown.
                                                                QVERIFY(QThread::currentThread() == qApp->thread());
                                                                shown.append(model.title);
                                                            });
        loader->show();
    }
    ~WatchedPage()
    {
        // The loader goes first so that it can start no further decode while the destructor waits
        // for the count to settle.
        loader.reset();
        // A decode may still run on the pool: it ends before the watch goes.
        QTRY_VERIFY(watch.ended == watch.started());
        g_decodeWatch = nullptr;
    }
};

} // namespace

// Qt Test runs the private slots one after another, and a slot with a _data partner once for each
// row. Tests that need a store build their own StoreFixture, so cached answers and request counts
// do not carry over; the decode watch pointer is the one thing they share, and each user sets it
// back to null.
class tst_RemoteView : public QObject
{
    Q_OBJECT

private slots:
    void loadingThenContent()
    {
        StoreFixture f;
        FakeReply reply = FakeReply::json(titled("Ranks"));
        // Holds the answer back long enough for the check right after construction to find the
        // loader still in Loading.
        reply.delay = 150ms;
        f.fake.on("GET", kDemo, reply);
        DemoPage page(f.make());
        QCOMPARE(page.loader->state(), RemoteLoader::State::Loading);
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Content);
        QCOMPARE(page.label->text(), QStringLiteral("Ranks"));
        // The identity is the request (app ids, view, query) plus a generation, which is 0 for a
        // store that has not been refreshed; generationBumpReloads() sees it become 1.
        QVERIFY(page.loader->loadIdentity() == (RemoteLoader::LoadIdentity { { { QStringLiteral("a1") }, QStringLiteral("demo"), {} }, 0 }));
    }

    void cachedCopyShownAtOnce_data()
    {
        QTest::addColumn<int>("copyAgeSeconds");
        QTest::addColumn<QByteArray>("answer");
        // Counts requests to the service, and shown lists each present in order. In the last row
        // one request goes out but the equal bytes cause no second present.
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("shown");
        const QString cached = QStringLiteral("cached");
        QTest::newRow("copy 100 s old: no request") << 100 << titled("new") << 0 << QStringList { cached };
        QTest::newRow("copy an hour old: shown, then reloaded")
            << 3600 << titled("new") << 1 << QStringList { cached, QStringLiteral("new") };
        QTest::newRow("copy an hour old, the answer the same bytes: shown once")
            << 3600 << titled("cached") << 1 << QStringList { cached };
    }
    void cachedCopyShownAtOnce()
    {
        QFETCH(int, copyAgeSeconds);
        QFETCH(QByteArray, answer);
        QFETCH(int, requests);
        QFETCH(QStringList, shown);
        StoreFixture f;
        FakeReply reply = FakeReply::json(answer);
        reply.delay = 100ms;
        f.fake.on("GET", kDemo, reply);
        // Written before f.make() and waited for, so that the finished file is there when the page
        // looks for it.
        const ViewCache disk = f.diskOf(*f.token);
        disk.write(titled("cached"), QStringLiteral("a1|demo")).waitForFinished();
        // The age is counted from the fixture's clock, not the system's: 3600 puts the file time
        // one hour before f.clock->now().
        backdate(disk, QStringLiteral("a1|demo"), f.clock->now().addSecs(-copyAgeSeconds));

        DemoPage page(f.make());
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Content);
        QCOMPARE(page.shown.first(), QStringLiteral("cached"));
        // Outlasts the 100 ms reply, so a reload has been answered by now and both the request
        // count and the list of presents are final.
        spin(400);
        QCOMPARE(f.fake.count("GET", kDemo), requests);
        QCOMPARE(page.shown, shown);
    }

    // Reloads after a refresh of the store: what is presented again, and what is decoded again.
    void equalBytesArePresentedOnce_data()
    {
        QTest::addColumn<QStringList>("appIds");
        QTest::addColumn<QStringList>("changed"); // the apps whose second answer differs
        // Both counts are totals that include the first load. In the last row the first load
        // decodes a1 and a2 and the reload only a2, which makes 3 decodes; the merge is presented
        // once for each load, which makes 2.
        QTest::addColumn<int>("presents");
        QTest::addColumn<int>("decodes");
        const QString a1 = QStringLiteral("a1");
        const QString a2 = QStringLiteral("a2");
        QTest::newRow("one app, the same bytes") << QStringList { a1 } << QStringList() << 1 << 1;
        QTest::newRow("one app, changed") << QStringList { a1 } << QStringList { a1 } << 2 << 2;
        QTest::newRow("two apps, both the same bytes") << QStringList { a1, a2 } << QStringList() << 1 << 2;
        QTest::newRow("two apps, one changed") << QStringList { a1, a2 } << QStringList { a2 } << 2 << 3;
    }
    void equalBytesArePresentedOnce()
    {
        QFETCH(QStringList, appIds);
        QFETCH(QStringList, changed);
        QFETCH(int, presents);
        QFETCH(int, decodes);
        StoreFixture f;
        for (const QString &appId : appIds) {
            const QByteArray path = "/api/v1/mac/apps/" + appId.toLatin1() + "/demo";
            f.fake.on("GET", path, FakeReply::json(titled("first")));
            // Answers registered for one path are used in turn: the first load gets the one above,
            // and the reload after the refresh gets this one.
            f.fake.on("GET", path, FakeReply::json(titled(changed.contains(appId) ? "second" : "first")));
        }
        // Every test here that calls store.refresh() registers an answer for the overview path as
        // well.
        f.fake.on("GET", kOverviewPath, FakeReply::json(R"({"apps":[]})"));
        MainStore &store = f.make();
        DecodeWatch watch;
        g_decodeWatch = &watch;
        // The callback holds a reference to this list, so it is declared before the loader and
        // outlives it.
        QList<QHash<QString, WatchedModel>> merges;
        auto loader = std::make_unique<MultiRemoteView<WatchedModel>>(
            store, appIds, QStringLiteral("demo"), ViewQuery(), new QLabel,
            [&merges](const QHash<QString, WatchedModel> &models) { merges.append(models); });
        loader->show();
        QTRY_COMPARE(merges.size(), 1);

        QVERIFY(waitFor(store.refresh()));
        // Waits for the second round of requests before counting. In the rows with equal bytes the
        // expected counts are already met by the first load, so the checks below would otherwise
        // pass before the reload had happened.
        for (const QString &appId : appIds)
            QTRY_COMPARE(f.fake.count("GET", "/api/v1/mac/apps/" + appId.toLatin1() + "/demo"), 2);
        QTRY_COMPARE(watch.ended.load(), decodes);
        // Gives a surplus decode or present time to show itself; QTRY_COMPARE above stops at the
        // first moment the number fits.
        spin(100);
        QCOMPARE(merges.size(), presents);
        QCOMPARE(loader->state(), RemoteLoader::State::Content);
        if (presents == 2)
            QCOMPARE(merges.last().value(changed.first()).title, QStringLiteral("second"));
        // Same order as in ~WatchedPage(): loader first, then the running decodes, then the
        // pointer, since watch is a local that ends with this function.
        loader.reset();
        QTRY_COMPARE(watch.ended.load(), watch.started());
        g_decodeWatch = nullptr;
    }

    // A refresh of the page on screen reads as Content throughout; isLoading() tells whether its answer
    // is still on the way, whatever the answer turns out to be.
    void refreshIsLoadingUntilItsAnswerIsDealtWith_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // Only the first row changes the label. Equal bytes and a 503 both leave "first" on
        // screen, but the 503 also sets errorText().
        QTest::newRow("a new answer") << titled("second") << 200 << QStringLiteral("second");
        QTest::newRow("the same bytes") << titled("first") << 200 << QStringLiteral("first");
        QTest::newRow("a failure") << QByteArray(R"({"error":"Down for maintenance."})") << 503 << QStringLiteral("first");
    }
    void refreshIsLoadingUntilItsAnswerIsDealtWith()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, status);
        QFETCH(QString, shown);
        StoreFixture f;
        f.fake.on("GET", kDemo, FakeReply::json(titled("first")));
        FakeReply late = FakeReply::json(second, status);
        // Leaves the refresh in flight while the state and isLoading() are checked below.
        late.delay = 400ms;
        f.fake.on("GET", kDemo, late);
        f.fake.on("GET", kOverviewPath, FakeReply::json(R"({"apps":[]})"));
        MainStore &store = f.make();
        DemoPage page(store);
        QTRY_VERIFY(!page.loader->isLoading());
        QCOMPARE(page.label->text(), QStringLiteral("first"));

        (void)store.refresh();
        // The result of refresh() is not waited for, so this line makes sure the reload has really
        // been sent before isLoading() is expected to be true.
        QTRY_COMPARE(f.fake.count("GET", kDemo), 2);
        QCOMPARE(page.loader->state(), RemoteLoader::State::Content);
        QVERIFY(page.loader->isLoading());
        QTRY_VERIFY(!page.loader->isLoading());
        QCOMPARE(page.label->text(), shown);
        // A failed refresh is told by errorText() alone; the state stays Content because the model
        // on screen still belongs to this request.
        QCOMPARE(bool(page.loader->errorText()), status != 200);
        QCOMPARE(page.loader->state(), RemoteLoader::State::Content);
    }

    // Another period: the page on screen stays, the same widget, under the progress line, until the new
    // period's cached copy or answer replaces it; the spinner never shows.
    void keyChangeKeepsThePage_data()
    {
        // Says whether the disk holds a copy for the week, which adds one present between the
        // month's answer and the week's.
        QTest::addColumn<bool>("weekCopy");
        QTest::addColumn<QStringList>("shown");
        const QString month = QStringLiteral("period=month");
        const QString week = QStringLiteral("period=week");
        QTest::newRow("until the answer") << false << QStringList { month, week };
        QTest::newRow("a cached copy first, then the answer") << true << QStringList { month, QStringLiteral("copy"), week };
    }
    void keyChangeKeepsThePage()
    {
        QFETCH(bool, weekCopy);
        QFETCH(QStringList, shown);
        StoreFixture f;
        // Each answer carries its own query as the title, so the label tells which period's model
        // is on screen.
        f.fake.on("GET", kDemo, [](const RecordedRequest &request) {
            FakeReply reply = FakeReply::json(titled(request.query.constData()));
            // The week's answer must take longer than the spin of kDelayMs + 100 below; if it came
            // sooner, the old page would be gone before it is checked.
            reply.delay = request.query == "period=week" ? 600ms : 0ms;
            return reply;
        });
        if (weekCopy) {
            const ViewCache disk = f.diskOf(*f.token);
            // The cache key joins app id, view and query with bars, so this is the copy for the
            // week. Ageing it by an hour makes the loader show it and still ask for a new one.
            disk.write(titled("copy"), QStringLiteral("a1|demo|period=week")).waitForFinished();
            backdate(disk, QStringLiteral("a1|demo|period=week"), f.clock->now().addSecs(-3600));
        }
        DemoPage page(f.make(), { { QStringLiteral("period"), QStringLiteral("month") } });
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Content);
        auto *loading = page.loader->findChild<LoadingState *>();

        page.loader->setQuery({ { QStringLiteral("period"), QStringLiteral("week") } });
        // Refreshing means the page on screen belongs to another request than the one being
        // loaded. A reload of the same request reads as Content instead.
        QCOMPARE(page.loader->state(), RemoteLoader::State::Refreshing);
        if (weekCopy) {
            QTRY_COMPARE(page.label->text(), QStringLiteral("copy"));
            // The copy belongs to the week, so the page matches the request again although the
            // week's answer is still to come.
            QCOMPARE(page.loader->state(), RemoteLoader::State::Content);
            QCOMPARE(page.shown.size(), 2); // the answer is still on its way
        } else {
            auto *line = page.loader->findChild<QWidget *>(QStringLiteral("updateProgress"));
            QVERIFY(line && line->isVisible());
            // The line lies over the top edge at the loader's full width, from x 0 and y 0.
            QCOMPARE(line->geometry(), QRect(0, 0, page.loader->width(), line->height()));
            // Waits past the point at which a normal load would bring up the spinner, so its
            // absence means something.
            spin(LoadingState::kDelayMs + 100);
            QCOMPARE(page.loader->state(), RemoteLoader::State::Refreshing);
            QVERIFY(page.label->isVisible());
            QCOMPARE(page.label->text(), QStringLiteral("period=month"));
            QVERIFY(!loading->isVisible() && !loading->spinnerShown());
        }
        QTRY_COMPARE(page.label->text(), QStringLiteral("period=week"));
        QCOMPARE(page.loader->state(), RemoteLoader::State::Content);
        QVERIFY(page.label->isVisible());
        QCOMPARE(page.shown, shown);
        // The line may not have been created at all, so a missing widget counts as hidden.
        const auto *line = page.loader->findChild<QWidget *>(QStringLiteral("updateProgress"));
        QVERIFY(!line || !line->isVisible());
        QVERIFY(!loading->spinnerShown());
    }

    // A reload that fails keeps the page and says so in one line; its "Try again" loads again.
    void failedReloadKeepsThePage_data()
    {
        QTest::addColumn<QString>("reload");
        // Decides the state expected after the failure: Content when the page on screen is for the
        // request that failed, Refreshing when it is for another period.
        QTest::addColumn<bool>("samePeriod");
        QTest::newRow("of a cached copy") << QStringLiteral("copy") << true;
        QTest::newRow("after a refresh") << QStringLiteral("refresh") << true;
        QTest::newRow("for another period") << QStringLiteral("period") << false;
    }
    void failedReloadKeepsThePage()
    {
        QFETCH(QString, reload);
        QFETCH(bool, samePeriod);
        StoreFixture f;
        // The page's first answer, then a failure, then the answer Try again receives.
        if (reload == QLatin1String("copy")) {
            // The copy takes the place of the first answer, so the page's first request already
            // receives the 503.
            const ViewCache disk = f.diskOf(*f.token);
            disk.write(titled("shown"), QStringLiteral("a1|demo")).waitForFinished();
            backdate(disk, QStringLiteral("a1|demo"), f.clock->now().addSecs(-3600));
        } else {
            f.fake.on("GET", kDemo, FakeReply::json(titled("shown")));
        }
        f.fake.on("GET", kDemo, FakeReply::json(R"({"error":"Down for maintenance."})", 503));
        f.fake.on("GET", kDemo, FakeReply::json(titled("again")));
        f.fake.on("GET", kOverviewPath, FakeReply::json(R"({"apps":[]})"));
        MainStore &store = f.make();
        DemoPage page(store);
        QTRY_COMPARE(page.label->text(), QStringLiteral("shown"));
        if (reload == QLatin1String("refresh"))
            QVERIFY(waitFor(store.refresh()));
        else if (reload == QLatin1String("period"))
            page.loader->setQuery({ { QStringLiteral("period"), QStringLiteral("week") } });

        QTRY_VERIFY(page.loader->errorText());
        // The service's own sentence is kept in errorText(), while the row on screen shows the
        // fixed wording checked below.
        QCOMPARE(*page.loader->errorText(), QStringLiteral("Down for maintenance."));
        QCOMPARE(page.loader->state(), samePeriod ? RemoteLoader::State::Content : RemoteLoader::State::Refreshing);
        QVERIFY(page.label->isVisible());
        QCOMPARE(page.label->text(), QStringLiteral("shown"));
        // The full error state is for a loader with no page to keep; here the old page stays and
        // only the one-line row is added.
        QVERIFY(!page.loader->findChild<ErrorState *>()->isVisible());
        const auto *line = page.loader->findChild<QWidget *>(QStringLiteral("updateProgress"));
        QVERIFY(!line || !line->isVisible());
        auto *row = page.loader->findChild<UpdateFailedRow *>();
        QVERIFY(row && row->isVisible());
        QCOMPARE(row->text(), QStringLiteral("Couldn't update. Try again"));
        // Retried because the layout may place the row above the label only after the row has
        // become visible.
        QTRY_VERIFY(row->geometry().bottom() < page.label->geometry().top());

        // Without this, a copy that still counts as fresh could serve the click, and the third
        // answer would never be asked for.
        store.invalidate(QStringLiteral("a1"), QStringLiteral("demo"));
        QTest::mouseClick(row->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(page.label->text(), QStringLiteral("again"));
        QCOMPARE(page.loader->state(), RemoteLoader::State::Content);
        QVERIFY(!page.loader->errorText());
        QVERIFY(!row->isVisible());
    }

    void errorThenTryAgain_data()
    {
        QTest::addColumn<QByteArray>("firstBody");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<QString>("sentence");
        // The two rows fail at different stages: a 503 brings a sentence from the service, while a
        // 200 whose body lacks the title fails in decoding and gets the loader's own sentence.
        QTest::newRow("service message") << QByteArray(R"({"error":"Down for maintenance."})") << 503
                                         << QStringLiteral("Down for maintenance.");
        QTest::newRow("answer does not fit the page") << QByteArray(R"({"name":"x"})") << 200
                                                      << QStringLiteral("This view changed on the server. Update Velmora to see it.");
    }
    void errorThenTryAgain()
    {
        QFETCH(QByteArray, firstBody);
        QFETCH(int, firstStatus);
        QFETCH(QString, sentence);
        StoreFixture f;
        f.fake.on("GET", kDemo, FakeReply::json(firstBody, firstStatus));
        f.fake.on("GET", kDemo, FakeReply::json(titled("Back")));
        MainStore &store = f.make();
        DemoPage page(store);
        // Nothing has been shown yet, so the failure takes the whole view, unlike in
        // failedReloadKeepsThePage().
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Error);
        QCOMPARE(page.loader->errorText(), std::optional<QString>(sentence));
        auto *error = page.loader->findChild<ErrorState *>();
        QCOMPARE(error->message(), sentence);

        store.invalidate(QStringLiteral("a1"), QStringLiteral("demo")); // a bad answer may sit fresh in the cache
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Content);
        QCOMPARE(page.label->text(), QStringLiteral("Back"));
    }

    void keySwitchNeverShowsTheOldModel()
    {
        StoreFixture f;
        f.fake.on("GET", kDemo, [](const RecordedRequest &request) {
            FakeReply reply = FakeReply::json(titled(request.query.constData()));
            // The month is slower than the week, so the superseded answer arrives last, when it
            // could overwrite the newer page.
            reply.delay = request.query == "period=month" ? 300ms : 100ms;
            return reply;
        });
        MainStore &store = f.make();
        DemoPage page(store, { { QStringLiteral("period"), QStringLiteral("month") } });
        // The month's request has to be on its way before the switch; otherwise there would be no
        // late answer to ignore.
        QTRY_COMPARE(f.fake.count("GET", kDemo), 1);
        page.loader->setQuery({ { QStringLiteral("period"), QStringLiteral("week") } });
        // Loading and not Refreshing, because no model has been presented that could stay on
        // screen.
        QCOMPARE(page.loader->state(), RemoteLoader::State::Loading);
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Content);
        spin(400); // the month answer arrives too, into the cache only
        QCOMPARE(page.shown, QStringList { QStringLiteral("period=week") });
        QVERIFY(store.cachedData(QStringLiteral("a1|demo|period=month")));

        // Back to the month, loaded moments ago: from the cache, without a request.
        page.loader->setQuery({ { QStringLiteral("period"), QStringLiteral("month") } });
        QTRY_COMPARE(page.loader->state(), RemoteLoader::State::Content);
        QCOMPARE(page.label->text(), QStringLiteral("period=month"));
        spin(100);
        // One request for the month and one for the week; going back to the month adds none.
        QCOMPARE(f.fake.count("GET", kDemo), 2);
    }

    void generationBumpReloads()
    {
        StoreFixture f;
        f.fake.on("GET", kDemo, FakeReply::json(titled("first")));
        f.fake.on("GET", kDemo, FakeReply::json(titled("second")));
        f.fake.on("GET", kOverviewPath, FakeReply::json(R"({"apps":[]})"));
        MainStore &store = f.make();
        DemoPage page(store);
        QTRY_COMPARE(page.label->text(), QStringLiteral("first"));

        // The refresh raises the store's generation from 0 to 1, and a loader whose identity holds
        // the older number loads again.
        QVERIFY(waitFor(store.refresh()));
        QCOMPARE(page.loader->state(), RemoteLoader::State::Content); // the page stays while it reloads
        QTRY_COMPARE(page.label->text(), QStringLiteral("second"));
        QCOMPARE(f.fake.count("GET", kDemo), 2);
        QCOMPARE(page.loader->loadIdentity().generation, 1);
    }

    void multiNeverShowsAPartialMerge()
    {
        StoreFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/demo", FakeReply::json(titled("one")));
        // The first answer for a2 fails and the next succeeds, so the first load stops at the
        // second of three apps.
        f.fake.on("GET", "/api/v1/mac/apps/a2/demo", FakeReply::json(R"({"error":""})", 500));
        f.fake.on("GET", "/api/v1/mac/apps/a2/demo", FakeReply::json(titled("two")));
        f.fake.on("GET", "/api/v1/mac/apps/a3/demo", FakeReply::json(titled("three")));
        MainStore &store = f.make();
        QList<QHash<QString, DemoModel>> merges;
        MultiRemoteView<DemoModel> loader(store, { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") },
                                          QStringLiteral("demo"), {}, new QLabel,
                                          [&merges](const QHash<QString, DemoModel> &models) { merges.append(models); });
        loader.show();
        QTRY_COMPARE(loader.state(), RemoteLoader::State::Error);
        QCOMPARE(loader.errorText(), std::optional<QString>(QStringLiteral("Velmora couldn't load this.")));
        QVERIFY(merges.isEmpty());
        // The apps are asked in order and the load ends at the first failure, so a3 is not
        // requested until the reload.
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a3/demo"), 0);

        loader.reload();
        QTRY_COMPARE(loader.state(), RemoteLoader::State::Content);
        QCOMPARE(merges.size(), 1);
        // The single merge holds all three apps, although a1's answer comes from the first load
        // and the other two from the reload.
        QCOMPARE(merges.first().size(), 3);
        QCOMPARE(merges.first().value(QStringLiteral("a3")).title, QStringLiteral("three"));
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1/demo"), 1); // still fresh: not asked again
        QCOMPARE(loader.loadIdentity().request.appIds, (QStringList { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") }));
    }

    // The view key joins ids with separators and escapes nothing, so one id that holds them names the
    // same key as two: the loader still tells the requests apart and loads the one it is asked for.
    void anIdHoldingTheSeparatorsIsAnotherRequest()
    {
        StoreFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/demo", FakeReply::json(titled("one")));
        f.fake.on("GET", "/api/v1/mac/apps/a2/demo", FakeReply::json(titled("two")));
        f.fake.on("GET", "/api/v1/mac/apps/a1|demo&a2/demo", FakeReply::json(titled("joined")));
        MainStore &store = f.make();
        QList<QStringList> merges;
        MultiRemoteView<DemoModel> loader(store, { QStringLiteral("a1"), QStringLiteral("a2") }, QStringLiteral("demo"), {},
                                          new QLabel, [&merges](const QHash<QString, DemoModel> &models) {
                                              QStringList titles;
                                              for (const DemoModel &model : models)
                                                  titles.append(model.title);
                                              // A QHash has no fixed order, so the titles are
                                              // sorted before they are compared.
                                              titles.sort();
                                              merges.append(titles);
                                          });
        loader.show();
        QTRY_COMPARE(merges.size(), 1);
        QCOMPARE(merges.last(), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));

        // The ids a1 and a2 give the key "a1|demo&a2|demo". This single id followed by "|demo"
        // gives the same text, so comparing keys cannot tell the two requests apart.
        const QString joinedId = QStringLiteral("a1|demo&a2");
        const QString keyBefore = loader.currentKey();
        loader.setAppIds({ joinedId });
        QCOMPARE(loader.currentKey(), keyBefore);
        QCOMPARE(loader.state(), RemoteLoader::State::Refreshing); // the two apps' page is not this request's
        QTRY_COMPARE(merges.size(), 2);
        QCOMPARE(merges.last(), QStringList { QStringLiteral("joined") });
        // The request went out although the key was unchanged, so the data held for the two apps
        // was not taken for this one.
        QCOMPARE(f.fake.count("GET", "/api/v1/mac/apps/a1|demo&a2/demo"), 1);
        QCOMPARE(loader.state(), RemoteLoader::State::Content);
    }

    // In a page's column the loader is as tall as the state it shows: the loading and error states
    // keep their height, and content, however short, takes its own (no spare height around it).
    void heightFollowsTheShownState_data()
    {
        QTest::addColumn<int>("status");
        // The loader should end up exactly this tall once content shows, both below and above the
        // 320 that the loading and error states keep as a minimum.
        QTest::addColumn<int>("contentHeight");
        QTest::newRow("short content") << 200 << 40;
        QTest::newRow("tall content") << 200 << 600;
        QTest::newRow("error instead of short content") << 503 << 40;
    }
    void heightFollowsTheShownState()
    {
        QFETCH(int, status);
        QFETCH(int, contentHeight);
        StoreFixture f;
        FakeReply reply = FakeReply::json(status == 200 ? titled("Ranks") : QByteArray(R"({"error":"Down."})"), status);
        // Keeps the loader in Loading while its height is checked, before the answer changes it.
        reply.delay = 100ms;
        f.fake.on("GET", kDemo, reply);
        MainStore &store = f.make();
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *content = new QLabel;
        content->setFixedHeight(contentHeight);
        auto *loader = new RemoteView<DemoModel>(store, QStringLiteral("a1"), QStringLiteral("demo"), {}, content, {}, &page);
        column->addWidget(loader);
        // The stretch takes the spare height of the 1000 pixel page; without it the column could
        // hand that height to the loader and hide a wrong size.
        column->addStretch(1);
        page.resize(400, 1000);
        page.show();
        QTRY_VERIFY(loader->height() >= 320);
        QCOMPARE(loader->state(), RemoteLoader::State::Loading);
        if (status == 200) {
            QTRY_COMPARE(loader->state(), RemoteLoader::State::Content);
            // Retried, since the layout takes up the new height only after the state has changed.
            QTRY_COMPARE(loader->height(), contentHeight);
        } else {
            QTRY_COMPARE(loader->state(), RemoteLoader::State::Error);
            // Lets the layout settle first, so a loader that shrank to the 40 pixel content after
            // the error would be caught.
            spin(100);
            QVERIFY(loader->height() >= 320);
        }
    }

    void multiWithNoAppsShowsEmptyContent()
    {
        StoreFixture f;
        MainStore &store = f.make();
        int merges = 0;
        MultiRemoteView<DemoModel> loader(store, {}, QStringLiteral("demo"), {}, new QLabel,
                                          [&merges](const QHash<QString, DemoModel> &models) { merges += models.isEmpty() ? 1 : 100; });
        loader.show();
        // Checked without waiting: with no apps there is nothing to request, so content is there
        // as soon as the view is shown.
        QCOMPARE(loader.state(), RemoteLoader::State::Content);
        QCOMPARE(merges, 1);
        QCOMPARE(f.fake.requests().size(), 0);
    }

    void pageClosedMidLoad()
    {
        StoreFixture f;
        FakeReply reply = FakeReply::json(titled("late"));
        reply.delay = 200ms;
        f.fake.on("GET", kDemo, reply);
        MainStore &store = f.make();
        {
            DemoPage page(store);
            // The request must be out before the block ends, so that the page is destroyed while
            // its answer is still pending.
            QTRY_COMPARE(f.fake.count("GET", kDemo), 1);
        }
        // The answer still fills the cache for the next page; the closed one is left alone.
        QTRY_VERIFY(store.cachedData(QStringLiteral("a1|demo")));
        // A second page for the same request is served from the answer the closed page had asked
        // for, so the count stays at 1.
        DemoPage again(store);
        QTRY_COMPARE(again.label->text(), QStringLiteral("late"));
        QCOMPARE(f.fake.count("GET", kDemo), 1);
    }

    void decodesOffTheMainThread_data()
    {
        // Bytes from the service and bytes from the disk cache must both be decoded on another
        // thread.
        QTest::addColumn<bool>("cachedCopy");
        QTest::newRow("the service's answer") << false;
        QTest::newRow("a cached copy") << true;
    }
    void decodesOffTheMainThread()
    {
        QFETCH(bool, cachedCopy);
        StoreFixture f;
        f.fake.on("GET", kDemo, FakeReply::json(titled("answer")));
        if (cachedCopy)
            f.diskOf(*f.token).write(titled("cached"), QStringLiteral("a1|demo")).waitForFinished();
        WatchedPage page(f.make());
        QTRY_COMPARE(page.shown, QStringList { QString::fromLatin1(cachedCopy ? "cached" : "answer") });
        // One decode for the one title shown; its thread is checked next.
        QCOMPARE(page.watch.started(), 1);
        QVERIFY(page.watch.threads.first() != qApp->thread());
    }

    void supersededDecodeWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("monthBody");
        QTest::newRow("a model") << QByteArray(R"({"title":"month","pace":"slow"})");
        // Has no title, so the slow decode ends in a failure. That late failure must not put an
        // error over the week's page, just as a late model must not replace it.
        QTest::newRow("a decoding failure") << QByteArray(R"({"pace":"slow"})");
    }
    void supersededDecodeWritesNothing()
    {
        QFETCH(QByteArray, monthBody);
        StoreFixture f;
        f.fake.on("GET", kDemo, [monthBody](const RecordedRequest &request) {
            return FakeReply::json(request.query == "period=month" ? monthBody : titled("week"));
        });
        MainStore &store = f.make();
        WatchedPage page(store, { { QStringLiteral("period"), QStringLiteral("month") } });
        QTRY_COMPARE(page.watch.started(), 1); // the month answer is decoding
        page.loader->setQuery({ { QStringLiteral("period"), QStringLiteral("week") } });
        QTRY_COMPARE(page.shown, QStringList { QStringLiteral("week") });
        // Both decodes have ended, the week's and the slower month's. The spin that follows lets a
        // result already queued for the main thread arrive before the checks are repeated.
        QTRY_COMPARE(page.watch.ended.load(), 2);
        spin(50);
        QCOMPARE(page.shown, QStringList { QStringLiteral("week") });
        QCOMPARE(page.loader->state(), RemoteLoader::State::Content);
        QCOMPARE(page.loader->shownKey(), QStringLiteral("a1|demo|period=week"));
        QCOMPARE(page.loader->errorText(), std::nullopt);
    }

    void goneMidDecode_data()
    {
        QTest::addColumn<bool>("storeGoes");
        // Either end of the hand-over may vanish while the pool works: the loader that would show
        // the model, or the store that supplied the bytes.
        QTest::newRow("the loader goes") << false;
        QTest::newRow("the store goes") << true;
    }
    void goneMidDecode()
    {
        QFETCH(bool, storeGoes);
        StoreFixture f;
        // The slow decode leaves 300 ms in which to remove the loader or the store.
        f.fake.on("GET", kDemo, FakeReply::json(R"({"title":"answer","pace":"slow"})"));
        MainStore &store = f.make();
        WatchedPage page(store);
        QTRY_COMPARE(page.watch.started(), 1);
        if (storeGoes) {
            f.store.reset(); // waits for the decode, whose answer then finds no store
        } else {
            page.loader.reset();
            QVERIFY(store.cachedData(QStringLiteral("a1|demo"))); // the answer itself is kept
        }
        QTRY_COMPARE(page.watch.ended.load(), 1);
        spin(50);
        QVERIFY(page.shown.isEmpty());
        // The loader still exists only in the row where the store goes; it got no model and no
        // error, so it stays in Loading.
        if (page.loader)
            QCOMPARE(page.loader->state(), RemoteLoader::State::Loading);
    }

    // Several apps' models are combined on the pool, and only the combined value reaches the main
    // thread; a combine still running when the key changes writes nothing.
    void combinesOffTheMainThread()
    {
        StoreFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/demo", [](const RecordedRequest &request) {
            // Only the month gives a1 the title "slow". Its combined text is "slow+two", which the
            // combine below delays by 300 ms, while the week's "one+two" passes at once.
            return FakeReply::json(titled(request.query == "period=month" ? "slow" : "one"));
        });
        f.fake.on("GET", "/api/v1/mac/apps/a2/demo", FakeReply::json(titled("two")));
        MainStore &store = f.make();
        // Guards threads, which combines append to on the pool while the main thread counts them.
        // These locals are captured by reference, so they must outlive every running combine.
        QMutex mutex;
        QList<QThread *> threads;
        std::atomic<int> running { 0 };
        QStringList shown;
        // Counts the combines begun, not those finished; running tells how many are still at work.
        const auto combines = [&] {
            QMutexLocker lock(&mutex);
            return threads.size();
        };
        {
            CombinedRemoteView<DemoModel, QString> loader(
                store, { QStringLiteral("a1"), QStringLiteral("a2") }, QStringLiteral("demo"), { { QStringLiteral("period"), QStringLiteral("month") } },
                new QLabel,
                [&](const QHash<QString, DemoModel> &models) {
                    ++running;
                    {
                        QMutexLocker lock(&mutex);
                        threads.append(QThread::currentThread());
                    }
                    const QString joined = models.value(QStringLiteral("a1")).title + QLatin1Char('+') + models.value(QStringLiteral("a2")).title;
                    if (joined.startsWith(QStringLiteral("slow")))
                        QThread::msleep(300);
                    --running;
                    return joined;
                },
                [&](const QString &combined) {
                    QVERIFY(QThread::currentThread() == qApp->thread());
                    shown.append(combined);
                });
            loader.show();
            QTRY_COMPARE(combines(), 1); // the month's combine is running
            loader.setQuery({ { QStringLiteral("period"), QStringLiteral("week") } });
            QTRY_COMPARE(shown, QStringList { QStringLiteral("one+two") });
            // The week's text appears while the month's combine may still be asleep. Waiting for
            // it to finish, and a little longer, shows that its result is dropped.
            QTRY_COMPARE(running.load(), 0);
            spin(50);
            QCOMPARE(shown, QStringList { QStringLiteral("one+two") });
            QCOMPARE(loader.state(), RemoteLoader::State::Content);
        }
        // The loader is gone, but a combine would still use the captured locals, so the test waits
        // before it reads threads without the lock.
        QTRY_COMPARE(running.load(), 0);
        // One combine for the month and one for the week; both must have run off the main thread.
        QCOMPARE(combines(), 2);
        for (QThread *thread : std::as_const(threads))
            QVERIFY(thread != qApp->thread());
    }

    void valueWriterWritesOnlyChanges()
    {
        QList<int> written;
        // The first value is written even though it has no predecessor. Setting 3, 3 and 4
        // therefore writes 3 and 4, and the repeated 3 is skipped.
        ValueWriter<int> writer([&written](const int &value) { written.append(value); });
        writer.setValue(3);
        writer.setValue(3);
        writer.setValue(4);
        QCOMPARE(written, (QList<int> { 3, 4 }));
    }
};

// The tests above create widgets, and Qt needs a QApplication to exist before the first one.
VELMORA_TEST_MAIN(tst_RemoteView)
#include "tst_RemoteView.moc"
