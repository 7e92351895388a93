/*
 * Tests how AppleClient pages through collections, reads loosely shaped JSON, tells sales report
 * answers apart and walks from a report request down to its segments. init() builds a new fake
 * server, clock, sleeper and client before each test, while the signing key and the transport live
 * as long as the test object. A test typically registers replies on the fake, calls the client,
 * then checks both the returned value and the requests the fake recorded. Client results hold
 * either a value or an error, so they are tested before being dereferenced.
 */
#include "appstoreconnect/AppleClient.h"
#include "platform/CurlTransport.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeTime.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// Ids count from 1, so the item at index 449 carries the id "450".
QList<QJsonValue> numbered(const QString &type, int count)
{
    QList<QJsonValue> items;
    for (int i = 0; i < count; ++i)
        items.append(FakeAppStoreConnect::resource(type, QString::number(i + 1)));
    return items;
}

// The query is split at its raw separators before decoding, so an '&' sent unescaped inside a
// value would show up as an extra item. The order of the items is kept, which lets tests compare
// it too.
QList<std::pair<QString, QString>> queryItems(const RecordedRequest &request)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItems(QUrl::FullyDecoded);
}

// An endless collection: every page offers a next page.
FakeReply endlessPage(const FakeServer &server, const RecordedRequest &request)
{
    // The first request has no cursor; the empty value converts to 0, which makes it page 0.
    const int cursor
        = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("cursor")).toInt();
    // A full page of 200 with ids that never repeat across pages: cursor 2 yields ids 400 to 599.
    QJsonArray data;
    for (int i = 0; i < 200; ++i)
        data.append(
            FakeAppStoreConnect::resource(QStringLiteral("things"), QString::number(cursor * 200 + i)));
    // The address is built from the server's own URL because the client does not follow a next
    // link that points to another host.
    const QString next
        = server.url(QStringLiteral("v1/things?limit=200&cursor=%1").arg(cursor + 1)).toString();
    return FakeReply::json(
        QJsonDocument(QJsonObject { { QStringLiteral("data"), data },
                          { QStringLiteral("links"), QJsonObject { { QStringLiteral("next"), next } } } })
            .toJson(QJsonDocument::Compact));
}

} // namespace

class AppleResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so the clients built by init() all sign with the same key.
    void initTestCase() { m_key = ThrowawayKey::generate().pkcs8Pem(); }

    // Qt Test calls this before each test function and again for each data row. Checks such as
    // "exactly one request" or "the first request" rely on the fake starting with nothing
    // recorded.
    void init()
    {
        // The order matters: the sleeper needs the clock's pointer, and the client needs the
        // fake's address as well as the sleeper and the clock.
        m_fake = std::make_unique<FakeAppStoreConnect>();
        m_clock = std::make_unique<FakeClock>();
        m_sleeper = std::make_unique<FakeSleeper>(m_clock.get());
        // The 500ms given here is the pause that pagesFollowNextLinksExactly() expects between
        // pages, and apiRoot() makes the client talk to the fake.
        m_client = std::make_unique<AppleClient>(
            AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY1234567"), m_key }, m_transport,
            *m_sleeper, *m_clock, AppleClientSettings { 500ms, 1, m_fake->apiRoot() });
    }

    void pagesFollowNextLinksExactly()
    {
        // With 200 items to a page, 450 items take three pages of 200, 200 and 50. Three requests
        // have two gaps between them, hence the two waits checked at the end.
        m_fake->setCollection("/v1/things", numbered(QStringLiteral("things"), 450));
        // The space and the '&' in the filter value have to be percent-encoded by the client, or
        // the value would not come back as one item.
        const auto items = m_client->getAll(
            QStringLiteral("/things"), { { QStringLiteral("filter[kind]"), QStringLiteral("A B&C") } });
        // The conditional keeps error() from being read when the call succeeded.
        QVERIFY2(items, qPrintable(items ? QString() : describeFailure(items.error())));
        QCOMPARE(items->size(), 450);
        QCOMPARE((*items)[449][QStringLiteral("id")]->toString(), QStringLiteral("450"));

        const auto requests = m_fake->server().requests("GET", "/v1/things");
        QCOMPARE(requests.size(), 3);
        // The client's own limit comes first, followed by the caller's filter; the comparison is
        // exact, so a reordered or added item fails.
        QCOMPARE(queryItems(requests[0]),
            (QList<std::pair<QString, QString>> { { QStringLiteral("limit"), QStringLiteral("200") },
                { QStringLiteral("filter[kind]"), QStringLiteral("A B&C") } }));
        // The second and third pages are asked for with Apple's next addresses as given.
        QVERIFY(queryItems(requests[1]).contains({ QStringLiteral("cursor"), QStringLiteral("200") }));
        QVERIFY(queryItems(requests[2]).contains({ QStringLiteral("cursor"), QStringLiteral("400") }));
        for (const RecordedRequest &request : requests)
            QVERIFY(request.header("Authorization").startsWith("Bearer "));
        // Pacing applies between pages.
        QCOMPARE(m_sleeper->waits(), (std::vector<std::chrono::milliseconds> { 500ms, 500ms }));
    }

    // A server that keeps offering a next page must not keep the client busy forever. Reaching the
    // page limit still counts as success and returns what was gathered: 100 pages of 200 items
    // make 20000.
    void pagingStopsAfterOneHundredPages()
    {
        FakeServer &server = m_fake->server();
        server.on("GET", "/v1/things",
            [&server](const RecordedRequest &request) { return endlessPage(server, request); });
        const auto items = m_client->getAll(QStringLiteral("/things"));
        QVERIFY(items);
        QCOMPARE(items->size(), 20000);
        QCOMPARE(server.count("GET", "/v1/things"), 100);
    }

    // Each row is one reply after which paging has to stop; count is the number of items the
    // client should still return from it.
    void pagingEnds_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("count");

        QTest::newRow("next is null") << QByteArray(R"({"data":[{"id":"1"}],"links":{"next":null}})") << 1;
        QTest::newRow("links without next")
            << QByteArray(R"({"data":[{"id":"1"},{"id":"2"}],"links":{"self":"x"}})") << 2;
        // Only a list under "data" yields items; a single object there gives an empty result, not
        // an error.
        QTest::newRow("data is one object") << QByteArray(R"({"data":{"id":"1"}})") << 0;
        QTest::newRow("root is a list") << QByteArray(R"([{"id":"1"}])") << 0;
        // An empty body is a valid empty collection, unlike a body that is not JSON, which
        // secondPageNotJsonFailsWhole() expects to fail.
        QTest::newRow("empty body") << QByteArray() << 0;
        // The item on the page is kept and only the link is ignored. Page requests carry the
        // Bearer token, so following this link would send the token to a different host.
        QTest::newRow("next on another host is not followed") << QByteArray(
            "{\"data\":[{\"id\":\"1\"}],\"links\":{\"next\":\"https://elsewhere.example/v1/"
            "things?cursor=1\"}}") << 1;
        QTest::newRow("next over https to the loopback port is not followed") << QByteArray(
            "{\"data\":[{\"id\":\"1\"}],\"links\":{\"next\":\"https://127.0.0.1:1/v1/things\"}}")
                                                                              << 1;
    }
    void pagingEnds()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, count);
        m_fake->server().on("GET", "/v1/things", FakeReply::json(document));
        const auto items = m_client->getAll(QStringLiteral("/things"));
        QVERIFY(items);
        QCOMPARE(items->size(), count);
        // Called without arguments, requests() is not narrowed to a method or path, so a repeated
        // request or a further page would also fail the row.
        QCOMPARE(m_fake->server().requests().size(), 1);
    }

    // The first page is good and the second is HTML sent with status 200. The call must return the
    // error and not the one item already read, or a caller would take a partial list for the
    // whole.
    void secondPageNotJsonFailsWhole()
    {
        m_fake->server().on("GET", "/v1/things", [this](const RecordedRequest &request) {
            // One handler serves both pages; only the address from the next link contains
            // "cursor".
            if (request.query.contains("cursor"))
                return FakeReply::text("<html>oops</html>", 200, "text/html");
            // Joining without a separator works because apiRoot() ends in a slash.
            const QString next = m_fake->apiRoot().toString() + QStringLiteral("v1/things?cursor=1");
            return FakeReply::json(QJsonDocument(
                QJsonObject { { QStringLiteral("data"),
                                  QJsonArray { FakeAppStoreConnect::resource(
                                      QStringLiteral("t"), QStringLiteral("1")) } },
                    { QStringLiteral("links"), QJsonObject { { QStringLiteral("next"), next } } } })
                                       .toJson(QJsonDocument::Compact));
        });
        const auto items = m_client->getAll(QStringLiteral("/things"));
        QVERIFY(!items);
        QVERIFY(std::holds_alternative<JsonError>(items.error()));
    }

    // Covers the three ways a single GET can turn out besides plain JSON: an empty body, a body
    // that cannot be parsed and an HTTP error.
    void getJson()
    {
        m_fake->server().on("GET", "/v1/empty", FakeReply::json(QByteArray()));
        m_fake->server().on("GET", "/v1/html", FakeReply::text("<html></html>", 200, "text/html"));
        m_fake->server().on("GET", "/v1/missing", FakeAppStoreConnect::error(404, QStringLiteral("gone")));
        const auto empty = m_client->getJSON(QStringLiteral("/empty"));
        QVERIFY(empty);
        // An empty body reads as an empty object, so callers can look up members without a special
        // case.
        QCOMPARE(*empty, JSONValue(JSONValue::Object {}));
        const auto html = m_client->getJSON(QStringLiteral("/html"));
        QVERIFY(!html && std::holds_alternative<JsonError>(html.error()));
        const auto missing = m_client->getJSON(QStringLiteral("/missing"));
        QVERIFY(!missing);
        // appleErrorOf() gives access to the AppleError inside the wider error type, here with the
        // status and the text the fake was given.
        QCOMPARE(*appleErrorOf(missing.error()), (AppleError { 404, QStringLiteral("gone") }));
    }

    // One odd entry must not cost the user the rest of the list: entries without a usable id are
    // skipped, and attributes of the wrong type become empty strings.
    void appsAreReadLeniently()
    {
        // Three of the eight entries survive. "+1004" parses as 1004, whereas the id 1003 is
        // dropped because it is a JSON number and not a string, and the 20-digit id does not fit
        // in 64 bits.
        const QByteArray page = R"({"data":[
            {"type":"apps","id":"1001","attributes":{"name":"Tide","bundleId":"com.x.tide","sku":"TIDE"}},
            {"type":"apps","id":"abc","attributes":{"name":"Not a number"}},
            {"type":"apps","id":"","attributes":{"name":"Empty id"}},
            {"type":"apps","id":1003,"attributes":{"name":"Numeric id"}},
            {"type":"apps","id":"99999999999999999999","attributes":{"name":"Too big"}},
            {"type":"apps","id":"+1004"},
            {"type":"apps","id":"1005","attributes":{"name":7,"bundleId":null,"sku":"S"}},
            "not an object"
        ]})";
        m_fake->server().on("GET", "/v1/apps", FakeReply::json(page));
        const auto apps = m_client->apps();
        QVERIFY(apps);
        QCOMPARE(*apps,
            (QList<ASCApp> {
                { 1001, QStringLiteral("Tide"), QStringLiteral("com.x.tide"), QStringLiteral("TIDE") },
                { 1004, {}, {}, {} }, { 1005, {}, {}, QStringLiteral("S") } }));
        // The request names the three attributes that ASCApp holds, so the reply need not carry
        // others.
        QCOMPARE(queryItems(m_fake->server().requests().first()),
            (QList<std::pair<QString, QString>> { { QStringLiteral("limit"), QStringLiteral("200") },
                { QStringLiteral("fields[apps]"), QStringLiteral("name,bundleId,sku") } }));
    }

    void salesReportAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind"); // SalesReportAnswer::Kind, or -1 for an AppleError
        QTest::addColumn<QByteArray>("report");

        // The length is passed explicitly because the data contains zero bytes; without it the
        // array would end at the first one.
        const QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\x00", 12);
        QTest::newRow("report bytes unchanged")
            << 200 << gzip << int(SalesReportAnswer::Kind::Report) << gzip;
        // Both 404 rows share the text "Not Found", so only the second text can tell them apart.
        // Its capitals in "No Sales" check that the match ignores case.
        QTest::newRow("404 no sales, any case")
            << 404
            << FakeAppStoreConnect::errorBody(
                   QStringLiteral("Not Found"), QStringLiteral("There were No Sales for the date specified."))
            << int(SalesReportAnswer::Kind::NoSales) << QByteArray();
        // Any wording other than "no sales" is tested here as a report that is not there yet,
        // which is an answer and not an error.
        QTest::newRow("404 not available") << 404
                                           << FakeAppStoreConnect::errorBody(QStringLiteral("Not Found"),
                                                  QStringLiteral("Report is not available yet."))
                                           << int(SalesReportAnswer::Kind::NotAvailable) << QByteArray();
        QTest::newRow("403 fails") << 403
                                   << FakeAppStoreConnect::errorBody(
                                          QStringLiteral("Forbidden"), QStringLiteral("no role"))
                                   << -1 << QByteArray();
    }
    // Runs once per row; the outcome differs, but the request sent must be the same each time.
    void salesReportAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QByteArray, report);
        m_fake->setSalesReport(QStringLiteral("SUBSCRIBER"), QStringLiteral("2026-03-01"),
            FakeReply::text(body, status, status == 200 ? "application/a-gzip" : "application/json"));

        const auto answer = m_client->salesReport(
            QStringLiteral("85123456"), QStringLiteral("2026-03-01"), SalesReportKind::Subscriber);
        if (kind < 0) {
            QVERIFY(!answer);
            // The text "no role" is fixed here and fits the 403 row only. Another failing row
            // would need the same text or a column of its own.
            QCOMPARE(*appleErrorOf(answer.error()), (AppleError { status, QStringLiteral("no role") }));
        } else {
            QVERIFY(answer);
            // The int column is cast back to the enum. For both 404 rows the report bytes must be
            // empty.
            QCOMPARE(*answer, (SalesReportAnswer { SalesReportAnswer::Kind(kind), report }));
        }
        const RecordedRequest request = m_fake->server().requests().first();
        QCOMPARE(request.header("Accept"), QByteArray("application/a-gzip"));
        // SalesReportKind::Subscriber decides the report type, subtype and version together. No
        // paging limit is sent, since the reply is a file and not a collection.
        QCOMPARE(queryItems(request),
            (QList<std::pair<QString, QString>> {
                { QStringLiteral("filter[frequency]"), QStringLiteral("DAILY") },
                { QStringLiteral("filter[reportType]"), QStringLiteral("SUBSCRIBER") },
                { QStringLiteral("filter[reportSubType]"), QStringLiteral("DETAILED") },
                { QStringLiteral("filter[version]"), QStringLiteral("1_3") },
                { QStringLiteral("filter[vendorNumber]"), QStringLiteral("85123456") },
                { QStringLiteral("filter[reportDate]"), QStringLiteral("2026-03-01") } }));
    }

    // The access type in the result comes from the argument, not from the reply: r1 says "ONGOING"
    // but is returned with false because false was asked for.
    void reportRequestsTakeTheAskedAccessType()
    {
        m_fake->server().on("GET", "/v1/apps/42/analyticsReportRequests", FakeReply::json(R"({"data":[
                {"id":"r1","attributes":{"accessType":"ONGOING","stoppedDueToInactivity":true}},
                {"id":"r2","attributes":{}},
                {"id":"r3"},
                {"id":"r4","attributes":{"stoppedDueToInactivity":"yes"}},
                {"attributes":{"stoppedDueToInactivity":false}}
            ]})"));
        const auto requests = m_client->reportRequests(42, false);
        QVERIFY(requests);
        // The last flag is true only for a real JSON true, so the string "yes" in r4 counts as
        // false, as does a missing attribute. The entry without an id is left out.
        QCOMPARE(*requests,
            (QList<ReportRequest> { { QStringLiteral("r1"), false, true },
                { QStringLiteral("r2"), false, false }, { QStringLiteral("r3"), false, false },
                { QStringLiteral("r4"), false, false } }));
        QVERIFY(queryItems(m_fake->server().requests().first())
                    .contains({ QStringLiteral("filter[accessType]"), QStringLiteral("ONE_TIME_SNAPSHOT") }));
    }

    void createReportRequestBody()
    {
        // This id does not fit in 32 bits, so it would come out changed if it were narrowed on the
        // way into the body.
        QVERIFY(m_client->createReportRequest(1234567890123, true));
        const RecordedRequest post = m_fake->server().requests("POST", "/v1/analyticsReportRequests").first();
        // The body is compared byte for byte, which fixes the key order as alphabetical, allows no
        // whitespace and requires the app id to be a string.
        QCOMPARE(post.body,
            QByteArray(
                R"({"data":{"attributes":{"accessType":"ONGOING"},"relationships":{"app":{"data":{"id":"1234567890123","type":"apps"}}},"type":"analyticsReportRequests"}})"));
        QCOMPARE(post.header("Content-Type"), QByteArray("application/json"));

        // From here on creating a request fails with 409, and the client must pass that status on
        // to its caller.
        m_fake->setCreateReply(FakeAppStoreConnect::error(409, QStringLiteral("exists")));
        const auto conflict = m_client->createReportRequest(7, false);
        QVERIFY(!conflict);
        QCOMPARE(appleStatusOf(conflict.error()), 409);
        // The POST from the first half is recorded as well, so the second one has to be taken with
        // last().
        QVERIFY(m_fake->server()
                    .requests("POST", "/v1/analyticsReportRequests")
                    .last()
                    .body.contains(R"("accessType":"ONE_TIME_SNAPSHOT")"));
    }

    // Follows the ids down the chain: a report request leads to reports, a report to instances, an
    // instance to segments, and a segment address to the file. Each level also holds something
    // that must be left out or handled specially.
    void analyticsChain()
    {
        // The slash in "r/1" is deliberate: sent unescaped, it would split the path. The COMMERCE
        // report below must not appear when APP_USAGE is asked for.
        m_fake->addReport(QStringLiteral("r/1"), QStringLiteral("APP_USAGE"), QStringLiteral("rep1"),
            QStringLiteral("App Sessions Standard"));
        m_fake->addReport(QStringLiteral("r/1"), QStringLiteral("COMMERCE"), QStringLiteral("rep2"),
            QStringLiteral("Other"));
        m_fake->addInstance(QStringLiteral("rep1"), QStringLiteral("DAILY"), QStringLiteral("inst1"),
            QStringLiteral("2026-03-01"));
        m_fake->addInstance(QStringLiteral("rep1"), QStringLiteral("WEEKLY"), QStringLiteral("inst2"),
            QStringLiteral("2026-02-23"));
        m_fake->addSegment(QStringLiteral("inst1"), QStringLiteral("seg1.gz"), QByteArray("segment bytes"));
        // Only the last entry has a url that is a string, and it is accepted although it has no
        // id. The "\/" reaches the client as is and is the JSON escape for a plain slash.
        m_fake->server().on("GET", "/v1/analyticsReportInstances/inst9/segments",
            FakeReply::json(
                R"({"data":[{"id":"a"},{"id":"b","attributes":{}},{"id":"c","attributes":{"url":5}},{"attributes":{"url":"https:\/\/s.example\/x"}}]})"));

        const auto reports = m_client->reports(QStringLiteral("r/1"), QStringLiteral("APP_USAGE"));
        QVERIFY(reports);
        QCOMPARE(*reports,
            (QList<NamedResource> { { QStringLiteral("rep1"), QStringLiteral("App Sessions Standard") } }));
        // An id goes into the path as one segment.
        QCOMPARE(m_fake->server().requests().last().target.left(
                     int(qstrlen("/v1/analyticsReportRequests/r%2F1/reports"))),
            QByteArray("/v1/analyticsReportRequests/r%2F1/reports"));

        // The weekly instance belongs to the same report, so getting only inst1 shows that the
        // frequency is applied.
        const auto instances = m_client->instances(QStringLiteral("rep1"), QStringLiteral("DAILY"));
        QVERIFY(instances);
        QCOMPARE(*instances,
            (QList<ReportInstanceRef> { { QStringLiteral("inst1"), QStringLiteral("2026-03-01") } }));

        const auto segments = m_client->segments(QStringLiteral("inst1"));
        QVERIFY(segments);
        QCOMPARE(*segments,
            QStringList { m_fake->segmentUrl(QStringLiteral("seg1.gz")).toString(QUrl::FullyEncoded) });
        const auto odd = m_client->segments(QStringLiteral("inst9"));
        QVERIFY(odd);
        QCOMPARE(*odd, QStringList { QStringLiteral("https://s.example/x") });

        // Pre-signed addresses are fetched without the key's token.
        HttpRequest download;
        download.url = QUrl(segments->first());
        // send() hands back the status and the unparsed body, so the segment bytes can be compared
        // directly.
        const auto file = m_client->send(download, false);
        QVERIFY(file);
        QCOMPARE(file->status, 200);
        QCOMPARE(file->body, QByteArray("segment bytes"));
    }

private:
    QString m_key;
    // Not rebuilt by init(), so successive clients go through the same transport object.
    CurlTransport m_transport;
    std::unique_ptr<FakeAppStoreConnect> m_fake;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakeSleeper> m_sleeper;
    // Declared last and therefore destroyed first, before the sleeper, the clock and the transport
    // it was constructed with.
    std::unique_ptr<AppleClient> m_client;
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
VELMORA_TEST_GUILESS_MAIN(AppleResourcesTest)
#include "tst_AppleResources.moc"
