/*
 * Runs fetchABTests against a scripted App Store Connect and checks the tests it builds, the
 * failures it returns and the requests it makes. Before each test, init makes a new fake service,
 * clock and sleeper, and scriptApp fills the service with answers for two apps. A test may then
 * replace single answers, calls fetchABTests with a closure that makes clients, and reads the
 * fake's request log. Several scripted lists put a wrong choice ahead of the right one, so taking
 * the first entry would change the result. Screenshot addresses and locales are checked by direct
 * calls.
 */
#include "pages/abtests/ABTestsChain.h"
#include "platform/CurlTransport.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeTime.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using namespace velmora::abtests;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

QJsonObject item(const QString &id, const QJsonObject &attributes)
{
    return FakeAppStoreConnect::resource(QStringLiteral("things"), id, attributes);
}

// The width is a QJsonValue so that a test can pass null, text or a huge number. With 1290 the
// address asks for 400 pixels across and 2796 * 400 / 1290 = 866.98 down, rounded to 867.
QJsonObject shot(const QJsonValue &width)
{
    QJsonObject asset { { QStringLiteral("templateUrl"), QStringLiteral("https://is1.example/a/{w}x{h}bb.{f}") },
        { QStringLiteral("width"), width }, { QStringLiteral("height"), 2796 } };
    return item(QStringLiteral("shot"), { { QStringLiteral("imageAsset"), asset } });
}

TrackedApp app(const QString &id, qint64 storeId, const QString &country)
{
    TrackedApp tracked;
    tracked.id = id;
    tracked.appStoreId = storeId;
    tracked.country = country;
    return tracked;
}

// The slash would split the path and the question mark would start a query, unless both are
// escaped.
const QString kOddId = QStringLiteral("e/1?x");

} // namespace

