/*
 * Checks the demo App Store that the development service offers under /appstore, first with plain
 * requests and then by running the rank, suggestion and lookup checkers against it. In a checker
 * run the plan comes from the service's API, the store requests go to /appstore and the results
 * are posted back to the API. The server records each request, so the tests judge a run by its
 * outcome and by the requests and upload bodies it left behind.
 */
#include "DevService.h"
#include "checks/LookupChecker.h"
#include "checks/RankChecker.h"
#include "checks/SuggestionChecker.h"
#include "platform/CurlTransport.h"
#include "service/JSONValue.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;

namespace {
// A failed request becomes a default response with an empty body, so the caller's checks fail in
// the usual way instead of reading a missing value.
HttpResponse get(CurlTransport &transport, const QUrl &url)
{
    HttpRequest request;
    request.url = url;
    auto response = transport.send(request);
    return response ? *response : HttpResponse {};
}

// The development service and what a checker needs beside it, with waits recorded instead of slept.
struct DemoRun
{
    dev::DevService service { 0 };
    CurlTransport transport;
    test::FakeClock clock;
    // Takes the clock's address, so it must stay declared after the clock: members are built in
    // declaration order.
    test::FakeSleeper sleeper { &clock };
    QStringList progress;

    VelmoraAPI api() { return VelmoraAPI(service.server().url(), QStringLiteral("dev-token-demo"), transport, QStringLiteral("dev")); }
    QUrl appStore() { return service.server().url(QStringLiteral("appstore")); }
    std::function<void(QString)> progressSink()
    {
        // The sink captures this, so a DemoRun has to stay in place and outlive the checker it is
        // given to. The tests declare it first for that reason.
        return [this](QString text) { progress.append(text); };
    }
    // Parses the bodies of the recorded POST requests to a path, in the order the server lists
    // them. A body that is not a JSON object appears as an empty object, so it still counts in the
    // size checks.
    QList<QJsonObject> uploads(const QByteArray &path)
    {
        QList<QJsonObject> bodies;
        for (const test::RecordedRequest &request : service.server().requests("POST", path))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }
    // Callers give the path as the real store has it; the /appstore prefix under which the service
    // answers is added here.
    qsizetype storeRequests(const QByteArray &path) { return service.server().requests("GET", "/appstore" + path).size(); }
    QList<qint64> waitsMs() const
    {
        QList<qint64> list;
        for (const auto wait : sleeper.waits())
            list.append(wait.count());
        return list;
    }
};

// A missing key or a value of another type reads as an empty array, and first() on that gives an
// undefined value. Nested lookups thus end in a failed comparison rather than a crash.
QJsonArray arrayAt(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

} // namespace

// The demo's App Store answers in the shapes the checkers read.
class TestDevServiceAppStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersTheCheckersRequests()
    {
        dev::DevService service(0);
        CurlTransport transport;
        const QString base = service.server().url(QStringLiteral("appstore")).toString();

        const auto search = get(transport, QUrl(base + QStringLiteral("/WebObjects/MZStore.woa/wa/search?clientApplication=Software&media=software&term=field%20notes")));
        QCOMPARE(search.status, 200);
        QVERIFY(search.body.contains("\"6444000001\""));

        const auto hints = get(transport, QUrl(base + QStringLiteral("/WebObjects/MZSearchHints.woa/wa/hints?clientApplication=Software&term=fie")));
        QCOMPARE(hints.status, 200);
        QVERIFY(hints.body.contains("<string>fie notes</string>"));

        // Three ids are asked for but 42 is not in the demo, so the answer holds two results:
        // unknown ids are left out without failing the lookup.
        const auto lookup = get(transport, QUrl(base + QStringLiteral("/lookup?id=6444000001,6444000002,42&country=us&entity=software")));
        QCOMPARE(lookup.status, 200);
        const auto results = JSONValue::parse(lookup.body);
        QVERIFY(results);
        const auto list = (*results)[QStringLiteral("results")];
        QVERIFY(list && list->array());
        QCOMPARE(list->array()->size(), 2);
        // The icon's address is taken from the lookup's answer and fetched as it stands, which
        // proves that the service hands out addresses it can serve itself. "BM" is how a bitmap
        // file begins.
        const QString icon = (*list->array()->first()[QStringLiteral("artworkUrl512")]->toString());

        const auto iconBytes = get(transport, QUrl(icon));
        QCOMPARE(iconBytes.status, 200);
        QVERIFY(iconBytes.body.startsWith("BM"));

        const auto page = get(transport, QUrl(base + QStringLiteral("/us/app/id6444000001")));
        QVERIFY(page.body.contains("product-header__subtitle"));
        const auto reviews = get(transport, QUrl(base + QStringLiteral("/us/rss/customerreviews/page=1/id=6444000001/sortby=mostrecent/json")));
        QVERIFY(reviews.body.contains("demo-review-3"));
        // A path the demo store does not know gets a 404, not an empty success.
        QCOMPARE(get(transport, QUrl(base + QStringLiteral("/elsewhere"))).status, 404);
    }

