/*
 * Builds request addresses, runs one exchange over the transport and sorts the answer's status
 * into a body or a failure. A path is split by pathSegments and handed to serviceUrl; the request
 * made for that address goes through exchange, and its response through checkStatus. No state is
 * kept between calls. For the text of a refused answer checkStatus calls back into
 * VelmoraAPI::errorMessage.
 */
#include "service/ServiceRequests.h"

#include "service/VelmoraAPI.h"

namespace velmora::servicerequests {

namespace {

QString unreachableText(const TransportError &error)
{
    // With no default label, a compiler can warn when a new kind is added without a case here.
    switch (error.kind) {
    case TransportError::Kind::Unreachable:
        return QStringLiteral("Could not connect to the server.");
    case TransportError::Kind::TimedOut:
        return QStringLiteral("The request timed out.");
    case TransportError::Kind::TooLarge:
        return QStringLiteral("The answer was too large.");
    case TransportError::Kind::Refused:
        return QStringLiteral("The address is not supported.");
    case TransportError::Kind::Cancelled:
    case TransportError::Kind::Failed:
        break;
    }
    return QStringLiteral("The network connection was lost.");
}

} // namespace

QStringList pathSegments(const QString &path)
{
    // Empty parts are kept, so a leading, trailing or doubled slash yields an empty segment, which
    // serviceUrl rejects: "/api" splits into "" and "api".
    return path.split(u'/');
}

std::optional<QUrl> serviceUrl(const QUrl &base, const QStringList &segments, const QMap<QString, QString> &query)
{
    // The base's query and fragment are dropped for good; its path is taken off only to be put
    // back below in encoded form, with the segments behind it.
    QByteArray encoded = base.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    QByteArray path = base.path(QUrl::FullyEncoded).toUtf8();
    // Each segment brings its own slash, so the base must not end in one: "/v/" and the segment
    // "api" give "/v/api".
    while (path.endsWith('/'))
        path.chop(1);
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return std::nullopt;
        path += '/' + QUrl::toPercentEncoding(segment);
    }
    encoded += path;
    if (!query.isEmpty()) {
        QByteArray items;
        for (auto it = query.cbegin(); it != query.cend(); ++it) {
            if (!items.isEmpty())
                items += '&';
            items += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());
        }
        encoded += '?' + items;
    }
    // Everything is percent-encoded by now, so strict parsing can refuse a malformed address
    // instead of repairing it.
    QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

VelmoraResult<HttpResponse> exchange(HttpTransport &transport, const HttpRequest &request, std::stop_token stop)
{
    HttpResult result = transport.send(request, stop);
    if (!result) {
        // Once a stop was requested, a failure counts as cancellation whatever kind the transport
        // reports.
        if (result.error().isCancelled() || stop.stop_requested())
            return Unexpected(VelmoraFailure::cancelled());
        return Unexpected(VelmoraFailure(VelmoraError::unreachable(unreachableText(result.error()))));
    }
    if (result->status < 100 || result->status > 999)
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
    return std::move(*result);
}

VelmoraResult<QByteArray> checkStatus(const HttpResponse &response, StatusRules rules)
{
    const int status = response.status;
    if (status >= 200 && status <= 299)
        return response.body;
    if (rules != StatusRules::Transfer) {
        if (status == 401)
            return Unexpected(VelmoraFailure(VelmoraError::unauthorized()));
        // Under ViewsAndActions a 413 falls through to the http failure below, which keeps the
        // service's own message.
        if (status == 413 && rules == StatusRules::Plain)
            return Unexpected(VelmoraFailure(VelmoraError::tooLarge()));
    }
    return Unexpected(VelmoraFailure(VelmoraError::http(status, VelmoraAPI::errorMessage(response.body))));
}

} // namespace velmora::servicerequests
