#include "appstoreconnect/KeyCheck.h"
#include "platform/CurlTransport.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeTime.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QTest>
#include <QUrlQuery>
#include <functional>

using namespace velmora;
using namespace velmora::test;

using Setup = std::function<void(FakeAppStoreConnect &)>;
Q_DECLARE_METATYPE(Setup)

// A wrapper of its own, so this test never collides with a metatype declared for KeyAccess elsewhere.
struct Access
{
    KeyAccess value;
};
Q_DECLARE_METATYPE(Access)

namespace {

const FakeApp kAlpha { 101, QStringLiteral("Alpha"), QStringLiteral("com.q.alpha"), QStringLiteral("ALPHA") };
const FakeApp kBeta { 102, QStringLiteral("Beta"), QStringLiteral("com.q.beta"), QStringLiteral("BETA") };
const FakeApp kGamma { 103, QStringLiteral("Gamma"), QStringLiteral("com.q.gamma"), QStringLiteral("") };

const QString kVendor = QStringLiteral("85123456");
const QString kNoVendorProblem
    = QStringLiteral("Add your vendor number in Velmora to bring in downloads and money.");
const QString kUnknownVendorProblem = QStringLiteral("App Store Connect doesn't know vendor number 85123456. "
                                                     "It's at the top of Payments and Financial Reports.");
const QString kSalesProblem
    = QStringLiteral("This key can't read Sales reports. Give it the Sales role in App Store Connect.");
const QString kReviewsProblem = QStringLiteral(
    "This key can't read reviews. Add the Customer Support role in App Store Connect if you want them.");
const QString kAnalyticsProblem = QStringLiteral(
    "This key can't read App Analytics reports. Give it the Sales role in App Store Connect.");
QString notSwitchedOn(const QString &names)
{
    return QStringLiteral("Analytics reports aren't switched on for ") + names
        + QStringLiteral(". Switch them on once in Velmora with an Admin key.");
}

// "101 o1 ongoing", "101 s1 snapshot stopped": the requests of a result in a form a table can hold.
QStringList flatten(const QMap<qint64, QList<ReportRequest>> &requests)
{
    QStringList lines;
    for (auto it = requests.cbegin(); it != requests.cend(); ++it) {
        if (it->isEmpty())
            lines.append(QStringLiteral("%1 (none)").arg(it.key()));
        for (const ReportRequest &request : *it) {
            lines.append(
                QStringLiteral("%1 %2 %3%4")
                    .arg(it.key())
                    .arg(request.id, request.ongoing ? QStringLiteral("ongoing") : QStringLiteral("snapshot"),
                        request.stoppedDueToInactivity ? QStringLiteral(" stopped") : QString()));
        }
    }
    return lines;
}

QList<qint64> ids(const QList<ASCApp> &apps)
{
    QList<qint64> list;
    for (const ASCApp &app : apps)
        list.append(app.id);
    return list;
}

QString describe(const KeyCheckFailure &failure)
{
    if (const auto *error = std::get_if<KeyCheckError>(&failure))
        return *error == KeyCheckError::AppleRejected ? QStringLiteral("appleRejected")
                                                      : QStringLiteral("cannotSeeApps");
    const auto &apple = std::get<AppleFailure>(failure);
    if (isCancelled(apple))
        return QStringLiteral("cancelled");
    return QStringLiteral("apple %1").arg(appleStatusOf(apple));
}

// The usual account: three apps, Sales readable, each app with a live ongoing request.
void healthy(FakeAppStoreConnect &fake)
{
    fake.setApps({ kAlpha, kBeta, kGamma });
    fake.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-01"),
        FakeReply::text("gz", 200, "application/a-gzip"));
    fake.addReportRequest(101, true, QStringLiteral("o1"));
    fake.addReportRequest(102, true, QStringLiteral("o2"));
    fake.addReportRequest(103, true, QStringLiteral("o3"));
    fake.addReportRequest(101, false, QStringLiteral("s1"), true);
}

Setup with(std::function<void(FakeAppStoreConnect &)> more)
{
    return [more](FakeAppStoreConnect &fake) {
        healthy(fake);
        more(fake);
    };
}

} // namespace

class KeyCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_key = ThrowawayKey::generate().pkcs8Pem(); }

    void scenarios_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("vendor"); // empty: none given
        QTest::addColumn<QList<qint64>>("tracked");
        QTest::addColumn<QString>("failure"); // empty when the check succeeds
        QTest::addColumn<QList<qint64>>("matched");
        QTest::addColumn<Access>("access");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<bool>("vendorRejected");
        QTest::addColumn<QStringList>("requests");

        const QList<qint64> alphaBeta { 102, 101 };
        const KeyAccess all { true, true, AnalyticsAccess::On };
        const QStringList healthyRequests { QStringLiteral("101 o1 ongoing"),
            QStringLiteral("101 s1 snapshot stopped"), QStringLiteral("102 o2 ongoing") };
        const auto ok = [](const char *name, Setup setup, const QString &vendor, const QList<qint64> &tracked,
                            const QList<qint64> &matched, const KeyAccess &access,
                            const QStringList &problems, bool vendorRejected, const QStringList &requests) {
            QTest::newRow(name) << setup << vendor << tracked << QString() << matched << Access { access }
                                << problems << vendorRejected << requests;
        };
        const auto fails = [](const char *name, Setup setup, const QString &vendor, const QString &failure) {
            QTest::newRow(name) << setup << vendor << QList<qint64> { 101 } << failure << QList<qint64> {}
                                << Access {} << QStringList {} << false << QStringList {};
        };

        ok("everything readable", healthy, kVendor, alphaBeta, { 101, 102 }, all, {}, false, healthyRequests);
        ok("no vendor number", healthy, QString(), alphaBeta, { 101, 102 },
            { false, true, AnalyticsAccess::On }, { kNoVendorProblem }, false, healthyRequests);
        ok("vendor unknown (400)", with([](FakeAppStoreConnect &f) {
            f.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-01"),
                FakeAppStoreConnect::error(400, QStringLiteral("bad vendor")));
        }),
            kVendor, alphaBeta, { 101, 102 }, { false, true, AnalyticsAccess::On }, { kUnknownVendorProblem },
            true, healthyRequests);
        ok("no Sales role (403)", with([](FakeAppStoreConnect &f) {
            f.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-01"),
                FakeAppStoreConnect::error(403, QStringLiteral("role")));
        }),
            kVendor, alphaBeta, { 101, 102 }, { false, true, AnalyticsAccess::On }, { kSalesProblem }, false,
            healthyRequests);
        ok("a day without sales still proves Sales", with([](FakeAppStoreConnect &f) {
            f.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-01"),
                FakeAppStoreConnect::error(404, QStringLiteral("no sales")));
        }),
            kVendor, alphaBeta, { 101, 102 }, all, {}, false, healthyRequests);
        ok("key sees no apps", [](FakeAppStoreConnect &f) { f.setApps({}); }, QString(), alphaBeta, {},
            { false, std::nullopt, std::nullopt }, { kNoVendorProblem }, false, {});
        ok("tracked ids match nothing: first app stands in", healthy, kVendor, { 999 }, {}, all, {}, false,
            { QStringLiteral("101 o1 ongoing"), QStringLiteral("101 s1 snapshot stopped") });
        ok("no tracked ids", healthy, kVendor, {}, {}, all, {}, false,
            { QStringLiteral("101 o1 ongoing"), QStringLiteral("101 s1 snapshot stopped") });
        ok("duplicates matched once", with([](FakeAppStoreConnect &f) {
            f.setApps({ kBeta, kAlpha, kBeta });
        }),
            kVendor, { 102, 102 }, { 102 }, all, {}, false, { QStringLiteral("102 o2 ongoing") });
        ok("no Customer Support role", with([](FakeAppStoreConnect &f) {
            f.server().on("GET", "/v1/apps/101/customerReviews", FakeAppStoreConnect::error(403));
        }),
            kVendor, alphaBeta, { 101, 102 }, { true, false, AnalyticsAccess::On }, { kReviewsProblem },
            false, healthyRequests);
        ok("one tracked app", with([](FakeAppStoreConnect &f) {
            f.setApps({ kAlpha });
            f.server().clearRequests();
        }),
            kVendor, { 101 }, { 101 }, all, {}, false, healthyRequests.mid(0, 2));
        ok("only a stopped request: a new one is made",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha });
                f.setSalesReport(
                    QStringLiteral("SALES"), QStringLiteral("2026-03-01"), FakeReply::text("gz", 200));
                f.addReportRequest(101, true, QStringLiteral("old"), true);
            },
            kVendor, { 101 }, { 101 }, all, {}, false, { QStringLiteral("101 created-1 ongoing") });
        ok("creation refused to a non-Admin key",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha, kBeta, kGamma });
                f.addReportRequest(101, true, QStringLiteral("old"), true);
                f.addReportRequest(102, true, QStringLiteral("o2"));
                f.addReportRequest(102, false, QStringLiteral("s2"));
                f.setCreateReply(FakeAppStoreConnect::error(403));
            },
            QString(), { 101, 102, 103 }, { 101, 102, 103 }, { false, true, AnalyticsAccess::NeedsAdmin },
            { kNoVendorProblem, notSwitchedOn(QStringLiteral("Alpha, Gamma")) }, false,
            { QStringLiteral("102 o2 ongoing"), QStringLiteral("102 s2 snapshot") });
        ok("creation answered 401 is a refusal too",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha });
                f.setCreateReply(FakeAppStoreConnect::error(401));
            },
            QString(), { 101 }, { 101 }, { false, true, AnalyticsAccess::NeedsAdmin },
            { kNoVendorProblem, notSwitchedOn(QStringLiteral("Alpha")) }, false, {});
        ok("request exists already (409): listed again",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha });
                f.addReportRequest(101, true, QStringLiteral("old"), true);
                f.addReportRequest(101, false, QStringLiteral("s1"));
                f.setCreateReply(FakeAppStoreConnect::error(409));
            },
            QString(), { 101 }, { 101 }, { false, true, AnalyticsAccess::On }, { kNoVendorProblem }, false,
            { QStringLiteral("101 s1 snapshot") });
        ok("snapshot listing failure counts as none", with([](FakeAppStoreConnect &f) {
            f.failReportRequests(101, false, FakeAppStoreConnect::error(500));
        }),
            kVendor, { 101 }, { 101 }, all, {}, false, { QStringLiteral("101 o1 ongoing") });
        ok("nothing at all for an app still gives it an entry",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha });
                f.addReportRequest(101, true, QStringLiteral("old"), true);
                f.setCreateReply(FakeAppStoreConnect::error(409));
            },
            QString(), { 101 }, { 101 }, { false, true, AnalyticsAccess::On }, { kNoVendorProblem }, false,
            { QStringLiteral("101 (none)") });
        ok("second app's listing refused: analytics off, first app kept", with([](FakeAppStoreConnect &f) {
            f.failReportRequests(102, true, FakeAppStoreConnect::error(403));
        }),
            kVendor, alphaBeta, { 101, 102 }, { true, true, AnalyticsAccess::Off }, { kAnalyticsProblem },
            false, healthyRequests.mid(0, 2));
        ok("analytics refused drops refused names",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha, kBeta });
                f.setCreateReply(FakeAppStoreConnect::error(403));
                f.failReportRequests(102, true, FakeAppStoreConnect::error(403));
            },
            QString(), { 101, 102 }, { 101, 102 }, { false, true, AnalyticsAccess::Off },
            { kNoVendorProblem, kAnalyticsProblem }, false, {});

        fails(
            "apps list 401",
            [](FakeAppStoreConnect &f) { f.server().on("GET", "/v1/apps", FakeAppStoreConnect::error(401)); },
            kVendor, QStringLiteral("appleRejected"));
        fails(
            "apps list 403",
            [](FakeAppStoreConnect &f) { f.server().on("GET", "/v1/apps", FakeAppStoreConnect::error(403)); },
            kVendor, QStringLiteral("cannotSeeApps"));
        fails(
            "apps list 500 passed on",
            [](FakeAppStoreConnect &f) { f.server().on("GET", "/v1/apps", FakeAppStoreConnect::error(500)); },
            kVendor, QStringLiteral("apple 500"));
        fails(
            "apps list 404 passed on",
            [](FakeAppStoreConnect &f) { f.server().on("GET", "/v1/apps", FakeAppStoreConnect::error(404)); },
            kVendor, QStringLiteral("apple 404"));
        fails("Sales probe 401", with([](FakeAppStoreConnect &f) {
            f.setSalesReport(
                QStringLiteral("SALES"), QStringLiteral("2026-03-01"), FakeAppStoreConnect::error(401));
        }),
            kVendor, QStringLiteral("appleRejected"));
        fails("Sales probe 429 after retries passed on", with([](FakeAppStoreConnect &f) {
            f.setSalesReport(
                QStringLiteral("SALES"), QStringLiteral("2026-03-01"), FakeAppStoreConnect::error(429));
        }),
            kVendor, QStringLiteral("apple 429"));
        fails("reviews probe 401", with([](FakeAppStoreConnect &f) {
            f.server().on("GET", "/v1/apps/101/customerReviews", FakeAppStoreConnect::error(401));
        }),
            kVendor, QStringLiteral("appleRejected"));
        fails("reviews probe 500 passed on", with([](FakeAppStoreConnect &f) {
            f.server().on("GET", "/v1/apps/101/customerReviews", FakeAppStoreConnect::error(500));
        }),
            kVendor, QStringLiteral("apple 500"));
        fails("ongoing listing 401", with([](FakeAppStoreConnect &f) {
            f.failReportRequests(101, true, FakeAppStoreConnect::error(401));
        }),
            kVendor, QStringLiteral("appleRejected"));
        fails(
            "creation failing otherwise passed on",
            [](FakeAppStoreConnect &f) {
                f.setApps({ kAlpha });
                f.setCreateReply(FakeAppStoreConnect::error(422));
            },
            kVendor, QStringLiteral("apple 422"));
    }
    void scenarios()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, vendor);
        QFETCH(QList<qint64>, tracked);
        QFETCH(QString, failure);
        QFETCH(QList<qint64>, matched);
        QFETCH(Access, access);
        QFETCH(QStringList, problems);
        QFETCH(bool, vendorRejected);
        QFETCH(QStringList, requests);

        FakeAppStoreConnect fake;
        setup(fake);
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        CurlTransport transport;
        AppleClientSettings settings = AppleClientSettings::forKeyCheck();
        settings.apiRoot = fake.apiRoot();
        AppleClient client({ QStringLiteral("issuer"), QStringLiteral("KEY1234567"), m_key }, transport,
            sleeper, clock, settings);

        const auto result = checkKey(client, vendor.isEmpty() ? std::nullopt : std::optional(vendor), tracked,
            QStringLiteral("2026-03-05"));
        if (!failure.isEmpty()) {
            QVERIFY(!result);
            QCOMPARE(describe(result.error()), failure);
            return;
        }
        QVERIFY2(result, qPrintable(result ? QString() : describe(result.error())));
        QCOMPARE(ids(result->matched), matched);
        QCOMPARE(result->access, access.value);
        QCOMPARE(result->problems, problems);
        QCOMPARE(result->vendorRejected, vendorRejected);
        QCOMPARE(flatten(result->requests), requests);
        QCOMPARE(fake.server().count("GET", "/v1/salesReports"), vendor.isEmpty() ? 0 : 1);
        for (const RecordedRequest &request : fake.requests())
            QVERIFY(request.header("Authorization").startsWith("Bearer "));
        for (const QJsonObject &created : fake.createdReportRequests()) {
            const QJsonObject data = created.value(QStringLiteral("data")).toObject();
            QCOMPARE(data.value(QStringLiteral("attributes"))
                         .toObject()
                         .value(QStringLiteral("accessType"))
                         .toString(),
                QStringLiteral("ONGOING"));
        }
    }

    void resultKeepsEveryAppAndItsUploadIdentity()
    {
        FakeAppStoreConnect fake;
        healthy(fake);
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        CurlTransport transport;
        AppleClient client({ QStringLiteral("i"), QStringLiteral("K"), m_key }, transport, sleeper, clock,
            { std::chrono::milliseconds(300), 1, fake.apiRoot() });
        const auto result = checkKey(client, std::nullopt, { 103 }, QStringLiteral("2026-03-05"));
        QVERIFY(result);
        QCOMPARE(ids(result->ascApps), (QList<qint64> { 101, 102, 103 }));
        QCOMPARE(result->ascApps.first(),
            (ASCApp {
                101, QStringLiteral("Alpha"), QStringLiteral("com.q.alpha"), QStringLiteral("ALPHA") }));
        const QList<UploadApp> uploads = result->uploadApps();
        QCOMPARE(uploads.size(), 3);
        QCOMPARE(uploads[2].toJson(),
            (QJsonObject { { QStringLiteral("id"), 103 }, { QStringLiteral("name"), QStringLiteral("Gamma") },
                { QStringLiteral("sku"), QString() } }));
        // The reviews probe asks one review of the probe app.
        const RecordedRequest reviews = fake.server().requests("GET", "/v1/apps/103/customerReviews").first();
        QCOMPARE(reviews.query, QByteArray("limit=1"));
    }

    void salesProbeAsksFourDaysBefore_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("probed");
        QTest::newRow("month end") << QStringLiteral("2026-03-02") << QStringLiteral("2026-02-26");
        QTest::newRow("year end") << QStringLiteral("2026-01-02") << QStringLiteral("2025-12-29");
        QTest::newRow("leap year") << QStringLiteral("2028-03-02") << QStringLiteral("2028-02-27");
    }
    void salesProbeAsksFourDaysBefore()
    {
        QFETCH(QString, today);
        QFETCH(QString, probed);
        FakeAppStoreConnect fake;
        fake.setApps({});
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        CurlTransport transport;
        AppleClient client({ QStringLiteral("i"), QStringLiteral("K"), m_key }, transport, sleeper, clock,
            { std::chrono::milliseconds(300), 1, fake.apiRoot() });
        const auto result = checkKey(client, kVendor, {}, today);
        QVERIFY(result);
        const RecordedRequest sales = fake.server().requests("GET", "/v1/salesReports").first();
        QCOMPARE(
            QUrlQuery(QString::fromLatin1(sales.query)).queryItemValue(QStringLiteral("filter[reportDate]")),
            probed);
        QCOMPARE(
            QUrlQuery(QString::fromLatin1(sales.query)).queryItemValue(QStringLiteral("filter[reportType]")),
            QStringLiteral("SALES"));
    }

    void stopEndsTheCheckAsCancelled()
    {
        FakeAppStoreConnect fake;
        healthy(fake);
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        std::stop_source stop;
        // The first pacing wait (before the Sales probe) is where the stop lands.
        sleeper.setOnSleep([&stop](std::chrono::milliseconds) { stop.request_stop(); });
        CurlTransport transport;
        AppleClient client({ QStringLiteral("i"), QStringLiteral("K"), m_key }, transport, sleeper, clock,
            { std::chrono::milliseconds(300), 1, fake.apiRoot() });
        const auto result
            = checkKey(client, kVendor, { 101 }, QStringLiteral("2026-03-05"), stop.get_token());
        QVERIFY(!result);
        QCOMPARE(describe(result.error()), QStringLiteral("cancelled"));
        QCOMPARE(fake.requests().size(), 1);
    }

    void ensureAnalyticsRequests_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QList<qint64>>("apps");
        QTest::addColumn<QStringList>("created"); // "<app> <access type>"
        QTest::addColumn<int>("status"); // 0 on success

        QTest::newRow("nothing to do") << Setup(healthy) << QList<qint64> { 101 } << QStringList {} << 0;
        QTest::newRow("no ids, no requests") << Setup(healthy) << QList<qint64> {} << QStringList {} << 0;
        QTest::newRow("both made") << Setup([](FakeAppStoreConnect &f) {
            f.addReportRequest(7, true, QStringLiteral("old"), true);
        }) << QList<qint64> { 7, 8 }
                                   << QStringList { QStringLiteral("7 ONGOING"),
                                          QStringLiteral("7 ONE_TIME_SNAPSHOT"), QStringLiteral("8 ONGOING"),
                                          QStringLiteral("8 ONE_TIME_SNAPSHOT") }
                                   << 0;
        QTest::newRow("409 taken as success")
            << Setup([](FakeAppStoreConnect &f) { f.setCreateReply(FakeAppStoreConnect::error(409)); })
            << QList<qint64> { 7 } << QStringList {} << 0;
        QTest::newRow("403 fails") << Setup(
            [](FakeAppStoreConnect &f) { f.setCreateReply(FakeAppStoreConnect::error(403)); })
                                   << QList<qint64> { 7 } << QStringList {} << 403;
        QTest::newRow("listing failure fails") << Setup([](FakeAppStoreConnect &f) {
            f.failReportRequests(7, false, FakeAppStoreConnect::error(500));
        }) << QList<qint64> { 7 } << QStringList { QStringLiteral("7 ONGOING") }
                                               << 500;
    }
    void ensureAnalyticsRequests()
    {
        QFETCH(Setup, setup);
        QFETCH(QList<qint64>, apps);
        QFETCH(QStringList, created);
        QFETCH(int, status);

        FakeAppStoreConnect fake;
        setup(fake);
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        CurlTransport transport;
        AppleClient client({ QStringLiteral("i"), QStringLiteral("K"), m_key }, transport, sleeper, clock,
            { std::chrono::milliseconds(300), 1, fake.apiRoot() });
        const auto result = velmora::ensureAnalyticsRequests(client, apps);
        QCOMPARE(result ? 0 : appleStatusOf(result.error()), status);
        QStringList made;
        for (const QJsonObject &body : fake.createdReportRequests()) {
            const QJsonObject data = body.value(QStringLiteral("data")).toObject();
            made.append(data.value(QStringLiteral("relationships"))
                            .toObject()
                            .value(QStringLiteral("app"))
                            .toObject()
                            .value(QStringLiteral("data"))
                            .toObject()
                            .value(QStringLiteral("id"))
                            .toString()
                + QLatin1Char(' ')
                + data.value(QStringLiteral("attributes"))
                      .toObject()
                      .value(QStringLiteral("accessType"))
                      .toString());
        }
        QCOMPARE(made, created);
        if (apps.isEmpty())
            QVERIFY(fake.requests().isEmpty());
    }

private:
    QString m_key;
};

VELMORA_TEST_GUILESS_MAIN(KeyCheckTest)
#include "tst_KeyCheck.moc"
