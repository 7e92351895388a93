/*
 * Runs whole syncs against a fake service and a fake App Store Connect, then checks the result or
 * error, the uploads received, the waits between retries and the progress texts. A test sets
 * replies and a plan on a SyncFixture, calls run(), and reads the recorded requests afterwards, so
 * the replies have to be in place first. A successful run takes the plan, checks the key, uploads
 * batches in rounds and ends with one finishing upload. That path explains the extra ones in the
 * expected counts: the key check's Sales probe and the finishing upload.
 */
#include "SyncFixture.h"

#include "support/TestMain.h"
#include "sync/Gzip.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// A plan with one Sales day that App Store Connect has a small report for.
QJsonObject planWithSalesDays(SyncFixture &fixture, int days)
{
    // Registers one report per day with the fake and returns a plan naming the same days; the
    // caller still has to hand that plan to setPlan. Days count up from 2026-02-10, so 3 gives the
    // 10th, 11th and 12th, and starting at 10 keeps two digits without padding. With 0 the plan
    // carries an empty Sales list.
    QJsonObject plan = SyncFixture::plan();
    QStringList list;
    for (int i = 0; i < days; ++i) {
        const QString day = QStringLiteral("2026-02-%1").arg(10 + i);
        // The body has to be real gzip, because a report that isn't a whole gzip file is not
        // uploaded. The day inside the text makes each file different.
        fixture.asc.setSalesReport(QStringLiteral("SALES"), day,
            FakeReply::text(gzipCompress("Provider\tSKU\n" + day.toLatin1()), 200, "application/a-gzip"));
        list.append(day);
    }
    plan.insert(QStringLiteral("sales"), SyncFixture::dates(list));
    return plan;
}

} // namespace

