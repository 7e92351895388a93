/*
 * Exercises the client's three calls, fetchData, fetchMacView and performAction, against a fake
 * HTTP service, checking both what is sent and what comes back. Each test builds its own service,
 * registers its replies before calling, then inspects the result and, where it matters, the
 * recorded requests. Checks that must hold for all three calls take a Call value and go through
 * callOnce, which turns the result into a short text such as "ok", "unauthorized" or "cancelled".
 * No state is shared between tests, so they can run in any order.
 */
#include "service/VelmoraAPI.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <stop_token>

using namespace velmora;
using velmora::test::FakeReply;
using velmora::test::FakeVelmoraService;
using velmora::test::RecordedRequest;

namespace {

enum class Call { Data, View, Action };

// The fixed arguments have to match the routes the tests register: "app-1" with "rankings" is what
// requests /api/v1/mac/apps/app-1/rankings. A default stop token has no stop state behind it, so
// callers that omit it can never be cancelled.
QString callOnce(const VelmoraAPI &api, Call call, std::stop_token stop = {})
{
    switch (call) {
    case Call::Data:
        return test::outcomeText(api.fetchData(QStringLiteral("api/v1/mac/overview"), {}, stop));
    case Call::View:
        return test::outcomeText(api.fetchMacView(QStringLiteral("app-1"), QStringLiteral("rankings"), {}, stop));
    case Call::Action:
        return test::outcomeText(api.performAction(QStringLiteral("scanCountries"), QStringLiteral("app-1"), {}, stop));
    }
    // Reached only for a value outside the enum; the empty text equals none of the expected
    // outcomes, so such a call fails its comparison.
    return {};
}

// Covers exactly the three routes callOnce can reach. A new Call value needs its route here as
// well.
void answerAll(FakeVelmoraService &service, const FakeReply &reply)
{
    service.server().on("GET", "/api/v1/mac/overview", reply);
    service.server().on("GET", "/api/v1/mac/apps/app-1/rankings", reply);
    service.server().on("POST", "/api/v1/mac/actions", reply);
}

// A body that is not a JSON object comes out as an empty object, so it fails the key comparisons
// in the caller instead of needing its own error path.
QJsonObject bodyObject(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Lets QTest carry a Call through addColumn and QFETCH. The macro has to stand at global scope,
// hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestVelmoraViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewFetchSendsAnAuthorizedGet()
    {
        FakeVelmoraService service;
        // The two escaped bytes are a single é in UTF-8. Comparing raw bytes shows that the body
        // is handed back unchanged, neither re-encoded nor reformatted.
        const QByteArray document = "{\"apps\":[],\"note\":\"caf\xc3\xa9\"}";
        service.server().on("GET", "/api/v1/mac/overview", FakeReply::json(document));

        const auto bytes = service.api().fetchData(QStringLiteral("api/v1/mac/overview"));
        // A failed QVERIFY returns from the test, so the dereference below runs only when there is
        // a value.
        QVERIFY(bytes);
        QCOMPARE(*bytes, document);

        const RecordedRequest request = service.server().requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, QByteArray("/api/v1/mac/overview"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("X-Velmora-Client"), QByteArray("1.0 (1); Test OS 1"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer test-token"));
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(request.body.isEmpty());
    }

    // QTest runs this slot first and then the slot of the same name without _data, once per row.
    void queryItemsGoOutSortedAndEncoded_data()
    {
        QTest::addColumn<VelmoraAPI::Query>("query");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("one") << VelmoraAPI::Query { { QStringLiteral("period"), QStringLiteral("month") } }
                             << QByteArray("/api/v1/mac/scorecard?period=month");
        // Keys and values are in opposite alphabetical order, so sorting by value would give
        // zeta=a first and fail the row.
        QTest::newRow("sorted by key, not value")
            << VelmoraAPI::Query { { QStringLiteral("zeta"), QStringLiteral("a") }, { QStringLiteral("alpha"), QStringLiteral("z") },
                   { QStringLiteral("mid"), QStringLiteral("m") } }
            << QByteArray("/api/v1/mac/scorecard?alpha=z&mid=m&zeta=a");
        // Keys are escaped as well as values: the & in "k&x" becomes %26, or it would split the
        // pair. The plus sign must become %2B, since many servers read a bare + in a query as a
        // space.
        QTest::newRow("reserved characters escaped")
            << VelmoraAPI::Query { { QStringLiteral("q"), QStringLiteral("a b&c=d+e#f?") },
                   { QStringLiteral("k&x"), QStringLiteral("caf\u00e9") } }
            << QByteArray("/api/v1/mac/scorecard?k%26x=caf%C3%A9&q=a%20b%26c%3Dd%2Be%23f%3F");
    }
    void queryItemsGoOutSortedAndEncoded()
    {
        QFETCH(VelmoraAPI::Query, query);
        QFETCH(QByteArray, target);
        FakeVelmoraService service;
        // The route is registered without a query; the query is checked afterwards on the recorded
        // target.
        service.server().on("GET", "/api/v1/mac/scorecard", FakeReply::json("{}"));
        QVERIFY(service.api().fetchData(QStringLiteral("api/v1/mac/scorecard"), query));
        QCOMPARE(service.server().requests().first().target, target);
    }

    void viewPathKeepsEachNameOneSegment_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QByteArray>("target"); // empty: refused before sending
        QTest::newRow("plain") << QStringLiteral("app-1") << QStringLiteral("rankings")
                               << QByteArray("/api/v1/mac/apps/app-1/rankings");
        // An unescaped slash would add a path segment, and ? or # would end the path early.
        QTest::newRow("slash, question mark, hash in the id")
            << QStringLiteral("a/b?c#d") << QStringLiteral("brief") << QByteArray("/api/v1/mac/apps/a%2Fb%3Fc%23d/brief");
        // The percent sign is itself escaped, so "b%20" travels as "b%2520" and decodes back to
        // the same id, not to "b" and a space.
        QTest::newRow("space and percent") << QStringLiteral("a b%20") << QStringLiteral("brief")
                                           << QByteArray("/api/v1/mac/apps/a%20b%2520/brief");
        // Dots are legal unescaped in a URL, so escaping cannot protect a segment that is just "."
        // or "..": path normalization would drop it or climb a level. These ids are refused
        // instead.
        QTest::newRow("dot-dot id") << QStringLiteral("..") << QStringLiteral("brief") << QByteArray();
        QTest::newRow("dot id") << QStringLiteral(".") << QStringLiteral("brief") << QByteArray();
        QTest::newRow("empty id") << QString() << QStringLiteral("brief") << QByteArray();
        QTest::newRow("dot-dot view") << QStringLiteral("app-1") << QStringLiteral("..") << QByteArray();
        // Dots are harmless within a longer segment: with its slashes escaped,
        // "..%2F..%2Fasc%2Fplan" is one name and does not climb.
        QTest::newRow("view with slash") << QStringLiteral("app-1") << QStringLiteral("../../asc/plan")
                                         << QByteArray("/api/v1/mac/apps/app-1/..%2F..%2Fasc%2Fplan");
    }
    void viewPathKeepsEachNameOneSegment()
    {
        QFETCH(QString, appId);
        QFETCH(QString, view);
        QFETCH(QByteArray, target);
        FakeVelmoraService service;
        // Answers every GET, so a wrongly built path shows up as a target mismatch, and a refusal
        // cannot be blamed on an unregistered route.
        service.server().onPrefix("GET", "/", [](const RecordedRequest &) { return FakeReply::json("{}"); });
        const auto bytes = service.api().fetchMacView(appId, view, {});
        if (target.isEmpty()) {
            QCOMPARE(test::outcomeText(bytes), QStringLiteral("badResponse"));
            // The outcome text alone would not show that the refusal came before anything was
            // sent.
            QVERIFY(service.server().requests().isEmpty());
        } else {
            QVERIFY(bytes);
            QCOMPARE(service.server().requests().first().target, target);
        }
    }

    void viewQueryIsPassedOn()
    {
        FakeVelmoraService service;
        service.server().on("GET", "/api/v1/mac/apps/7/brief", FakeReply::json("{}"));
        QVERIFY(service.api().fetchMacView(QStringLiteral("7"), QStringLiteral("brief"),
            { { QStringLiteral("period"), QStringLiteral("week") }, { QStringLiteral("country"), QStringLiteral("us") } }));
        QCOMPARE(service.server().requests().first().target, QByteArray("/api/v1/mac/apps/7/brief?country=us&period=week"));
    }

    // Views and actions share one status rule: 401 is unauthorized and every other refusal, 413 too, is http.
    void viewsAndActionsMapStatuses_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Six statuses for each of three calls give 18 rows; the call name in the tag keeps the
        // rows apart in the output.
        for (Call call : { Call::Data, Call::View, Call::Action }) {
            const char *name = call == Call::Data ? "data" : call == Call::View ? "view" : "action";
            QTest::addRow("%s 200", name) << call << 200 << QByteArray("{}") << QStringLiteral("ok");
            QTest::addRow("%s 204", name) << call << 204 << QByteArray() << QStringLiteral("ok");
            // The server's message is dropped for 401: the expected text is "unauthorized" alone.
            QTest::addRow("%s 401 with a message", name) << call << 401 << QByteArray(R"({"error":"Token revoked"})")
                                                         << QStringLiteral("unauthorized");
            // The text after the status comes from the "error" member here and from "message" in
            // the 404 row. The 502 body is not JSON, so it is shown as it stands.
            QTest::addRow("%s 413", name) << call << 413 << QByteArray(R"({"error":"Too many keywords"})")
                                          << QStringLiteral("http 413 Too many keywords");
            QTest::addRow("%s 404", name) << call << 404 << QByteArray(R"({"message":"No such app"})")
                                          << QStringLiteral("http 404 No such app");
            QTest::addRow("%s 502 html", name) << call << 502 << QByteArray("<h1>Bad gateway</h1>")
                                               << QStringLiteral("http 502 <h1>Bad gateway</h1>");
        }
    }
    void viewsAndActionsMapStatuses()
    {
        QFETCH(Call, call);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FakeVelmoraService service;
        answerAll(service, FakeReply::json(body, status));
        QCOMPARE(callOnce(service.api(), call), expected);
    }

    // An empty 200 answer to a view succeeds with empty bytes, whereas an action turns an empty
    // body into "null".
    void emptyViewAnswerIsEmptyBytes()
    {
        FakeVelmoraService service;
        service.server().on("GET", "/api/v1/mac/apps/app-1/rankings", FakeReply::text({}, 200));
        const auto bytes = service.api().fetchMacView(QStringLiteral("app-1"), QStringLiteral("rankings"));
        QVERIFY(bytes);
        QVERIFY(bytes->isEmpty());
    }

    void actionBodyCarriesNameArgumentsAndApp()
    {
        FakeVelmoraService service;
        service.server().on("POST", "/api/v1/mac/actions", FakeReply::json(R"({"data":null})"));
        JSONValue::Object args;
        args.insert(QStringLiteral("keywordId"), JSONValue(QStringLiteral("k/1")));
        args.insert(QStringLiteral("on"), JSONValue(true));
        args.insert(QStringLiteral("day"), JSONValue());
        JSONValue::Array variants;
        variants.append(JSONValue(1));
        variants.append(JSONValue(2.5));
        args.insert(QStringLiteral("variants"), JSONValue(variants));
        QVERIFY(service.api().performAction(QStringLiteral("starKeyword"), QStringLiteral("app-1"), args));
        QVERIFY(service.api().performAction(QStringLiteral("searchCompetitors"), std::nullopt, {}));

        const auto sent = service.server().requests("POST", "/api/v1/mac/actions");
        // Guards the indexing below; sent[0] is the call with an app id and sent[1] the one
        // without.
        QCOMPARE(sent.size(), 2);
        const QJsonObject withApp = bodyObject(sent[0]);
        // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the
        // order in the body. Comparing the whole list also rejects unexpected members.
        QCOMPARE(withApp.keys(), (QStringList { QStringLiteral("action"), QStringLiteral("appId"), QStringLiteral("args") }));
        QCOMPARE(withApp.value(QStringLiteral("action")).toString(), QStringLiteral("starKeyword"));
        QCOMPARE(withApp.value(QStringLiteral("appId")).toString(), QStringLiteral("app-1"));
        // Compared as values, so member order and spacing in the sent text do not matter.
        QCOMPARE(JSONValue::fromQJsonValue(withApp.value(QStringLiteral("args"))), JSONValue(args));

        const QJsonObject withoutApp = bodyObject(sent[1]);
        // Without an app id the member is left out altogether, not sent as null.
        QCOMPARE(withoutApp.keys(), (QStringList { QStringLiteral("action"), QStringLiteral("args") }));
        // toObject() also gives an empty object for null or a missing member, so only this check
        // proves that "args" was sent as {}.
        QVERIFY(withoutApp.value(QStringLiteral("args")).isObject());
        QVERIFY(withoutApp.value(QStringLiteral("args")).toObject().isEmpty());

        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(request.header("Accept"), QByteArray("application/json"));
            QCOMPARE(request.header("X-Velmora-Client"), QByteArray("1.0 (1); Test OS 1"));
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer test-token"));
        }
    }

