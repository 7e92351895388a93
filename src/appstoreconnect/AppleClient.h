#pragma once

#include "appstoreconnect/AppleCredentials.h"
#include "appstoreconnect/AppleError.h"
#include "appstoreconnect/AppleResources.h"
#include "appstoreconnect/AppleTokenCache.h"
#include "platform/Clock.h"
#include "platform/HttpTransport.h"
#include "platform/Sleeper.h"
#include "service/JSONValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

namespace velmora {

// How one job talks to App Store Connect.
struct AppleClientSettings
{
    // Least time between the starts of two attempts.
    std::chrono::milliseconds pacing { 500 };
    // Repeats of one request after a 429, a 5xx or a transport failure.
    int maxRetries = 4;
    // The API's root; version-1 resources live under "<root>v1". The bearer token goes only to this
    // scheme, host and port, and only over https (or http to a loopback host, for local fakes).
    QUrl apiRoot = defaultApiRoot();

    static QUrl defaultApiRoot() { return QUrl(QStringLiteral("https://api.appstoreconnect.apple.com/")); }
    static AppleClientSettings forSync() { return { std::chrono::milliseconds(500), 4 }; }
    static AppleClientSettings forKeyCheck() { return { std::chrono::milliseconds(300), 1 }; }
    static AppleClientSettings forABTests() { return { std::chrono::milliseconds(200), 2 }; }
};

// A uniform random whole number from 0 to bound - 1, for the jitter of the backoff.
using RandomBelow = std::function<int(int bound)>;
RandomBelow defaultRandomBelow();

using QueryItems = QList<std::pair<QString, QString>>;

// The one way to App Store Connect: one request at a time, paced, with the bearer token, retried on
// 429, 5xx and transport failures. A worker: every call blocks and must run on a worker thread; a call
// ends at once as Cancelled when its stop token is triggered. One client per job, used from one
// thread at a time.
class AppleClient final
{
public:
    AppleClient(AppleCredentials credentials, HttpTransport &transport, Sleeper &sleeper, const Clock &clock,
        AppleClientSettings settings, RandomBelow random = defaultRandomBelow());

    const AppleClientSettings &settings() const { return m_settings; }

    // The request core. The answer comes back whatever its status once the retries are used up; the
    // caller judges it. With `authorized`, the request must go to the API's own host.
    AppleResult<HttpResponse> send(HttpRequest request, bool authorized, std::stop_token stop = {});

    // GET or POST of a path under the version-1 address (or of an absolute "http…" address, used as it
    // is) with the JSON headers; any status outside 200–299 fails as AppleError with Apple's detail.
    AppleResult<QByteArray> getData(const QString &path, const QByteArray &method = "GET",
        const std::optional<QByteArray> &body = std::nullopt, std::stop_token stop = {});

    // The address getData uses for a path.
    QUrl resolve(const QString &path) const;
    // Whether the bearer token may be sent to this address.
    bool mayAuthorize(const QUrl &url) const;
    // The AppleError for an answer outside 200–299.
    static AppleError errorFor(const HttpResponse &response);

    // The wait before repeating an attempt that got a 429 or 5xx: a positive "Retry-After" number of
    // seconds (capped at 120), else the backoff.
    static std::chrono::milliseconds retryDelay(
        int attempt, const std::optional<QByteArray> &retryAfter, const RandomBelow &random);
    // min(2^(attempt - 1), 60) seconds plus 0–499 ms of jitter.
    static std::chrono::milliseconds backoff(int attempt, const RandomBelow &random);

    // Resources.
    AppleResult<JSONValue> getJSON(const QString &path, std::stop_token stop = {});
    // Every page's "data" elements of a relative path, 200 a page, at most 100 pages.
    AppleResult<QList<JSONValue>> getAll(
        const QString &path, const QueryItems &items = {}, std::stop_token stop = {});
    AppleResult<QList<ASCApp>> apps(std::stop_token stop = {});
    AppleResult<SalesReportAnswer> salesReport(const QString &vendorNumber, const QString &reportDate,
        SalesReportKind kind, std::stop_token stop = {});
    AppleResult<QList<ReportRequest>> reportRequests(qint64 appId, bool ongoing, std::stop_token stop = {});
    AppleResult<Done> createReportRequest(qint64 appId, bool ongoing, std::stop_token stop = {});
    AppleResult<QList<NamedResource>> reports(
        const QString &requestId, const QString &category, std::stop_token stop = {});
    AppleResult<QList<ReportInstanceRef>> instances(
        const QString &reportId, const QString &granularity, std::stop_token stop = {});
    // The segments' download addresses (pre-signed: fetch them with send(…, false, …)).
    AppleResult<QStringList> segments(const QString &instanceId, std::stop_token stop = {});

private:
    AppleResult<QByteArray> fetch(const QUrl &url, const QByteArray &method,
        const std::optional<QByteArray> &body, std::stop_token stop);

    AppleTokenCache m_tokens;
    HttpTransport &m_transport;
    Sleeper &m_sleeper;
    const Clock &m_clock;
    AppleClientSettings m_settings;
    RandomBelow m_random;
    std::optional<std::chrono::steady_clock::time_point> m_lastCall;
};

} // namespace velmora