    // The demo's check run: each checker works the service's plan against the demo App Store, uploads
    // what it read and ends normally.
    void rankChecksRunEndToEnd()
    {
        DemoRun demo;
        RankChecker checker(demo.api(), AppStoreSearch(demo.transport, demo.appStore()), {}, demo.progressSink(), demo.sleeper, demo.clock);
        const auto outcome = checker.run();
        QVERIFY2(outcome, qPrintable(test::outcomeText(outcome)));
        // The search always lists the tracked app, so every search keeps a rank.
        QCOMPARE(*outcome, (RankCheckOutcome { 6, 0, 6, false }));
        QCOMPARE(demo.storeRequests("/WebObjects/MZStore.woa/wa/search"), 6);
        // The second plan repeats the first: nothing new, the run ends.
        const auto plans = demo.service.server().requests("GET", "/api/v1/ranks/plan");
        QCOMPARE(plans.size(), 2);
        // Six searches give five waits of 600 ms, one fewer than the requests, as pauses between
        // them do. The fake sleeper only records them, so the test does not spend the three
        // seconds.
        QCOMPARE(demo.waitsMs(), (QList<qint64> { 600, 600, 600, 600, 600 }));
        QCOMPARE(demo.progress.last(), QStringLiteral("Checking ranks (6 of 6)"));

        const auto uploads = demo.uploads("/api/v1/ranks");
        // All six results travel in a single upload.
        QCOMPARE(uploads.size(), 1);
        // The expected day is read from the recorded plan request, not from today's date, so the
        // check ties the upload to the day the checker asked about and holds even if the run
        // crosses midnight.
        const QString day = QUrlQuery(QString::fromUtf8(plans.first().query)).queryItemValue(QStringLiteral("day"));
        QCOMPARE(uploads.first().value(QStringLiteral("date")).toString(), day);
        const QJsonArray results = arrayAt(uploads.first(), "results");
        QCOMPARE(results.size(), 6);
        // The first and last countries show that the United States results come before the British
        // ones in the upload.
        QCOMPARE(results.first().toObject().value(QStringLiteral("country")).toString(), QStringLiteral("us"));
        QCOMPARE(results.last().toObject().value(QStringLiteral("country")).toString(), QStringLiteral("gb"));
        QCOMPARE(arrayAt(results.first().toObject(), "ordered_ids").size(), 6); // Fieldnotes and its five competitors
        QVERIFY(arrayAt(uploads.first(), "skipped").isEmpty());
    }

    void suggestionChecksRunEndToEnd()
    {
        DemoRun demo;
        SuggestionChecker checker(demo.api(), AppStoreSuggest(demo.transport, demo.appStore()), {}, demo.progressSink(), demo.sleeper);
        const auto outcome = checker.run();
        QVERIFY2(outcome, qPrintable(test::outcomeText(outcome)));
        QCOMPARE(*outcome, (SuggestionCheckOutcome { 6, 0, 6, false }));
        QCOMPARE(demo.storeRequests("/WebObjects/MZSearchHints.woa/wa/hints"), 6);
        // As in the rank check, a second plan request follows the work, and the run ends with it.
        QCOMPARE(demo.service.server().requests("GET", "/api/v1/suggestions/plan").size(), 2);

        const auto uploads = demo.uploads("/api/v1/suggestions");
        QCOMPARE(uploads.size(), 1);
        const QJsonArray results = arrayAt(uploads.first(), "results");
        QCOMPARE(results.size(), 6);
        const QJsonObject first = results.first().toObject();
        QCOMPARE(first.value(QStringLiteral("prefix")).toString(), QStringLiteral("fie"));
        // The prefix itself leads the suggestions for "fie", and three more terms follow it.
        QCOMPARE(arrayAt(first, "terms").first().toString(), QStringLiteral("fie"));
        QCOMPARE(arrayAt(first, "terms").size(), 4);
    }

    void lookupsRunEndToEnd()
    {
        DemoRun demo;
        // Both bases are the same address, because the service answers the /lookup and the /us/
        // paths under one root.
        const AppStoreLookup::Bases bases { demo.appStore(), demo.appStore() };
        LookupChecker checker(demo.api(), AppStoreLookup(demo.transport, bases), AppStoreSuggest(demo.transport, demo.appStore()), {},
                              demo.progressSink(), demo.sleeper);
        const auto outcome = checker.run();
        QVERIFY2(outcome, qPrintable(test::outcomeText(outcome)));
        // Three own apps, their ten rivals, ratings in two countries, two demand terms; nothing skipped.
        QCOMPARE(*outcome, (LookupOutcome { 3, 10, 2, 2, 0, false }));

        const auto uploads = demo.uploads("/api/v1/lookups");
        QCOMPARE(uploads.size(), 1);
        const QJsonObject body = uploads.first();
        // The one upload also carries the finished mark, so no further post is needed to close the
        // run.
        QVERIFY(body.value(QStringLiteral("finished")).toBool());
        const QJsonObject app = arrayAt(body, "apps").first().toObject();
        QCOMPARE(app.value(QStringLiteral("app_store_id")).toInteger(), 6444000001);
        QCOMPARE(app.value(QStringLiteral("subtitle")).toString(), QStringLiteral("Notes for the outdoors"));
        // Only the prefix of the hash is fixed here; the rest depends on the icon's pixels.
        QVERIFY(app.value(QStringLiteral("icon_hash")).toString().startsWith(QLatin1String("m1:")));
        QCOMPARE(arrayAt(app, "reviews").size(), 3);
        QCOMPARE(arrayAt(arrayAt(body, "rivals").first().toObject(), "results").size(), 5);
        // Thirteen is the three own apps plus their ten rivals: each rated country covers them
        // all.
        QCOMPARE(arrayAt(arrayAt(body, "ratings").last().toObject(), "results").size(), 13);
        // The short prefix does not suggest the term; the longer one does, and the probing stops there.
        const QJsonArray probes = arrayAt(arrayAt(body, "demand").first().toObject(), "probes");
        QCOMPARE(probes.size(), 2);
        QVERIFY(arrayAt(probes.last().toObject(), "terms").contains(QStringLiteral("field notes")));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceAppStore)
#include "tst_DevServiceAppStore.moc"
