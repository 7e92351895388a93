#include "DevService.h"
#include "platform/CurlTransport.h"
#include "service/JSONValue.h"

#include <QTest>

using namespace velmora;

namespace {

QDir sampleData()
{
    return QDir(qEnvironmentVariable("VELMORA_TEST_SOURCE_DIR") + QStringLiteral("/tools/devservice/data"));
}

HttpResponse get(CurlTransport &transport, const QUrl &url)
{
    HttpRequest request;
    request.url = url;
    auto response = transport.send(request);
    return response ? *response : HttpResponse {};
}

} // namespace

// The demo's App Store answers in the shapes the checkers read.
class TestDevServiceAppStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersTheCheckersRequests()
    {
        dev::DevService service(0, sampleData());
        CurlTransport transport;
        const QString base = service.server().url(QStringLiteral("appstore")).toString();

        const auto search = get(transport, QUrl(base + QStringLiteral("/WebObjects/MZStore.woa/wa/search?clientApplication=Software&media=software&term=field%20notes")));
        QCOMPARE(search.status, 200);
        QVERIFY(search.body.contains("\"6444000001\""));

        const auto hints = get(transport, QUrl(base + QStringLiteral("/WebObjects/MZSearchHints.woa/wa/hints?clientApplication=Software&term=fie")));
        QCOMPARE(hints.status, 200);
        QVERIFY(hints.body.contains("<string>fie notes</string>"));

        const auto lookup = get(transport, QUrl(base + QStringLiteral("/lookup?id=6444000001,6444000002,42&country=us&entity=software")));
        QCOMPARE(lookup.status, 200);
        const auto results = JSONValue::parse(lookup.body);
        QVERIFY(results);
        const auto list = (*results)[QStringLiteral("results")];
        QVERIFY(list && list->array());
        QCOMPARE(list->array()->size(), 2);
        const QString icon = (*list->array()->first()[QStringLiteral("artworkUrl512")]->toString());

        const auto iconBytes = get(transport, QUrl(icon));
        QCOMPARE(iconBytes.status, 200);
        QVERIFY(iconBytes.body.startsWith("BM"));

        const auto page = get(transport, QUrl(base + QStringLiteral("/us/app/id6444000001")));
        QVERIFY(page.body.contains("product-header__subtitle"));
        const auto reviews = get(transport, QUrl(base + QStringLiteral("/us/rss/customerreviews/page=1/id=6444000001/sortby=mostrecent/json")));
        QVERIFY(reviews.body.contains("demo-review-3"));
        QCOMPARE(get(transport, QUrl(base + QStringLiteral("/elsewhere"))).status, 404);
    }
};

QTEST_GUILESS_MAIN(TestDevServiceAppStore)
#include "tst_DevServiceAppStore.moc"
