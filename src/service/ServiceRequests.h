#pragma once

#include "platform/HttpTransport.h"
#include "service/VelmoraError.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stop_token>

// The request plumbing VelmoraAPI's calls share: addresses, the transport step and the status checks.
namespace velmora::servicerequests {

// The base address with each segment appended percent-encoded as one path segment (so "/", "?" or "#"
// inside a segment cannot change the address), then the query items sorted by key. An empty, "." or
// ".." segment would step out of the intended path and gives nothing.
std::optional<QUrl> serviceUrl(const QUrl &base, const QStringList &segments, const QMap<QString, QString> &query = {});

// Splits "api/v1/mac/overview" into its segments for serviceUrl.
QStringList pathSegments(const QString &path);

// One exchange with the transport: a stop is cancellation, every other transport failure is
// unreachable, and an answer without an HTTP status is a bad response.
VelmoraResult<HttpResponse> exchange(HttpTransport &transport, const HttpRequest &request, std::stop_token stop);

enum class StatusRules {
    Plain, // 2xx passes; 401 unauthorized; 413 too large; anything else http
    ViewsAndActions, // 2xx passes; 401 unauthorized; anything else (413 too) http
    Transfer, // 2xx passes; anything else http
};
VelmoraResult<QByteArray> checkStatus(const HttpResponse &response, StatusRules rules);

} // namespace velmora::servicerequests