class tst_ABTestsChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_key = ThrowawayKey::generate().pkcs8Pem(); }

    // Qt Test calls this before each test and each data row, so a replaced answer or a logged
    // request doesn't reach the next one.
    void init()
    {
        m_fake = std::make_unique<FakeAppStoreConnect>();
        m_clock = std::make_unique<FakeClock>();
        // The sleeper is given the clock's address, so it has to be made after the clock and
        // remade with it.
        m_sleeper = std::make_unique<FakeSleeper>(m_clock.get());
        scriptApp();
    }

    void buildsTestsWithTreatmentsAndScreenshots()
    {
        const ABTestsResult result = fetchABTests(maker(), { app(QStringLiteral("a1"), 111, QStringLiteral("GB")) }, {});
        // error() is read only when there is a failure, since QVERIFY2 may build its message even
        // when the check passes.
        QVERIFY2(result, qPrintable(result ? QString() : describeABTestsFailure(result.error())));
        QCOMPARE(result->size(), 2); // the experiment without an id is skipped

        const ABTest &first = result->at(0);
        QCOMPARE(first.id, kOddId);
        QCOMPARE(first.appId, QStringLiteral("a1"));
        QCOMPARE(first.name, QStringLiteral("Icons"));
        QCOMPARE(first.trafficProportion, 30); // 30.9 truncated
        QCOMPARE(first.startDate, QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC));
        QCOMPARE(first.endDate, QDateTime(QDate(2024, 6, 1), QTime(7, 0, 0, 123), Qt::UTC));
        QCOMPARE(first.treatments, QStringList({ QStringLiteral("Bold"), QStringLiteral("No id") }));
        QCOMPARE(first.locale, QStringLiteral("en-GB"));
        QVERIFY(first.shots);
        // Without an id a treatment's localizations can't be asked for, so "No id" is listed as a
        // treatment but has no screenshots.
        QCOMPARE(first.shots->keys(), QStringList({ QStringLiteral("Bold"), kOriginal }));
        // Twelve listed, ten taken, one of them without a width.
        QCOMPARE(first.shots->value(kOriginal).size(), 9);
        QCOMPARE(first.shots->value(kOriginal).first(), QStringLiteral("https://is1.example/a/400x867bb.png"));
        // Bold has no en-GB localization: its fr-FR one, the sole one listed, is used, and there
        // the iPad set that comes first is passed over.
        QCOMPARE(first.shots->value(QStringLiteral("Bold")).size(), 1);

        // Failed treatments: the test keeps the live page's screenshots and nothing else.
        const ABTest &second = result->at(1);
        // e2 comes without attributes, which gives the name "Test", an empty state and no traffic
        // share or dates.
        QCOMPARE(second.name, QStringLiteral("Test"));
        QCOMPARE(second.state, QString());
        QCOMPARE(second.trafficProportion, std::nullopt);
        QCOMPARE(second.startDate, std::nullopt);
        QVERIFY(second.treatments.isEmpty());
        QCOMPARE(second.shots->keys(), QStringList({ kOriginal }));

        // The odd id stays one segment of the version-2 address.
        const auto requests = m_fake->server().requests();
        // The path is matched unescaped, as scriptApp's route for the odd id shows, so the
        // escaping has to be checked in the target.
        QStringList treatmentTargets;
        for (const RecordedRequest &request : requests) {
            if (request.path.startsWith("/v2/"))
                treatmentTargets.append(QString::fromLatin1(request.target));
        }
        // e2 appears once although it was answered with 500, and the experiment without an id was
        // never asked about.
        QCOMPARE(treatmentTargets, QStringList({ QStringLiteral("/v2/appStoreVersionExperiments/e%2F1%3Fx/appStoreVersionExperimentTreatments"),
                                       QStringLiteral("/v2/appStoreVersionExperiments/e2/appStoreVersionExperimentTreatments") }));
        const auto versions = m_fake->server().requests("GET", "/v1/apps/111/appStoreVersions");
        QCOMPARE(versions.size(), 2); // looked up again for every experiment
        QVERIFY(versions.first().query.contains("filter%5Bplatform%5D=IOS") || versions.first().query.contains("filter[platform]=IOS"));
    }

    void noKeyBeforeAnyRequest()
    {
        // A maker that returns null stands for a missing key; the run must end with its own kind
        // of failure before it reaches the network.
        const ABTestsResult result = fetchABTests([] { return std::unique_ptr<AppleClient>(); },
            { app(QStringLiteral("a1"), 111, QString()) }, {});
        QVERIFY(!result);
        QVERIFY(std::holds_alternative<NoAppleKey>(result.error()));
        QCOMPARE(describeABTestsFailure(result.error()), ABTestError::noKeyText());
        QVERIFY(m_fake->requests().isEmpty());
    }

    void failingSecondAppFailsTheWhole()
    {
        // Replaces the empty list from scriptApp. The first app can be read in full, yet no
        // partial list may come back.
        m_fake->server().on("GET", "/v1/apps/222/appStoreVersionExperimentsV2", FakeAppStoreConnect::error(403, QStringLiteral("Forbidden")));
        const ABTestsResult result = fetchABTests(maker(),
            { app(QStringLiteral("a1"), 111, QString()), app(QStringLiteral("a2"), 222, QString()) }, {});
        QVERIFY(!result);
        QCOMPARE(appleStatusOf(std::get<AppleFailure>(result.error())), 403);
        QCOMPARE(describeABTestsFailure(result.error()), QStringLiteral("Your App Store Connect key isn't allowed to read A/B tests."));
    }

    void stopEndsTheRunAsCancelled()
    {
        std::stop_source stop;
        // Stopped while the live page's screenshots are being looked up: cancelled, never "no screenshots".
        m_fake->server().on("GET", "/v1/apps/111/appStoreVersions", [&stop](const RecordedRequest &) {
            stop.request_stop();
            return FakeReply::json(R"({"data":[]})");
        });
        const ABTestsResult result = fetchABTests(maker(), { app(QStringLiteral("a1"), 111, QString()) }, stop.get_token());
        QVERIFY(!result);
        QVERIFY(isStopped(result.error()));
        // An uninterrupted run would ask twice, once for each experiment with an id.
        QCOMPARE(m_fake->server().count("GET", "/v1/apps/111/appStoreVersions"), 1);
    }

    void screenshotAddresses_data()
    {
        QTest::addColumn<QJsonValue>("width");
        QTest::addColumn<QString>("url");
        QTest::newRow("whole") << QJsonValue(1290) << QStringLiteral("https://is1.example/a/400x867bb.png");
        QTest::newRow("fraction truncated") << QJsonValue(1290.7) << QStringLiteral("https://is1.example/a/400x867bb.png");
        QTest::newRow("zero") << QJsonValue(0) << QString();
        QTest::newRow("text") << QJsonValue(QStringLiteral("1290")) << QString();
        // 1e300 is a valid JSON number, but converting it to an integer type is undefined in C++,
        // so it must be turned down first.
        QTest::newRow("too large for a whole number") << QJsonValue(1e300) << QString();
    }

    void screenshotAddresses()
    {
        QFETCH(QJsonValue, width);
        QFETCH(QString, url);
        const std::optional<QString> made = screenshotURL(JSONValue::fromQJsonValue(shot(width)));
        QCOMPARE(made.value_or(QString()), url);
    }

    void localesByCountry()
    {
        QCOMPARE(englishLocale(QStringLiteral("GB")), QStringLiteral("en-GB"));
        QCOMPARE(englishLocale(QStringLiteral("au")), QStringLiteral("en-AU"));
        QCOMPARE(englishLocale(QStringLiteral("Ca")), QStringLiteral("en-CA"));
        QCOMPARE(englishLocale(QString()), QStringLiteral("en-US"));
        QCOMPARE(englishLocale(QStringLiteral("de")), QStringLiteral("en-US"));
    }

