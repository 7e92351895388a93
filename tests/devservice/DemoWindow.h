#pragma once
// The real window, 1180 by 780, on the development service's demo account, as a new user's first
// launch shows it.

#include "DevService.h"
#include "app/AppState.h"
#include "pages/shared/Page.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/RemoteLoader.h"
#include "support/FakeTime.h"
#include "support/LockedSecretStore.h"
#include "support/TestStore.h"
#include "support/WidgetSettle.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace velmora::test {

struct DemoWindow
{
    dev::DevService service { 0 };
    QTemporaryDir data;
    LockedSecretStore secrets;
    MemorySettings settings;
    CurlTransport transport;
    FakeClock clock;
    FakeSleeper sleeper { &clock };
    std::unique_ptr<MainStore> store;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindowView> view;

    DemoWindow()
    {
        settings.setValue(SettingKey::baseURL, service.server().url().toString());
        settings.setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc().addSecs(-5 * 60));
        store = makeTestStore(service.server().url(), data.path(), TestStoreOptions { QStringLiteral("dev-token-demo") });
        state = std::make_unique<AppState>(AppState::Config {
            secrets, settings, transport, clock, sleeper, QStringLiteral("1.0 (1); Test"), [] {}, nullptr, service.server().url(),
            {}, {}, {}, {},
        });
        view = std::make_unique<MainWindowView>(*state, *store, settings, [](bool) {});
        view->resize(1180, 780);
    }

    // Shows the window and waits for the account's overview and own apps.
    bool showAndLoad()
    {
        view->show();
        return QTest::qWaitFor([this] { return store->overview().has_value() && !store->ownApps().isEmpty(); }, 60000);
    }

    // The page has drawn what its loaders brought: none of them is still asking, no part of it shows it is
    // loading, and no render waits.
    bool pageSettled() const
    {
        const Page *page = view->page();
        if (!page || page->renderRequested() || showsLoading(page))
            return false;
        const QList<RemoteLoader *> loaders = page->findChildren<RemoteLoader *>();
        return std::none_of(loaders.cbegin(), loaders.cend(), [](const RemoteLoader *loader) {
            return loader->state() == RemoteLoader::State::Loading || loader->state() == RemoteLoader::State::Refreshing;
        });
    }

    // The page has drawn what its loaders brought and the window stands still around it.
    bool settlePage()
    {
        return QTest::qWaitFor([this] { return pageSettled(); }, 60000) && settleWidgets(view.get()) && pageSettled();
    }
};

} // namespace velmora::test
