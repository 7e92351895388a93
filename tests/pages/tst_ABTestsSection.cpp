/*
 * Drives the A/B tests page and its widgets while local servers answer for App Store Connect and
 * the app's own service. SectionFixture scripts both servers and builds pages on them; a test
 * changes the answers or the key first, then shows the page and waits for runFinished. A run asks
 * for the key, reads the tests, then asks the service for numbers and insights. The checks read
 * the page's data, its child widgets by object name and the servers' request logs. The screenshot
 * rows, zoom view and table are also built directly from made-up tests, without a server.
 */
#include "appstoreconnect/AppleClient.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABShotRows.h"
#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABTestsSection.h"
#include "pages/abtests/ABVariantTable.h"
#include "pages/abtests/ABZoomView.h"
#include "pages/abtests/ShotImage.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/ThrowawayKey.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <cmath>

using namespace velmora;
using namespace velmora::abtests;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// In Pacific time this is late morning of the same day, so the date is 20 March in both zones and
// whole days counted back from it give unambiguous dates.
const QDateTime kNow(QDate(2024, 3, 20), QTime(18, 0), Qt::UTC);

QString isoDaysAgo(int days)
{
    return internetDateText(kNow.addDays(-days));
}

// An absent date is left out of the attributes altogether, as for a test that hasn't started or is
// still running.
QJsonObject experiment(const QString &id, const QString &name, const QString &state, std::optional<int> startedDaysAgo,
    std::optional<int> endedDaysAgo = std::nullopt)
{
    QJsonObject attributes { { QStringLiteral("name"), name }, { QStringLiteral("state"), state } };
    if (startedDaysAgo)
        attributes.insert(QStringLiteral("startDate"), isoDaysAgo(*startedDaysAgo));
    if (endedDaysAgo)
        attributes.insert(QStringLiteral("endDate"), isoDaysAgo(*endedDaysAgo));
    return FakeAppStoreConnect::resource(QStringLiteral("appStoreVersionExperiments"), id, attributes);
}

QByteArray compact(const QJsonValue &value)
{
    return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

// Both variants have 1000 impressions, so downloads alone decide: 70 against 50 is 1.4 times, the
// 40% the finished row shows.
const QByteArray kPages = R"({"pages":[{"page_title":"Default Product Page","impressions":1000,"page_views":300,"downloads":50},
    {"page_title":"Bold","impressions":1000,"page_views":320,"downloads":70}],
    "days":[],"overall":[]})";

// The state is done from the first answer, so each experiment costs a single action call, three
// for the three tests.
const QByteArray kInsight = R"({"data":{"state":"done","insight":{"headline":"Bolder icon wins attention","read":"R",
    "next_test":"Try a darker background","screenshots":[{"position":1,"same":false,"original":"Plain","treatment":"Bold",
    "likely_effect":"More taps"}]}}})";

// The texts of the widget's labels, but for those hidden as not in use.
QStringList texts(const QWidget *widget)
{
    QStringList out;
    for (const TextLabel *label : widget->findChildren<TextLabel *>()) {
        // isHidden() rather than !isVisible(): a label that was not hidden itself counts even when
        // its window was never shown, as in shotRowsFollowTheInsight.
        if (!label->isHidden())
            out.append(label->text());
    }
    return out;
}

// A has no screenshots, and Bold's first address is the same as the original's first. shotTest(3,
// 5) gives the original o0 to o2 and Bold o0, b1 to b4: the first position matches, the next two
// differ and the last two exist for Bold alone.
ABTest shotTest(int originals, int bold)
{
    ABTest test;
    test.id = QStringLiteral("e1");
    test.appId = QStringLiteral("a1");
    test.name = QStringLiteral("Icons");
    test.treatments = { QStringLiteral("A"), QStringLiteral("Bold") };
    VariantShots shots;
    for (int i = 0; i < originals; ++i)
        shots[kOriginal].append(QStringLiteral("https://127.0.0.1:1/o%1.png").arg(i));
    for (int i = 0; i < bold; ++i)
        shots[QStringLiteral("Bold")].append(i == 0 ? QStringLiteral("https://127.0.0.1:1/o0.png") : QStringLiteral("https://127.0.0.1:1/b%1.png").arg(i));
    test.shots = shots;
    return test;
}

} // namespace