private:
    // The closure makes a new client at each call and reads the fakes at that time, so it may be
    // called only while this object and the fakes from init exist.
    AppleClientMaker maker()
    {
        return [this] {
            return std::make_unique<AppleClient>(AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY1234567"), m_key },
                m_transport, *m_sleeper, *m_clock, AppleClientSettings { 0ms, 0, m_fake->apiRoot() });
        };
    }

    // The path to the live screenshots runs 111, v1, l-gb, s67; the path to Bold's runs odd id,
    // t1, tl, ts. The ids beside these paths, such as v0, l-us and s65, have no answers of their
    // own here, so a wrong turn changes the result.
    void scriptApp()
    {
        m_fake->setCollection("/v1/apps/111/appStoreVersionExperimentsV2",
            { item(kOddId, { { QStringLiteral("name"), QStringLiteral("Icons") }, { QStringLiteral("state"), QStringLiteral("APPROVED") },
                                 { QStringLiteral("trafficProportion"), 30.9 }, { QStringLiteral("startDate"), QStringLiteral("2024-05-01T07:00:00Z") },
                                 { QStringLiteral("endDate"), QStringLiteral("2024-06-01T07:00:00.123Z") } }),
                QJsonObject { { QStringLiteral("attributes"), QJsonObject { { QStringLiteral("name"), QStringLiteral("No id") } } } },
                QJsonObject { { QStringLiteral("id"), QStringLiteral("e2") } } });
        m_fake->setCollection("/v1/apps/222/appStoreVersionExperimentsV2", {});
        const QJsonObject treatments { { QStringLiteral("data"),
            QJsonArray { item(QStringLiteral("t1"), { { QStringLiteral("name"), QStringLiteral("Bold") } }),
                QJsonObject { { QStringLiteral("attributes"), QJsonObject { { QStringLiteral("name"), QStringLiteral("No id") } } } } } } };
        m_fake->server().on("GET", "/v2/appStoreVersionExperiments/e/1?x/appStoreVersionExperimentTreatments",
            FakeReply::json(QJsonDocument(treatments).toJson(QJsonDocument::Compact)));
        m_fake->server().on("GET", "/v2/appStoreVersionExperiments/e2/appStoreVersionExperimentTreatments", FakeAppStoreConnect::error(500));

        m_fake->setCollection("/v1/apps/111/appStoreVersions",
            { item(QStringLiteral("v0"), { { QStringLiteral("appVersionState"), QStringLiteral("PREPARE_FOR_SUBMISSION") } }),
                item(QStringLiteral("v1"), { { QStringLiteral("appVersionState"), QStringLiteral("READY_FOR_DISTRIBUTION") } }) });
        m_fake->setCollection("/v1/appStoreVersions/v1/appStoreVersionLocalizations",
            { item(QStringLiteral("l-us"), { { QStringLiteral("locale"), QStringLiteral("en-US") } }),
                item(QStringLiteral("l-gb"), { { QStringLiteral("locale"), QStringLiteral("en-GB") } }) });
        m_fake->setCollection("/v1/appStoreVersionLocalizations/l-gb/appScreenshotSets",
            { item(QStringLiteral("s65"), { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_65") } }),
                item(QStringLiteral("s67"), { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_67") } }) });
        QList<QJsonValue> shots;
        // Twelve shots go past the limit of ten. The one without a width is at index 4, inside
        // that limit, so nine addresses remain: 10 - 1.
        for (int i = 0; i < 12; ++i)
            shots.append(i == 4 ? shot(QJsonValue()) : shot(1290));
        m_fake->setCollection("/v1/appScreenshotSets/s67/appScreenshots", shots);

        m_fake->setCollection("/v1/appStoreVersionExperimentTreatments/t1/appStoreVersionExperimentTreatmentLocalizations",
            { item(QStringLiteral("tl"), { { QStringLiteral("locale"), QStringLiteral("fr-FR") } }) });
        m_fake->setCollection("/v1/appStoreVersionExperimentTreatmentLocalizations/tl/appScreenshotSets",
            { item(QStringLiteral("ipad"), { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPAD_PRO_129") } }),
                item(QStringLiteral("ts"), { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_NEW") } }) });
        m_fake->setCollection("/v1/appScreenshotSets/ts/appScreenshots", { shot(1290) });
    }

    QString m_key;
    CurlTransport m_transport;
    std::unique_ptr<FakeAppStoreConnect> m_fake;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakeSleeper> m_sleeper;
};

VELMORA_TEST_GUILESS_MAIN(tst_ABTestsChain)
#include "tst_ABTestsChain.moc"
