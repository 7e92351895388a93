#pragma once

#include "platform/HttpTransport.h"
#include "service/JSONValue.h"
#include "store/StoreError.h"
#include "store/ViewKeys.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace velmora {

// The answer of one view fetch: the bytes, or why there are none.
struct ViewAnswer
{
    QByteArray data;
    std::optional<VelmoraFailure> error;

    explicit operator bool() const { return !error; }
    static ViewAnswer ok(QByteArray bytes) { return { std::move(bytes), std::nullopt }; }
    static ViewAnswer failed(VelmoraFailure e) { return { {}, std::move(e) }; }
};

// A named action's answer: the JSON text of the service's "data" ("null" when it sent none), or why
// the action failed (actionErrorMessage gives the sentence to show).
using ActionAnswer = ViewAnswer;

// The service as it was when a fetch started: taken on the main thread, used on a worker, so an
// identity change while the request runs cannot mix accounts.
struct ServiceAccess
{
    QUrl baseURL;
    std::optional<QString> token;
    std::shared_ptr<HttpTransport> transport;
    QString clientHeader;
};

// A blocking request on a worker thread; stops promptly when the token is triggered.
using ServiceCall = std::function<ViewAnswer(const ServiceAccess &, std::stop_token)>;

// GET "api/v1/mac/apps/<appId>/<view>" with the query.
ServiceCall macViewCall(const QString &appId, const QString &view, const ViewQuery &query);
// GET of a service path ("api/v1/mac/overview") with the query.
ServiceCall serviceDataCall(const QString &path, const ViewQuery &query);
// POST of the named action to "api/v1/mac/actions".
ServiceCall macActionCall(const QString &action, const std::optional<QString> &appId, const JSONValue::Object &args);

} // namespace velmora