    // A successful action yields the JSON text of the top-level "data" member. Where there is none
    // to take, because the body is empty, is not JSON or is not an object, the call still succeeds
    // and yields "null".
    void actionAnswerIsTheDataMember_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty body") << QByteArray() << QByteArray("null");
        QTest::newRow("no data") << QByteArray(R"({"ok":true})") << QByteArray("null");
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << QByteArray("null");
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>") << QByteArray("null");
        // The "data" inside the array element is not searched for.
        QTest::newRow("not an object") << QByteArray(R"([{"data":1}])") << QByteArray("null");
        // The member is written out again instead of being cut from the answer: "a" now precedes
        // "b", and the sibling "meta" is gone.
        QTest::newRow("object") << QByteArray(R"({"data":{"b":1,"a":[true,"x"]},"meta":1})")
                                << QByteArray(R"({"a":[true,"x"],"b":1})");
        // The quotes stay, because the result is JSON and not the bare string.
        QTest::newRow("text") << QByteArray(R"({"data":"draft"})") << QByteArray(R"("draft")");
        QTest::newRow("number") << QByteArray(R"({"data":12})") << QByteArray("12");
        // A false value must not be mistaken for a missing one, which would give "null".
        QTest::newRow("false") << QByteArray(R"({"data":false})") << QByteArray("false");
    }
    void actionAnswerIsTheDataMember()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, expected);
        FakeVelmoraService service;
        service.server().on("POST", "/api/v1/mac/actions", FakeReply::json(answer));
        const auto data = service.api().performAction(QStringLiteral("draftMetadata"), QStringLiteral("a"),
            { { QStringLiteral("key"), JSONValue(QStringLiteral("subtitle")) } });
        QVERIFY(data);
        QCOMPARE(*data, expected);
    }

    void signedOutClientSendsNoAuthorization()
    {
        FakeVelmoraService service;
        answerAll(service, FakeReply::json("{}"));
        for (Call call : { Call::Data, Call::View, Call::Action })
            QCOMPARE(callOnce(service.signedOutApi(), call), QStringLiteral("ok"));
        // Without this count, the loop below would pass on an empty list of requests.
        QCOMPARE(service.server().requests().size(), 3);
        for (const RecordedRequest &request : service.server().requests())
            QVERIFY(!request.hasHeader("Authorization"));
    }

    void stopInFlightIsCancellation_data()
    {
        QTest::addColumn<Call>("call");
        QTest::newRow("data") << Call::Data;
        QTest::newRow("view") << Call::View;
        QTest::newRow("action") << Call::Action;
    }
    // Stopping from inside the reply handler guarantees that the request has already reached the
    // server when the stop arrives. The reply then hangs, so the call cannot finish with "ok" and
    // has to end through the token.
    void stopInFlightIsCancellation()
    {
        QFETCH(Call, call);
        FakeVelmoraService service;
        std::stop_source stop;
        const auto hangAfterStopping = [&stop](const RecordedRequest &) {
            stop.request_stop();
            FakeReply reply = FakeReply::json("{}");
            reply.hang = true;
            return reply;
        };
        service.server().on("GET", "/api/v1/mac/overview", hangAfterStopping);
        service.server().on("GET", "/api/v1/mac/apps/app-1/rankings", hangAfterStopping);
        service.server().on("POST", "/api/v1/mac/actions", hangAfterStopping);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(callOnce(service.api(), call, stop.get_token()), QStringLiteral("cancelled"));
        // The text alone would not show that the call returned promptly; the wide limit leaves
        // room for slow machines.
        QVERIFY(timer.elapsed() < 10000);
        // Lets go of the held reply before the service is destroyed at the end of the scope.
        service.server().releaseHangs();
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it; without that include the meta-object that QTest uses to find the slots would be undefined at
// link time.
VELMORA_TEST_GUILESS_MAIN(TestVelmoraViews)
#include "tst_VelmoraViews.moc"
