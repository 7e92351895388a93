/*
 * Runs a LookupChecker against fake servers and a fake sleeper, and judges it by its outcome,
 * uploads, App Store requests, waits and progress texts. A test fills a PlanShape, builds a Rig
 * that serves this plan, sets the store's answers, then calls checker() and run(). The run fetches
 * the plan, reads apps, rivals, ratings and demand in that order, and posts the reads in one or
 * more bodies, the last marked finished. Store answers have to be set before run(), since the
 * requests are made inside that call.
 */
#include "checks/LookupChecker.h"
#include "support/FakeAppStore.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

constexpr const char *kPlanPath = "/api/v1/lookups/plan";
constexpr const char *kUploadPath = "/api/v1/lookups";
// All counts are zero, while tests expect outcomes such as 1 app and 2 rivals. The outcome
// therefore has to come from the checker's own tally and not from this answer.
const QByteArray kSaved = "{\"saved\":{\"apps\":0,\"rivals\":0,\"ratings\":0,\"demand\":0}}";

// Starts as a plan with nothing to read but with its top-level keys present, since decoding fails
// when one such as pace_ms is missing. A test fills just the lists it needs. The pace of 700 ms
// comes back as the wait between store requests.
struct PlanShape
{
    QJsonArray apps;
    QJsonArray rivals;
    QJsonArray ratingIds;
    QJsonArray ratingCountries;
    QJsonArray demand;
    qint64 paceMs = 700;

    QByteArray json() const
    {
        return encodeJson(QJsonObject {
            { QStringLiteral("date"), QStringLiteral("2026-03-05") },
            { QStringLiteral("pace_ms"), paceMs },
            { QStringLiteral("apps"), apps },
            { QStringLiteral("rivals"), rivals },
            { QStringLiteral("ratings"), QJsonObject { { QStringLiteral("app_store_ids"), ratingIds }, { QStringLiteral("countries"), ratingCountries } } },
            { QStringLiteral("demand"), demand },
        });
    }
};

QJsonObject plannedApp(qint64 id, qint64 reviewsPages = 1, const QString &country = QStringLiteral("us"))
{
    return { { QStringLiteral("app_store_id"), id }, { QStringLiteral("country"), country }, { QStringLiteral("reviews_pages"), reviewsPages } };
}

QJsonObject plannedDemand(const QString &term, const QStringList &prefixes)
{
    return { { QStringLiteral("term"), term },
             { QStringLiteral("country"), QStringLiteral("us") },
             { QStringLiteral("store_front"), 143441 },
             { QStringLiteral("prefixes"), QJsonArray::fromStringList(prefixes) } };
}

// Makes distinct two-letter codes by counting in base 26: index 0 gives "aa", 25 "az", 26 "ba" and
// 29 "bd". Beyond 676 codes the first letter would run past z.
QJsonArray countries(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("%1%2").arg(QChar(u'a' + i / 26)).arg(QChar(u'a' + i % 26)));
    return list;
}

// The left 32 of 64 columns are black and the others white, so brightness rises in the middle of
// each row. This gives the icon hash that readsEveryKindAndFinishes expects.
QByteArray iconPng()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A body that does not parse becomes an empty object instead of stopping the test here, and
// uploadShapes then shows it as "0".
QJsonObject body(const RecordedRequest &request)
{
    return parseJson(request.body).valueOr(QJsonValue()).toObject();
}

// Counts list entries, not apps: one rivals entry for a country with ids 7 and 8 is a single read,
// although the outcome counts two rivals.
qsizetype reads(const QJsonObject &upload)
{
    qsizetype count = 0;
    for (const char *list : { "apps", "rivals", "ratings", "demand" })
        count += upload.value(QLatin1String(list)).toArray().size();
    return count;
}

