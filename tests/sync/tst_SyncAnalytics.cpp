/*
 * Runs whole syncs against the loopback fakes and checks the analytics step: which report
 * instances are sent, in what order, how their segments travel, and what a failure or a stop
 * leaves behind. A test fills the fake App Store Connect with requests, reports, instances and
 * segments, scripts a plan that asks for them, runs the engine, then reads the posted items and
 * the recorded requests. Replies must be scripted before the run, because the fixture fills in
 * defaults when the engine is made. Apart from the state key test, each test makes its own
 * SyncFixture, so queued replies and request counts don't leak between tests.
 */
#include "SyncFixture.h"

#include "support/TestMain.h"
#include "sync/AnalyticsPlanner.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Used both in the plan's report spec and for the fake's reports, so that the two meet.
const QString kCategory = QStringLiteral("APP_USAGE");

// One report the plan asks for. Its key is fixed to "downloads", which the tests find again as the
// item's `report` and as the second part of the state key; the pattern is what picks the report by
// name at App Store Connect.
QJsonObject spec(const QStringList &granularities, const QString &pattern = QStringLiteral("app downloads"))
{
    return QJsonObject { { QStringLiteral("key"), QStringLiteral("downloads") }, { QStringLiteral("category"), kCategory },
        { QStringLiteral("name_pattern"), pattern }, { QStringLiteral("granularities"), QJsonArray::fromStringList(granularities) } };
}

// The fixture's plan for two apps with an analytics block added. `through` maps a state key to the
// last day the service holds for that stream; left empty, nothing counts as held and every dated
// instance is pending.
QJsonObject planWith(const QList<QJsonObject> &specs, const QJsonObject &through = {})
{
    QJsonArray reports;
    for (const QJsonObject &each : specs)
        reports.append(each);
    QJsonObject plan = SyncFixture::plan();
    plan.insert(QStringLiteral("analytics"), QJsonObject { { QStringLiteral("reports"), reports }, { QStringLiteral("through"), through } });
    return plan;
}

// A segment listing that names the given addresses (a scripted answer, ahead of the fake's state).
FakeReply listing(const QStringList &urls)
{
    QJsonArray data;
    for (const QString &url : urls)
        data.append(FakeAppStoreConnect::resource(QStringLiteral("analyticsReportSegments"), url.right(8),
            QJsonObject { { QStringLiteral("url"), url } }));
    // The empty `links` names no next page, so the listing ends here.
    return FakeReply::json(QJsonDocument(QJsonObject { { QStringLiteral("data"), data }, { QStringLiteral("links"), QJsonObject {} } })
                               .toJson(QJsonDocument::Compact));
}

// Filler for segments. It isn't gzip data, and the tests still expect it to arrive byte for byte:
// the sync passes segments on without unpacking them. Different fill characters show whether two
// segments were swapped.
QByteArray bytesOfSize(qsizetype size, char fill)
{
    return QByteArray(size, fill);
}

// One value per item, in the items' order, so a whole column can be compared at once. Going
// through QVariant turns booleans into "true" and "false", which a plain toString() on the JSON
// value would give as empty text. An item without the value yields an empty string rather than
// being skipped.
QStringList field(const QList<QJsonObject> &items, const QString &name)
{
    QStringList values;
    for (const QJsonObject &item : items)
        values.append(item.value(name).toVariant().toString());
    return values;
}

} // namespace

