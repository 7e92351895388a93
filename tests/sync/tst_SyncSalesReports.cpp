/*
 * Checks how a sync turns App Store Connect's answers to report requests into uploaded items,
 * problems, local issues and log lines. Each test gives days their replies on a SyncFixture, puts
 * the same days into the plan, runs the sync, and then looks at the requests asked and the items
 * received. Sales and subscriber days travel in the rounds' batches, while the subscription
 * summary is a single item of the finishing upload. Failures differ in reach: a refused key ends
 * the sync, others stop a kind of report, and a broken file costs one day or the summary.
 */
#include "SyncFixture.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The largest report, in bytes as downloaded, that still travels inside the upload. itemOfADay
// tests this size and one byte more.
constexpr int kLargeFile = 2'000'000;
// What a test allows beyond the bound it states, for a loaded machine.
constexpr std::chrono::milliseconds kSlack { 1500 };

// Sends the bytes as they are, so a test can pass a broken file or one of an exact size. report()
// goes through here after compressing.
FakeReply reportFile(const QByteArray &packed)
{
    return FakeReply::text(packed, 200, "application/a-gzip");
}
FakeReply report(const QByteArray &plain)
{
    return reportFile(gzipCompress(plain));
}
// Shares its 404 status with notReady(), so the message text alone tells the two apart. The
// capitals check that the words are found in any letter case.
FakeReply noSales()
{
    return FakeAppStoreConnect::error(404, QStringLiteral("There were NO SALES for the date specified."));
}
// Means the day may still get a report later, unlike noSales(), which settles the day.
FakeReply notReady()
{
    return FakeAppStoreConnect::error(404, QStringLiteral("Report is not available yet. Daily reports are available tomorrow."));
}

// Counts from 1 and pads to two digits: days("2026-02-", 3) gives 2026-02-01 to 2026-02-03. A
// count of 0 gives an empty list.
QStringList days(const QString &prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(prefix + QString::number(i).rightJustified(2, QLatin1Char('0')));
    return list;
}


// Sales requests of the sync itself, without the key check's probe (which asks for 2026-03-01).
int syncRequests(SyncFixture &fixture, const QString &reportType)
{
    // The probe is recognised by its date alone, so a test that plans 2026-03-01 itself would have
    // that day left out of the count.
    int count = 0;
    for (const RecordedRequest &request : fixture.salesRequests(reportType))
        count += request.query.contains("2026-03-01") ? 0 : 1;
    return count;
}

} // namespace

