#pragma once

#include "platform/CurlTransport.h"
#include "service/VelmoraAPI.h"
#include "support/FakeServer.h"
#include "support/IdleCapTransport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace velmora::test {

// A failure in a form that test tables compare: "cancelled", "decoding", "unauthorized", "tooLarge",
// "badResponse", "unreachable", or "http <status> <message>".
QString failureText(const VelmoraFailure &failure);

template<class T>
QString outcomeText(const VelmoraResult<T> &result)
{
    return result ? QStringLiteral("ok") : failureText(result.error());
}

// A scripted Velmora service on loopback, with a real transport and clients bound to it. Routes are
// scripted per test through server(); the helpers below cover the answers most tests need.
class FakeVelmoraService
{
public:
    static constexpr const char *kToken = "test-token";

    FakeVelmoraService();

    FakeServer &server() { return m_server; }
    const FakeServer &server() const { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    CurlTransport &transport() { return m_transport; }
    // Cuts the idle time-out of every request of the clients api() makes (zero: theirs as they are).
    void capIdleTimeout(std::chrono::milliseconds cap) { m_capped.setCap(cap); }
    // A client of this service (signed in with kToken unless told otherwise).
    VelmoraAPI api(std::optional<QString> token = QString::fromLatin1(kToken));
    VelmoraAPI signedOutApi() { return api(std::nullopt); }

    // --- Sign-in answers ---
    // A device-code answer whose link points at this service.
    QByteArray deviceCodeJson(qint64 interval = 5, qint64 expiresIn = 900, bool completeLink = true) const;
    static FakeReply pollPending();
    static FakeReply pollSlowDown();
    static FakeReply pollDenied();
    static FakeReply pollExpired();
    static FakeReply pollApproved(const QByteArray &token = "approved-token", const QByteArray &email = "ann@example.com");
    // The code answer, then the polls in order (the last one repeats).
    void scriptSignIn(const QByteArray &deviceCode, const QList<FakeReply> &polls);

    // --- Large-file uploads ---
    // Answers upload slot requests with the given stored path and an address on this server, and takes
    // every PUT there. transfers() lists the PUTs received.
    void acceptUploads(const QByteArray &storedPath = "uploads/file-1.json.gz");
    QList<RecordedRequest> transfers() const { return m_server.requests("PUT", kTransferPath); }
    static constexpr const char *kTransferPath = "/storage/upload-target";

private:
    FakeServer m_server;
    CurlTransport m_transport;
    IdleCapTransport m_capped { m_transport };
};

} // namespace velmora::test
