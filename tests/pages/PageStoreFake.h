/*
 * Wires a store to a loopback server, a fake clock and a fake sleeper, then has the page registry
 * build a page on top of it and shows that page. make() does this in one go: it scripts an empty
 * overview answer, fills the store's context, creates the store and passes it to the page by raw
 * pointer.
 */
#pragma once

#include "pages/PageRegistry.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"

#include <QTemporaryDir>

#include <memory>

namespace velmora::test {

// A page made by the registry over the application's store against a scripted fake of the service.
struct PageStoreFake
{
    FakeServer fake;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // The sleeper is built from the clock's raw pointer, so the clock has to be declared first.
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock.get());
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    // Members are destroyed in reverse order, so the page goes before the store it was given, and
    // the store before the server and folder.
    std::unique_ptr<Page> page;

    Page &make(AppSection section, const QList<TrackedApp> &apps)
    {
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        StoreContext context;
        // The lambda captures this fixture, which must therefore stay in place as long as the
        // store may ask for the address.
        context.baseURL = [this] { return fake.url(); };
        context.token = [] { return std::optional<QString>(QStringLiteral("token-1")); };
        context.sentDataAt = [] { return std::optional<QDateTime>(); };
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("1.0 (1); Test");
        context.dashboards = overview::overviewDashboardCodec();
        context.clock = clock;
        context.sleeper = sleeper;
        store = std::make_unique<MainStore>(std::move(context));
        PageContext pageContext;
        pageContext.store = store.get();
        PageTarget target;
        target.section = section;
        target.apps = apps;
        // One app, or none, gives a single-app target; two or more give the all-apps one.
        target.allApps = apps.size() > 1;
        page.reset(makePage(pageContext, target, PageFeed{}));
        page->resize(1200, 900);
        page->show();
        return *page;
    }
};

} // namespace velmora::test
