/*
 * Puts together the process's sign-in flow and its application controller, and gives the
 * controller the factories for its window contents. Building the factories creates no widget: each
 * one receives the state, the store and its callbacks when it is called, and only the sign-in
 * pointer is bound beforehand. Requests from the widgets leave through those callbacks or through
 * the application's quit slot.
 */
#include "desktop/DesktopProcess.h"

#include "app/AppState.h"
#include "design/WebAddress.h"
#include "desktop/AppSheets.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "service/VelmoraAPI.h"
#include "setup/SettingsModel.h"
#include "setup/SettingsPanel.h"
#include "setup/SetupGuideView.h"
#include "store/MainStore.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"

#include <QCoreApplication>

namespace velmora {

namespace {

// The window contents: the main window, the setup guide and the settings overlay, all sharing the one
// sign-in flow of the process.
WindowContent windowContent(DeviceSignIn *signIn)
{
    WindowContent content;
    content.main = [](AppState &state, MainStore &store, std::function<void(bool)> presentSettings) -> QWidget * {
        auto *view = new MainWindowView(state, store, state.settings(), std::move(presentSettings));
        connectAppSheets(view);
        QObject::connect(view, &MainWindowView::quitRequested, qApp, &QCoreApplication::quit);
        return view;
    };
    content.setup = [signIn](AppState &state, MainStore &store, bool replacing,
                        WindowContent::SetupCallbacks callbacks) -> QWidget * {
        // The callbacks are passed by position, so their order here has to match the guide's own
        // structure.
        auto *guide = new SetupGuideView(state, signIn, store, { callbacks.openSettings, callbacks.close, callbacks.finish },
            new SetupModel(state, replacing));
        QObject::connect(guide, &SetupGuideView::quitRequested, qApp, &QCoreApplication::quit);
        // The preview is made from the store the guide hands in, not from the one given to this
        // factory. The state is captured by reference and must outlive the guide.
        guide->setOverviewPage([&state](MainStore &previewStore, QWidget *parent) {
            return allappsoverview::makeOverviewPreview(previewStore, &state.settings(), parent);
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

// The setup and settings factories keep the bare address of m_signIn, so it must stay alive for as
// long as the delegate can call them or their widgets exist.
DesktopProcess::DesktopProcess()
    : m_signIn({ m_transport, m_sleeper, m_clock,
                 VelmoraAPI::makeClientHeader(QCoreApplication::applicationVersion(), QStringLiteral("0")),
                 [](const QUrl &url) { openWebAddress(url); } })
    , m_delegate(DesktopEnvironment::fromProcess(), windowContent(&m_signIn))
{
}

} // namespace velmora