// The page against a loopback App Store Connect and service.
struct SectionFixture
{
    // Members are destroyed from the last to the first, so the store goes before the servers and
    // the transport, and the sleeper before the clock whose address it holds.
    FakeServer service;
    FakeAppStoreConnect asc;
    QTemporaryDir data;
    CurlTransport transport;
    FakeClock clock;
    FakeSleeper sleeper { &clock };
    QString key = ThrowawayKey::generate().pkcs8Pem();
    bool hasKey = true;
    // When set, the key is held back like a locked keyring's, until the test answers this promise.
    bool holdKey = false;
    int keyAsks = 0; // runs started: each asks for the key first
    // Holds the promise of the latest ask alone; a further ask replaces it, so answer it before
    // starting the next run.
    std::shared_ptr<QPromise<std::shared_ptr<AppleClient>>> heldKey;
    std::unique_ptr<MainStore> store;
    QList<QUrl> opened;
    // Read at each request, so a test can change the body after the servers are set up.
    QByteArray pagesBody = kPages;

    SectionFixture()
    {
        clock.setNow(kNow);
        store = makeTestStore(service.url(), data.path());

        service.onPrefix("GET", "/api/v1/mac/apps/", [this](const RecordedRequest &) { return FakeReply::json(pagesBody); });
        service.on("POST", "/api/v1/mac/actions", FakeReply::json(kInsight));
        // The three differ in what the page does with them: one is running, one is in review
        // without a start date, and one ended five days ago after 35 days.
        asc.setCollection("/v1/apps/111/appStoreVersionExperimentsV2",
            { experiment(QStringLiteral("e-run"), QStringLiteral("Icons"), QStringLiteral("APPROVED"), 10),
                experiment(QStringLiteral("e-review"), QStringLiteral("Copy"), QStringLiteral("IN_REVIEW"), std::nullopt),
                experiment(QStringLiteral("e-done"), QStringLiteral("Colours"), QStringLiteral("COMPLETED"), 40, 5) });
        const QJsonObject treatments { { QStringLiteral("data"),
            QJsonArray { FakeAppStoreConnect::resource(QStringLiteral("t"), QStringLiteral("t1"), { { QStringLiteral("name"), QStringLiteral("Bold") } }) } } };
        for (const char *id : { "e-run", "e-review", "e-done" })
            asc.server().on("GET", QByteArray("/v2/appStoreVersionExperiments/") + id + "/appStoreVersionExperimentTreatments",
                FakeReply::json(compact(treatments)));
        asc.setCollection("/v1/apps/111/appStoreVersions",
            { FakeAppStoreConnect::resource(QStringLiteral("v"), QStringLiteral("v1"), { { QStringLiteral("appVersionState"), QStringLiteral("READY_FOR_DISTRIBUTION") } }) });
        asc.setCollection("/v1/appStoreVersions/v1/appStoreVersionLocalizations",
            { FakeAppStoreConnect::resource(QStringLiteral("l"), QStringLiteral("l1"), { { QStringLiteral("locale"), QStringLiteral("en-US") } }) });
        asc.setCollection("/v1/appStoreVersionLocalizations/l1/appScreenshotSets",
            { FakeAppStoreConnect::resource(QStringLiteral("s"), QStringLiteral("s1"), { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_67") } }) });
        asc.setCollection("/v1/appStoreVersionExperimentTreatments/t1/appStoreVersionExperimentTreatmentLocalizations",
            { FakeAppStoreConnect::resource(QStringLiteral("l"), QStringLiteral("tl1"), { { QStringLiteral("locale"), QStringLiteral("en-US") } }) });
        // The same set id as the original's, so both variants lead to the one screenshot scripted
        // below.
        asc.setCollection("/v1/appStoreVersionExperimentTreatmentLocalizations/tl1/appScreenshotSets",
            { FakeAppStoreConnect::resource(QStringLiteral("s"), QStringLiteral("s1"), { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_67") } }) });
        const QJsonObject asset { { QStringLiteral("templateUrl"), QStringLiteral("https://127.0.0.1:1/shot/{w}x{h}bb.{f}") },
            { QStringLiteral("width"), 1290 }, { QStringLiteral("height"), 2796 } };
        asc.setCollection("/v1/appScreenshotSets/s1/appScreenshots",
            { FakeAppStoreConnect::resource(QStringLiteral("i"), QStringLiteral("i1"), { { QStringLiteral("imageAsset"), asset } }) });
    }

    // Richer numbers and drawn screenshots, for looking at.
    void serveGalleryData()
    {
        QJsonArray overall, days;
        const QDate start = kNow.date().addDays(-10);
        // Day 0 is the running test's start, 10 March, so the loop covers the 28 days before it
        // and runs to today, 11 February to 20 March: 39 days.
        for (int i = -28; i <= 10; ++i) {
            const QString day = start.addDays(i).toString(Qt::ISODate);
            // A sine instead of random numbers keeps the figures the same from run to run; the
            // factor stays between 0.85 and 1.15.
            const double wave = 1 + 0.15 * std::sin(i / 3.0);
            overall.append(QJsonObject { { QStringLiteral("date"), day }, { QStringLiteral("impressions"), 2000 * wave },
                { QStringLiteral("store_page_views"), 560 * wave * (i >= 0 ? 1.06 : 1.0) }, { QStringLiteral("other_page_views"), 120 },
                { QStringLiteral("downloads"), 92 * wave } });
            // The split by variant begins on 12 March, two days after the test's start, so the
            // data has test days that are known only as totals.
            if (i >= 2) {
                // Both variants get the same impressions while Bold's page views and downloads are
                // 1.35 times as high, so Bold leads by 35%.
                for (const auto &[title, lift] : { std::pair { QStringLiteral("Default Product Page"), 1.0 }, std::pair { QStringLiteral("Bold"), 1.35 } })
                    days.append(QJsonObject { { QStringLiteral("date"), day }, { QStringLiteral("page_title"), title },
                        { QStringLiteral("impressions"), 900 * wave }, { QStringLiteral("page_views"), 250 * wave * lift },
                        { QStringLiteral("downloads"), 40 * wave * lift }, { QStringLiteral("redownloads"), 3 } });
            }
        }
        QJsonObject payload = QJsonDocument::fromJson(kPages).object();
        payload.insert(QStringLiteral("overall"), overall);
        payload.insert(QStringLiteral("days"), days);
        pagesBody = compact(payload);
        service.onPrefix("GET", "/shot/", [](const RecordedRequest &request) {
            QImage image(400, 869, QImage::Format_RGB32);
            QPainter painter(&image);
            const bool bold = request.path.contains("bold");
            painter.fillRect(image.rect(), bold ? QColor(0x3A, 0x1F, 0x5C) : QColor(0xE9, 0xEC, 0xF5));
            painter.fillRect(QRect(40, 120, 320, 420), bold ? QColor(0xA4, 0x3F, 0xC2) : QColor(0x8A, 0x8F, 0xA8));
            painter.end();
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return FakeReply::text(png, 200, "image/png");
        });
        // The service's address has to end in a slash, since shot/ is appended to it directly.
        const QString root = service.url().toString();
        for (const char *locale : { "l1", "tl1" }) {
            // Separate sets for the original and the treatment, unlike the shared one from the
            // constructor; a leading t in the id picks the treatment's path.
            const QString set = QString::fromLatin1(locale) + QStringLiteral("-set");
            asc.setCollection(QByteArray(locale[0] == 't' ? "/v1/appStoreVersionExperimentTreatmentLocalizations/" : "/v1/appStoreVersionLocalizations/")
                    + locale + "/appScreenshotSets",
                { FakeAppStoreConnect::resource(QStringLiteral("s"), set, { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_67") } }) });
            QList<QJsonValue> shots;
            for (int i = 0; i < 4; ++i) {
                // The treatment gets bold0, bold1, plain2, plain3 and the original plain0 to
                // plain3, so the first two positions differ and the last two match.
                const QString name = (locale[0] == 't' && i < 2 ? QStringLiteral("bold") : QStringLiteral("plain")) + QString::number(i);
                const QJsonObject asset { { QStringLiteral("templateUrl"), QString(root + QStringLiteral("shot/") + name + QStringLiteral("/{w}x{h}bb.{f}")) },
                    { QStringLiteral("width"), 1290 }, { QStringLiteral("height"), 2796 } };
                shots.append(FakeAppStoreConnect::resource(QStringLiteral("i"), name, { { QStringLiteral("imageAsset"), asset } }));
            }
            asc.setCollection("/v1/appScreenshotSets/" + set.toLatin1() + "/appScreenshots", shots);
        }
    }

    // Runs before the members are destroyed. Pages made after the fixture are gone by then, and
    // what they left in the event loop gets a moment to run while the servers, store and transport
    // still exist.
    ~SectionFixture()
    {
        spin(50);
    }

    std::shared_ptr<AppleClient> client()
    {
        if (!hasKey)
            return nullptr;
        return std::make_shared<AppleClient>(AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY1234567"), key },
            transport, sleeper, clock, AppleClientSettings { 0ms, 0, asc.apiRoot() });
    }

    // The target is one tracked app unless the caller passes its own. The page gets closures that
    // capture the fixture, so it has to be destroyed first; declaring it after the fixture sees to
    // that.
    std::unique_ptr<ABTestsSection> page(std::optional<PageTarget> chosen = std::nullopt)
    {
        PageContext context;
        context.store = store.get();
        context.clock = &clock;
        context.transport = &transport;
        context.openWebAddress = [this](const QUrl &url) { opened.append(url); };
        context.makeAppleClient = [this]() {
            ++keyAsks;
            if (holdKey) {
                // The future stays unfinished until the test calls addResult and finish on the
                // promise, and the page has to stay usable meanwhile.
                heldKey = std::make_shared<QPromise<std::shared_ptr<AppleClient>>>();
                heldKey->start();
                return heldKey->future();
            }
            return QtFuture::makeReadyFuture(client());
        };
        TrackedApp app;
        app.id = QStringLiteral("a1");
        app.name = QStringLiteral("Habit Lab");
        app.appStoreId = 111;
        app.country = QStringLiteral("us");
        PageTarget target;
        target.section = AppSection::abTests;
        target.apps = { app };
        auto section = std::make_unique<ABTestsSection>(context, chosen.value_or(target), PageFeed {});
        section->resize(1000, 800);
        return section;
    }
};

class tst_ABTestsSection : public QObject
{
    Q_OBJECT

private slots:
    void loadsTestsNumbersAndInsightsInOrder()
    {
        SectionFixture fixture;
        auto page = fixture.page();
        // The spy is made before show(), so the end of the run can't be missed.
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("loading"))->isVisible());
        QVERIFY(finished.wait(15000));

        QCOMPARE(page->tests()->size(), 3);
        // The running test and the one in review each get a card, the finished one a row.
        const QList<ABTestCard *> cards = page->findChildren<ABTestCard *>();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(page->findChildren<ABFinishedRow *>().size(), 1);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("loading"))->isVisible());

        // Numbers for the two started tests, each over its own Pacific days.
        const auto asked = fixture.service.requests();
        QStringList pages;
        for (const RecordedRequest &request : asked) {
            if (request.path.endsWith("/pages"))
                pages.append(QString::fromLatin1(request.query));
        }
        // e-run started ten days before 20 March and has no end, so its range runs to today.
        // e-done ran from 40 to 5 days ago, 9 February to 15 March. e-review has no start and gets
        // no request.
        QCOMPARE(pages, QStringList({ QStringLiteral("from=2024-03-10&to=2024-03-20"), QStringLiteral("from=2024-02-09&to=2024-03-15") }));
        QVERIFY(page->pages().contains(QStringLiteral("e-run")));

        // Insights for the running and the finished test (the one in review has no start but does have
        // screenshots, so it is asked too), all through the one action call, the generation untouched.
        const auto actions = fixture.service.requests("POST", "/api/v1/mac/actions");
        QCOMPARE(actions.size(), 3);
        const QJsonObject body = QJsonDocument::fromJson(actions.first().body).object();
        QCOMPARE(body.value(QStringLiteral("action")).toString(), QStringLiteral("abInsight"));
        QCOMPARE(body.value(QStringLiteral("appId")).toString(), QStringLiteral("a1"));
        QCOMPARE(body.value(QStringLiteral("args")).toObject().value(QStringLiteral("experiment_id")).toString(), QStringLiteral("e-run"));
        QVERIFY(std::holds_alternative<ABInsight>(page->insights().value(QStringLiteral("e-run"))));
        QCOMPARE(fixture.store->generation(), 0);

        // The running card shows the table and its winner mark; the finished row names its winner.
        const ABTestCard *running = cards.first()->input().test.id == u"e-run" ? cards.first() : cards.last();
        QVERIFY(running->findChild<ABVariantTable *>());
        QVERIFY(texts(running).contains(QStringLiteral("Bolder icon wins attention")));
        const ABFinishedRow *row = page->findChild<ABFinishedRow *>();
        QCOMPARE(row->findChild<TextLabel *>(QStringLiteral("verdict"))->text(), QStringLiteral("Bold ▲ 40%"));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("connect-card"))->isHidden());
    }

    void noKeyShowsTheConnectCard()
    {
        SectionFixture fixture;
        fixture.hasKey = false;
        auto page = fixture.page();
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        // QTRY_COMPARE also accepts a signal sent before it is reached, where wait() needs a new
        // one; with the key's future already finished the run may end quickly.
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("connect-card"))->isVisible());
        QCOMPARE(page->findChild<TextLabel *>(QStringLiteral("error-text"))->text(), ABTestError::noKeyText());
        QVERIFY(fixture.asc.requests().isEmpty());

        page->findChild<QAbstractButton *>(QStringLiteral("connect-card"))->click();
        QCOMPARE(fixture.opened, QList<QUrl>({ QUrl(QStringLiteral("https://appstoreconnect.apple.com/apps")) }));
    }

    void leavingWaitsForNoKeyringNorRequest()
    {
        SectionFixture fixture;
        fixture.holdKey = true;
        // The timer ticks just when the event loop turns, so a rising count shows that waiting for
        // the key doesn't block the interface.
        QTimer ticking;
        int ticks = 0;
        connect(&ticking, &QTimer::timeout, &ticking, [&] { ++ticks; });
        ticking.start(5);

        // Left while the keyring holds the key back: the page goes at once and the late key reaches nobody.
        auto page = fixture.page();
        page->show();
        QVERIFY(fixture.heldKey);
        QTRY_VERIFY(ticks >= 3);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("loading"))->isVisible());
        // The page is destroyed first and the promise answered after it; the spin gives a
        // continuation the chance to run, and an empty request log shows that none used the
        // client.
        page.reset();
        fixture.heldKey->addResult(fixture.client());
        fixture.heldKey->finish();
        spin(50);
        QVERIFY(fixture.asc.requests().isEmpty());

        // The key in time, the answer slow: the page still does not wait for its request.
        FakeReply slow = FakeReply::json(compact(QJsonObject { { QStringLiteral("data"), QJsonArray {} } }));
        slow.delay = 3s;
        fixture.asc.server().on("GET", "/v1/apps/111/appStoreVersionExperimentsV2", slow);
        page = fixture.page();
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        fixture.heldKey->addResult(fixture.client());
        fixture.heldKey->finish();
        // Wait until the request is out, so the page is destroyed with an answer pending and not
        // before it asked.
        QTRY_COMPARE(fixture.asc.requests().size(), 1);
        const int before = ticks;
        page.reset();
        QTRY_VERIFY(ticks > before);
        QCOMPARE(finished.count(), 0);
    }

    void emptyListShowsTheCardWithoutError()
    {
        SectionFixture fixture;
        // An empty list is a success with nothing to show: the same card as for a missing key, but
        // its error text stays hidden.
        fixture.asc.setCollection("/v1/apps/111/appStoreVersionExperimentsV2", {});
        auto page = fixture.page();
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        QVERIFY(finished.wait(5000));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("connect-card"))->isVisible());
        QVERIFY(!page->findChild<TextLabel *>(QStringLiteral("error-text"))->isVisible());
    }

