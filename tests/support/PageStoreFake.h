#pragma once

#include "pages/PageRegistry.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/TestStore.h"

#include <QTemporaryDir>

#include <memory>

namespace velmora::test {

// The application's store against a scripted fake of the service, on a fake clock, and the page under
// test made over it. Tests script the page's view on `fake` before making the page.
struct PageStoreFake
{
    FakeServer fake;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock.get());
    QTemporaryDir data;
    MemorySettings settings;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<Page> page;

    // The store, made now; the service answers the overview with `overview`.
    MainStore &makeStore(const QByteArray &overview = R"({"apps":[]})")
    {
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(overview));
        store = makeTestStore(fake.url(), data.path(), TestStoreOptions { .clock = clock, .sleeper = sleeper });
        return *store;
    }

    // A page context with a new store and no hooks: a test adds the ones it records.
    PageContext pageContext()
    {
        PageContext context;
        context.store = &makeStore();
        return context;
    }

    // The section of the apps; All apps when there are several.
    static PageTarget target(AppSection section, const QList<TrackedApp> &apps)
    {
        PageTarget target;
        target.section = section;
        target.apps = apps;
        target.allApps = apps.size() > 1;
        return target;
    }

    // Keeps the page and shows it at `size`.
    Page &show(Page *made, QSize size = QSize(1200, 900))
    {
        page.reset(made);
        page->resize(size);
        page->show();
        return *page;
    }

    // The page the registry makes for the section of the apps, on a new store.
    Page &make(AppSection section, const QList<TrackedApp> &apps, const PageFeed &feed = {})
    {
        return show(makePage(pageContext(), target(section, apps), feed));
    }

    template<class P> P &shown() const { return *static_cast<P *>(page.get()); }
};

} // namespace velmora::test
