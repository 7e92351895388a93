/*
 * Talks to the service over HTTP: builds each request, sends it and turns the answer into a record
 * or a failure. A plain call runs through call, which makes the address with serviceUrl, sends
 * with exchange and judges the status with checkStatus; decoded then parses the body.
 * pollDeviceToken takes these steps itself, because it reads some refusals as ordinary results.
 * The upload functions differ only in where the bytes come from and share sendToSlot, which makes
 * two exchanges: one with the service for a slot, one with the storage behind it.
 */
#include "service/VelmoraAPI.h"

#include "platform/Loopback.h"

#include "platform/SystemInfo.h"
#include "service/ServiceRequests.h"
#include "service/TextTrim.h"

#include <QJsonObject>

#ifndef VELMORA_SERVICE_URL
// A build can set its own address by defining this macro; it must be a string literal, since
// QStringLiteral below takes nothing else.
#define VELMORA_SERVICE_URL "https://velmora-service.invalid"
#endif

namespace velmora {

using namespace servicerequests;

namespace {

// The members a refused answer may explain itself with. Both are optional, so an object with
// neither still decodes, and errorMessage then falls back to the raw body.
struct ErrorBody
{
    std::optional<QString> error;
    std::optional<QString> message;

    static ErrorBody fromJson(const JsonReader &in)
    {
        ErrorBody body;
        if (!in.expectObject())
            return body;
        body.error = in["error"].optional<QString>();
        body.message = in["message"].optional<QString>();
        return body;
    }
};

// A header value must stay one line whatever the system reports about itself.
QString oneLine(const QString &text)
{
    QString line;
    // Line breaks and other controls are not printable and become spaces, then simplified trims
    // the ends and joins runs of blanks: "A\r\n B" becomes "A B". The test is per UTF-16 unit, so
    // a character outside the basic plane turns into blanks too.
    for (QChar c : text)
        line += c.isPrint() ? c : QChar(u' ');
    return line.simplified();
}

} // namespace

// The transport is borrowed and kept as a pointer, so it must outlive this object and its copies.
VelmoraAPI::VelmoraAPI(QUrl baseUrl, std::optional<QString> token, HttpTransport &transport, QString clientHeader)
    : m_baseUrl(std::move(baseUrl))
    , m_token(std::move(token))
    , m_transport(&transport)
    , m_clientHeader(std::move(clientHeader))
{
}

QUrl VelmoraAPI::defaultBaseUrl()
{
    // Parsed once on first use. The language makes the initialization of a local static
    // thread-safe, so worker threads may call this at the same time.
    static const QUrl url(QStringLiteral(VELMORA_SERVICE_URL));
    return url;
}

QString VelmoraAPI::makeClientHeader(const QString &shortVersion, const QString &build)
{
    return makeClientHeader(shortVersion, build, systemNameAndVersion());
}

QString VelmoraAPI::makeClientHeader(const QString &shortVersion, const QString &build, const QString &system)
{
    // An empty version with build "42" on system "X 1" gives "0 (42); X 1".
    const auto orZero = [](const QString &value) { return value.isEmpty() ? QStringLiteral("0") : value; };
    return oneLine(orZero(shortVersion) + QStringLiteral(" (") + orZero(build) + QStringLiteral("); ") + system);
}

QString VelmoraAPI::errorMessage(const QByteArray &body)
{
    // A body that does not decode, such as an HTML error page, is no failure here: its opening
    // text becomes the message, and an empty body gives an empty one.
    if (auto decoded = decodeJson<ErrorBody>(body)) {
        if (decoded->error)
            return *decoded->error;
        if (decoded->message)
            return *decoded->message;
    }
    // QString::fromUtf8 puts U+FFFD in place of every invalid sequence.
    return firstCharacters(QString::fromUtf8(body), 200);
}

VelmoraResult<QByteArray> VelmoraAPI::call(const QByteArray &method, const QString &path,
    const std::optional<QByteArray> &body, const Query &query, std::stop_token stop, bool authorize) const
{
    // A path that serviceUrl refuses, for example one with a doubled slash, ends the call before
    // anything is sent.
    const auto url = serviceUrl(m_baseUrl, pathSegments(path), query);
    if (!url)
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
    HttpRequest request;
    request.method = method;
    request.url = *url;
    request.idleTimeout = kRequestTimeout;
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Velmora-Client", m_clientHeader.toUtf8());
    if (body) {
        request.body = *body;
        request.setHeader("Content-Type", "application/json");
    }
    // Sign-in passes authorize as false, so a token already held stays out of it. Without a token
    // the header is left out and the request still goes to the service, whose 401 then comes back
    // as unauthorized.
    if (authorize && m_token)
        request.setHeader("Authorization", "Bearer " + m_token->toUtf8());

    auto response = exchange(*m_transport, request, stop);
    if (!response)
        return Unexpected(std::move(response.error()));
    return checkStatus(*response, StatusRules::Plain);
}

VelmoraResult<DeviceCode> VelmoraAPI::requestDeviceCode(const QString &deviceName, std::stop_token stop) const
{
    const QByteArray body = encodeJson(QJsonObject { { QStringLiteral("device_name"), deviceName } });
    return decoded<DeviceCode>(call("POST", QStringLiteral("api/v1/device/code"), body, {}, stop, false));
}

// Does not use call, because checkStatus would turn every 400 into a failure, while here a 400
// with a known word is a normal step of the sign-in. No Authorization header is set, even when a
// token is held. This polls once; repeating and the pause between polls are up to the caller.
VelmoraResult<TokenPoll> VelmoraAPI::pollDeviceToken(const QString &deviceCode, std::stop_token stop) const
{
    const auto url = serviceUrl(m_baseUrl, pathSegments(QStringLiteral("api/v1/device/token")));
    if (!url)
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
    HttpRequest request;
    request.method = "POST";
    request.url = *url;
    request.idleTimeout = kRequestTimeout;
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Velmora-Client", m_clientHeader.toUtf8());
    request.setHeader("Content-Type", "application/json");
    request.body = encodeJson(QJsonObject { { QStringLiteral("device_code"), deviceCode } });

    auto response = exchange(*m_transport, request, stop);
    if (!response)
        return Unexpected(std::move(response.error()));
    if (response->status == 200) {
        auto token = decodeJson<DeviceToken>(response->body);
        if (!token)
            return Unexpected(VelmoraFailure(token.error()));
        return TokenPoll::approved(std::move(*token));
    }
    if (response->status == 400) {
        // The words are the error codes of the OAuth device flow, taken from the body's "error"
        // text: {"error": "slow_down"} gives slowDown. An unknown word stays a failure and is
        // carried as the message of the http error.
        const QString word = errorMessage(response->body);
        if (word == u"authorization_pending")
            return TokenPoll::pending();
        if (word == u"slow_down")
            return TokenPoll::slowDown();
        if (word == u"access_denied")
            return TokenPoll::denied();
        if (word == u"expired_token")
            return TokenPoll::expired();
        return Unexpected(VelmoraFailure(VelmoraError::http(400, word)));
    }
    // Reached for a status other than 200 and 400, so 401, 413 and server errors map as they do in
    // call.
    auto checked = checkStatus(*response, StatusRules::Plain);
    if (!checked)
        return Unexpected(std::move(checked.error()));
    // Only 200 carries a token; another success status is not an answer this flow knows.
    return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
}

VelmoraResult<SyncPlan> VelmoraAPI::ascPlan(std::stop_token stop) const
{
    // The first {} is an absent body, so no Content-Type is sent; the second is an empty query.
    return decoded<SyncPlan>(call("GET", QStringLiteral("api/v1/asc/plan"), {}, {}, stop));
}

VelmoraResult<ReportsResponse> VelmoraAPI::sendASCReports(const QByteArray &body, std::stop_token stop) const
{
    return decoded<ReportsResponse>(call("POST", QStringLiteral("api/v1/asc/reports"), body, {}, stop));
}

VelmoraResult<QString> VelmoraAPI::upload(const QByteArray &gzipBytes, std::stop_token stop) const
{
    HttpRequest transfer;
    transfer.body = gzipBytes;
    return sendToSlot(std::move(transfer), gzipBytes.size(), stop);
}

VelmoraResult<QString> VelmoraAPI::upload(QFileDevice &gzipFile, std::stop_token stop) const
{
    HttpRequest transfer;
    // The request holds just a pointer, so the file must stay open and unchanged until this
    // returns: its size is read now and announced to the service before the bytes are sent.
    transfer.bodyFile = &gzipFile;
    return sendToSlot(std::move(transfer), gzipFile.size(), stop);
}

// Expects a transfer with only its body set and fills in the rest. The slot request is authorized
// and fully checked first, so a refusal there means that no report bytes leave. The slot's path is
// returned only after the storage has accepted the transfer.
VelmoraResult<QString> VelmoraAPI::sendToSlot(HttpRequest transfer, qint64 bytes, std::stop_token stop) const
{
    const QByteArray ask = encodeJson(QJsonObject { { QStringLiteral("bytes"), bytes } });
    auto slot = decoded<UploadSlot>(call("POST", QStringLiteral("api/v1/asc/uploads"), ask, {}, stop));
    if (!slot)
        return Unexpected(std::move(slot.error()));

    // The transfer goes only to an absolute web address, and over https unless the storage is this
    // machine: report data never crosses a network in the clear. Anything else is an answer we cannot use.
    const QUrl target(slot->uploadUrl, QUrl::StrictMode);
    if (!target.isValid() || target.isRelative() || target.host().isEmpty() || !isSecureOrLoopback(target))
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));

    // The upload address is signed by the storage that receives it: it gets the bytes and their
    // type, and none of our headers.
    transfer.method = "PUT";
    transfer.url = target;
    transfer.idleTimeout = kTransferTimeout;
    transfer.setHeader("Content-Type", "application/gzip");

    auto response = exchange(*m_transport, transfer, stop);
    if (!response)
        return Unexpected(std::move(response.error()));
    // This status comes from the storage, not the service, so a 401 must not read as the user
    // being signed out; the Transfer rules report it as a plain http error.
    auto checked = checkStatus(*response, StatusRules::Transfer);
    if (!checked)
        return Unexpected(std::move(checked.error()));
    return slot->path;
}

} // namespace velmora