    void failedReloadKeepsTheList()
    {
        SectionFixture fixture;
        auto page = fixture.page();
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        QVERIFY(finished.wait(15000));
        const auto before = page->findChildren<ABTestCard *>();

        fixture.asc.server().on("GET", "/v1/apps/111/appStoreVersionExperimentsV2", FakeAppStoreConnect::error(500));
        // A new generation starts a run for the same apps. loadIdentity() holds the app ids and
        // the generation and has the new value at once, before the run's answer arrives.
        page->setGeneration(1);
        QVERIFY(page->loadIdentity() == (ABTestsSection::LoadIdentity { { QStringLiteral("a1") }, 1 }));
        QVERIFY(finished.wait(15000));
        QCOMPARE(page->tests()->size(), 3);
        QCOMPARE(page->error(), std::nullopt);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("test-list"))->isVisible());
        QCOMPARE(page->findChildren<ABTestCard *>(), before); // the same cards, not rebuilt from nothing
    }

    // The all-apps page asks again when its set of apps changes, even to ids that, joined, read like
    // the ids before.
    void newAppSetStartsARun()
    {
        SectionFixture fixture;
        // Without a key a run ends after asking for it, so keyAsks counts the runs and no Apple
        // answers are needed.
        fixture.hasKey = false;
        const auto app = [](const QString &id) {
            TrackedApp made;
            made.id = id;
            made.name = id;
            return made;
        };
        PageTarget target;
        target.section = AppSection::abTests;
        target.allApps = true;
        target.apps = { app(QStringLiteral("a1,a2")) };
        auto page = fixture.page(target);
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        QVERIFY(finished.wait(5000));
        QCOMPARE(fixture.keyAsks, 1);

        // One id "a1,a2" becomes two ids, a1 and a2; joined with a comma, both sets give a1,a2.
        page->setOwnApps({ app(QStringLiteral("a1")), app(QStringLiteral("a2")) });
        QVERIFY(finished.wait(5000));
        QCOMPARE(fixture.keyAsks, 2);
    }

    void supersededRunWritesNothing()
    {
        SectionFixture fixture;
        FakeReply slow = FakeReply::json(compact(QJsonObject { { QStringLiteral("data"),
            QJsonArray { experiment(QStringLiteral("old"), QStringLiteral("Old"), QStringLiteral("PREPARE_FOR_SUBMISSION"), std::nullopt) } } }));
        slow.delay = 400ms;
        // Two answers for one path, in the order of the runs: the slow list with "old" is for the
        // first run, the quick one with "new" for the run that replaces it.
        fixture.asc.server().on("GET", "/v1/apps/111/appStoreVersionExperimentsV2", slow);
        fixture.asc.server().on("GET", "/v1/apps/111/appStoreVersionExperimentsV2",
            FakeReply::json(compact(QJsonObject { { QStringLiteral("data"),
                QJsonArray { experiment(QStringLiteral("new"), QStringLiteral("New"), QStringLiteral("PREPARE_FOR_SUBMISSION"), std::nullopt) } } })));
        auto page = fixture.page();
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        // The first run's request has reached the service (whose answer takes 400 ms) before the
        // generation moves on; a loaded machine may take longer than any fixed wait to send it.
        const auto experimentsAsked = [&fixture] {
            const auto asked = fixture.asc.requests();
            return std::count_if(asked.cbegin(), asked.cend(), [](const RecordedRequest &request) {
                return request.path == "/v1/apps/111/appStoreVersionExperimentsV2";
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(experimentsAsked() == 1, 10000);
        page->setGeneration(1);
        QVERIFY(finished.wait(15000));
        spin(600); // the first answer's time passes
        QCOMPARE(page->tests()->size(), 1);
        QCOMPARE(page->tests()->first().id, QStringLiteral("new"));
        // The superseded run is silent: its answer changes no test and it sends no runFinished, so
        // one signal is left for two runs.
        QCOMPARE(finished.size(), 1);
    }

    void shotRowsFollowTheInsight()
    {
        const ABTest test = shotTest(3, 5);
        // No insight yet means it is still being fetched; the screenshots are laid out all the
        // same, in as many rows as the longest variant has, here five.
        ABShotRows loading(test, std::nullopt, nullptr, {});
        QVERIFY(texts(&loading).contains(QStringLiteral("Comparing the screenshots")));
        QCOMPARE(loading.findChild<QWidget *>(QStringLiteral("shot-row-4")) != nullptr, true);
        QVERIFY(texts(loading.findChild<QWidget *>(QStringLiteral("shot-row-0"))).contains(QStringLiteral("Same in both")));
        // Row 3 has a screenshot for Bold and none for the original, hence one "None"; A, empty
        // throughout, isn't counted.
        QCOMPARE(texts(loading.findChild<QWidget *>(QStringLiteral("shot-row-3"))).count(QStringLiteral("None")), 1);
        QVERIFY(texts(&loading).contains(QStringLiteral("Bold"))); // A has no screenshots

        ABShotRows unavailable(test, ABInsightState(ABInsightUnavailable { insight::budgetUsed }), nullptr, {});
        QVERIFY(texts(&unavailable).contains(insight::budgetUsed));

        ABInsight insight;
        insight.headline = QStringLiteral("Headline");
        insight.read = QStringLiteral("Reading");
        insight.nextTest = QString();
        insight.winner = QStringLiteral("Bold");
        // Positions count from 1, so this note belongs to shot-row-0. It says the screenshots
        // differ, and that wins over the two addresses being equal: "Same in both" must go.
        insight.screenshots = QList<ABInsight::ShotNote> { { 1, false, QStringLiteral("Plain"), QString(), QStringLiteral("More taps") } };
        ABShotRows ready(test, ABInsightState(insight), nullptr, {});
        const QStringList shown = texts(&ready);
        QVERIFY(shown.contains(QStringLiteral("Headline")));
        QVERIFY(!texts(ready.findChild<QWidget *>(QStringLiteral("shot-row-0"))).contains(QStringLiteral("Same in both")));
        QVERIFY(shown.contains(QStringLiteral("More taps")));
        QVERIFY(shown.contains(QStringLiteral("Next test")));
        const QWidget *verdict = ready.findChild<QWidget *>(QStringLiteral("verdict"));
        // isVisibleTo() asks whether the widget would show if ready did; ready is never shown, so
        // isVisible() would be false in any case.
        QVERIFY(!verdict || !verdict->isVisibleTo(&ready)); // a winner without a reason
    }

    void zoomStepsAndCloses()
    {
        ABTest test = shotTest(4, 6);
        // With five screenshots A now gets a column of its own, and the longest variant, Bold with
        // six, sets the number of positions.
        test.shots->insert(QStringLiteral("A"), QStringList(5, QStringLiteral("https://127.0.0.1:1/a.png")));
        QCOMPARE(zoomColumns(test), QStringList({ kOriginal, QStringLiteral("A"), QStringLiteral("Bold") }));
        QCOMPARE(zoomPositionCount(test), 6);
        // 9 - 1 = 8 lies past the end and is pulled back to 5, the last of six positions; with no
        // positions at all the result is 0.
        QCOMPARE(steppedPosition(9, -1, 6), 5);
        QCOMPARE(steppedPosition(0, -1, 0), 0);

        QWidget host;
        host.resize(400, 300);
        host.show();
        // Opened at the last position, so Right has nowhere to go and Left leads to 4. The
        // original has four screenshots, 0 to 3, so its column is empty there. The view is
        // declared after its parent and so destroyed first, which keeps the parent from deleting a
        // stack object.
        ABZoomView view(test, 5, std::nullopt, nullptr, &host);
        view.show();
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.position(), 5);
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(view.position(), 4);
        QVERIFY(texts(&view).contains(QStringLiteral("No screenshot here")));

        // Tab reaches the round buttons; Space presses the one it is on, and the arrows still step.
        QToolButton *previous = nullptr;
        for (QToolButton *button : view.findChildren<QToolButton *>()) {
            if (button->accessibleName() == QStringLiteral("Previous screenshot"))
                previous = button;
        }
        QVERIFY(previous);
        // hasFocus() is true just in the active window, so the window has to be active before the
        // button's focus is checked.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        previous->setFocus(Qt::TabFocusReason);
        QVERIFY(previous->hasFocus());
        QTest::keyClick(previous, Qt::Key_Space);
        QCOMPARE(view.position(), 3);
        // Sent to the focused button, the arrow must still reach the view and leave the focus
        // where it is.
        QTest::keyClick(previous, Qt::Key_Right);
        QCOMPARE(view.position(), 4);
        QVERIFY(previous->hasFocus());

        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.isVisible());
    }

    void gallery_data() { addAppearanceRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        SectionFixture fixture;
        fixture.serveGalleryData();
        auto page = fixture.page();
        page->resize(980, 1400);
        QSignalSpy finished(page.get(), &ABTestsSection::runFinished);
        page->show();
        QVERIFY(finished.wait(15000));
        spin(300); // screenshots arrive
        saveToGallery(*page, QStringLiteral("abtests-page") + suffix);

        // The keyboard on a card's header and on a thumbnail: the ring round each.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        ABTestCard *card = page->findChild<ABTestCard *>();
        QVERIFY(card);
        // (The window's first Tab stop, the header, holds the focus already: the ring comes with a move.)
        QWidget *thumbnail = card->findChild<ShotImage *>()->parentWidget()->parentWidget();
        // The focus goes to the image's grandparent, so this breaks if the nesting inside the card
        // changes.
        thumbnail->setFocus(Qt::ShortcutFocusReason);
        QVERIFY(thumbnail->hasFocus());
        saveToGallery(*card, QStringLiteral("abtests-focus-thumbnail") + suffix);
        QWidget *header = card->findChild<QWidget *>(QStringLiteral("card-header"));
        QVERIFY(header);
        header->setFocus(Qt::ShortcutFocusReason);
        QVERIFY(header->hasFocus());
        saveToGallery(*card, QStringLiteral("abtests-focus-header") + suffix);

        page->showZoom(page->tests()->first(), 0);
        QVERIFY(page->zoomView());
        page->zoomView()->resize(1100, 860);
        spin(300);
        saveToGallery(*page->zoomView(), QStringLiteral("abtests-zoom") + suffix);
        page->zoomView()->close();
    }

    void tableDropsColumnsWhenNarrow()
    {
        // Bold has 4 downloads, one short of the 5 needed, so the table shows that text; the
        // original's 50 are enough.
        const QList<ABVariant> variants { { kOriginal, true, 1000, 300, 50, {} }, { QStringLiteral("Bold"), false, 1000, 320, 4, 3 } };
        ABVariantTable table(variants);
        // Layout 0 is the widest; the number rises as columns are dropped, to 2 at the table's
        // smallest suggested width.
        table.resize(2000, 200);
        table.show();
        QCOMPARE(table.shownLayout(), 0);
        QVERIFY(texts(&table).contains(QStringLiteral("Needs 5 downloads per variant")));
        table.resize(table.minimumSizeHint().width(), 200);
        QCOMPARE(table.shownLayout(), 2);
    }
};

VELMORA_TEST_MAIN(tst_ABTestsSection)
#include "tst_ABTestsSection.moc"
