/*
 * Runs whole syncs against a fake App Store Connect and a fake service, then checks the returned
 * result and what both fakes received. A test first scripts the store's content, the plan and the
 * service's replies, and calls the run last, because the run asks for all of these while it works.
 * The first test follows report bytes from the store to the upload and compares them unpacked. The
 * other tests request a stop from a progress callback, from a retry wait or during a file
 * transfer, and expect a cancelled run. Each test function, and each data row, builds its own
 * fixture, so recorded requests and progress texts start empty.
 */
#include "SyncFixture.h"

#include "support/TestMain.h"
#include "sync/Gzip.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds a small report whose content depends only on its arguments, so a test can compare it
// after the round trip. The name goes into each row and keeps two reports apart when they are
// mixed up. Units vary by row: i = 0, 1, 2 gives 0, 919, 838.
QByteArray tsv(const QByteArray &name, int rows)
{
    QByteArray text = "Provider\tSKU\tUnits\n";
    for (int i = 0; i < rows; ++i)
        text += "APPLE\t" + name + '\t' + QByteArray::number(i * 7919 % 1000) + '\n';
    return text;
}

// Bytes that gzip cannot shrink, so that the packed file really is large.
QByteArray noise(qsizetype size)
{
    // The buffer is sized up front and then overwritten byte by byte, so nothing is reallocated in
    // the loop.
    QByteArray bytes(size, '\0');
    // A fixed seed makes the bytes the same on each run, so a failure can be repeated. It must not
    // be zero: shifts and xors of zero stay zero, and the result would be a run of zero bytes that
    // packs to almost nothing.
    quint32 state = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        // One xorshift step on 32 bits. The state has to be unsigned and exactly this wide,
        // because the left shifts rely on dropping the high bits. Only the low byte of each state
        // is kept.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = char(state & 0xff);
    }
    return bytes;
}

