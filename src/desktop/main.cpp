#include "app/AppState.h"
#include "app/LaunchProbe.h"
#include "design/Fonts.h"
#include "design/WebAddress.h"
#include "desktop/AppDelegate.h"
#include "desktop/AppSheets.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Sleeper.h"
#include "service/DeviceSignIn.h"
#include "service/VelmoraAPI.h"
#include "setup/SettingsModel.h"
#include "setup/SettingsPanel.h"
#include "setup/SetupGuideView.h"
#include "store/MainStore.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"

#include <QApplication>
#include <QLocale>

using namespace velmora;

namespace {

// The window contents: the main window, the setup guide and the settings overlay, all sharing the one
// sign-in flow of the process.
WindowContent windowContent(DeviceSignIn *signIn)
{
    WindowContent content;
    content.main = [](AppState &state, MainStore &store, std::function<void(bool)> presentSettings) -> QWidget * {
        auto *view = new MainWindowView(state, store, state.settings(), std::move(presentSettings));
        connectAppSheets(view);
        return view;
    };
    content.setup = [signIn](AppState &state, MainStore &store, bool replacing,
                        WindowContent::SetupCallbacks callbacks) -> QWidget * {
        auto *guide = new SetupGuideView(state, signIn, store, { callbacks.openSettings, callbacks.close, callbacks.finish },
            new SetupModel(state, replacing));
        guide->setOverviewPage([&state](MainStore &previewStore, QWidget *parent) {
            return overview::makeOverviewPreview(previewStore, &state.settings(), parent);
        });
        return guide;
    };
    content.settings = [signIn](AppState &state, MainStore &store, WindowContent::SettingsCallbacks callbacks) -> QWidget * {
        constexpr double cornerRadius = 12;
        return new SettingsLayer(state, store, signIn, cornerRadius,
            SettingsLayer::Actions { callbacks.checkForUpdates, callbacks.openSetup });
    };
    return content;
}

} // namespace

int main(int argc, char *argv[])
{
    launchMark("main");
    QApplication app(argc, argv);
    launchMark("application object");
    // A session without a language (the C locale) would write money as "813$" and dates day first; the
    // figures then read as the English the rest of the window speaks.
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QApplication::setOrganizationDomain(QStringLiteral("quenwick.com"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // The application lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The figures rely on the interface font's equal-width digits; symbols come from the icon font.
    installDesignFonts();
    launchMark("fonts");

    CurlTransport transport;
    RealSleeper sleeper;
    SystemClock clock;
    DeviceSignIn signIn({ transport, sleeper, clock,
        VelmoraAPI::makeClientHeader(QCoreApplication::applicationVersion(), QStringLiteral("0")),
        [](const QUrl &url) { openWebAddress(url); } });

    AppDelegate delegate(DesktopEnvironment::fromProcess(), windowContent(&signIn));
    launchMark("delegate");
    if (delegate.launch() == AppDelegate::LaunchResult::Exit)
        return 0;
    launchMark("launched");
    exitWhenReadyIfAsked();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.terminate(); });
    return QApplication::exec();
}
