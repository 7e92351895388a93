/*
 * Sets up the loopback server with every route of the demo service and scripts the device sign-in
 * itself. One account state is shared with the service and sync routes, so what an action changes
 * shows up in later views and plans.
 */
#include "DevService.h"

#include "AppStoreConnectRoutes.h"
#include "CheckRoutes.h"
#include "ServiceRoutes.h"
#include "SyncRoutes.h"


namespace velmora::dev {

using test::FakeReply;
using test::RecordedRequest;

// The server must come before the state, whose base address is made from the port the server
// reports.
DevService::DevService(int port)
    : m_server(std::make_unique<test::FakeServer>("127.0.0.1", port))
    , m_state(std::make_shared<DemoState>(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port())))
{
    addSignIn();
    addServiceRoutes(*m_server, m_state);
    addAppStoreRoutes(*m_server);
    addSyncRoutes(*m_server, m_state);
    addAppStoreConnectRoutes(*m_server);
}

void DevService::addSignIn()
{
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(m_server->port());
    m_server->on("POST", "/api/v1/device/code", [base, polls = m_polls](const RecordedRequest &) {
        // Starts the count again, so that a second sign-in is also pending once before it is
        // approved.
        polls->store(0);
        return FakeReply::json(R"({"device_code":"dev-device-code","user_code":"VLMR-2026",)"
                               R"("verification_uri":")"
            + base + R"(/device","verification_uri_complete":")" + base
            + R"(/device?code=VLMR-2026","expires_in":900,"interval":1})");
    });
    // The first poll of a sign-in is pending; the next one is approved, as if the user had clicked.
    m_server->on("POST", "/api/v1/device/token", [polls = m_polls](const RecordedRequest &) {
        // fetch_add returns the count before adding: the first poll sees 0 and gets a 400, the
        // second sees 1 and gets the token, as do later ones.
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

} // namespace velmora::dev
