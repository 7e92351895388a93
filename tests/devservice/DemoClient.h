#pragma once

#include "DevService.h"
#include "platform/CurlTransport.h"
#include "platform/HttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::test {

// The development service on a free port, asked as the client asks it.
struct DemoClient
{
    dev::DevService service { 0 };
    CurlTransport transport;

    // What the service sends for a path (and query), as the client receives it; an empty answer when
    // the request fails.
    HttpResponse get(const QString &pathAndQuery)
    {
        HttpRequest request;
        request.url = service.server().url(pathAndQuery);
        return transport.send(request).valueOr(HttpResponse {});
    }
    QJsonObject getJson(const QString &pathAndQuery) { return QJsonDocument::fromJson(get(pathAndQuery).body).object(); }
    // One app's view: "api/v1/mac/apps/<id>/<view>[?query]".
    HttpResponse view(const QString &appId, const QString &view, const QString &query = {})
    {
        return get(QStringLiteral("api/v1/mac/apps/") + appId + u'/' + view + (query.isEmpty() ? QString() : u'?' + query));
    }

    // An action, as the app posts it.
    HttpResponse act(const QJsonObject &body)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = service.server().url(QStringLiteral("api/v1/mac/actions"));
        request.setHeader("Content-Type", "application/json");
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        return transport.send(request).valueOr(HttpResponse {});
    }
};

} // namespace velmora::test
