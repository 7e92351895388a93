#pragma once
// The real window, over a view store and an app state that talk to a loopback fake of the service.

#include "app/AppState.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/LockedSecretStore.h"
#include "support/TestStore.h"
#include "window/MainWindowView.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

// The test adds its routes to `fake`, then calls open(). Every settings overlay the window asks for is
// recorded in `presented`.
struct LoopbackWindow
{
    FakeServer fake;
    QTemporaryDir data;
    LockedSecretStore secrets; // open unless a test locks it
    MemorySettings settings;
    CurlTransport transport;
    FakeClock clock;
    FakeSleeper sleeper { &clock };
    std::unique_ptr<MainStore> store;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindowView> view;
    QList<bool> presented;

    // The store, the state and a 1180 by 760 window on them, with pages from `makePage` (none: the real ones).
    void open(PageMaker makePage = {})
    {
        settings.setValue(SettingKey::baseURL, fake.url().toString());
        store = makeTestStore(fake.url(), data.path());
        AppState::Config config {
            secrets, settings, transport, clock, sleeper, QStringLiteral("1.0 (1); Test"), [] {}, nullptr, fake.url(), {}, {}, {}, {},
        };
        state = std::make_unique<AppState>(std::move(config));
        view = std::make_unique<MainWindowView>(*state, *store, settings, [this](bool shown) { presented.append(shown); },
                                                nullptr, std::move(makePage));
        view->resize(1180, 760);
    }

    ~LoopbackWindow()
    {
        // Let the store's own load chains settle: it must not be destroyed in the middle of one.
        view.reset();
        if (store)
            (void)QTest::qWaitFor([this] { return !store->loadingApps(); }, 5000);
        QTest::qWait(100);
    }

    // Shows the window and waits for the overview and at least `apps` apps.
    bool showAndLoad(qsizetype apps = 1)
    {
        view->show();
        const bool loaded
            = QTest::qWaitFor([this, apps] { return store->overview().has_value() && store->apps().size() >= apps; }, 10000);
        if (!loaded)
            qWarning() << "requests" << fake.requests().size() << "apps" << store->apps().size() << "error"
                       << store->appsError().value_or(QString());
        return loaded;
    }
};

} // namespace velmora::test
