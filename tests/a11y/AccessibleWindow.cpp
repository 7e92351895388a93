// The main window on the development service's demo account, for a screen reader's view of it: started
// by atspi_overview.py on a display with the desktop's accessibility bus, it shows the overview of all
// apps and runs until it is ended. It writes "ready: <the page's class>" once the page is drawn.

#include "DevService.h"
#include "app/AppState.h"
#include "design/Fonts.h"
#include "pages/shared/Page.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "platform/Sleeper.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/LockedSecretStore.h"
#include "support/TestStore.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace velmora;

namespace {

// The page is there, its loaders show what they brought and no render is waiting. (The reader of the
// tree still waits for what it looks for: a page may draw a block a moment later.)
bool pageDrawn(const MainWindowView &view)
{
    const Page *page = view.page();
    if (!page || page->renderRequested())
        return false;
    const QList<RemoteLoader *> loaders = page->findChildren<RemoteLoader *>();
    return std::all_of(loaders.cbegin(), loaders.cend(), [](const RemoteLoader *loader) {
        return loader->state() == RemoteLoader::State::Content && !loader->isLoading();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-accessible-window"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installDesignFonts();

    dev::DevService service(0);
    if (!service.isListening()) {
        std::fputs("the development service could not listen\n", stderr);
        return 1;
    }
    const QUrl base = service.server().url();
    QTemporaryDir data;
    test::LockedSecretStore secrets;
    MemorySettings settings;
    settings.setValue(SettingKey::baseURL, base.toString());
    CurlTransport transport;
    SystemClock clock;
    RealSleeper sleeper;
    const std::unique_ptr<MainStore> store = test::makeTestStore(base, data.path(), test::TestStoreOptions { .runningTests = true });
    // The service's stand-ins for App Store Connect and the App Store, as the demo uses them.
    AppState state(AppState::Config { secrets, settings, transport, clock, sleeper, QStringLiteral("1.0 (1); Test"), [] {}, nullptr,
                                      service.server().url(QStringLiteral("appstoreconnect/")), {}, {}, {}, {},
                                      service.server().url(QStringLiteral("appstore")) });
    MainWindowView view(state, *store, settings, [](bool) {});
    view.resize(1280, 860);
    view.show();

    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &view, [&] {
        if (!store->overview() || !pageDrawn(view))
            return;
        poll.stop();
        std::fprintf(stdout, "ready: %s\n", view.page()->metaObject()->className());
        std::fflush(stdout);
    });
    poll.start();
    const int code = QApplication::exec();
    return code;
}
