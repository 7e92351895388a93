/*
 * Runs the A/B tests page against a live development service and checks what it ends up showing.
 * The page reads App Store Connect through an AppleClient rooted at the service's appstoreconnect/
 * path, and the rest through a MainStore that has the service as its base URL. The test targets
 * the account's first own app, shows the page, waits for its run to finish and then compares the
 * tests, cards, verdicts and insights with the sample data.
 */
#include "DevService.h"
#include "appstoreconnect/AppleClient.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABTestsSection.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/FakeTime.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::abtests;
using namespace velmora::test;
using namespace std::chrono_literals;

// The A/B tests page against the development service: its App Store Connect, "pages" and "abInsight".
class TestDevServiceABTests : public QObject
{
    Q_OBJECT

private slots:
    void pageFillsFromTheSamples()
    {
        dev::DevService service { 0 };
        QTemporaryDir data;
        CurlTransport transport;
        FakeClock clock;
        clock.setNow(QDateTime::currentDateTimeUtc());
        FakeSleeper sleeper { &clock };
        const QString key = ThrowawayKey::generate().pkcs8Pem();

        StoreContext storeContext;
        const QUrl base = service.server().url();
        storeContext.baseURL = [base] { return base; };
        storeContext.token = [] { return std::optional<QString>(QStringLiteral("dev-token-demo")); };
        storeContext.sentDataAt = [] { return std::optional<QDateTime>(); };
        storeContext.isRunningTests = true;
        storeContext.dataFolder = data.path();
        // The store shares ownership of this transport, while the page context below only points
        // at the local one.
        storeContext.transport = std::make_shared<CurlTransport>();
        storeContext.clientHeader = QStringLiteral("dev");
        storeContext.dashboards = overview::overviewDashboardCodec();
        MainStore store(std::move(storeContext));

        PageContext context;
        context.store = &store;
        context.clock = &clock;
        context.transport = &transport;
        const QUrl ascRoot = service.server().url(QStringLiteral("appstoreconnect/"));
        // Captures the key, transport, sleeper, clock and root by reference. They are all declared
        // before the page, so they are destroyed after it and stay valid for as long as it can ask
        // for a client. The future is already complete when it is returned.
        context.makeAppleClient = [&]() {
            return QtFuture::makeReadyFuture(std::make_shared<AppleClient>(
                AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY1234567"), key }, transport, sleeper, clock,
                AppleClientSettings { 0ms, 0, ascRoot }));
        };
        PageTarget target;
        target.section = AppSection::abTests;
        for (const dev::TrackedDemoApp &tracked : service.account().apps) {
            // Competitors are passed over and the loop stops at the first own app, so the target
            // holds exactly one app.
            if (tracked.competitor)
                continue;
            TrackedApp app;
            app.id = tracked.id;
            app.name = tracked.app.name;
            app.appStoreId = tracked.app.id;
            app.country = tracked.app.country;
            target.apps = { app };
            break;
        }
        QVERIFY(!target.apps.isEmpty());

        ABTestsSection page(context, target, PageFeed {});
        page.resize(1000, 900);
        // Connected before show(), so that no signal of the run is missed. The wait below keeps
        // the event loop turning for up to 30 seconds, and the page's results are read only after
        // it.
        QSignalSpy finished(&page, &ABTestsSection::runFinished);
        page.show();
        QVERIFY(finished.wait(30000));

        QVERIFY2(page.tests(), qPrintable(page.error().value_or(QString())));
        // The four tests split into two cards and two finished rows. The one in review has not
        // started, which leaves three with page data.
        QCOMPARE(page.tests()->size(), 4);
        QCOMPARE(page.findChildren<ABTestCard *>().size(), 2); // running and in review
        QCOMPARE(page.pages().size(), 3); // every started test
        QStringList verdicts;
        for (const ABFinishedRow *row : page.findChildren<ABFinishedRow *>())
            verdicts.append(row->findChild<TextLabel *>(QStringLiteral("verdict"))->text());
        QCOMPARE(verdicts.size(), 2);
        // Both verdicts are looked up without regard to row order, and the second by its beginning
        // only, so the figure after the arrow may vary.
        QVERIFY2(verdicts.contains(QStringLiteral("No winner")), qPrintable(verdicts.join(u'|')));
        QVERIFY2(std::any_of(verdicts.cbegin(), verdicts.cend(), [](const QString &text) { return text.startsWith(u"Dark ▲"); }),
            qPrintable(verdicts.join(u'|')));
        const ABTest &running = page.tests()->first();
        // An insight is a variant; holding ABInsight means that the service's answer arrived and
        // was decoded for the running test.
        QVERIFY(std::holds_alternative<ABInsight>(page.insights().value(running.id)));
        // The page's run must leave the store's generation where it started.
        QCOMPARE(store.generation(), 0);

        // The drawn screenshots decode at the size their address names.
        HttpRequest request;
        request.url = QUrl(running.shots->value(kOriginal).first());
        const HttpResult shot = transport.send(request);
        QVERIFY(shot);
        QCOMPARE(QImage::fromData(shot->body).size(), QSize(400, 867));
    }
};

VELMORA_TEST_MAIN(TestDevServiceABTests)
#include "tst_DevServiceABTests.moc"
