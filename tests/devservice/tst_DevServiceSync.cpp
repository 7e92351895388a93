/*
 * Runs the sync engine from start to end against one development service, which plays both the
 * sync service and App Store Connect. The engine fetches its plan, reads reports and reviews
 * through the Apple client and posts them in envelopes; the test then reads those envelopes from
 * the server's record and unpacks every file in them. Clock and sleepers are fakes, while the HTTP
 * traffic is real. A smaller test checks which Authorization headers the App Store Connect side
 * accepts.
 */
#include "AppStoreConnectRoutes.h"
#include "DevService.h"
#include "appstoreconnect/AppleClient.h"
#include "platform/CurlTransport.h"
#include "support/FakeTime.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"
#include "sync/Gzip.h"
#include "sync/SyncEngine.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {
// The JSON bodies of the report posts the server recorded, one for each request. A body that is no
// JSON object becomes an empty one.
QList<QJsonObject> envelopes(const FakeServer &server)
{
    QList<QJsonObject> bodies;
    for (const RecordedRequest &request : server.requests("POST", "/api/v1/asc/reports"))
        bodies.append(QJsonDocument::fromJson(request.body).object());
    return bodies;
}

// A missing key or a value that is not text gives an empty string, which then fails the caller's
// comparison.
QString fieldText(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// The plain text of a stored file, from the upload address the service handed out for its path
// ("uploads/dev-3.gz" was PUT to "/dev-storage/3").
QByteArray storedFile(const FakeServer &server, const QString &path)
{
    // For "uploads/dev-3.gz" the part after the last dash is "3.gz", and cutting three characters
    // leaves "3".
    const QString number = path.section(u'-', -1).chopped(3);
    const QList<RecordedRequest> puts = server.requests("PUT", "/dev-storage/" + number.toLatin1());
    // Exactly one PUT must exist for the number. Failures come back as text in place of the
    // content, so the caller's check fails and prints the reason.
    return puts.size() == 1 ? gzipDecompress(puts.first().body).value_or("not gzip") : QByteArray("no upload");
}

// Counterpart of storedFile for a file carried in the envelope: base64, then gzip, down to the
// same plain text.
QByteArray inlineFile(const QJsonValue &base64)
{
    return gzipDecompress(QByteArray::fromBase64(base64.toString().toLatin1())).value_or("not gzip");
}

} // namespace