// Each slot starts from a new SyncFixture, so the request counts and uploaded items belong to one
// row. brokenBodyIsAskedAgainNextSync alone runs two syncs on the same fixture.
class TestSyncSalesReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second of three Sales days fails; what the run does with the rest.
    void failureTable_data()
    {
        // problems are things the user has to put right and come with lowered access; localIssues
        // are left for the next sync and keep the access. summaryRequests follows from that: 0
        // once Sales access is lost, otherwise 1. An empty log means that no critical message is
        // announced to Qt Test.
        QTest::addColumn<FakeReply>("failure");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("localIssues");
        QTest::addColumn<std::optional<bool>>("salesAccess");
        QTest::addColumn<int>("summaryRequests");
        QTest::addColumn<QByteArray>("log");

        const QString retry = QStringLiteral("Some Sales reports couldn't be read. They'll be tried again next sync.");
        // The same status as the next row. The word VENDOR in the message makes it a wrong vendor
        // number, which another try can't mend, so it becomes a problem and takes the access away.
        QTest::newRow("400 naming the VENDOR")
            << FakeAppStoreConnect::error(400, QStringLiteral("Invalid VENDOR number"))
            << QStringList { QStringLiteral(
                   "App Store Connect doesn't know vendor number 85012345. It's at the top of Payments and Financial Reports.") }
            << QStringList {} << std::optional<bool>(false) << 0 << QByteArray();
        // Any other 400 is treated like a passing failure: the sentence for the user is general,
        // and the details go to the log.
        QTest::newRow("400 about something else") << FakeAppStoreConnect::error(400, QStringLiteral("Invalid date"))
                                                  << QStringList {} << QStringList { retry } << std::optional<bool>(true) << 1
                                                  << QByteArray("Sales report failed: 400 Invalid date");
        QTest::newRow("403") << FakeAppStoreConnect::error(403, QStringLiteral("Forbidden"))
                             << QStringList { QStringLiteral(
                                    "This key can't read Sales reports. Give it the Sales role in App Store Connect.") }
                             << QStringList {} << std::optional<bool>(false) << 0 << QByteArray();
        QTest::newRow("500 after the client's retries")
            << FakeAppStoreConnect::error(500, QStringLiteral("Boom")) << QStringList {} << QStringList { retry }
            << std::optional<bool>(true) << 1 << QByteArray("Sales report failed: 500 Boom");
    }
    void failureTable()
    {
        QFETCH(FakeReply, failure);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, localIssues);
        QFETCH(std::optional<bool>, salesAccess);
        QFETCH(int, summaryRequests);
        QFETCH(QByteArray, log);

        SyncFixture fixture;
        // The first day gets a report and the second the failure. The third gets no reply of its
        // own, because the run has to stop before it.
        const QStringList sales = days(QStringLiteral("2026-02-"), 3);
        fixture.asc.setSalesReport(QStringLiteral("SALES"), sales.at(0), report("day one"));
        fixture.asc.setSalesReport(QStringLiteral("SALES"), sales.at(1), failure);
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates(sales));
        // Subscriber days are planned as well, to show that a failure on a Sales day stops them
        // too.
        plan.insert(QStringLiteral("subscriber"), SyncFixture::dates(days(QStringLiteral("2026-01-"), 2)));
        plan.insert(QStringLiteral("subscription_summary"), SyncFixture::dates({ QStringLiteral("2026-02-28") }));
        fixture.setPlan(plan);
        // Has to be announced before the run. Qt Test also fails the row if the message doesn't
        // arrive, so this checks the log line as well as silencing it.
        if (!log.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, log.constData());

        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->problems, problems);
        QCOMPARE(result->localIssues, localIssues);
        QCOMPARE(result->access.sales, salesAccess);
        QCOMPARE(syncRequests(fixture, QStringLiteral("SALES")), 2); // the third day is never asked
        QCOMPARE(syncRequests(fixture, QStringLiteral("SUBSCRIBER")), 0); // one handler stops both kinds
        QCOMPARE(syncRequests(fixture, QStringLiteral("SUBSCRIPTION")), summaryRequests);
        // The day read before the failure is kept and still goes up.
        QCOMPARE(fixture.itemsOfType(QStringLiteral("sales")).size(), 1);
        // The lowered access travels with the uploads.
        const QJsonObject access = fixture.envelopes().last().value(QStringLiteral("access")).toObject();
        // Each row gives salesAccess a value, so it can be dereferenced; a row with an empty
        // optional would need its own check here.
        QCOMPARE(access.value(QStringLiteral("sales")).toBool(), *salesAccess);
    }

    // The key check passes and the 401 comes with the first report. Unlike the 403 of
    // failureTable, it is not turned into a problem: the run fails and not even a finishing upload
    // is sent.
    void rejectedKeyEndsTheSync()
    {
        SyncFixture fixture;
        fixture.asc.setSalesReport(QStringLiteral("SUBSCRIBER"), QStringLiteral("2026-02-01"), FakeAppStoreConnect::error(401));
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("subscriber"), SyncFixture::dates({ QStringLiteral("2026-02-01") }));
        fixture.setPlan(plan);
        const auto result = fixture.run();
        QVERIFY(!result);
        QCOMPARE(result.error(), SyncFailure(SyncError::appleRejected()));
        QVERIFY(fixture.envelopes().isEmpty());
    }

    // One day per row; the item it becomes.
    void itemOfADay_data()
    {
        // inlineData and stored exclude each other: a report fills one of them, and a day without
        // a report leaves both empty.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("inlineData");
        QTest::addColumn<QByteArray>("stored"); // what the file storage received

        const QByteArray small = gzipFileOfSize(1000);
        // The pair around the limit fixes which side the limit itself belongs to: 2,000,000 bytes
        // are still inline, 2,000,001 are not.
        const QByteArray atLimit = gzipFileOfSize(kLargeFile);
        const QByteArray overLimit = gzipFileOfSize(kLargeFile + 1);
        QTest::newRow("report file") << reportFile(small) << QStringLiteral("rows") << small << QByteArray();
        QTest::newRow("exactly 2,000,000 bytes travel inline") << reportFile(atLimit) << QStringLiteral("rows") << atLimit << QByteArray();
        QTest::newRow("2,000,001 bytes go to the file storage") << reportFile(overLimit) << QStringLiteral("rows") << QByteArray() << overLimit;
        // A day without a report still becomes an item, so the service learns its status. The item
        // then has neither data nor a storage path.
        QTest::newRow("no sales in any letter case") << noSales() << QStringLiteral("none") << QByteArray() << QByteArray();
        QTest::newRow("not ready") << notReady() << QStringLiteral("not_ready") << QByteArray() << QByteArray();
    }
    void itemOfADay()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, status);
        QFETCH(QByteArray, inlineData);
        QFETCH(QByteArray, stored);

        SyncFixture fixture;
        fixture.asc.setSalesReport(QStringLiteral("SUBSCRIBER"), QStringLiteral("2026-02-01"), reply);
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("subscriber"), SyncFixture::dates({ QStringLiteral("2026-02-01") }));
        fixture.setPlan(plan);
        const auto result = fixture.run();
        QVERIFY(result);

        const QList<QJsonObject> items = fixture.itemsOfType(QStringLiteral("subscriber"));
        QCOMPARE(items.size(), 1);
        const QJsonObject item = items.first();
        QCOMPARE(item.value(QStringLiteral("date")).toString(), QStringLiteral("2026-02-01"));
        QCOMPARE(item.value(QStringLiteral("status")).toString(), status);
        // A missing value decodes to an empty array, which equals the empty column. The next check
        // is therefore needed to tell a missing field from an empty one.
        QCOMPARE(QByteArray::fromBase64(item.value(QStringLiteral("data")).toString().toLatin1()), inlineData);
        QCOMPARE(item.contains(QStringLiteral("data")), !inlineData.isEmpty());
        const QList<RecordedRequest> puts = fixture.service.server().requests("PUT", "/storage/put");
        QCOMPARE(item.contains(QStringLiteral("storage_path")), !stored.isEmpty());
        if (!stored.isEmpty()) {
            // The item carries just the path; the bytes must have gone up in a single PUT,
            // unchanged and still compressed.
            QCOMPARE(item.value(QStringLiteral("storage_path")).toString(), QStringLiteral("stored/1.gz"));
            QCOMPARE(puts.size(), 1);
            QCOMPARE(puts.first().body, stored);
            QCOMPARE(puts.first().header("Content-Type"), QByteArray("application/gzip"));
        } else {
            QVERIFY(puts.isEmpty());
        }
        // Fetched days are not asked again: the repeated round finds nothing.
        QCOMPARE(result->rounds, 2);
        QCOMPARE(syncRequests(fixture, QStringLiteral("SUBSCRIBER")), 1);
    }

    // Days fetched in an earlier round are left out of the count.
    void progressCountsPendingDays()
    {
        // The first plan names 3 of the 7 days and the second names all of them. Since 3 are
        // already fetched, the second round has to count "1 of 4" and not "4 of 7".
        SyncFixture fixture;
        const QStringList all = days(QStringLiteral("2026-02-"), 7);
        QJsonObject first = SyncFixture::plan();
        first.insert(QStringLiteral("sales"), SyncFixture::dates(all.mid(0, 3)));
        fixture.setPlan(first);
        QJsonObject second = SyncFixture::plan();
        second.insert(QStringLiteral("sales"), SyncFixture::dates(all));
        auto posts = std::make_shared<std::atomic<int>>(0);
        const QByteArray withPlan = QJsonDocument(QJsonObject { { QStringLiteral("plan"), second } }).toJson(QJsonDocument::Compact);
        // The first upload's answer brings the second plan; later answers carry no plan, so the
        // engine keeps the one it has.
        fixture.onReports([posts, withPlan](const RecordedRequest &) {
            return FakeReply::json(++*posts == 1 ? withPlan : QByteArray("{}"));
        });
        const auto result = fixture.run();
        QVERIFY(result);

        QStringList sales;
        // as_const keeps the loop from detaching, and so copying, the shared list.
        for (const QString &text : std::as_const(fixture.progress)) {
            if (text.startsWith(QLatin1String("Syncing sales")))
                sales.append(text);
        }
        QCOMPARE(sales,
            (QStringList { QStringLiteral("Syncing sales, 1 of 3 days"), QStringLiteral("Syncing sales, 2 of 3 days"),
                QStringLiteral("Syncing sales, 3 of 3 days"), QStringLiteral("Syncing sales, 1 of 4 days"),
                QStringLiteral("Syncing sales, 2 of 4 days"), QStringLiteral("Syncing sales, 3 of 4 days"),
                QStringLiteral("Syncing sales, 4 of 4 days") }));
        // 3 days in the first round and 4 in the second, none of them twice. The third round finds
        // nothing left and ends the loop, which makes 3 rounds.
        QCOMPARE(syncRequests(fixture, QStringLiteral("SALES")), 7);
        QCOMPARE(result->rounds, 3);
        QCOMPARE(fixture.progress.contains(QStringLiteral("Uploading 3 files")), true);
        QCOMPARE(fixture.progress.contains(QStringLiteral("Uploading 4 files")), true);
    }

    // The summary days' answers in order; the summary item of the finishing upload.
    void subscriptionSummary_data()
    {
        // requests tells how far the run went through the days. The search stops at the first day
        // that settles the summary, so replies after that day are there to show they aren't asked
        // for.
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("itemDay"); // empty: no summary item
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("log");

        // S1 isn't ready, so S2 is asked. Its "no sales" is an answer and becomes the item with
        // status none; the report waiting on S3 is not requested, which leaves 2 requests.
        QTest::newRow("not ready, then none") << QList<FakeReply> { notReady(), noSales(), report("x") } << 2
                                              << QStringLiteral("S2") << QStringLiteral("none") << QByteArray();
        QTest::newRow("report file") << QList<FakeReply> { report("summary") } << 1 << QStringLiteral("S1")
                                     << QStringLiteral("rows") << QByteArray();
        // All 3 days are asked and none settles the summary, so the finishing upload goes without
        // one.
        QTest::newRow("every day not ready") << QList<FakeReply> { notReady(), notReady(), notReady() } << 3 << QString()
                                             << QString() << QByteArray();
        // A failure ends the search instead of moving on to S2, but the sync still succeeds and
        // finishes.
        QTest::newRow("500 costs only the summary")
            << QList<FakeReply> { FakeAppStoreConnect::error(500), report("never asked") } << 1 << QString() << QString()
            << QByteArray("Subscription report failed: 500");
    }
    void subscriptionSummary()
    {
        QFETCH(QList<FakeReply>, replies);
        QFETCH(int, requests);
        QFETCH(QString, itemDay);
        QFETCH(QString, status);
        QFETCH(QByteArray, log);

        SyncFixture fixture;
        QStringList summaryDays;
        // Days are named S1, S2 and so on, by their place in the list. The name ties a reply to
        // its day in the plan, and itemDay uses the same names.
        for (qsizetype i = 0; i < replies.size(); ++i) {
            summaryDays.append(QStringLiteral("S%1").arg(i + 1));
            fixture.asc.setSalesReport(QStringLiteral("SUBSCRIPTION"), summaryDays.last(), replies.at(i));
        }
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("subscription_summary"), SyncFixture::dates(summaryDays));
        fixture.setPlan(plan);
        if (!log.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, log.constData());
        const auto result = fixture.run();
        QVERIFY(result);

        QCOMPARE(syncRequests(fixture, QStringLiteral("SUBSCRIPTION")), requests);
        // The summary belongs to the finishing upload, which is the last envelope. Sales items
        // would have gone up in batches before it.
        const QJsonObject finish = fixture.envelopes().last();
        QCOMPARE(finish.value(QStringLiteral("finish")), QJsonValue(true));
        const QJsonArray items = finish.value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), itemDay.isEmpty() ? 0 : 1);
        if (!itemDay.isEmpty()) {
            const QJsonObject item = items.first().toObject();
            QCOMPARE(item.value(QStringLiteral("type")).toString(), QStringLiteral("subscription_summary"));
            QCOMPARE(item.value(QStringLiteral("date")).toString(), itemDay);
            QCOMPARE(item.value(QStringLiteral("status")).toString(), status);
        }
        // Looks through all uploads, so a summary that was also sent in a batch would be noticed.
        QVERIFY(fixture.itemsOfType(QStringLiteral("subscription_summary")).size() <= 1);
    }

    // A report body that is cut short, not gzip, or fails its checksum is not uploaded as a report: the
    // run says that some reports wait for the next sync, and goes on with the next day.
    void brokenReportFiles_data()
    {
        // Each body arrives with status 200 and the usual content type, so the content alone can
        // show that it is broken.
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray whole = gzipCompress("Provider\tSKU\tUnits\nAPPLE\tPAL1\t3\n");
        QByteArray badChecksum = whole;
        // A gzip file ends with a 4-byte checksum and a 4-byte length, so the eighth byte from the
        // end belongs to the checksum. Flipping one bit there leaves the data and the length
        // intact, and only a reader that compares the checksum notices.
        badChecksum[badChecksum.size() - 8] = char(badChecksum[badChecksum.size() - 8] ^ 0x01);
        const QByteArray cut = whole.left(whole.size() / 2);
        const QByteArray plain = "Provider\tSKU\tUnits\n";
        QTest::newRow("sales, cut short") << QStringLiteral("SALES") << cut;
        QTest::newRow("sales, not gzip") << QStringLiteral("SALES") << plain;
        QTest::newRow("sales, wrong checksum") << QStringLiteral("SALES") << badChecksum;
        QTest::newRow("subscriber, cut short") << QStringLiteral("SUBSCRIBER") << cut;
        QTest::newRow("subscriber, empty") << QStringLiteral("SUBSCRIBER") << QByteArray();
        QTest::newRow("summary, cut short") << QStringLiteral("SUBSCRIPTION") << cut;
        QTest::newRow("summary, not gzip") << QStringLiteral("SUBSCRIPTION") << plain;
    }
    void brokenReportFiles()
    {
        QFETCH(QString, reportType);
        QFETCH(QByteArray, body);
        const bool summary = reportType == u"SUBSCRIPTION";
        // The word serves twice: it stands in the expected warning, and it is the type by which
        // the uploaded items are found.
        const QString word = reportType == u"SALES" ? QStringLiteral("sales")
            : summary                               ? QStringLiteral("subscription_summary")
                                                    : QStringLiteral("subscriber");
        SyncFixture fixture;
        fixture.asc.setSalesReport(reportType, QStringLiteral("2026-02-01"), reportFile(body));
        fixture.asc.setSalesReport(reportType, QStringLiteral("2026-02-02"), report("the next day"));
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-01-31"), report("another kind"));
        QJsonObject plan = SyncFixture::plan();
        const QString key = summary ? QStringLiteral("subscription_summary") : word;
        plan.insert(key, SyncFixture::dates({ QStringLiteral("2026-02-01"), QStringLiteral("2026-02-02") }));
        // Adds a day of another kind, to show that the run goes on past the broken report. In the
        // Sales rows it would replace the two days planned above, as both use the same key.
        if (reportType != u"SALES")
            plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-01-31") }));
        fixture.setPlan(plan);
        // This is a warning, while a failed request logs a critical message. The text names the
        // kind and the day, so a warning about 2026-02-02 would not match.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("The %1 report of 2026-02-01 is not a whole gzip file, not uploaded").arg(word)));

        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->localIssues,
            QStringList { QStringLiteral("Some Sales reports couldn't be read. They'll be tried again next sync.") });
        // A broken file says nothing about the key's rights, so it is no problem for the user and
        // the Sales access stays true.
        QVERIFY(result->problems.isEmpty());
        QCOMPARE(result->access.sales, std::optional<bool>(true));
        QStringList uploadedDays;
        for (const QJsonObject &item : fixture.itemsOfType(word))
            uploadedDays.append(item.value(QStringLiteral("date")).toString());
        // The summary ends with its first day that has a report; the other kinds go on to the next day.
        QCOMPARE(uploadedDays, summary ? QStringList() : QStringList { QStringLiteral("2026-02-02") });
        // The sound Sales day still goes up next to the broken report of the other kind.
        if (reportType != u"SALES")
            QCOMPARE(fixture.itemsOfType(QStringLiteral("sales")).size(), 1);
    }

    // A report whose body stalls or drops mid-way: the client gives up within the bound, the run goes on
    // without it, and the next sync asks for the day again and uploads it.
    void brokenBodyIsAskedAgainNextSync_data()
    {
        // Both rows end in the same result and differ in the log and the time allowed. A stall is
        // noticed only when the idle timeout ends, so it gets the attempt bound plus slack; a
        // dropped connection shows at once and gets the slack alone.
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("boundMs");
        QTest::newRow("stalled") << true << QByteArray("Sales report failed: 0 Couldn't reach App Store Connect: The request timed out.")
                                 << int((kStalledAttemptBound + kSlack).count());
        QTest::newRow("dropped") << false
                                 << QByteArray("Sales report failed: 0 Couldn't reach App Store Connect: The network connection was lost.")
                                 << int(kSlack.count());
    }
    void brokenBodyIsAskedAgainNextSync()
    {
        QFETCH(bool, stall);
        QFETCH(QByteArray, log);
        QFETCH(int, boundMs);
        SyncFixture fixture;
        // Has to be set before the run: the stalled row waits for this timeout, and boundMs relies
        // on it.
        fixture.appleTransport.setCap(kTestIdleTimeout);
        const QByteArray good = gzipCompress("Provider\tSKU\tUnits\nAPPLE\tPAL1\t3\n");
        // Starts with the same good report that the second run delivers, followed by 4000 more
        // bytes. A partial body taken for the report would show up as a Sales item after the first
        // run.
        FakeReply broken = reportFile(good + QByteArray(4000, 'x'));
        (stall ? broken.stall : broken.drop) = true;
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-02-01"), broken);
        // One review gives the first run something else to upload, which proves that the lost
        // report didn't stop the sync.
        fixture.asc.setReviews(SyncFixture::kAppId,
            { FakeAppStoreConnect::resource(QStringLiteral("customerReviews"), QStringLiteral("rev-1"),
                QJsonObject { { QStringLiteral("rating"), 4 } }) });
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("2026-02-01") }));
        plan.insert(QStringLiteral("reviews"),
            QJsonArray { QJsonObject { { QStringLiteral("app_store_id"), SyncFixture::kAppId }, { QStringLiteral("pages"), 1 } } });
        fixture.setPlan(plan);
        QTest::ignoreMessage(QtCriticalMsg, log.constData());

        // Times the first run alone, since that is the one with the broken body.
        QElapsedTimer timer;
        timer.start();
        auto first = fixture.run();
        QVERIFY(first);
        QVERIFY2(timer.elapsed() < boundMs, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(first->localIssues,
            QStringList { QStringLiteral("Some Sales reports couldn't be read. They'll be tried again next sync.") });
        QVERIFY(fixture.itemsOfType(QStringLiteral("sales")).isEmpty());
        QCOMPARE(fixture.itemsOfType(QStringLiteral("reviews")).size(), 1); // the rest of the sync went on

        // Replaces the day's reply and runs again with the same plan. The day was not fetched in
        // the first run, so it must not be remembered as done.
        fixture.asc.setSalesReport(QStringLiteral("SALES"), QStringLiteral("2026-02-01"), reportFile(good));
        auto second = fixture.run();
        QVERIFY(second);
        QVERIFY(second->localIssues.isEmpty());
        // The fixture keeps the uploads of both runs. None came from the first, as checked above,
        // so this one item is the second run's.
        const QList<QJsonObject> sales = fixture.itemsOfType(QStringLiteral("sales"));
        QCOMPARE(sales.size(), 1);
        // The decoded bytes have to equal the good file exactly, with nothing left of the broken
        // body.
        QCOMPARE(QByteArray::fromBase64(sales.first().value(QStringLiteral("data")).toString().toLatin1()), good);
    }

    // A 500 on the summary costs only the summary, but a 401 ends the sync here too. The summary
    // is fetched before the finishing upload is sent, and the plan has nothing for a batch, so the
    // service receives no upload.
    void rejectedKeyOnTheSummary()
    {
        SyncFixture fixture;
        fixture.asc.setSalesReport(QStringLiteral("SUBSCRIPTION"), QStringLiteral("S1"), FakeAppStoreConnect::error(401));
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("subscription_summary"), SyncFixture::dates({ QStringLiteral("S1") }));
        fixture.setPlan(plan);
        const auto result = fixture.run();
        QVERIFY(!result);
        QCOMPARE(result.error(), SyncFailure(SyncError::appleRejected()));
        QVERIFY(fixture.envelopes().isEmpty());
    }
};

// The included moc file has to match this file's name and come after the class, because it defines
// the class's meta-object code.
VELMORA_TEST_GUILESS_MAIN(TestSyncSalesReports)
#include "tst_SyncSalesReports.moc"
