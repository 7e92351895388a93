/*
 * Scripts a loopback server with canned JSON for sign-in and file uploads, and hands out clients
 * bound to it. The poll helpers only build replies, while scriptSignIn() and acceptUploads()
 * register routes on m_server, so they must run before the client sends its requests.
 */
#include "support/FakeVelmoraService.h"

#include "service/VelmoraAPI.h"

namespace velmora::test {

QString failureText(const VelmoraFailure &failure)
{
    if (failure.isCancelled())
        return QStringLiteral("cancelled");
    if (failure.decodingError())
        return QStringLiteral("decoding");
    // Dereferenced only once cancellation and decoding failures are ruled out.
    const VelmoraError &error = *failure.serviceError();
    switch (error.kind) {
    case VelmoraError::Kind::Http:
        // The status goes in first and the message last, so percent signs in a message stay as
        // they are.
        return QStringLiteral("http %1 %2").arg(error.status).arg(error.message);
    case VelmoraError::Kind::Unreachable:
        return QStringLiteral("unreachable");
    case VelmoraError::Kind::Unauthorized:
        return QStringLiteral("unauthorized");
    case VelmoraError::Kind::TooLarge:
        return QStringLiteral("tooLarge");
    case VelmoraError::Kind::BadResponse:
        return QStringLiteral("badResponse");
    }
    return {};
}

FakeVelmoraService::FakeVelmoraService() = default;

VelmoraAPI FakeVelmoraService::api(std::optional<QString> token)
{
    // Clients send through m_capped, not m_transport directly, which is how capIdleTimeout()
    // reaches them.
    return VelmoraAPI(baseUrl(), std::move(token), m_capped, QStringLiteral("1.0 (1); Test OS 1"));
}

QByteArray FakeVelmoraService::deviceCodeJson(qint64 interval, qint64 expiresIn, bool completeLink) const
{
    const QByteArray page = m_server.url(QStringLiteral("device")).toEncoded();
    QByteArray json = R"({"device_code":"dev-code-1","user_code":"WXYZ-1234","verification_uri":")" + page + '"';
    // Without the complete link the key is left out, not sent as null.
    if (completeLink)
        json += R"(,"verification_uri_complete":")" + page + R"(?code=WXYZ-1234")";
    json += R"(,"expires_in":)" + QByteArray::number(expiresIn) + R"(,"interval":)" + QByteArray::number(interval) + '}';
    return json;
}

FakeReply FakeVelmoraService::pollPending()
{
    return FakeReply::json(R"({"error":"authorization_pending"})", 400);
}

FakeReply FakeVelmoraService::pollSlowDown()
{
    return FakeReply::json(R"({"error":"slow_down"})", 400);
}

FakeReply FakeVelmoraService::pollDenied()
{
    return FakeReply::json(R"({"error":"access_denied"})", 400);
}

FakeReply FakeVelmoraService::pollExpired()
{
    return FakeReply::json(R"({"error":"expired_token"})", 400);
}

FakeReply FakeVelmoraService::pollApproved(const QByteArray &token, const QByteArray &email)
{
    // Token and email are pasted in unescaped, so a quote or backslash in them would break the
    // JSON. The status is the default 200, unlike the 400 of the other poll answers.
    return FakeReply::json(R"({"token":")" + token + R"(","email":")" + email + R"(","device_name":"Test computer"})");
}

void FakeVelmoraService::scriptSignIn(const QByteArray &deviceCode, const QList<FakeReply> &polls)
{
    // Replies queue up, so a second call adds to the earlier script instead of replacing it; clear
    // the routes first for a new start.
    m_server.on("POST", "/api/v1/device/code", FakeReply::json(deviceCode));
    for (const FakeReply &poll : polls)
        m_server.on("POST", "/api/v1/device/token", poll);
}

void FakeVelmoraService::acceptUploads(const QByteArray &storedPath)
{
    // mid(1) drops the leading slash, giving url() the relative form "storage/upload-target".
    const QByteArray target = m_server.url(QString::fromLatin1(kTransferPath).mid(1)).toEncoded();
    m_server.on("POST", "/api/v1/asc/uploads",
        FakeReply::json(R"({"path":")" + storedPath + R"(","upload_url":")" + target + R"("})"));
    m_server.on("PUT", kTransferPath, FakeReply::text({}, 200));
}

} // namespace velmora::test
