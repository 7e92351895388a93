#pragma once

#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/FakeVelmoraService.h"

#include <QTemporaryDir>

#include <memory>

namespace velmora::test {

// The application's store signed in to the loopback fake of the service.
struct RecommendationsStore
{
    FakeVelmoraService service;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;

    RecommendationsStore()
    {
        service.server().on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        StoreContext context;
        const QUrl base = service.baseUrl();
        context.baseURL = [base] { return base; };
        context.token = [] { return std::optional<QString>(QString::fromLatin1(FakeVelmoraService::kToken)); };
        context.sentDataAt = [] { return std::optional<QDateTime>(); };
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("1.0 (1); Test");
        context.dashboards = overview::overviewDashboardCodec();
        store = std::make_unique<MainStore>(std::move(context));
    }

    FakeServer &server() { return service.server(); }
    QList<RecordedRequest> actions() const { return service.server().requests("POST", "/api/v1/mac/actions"); }
};

} // namespace velmora::test