// Qt Test pairs a slot with its _data slot by name and calls it once per row. Each slot that runs
// a sync builds its own SyncFixture, so no replies, recorded requests or waits carry over from one
// row to the next.
class TestSyncRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceErrorMessage_data()
    {
        QTest::addColumn<VelmoraError>("error");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("http with message") << VelmoraError::http(503, QStringLiteral("Back soon.")) << QStringLiteral("Back soon.");
        // Without a message from the service, the sentence is built from the status code, here
        // 500.
        QTest::newRow("http without message") << VelmoraError::http(500, {}) << QStringLiteral("Velmora answered 500.");
        QTest::newRow("unreachable ignores the transport text")
            << VelmoraError::unreachable(QStringLiteral("Couldn't resolve host")) << QStringLiteral("Couldn't reach Velmora. Check your internet connection.");
        QTest::newRow("unauthorized") << VelmoraError::unauthorized() << QStringLiteral("Velmora signed this computer out.");
        QTest::newRow("too large") << VelmoraError::tooLarge() << QStringLiteral("Velmora turned down an upload as too big.");
        QTest::newRow("bad response") << VelmoraError::badResponse()
                                      << QStringLiteral("Velmora sent an answer this version doesn't understand.");
    }
    // Needs no fixture: the sentence depends on the error value alone. Later tests expect the same
    // sentences inside SyncError::server, so a change of wording here has to be made there too.
    void serviceErrorMessage()
    {
        QFETCH(VelmoraError, error);
        QFETCH(QString, sentence);
        QCOMPARE(SyncEngine::serviceErrorMessage(error), sentence);
    }

    // A failing plan request ends the sync before App Store Connect is asked anything.
    void planFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<SyncError>("expected");
        // The body is valid JSON without a message, so the outcome rests on the status alone.
        QTest::newRow("401 signs out") << FakeReply::json("{}", 401) << SyncError::signedOut();
        QTest::newRow("500 with the service's message")
            << FakeReply::json(R"({"error":"Down for maintenance."})", 500) << SyncError::server(QStringLiteral("Down for maintenance."));
        // An empty body has no message to show, so the sentence falls back to the status, as in
        // serviceErrorMessage.
        QTest::newRow("500 with an empty body") << FakeReply::text({}, 500) << SyncError::server(QStringLiteral("Velmora answered 500."));
    }
    void planFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(SyncError, expected);
        SyncFixture fixture;
        // The plan is the first thing a run asks for, so failing this one route is enough to stop
        // everything after it.
        fixture.service.server().on("GET", "/api/v1/asc/plan", reply);
        const auto result = fixture.run();
        QVERIFY(!result);
        QCOMPARE(result.error(), SyncFailure(expected));
        QVERIFY(fixture.asc.requests().isEmpty());
        QVERIFY(fixture.envelopes().isEmpty());
    }

    // The status picks the error: 401 means the key itself was refused, 403 that it is valid but
    // may not list apps, and 500 becomes a general sentence that asks for another try.
    void keyCheckFailures_data()
    {
        QTest::addColumn<FakeReply>("apps");
        QTest::addColumn<SyncError>("expected");
        QTest::newRow("500") << FakeAppStoreConnect::error(500)
                             << SyncError::apple(QStringLiteral("Couldn't reach App Store Connect just now. Try again in a minute."));
        QTest::newRow("401") << FakeAppStoreConnect::error(401) << SyncError::appleRejected();
        QTest::newRow("403") << FakeAppStoreConnect::error(403) << SyncError::cannotSeeApps();
    }
    void keyCheckFailures()
    {
        QFETCH(FakeReply, apps);
        QFETCH(SyncError, expected);
        SyncFixture fixture;
        // The key check lists the key's apps, so a failing app list fails the check. The plan
        // request before it still succeeds.
        fixture.asc.server().on("GET", "/v1/apps", apps);
        const auto result = fixture.run();
        QVERIFY(!result);
        QCOMPARE(result.error(), SyncFailure(expected));
        QVERIFY(fixture.envelopes().isEmpty()); // nothing is uploaded before the key check succeeds
    }

    // The plan's apps that the key sees, once each, in plan order; every app of the key goes up.
    void visibleAppsAndFinishingUpload()
    {
        SyncFixture fixture;
        QJsonObject plan = SyncFixture::plan();
        QJsonArray apps = plan.value(QStringLiteral("apps")).toArray();
        // The ghost app stands first in the plan but is not among the apps the key sees. A list
        // copied from the plan without that filter would begin with Ghost.
        apps.prepend(QJsonObject { { QStringLiteral("id"), QStringLiteral("ghost") }, { QStringLiteral("app_store_id"), 3333 },
            { QStringLiteral("name"), QStringLiteral("Ghost") } });
        // The same store id as Pal under another name: the first entry wins, so the result holds
        // Pal once and not "Pal again".
        apps.append(QJsonObject { { QStringLiteral("id"), QStringLiteral("dup") },
            { QStringLiteral("app_store_id"), SyncFixture::kAppId }, { QStringLiteral("name"), QStringLiteral("Pal again") } });
        plan.insert(QStringLiteral("apps"), apps);
        fixture.setPlan(plan);

        // The second argument is the vendor number. Without one no Sales report can be asked for,
        // which leaves this run with nothing to upload but the finishing post.
        const auto result = fixture.run({}, std::nullopt);
        QVERIFY(result);
        QCOMPARE(result->appNames, (QStringList { QStringLiteral("Pal"), QStringLiteral("Zed") }));
        QCOMPARE(result->appIds, (QList<qint64> { SyncFixture::kAppId, SyncFixture::kOtherAppId }));
        // One round still counts: it ran, produced nothing and so ended the loop.
        QCOMPARE(result->rounds, 1);
        QVERIFY(fixture.salesRequests(QStringLiteral("SALES")).isEmpty()); // no vendor number, no reports

        const QList<QJsonObject> envelopes = fixture.envelopes();
        QCOMPARE(envelopes.size(), 1);
        const QJsonObject finish = envelopes.first();
        QCOMPARE(finish.value(QStringLiteral("finish")), QJsonValue(true));
        QCOMPARE(finish.value(QStringLiteral("items")).toArray(), QJsonArray());
        QCOMPARE(finish.value(QStringLiteral("asc_apps")).toArray().size(), 2);
        // The key check's problem (no vendor number) goes up with the finishing upload and comes back.
        QCOMPARE(finish.value(QStringLiteral("problems")).toArray().size(), 1);
        QCOMPARE(result->problems.size(), 1);
        QCOMPARE(finish.value(QStringLiteral("problems")).toArray().first().toString(), result->problems.first());
        // The optional has to hold false, which is not the same as holding no value.
        QCOMPARE(result->access.sales, std::optional<bool>(false));
        // The first two steps and the last one are fixed by position; the texts between them are
        // not checked here.
        QCOMPARE(fixture.progress.first(), QStringLiteral("Getting the plan"));
        QCOMPARE(fixture.progress.at(1), QStringLiteral("Checking your key"));
        QCOMPARE(fixture.progress.last(), QStringLiteral("Finishing up"));
    }

    // Replies to the uploads, in order (the last repeats); the waits the engine made; the outcome.
    void uploadRetries_data()
    {
        // posts counts the attempts for the single batch, without the finishing upload. An empty
        // error means success, except in the last row, which uploadRetries handles by its name.
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<QList<int>>("waitSeconds");
        QTest::addColumn<int>("posts");
        QTest::addColumn<std::optional<SyncError>>("error");

        const FakeReply ok = FakeReply::json(R"({"saved":{"sales":1}})");
        const FakeReply busy = FakeReply::text({}, 503);
        // One reply is enough, since the last one repeats. The first post and a retry after each
        // of the waits of 2, 5 and 15 seconds make 4 posts, and then the 503 becomes the error.
        QTest::newRow("503 until the delays run out") << QList<FakeReply> { busy } << QList<int> { 2, 5, 15 } << 4
                                                      << std::optional(SyncError::server(QStringLiteral("Velmora answered 503.")));
        QTest::newRow("503 twice, then saved") << QList<FakeReply> { busy, busy, ok } << QList<int> { 2, 5 } << 3
                                               << std::optional<SyncError>();
        // Both replies are copies of the good one, so nothing but the broken transfer can cause
        // the retry.
        FakeReply dropped = ok;
        dropped.drop = true;
        FakeReply stalled = ok;
        stalled.stall = true;
        QTest::newRow("answer dropped mid-body, then saved") << QList<FakeReply> { dropped, ok } << QList<int> { 2 } << 2
                                                             << std::optional<SyncError>();
        QTest::newRow("answer stalled mid-body, then saved") << QList<FakeReply> { stalled, ok } << QList<int> { 2 } << 2
                                                             << std::optional<SyncError>();
        QTest::newRow("500 keeps the service's message")
            << QList<FakeReply> { FakeReply::json(R"({"message":"Storage is full."})", 500) } << QList<int> { 2, 5, 15 } << 4
            << std::optional(SyncError::server(QStringLiteral("Storage is full.")));
        // An answer that another try wouldn't change ends the sync at once: no waits and a single
        // post, here and in the 401 row.
        QTest::newRow("404 is not retried") << QList<FakeReply> { FakeReply::text({}, 404) } << QList<int> {} << 1
                                            << std::optional(SyncError::server(QStringLiteral("Velmora answered 404.")));
        QTest::newRow("401 signs out at once") << QList<FakeReply> { FakeReply::text({}, 401) } << QList<int> {} << 1
                                               << std::optional(SyncError::signedOut());
        // The error column is empty although the run fails, because this failure is no SyncError.
        // uploadRetries recognises the row by the start of its name, so renaming it here means
        // changing the check there; otherwise the row would be tested as a success.
        QTest::newRow("an unreadable answer is a bad response")
            << QList<FakeReply> { FakeReply::text("<html>", 200, "text/html") } << QList<int> {} << 1
            << std::optional<SyncError>();
    }
    void uploadRetries()
    {
        QFETCH(QList<FakeReply>, replies);
        QFETCH(QList<int>, waitSeconds);
        QFETCH(int, posts);
        QFETCH(std::optional<SyncError>, error);

        SyncFixture fixture;
        // The stalled row has to run into the idle timeout before its retry can begin, so the cap
        // decides how long that row takes.
        fixture.service.capIdleTimeout(kTestIdleTimeout);
        fixture.setPlan(planWithSalesDays(fixture, 1));
        for (const FakeReply &reply : replies)
            fixture.onReports(reply);
        const auto result = fixture.run();

        // The waits are recorded in milliseconds and the table holds seconds, so they are
        // converted to the same vector type before the comparison.
        std::vector<std::chrono::milliseconds> expectedWaits;
        for (int seconds : waitSeconds)
            expectedWaits.push_back(std::chrono::seconds(seconds));
        // Compares the whole list, so an extra, missing or reordered wait fails the row. Rows
        // without a retry must have recorded none.
        QCOMPARE(fixture.sleeper.waits(), expectedWaits);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag.startsWith(QLatin1String("an unreadable"))) {
            // Not a SyncError: the decoding failure passes on with its description.
            QVERIFY(!result);
            QVERIFY(result.error().unexpectedDescription());
            QCOMPARE(fixture.envelopes().size(), posts);
            return;
        }
        if (error) {
            QVERIFY(!result);
            QCOMPARE(result.error(), SyncFailure(*error));
            // A failed batch ends the sync: no finishing upload follows.
            QCOMPARE(fixture.envelopes().size(), posts);
            return;
        }
        QVERIFY(result);
        // The finishing upload is answered by the repeated last reply. For "503 twice, then saved"
        // that makes 3 posts for the batch and 1 to finish, 4 in all.
        QCOMPARE(fixture.envelopes().size(), posts + 1);
        // Failed attempts count as requests sent, but the item they carried counts once however
        // often it was posted.
        QCOMPARE(result->requestsSent, posts + 1);
        QCOMPARE(result->itemsSent, 1);
    }

    // The service refuses batches by size: item counts of every post in order, and the outcome.
    void tooLargeSplits_data()
    {
        // posted lists the item count of each post in the order it arrived, refused ones included.
        // A 0 at the end is the finishing upload, which carries no items here.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("refuseFrom"); // batches with at least this many items get 413
        QTest::addColumn<bool>("refuseFinal");
        QTest::addColumn<QList<int>>("posted");
        QTest::addColumn<bool>("succeeds");
        // The batch of 5 reaches the limit of 5 and is refused. 5 / 2 gives a first half of 2, the
        // rest is 3, and both stay under the limit.
        QTest::newRow("5 items split into 2 and 3") << 5 << 5 << false << QList<int> { 5, 2, 3, 0 } << true;
        // With a limit of 3 the half of 2 passes and the half of 3 is refused, then split into 1
        // and 2. The first half is settled before the second is posted, which keeps the days in
        // order.
        QTest::newRow("halves split again") << 5 << 3 << false << QList<int> { 5, 2, 3, 1, 2, 0 } << true;
        // A single item can't be split any further, so the refusal becomes the error and no
        // finishing upload follows.
        QTest::newRow("a single item too big ends the sync") << 1 << 1 << false << QList<int> { 1 } << false;
        // The limit of 99 lets the batch of 1 through, so the refusal hits the finishing upload
        // alone.
        QTest::newRow("a finishing upload too big ends the sync") << 1 << 99 << true << QList<int> { 1, 0 } << false;
    }
    void tooLargeSplits()
    {
        QFETCH(int, days);
        QFETCH(int, refuseFrom);
        QFETCH(bool, refuseFinal);
        QFETCH(QList<int>, posted);
        QFETCH(bool, succeeds);

        SyncFixture fixture;
        fixture.setPlan(planWithSalesDays(fixture, days));
        fixture.onReports([=](const RecordedRequest &request) {
            const QJsonObject body = jsonObject(request.body);
            const bool finish = body.value(QStringLiteral("finish")).toBool();
            const qsizetype count = body.value(QStringLiteral("items")).toArray().size();
            // The finishing upload has its own switch, because its 0 items would never reach the
            // limit.
            if (finish ? refuseFinal : count >= refuseFrom)
                return FakeReply::text({}, 413);
            return FakeReply::json(R"({"saved":{}})");
        });
        const auto result = fixture.run();

        QList<int> counts;
        QStringList accepted;
        for (const QJsonObject &envelope : fixture.envelopes()) {
            const QJsonArray items = envelope.value(QStringLiteral("items")).toArray();
            counts.append(int(items.size()));
            // Repeats the handler's own rule to pick the batches it accepted. It has to stay in
            // step with the handler, or refused days would be counted as arrived.
            if (items.size() < refuseFrom && !envelope.value(QStringLiteral("finish")).toBool()) {
                for (const QJsonValue &item : items)
                    accepted.append(item.toObject().value(QStringLiteral("date")).toString());
            }
        }
        QCOMPARE(counts, posted);
        if (!succeeds) {
            QVERIFY(!result);
            QCOMPARE(result.error(), SyncFailure(SyncError::server(QStringLiteral("Velmora turned down an upload as too big."))));
            return;
        }
        QVERIFY(result);
        // Items count when they are accepted: the first row posts 5 + 2 + 3 items but reports 5.
        // Requests include the refused ones, so the same row reports 4.
        QCOMPARE(result->itemsSent, days);
        QCOMPARE(result->requestsSent, posted.size());
        // Every day arrives exactly once, in order, across the accepted parts.
        QStringList expected;
        for (int i = 0; i < days; ++i)
            expected.append(QStringLiteral("2026-02-%1").arg(10 + i));
        QCOMPARE(accepted, expected);
    }

    // The first reply answers the batch and the second the finishing upload, so both count towards
    // the totals. Sales become 2 + 3 = 5, and reviews, named in one answer only, stay at 1.
    void savedCountsAddUp()
    {
        SyncFixture fixture;
        fixture.setPlan(planWithSalesDays(fixture, 1));
        fixture.onReports(FakeReply::json(R"({"saved":{"sales":2,"reviews":1}})"));
        fixture.onReports(FakeReply::json(R"({"saved":{"sales":3}})"));
        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->saved, (QMap<QString, qint64> { { QStringLiteral("sales"), 5 }, { QStringLiteral("reviews"), 1 } }));
    }

    // The service's counts are outside input: totals at the 64-bit edges stay at the edge.
    void savedCountsSaturate()
    {
        SyncFixture fixture;
        fixture.setPlan(planWithSalesDays(fixture, 1));
        // Each number fits into 64 bits by itself, so it takes both answers to pass the edge. The
        // negative one is one above the minimum, and adding it twice must end at the minimum
        // instead of wrapping round to a positive total.
        fixture.onReports(FakeReply::json(R"({"saved":{"sales":9223372036854775807,"reviews":-9223372036854775807}})"));
        fixture.onReports(FakeReply::json(R"({"saved":{"sales":9223372036854775807,"reviews":-9223372036854775807}})"));
        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->saved, (QMap<QString, qint64> { { QStringLiteral("sales"), std::numeric_limits<qint64>::max() },
                                                        { QStringLiteral("reviews"), std::numeric_limits<qint64>::min() } }));
    }

    // A limit of 0 skips the rounds but neither the key check nor the finishing upload. The two
    // planned days are therefore not fetched, although their reports are there.
    void noRoundWithMaxRoundsZero()
    {
        SyncFixture fixture;
        fixture.setPlan(planWithSalesDays(fixture, 2));
        SyncEngine::Limits limits;
        limits.maxRounds = 0;
        const auto result = fixture.run(limits);
        QVERIFY(result);
        QCOMPARE(result->rounds, 0);
        QCOMPARE(fixture.envelopes().size(), 1);
        QCOMPARE(fixture.envelopes().first().value(QStringLiteral("finish")), QJsonValue(true));
        QCOMPARE(fixture.salesRequests(QStringLiteral("SALES")).size(), 1); // the key check's probe only
    }

    // Without a new plan a round repeats with the same one, which then has nothing left to fetch.
    void roundsEndWhenNothingIsProduced_data()
    {
        // A round that produces no item is the last one, and it counts. With 3 days the first
        // round fetches them all and the second finds them done, which gives 2.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("rounds");
        QTest::newRow("nothing planned: one round") << 0 << 1;
        QTest::newRow("same plan again: two rounds") << 3 << 2;
    }
    void roundsEndWhenNothingIsProduced()
    {
        QFETCH(int, days);
        QFETCH(int, rounds);
        SyncFixture fixture;
        fixture.setPlan(planWithSalesDays(fixture, days));
        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->rounds, rounds);
        QCOMPARE(result->itemsSent, days);
        QCOMPARE(fixture.salesRequests(QStringLiteral("SALES")).size(), 1 + days); // each day once, plus the probe
    }

    // A service that always answers with more work stops after 40 rounds; the finishing step uses the
    // last plan it received.
    void fortyRoundsAtMost()
    {
        SyncFixture fixture;
        // The handler's copy shares this counter through the pointer. A lambda's captures are
        // const inside its body, so a plain captured int couldn't be counted up.
        auto posts = std::make_shared<std::atomic<int>>(0);
        fixture.onReports([posts](const RecordedRequest &) {
            const int n = ++*posts;
            QJsonObject plan = SyncFixture::plan();
            // A new day name in each answer gives the next round something it hasn't fetched yet;
            // a repeated name would end the rounds early.
            plan.insert(QStringLiteral("sales"), SyncFixture::dates({ QStringLiteral("day-%1").arg(n) }));
            plan.insert(QStringLiteral("subscription_summary"), SyncFixture::dates({ QStringLiteral("summary-%1").arg(n) }));
            return FakeReply::json(QJsonDocument(QJsonObject { { QStringLiteral("plan"), plan } }).toJson(QJsonDocument::Compact));
        });
        fixture.setPlan(planWithSalesDays(fixture, 1));
        // Every summary day has no report, so the first one asked becomes the summary item.
        fixture.asc.server().on("GET", "/v1/salesReports", [](const RecordedRequest &request) {
            if (request.query.contains("SUBSCRIPTION"))
                return FakeAppStoreConnect::error(404, QStringLiteral("There were no sales for the date specified."));
            return FakeAppStoreConnect::error(404, QStringLiteral("Report is not available yet."));
        });
        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->rounds, 40);
        // 40 batches and the finishing upload.
        QCOMPARE(result->requestsSent, 41);
        const QList<QJsonObject> envelopes = fixture.envelopes();
        const QJsonArray last = envelopes.last().value(QStringLiteral("items")).toArray();
        QCOMPARE(last.size(), 1);
        // Summary-40 came with the answer to the 40th batch, so the finishing step used that plan
        // and not an earlier one.
        QCOMPARE(last.first().toObject().value(QStringLiteral("date")).toString(), QStringLiteral("summary-40"));
        QCOMPARE(last.first().toObject().value(QStringLiteral("status")).toString(), QStringLiteral("none"));
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it, or
// the Q_OBJECT parts would be undefined at link time.
VELMORA_TEST_GUILESS_MAIN(TestSyncRun)
#include "tst_SyncRun.moc"
