#include "DevService.h"

#include "AppStoreConnectRoutes.h"
#include "CheckRoutes.h"
#include "ServiceRoutes.h"
#include "SyncRoutes.h"

#include <QFile>

namespace velmora::dev {

using test::FakeReply;
using test::RecordedRequest;

DevService::DevService(int port, QDir data)
    : m_server(std::make_unique<test::FakeServer>("127.0.0.1", port))
    , m_data(std::move(data))
{
    addSignIn();
    addDocuments();
    addServiceRoutes(*m_server, m_data);
    addAppStoreRoutes(*m_server);
    addSyncRoutes(*m_server);
    addAppStoreConnectRoutes(*m_server);
}

QByteArray DevService::document(const QString &name) const
{
    QFile file(m_data.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return R"({"error":"The development service has no sample for this yet."})";
    return file.readAll();
}

void DevService::addSignIn()
{
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(m_server->port());
    m_server->on("POST", "/api/v1/device/code", [base, polls = m_polls](const RecordedRequest &) {
        polls->store(0);
        return FakeReply::json(R"({"device_code":"dev-device-code","user_code":"VLMR-2026",)"
                               R"("verification_uri":")"
            + base + R"(/device","verification_uri_complete":")" + base
            + R"(/device?code=VLMR-2026","expires_in":900,"interval":1})");
    });
    // The first poll of a sign-in is pending; the next one is approved, as if the user had clicked.
    m_server->on("POST", "/api/v1/device/token", [polls = m_polls](const RecordedRequest &) {
        if (polls->fetch_add(1) == 0)
            return FakeReply::json(R"({"error":"authorization_pending"})", 400);
        return FakeReply::json(R"({"token":"dev-token-demo","email":"demo@velmora.test",)"
                               R"("device_name":"Demo computer","scopes":["mac"]})");
    });
    m_server->on("GET", "/device",
        FakeReply::text("<!doctype html><title>Velmora</title><h1>This computer is signed in.</h1>"
                        "<p>You can go back to Velmora.</p>",
            200, "text/html; charset=utf-8"));
}

void DevService::addDocuments()
{
    // Every file data/<path with "_" for "/">.json answers GET /<path>.
    const auto files = m_data.entryList({ QStringLiteral("*.json") }, QDir::Files);
    for (const QString &file : files) {
        QString path = file.chopped(5);
        path.replace(u'_', u'/');
        const QByteArray body = document(file);
        m_server->on("GET", '/' + path.toUtf8(), FakeReply::json(body));
    }
}

} // namespace velmora::dev
