/*
 * Packages a view fetch, a data fetch or an action as a callable to run later on a worker. Each
 * factory copies its arguments into the callable, and the client is built only when it runs, from
 * the ServiceAccess passed in, so one call keeps one address and token throughout.
 */
#include "store/ServiceCall.h"

#include "service/VelmoraAPI.h"

namespace velmora {

namespace {

ViewAnswer answerOf(const VelmoraResult<QByteArray> &result)
{
    if (result)
        return ViewAnswer::ok(*result);
    return ViewAnswer::failed(result.error());
}

// Runs request with a client of the service as access describes it.
template<class Request>
ServiceCall callWithClient(Request request)
{
    return [request = std::move(request)](const ServiceAccess &access, std::stop_token stop) {
        // The transport is dereferenced just below, so a null one is answered as unreachable and
        // request never runs.
        if (!access.transport)
            return ViewAnswer::failed(VelmoraError::unreachable({}));
        const VelmoraAPI api(access.baseURL, access.token, *access.transport, access.clientHeader);
        return answerOf(request(api, stop));
    };
}

} // namespace

ServiceCall macViewCall(const QString &appId, const QString &view, const ViewQuery &query)
{
    return callWithClient([appId, view, query](const VelmoraAPI &api, std::stop_token stop) {
        return api.fetchMacView(appId, view, query, stop);
    });
}

ServiceCall serviceDataCall(const QString &path, const ViewQuery &query)
{
    return callWithClient([path, query](const VelmoraAPI &api, std::stop_token stop) { return api.fetchData(path, query, stop); });
}

ServiceCall macActionCall(const QString &action, const std::optional<QString> &appId, const JSONValue::Object &args)
{
    return callWithClient([action, appId, args](const VelmoraAPI &api, std::stop_token stop) {
        return api.performAction(action, appId, args, stop);
    });
}

} // namespace velmora