// The development service serves a whole sync: its plan, its App Store Connect and its uploads.
class TestDevServiceSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The App Store Connect of the demo takes any key, but only as a signed token.
    void appStoreConnectWantsABearerJwt_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QByteArray() << 401;
        QTest::newRow("empty bearer") << QByteArray("Bearer ") << 401;
        QTest::newRow("not a JWT") << QByteArray("Bearer dev-token-demo") << 401;
        QTest::newRow("two parts") << QByteArray("Bearer aaa.bbb") << 401;
        QTest::newRow("an empty part") << QByteArray("Bearer aaa..ccc") << 401;
        QTest::newRow("four parts") << QByteArray("Bearer a.b.c.d") << 401;
        QTest::newRow("basic") << QByteArray("Basic aaa.bbb.ccc") << 401;
        // Only the shape counts: three parts, none of them empty, after "Bearer". The parts need
        // not decode to anything.
        QTest::newRow("three parts") << QByteArray("Bearer aaa.bbb.ccc") << 200;
    }
    void appStoreConnectWantsABearerJwt()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        dev::DevService service(0);
        CurlTransport transport;
        HttpRequest request;
        request.url = service.server().url(QStringLiteral("appstoreconnect/v1/apps"));
        // The row "none" sends no header at all, unlike "empty bearer", which sends the scheme
        // with nothing after it.
        if (!authorization.isEmpty())
            request.setHeader("Authorization", authorization);
        const auto answer = transport.send(request, {});
        // A 401 is still an answer; the outcome is empty only when the exchange itself failed.
        QVERIFY(answer);
        QCOMPARE(answer->status, status);
    }

    // A whole sync with a throwaway key against the one development service, down to the files the
    // service received: inline, or through its file storage when every file counts as large.
    void fullSync_data()
    {
        QTest::addColumn<qint64>("largeFileBytes");
        QTest::newRow("files inline") << qint64(2000000);
        QTest::newRow("files through the storage") << qint64(0);
    }
    void fullSync()
    {
        QFETCH(qint64, largeFileBytes);
        dev::DevService service(0);
        FakeServer &server = service.server();
        CurlTransport transport;
        FakeClock clock;
        // The Apple client gets a sleeper that shares its clock, the engine a separate one, so the
        // check on waits below sees the engine's waits alone.
        FakeSleeper appleSleeper(&clock);
        FakeSleeper sleeper;
        AppleClientSettings settings = AppleClientSettings::forSync();
        // mid(1) drops the leading slash of the prefix, because server.url takes paths without
        // one, as in the test above.
        settings.apiRoot = server.url(QString::fromLatin1(dev::kAppStoreConnectPrefix).mid(1));
        AppleClient apple(AppleCredentials { QStringLiteral("demo-issuer"), QStringLiteral("DEMOKEY123"),
                              ThrowawayKey::generate().pkcs8Pem() },
            transport, appleSleeper, clock, settings, [](int) { return 0; });
        SyncEngine::Limits limits;
        limits.largeFileBytes = largeFileBytes;
        const QDate today = QDate::currentDate();
        SyncEngine engine(VelmoraAPI(server.url(), QStringLiteral("dev-token-demo"), transport, QStringLiteral("dev")),
            apple, QStringLiteral("85012345"), today.toString(Qt::ISODate), limits, [](QString) { }, sleeper);

        const auto outcome = engine.run();
        QVERIFY2(outcome, qPrintable(outcome ? QString() : outcome.error().describe()));

        // The key check found every demo app with every kind of access, and nothing went wrong.
        QCOMPARE(outcome->access, (KeyAccess { true, true, AnalyticsAccess::On }));
        QVERIFY(outcome->problems.isEmpty());
        QVERIFY(outcome->localIssues.isEmpty());
        // A list, so the order of the ids is checked too.
        QCOMPARE(outcome->appIds, (QList<qint64> { 6444000001, 6444000005, 6444000008 }));
        // One round with work, one that finds nothing new, then the finishing upload.
        QCOMPARE(outcome->rounds, 2);
        // The round that finds nothing new posts nothing: the two requests are the first round's
        // batch and the finishing one.
        QCOMPARE(outcome->requestsSent, 2);
        QVERIFY(sleeper.waits().empty()); // no upload was retried
        // Counts of items by type, 11 in all. Without the 3 review items, which carry no file, 8
        // remain, the number of files counted at the end.
        QCOMPARE(outcome->saved,
            (QMap<QString, qint64> { { QStringLiteral("sales"), 2 }, { QStringLiteral("subscriber"), 1 },
                { QStringLiteral("analytics"), 4 }, { QStringLiteral("reviews"), 3 },
                { QStringLiteral("subscription_summary"), 1 } }));

        const QList<QJsonObject> posted = envelopes(server);
        QCOMPARE(posted.size(), 2);
        // Relies on the record keeping the order of arrival, so that the last envelope is the
        // finishing one.
        QCOMPARE(posted.last().value(QStringLiteral("finish")), QJsonValue(true));
        // The key must be present with an empty array; a missing key would not compare equal.
        QCOMPARE(posted.last().value(QStringLiteral("problems")), QJsonValue(QJsonArray()));
        QCOMPARE(posted.last().value(QStringLiteral("asc_apps")).toArray().size(), 3);

        // Every report file arrives whole, by whichever way it travelled.
        const bool stored = largeFileBytes == 0;
        // Entries join the app's store id and the processing day, such as "6444000001 2024-03-07".
        QSet<QString> analyticsSeen;
        int files = 0;
        for (const QJsonObject &envelope : posted) {
            for (const QJsonValue &value : envelope.value(QStringLiteral("items")).toArray()) {
                const QJsonObject item = value.toObject();
                const QString type = fieldText(item, "type");
                if (type == QLatin1String("reviews")) {
                    // Each review item is a single page and so also the last one. The 3 saved
                    // above counts these items, not the three entries inside each page.
                    QCOMPARE(item.value(QStringLiteral("last")), QJsonValue(true));
                    QCOMPARE(item.value(QStringLiteral("page")).toObject().value(QStringLiteral("data")).toArray().size(), 3);
                } else if (type == QLatin1String("analytics")) {
                    analyticsSeen.insert(QString::number(item.value(QStringLiteral("app_store_id")).toInteger()) + u' '
                        + fieldText(item, "processing_date"));
                    // The key depends on the way of travel: paths into the storage, or the
                    // contents themselves.
                    const QJsonArray list = item.value(QLatin1String(stored ? "segment_paths" : "segments")).toArray();
                    QCOMPARE(list.size(), 1);
                    const QByteArray segment = stored ? storedFile(server, list.first().toString()) : inlineFile(list.first());
                    // The text must name the day its item claims, so files swapped between days
                    // are noticed.
                    QVERIFY2(segment.contains(fieldText(item, "processing_date").toLatin1()), segment.constData());
                    ++files;
                } else {
                    // Sales, subscriber and subscription summary reports all come through here,
                    // since they share one layout.
                    QCOMPARE(fieldText(item, "status"), QStringLiteral("rows"));
                    // The contents are in the envelope or in the storage, never in both.
                    QCOMPARE(item.contains(QStringLiteral("data")), !stored);
                    const QByteArray report = stored ? storedFile(server, fieldText(item, "storage_path"))
                                                     : inlineFile(item.value(QStringLiteral("data")));
                    // The tab after each name makes it end at a column border, and the count of
                    // line breaks catches a report that was cut short or joined to another.
                    QVERIFY2(report.contains("Fieldnotes\t") && report.contains("Tidewatch\t") && report.count('\n') == 4, report.constData());
                    ++files;
                }
            }
        }
        QSet<QString> analyticsExpected;
        // The third app, 6444000008, is expected to have no analytics; a segment for it would make
        // the sets differ.
        for (const qint64 app : { 6444000001, 6444000005 }) {
            for (const QDate day : dev::demoAnalyticsDays(today))
                analyticsExpected.insert(QString::number(app) + u' ' + day.toString(Qt::ISODate));
        }
        QCOMPARE(analyticsSeen, analyticsExpected);
        // 2 sales, 1 subscriber, 1 subscription summary and 4 analytics segments. The set above
        // would hide a segment sent twice; this count does not.
        QCOMPARE(files, 8);
        // Each stored file asks for its own upload address; inline files ask for none.
        QCOMPARE(server.requests("POST", "/api/v1/asc/uploads").size(), stored ? 8 : 0);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceSync)
#include "tst_DevServiceSync.moc"
