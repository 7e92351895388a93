#include "SyncFixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kLargeFile = 2'000'000;

FakeReply report(const QByteArray &bytes)
{
    return FakeReply::text(bytes, 200, "application/a-gzip");
}
FakeReply noSales()
{
    return FakeAppStoreConnect::error(404, QStringLiteral("There were NO SALES for the date specified."));
}
FakeReply notReady()
{
    return FakeAppStoreConnect::error(404, QStringLiteral("Report is not available yet. Daily reports are available tomorrow."));
}

QStringList days(const QString &prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(prefix + QString::number(i).rightJustified(2, QLatin1Char('0')));
    return list;
}

QByteArray bytesOfSize(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) & 0xff);
    return bytes;
}

// Sales requests of the sync itself, without the key check's probe (which asks for 2026-03-01).
int syncRequests(SyncFixture &fixture, const QString &reportType)
{
    int count = 0;
    for (const RecordedRequest &request : fixture.salesRequests(reportType))
        count += request.query.contains("2026-03-01") ? 0 : 1;
    return count;
}

} // namespace

class TestSyncSalesReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second of three Sales days fails; what the run does with the rest.
    void failureTable_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("localIssues");
        QTest::addColumn<std::optional<bool>>("salesAccess");
        QTest::addColumn<int>("summaryRequests");
        QTest::addColumn<QByteArray>("log");

        const QString retry = QStringLiteral("Some Sales reports couldn't be read. They'll be tried again next sync.");
        QTest::newRow("400 naming the VENDOR")
            << FakeAppStoreConnect::error(400, QStringLiteral("Invalid VENDOR number"))
            << QStringList { QStringLiteral(
                   "App Store Connect doesn't know vendor number 85012345. It's at the top of Payments and Financial Reports.") }
            << QStringList {} << std::optional<bool>(false) << 0 << QByteArray();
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
        const QStringList sales = days(QStringLiteral("2026-02-"), 3);
        fixture.asc.setSalesReport(QStringLiteral("SALES"), sales.at(0), report("day one"));
        fixture.asc.setSalesReport(QStringLiteral("SALES"), sales.at(1), failure);
        QJsonObject plan = SyncFixture::plan();
        plan.insert(QStringLiteral("sales"), SyncFixture::dates(sales));
        plan.insert(QStringLiteral("subscriber"), SyncFixture::dates(days(QStringLiteral("2026-01-"), 2)));
        plan.insert(QStringLiteral("subscription_summary"), SyncFixture::dates({ QStringLiteral("2026-02-28") }));
        fixture.setPlan(plan);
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
        QCOMPARE(fixture.itemsOfType(QStringLiteral("sales")).size(), 1);
        // The lowered access travels with the uploads.
        const QJsonObject access = fixture.envelopes().last().value(QStringLiteral("access")).toObject();
        QCOMPARE(access.value(QStringLiteral("sales")).toBool(), *salesAccess);
    }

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
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("inlineData");
        QTest::addColumn<QByteArray>("stored"); // what the file storage received

        const QByteArray small = bytesOfSize(1000);
        const QByteArray atLimit = bytesOfSize(kLargeFile);
        const QByteArray overLimit = bytesOfSize(kLargeFile + 1);
        QTest::newRow("report file") << report(small) << QStringLiteral("rows") << small << QByteArray();
        QTest::newRow("exactly 2,000,000 bytes travel inline") << report(atLimit) << QStringLiteral("rows") << atLimit << QByteArray();
        QTest::newRow("2,000,001 bytes go to the file storage") << report(overLimit) << QStringLiteral("rows") << QByteArray() << overLimit;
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
        QCOMPARE(QByteArray::fromBase64(item.value(QStringLiteral("data")).toString().toLatin1()), inlineData);
        QCOMPARE(item.contains(QStringLiteral("data")), !inlineData.isEmpty());
        const QList<RecordedRequest> puts = fixture.service.server().requests("PUT", "/storage/put");
        QCOMPARE(item.contains(QStringLiteral("storage_path")), !stored.isEmpty());
        if (!stored.isEmpty()) {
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
        SyncFixture fixture;
        const QStringList all = days(QStringLiteral("2026-02-"), 7);
        QJsonObject first = SyncFixture::plan();
        first.insert(QStringLiteral("sales"), SyncFixture::dates(all.mid(0, 3)));
        fixture.setPlan(first);
        QJsonObject second = SyncFixture::plan();
        second.insert(QStringLiteral("sales"), SyncFixture::dates(all));
        auto posts = std::make_shared<std::atomic<int>>(0);
        const QByteArray withPlan = QJsonDocument(QJsonObject { { QStringLiteral("plan"), second } }).toJson(QJsonDocument::Compact);
        fixture.onReports([posts, withPlan](const RecordedRequest &) {
            return FakeReply::json(++*posts == 1 ? withPlan : QByteArray("{}"));
        });
        const auto result = fixture.run();
        QVERIFY(result);

        QStringList sales;
        for (const QString &text : std::as_const(fixture.progress)) {
            if (text.startsWith(QLatin1String("Syncing sales")))
                sales.append(text);
        }
        QCOMPARE(sales,
            (QStringList { QStringLiteral("Syncing sales, 1 of 3 days"), QStringLiteral("Syncing sales, 2 of 3 days"),
                QStringLiteral("Syncing sales, 3 of 3 days"), QStringLiteral("Syncing sales, 1 of 4 days"),
                QStringLiteral("Syncing sales, 2 of 4 days"), QStringLiteral("Syncing sales, 3 of 4 days"),
                QStringLiteral("Syncing sales, 4 of 4 days") }));
        QCOMPARE(syncRequests(fixture, QStringLiteral("SALES")), 7);
        QCOMPARE(result->rounds, 3);
        QCOMPARE(fixture.progress.contains(QStringLiteral("Uploading 3 files")), true);
        QCOMPARE(fixture.progress.contains(QStringLiteral("Uploading 4 files")), true);
    }

    // The summary days' answers in order; the summary item of the finishing upload.
    void subscriptionSummary_data()
    {
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("itemDay"); // empty: no summary item
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("log");

        QTest::newRow("not ready, then none") << QList<FakeReply> { notReady(), noSales(), report("x") } << 2
                                              << QStringLiteral("S2") << QStringLiteral("none") << QByteArray();
        QTest::newRow("report file") << QList<FakeReply> { report("summary") } << 1 << QStringLiteral("S1")
                                     << QStringLiteral("rows") << QByteArray();
        QTest::newRow("every day not ready") << QList<FakeReply> { notReady(), notReady(), notReady() } << 3 << QString()
                                             << QString() << QByteArray();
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
        QVERIFY(fixture.itemsOfType(QStringLiteral("subscription_summary")).size() <= 1);
    }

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

VELMORA_TEST_GUILESS_MAIN(TestSyncSalesReports)
#include "tst_SyncSalesReports.moc"
