/*
 * Checks the requests that the App Store clients build and what they make of the replies. The
 * first tables compare addresses and headers as text without sending anything; the later slots run
 * the same clients against a fake store on the local machine. There a reply is registered first,
 * then the client call returns its result directly, and then the recorded requests can be
 * examined. Failures are turned into short names so that success and failure fit into one expected
 * string.
 */
#include "checks/AppStoreHttp.h"
#include "checks/AppStoreLookup.h"
#include "checks/AppStoreSearch.h"
#include "checks/AppStoreSuggest.h"
#include "platform/CurlTransport.h"
#include "support/FakeAppStore.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Has no slash at the end, while the hints client below gets a base with one, so the address
// builders are tested with both forms.
const QUrl kBase(QStringLiteral("https://store.example"));

// Lines follow the order of the list, so a reordered header makes a comparison fail.
QString headerText(const HttpHeaders &headers)
{
    QStringList lines;
    for (const auto &[name, value] : headers)
        lines.append(QString::fromLatin1(name + ": " + value));
    return lines.join(QLatin1Char('\n'));
}

// What a request sends, as one comparable text: the address, then each header on its own line.
QString requestText(const std::optional<QUrl> &url, const HttpHeaders &headers)
{
    // FullyEncoded keeps escapes such as %20 visible. The default form of toString would decode
    // some of them and hide an encoding mistake. An absent address is how the builders refuse a
    // country.
    const QString address = url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("refused");
    return headers.isEmpty() ? address : address + QLatin1Char('\n') + headerText(headers);
}

