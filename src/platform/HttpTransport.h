#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <stop_token>
#include <utility>

namespace velmora {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Time allowed to open the connection.
    std::chrono::milliseconds connectTimeout { std::chrono::seconds(30) };
    // The transfer fails when no byte moves for this long (a time-out per quiet spell, not in total).
    // libcurl judges the speed over its last six one-second samples, so a silence right after bytes
    // moved ends up to six seconds later than this.
    std::chrono::milliseconds idleTimeout { std::chrono::seconds(60) };
    // Responses larger than this fail with TooLarge instead of filling memory.
    qint64 maxResponseBytes = 64LL * 1024 * 1024;
    bool followRedirects = true;
    // When set (open for reading), the body is read from this file, from its start, in place of `body`.
    QFileDevice *bodyFile = nullptr;
    // When set (open for writing), the body of a 2xx answer is written to this file, emptied first, in
    // place of HttpResponse::body, so that a large download never sits in memory; the size cap still
    // holds. Other answers keep their body in memory.
    QFileDevice *responseFile = nullptr;

    void setHeader(const QByteArray &name, const QByteArray &value);
};

struct HttpResponse
{
    int status = 0;
    // Header names as the peer sent them; header() looks them up without regard to case.
    HttpHeaders headers;
    QByteArray body;
    // The address that answered, after redirects.
    QUrl url;

    QByteArray header(QByteArrayView name) const;
};

struct TransportError
{
    enum class Kind {
        Cancelled, // the stop token was triggered before or during the transfer
        Unreachable, // name lookup, connection or TLS failed
        TimedOut, // connecting took too long, or the transfer went quiet for too long
        TooLarge, // the response passed the request's size cap
        Refused, // the address is not one the transport may use (scheme, host)
        Failed, // anything else: the connection dropped, a malformed answer
    };
    Kind kind = Kind::Failed;
    QString detail; // for logs, never for the user

    bool isCancelled() const { return kind == Kind::Cancelled; }
};

using HttpResult = Expected<HttpResponse, TransportError>;

// Blocking HTTP for worker threads. Implementations are safe to call from several threads at once.
// A request sent with a stop already requested fails with Cancelled without touching the network;
// a stop during the transfer ends it at once.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual HttpResult send(const HttpRequest &request, std::stop_token stop = {}) = 0;
};

} // namespace velmora
