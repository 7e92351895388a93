#pragma once

#include "platform/HttpTransport.h"
#include "platform/Json.h"
#include "service/AccountRecords.h"
#include "service/JSONValue.h"
#include "service/SyncRecords.h"
#include "service/VelmoraError.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stop_token>

namespace velmora {

// The client of the Velmora service's REST interface: where the service is, who is signed in and how
// this application introduces itself. A small value built afresh by each user; it keeps nothing between
// calls. Every call is blocking (for worker threads), sends one request, never retries and never logs.
//
// Results: a VelmoraResult<T> holds the answer or a VelmoraFailure, which is exactly one of
//  - a VelmoraError (the service refused, could not be reached, or answered something unusable),
//  - the decoder's JsonError (a 2xx answer that does not decode as the expected record),
//  - cancellation (the stop token was triggered before or during the request).
class VelmoraAPI
{
public:
    using Query = QMap<QString, QString>;

    VelmoraAPI(QUrl baseUrl, std::optional<QString> token, HttpTransport &transport, QString clientHeader);

    // The built-in service address (scheme and host).
    static QUrl defaultBaseUrl();
    // "<short version> (<build>); <system name and version>"; a missing version or build reads "0".
    static QString makeClientHeader(const QString &shortVersion, const QString &build);
    static QString makeClientHeader(const QString &shortVersion, const QString &build, const QString &system);

    const QUrl &baseUrl() const { return m_baseUrl; }
    const std::optional<QString> &token() const { return m_token; }
    const QString &clientHeader() const { return m_clientHeader; }
    HttpTransport &transport() const { return *m_transport; }

    // --- Sign-in (never sends Authorization) ---
    VelmoraResult<DeviceCode> requestDeviceCode(const QString &deviceName, std::stop_token stop = {}) const;
    VelmoraResult<TokenPoll> pollDeviceToken(const QString &deviceCode, std::stop_token stop = {}) const;

    // --- Sync ---
    VelmoraResult<SyncPlan> ascPlan(std::stop_token stop = {}) const;
    // The body is the caller's JSON, sent byte for byte.
    VelmoraResult<ReportsResponse> sendASCReports(const QByteArray &body, std::stop_token stop = {}) const;
    // Asks for an upload slot, then PUTs the gzip bytes to the address it names; returns the slot's path.
    VelmoraResult<QString> upload(const QByteArray &gzipBytes, std::stop_token stop = {}) const;
    // The same for gzip bytes in an open file, read as they are sent rather than held in memory.
    VelmoraResult<QString> upload(QFileDevice &gzipFile, std::stop_token stop = {}) const;

    // --- Checks: the answer records belong to the checkers, which name the type to decode. ---
    template<class Plan>
    VelmoraResult<Plan> ranksPlan(const QString &day, std::stop_token stop = {}) const
    {
        return decoded<Plan>(call("GET", QStringLiteral("api/v1/ranks/plan"), {}, { { QStringLiteral("day"), day } }, stop));
    }
    template<class Response>
    VelmoraResult<Response> sendRanks(const QByteArray &body, std::stop_token stop = {}) const
    {
        return decoded<Response>(call("POST", QStringLiteral("api/v1/ranks"), body, {}, stop));
    }
    template<class Plan>
    VelmoraResult<Plan> suggestionsPlan(std::stop_token stop = {}) const
    {
        return decoded<Plan>(call("GET", QStringLiteral("api/v1/suggestions/plan"), {}, {}, stop));
    }
    template<class Response>
    VelmoraResult<Response> sendSuggestions(const QByteArray &body, std::stop_token stop = {}) const
    {
        return decoded<Response>(call("POST", QStringLiteral("api/v1/suggestions"), body, {}, stop));
    }
    template<class Plan>
    VelmoraResult<Plan> lookupsPlan(std::stop_token stop = {}) const
    {
        return decoded<Plan>(call("GET", QStringLiteral("api/v1/lookups/plan"), {}, {}, stop));
    }
    template<class Response>
    VelmoraResult<Response> sendLookups(const QByteArray &body, std::stop_token stop = {}) const
    {
        return decoded<Response>(call("POST", QStringLiteral("api/v1/lookups"), body, {}, stop));
    }

    // --- Mac views and named actions (401 is unauthorized; every other refusal, 413 too, is http) ---
    // GET of a path below the base address ("api/v1/mac/overview"); query items go out sorted by key.
    // Returns the body bytes untouched.
    VelmoraResult<QByteArray> fetchData(const QString &path, const Query &query = {}, std::stop_token stop = {}) const;
    // GET "api/v1/mac/apps/<app id>/<view>", the id and the view each encoded as one path segment.
    VelmoraResult<QByteArray> fetchMacView(const QString &appId, const QString &view, const Query &query = {},
        std::stop_token stop = {}) const;
    // POST of {"action", "args", and "appId" when given} to "api/v1/mac/actions". Returns the JSON text
    // of the answer's "data" member, or "null" when the answer has none.
    VelmoraResult<QByteArray> performAction(const QString &action, const std::optional<QString> &appId,
        const JSONValue::Object &args = {}, std::stop_token stop = {}) const;

    // The service's message in a refused answer's body: its "error" text (even when empty), else its
    // "message" text, else the first 200 characters of the body read as UTF-8.
    static QString errorMessage(const QByteArray &body);

    static constexpr std::chrono::seconds kRequestTimeout { 120 };
    static constexpr std::chrono::seconds kViewTimeout { 60 };
    static constexpr std::chrono::seconds kActionTimeout { 90 };
    static constexpr std::chrono::seconds kTransferTimeout { 300 };

private:
    // A plain call: built, sent, status-checked (2xx, else 401/413/http); returns the body.
    VelmoraResult<QByteArray> call(const QByteArray &method, const QString &path,
        const std::optional<QByteArray> &body, const Query &query, std::stop_token stop, bool authorize = true) const;
    // Asks for a slot of `bytes` and PUTs the transfer's body (bytes or file) to it.
    VelmoraResult<QString> sendToSlot(HttpRequest transfer, qint64 bytes, std::stop_token stop) const;

    template<class T>
    static VelmoraResult<T> decoded(VelmoraResult<QByteArray> body)
    {
        if (!body)
            return Unexpected(std::move(body.error()));
        auto value = decodeJson<T>(*body);
        if (!value)
            return Unexpected(VelmoraFailure(value.error()));
        return std::move(*value);
    }

    QUrl m_baseUrl;
    std::optional<QString> m_token;
    HttpTransport *m_transport;
    QString m_clientHeader;
};

} // namespace velmora