// "reads/finished" per upload, in order: "25", "5f".
QStringList uploadShapes(const QList<RecordedRequest> &uploads)
{
    QStringList shapes;
    for (const RecordedRequest &upload : uploads) {
        const QJsonObject object = body(upload);
        shapes.append(QString::number(reads(object)) + (object.value(QStringLiteral("finished")).toBool() ? QStringLiteral("f") : QString()));
    }
    return shapes;
}

// Holds the fakes for one run. It must outlive its checker and stay in place, because the progress
// callback captures this and appends to the list kept here.
struct Rig
{
    FakeVelmoraService service;
    FakeAppStore store;
    FakeSleeper sleeper;
    QStringList progress;

    // Both routes are set at construction, so a test that needs another upload answer passes it in
    // here, or clears the routes and sets both again.
    explicit Rig(const PlanShape &plan, FakeReply upload = FakeReply::json(kSaved))
    {
        service.server().on("GET", kPlanPath, FakeReply::json(plan.json()));
        service.server().on("POST", kUploadPath, std::move(upload));
    }

    LookupChecker checker()
    {
        // Every base address leads to the same fake store, so storeRequests() counts lookups,
        // pages, reviews and hints together. The fake sleeper records the waits for the tests to
        // compare.
        return LookupChecker(service.api(), AppStoreLookup(store.transport(), { store.baseUrl(), store.baseUrl() }), AppStoreSuggest(store.transport(), store.baseUrl()),
                             {}, [this](QString text) { progress.append(text); }, sleeper);
    }
    // Includes uploads that the service refused, which is why a body that was halved appears in
    // the shapes ahead of its halves.
    QList<RecordedRequest> uploads() const { return service.server().requests("POST", kUploadPath); }
    int storeRequests() const { return int(store.server().requests().size()); }
};

} // namespace

class tst_LookupChecker : public QObject
{
    Q_OBJECT

private slots:
    void emptyPlansReadAndSendNothing_data()
    {
        QTest::addColumn<bool>("withRatingIds");
        QTest::newRow("nothing planned") << false;
        QTest::newRow("rating ids but no countries") << true;
    }

