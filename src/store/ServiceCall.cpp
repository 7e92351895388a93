#include "store/ServiceCall.h"

#include "service/VelmoraAPI.h"

namespace velmora {

namespace {

ViewAnswer answerOf(const VelmoraResult<QByteArray> &result)
{
    if (result)
        return ViewAnswer::ok(*result);
    return ViewAnswer::failed(storeError(result.error()));
}

} // namespace

ServiceCall macViewCall(const QString &appId, const QString &view, const ViewQuery &query)
{
    return [appId, view, query](const ServiceAccess &access, std::stop_token stop) {
        if (!access.transport)
            return ViewAnswer::failed(StoreError { StoreError::Kind::Unreachable, 0, {} });
        const VelmoraAPI api(access.baseURL, access.token, *access.transport, access.clientHeader);
        return answerOf(api.fetchMacView(appId, view, query, stop));
    };
}

ServiceCall serviceDataCall(const QString &path, const ViewQuery &query)
{
    return [path, query](const ServiceAccess &access, std::stop_token stop) {
        if (!access.transport)
            return ViewAnswer::failed(StoreError { StoreError::Kind::Unreachable, 0, {} });
        const VelmoraAPI api(access.baseURL, access.token, *access.transport, access.clientHeader);
        return answerOf(api.fetchData(path, query, stop));
    };
}

} // namespace velmora
