/*
 * Joins a store to a loopback service using the token that the service defines, and exposes the
 * server for scripting and for reading back posted actions.
 */
#pragma once

#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/FakeVelmoraService.h"
#include "support/TestStore.h"

#include <QTemporaryDir>

#include <memory>

namespace velmora::test {

// The application's store signed in to the loopback fake of the service.
struct RecommendationsStore
{
    FakeVelmoraService service;
    QTemporaryDir data;
    // Declared after the service and the folder, so it is destroyed before them.
    std::unique_ptr<MainStore> store;

    RecommendationsStore()
    {
        // Scripted before the store exists, so an overview load finds an account without apps.
        service.server().on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        store = makeTestStore(service.baseUrl(), data.path(), TestStoreOptions { .token = QString::fromLatin1(FakeVelmoraService::kToken) });
    }

    FakeServer &server() { return service.server(); }
    QList<RecordedRequest> actions() const { return service.server().requests("POST", "/api/v1/mac/actions"); }
};

} // namespace velmora::test