    // A plan without work ends before the closing upload, unlike a plan whose reads all fail,
    // which still sends "0f". Rating ids without countries are no work, since ratings are read
    // country by country.
    void emptyPlansReadAndSendNothing()
    {
        QFETCH(bool, withRatingIds);
        PlanShape plan;
        if (withRatingIds)
            plan.ratingIds = { 42 };
        Rig rig(plan);
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, LookupOutcome {});
        QCOMPARE(rig.uploads().size(), 0);
        QCOMPARE(rig.storeRequests(), 0);
    }

    // Follows one run through each kind of read. The nine store requests are the app lookup, the
    // product page, the icon, two review pages, one rivals lookup for both ids, two rating lookups
    // and one hints probe.
    void readsEveryKindAndFinishes()
    {
        PlanShape plan;
        plan.apps = { plannedApp(42, 3) };
        plan.rivals = { QJsonObject { { QStringLiteral("country"), QStringLiteral("gb") }, { QStringLiteral("app_store_ids"), QJsonArray { 7, 8 } } } };
        plan.ratingIds = { 42 };
        plan.ratingCountries = { QStringLiteral("us"), QStringLiteral("de") };
        plan.demand = { plannedDemand(QStringLiteral("Photo Editor"), { QStringLiteral("ph"), QStringLiteral("pho") }) };
        Rig rig(plan);

        const QString icon = rig.store.server().url(QStringLiteral("icon.png")).toString();
        rig.store.onLookup([&](const RecordedRequest &request) {
            const QString ids = FakeAppStore::queryValue(request, QStringLiteral("id"));
            // The first result carries another trackId, so the app has to be found by its id and
            // not taken from the first position.
            if (ids == QLatin1String("42"))
                return FakeAppStore::lookupAnswer({ "{\"wrapperType\":\"software\",\"trackId\":41,\"trackName\":\"Other\"}", FakeAppStore::appResult(42, QStringLiteral("Snapfix"), icon) });
            if (ids == QLatin1String("7,8"))
                return FakeAppStore::lookupAnswer({ FakeAppStore::appResult(7, QStringLiteral("Rival")), FakeAppStore::appResult(8, QStringLiteral("Rival 2")) });
            return FakeAppStore::lookupAnswer({ FakeAppStore::appResult(42, QStringLiteral("Snapfix")) });
        });
        rig.store.onProductPage(42, "us", FakeAppStore::productPageAnswer(QStringLiteral("Fix photos fast")));
        rig.store.onFile("/icon.png", FakeReply::text(iconPng(), 200, "image/png"));
        rig.store.onReviews(42, "us", 1, FakeAppStore::reviewsAnswer(50));
        rig.store.onReviews(42, "us", 2, FakeAppStore::reviewsAnswer(3));
        rig.store.onHints(FakeAppStore::hintsAnswer({ QStringLiteral("photo editor"), QStringLiteral("photo") }));

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY2(outcome, outcome ? "" : qPrintable(failureText(outcome.error())));
        // The numbers are apps, rivals, ratings, demand and skipped reads, followed by the
        // throttled flag. Rivals is 2 because both apps came back, yet they travel as one entry:
        // the closing body's 4 reads are 1 rivals country, 2 ratings and 1 demand.
        QCOMPARE(*outcome, (LookupOutcome { 1, 2, 2, 1, 0, false }));
        // More than 50 reviews send the app at once.
        QCOMPARE(uploadShapes(rig.uploads()), (QStringList { QStringLiteral("1"), QStringLiteral("4f") }));

        const QJsonObject sent = body(rig.uploads().first());
        QCOMPARE(sent.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-05"));
        const QJsonObject app = sent.value(QStringLiteral("apps")).toArray().first().toObject();
        QCOMPARE(app.value(QStringLiteral("subtitle")).toString(), QStringLiteral("Fix photos fast"));
        QCOMPARE(app.value(QStringLiteral("icon_hash")).toString(), QStringLiteral("m1:1818181818181818"));
        QCOMPARE(app.value(QStringLiteral("reviews")).toArray().size(), 53);
        QCOMPARE(app.value(QStringLiteral("lookup")).toObject().value(QStringLiteral("trackId")).toInteger(), 42);
        QVERIFY(!app.value(QStringLiteral("lookup")).toObject().contains(QStringLiteral("currency")));
        // The first probe already lists the term (in another case): one probe only.
        QCOMPARE(body(rig.uploads().last()).value(QStringLiteral("demand")).toArray().first().toObject().value(QStringLiteral("probes")).toArray().size(), 1);

        // Nine App Store requests: the first goes out at once, every other one after the plan's pace.
        QCOMPARE(rig.storeRequests(), 9);
        QCOMPARE(rig.sleeper.waits(), std::vector<std::chrono::milliseconds>(8, 700ms));
        QCOMPARE(rig.progress,
                 (QStringList { QStringLiteral("Reading app details (1 of 1)"), QStringLiteral("Reading rivals"),
                                QStringLiteral("Reading ratings in every country (1 of 2)"), QStringLiteral("Reading ratings in every country (2 of 2)"),
                                QStringLiteral("Checking search demand (1 of 1)") }));
    }

    // A failed product page, icon or first review page leaves a null in the app's entry, and the
    // app still counts as read. A failed lookup has nothing to upload, so it is counted as
    // skipped.
    void optionalReadsNeverCountAsRefusals()
    {
        PlanShape plan;
        plan.apps = { plannedApp(42, 2) };
        plan.rivals = { QJsonObject { { QStringLiteral("country"), QStringLiteral("gb") }, { QStringLiteral("app_store_ids"), QJsonArray { 7 } } } };
        Rig rig(plan);
        const QString icon = rig.store.server().url(QStringLiteral("icon.png")).toString();
        int lookups = 0;
        // The app lookup answers; the rivals lookup fails for good.
        rig.store.onLookup([&](const RecordedRequest &) {
            return ++lookups == 1 ? FakeAppStore::lookupAnswer({ FakeAppStore::appResult(42, QStringLiteral("Snapfix"), icon) }) : FakeReply::json("", 404);
        });
        // The statuses decide the waits. The page's 503 and the reviews' 500 are each tried again
        // after 60 s, while a 404 is final. So page and reviews add 700 ms and 60 s each, and the
        // icon and the rivals lookup add 700 ms each, which makes the six waits below.
        rig.store.onProductPage(42, "us", FakeReply::json("", 503));
        rig.store.onFile("/icon.png", FakeReply::json("", 404));
        rig.store.onReviews(42, "us", 1, FakeReply::json("", 500));

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        // Only the rivals lookup counts: without it, three failed optional reads would have throttled the job.
        QCOMPARE(*outcome, (LookupOutcome { 1, 0, 0, 0, 1, false }));
        const QJsonObject app = body(rig.uploads().first()).value(QStringLiteral("apps")).toArray().first().toObject();
        QVERIFY(app.value(QStringLiteral("subtitle")).isNull());
        QVERIFY(app.value(QStringLiteral("icon_hash")).isNull());
        QVERIFY(app.value(QStringLiteral("reviews")).isNull());
        // Page and review retries wait 60 s each, without a further pace wait.
        QCOMPARE(rig.sleeper.waits(), (std::vector<std::chrono::milliseconds> { 700ms, 60s, 700ms, 700ms, 60s, 700ms }));
    }

    // The third counted failure stops all further reading: the fourth app, the rating and the
    // demand are not tried, as the 3 progress texts and 0 hints show. The closing body is sent all
    // the same, so the service learns that the job has ended.
    void threeCountedFailuresThrottle()
    {
        PlanShape plan;
        plan.apps = { plannedApp(1), plannedApp(2), plannedApp(3, 1, QStringLiteral("u/")), plannedApp(4) };
        plan.ratingIds = { 1 };
        plan.ratingCountries = { QStringLiteral("us") };
        plan.demand = { plannedDemand(QStringLiteral("x"), { QStringLiteral("x") }) };
        Rig rig(plan);
        // One answer serves all lookups. A 404 is not retried, so the first two apps make exactly
        // two requests.
        rig.store.onLookup(FakeReply::json("", 404));

        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, (LookupOutcome { 0, 0, 0, 0, 3, true }));
        // The third app's country cannot go into an address: it fails without a request.
        QCOMPARE(rig.store.lookups().size(), 2);
        QCOMPARE(rig.store.hints().size(), 0);
        QCOMPARE(uploadShapes(rig.uploads()), QStringList { QStringLiteral("0f") });
        QCOMPARE(rig.progress.size(), 3);
    }

    // An answer for another id is neither an app nor a failure. The app is dropped, skipped stays
    // 0, and its page, icon and reviews are not requested, which leaves the lookup as the only
    // store request.
    void aLookupWithoutThePlannedIdYieldsNothing()
    {
        PlanShape plan;
        plan.apps = { plannedApp(42) };
        Rig rig(plan);
        rig.store.onLookup(FakeAppStore::lookupAnswer({ FakeAppStore::appResult(43, QStringLiteral("Else")) }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(*outcome, LookupOutcome {});
        QCOMPARE(rig.storeRequests(), 1);
        QCOMPARE(uploadShapes(rig.uploads()), QStringList { QStringLiteral("0f") });
    }

    // The planned number is held between 1 and 10 pages. Reading ends earlier at a page with fewer
    // than 50 entries, which must be the last, or at a page that fails.
    void reviewPages_data()
    {
        QTest::addColumn<int>("planned");
        QTest::addColumn<QList<int>>("pageSizes"); // entries per page; -1 fails for good
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("expected"); // entries uploaded; -1 for null

        QTest::newRow("0 pages reads one") << 0 << QList<int> { 50, 50 } << 1 << 50;
        // Twelve full pages are on offer, so it is the cap of 10 and not a lack of entries that
        // ends the read: 10 times 50 gives 500.
        QTest::newRow("25 pages read 10") << 25 << QList<int>(12, 50) << 10 << 500;
        // The third page is full and available, but must not be requested once the second has come
        // back short: 50 and 49 make 99.
        QTest::newRow("49 entries end the pages") << 5 << QList<int> { 50, 49, 50 } << 2 << 99;
        QTest::newRow("a later failure keeps what was read") << 5 << QList<int> { 50, -1 } << 2 << 50;
        // Null and an empty list must stay apart: null says that the first page could not be read,
        // an empty list that it was read and held no reviews.
        QTest::newRow("a first failure gives null") << 5 << QList<int> { -1 } << 1 << -1;
        QTest::newRow("an empty first page gives an empty list") << 5 << QList<int> { 0 } << 1 << 0;
    }

    void reviewPages()
    {
        QFETCH(int, planned);
        QFETCH(QList<int>, pageSizes);
        QFETCH(int, requested);
        QFETCH(int, expected);
        PlanShape plan;
        plan.apps = { plannedApp(42, planned) };
        Rig rig(plan);
        rig.store.onLookup(FakeAppStore::lookupAnswer({ FakeAppStore::appResult(42, QStringLiteral("Snapfix")) }));
        // Review pages are numbered from 1, while the list of sizes starts at 0.
        for (int page = 1; page <= pageSizes.size(); ++page) {
            const int size = pageSizes[page - 1];
            rig.store.onReviews(42, "us", page, size < 0 ? FakeReply::json("", 404) : FakeAppStore::reviewsAnswer(size));
        }
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        int reviewRequests = 0;
        // The app lookup reaches the same server, so review requests are picked out by their path.
        for (const RecordedRequest &request : rig.store.server().requests())
            reviewRequests += request.path.contains("customerreviews") ? 1 : 0;
        QCOMPARE(reviewRequests, requested);
        const QJsonValue reviews = body(rig.uploads().first()).value(QStringLiteral("apps")).toArray().first().toObject().value(QStringLiteral("reviews"));
        QCOMPARE(reviews.isNull() ? -1 : int(reviews.toArray().size()), expected);
    }

    // The first app has 51 reviews, one over the limit of 50, and so leaves in a body of its own
    // although it is far below 25 reads. The second app travels in the closing body.
    void manyReviewsAreSentAtOnce()
    {
        PlanShape plan;
        plan.apps = { plannedApp(42, 2), plannedApp(43, 1) };
        Rig rig(plan);
        rig.store.onLookup([](const RecordedRequest &request) {
            const qint64 id = FakeAppStore::queryValue(request, QStringLiteral("id")).toLongLong();
            return FakeAppStore::lookupAnswer({ FakeAppStore::appResult(id, QStringLiteral("App")) });
        });
        rig.store.onReviews(42, "us", 1, FakeAppStore::reviewsAnswer(50));
        rig.store.onReviews(42, "us", 2, FakeAppStore::reviewsAnswer(1));
        auto checker = rig.checker();
        QVERIFY(checker.run());
        QCOMPARE(uploadShapes(rig.uploads()), (QStringList { QStringLiteral("1"), QStringLiteral("1f") }));
    }

    // One id in 30 countries makes 30 reads. The body goes out as soon as it holds 25, and the
    // other 5 travel with the finished mark.
    void flushesAt25Reads()
    {
        PlanShape plan;
        plan.ratingIds = { 42 };
        plan.ratingCountries = countries(30);
        Rig rig(plan);
        rig.store.onLookup(FakeAppStore::lookupAnswer({ FakeAppStore::appResult(42, QStringLiteral("Snapfix")) }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(outcome->ratings, 30);
        QCOMPARE(uploadShapes(rig.uploads()), (QStringList { QStringLiteral("25"), QStringLiteral("5f") }));
    }

    // Size is judged after an app has been added: 1.6 MB is kept, 3.2 MB is sent with both apps in
    // it, and the third app is left for the closing body. A body can thus exceed the limit by its
    // last read.
    void flushesAt3MB()
    {
        PlanShape plan;
        plan.apps = { plannedApp(1), plannedApp(2), plannedApp(3) };
        Rig rig(plan);
        // Each app's description is 1.6 MB: the second one takes the body past 3,000,000 bytes.
        const QByteArray description(1'600'000, 'd');
        rig.store.onLookup([&](const RecordedRequest &request) {
            const qint64 id = FakeAppStore::queryValue(request, QStringLiteral("id")).toLongLong();
            QByteArray result = FakeAppStore::appResult(id, QStringLiteral("Big"));
            // Takes off the closing brace, so that the description can be appended as one more key
            // before a new brace.
            result.chop(1);
            return FakeAppStore::lookupAnswer({ result + ",\"description\":\"" + description + "\"}" });
        });
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(uploadShapes(rig.uploads()), (QStringList { QStringLiteral("2"), QStringLiteral("1f") }));
    }

    // The shapes list each attempt in order, refused ones included. A refused body is replaced by
    // its two halves, the larger one first.
    void tooLargeBodiesAreHalved_data()
    {
        QTest::addColumn<int>("ratingCountries");
        QTest::addColumn<int>("largestAccepted"); // reads per body the service still takes
        QTest::addColumn<QStringList>("shapes");
        QTest::addColumn<int>("skipped");

        QTest::newRow("3 reads as 2 and 1") << 3 << 2 << QStringList { QStringLiteral("3f"), QStringLiteral("2"), QStringLiteral("1f") } << 0;
        // The body of 5 is refused and becomes 3 and 2. The 3 is refused as well, and its parts 2
        // and 1 are sent before the other half. The finished mark stays with the last piece, "2f",
        // so no reads arrive after the job is closed.
        QTest::newRow("halves split again") << 5 << 2
                                            << QStringList { QStringLiteral("5f"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"),
                                                             QStringLiteral("2f") }
                                            << 0;
        // A single read cannot be split, so it is dropped and counted as skipped. An empty
        // finished body follows, since the refused one did not close the job.
        QTest::newRow("one read too large is skipped") << 1 << 0 << QStringList { QStringLiteral("1f"), QStringLiteral("0f") } << 1;
    }

    void tooLargeBodiesAreHalved()
    {
        QFETCH(int, ratingCountries);
        QFETCH(int, largestAccepted);
        QFETCH(QStringList, shapes);
        QFETCH(int, skipped);
        PlanShape plan;
        plan.ratingIds = { 42 };
        plan.ratingCountries = countries(ratingCountries);
        Rig rig(plan);
        // The Rig has already set an upload route with a fixed answer. Clearing removes the plan
        // route too, so both are set again, this time with an upload answer that depends on the
        // number of reads.
        rig.service.server().clearRoutes();
        rig.service.server().on("GET", kPlanPath, FakeReply::json(plan.json()));
        rig.service.server().on("POST", kUploadPath, [largestAccepted](const RecordedRequest &request) {
            return reads(body(request)) > largestAccepted ? FakeReply::json("{\"error\":\"too large\"}", 413) : FakeReply::json(kSaved);
        });
        rig.store.onLookup(FakeAppStore::lookupAnswer({ FakeAppStore::appResult(42, QStringLiteral("Snapfix")) }));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(uploadShapes(rig.uploads()), shapes);
        QCOMPARE(outcome->skipped, skipped);
    }

    void uploadFailuresEndTheJob_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused token") << 401 << QStringLiteral("unauthorized");
        // A 413 normally leads to halving. Here each upload gets it, even one without reads, which
        // cannot be made smaller, so the run has to end with an error instead of trying on.
        QTest::newRow("empty body too large") << 413 << QStringLiteral("tooLarge");
        // The words after the status come from the error value in the reply's JSON.
        QTest::newRow("server error") << 502 << QStringLiteral("http 502 bad gateway");
    }

    void uploadFailuresEndTheJob()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        PlanShape plan;
        // Countries without rating ids still bring the run to an upload, whereas ids without
        // countries end it before one.
        plan.ratingCountries = { QStringLiteral("us") };
        Rig rig(plan, FakeReply::json("{\"error\":\"bad gateway\"}", status));
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(!outcome);
        QCOMPARE(failureText(outcome.error()), expected);
    }

    // Prefixes are probed in order until a hint equals the whole term, ignoring case. For "Photo
    // Editor", "photos" is no match and "PHOTO EDITOR" is one, after which the remaining prefixes
    // are not asked for.
    void demandProbes_data()
    {
        QTest::addColumn<QStringList>("prefixes");
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<int>("probes"); // -1: the demand yields nothing
        QTest::addColumn<int>("skipped");

        const FakeReply other = FakeAppStore::hintsAnswer({ QStringLiteral("photos") });
        const FakeReply found = FakeAppStore::hintsAnswer({ QStringLiteral("PHOTO EDITOR") });
        const QStringList three { QStringLiteral("p"), QStringLiteral("ph"), QStringLiteral("pho") };
        QTest::newRow("found on the second") << three << QList<FakeReply> { other, found } << 2 << 0;
        // The one answer serves all three requests. A term that is not found is still a result,
        // uploaded with its 3 probes.
        QTest::newRow("never found") << three << QList<FakeReply> { other } << 3 << 0;
        // A failed probe discards the two good ones before it, as a partial list would look like a
        // term that was not found. The demand counts once as skipped.
        QTest::newRow("third read fails") << three << QList<FakeReply> { other, other, FakeReply::json("", 404) } << -1 << 1;
        // Without prefixes there is nothing to ask, so the demand is left out and not counted as a
        // failure.
        QTest::newRow("no prefixes") << QStringList {} << QList<FakeReply> { other } << -1 << 0;
    }

    void demandProbes()
    {
        QFETCH(QStringList, prefixes);
        QFETCH(QList<FakeReply>, replies);
        QFETCH(int, probes);
        QFETCH(int, skipped);
        PlanShape plan;
        plan.demand = { plannedDemand(QStringLiteral("Photo Editor"), prefixes) };
        Rig rig(plan);
        for (const FakeReply &reply : replies)
            rig.store.onHints(reply);
        auto checker = rig.checker();
        const auto outcome = checker.run();
        QVERIFY(outcome);
        QCOMPARE(outcome->skipped, skipped);
        // The closing body is sent even when the demand yields nothing, so there is a first upload
        // in each row.
        const QJsonArray demand = body(rig.uploads().first()).value(QStringLiteral("demand")).toArray();
        QCOMPARE(demand.isEmpty() ? -1 : int(demand.first().toObject().value(QStringLiteral("probes")).toArray().size()), probes);
        QCOMPARE(outcome->demand, probes < 0 ? 0 : 1);
    }

    // The first lookup goes out without a wait, and the pace wait before the second one requests
    // the stop. The run must then end as cancelled, with no second lookup and without the closing
    // upload, so a stopped job is not reported as finished.
    void stopping()
    {
        PlanShape plan;
        plan.ratingIds = { 42 };
        plan.ratingCountries = countries(3);
        Rig rig(plan);
        rig.store.onLookup(FakeAppStore::lookupAnswer({}));
        std::stop_source stop;
        rig.sleeper.setOnSleep([&stop](std::chrono::milliseconds) { stop.request_stop(); });
        auto checker = rig.checker();
        const auto outcome = checker.run(stop.get_token());
        QVERIFY(!outcome);
        QVERIFY(outcome.error().isCancelled());
        QCOMPARE(rig.store.lookups().size(), 1);
        QCOMPARE(rig.uploads().size(), 0);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_LookupChecker)
#include "tst_LookupChecker.moc"