class TestSyncAnalytics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateKey_data()
    {
        QTest::addColumn<QString>("granularity");
        QTest::addColumn<QString>("key");
        // DAILY is the case without a suffix; other granularities are added as a third part. The
        // match is exact, so "daily" in small letters gets the suffix as well.
        QTest::newRow("daily has two parts") << QStringLiteral("DAILY") << QStringLiteral("req-1:downloads");
        QTest::newRow("weekly has three") << QStringLiteral("WEEKLY") << QStringLiteral("req-1:downloads:WEEKLY");
        QTest::newRow("case matters") << QStringLiteral("daily") << QStringLiteral("req-1:downloads:daily");
    }
    void stateKey()
    {
        QFETCH(QString, granularity);
        QFETCH(QString, key);
        QCOMPARE(AnalyticsPlanner::stateKey(QStringLiteral("req-1"), QStringLiteral("downloads"), granularity), key);
    }

    // Instances of an ongoing and a snapshot request: oldest first, the snapshot first on the same day,
    // nothing the service already holds, nothing without a proper day.
    void pendingOrderAndThrough()
    {
        // The fixture already holds the live ongoing request "req-pal" for this app; the snapshot
        // request is added beside it.
        SyncFixture fixture;
        fixture.asc.addReportRequest(SyncFixture::kAppId, false, QStringLiteral("snap-pal"));
        // "Something else" comes first but doesn't match the pattern "app downloads". The next
        // names match although they differ in case or have words around the pattern, so the search
        // ignores case and looks anywhere in the name.
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep-x"), QStringLiteral("Something else"));
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep-on"), QStringLiteral("The App Downloads Detailed"));
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep-on2"), QStringLiteral("App Downloads Standard"));
        fixture.asc.addReport(QStringLiteral("snap-pal"), kCategory, QStringLiteral("rep-snap"), QStringLiteral("APP DOWNLOADS"));
        // Listed out of order on purpose, so the order of the items has to come from sorting.
        // "2026-02-01T07:00:00Z" counts as the day 2026-02-01, "Feb 2, 2026" is no proper day and
        // is dropped, and 2026-01-31 equals the held day set below and is left out too.
        const QList<std::pair<QString, QString>> ongoing { { QStringLiteral("i-feb3"), QStringLiteral("2026-02-03") },
            { QStringLiteral("i-feb1"), QStringLiteral("2026-02-01T07:00:00Z") }, { QStringLiteral("i-bad"), QStringLiteral("Feb 2, 2026") },
            { QStringLiteral("i-held"), QStringLiteral("2026-01-31") } };
        for (const auto &[id, day] : ongoing) {
            fixture.asc.addInstance(QStringLiteral("rep-on"), QStringLiteral("DAILY"), id, day);
            // The segment's bytes are the instance's own id, so an uploaded item tells which
            // instance it was made from.
            fixture.asc.addSegment(id, id + QStringLiteral(".gz"), id.toLatin1());
        }
        for (const auto &[id, day] : { std::pair(QStringLiteral("s-feb1"), QStringLiteral("2026-02-01")),
                 std::pair(QStringLiteral("s-jan15"), QStringLiteral("2026-01-15")) }) {
            fixture.asc.addInstance(QStringLiteral("rep-snap"), QStringLiteral("DAILY"), id, day);
            fixture.asc.addSegment(id, id + QStringLiteral(".gz"), id.toLatin1());
        }
        // The held day belongs to one request's stream. "req-pal" is held through 2026-01-31,
        // while "snap-pal" has no entry, so its instance of 2026-01-15 is still sent although it
        // is older than that day.
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) },
            QJsonObject { { QStringLiteral("req-pal:downloads"), QStringLiteral("2026-01-31") } }));

        const auto result = fixture.run();
        QVERIFY(result);
        const QList<QJsonObject> items = fixture.itemsOfType(QStringLiteral("analytics"));
        QCOMPARE(field(items, QStringLiteral("processing_date")),
            (QStringList { QStringLiteral("2026-01-15"), QStringLiteral("2026-02-01"), QStringLiteral("2026-02-01"), QStringLiteral("2026-02-03") }));
        // On 2026-02-01 both requests have an instance; the ids show that the snapshot's goes
        // first.
        QCOMPARE(field(items, QStringLiteral("request_id")),
            (QStringList { QStringLiteral("snap-pal"), QStringLiteral("snap-pal"), QStringLiteral("req-pal"), QStringLiteral("req-pal") }));
        QCOMPARE(field(items, QStringLiteral("ongoing")),
            (QStringList { QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("true") }));
        QStringList segments;
        for (const QJsonObject &item : items)
            segments.append(QString::fromLatin1(QByteArray::fromBase64(item.value(QStringLiteral("segments")).toArray().first().toString().toLatin1())));
        QCOMPARE(segments, (QStringList { QStringLiteral("s-jan15"), QStringLiteral("s-feb1"), QStringLiteral("i-feb1"), QStringLiteral("i-feb3") }));
        for (const QJsonObject &item : items) {
            QCOMPARE(item.value(QStringLiteral("app_store_id")).toInteger(), SyncFixture::kAppId);
            QCOMPARE(item.value(QStringLiteral("report")).toString(), QStringLiteral("downloads"));
            QCOMPARE(item.value(QStringLiteral("granularity")).toString(), QStringLiteral("DAILY"));
            // These segments are a few bytes each, so they travel inside the item and no stored
            // paths are given.
            QVERIFY(!item.contains(QStringLiteral("segment_paths")));
        }
        // Only the first matching report of a request is used.
        QVERIFY(fixture.ascRequests("/v1/analyticsReports/rep-on2/instances").isEmpty());
        // The total counts just the pending instances: two of the ongoing request and two of the
        // snapshot. The one already held and the one without a proper day aren't part of it.
        QVERIFY(fixture.progress.contains(QStringLiteral("Syncing Pal analytics, 4 of 4")));
        // The repeated round lists nothing again and downloads nothing twice.
        QCOMPARE(result->rounds, 2);
        QCOMPARE(fixture.ascRequests("/v1/analyticsReports/rep-on/instances").size(), 1);
        QCOMPARE(fixture.ascRequests("/v1/analyticsReportRequests/req-pal/reports").size(), 1);
        QCOMPARE(fixture.ascRequests("/v1/analyticsReportInstances/i-feb3/segments").size(), 1);
    }

    // An instance without segments holds back the rest of its stream, not the other granularities.
    void instanceWithoutSegmentsBlocksItsStream()
    {
        SyncFixture fixture;
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        // No segment is added for "d-empty", so its listing comes back empty. As the older day it
        // is first in the DAILY stream, ahead of "d-later", which does have something to send.
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("d-empty"), QStringLiteral("2026-02-01"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("d-later"), QStringLiteral("2026-02-02"));
        fixture.asc.addSegment(QStringLiteral("d-later"), QStringLiteral("d-later.gz"), "later");
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("WEEKLY"), QStringLiteral("w-1"), QStringLiteral("2026-01-26"));
        fixture.asc.addSegment(QStringLiteral("w-1"), QStringLiteral("w-1.gz"), "weekly");
        // Both granularities come from the same report and request, so just the granularity keeps
        // the two streams apart.
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY"), QStringLiteral("WEEKLY") }) }));

        const auto result = fixture.run();
        QVERIFY(result);
        const QList<QJsonObject> items = fixture.itemsOfType(QStringLiteral("analytics"));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().value(QStringLiteral("granularity")).toString(), QStringLiteral("WEEKLY"));
        // The later day isn't even listed. A stream's progress is kept as a single day, so sending
        // 2026-02-02 first could leave 2026-02-01 behind that mark.
        QVERIFY(fixture.ascRequests("/v1/analyticsReportInstances/d-later/segments").isEmpty());
        // Blocked for the rest of the sync: the second round does not look again.
        QCOMPARE(result->rounds, 2);
        QCOMPARE(fixture.ascRequests("/v1/analyticsReportInstances/d-empty/segments").size(), 1);
        // An instance without segments isn't a failure, so the user is told nothing.
        QVERIFY(result->localIssues.isEmpty());
    }

    void segmentTotalBoundary_data()
    {
        QTest::addColumn<qsizetype>("firstSize");
        QTest::addColumn<bool>("stored");
        // The second segment is always 1,000,000 bytes, so this size decides the total: 1,000,000
        // + 1,000,000 is still inline, 1,000,001 + 1,000,000 is not. Neither segment is over the
        // limit by itself, and the limit counts raw bytes, before base64 makes them about a third
        // longer.
        QTest::newRow("total of exactly 2,000,000 bytes inline") << qsizetype(1'000'000) << false;
        QTest::newRow("total of 2,000,001 bytes: every segment stored") << qsizetype(1'000'001) << true;
    }
    void segmentTotalBoundary()
    {
        QFETCH(qsizetype, firstSize);
        QFETCH(bool, stored);
        SyncFixture fixture;
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst"), QStringLiteral("2026-02-01"));
        const QByteArray first = bytesOfSize(firstSize, 'a');
        const QByteArray second = bytesOfSize(1'000'000, 'b');
        fixture.asc.addSegment(QStringLiteral("inst"), QStringLiteral("one.gz"), first);
        fixture.asc.addSegment(QStringLiteral("inst"), QStringLiteral("two.gz"), second);
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) }));

        const auto result = fixture.run();
        QVERIFY(result);
        const QList<QJsonObject> items = fixture.itemsOfType(QStringLiteral("analytics"));
        QCOMPARE(items.size(), 1);
        const QJsonObject item = items.first();
        const QList<RecordedRequest> puts = fixture.service.server().requests("PUT", "/storage/put");
        // An item carries either the bytes or the paths, never a mix, even when one segment alone
        // would fit inline.
        QCOMPARE(item.contains(QStringLiteral("segments")), !stored);
        QCOMPARE(item.contains(QStringLiteral("segment_paths")), stored);
        if (stored) {
            // The fixture numbers the stored paths in the order they are asked for, so this also
            // proves that segments are uploaded and named in their listed order.
            QCOMPARE(item.value(QStringLiteral("segment_paths")).toArray(),
                (QJsonArray { QStringLiteral("stored/1.gz"), QStringLiteral("stored/2.gz") }));
            QCOMPARE(puts.size(), 2);
            QCOMPARE(puts.at(0).body, first);
            QCOMPARE(puts.at(1).body, second);
        } else {
            const QJsonArray segments = item.value(QStringLiteral("segments")).toArray();
            QCOMPARE(QByteArray::fromBase64(segments.at(0).toString().toLatin1()), first);
            QCOMPARE(QByteArray::fromBase64(segments.at(1).toString().toLatin1()), second);
            QVERIFY(puts.isEmpty());
        }
        // Segment addresses are pre-signed: the key's token never goes with them.
        for (const RecordedRequest &request : fixture.asc.requests()) {
            if (request.path.startsWith("/segments/"))
                QVERIFY(!request.hasHeader("Authorization"));
        }
        // Holds on both ways out, inline and stored: downloaded segments wait in the scratch
        // folder and must be removed once they are sent.
        QCOMPARE(fixture.scratchFiles(), QStringList());
    }

    // A stop while a segment is on its way in or out ends the transfer at once and leaves no file behind.
    void stopMidSegment_data()
    {
        QTest::addColumn<bool>("duringDownload");
        QTest::newRow("download") << true;
        QTest::newRow("upload") << false;
    }
    void stopMidSegment()
    {
        QFETCH(bool, duringDownload);
        SyncFixture fixture;
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst"), QStringLiteral("2026-02-01"));
        // Well over the 2,000,000 bytes that may go inline, so the segment has to take the file
        // storage and the upload row really reaches its PUT.
        const QByteArray big = bytesOfSize(4'000'000, 'z');
        const QByteArray segmentPath = fixture.asc.segmentUrl(QStringLiteral("big.gz")).path().toLatin1();
        fixture.asc.addSegment(QStringLiteral("inst"), QStringLiteral("big.gz"), big);
        if (duringDownload) {
            FakeReply stalled = FakeReply::text(big, 200, "application/gzip");
            stalled.stall = true;
            // The scripted answer goes ahead of the segment added above, while the listing still
            // names that segment's address.
            fixture.asc.server().on("GET", segmentPath, stalled);
        } else {
            FakeReply hang = FakeReply::text({}, 200);
            hang.hang = true;
            // Set through the fixture and not on the server directly: that marks the transfer as
            // scripted, and otherwise the fixture would queue its own 200 reply as well.
            fixture.onTransfer(hang);
        }
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) }));

        // The segment's download (its start arrived, the rest never comes) or its upload is under way.
        const auto run = fixture.runAndStopWhen([&] {
            // The stop is sent once the server has recorded the request, so it lands in the middle
            // of the transfer and not before it.
            return duringDownload ? fixture.asc.server().count("GET", segmentPath) == 1
                                  : fixture.service.server().count("PUT", "/storage/put") == 1;
        });
        // -1 means that the transfer never began. The fixture releases the held reply only after
        // the worker has ended, so a quick end here comes from the stop and not from the server
        // letting go.
        QVERIFY(run.msToEnd >= 0 && run.msToEnd < 3000);
        const auto &result = run.result;
        // Two layers: the optional is filled when the worker's run returned, and the result inside
        // it must be a failure.
        QVERIFY(result && !*result);
        QVERIFY2(result->error().isCancelled(), qPrintable(result->error().describe()));
        QCOMPARE(fixture.scratchFiles(), QStringList());
        QVERIFY(fixture.itemsOfType(QStringLiteral("analytics")).isEmpty());
    }

    // The size cap holds while a segment's bytes arrive, its length announced or not: a segment over it is
    // cut off, nothing of it is stored and no file stays behind; one within it goes to the file storage.
    void segmentSizeCap_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("stored");
        // Measured against the cap of 2,500,000 bytes set in the test. The cap itself is still
        // allowed, and that size is above the inline limit, so the accepted segment shows up as a
        // PUT.
        QTest::newRow("over the cap, length announced") << qsizetype(3'000'000) << true << false;
        QTest::newRow("over the cap, length not announced") << qsizetype(3'000'000) << false << false;
        QTest::newRow("at the cap, length not announced") << qsizetype(2'500'000) << false << true;
    }
    void segmentSizeCap()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, announced);
        QFETCH(bool, stored);
        SyncFixture fixture;
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst"), QStringLiteral("2026-02-01"));
        const QByteArray segment = bytesOfSize(size, 'c');
        fixture.asc.addSegment(QStringLiteral("inst"), QStringLiteral("big.gz"), segment);
        FakeReply reply = FakeReply::text(segment, 200, "application/gzip");
        // A chunked answer carries no length, so an oversized segment can be noticed only by
        // counting the bytes as they arrive.
        reply.chunked = !announced;
        fixture.asc.server().on("GET", fixture.asc.segmentUrl(QStringLiteral("big.gz")).path().toLatin1(), reply);
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) }));
        SyncEngine::Limits limits;
        limits.maxSegmentBytes = 2'500'000;
        // QtTest fails the test when an expected message never comes, so this checks the log as
        // well as keeping it quiet. The 0 stands where an HTTP status would be: the refusal came
        // from this side, not from an error answer.
        if (!stored)
            QTest::ignoreMessage(QtCriticalMsg, "Analytics failed: 0 Couldn't reach App Store Connect: The answer was too large.");

        const auto result = fixture.run(limits);
        // A segment that can't be read doesn't fail the sync; it ends up as a local issue in a
        // result that is otherwise good.
        QVERIFY(result);
        // A segment over the cap is over it at any address: it is listed and fetched once.
        QCOMPARE(fixture.ascRequests("/v1/analyticsReportInstances/inst/segments").size(), 1);
        QCOMPARE(fixture.ascRequests(fixture.asc.segmentUrl(QStringLiteral("big.gz")).path().toLatin1()).size(), 1);
        const QList<RecordedRequest> puts = fixture.service.server().requests("PUT", "/storage/put");
        const QList<QJsonObject> items = fixture.itemsOfType(QStringLiteral("analytics"));
        if (stored) {
            QCOMPARE(puts.size(), 1);
            QCOMPARE(puts.first().body, segment);
            QCOMPARE(items.size(), 1);
            QVERIFY(result->localIssues.isEmpty());
        } else {
            QVERIFY(puts.isEmpty());
            QVERIFY(items.isEmpty());
            QCOMPARE(result->localIssues,
                QStringList { QStringLiteral("Some analytics reports couldn't be read. They'll be tried again next sync.") });
        }
        QCOMPARE(fixture.scratchFiles(), QStringList());
    }

    // The first listing's address fails; the step lists once more and starts the instance over.
    void relistRetry_data()
    {
        QTest::addColumn<QString>("firstUrl"); // "good" stands for a working address
        QTest::addColumn<QString>("secondUrl");
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<int>("status"); // of the failure that reaches the handler
        QTest::addColumn<QString>("detail");

        // "missing" becomes an address at the fake for which no segment was added, so fetching it
        // is answered with 404.
        QTest::newRow("error answer, then fine") << QStringLiteral("missing") << QStringLiteral("good") << true << 0 << QString();
        QTest::newRow("unparsable address, then fine") << QStringLiteral("http://[bad") << QStringLiteral("good") << true << 0 << QString();
        QTest::newRow("plain http elsewhere is refused")
            << QStringLiteral("http://segments.example.com/x.gz") << QStringLiteral("good") << true << 0 << QString();
        QTest::newRow("fails twice: error answer")
            << QStringLiteral("missing") << QStringLiteral("missing") << false << 404 << QStringLiteral("Report download answered 404");
        // The two failures differ on purpose: the first address answers 404, the second is
        // unusable. The expected status 0 and "Bad segment URL" show that the last failure is the
        // one reported.
        QTest::newRow("fails twice: bad address")
            << QStringLiteral("missing") << QStringLiteral("ftp://example.com/x.gz") << false << 0 << QStringLiteral("Bad segment URL");
    }
    void relistRetry()
    {
        QFETCH(QString, firstUrl);
        QFETCH(QString, secondUrl);
        QFETCH(bool, downloaded);
        QFETCH(int, status);
        QFETCH(QString, detail);

        SyncFixture fixture;
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst"), QStringLiteral("2026-02-01"));
        fixture.asc.addSegment(QStringLiteral("inst"), QStringLiteral("good.gz"), "segment bytes");
        // The rows use words because the fake's addresses exist only once the fixture has been
        // made; other texts are taken as addresses as they stand.
        const auto address = [&](const QString &url) {
            if (url == QLatin1String("good"))
                return fixture.asc.segmentUrl(QStringLiteral("good.gz")).toString();
            if (url == QLatin1String("missing"))
                return fixture.asc.segmentUrl(QStringLiteral("missing.gz")).toString();
            return url;
        };
        const QByteArray path = "/v1/analyticsReportInstances/inst/segments";
        // Replies queue per route: the first listing gets the first address and the repeated
        // listing the second.
        fixture.asc.server().on("GET", path, listing({ address(firstUrl) }));
        fixture.asc.server().on("GET", path, listing({ address(secondUrl) }));
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) }));
        if (!downloaded)
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Analytics failed: %1 %2").arg(status).arg(detail)));

        const auto result = fixture.run();
        QVERIFY(result);
        // One retry and no more, whether the second address works or not.
        QCOMPARE(fixture.ascRequests(path).size(), 2);
        const QList<QJsonObject> items = fixture.itemsOfType(QStringLiteral("analytics"));
        QCOMPARE(items.size(), downloaded ? 1 : 0);
        if (downloaded) {
            // The item holds the segment once, with nothing left over from the failed first
            // attempt.
            QCOMPARE(QByteArray::fromBase64(items.first().value(QStringLiteral("segments")).toArray().first().toString().toLatin1()),
                QByteArray("segment bytes"));
            QVERIFY(result->localIssues.isEmpty());
        } else {
            QCOMPARE(result->localIssues,
                QStringList { QStringLiteral("Some analytics reports couldn't be read. They'll be tried again next sync.") });
        }
    }

    // An App Store Connect refusal anywhere in the step; later rounds leave the step alone.
    void listingFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<AnalyticsAccess>>("access");
        QTest::addColumn<int>("problems");
        QTest::addColumn<int>("localIssues");
        // A 403 is about the key's rights, so analytics is reported as off with a problem the user
        // can act on. A 500 may pass, so access stays on and a local issue is noted instead.
        QTest::newRow("403 switches analytics off") << 403 << std::optional(AnalyticsAccess::Off) << 1 << 0;
        QTest::newRow("500 is retried next sync") << 500 << std::optional(AnalyticsAccess::On) << 0 << 1;
    }
    void listingFailures()
    {
        QFETCH(int, status);
        QFETCH(std::optional<AnalyticsAccess>, access);
        QFETCH(int, problems);
        QFETCH(int, localIssues);

        SyncFixture fixture;
        // Only the first app's report listing fails; the second app's is left to the fake's own
        // state.
        fixture.asc.server().on("GET", "/v1/analyticsReportRequests/req-pal/reports", FakeAppStoreConnect::error(status, QStringLiteral("No")));
        // A Sales day keeps the rounds going, so that a second round could try again.
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-02-01"), FakeReply::text(gzipCompress("x"), 200, "application/a-gzip"));
        // Two granularities need the same listing, which gives the step a second reason to ask for
        // it again within one round.
        QJsonObject plan = planWith({ spec({ QStringLiteral("DAILY"), QStringLiteral("WEEKLY") }) });
        plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-02-01") }));
        fixture.setPlan(plan);
        if (status == 500)
            QTest::ignoreMessage(QtCriticalMsg, "Analytics failed: 500 No");

        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->rounds, 2);
        QCOMPARE(result->access.analytics, access);
        QCOMPARE(result->problems.size(), problems);
        QCOMPARE(result->localIssues.size(), localIssues);
        // One request for two granularities and two rounds: the failure is remembered for the rest
        // of the sync.
        QCOMPARE(fixture.ascRequests("/v1/analyticsReportRequests/req-pal/reports").size(), 1);
        // The refusal ends the step for every app, so the second app's reports aren't asked for.
        QVERIFY(fixture.ascRequests("/v1/analyticsReportRequests/req-zed/reports").isEmpty());
        if (problems) {
            QCOMPARE(result->problems.first(),
                QStringLiteral("This key can't read App Analytics reports. Give it the Sales role in App Store Connect."));
            // The service learns of it too: the last envelope posted carries the access found
            // during this sync.
            QCOMPARE(fixture.envelopes().last().value(QStringLiteral("access")).toObject().value(QStringLiteral("analytics")).toString(),
                QStringLiteral("off"));
        }
    }

    // Unlike a 403 or a 500 in the same step, a 401 means the key itself isn't accepted, so the
    // whole sync fails and no partial result comes back.
    void rejectedKey()
    {
        SyncFixture fixture;
        fixture.asc.addReport(QStringLiteral("req-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        // Scripted on the instances listing, so the key has already passed the key check and the
        // report listing when it is turned down.
        fixture.asc.server().on("GET", "/v1/analyticsReports/rep/instances", FakeAppStoreConnect::error(401));
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) }));
        const auto result = fixture.run();
        QVERIFY(!result);
        QCOMPARE(result.error(), SyncFailure(SyncError::appleRejected()));
    }

    // Without an ongoing request an app gets nothing, even from its snapshots, and "on" needs an Admin.
    void snapshotsOnly()
    {
        // Without the fixture's live requests, so that the first app can be left without one.
        SyncFixture fixture(false);
        // This request is ongoing, but the last argument marks it so that it doesn't count as
        // live.
        fixture.asc.addReportRequest(SyncFixture::kAppId, true, QStringLiteral("stopped"), true);
        fixture.asc.addReportRequest(SyncFixture::kAppId, false, QStringLiteral("snap-pal"));
        fixture.asc.addReportRequest(SyncFixture::kOtherAppId, true, QStringLiteral("req-zed"));
        // The key check tries to create the request the first app lacks. This refusal leaves it
        // without one, which is what turns the access into NeedsAdmin.
        fixture.asc.setCreateReply(FakeAppStoreConnect::error(409, QStringLiteral("Exists")));
        // The snapshot has a matching report, an instance and a segment, all ready to send. The
        // empty result below therefore comes from the missing ongoing request and not from a lack
        // of data.
        fixture.asc.addReport(QStringLiteral("snap-pal"), kCategory, QStringLiteral("rep"), QStringLiteral("App Downloads"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst"), QStringLiteral("2026-02-01"));
        fixture.asc.addSegment(QStringLiteral("inst"), QStringLiteral("inst.gz"), "bytes");
        fixture.setPlan(planWith({ spec({ QStringLiteral("DAILY") }) }));

        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->access.analytics, std::optional(AnalyticsAccess::NeedsAdmin));
        QVERIFY(fixture.itemsOfType(QStringLiteral("analytics")).isEmpty());
        // The app is passed over before its snapshot's reports are listed, so no request is spent
        // on it.
        QVERIFY(fixture.ascRequests("/v1/analyticsReportRequests/snap-pal/reports").isEmpty());
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file, not in a header.
VELMORA_TEST_GUILESS_MAIN(TestSyncAnalytics)
#include "tst_SyncAnalytics.moc"