// Reverses what an inline upload item does to a file: base64 on the outside, gzip inside. If
// unpacking fails, the text "not gzip" is returned, so the caller's QCOMPARE fails with a readable
// difference and no empty optional is dereferenced.
QByteArray unpackBase64(const QJsonValue &value)
{
    return gzipDecompress(QByteArray::fromBase64(value.toString().toLatin1())).value_or("not gzip");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. A failed QVERIFY or QCOMPARE leaves the slot at once, which is why later
// lines may use a value that an earlier check has established.
class TestSyncEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Plan, key check, two rounds of every step, and the finishing upload, checked down to the bytes
    // App Store Connect delivered.
    void fullSync()
    {
        // Each report gets its own content, so a check that unpacks an item also proves that the
        // item came from the right report and day.
        SyncFixture fixture;
        const QByteArray salesDay = tsv("PAL1", 20);
        const QByteArray laterDay = tsv("PAL1-later", 5);
        const QByteArray bigPlain = noise(2'100'000);
        const QByteArray segment1 = tsv("segment-1", 50);
        const QByteArray segment2 = tsv("segment-2", 60);
        const QByteArray summary = tsv("summary", 3);
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-02"), FakeReply::text(gzipCompress(salesDay), 200, "application/a-gzip"));
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-03"), FakeReply::text(gzipCompress(laterDay), 200, "application/a-gzip"));
        const QByteArray bigFile = gzipCompress(bigPlain);
        // Guards the test's own input. The expectations below need this file to go to the file
        // storage while the small ones travel inline, and what counts is the packed size, so
        // 2,100,000 plain bytes prove nothing until they have been packed.
        QVERIFY(bigFile.size() > 2'000'000);
        fixture.asc.setSalesReport(QStringLiteral("SUBSCRIBER"), QStringLiteral("2026-03-02"), FakeReply::text(bigFile, 200, "application/a-gzip"));
        fixture.asc.setSalesReport(QStringLiteral("SUBSCRIPTION"), QStringLiteral("2026-03-04"), FakeReply::text(gzipCompress(summary), 200, "application/a-gzip"));
        fixture.asc.addReport(QStringLiteral("req-pal"), QStringLiteral("APP_USAGE"), QStringLiteral("rep"), QStringLiteral("App Sessions Standard"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst-1"), QStringLiteral("2026-03-01"));
        fixture.asc.addSegment(QStringLiteral("inst-1"), QStringLiteral("s1.gz"), gzipCompress(segment1));
        fixture.asc.addSegment(QStringLiteral("inst-1"), QStringLiteral("s2.gz"), gzipCompress(segment2));
        // The title holds a slash and quotation marks, characters that JSON may or must escape, so
        // a mistake in passing the page on shows up in the comparison below.
        fixture.asc.setReviews(SyncFixture::kAppId,
            { FakeAppStoreConnect::resource(QStringLiteral("customerReviews"), QStringLiteral("rev-1"),
                QJsonObject { { QStringLiteral("rating"), 5 }, { QStringLiteral("title"), QStringLiteral("Great/\"app\"") } }) });

        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-03-02") }));
        plan.insert(QStringLiteral("subscriber"), SyncFixture::dates({ QStringLiteral("2026-03-02") }));
        // The pattern is in lower case while the report is named "App Sessions Standard", so the
        // analytics item expected in round one also shows that names are matched without regard to
        // case. The granularity has to equal that of the instance added above.
        plan.insert(QStringLiteral("analytics"),
            QJsonObject { { QStringLiteral("reports"),
                QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("sessions") },
                    { QStringLiteral("category"), QStringLiteral("APP_USAGE") }, { QStringLiteral("name_pattern"), QStringLiteral("^app sessions") },
                    { QStringLiteral("granularities"), QJsonArray { QStringLiteral("DAILY") } } } } } });
        plan.insert(QStringLiteral("reviews"),
            QJsonArray { QJsonObject { { QStringLiteral("app_store_id"), SyncFixture::kAppId }, { QStringLiteral("pages"), 1 } } });
        fixture.setPlan(plan);
        // The first upload asks for one more Sales day and the summary.
        QJsonObject next = plan;
        // The day already sent is listed again on purpose. Round two must hold 2026-03-03 alone,
        // which shows that the sync remembers what it sent and doesn't simply work through the new
        // plan.
        next.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-03-02"), QStringLiteral("2026-03-03") }));
        next.insert(QStringLiteral("subscription_summary"), SyncFixture::dates({ QStringLiteral("2026-03-04") }));
        // The reply to an upload can carry a fresh plan, and this one starts the second round. The
        // next scripted reply has no plan, so no further work is added after it.
        fixture.onReports(FakeReply::json(QJsonDocument(QJsonObject { { QStringLiteral("saved"), QJsonObject { { QStringLiteral("sales"), 1 }, { QStringLiteral("analytics"), 1 } } },
                                                            { QStringLiteral("plan"), next } })
                                              .toJson(QJsonDocument::Compact)));
        // Two replies are scripted for three uploads, and this last one also answers the finishing
        // upload. That is where the expected total comes from: sales 1 + 1 + 1 = 3, while
        // analytics is counted once, from the first reply.
        fixture.onReports(FakeReply::json(R"({"saved":{"sales":1}})"));

        const auto result = fixture.run();
        // The message is built whether or not the check passes, so error() may only be called when
        // there is no result. Everything after this line relies on the result being there.
        QVERIFY2(result, qPrintable(result ? QString() : result.error().describe()));

        const QList<QJsonObject> envelopes = fixture.envelopes();
        QCOMPARE(envelopes.size(), 3); // round one, round two, finishing
        QCOMPARE(result->rounds, 3);
        QCOMPARE(result->requestsSent, 3);
        // Four items in round one, one in round two and one in the finishing upload.
        QCOMPARE(result->itemsSent, 6);
        // The extra parentheses around braced values keep the macro from taking their commas as
        // separators between its own arguments.
        QCOMPARE(result->saved, (QMap<QString, qint64> { { QStringLiteral("sales"), 3 }, { QStringLiteral("analytics"), 1 } }));
        QCOMPARE(result->appNames, (QStringList { QStringLiteral("Pal"), QStringLiteral("Zed") }));
        QCOMPARE(result->access, (KeyAccess { true, true, AnalyticsAccess::On }));
        QVERIFY(result->problems.isEmpty());
        QVERIFY(result->localIssues.isEmpty());

        // Round one: sales, subscriber (stored), analytics, reviews.
        const QJsonArray first = envelopes.at(0).value(QStringLiteral("items")).toArray();
        QCOMPARE(first.size(), 4);
        // Uploads before the finishing one say so explicitly with false and leave out the problems
        // key altogether.
        QCOMPARE(envelopes.at(0).value(QStringLiteral("finish")), QJsonValue(false));
        QVERIFY(!envelopes.at(0).contains(QStringLiteral("problems")));
        QCOMPARE(unpackBase64(first.at(0).toObject().value(QStringLiteral("data"))), salesDay);
        const QJsonObject subscriber = first.at(1).toObject();
        // A large file's item names the place where the file was stored. The bytes themselves went
        // up in a separate PUT, checked next.
        QCOMPARE(subscriber.value(QStringLiteral("storage_path")).toString(), QStringLiteral("stored/1.gz"));
        const QList<RecordedRequest> puts = fixture.service.server().requests("PUT", "/storage/put");
        QCOMPARE(puts.size(), 1);
        // The stored file must be the very bytes App Store Connect delivered. Unpacking and
        // packing again could give the same content in different bytes, so the packed form is
        // compared first and the content after it.
        QCOMPARE(puts.first().body, bigFile);
        QCOMPARE(gzipDecompress(puts.first().body), std::optional(bigPlain));
        const QJsonObject analytics = first.at(2).toObject();
        QCOMPARE(analytics.value(QStringLiteral("report")).toString(), QStringLiteral("sessions"));
        // Segments are expected in the order in which they were added to the instance. Their
        // contents differ in name and length, so a swap would be noticed.
        QCOMPARE(unpackBase64(analytics.value(QStringLiteral("segments")).toArray().at(0)), segment1);
        QCOMPARE(unpackBase64(analytics.value(QStringLiteral("segments")).toArray().at(1)), segment2);
        const QJsonObject reviews = first.at(3).toObject();
        // The plan asks for one page, so the first page is also the last.
        QCOMPARE(reviews.value(QStringLiteral("last")), QJsonValue(true));
        QCOMPARE(reviews.value(QStringLiteral("page")).toObject().value(QStringLiteral("data")).toArray().first().toObject()
                     .value(QStringLiteral("attributes")).toObject().value(QStringLiteral("title")).toString(),
            QStringLiteral("Great/\"app\""));

        // Round two: only the new day.
        const QJsonArray second = envelopes.at(1).value(QStringLiteral("items")).toArray();
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first().toObject().value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-03"));
        QCOMPARE(unpackBase64(second.first().toObject().value(QStringLiteral("data"))), laterDay);

        // Finishing: the summary of the last plan and an empty problems list.
        const QJsonObject finish = envelopes.at(2);
        QCOMPARE(finish.value(QStringLiteral("finish")), QJsonValue(true));
        QCOMPARE(finish.value(QStringLiteral("problems")).toArray(), QJsonArray());
        const QJsonObject summaryItem = finish.value(QStringLiteral("items")).toArray().first().toObject();
        QCOMPARE(summaryItem.value(QStringLiteral("type")).toString(), QStringLiteral("subscription_summary"));
        QCOMPARE(unpackBase64(summaryItem.value(QStringLiteral("data"))), summary);
        QCOMPARE(finish.value(QStringLiteral("asc_apps")).toArray().first().toObject(),
            (QJsonObject { { QStringLiteral("id"), SyncFixture::kAppId }, { QStringLiteral("name"), QStringLiteral("Pal") },
                { QStringLiteral("sku"), QStringLiteral("PAL1") } }));

        // Who got which credentials.
        for (const RecordedRequest &request : fixture.service.server().requests()) {
            // The service's token belongs to its API paths only. A request to any other path on
            // this server is a transfer to the file storage and must not carry it.
            if (request.path.startsWith("/api/"))
                QCOMPARE(request.header("Authorization"), QByteArray("Bearer test-token"));
            else
                QVERIFY(!request.hasHeader("Authorization")); // the file storage's own address
        }
        // Comparing the two booleans checks both directions: a request under /v1/ without the
        // header fails, and so does a request elsewhere that has it.
        for (const RecordedRequest &request : fixture.asc.requests())
            QCOMPARE(request.hasHeader("Authorization"), request.path.startsWith("/v1/"));

        // Only the beginning of the list is pinned down, up to the first upload. The count of 4 is
        // the number of items in round one, including the one that was stored separately.
        const QStringList expectedStart { QStringLiteral("Getting the plan"), QStringLiteral("Checking your key"),
            QStringLiteral("Syncing sales, 1 of 1 days"), QStringLiteral("Syncing subscriber, 1 of 1 days"),
            QStringLiteral("Syncing Pal analytics, 1 of 1"), QStringLiteral("Syncing reviews for Pal"), QStringLiteral("Uploading 4 files") };
        QCOMPARE(fixture.progress.mid(0, expectedStart.size()), expectedStart);
        // The text is expected twice in a row at the end, so dropping repeated progress texts
        // would break this check.
        QCOMPARE(fixture.progress.mid(fixture.progress.size() - 2),
            (QStringList { QStringLiteral("Finishing up"), QStringLiteral("Finishing up") }));
    }

    // A stop ends the run as cancelled at the next step, and nothing of the round goes up.
    void stopMidRound_data()
    {
        // The column chooses which hook requests the stop. The expectations further down branch on
        // the same two values.
        QTest::addColumn<QString>("where");
        QTest::newRow("while a Sales day starts") << QStringLiteral("progress");
        QTest::newRow("while waiting to retry an upload") << QStringLiteral("retry wait");
    }
    void stopMidRound()
    {
        QFETCH(QString, where);
        SyncFixture fixture;
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-02-01"), QStringLiteral("2026-02-02"), QStringLiteral("2026-02-03") }));
        fixture.setPlan(plan);
        std::stop_source stop;
        if (where == QLatin1String("progress")) {
            // The callback runs inside the run, as day 2 is announced and before it is requested.
            // The stop therefore falls between two steps and not in the middle of a request.
            fixture.onProgress = [&stop](const QString &text) {
                if (text == QLatin1String("Syncing sales, 2 of 3 days"))
                    stop.request_stop();
            };
        } else {
            // A 503 makes the upload worth retrying, so the run goes into its wait. The fake
            // sleeper calls the hook at that point, and the stop arrives while the run is waiting.
            fixture.onReports(FakeReply::text({}, 503));
            fixture.sleeper.setOnSleep([&stop](std::chrono::milliseconds) { stop.request_stop(); });
        }

        const auto result = fixture.run({}, QStringLiteral("85012345"), stop.get_token());
        QVERIFY(!result);
        QVERIFY(result.error().isCancelled());
        if (where == QLatin1String("progress")) {
            QVERIFY(fixture.envelopes().isEmpty());
            // Days 2 and 3 must not have been requested. The one finished day isn't uploaded
            // either, as the empty envelopes show.
            QCOMPARE(fixture.salesRequests(QStringLiteral("SALES")).size(), 2); // the probe and the first day
        } else {
            // The failed upload is still recorded by the server, hence one envelope and not zero.
            // A second would mean that the wait ended in a retry despite the stop.
            QCOMPARE(fixture.envelopes().size(), 1); // the failed post; no retry, no finishing upload
            QCOMPARE(fixture.sleeper.waits().size(), std::size_t(1));
        }
        QVERIFY(!fixture.progress.contains(QStringLiteral("Finishing up")));
    }

    // A stop as any step starts ends the run as cancelled there: no step takes the failed request that
    // follows for an answer of App Store Connect to note and go past, and nothing goes up.
    void stopAsEachStepStarts_data()
    {
        // The rows hold the exact progress texts, because the test recognises a step by comparing
        // the whole text. Changing a text in the sync means changing it here too.
        QTest::addColumn<QString>("step");
        QTest::newRow("plan") << QStringLiteral("Getting the plan");
        QTest::newRow("key check") << QStringLiteral("Checking your key");
        QTest::newRow("sales day") << QStringLiteral("Syncing sales, 1 of 1 days");
        QTest::newRow("analytics instance") << QStringLiteral("Syncing Pal analytics, 1 of 1");
        QTest::newRow("reviews") << QStringLiteral("Syncing reviews for Pal");
    }
    void stopAsEachStepStarts()
    {
        QFETCH(QString, step);
        SyncFixture fixture;
        // All the data that the steps ask for is in place, so none of them has a reason of its own
        // to fail. An error can then be put down to the stop.
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-03-02"),
            FakeReply::text(gzipCompress(tsv("PAL1", 3)), 200, "application/a-gzip"));
        fixture.asc.addReport(QStringLiteral("req-pal"), QStringLiteral("APP_USAGE"), QStringLiteral("rep"), QStringLiteral("App Sessions Standard"));
        fixture.asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst-1"), QStringLiteral("2026-03-01"));
        fixture.asc.addSegment(QStringLiteral("inst-1"), QStringLiteral("s1.gz"), gzipCompress(tsv("segment", 3)));
        fixture.asc.setReviews(SyncFixture::kAppId,
            { FakeAppStoreConnect::resource(QStringLiteral("customerReviews"), QStringLiteral("rev-1"), QJsonObject { { QStringLiteral("rating"), 5 } }) });
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-03-02") }));
        plan.insert(QStringLiteral("analytics"),
            QJsonObject { { QStringLiteral("reports"),
                QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("sessions") },
                    { QStringLiteral("category"), QStringLiteral("APP_USAGE") }, { QStringLiteral("name_pattern"), QStringLiteral("^app sessions") },
                    { QStringLiteral("granularities"), QJsonArray { QStringLiteral("DAILY") } } } } } });
        plan.insert(QStringLiteral("reviews"),
            QJsonArray { QJsonObject { { QStringLiteral("app_store_id"), SyncFixture::kAppId }, { QStringLiteral("pages"), 1 } } });
        fixture.setPlan(plan);
        fixture.onReports(FakeReply::json("{}"));
        std::stop_source stop;
        // The step is copied into the callback, while the stop source is captured by reference so
        // that the request reaches the token passed to the run.
        fixture.onProgress = [&stop, step](const QString &text) {
            if (text == step)
                stop.request_stop();
        };

        const auto result = fixture.run({}, QStringLiteral("85012345"), stop.get_token());
        // Shows that the step was announced at all. Without this, a text that no longer matches
        // would look like a stop that was ignored.
        QVERIFY(stop.stop_requested());
        QVERIFY(!result);
        QVERIFY2(result.error().isCancelled(), qPrintable(result.error().describe()));
        QVERIFY(fixture.envelopes().isEmpty());
        // The announced step must also be the last one: the run may not begin another after the
        // stop, not even to finish up.
        QCOMPARE(fixture.progress.last(), step);
    }

    // A stop while a large file is on its way to the file storage is a cancellation, at once.
    void stopMidPut()
    {
        SyncFixture fixture;
        // The file has to be large enough to be sent to the file storage. An inline file would
        // never cause the PUT that this test waits for.
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-02-01"), FakeReply::text(gzipFileOfSize(2'000'001), 200, "application/a-gzip"));
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-02-01") }));
        fixture.setPlan(plan);
        FakeReply hang = FakeReply::text({}, 200);
        // The storage's reply hangs, which keeps the transfer open until the stop ends it. With an
        // ordinary reply the run could be over before the stop came.
        hang.hang = true;
        fixture.onTransfer(hang);
        fixture.onReports(FakeReply::json("{}"));

        // The stop waits for the server to have seen the PUT, so it hits a transfer under way and
        // not the preparation before it.
        const auto run = fixture.runAndStopWhen([&fixture] { return fixture.service.server().count("PUT", "/storage/put") == 1; });
        // The upper limit is what "at once" means here: the run must end because of the stop and
        // not because some longer timeout expired.
        QVERIFY(run.msToEnd >= 0 && run.msToEnd < 3000);
        const auto &result = run.result;
        // Two levels are checked: the outer one says that the run ended and left a result, the
        // inner one that this result is an error. Both must hold before error() is read.
        QVERIFY(result && !*result);
        QVERIFY2(result->error().isCancelled(), qPrintable(result->error().describe()));
        QVERIFY(fixture.envelopes().isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// below, after the declaration. Without that the test doesn't link.
VELMORA_TEST_GUILESS_MAIN(TestSyncEndToEnd)
#include "tst_SyncEndToEnd.moc"
