// The calls that serve the main window: view fetches and named actions. They build their own requests
// (shorter time-outs than the plain calls) and have their own status rules: no "too large" case.
#include "service/ServiceRequests.h"
#include "service/VelmoraAPI.h"

namespace velmora {

using namespace servicerequests;

namespace {

struct Wrapped
{
    std::optional<JSONValue> data;

    static Wrapped fromJson(const JsonReader &in)
    {
        Wrapped wrapped;
        if (!in.expectObject())
            return wrapped;
        wrapped.data = in["data"].optional<JSONValue>();
        return wrapped;
    }
};

} // namespace

VelmoraResult<QByteArray> VelmoraAPI::fetchData(const QString &path, const Query &query, std::stop_token stop) const
{
    const auto url = serviceUrl(m_baseUrl, pathSegments(path), query);
    if (!url)
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
    HttpRequest request;
    request.url = *url;
    request.idleTimeout = kViewTimeout;
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Velmora-Client", m_clientHeader.toUtf8());
    if (m_token)
        request.setHeader("Authorization", "Bearer " + m_token->toUtf8());

    auto response = exchange(*m_transport, request, stop);
    if (!response)
        return Unexpected(std::move(response.error()));
    return checkStatus(*response, StatusRules::ViewsAndActions);
}

VelmoraResult<QByteArray> VelmoraAPI::fetchMacView(const QString &appId, const QString &view, const Query &query,
    std::stop_token stop) const
{
    // The id and the view name come from service answers: each stays one segment, so neither can
    // reach another path of the service.
    const auto url = serviceUrl(m_baseUrl,
        { QStringLiteral("api"), QStringLiteral("v1"), QStringLiteral("mac"), QStringLiteral("apps"), appId, view }, query);
    if (!url)
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
    HttpRequest request;
    request.url = *url;
    request.idleTimeout = kViewTimeout;
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Velmora-Client", m_clientHeader.toUtf8());
    if (m_token)
        request.setHeader("Authorization", "Bearer " + m_token->toUtf8());

    auto response = exchange(*m_transport, request, stop);
    if (!response)
        return Unexpected(std::move(response.error()));
    return checkStatus(*response, StatusRules::ViewsAndActions);
}

VelmoraResult<QByteArray> VelmoraAPI::performAction(const QString &action, const std::optional<QString> &appId,
    const JSONValue::Object &args, std::stop_token stop) const
{
    const auto url = serviceUrl(m_baseUrl, pathSegments(QStringLiteral("api/v1/mac/actions")));
    if (!url)
        return Unexpected(VelmoraFailure(VelmoraError::badResponse()));
    JSONValue::Object body {
        { QStringLiteral("action"), JSONValue(action) },
        { QStringLiteral("args"), JSONValue(args) },
    };
    if (appId)
        body.insert(QStringLiteral("appId"), JSONValue(*appId));

    HttpRequest request;
    request.method = "POST";
    request.url = *url;
    request.idleTimeout = kActionTimeout;
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Velmora-Client", m_clientHeader.toUtf8());
    if (m_token)
        request.setHeader("Authorization", "Bearer " + m_token->toUtf8());
    request.body = JSONValue(std::move(body)).toJson();

    auto response = exchange(*m_transport, request, stop);
    if (!response)
        return Unexpected(std::move(response.error()));
    auto checked = checkStatus(*response, StatusRules::ViewsAndActions);
    if (!checked)
        return Unexpected(std::move(checked.error()));
    // An answer without usable "data" (empty, not JSON, not an object, null) reads as null.
    const auto wrapped = decodeJson<Wrapped>(*checked);
    if (!wrapped || !wrapped->data)
        return QByteArray("null");
    return wrapped->data->toJson();
}

} // namespace velmora
