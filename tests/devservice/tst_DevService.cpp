/*
 * Starts the development service and talks to it over real HTTP, checking that device sign-in and
 * the overview document answer as a client needs. Each test builds its own service, so the sign-in
 * state left by one cannot reach the other. Replies are parsed with the client's JSON code, which
 * also proves that they are well formed.
 */
#include "DevService.h"
#include "platform/CurlTransport.h"
#include "platform/Json.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class TestDevService : public QObject
{
    Q_OBJECT

private:
    HttpResponse post(dev::DevService &service, const QString &path, const QByteArray &body)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = service.server().url(path);
        request.setHeader("Content-Type", "application/json");
        request.body = body;
        // Unwraps the transport's result for the callers. An HTTP error status is still a
        // response, which is how the 400 of a pending sign-in can be compared below.
        return *CurlTransport().send(request);
    }

private Q_SLOTS:
    void signInApprovesAfterOnePendingPoll()
    {
        dev::DevService service(0);
        QVERIFY(service.isListening());

        const auto code = post(service, QStringLiteral("api/v1/device/code"), R"({"device_name":"Test"})");
        QCOMPARE(code.status, 200);
        const auto codeJson = parseJson(code.body);
        QVERIFY(codeJson.hasValue());
        QVERIFY(!JsonReader(*codeJson)["device_code"].required<QString>().isEmpty());
        QCOMPARE(JsonReader(*codeJson)["interval"].required<qint64>(), 1);

        // The same body is posted twice and only the service's memory of the first poll changes
        // the answer: 400 with authorization_pending, then 200 with a token. An extra poll before
        // this one would break the order.
        const auto first = post(service, QStringLiteral("api/v1/device/token"), R"({"device_code":"dev-device-code"})");
        QCOMPARE(first.status, 400);
        QVERIFY(first.body.contains("authorization_pending"));
        const auto second = post(service, QStringLiteral("api/v1/device/token"), R"({"device_code":"dev-device-code"})");
        QCOMPARE(second.status, 200);
        QVERIFY(!JsonReader(*parseJson(second.body))["token"].required<QString>().isEmpty());
    }

    void servesSampleDocuments()
    {
        dev::DevService service(0);
        HttpRequest request;
        request.url = service.server().url(QStringLiteral("api/v1/mac/overview"));
        const auto overview = CurlTransport().send(request);
        QCOMPARE(overview->status, 200);
        QVERIFY(parseJson(overview->body).hasValue());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevService)
#include "tst_DevService.moc"