QString failureName(const AppStoreFailure &failure)
{
    // There is no default branch, so compilers that check enum switches can warn when a kind is
    // added. The empty text after the switch is reached only by a value outside the four.
    switch (failure.kind) {
    case AppStoreFailure::Kind::Status:
        return QStringLiteral("status %1").arg(failure.status);
    case AppStoreFailure::Kind::Unreachable:
        return QStringLiteral("unreachable");
    case AppStoreFailure::Kind::BadBody:
        return QStringLiteral("badBody");
    case AppStoreFailure::Kind::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

} // namespace

class tst_AppStoreRequests : public QObject
{
    Q_OBJECT

private slots:
    void percentEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");

        // These are the characters JavaScript's encodeURIComponent leaves alone, a slightly larger
        // set than the unreserved one of the URI standard.
        QTest::newRow("unreserved kept") << QStringLiteral("AZaz09-_.!~*'()") << QByteArray("AZaz09-_.!~*'()");
        // A blank becomes %20 and not a plus sign, and the ampersand is escaped because it would
        // otherwise end the value and start another parameter.
        QTest::newRow("blank and ampersand") << QStringLiteral("photo & video") << QByteArray("photo%20%26%20video");
        // The plus sign needs escaping because form-style query readers turn a bare one into a
        // blank.
        QTest::newRow("query marks") << QStringLiteral("a+b=c/d?e#f%") << QByteArray("a%2Bb%3Dc%2Fd%3Fe%23f%25");
        // Escaping works on UTF-8 bytes and not on characters: é is the two bytes C3 A9 and
        // becomes two escapes.
        QTest::newRow("utf-8 bytes") << QStringLiteral("café ü") << QByteArray("caf%C3%A9%20%C3%BC");
        QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x93\xB7") << QByteArray("%F0%9F%93%B7");
    }

    void percentEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(percentEncodeQueryValue(text), encoded);
    }

    // The requests are built here, while the table is filled, so the test slot has only two texts
    // to compare. A builder that crashes would therefore do so before any row runs.
    void requests_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("expected");

        CurlTransport transport; // the builders send nothing
        const AppStoreSearch search(transport, kBase);
        const AppStoreSuggest suggest(transport, QUrl(QStringLiteral("https://store.example/")));
        // Two bases: lookups, term searches and reviews go to the first, product pages to the
        // second.
        const AppStoreLookup lookup(transport, { kBase, QUrl(QStringLiteral("https://pages.example")) });

        // The numeric storefront goes into a header and not into the address. Search and hints add
        // different endings to it, and of the two only search sends a language.
        const HttpRequest searchRequest = search.request(QStringLiteral("photo & video"), 143441);
        QTest::newRow("search") << requestText(searchRequest.url, searchRequest.headers)
                                << QStringLiteral("https://store.example/WebObjects/MZStore.woa/wa/search?clientApplication=Software&media=software&term=photo%20%26%20video\n"
                                                  "X-Apple-Store-Front: 143441,24 t:native\nAccept-Language: en-us");
        const HttpRequest hintsRequest = suggest.request(QStringLiteral("pho+"), 143444);
        QTest::newRow("hints") << requestText(hintsRequest.url, hintsRequest.headers)
                               << QStringLiteral("https://store.example/WebObjects/MZSearchHints.woa/wa/hints?clientApplication=Software&term=pho%2B\n"
                                                 "X-Apple-Store-Front: 143444,29");
        // The ids keep the order given and are joined by bare commas, and the country is put in
        // lower case.
        QTest::newRow("lookup") << requestText(lookup.lookupUrl({ 42, 7 }, QStringLiteral("US")), {})
                                << QStringLiteral("https://store.example/lookup?id=42,7&country=us&entity=software");
        // An empty id list still yields an address, with an empty id value; it is not refused as a
        // bad country is.
        QTest::newRow("lookup of no ids") << requestText(lookup.lookupUrl({}, QStringLiteral("us")), {})
                                          << QStringLiteral("https://store.example/lookup?id=&country=us&entity=software");
        QTest::newRow("search by term") << requestText(lookup.searchUrl(QStringLiteral("photo editor+"), QStringLiteral("GB"), 8), {})
                                        << QStringLiteral("https://store.example/search?term=photo%20editor%2B&entity=software&country=gb&limit=8");
        // The arguments come as id, country, page, but the path places the page before the id.
        QTest::newRow("reviews") << requestText(lookup.reviewsUrl(42, QStringLiteral("DE"), 3), {})
                                 << QStringLiteral("https://store.example/de/rss/customerreviews/page=3/id=42/sortby=mostrecent/json");
        QTest::newRow("product page") << requestText(lookup.productPageUrl(42, QStringLiteral("us")), AppStoreLookup::productPageHeaders())
                                      << QStringLiteral("https://pages.example/us/app/id42\n"
                                                        "User-Agent: Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                                                        "Version/17.0 Safari/605.1.15\n"
                                                        "Accept: text/html,application/xhtml+xml\nAccept-Language: en-US,en;q=0.9");
        // A country from a plan goes into the path: anything but two letters is refused.
        QTest::newRow("country with a slash") << requestText(lookup.reviewsUrl(42, QStringLiteral("u/"), 1), {}) << QStringLiteral("refused");
        // Unchecked, this text would add a second id parameter to the query. Refusing it covers
        // countries that go into the query as well as those in the path.
        QTest::newRow("country with a query") << requestText(lookup.lookupUrl({ 1 }, QStringLiteral("us&id=9")), {}) << QStringLiteral("refused");
        QTest::newRow("country of three letters") << requestText(lookup.productPageUrl(1, QStringLiteral("usa")), {}) << QStringLiteral("refused");
        // Two letters long, but ü is not ASCII, so a general test for letters would not be enough.
        QTest::newRow("country not ascii") << requestText(lookup.searchUrl(QStringLiteral("x"), QStringLiteral("üs"), 5), {}) << QStringLiteral("refused");
    }

    void requests()
    {
        QFETCH(QString, sent);
        QFETCH(QString, expected);
        QCOMPARE(sent, expected);
    }

    // Only status 200 leads to the body being read. Any other status here, even the successful
    // 204, is reported as a failure with its number.
    void answersOverLoopback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("200") << 200 << QByteArray(R"({"results":[{"trackId":1}]})") << QStringLiteral("1 results");
        QTest::newRow("204 is not 200") << 204 << QByteArray() << QStringLiteral("status 204");
        // The body is not JSON, so reading it before looking at the status would give badBody
        // instead.
        QTest::newRow("429 body unread") << 429 << QByteArray("not json") << QStringLiteral("status 429");
        QTest::newRow("503") << 503 << QByteArray() << QStringLiteral("status 503");
        QTest::newRow("200 unreadable") << 200 << QByteArray("<html>") << QStringLiteral("badBody");
    }

    void answersOverLoopback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // A new store for each row keeps replies and recorded requests from carrying over. The
        // reply has to be registered before the lookup asks for it.
        FakeAppStore store;
        store.onLookup(FakeReply::json(body, status));
        const AppStoreLookup lookup(store.transport(), { store.baseUrl(), store.baseUrl() });
        const auto results = lookup.lookup({ 1 }, QStringLiteral("us"), appLookupFields());
        // The error is read only when there is no result.
        QCOMPARE(results ? QStringLiteral("%1 results").arg(results->size()) : failureName(results.error()), expected);
    }

    void requestsArriveAsBuilt()
    {
        FakeAppStore store;
        // The ids are deliberately out of numeric order, so a client that sorted them would fail
        // the comparison.
        store.onSearch(FakeAppStore::searchAnswer({ 3, 1, 2 }));
        store.onHints(FakeAppStore::hintsAnswer({ QStringLiteral("photo"), QStringLiteral("phone") }));
        const AppStoreSearch search(store.transport(), store.baseUrl());
        const AppStoreSuggest suggest(store.transport(), store.baseUrl());

        const auto ids = search.orderedIds(QStringLiteral("photo & video"), 143441);
        QVERIFY(ids);
        QCOMPARE(*ids, (QList<qint64> { 3, 1, 2 }));
        const auto terms = suggest.hints(QStringLiteral("pho"), 143441);
        QVERIFY(terms);
        QCOMPARE(*terms, (QStringList { QStringLiteral("photo"), QStringLiteral("phone") }));

        const RecordedRequest sent = store.searches().value(0);
        // The decoded value and the raw query are both checked: the first shows that the term
        // survives the trip, the second that it travelled with %20 and %26.
        QCOMPARE(FakeAppStore::queryValue(sent, QStringLiteral("term")), QStringLiteral("photo & video"));
        QVERIFY(sent.query.contains("term=photo%20%26%20video"));
        QCOMPARE(sent.header("X-Apple-Store-Front"), QByteArray("143441,24 t:native"));
        QVERIFY(!store.hints().value(0).hasHeader("Accept-Language"));
    }

    void transportFailures()
    {
        // A port nobody listens on: the store is unreachable.
        int closedPort = 0;
        {
            // The port number is taken while the server exists and used after the block has
            // destroyed it, when nothing answers there any more.
            FakeServer gone;
            closedPort = gone.port();
        }
        FakeAppStore store;
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
        const AppStoreSearch unreachable(store.transport(), closed);
        const auto ids = unreachable.orderedIds(QStringLiteral("x"), 1);
        QVERIFY(!ids);
        QCOMPARE(failureName(ids.error()), QStringLiteral("unreachable"));

        // The stop is requested before the call, so the result does not depend on timing. The
        // store sees no hints request at all, which shows that the call ends before anything is
        // sent.
        std::stop_source stop;
        stop.request_stop();
        const AppStoreSuggest stopped(store.transport(), store.baseUrl());
        const auto terms = stopped.hints(QStringLiteral("x"), 1, stop.get_token());
        QVERIFY(!terms);
        QCOMPARE(failureName(terms.error()), QStringLiteral("cancelled"));
        QCOMPARE(store.hints().size(), 0);

        // A download that passes the cap is not read.
        store.onFile("/big.png", FakeReply::text(QByteArray(AppStoreLookup::kMaxDownloadBytes + 1, 'x'), 200, "image/png"));
        // The file registered above is one byte over the cap, the smallest size that must fail. It
        // comes with status 200, so the refusal is reported as badBody and not as a status.
        const AppStoreLookup lookup(store.transport(), { store.baseUrl(), store.baseUrl() });
        const auto big = lookup.get(store.server().url(QStringLiteral("big.png")));
        QVERIFY(!big);
        QCOMPARE(failureName(big.error()), QStringLiteral("badBody"));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_AppStoreRequests)
#include "tst_AppStoreRequests.moc"
