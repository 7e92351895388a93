/*
 * Owns the application's long-lived services and windows and decides which window to show. The
 * constructor builds the services in the order they need each other; launch settles whether this
 * process hands over, is a guest or runs in full, and finishLaunch starts the background work once
 * the secrets are read. Windows and the main store are made on first use. Requests to open the
 * application or its settings wait for the secrets, since the choice between the main, setup and
 * keyring windows depends on them. Callbacks given to views hold a QPointer to the delegate and do
 * nothing once it is gone.
 */
#include "desktop/AppDelegate.h"
#include "pages/shared/overview/DashboardPayload.h"

#include "app/AppState.h"
#include "app/LaunchAtLogin.h"
#include "app/LaunchProbe.h"
#include "app/RunningTests.h"
#include "app/SingleInstance.h"
#include "app/SyncScheduler.h"
#include "app/Timers.h"
#include "app/UpdateGate.h"
#include "app/Updater.h"
#include "appstoreconnect/InMemorySecretStore.h"
#include "appstoreconnect/KeychainStore.h"
#include "design/Appearance.h"
#include "desktop/AppWindows.h"
#include "desktop/StatusItemController.h"
#include "pages/shared/IconImageCache.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/DesktopColorScheme.h"
#include "platform/InstanceRegistry.h"
#include "platform/Settings.h"
#include "platform/Sleeper.h"
#include "platform/WakeWatcher.h"
#include "platform/XdgAutostart.h"
#include "setup/KeyringLockedView.h"
#include "store/MainStore.h"
#include "store/ViewCache.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kMainWindowFrame = QStringLiteral("MainWindow");

// A window made for the first time opens on the middle of the primary screen, content and all.
void holdContentCentred(FixedWindow *window, QWidget *content)
{
    // The content goes in first, because the frame is measured for centring right after.
    window->setContent(content);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace

DesktopEnvironment DesktopEnvironment::fromProcess()
{
    DesktopEnvironment env;
    const QString program = QCoreApplication::applicationFilePath();
    // canonicalFilePath resolves links, so a start through a link gives the same path as a direct
    // one. It is empty when the file does not exist, and the plain path then serves.
    env.program = QFileInfo(program).canonicalFilePath().isEmpty() ? program : QFileInfo(program).canonicalFilePath();
    env.home = QDir::homePath();
    env.runtimeFolder = InstanceRegistry::defaultFolder();
    env.configFolder = XdgAutostart::defaultConfigDir();
    env.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    env.underTest = isRunningTests();
    env.addresses = DeveloperAddresses::fromEnvironment();
    return env;
}

AppDelegate::AppDelegate(DesktopEnvironment environment, WindowContent content, QObject *parent)
    : QObject(parent), m_env(std::move(environment)), m_content(std::move(content))
{
    // Services the caller left unset are filled in here, and one passed in is kept. Under test the
    // secrets stay in memory, so the user's keyring is not touched.
    if (!m_env.secrets) {
        if (m_env.underTest)
            m_env.secrets = std::make_shared<InMemorySecretStore>();
        else
            m_env.secrets = std::make_shared<KeychainStore>(KeychainStore::defaultService());
    }
    if (!m_env.settings)
        m_env.settings = std::make_shared<FileSettings>();
    if (!m_env.updater)
        m_env.updater = std::make_shared<NullUpdater>();
    if (!m_env.trayAvailable)
        m_env.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    m_transport = std::make_shared<CurlTransport>();
    m_clock = std::make_unique<SystemClock>();
    m_sleeper = std::make_unique<RealSleeper>();
    m_autostart = std::make_unique<XdgAutostart>(m_env.configFolder, m_env.program);
    m_launchAtLogin = std::make_unique<LaunchAtLogin>(*m_autostart, m_env.program, m_env.home);

    // Copied so that the lambda below needs neither this nor m_env.
    const QString dataFolder = m_env.dataFolder;
    // Dereferences the services made above, so each of them must exist by now.
    AppState::Config config {
        *m_env.secrets,
        *m_env.settings,
        *m_transport,
        *m_clock,
        *m_sleeper,
        VelmoraAPI::makeClientHeader(QCoreApplication::applicationVersion(), QStringLiteral("0")),
        [dataFolder] {
            if (!dataFolder.isEmpty())
                ViewCache::clearAll(dataFolder);
        },
        m_launchAtLogin.get(),
        m_env.addresses.appStoreConnect,
    };
    config.appStoreBase = m_env.addresses.appStore;
    // The secrets are read while the launch checks for another instance and builds the tray.
    launchMark("delegate: services");
    m_state = std::make_unique<AppState>(std::move(config));
    launchMark("delegate: state (settings; secrets started)");
    connect(m_state.get(), &AppState::keyringLockedChanged, this, &AppDelegate::followKeyringLock);

    m_timers = std::make_unique<QtTimers>();
    m_scheduler = std::make_unique<SyncScheduler>(*m_timers);
    m_registry = std::make_unique<InstanceRegistry>(m_env.runtimeFolder);
    m_singleInstance = std::make_unique<SingleInstance>(*m_registry, *m_timers);
    // The gate's idle test reads the state and the windows at the time of each call. A main window
    // that is hidden while a sync runs still counts as busy.
    m_updateGate = std::make_unique<UpdateGate>(*m_timers, [this] {
        const bool mainShown = m_mainWindow && m_mainWindow->isVisible();
        const bool setupShown = m_setupWindow && m_setupWindow->isVisible();
        return !m_state->syncing() && !mainShown && !setupShown;
    });
}

AppDelegate::~AppDelegate()
{
    // The windows' views hold references into the state and the store: they go first.
    m_mainWindow.reset();
    m_setupWindow.reset();
    m_keyringWindow.reset();
    m_statusItem.reset();
    // Made without a parent in mainStore(), so it is deleted by hand. Its context reads m_state
    // through a raw pointer, so it must go before m_state, which is destroyed with the members
    // after this body.
    delete m_mainStore;
    m_mainStore = nullptr;
}

bool AppDelegate::isReady() const
{
    return m_state->isReady();
}

AppDelegate::LaunchResult AppDelegate::launch()
{
    // Under test the launch itself registers, schedules and shows nothing.
    if (m_env.underTest)
        return LaunchResult::Running;

    AppearanceManager::instance().setChoice(
        appAppearanceFromText(m_env.settings->string(SettingKey::appearance).value_or(QString())));
    launchMark("launch: appearance");
    // These two settings are set back at each launch, so a choice stored by an earlier run does
    // not carry over.
    m_env.settings->setValue(SettingKey::overviewPeriod, QStringLiteral("month"));
    m_env.settings->setValue(SettingKey::rankingsMode, QStringLiteral("table"));

    launchMark("launch: page settings");
    const InstanceDecision::Role role = m_singleInstance->check(m_env.program, m_launchAtLogin->isInstalled());
    launchMark("launch: instance registry");
    // Returns before any signal is connected or any window is made; the caller is told to exit.
    if (role == InstanceDecision::Role::HandOver)
        return LaunchResult::Exit;
    connect(m_registry.get(), &InstanceRegistry::reopenRequested, this, &AppDelegate::showMainOrSetup);
    connect(m_registry.get(), &InstanceRegistry::quitRequested, this, [] { QCoreApplication::quit(); });
    // The keyring's client connects to the session bus while the secrets are read; asked after that,
    // the desktop's colour scheme costs the launch no wait on the bus.
    m_state->whenSecretsLoaded([this] { followDesktopColorScheme(); });

    // A guest returns before the tray icon is made and finishLaunch is queued, so it runs no
    // scheduler, updater or login item repair. Closing its main window ends the process.
    if (role == InstanceDecision::Role::Guest) {
        m_isGuest = true;
        showMainOrSetup();
        return LaunchResult::Running;
    }

    const bool tray = m_env.trayAvailable();
    if (tray) {
        QPointer<AppDelegate> self(this);
        m_statusItem = std::make_unique<StatusItemController>(*m_state,
            StatusItemController::Actions {
                [self] {
                    if (self)
                        self->showMainOrSetup();
                },
                [self](bool developer) {
                    if (self)
                        self->openSettings(developer);
                },
                [] { QCoreApplication::quit(); },
            });
        m_statusItem->show();
    }
    launchMark("launch: status item");
    // The rest waits for the secrets, which are still being read: the event loop turns meanwhile, so the
    // tray host gets its answers at once, and the tray says so while the keyring keeps them. A window
    // asked for meanwhile opens when they arrive.
    m_state->whenSecretsLoaded([this, tray] { finishLaunch(tray); });
    return LaunchResult::Running;
}

void AppDelegate::followDesktopColorScheme()
{
    // Runs once: a second pass would make another scheme object and connect it as well.
    if (m_colorScheme)
        return;
    m_colorScheme = new DesktopColorScheme(this);
    AppearanceManager &appearance = AppearanceManager::instance();
    // The appearance manager is a shared instance that can outlive this delegate, so its source
    // holds a QPointer and reports no preference once the object is gone.
    appearance.setSchemeSource([scheme = QPointer<DesktopColorScheme>(m_colorScheme)]() -> std::optional<bool> {
        return scheme ? scheme->prefersDark() : std::nullopt;
    });
    connect(m_colorScheme, &DesktopColorScheme::changed, &appearance, &AppearanceManager::refreshSystemScheme);
    launchMark("launch: desktop colour scheme asked");
}

void AppDelegate::finishLaunch(bool tray)
{
    launchMark("launch: secrets");
    m_env.updater->start();
    // Until this is set, checkForUpdates drops requests.
    m_updaterStarted = true;

    m_wake = new WakeWatcher(this);
    launchMark("launch: wake watcher");
    AppState *state = m_state.get();
    // The scheduler reaches the state only through these three functions: sync if older than a
    // given age, wait for a sync to end, and run the checks. The wake watcher is passed along, so
    // it has to be made first.
    m_scheduler->start(
        ScheduledWork {
            [state](double maxAge) { state->syncIfStale(maxAge); },
            [state](std::function<void()> then) { state->whenSyncEnds(std::move(then)); },
            [state](std::function<void()> done) { state->runChecks(std::move(done)); },
        },
        m_wake);
    m_launchAtLogin->repairIfMoved(*m_env.settings);
    launchMark("launch: scheduler, login item");

    if (m_state->keyringLocked()) {
        // Not a signed-out account: the setup guide would ask for what the keyring still holds.
        showKeyringLocked();
    } else if (isReady()) {
        m_state->configureLaunchAtLoginOnce();
        // Without a tray there is nothing to find the application by: show the window instead.
        if (!tray)
            showMainWindow();
    } else {
        showSetup(false);
    }
    launchMark("launch: finished");
    reportLaunchFinishedIfAsked();
}

void AppDelegate::terminate()
{
    // Scheduled work stops first. The frame is saved here too, because quitting with the main
    // window open need not pass through mainWindowClosing, and the process leaves the registry
    // last.
    m_scheduler->stop();
    saveMainWindowFrame();
    m_registry->unregisterSelf();
}

MainStore &AppDelegate::mainStore()
{
    // Made on first use and shared by the setup, main and settings views.
    if (!m_mainStore) {
        AppState *state = m_state.get();
        StoreContext context;
        // Functions rather than values, so that the store can read the address and token as they
        // are after a change of account.
        context.baseURL = [state] { return state->baseURL(); };
        context.token = [state] { return state->token(); };
        context.sentDataAt = [state] { return state->sentDataAt(); };
        context.isRunningTests = m_env.underTest;
        context.dataFolder = m_env.dataFolder;
        context.transport = m_transport;
        context.clientHeader = state->clientHeader();
        context.dashboards = overview::overviewDashboardCodec();
        m_mainStore = new MainStore(std::move(context));
        // Every view that shows app icons loads them through one cache. Tests draw placeholders and
        // reach no icon host.
        if (!m_env.underTest) {
            auto *icons = new IconImageCache(m_transport, this);
            IconImageCache::setShared(icons);
            setAppIconLookup(appIconLookup(icons));
        }
        // The store keeps one cache per account and service.
        for (auto signal : { &AppState::signedInChanged, &AppState::tokenChanged, &AppState::baseURLChanged })
            connect(state, signal, m_mainStore, &MainStore::syncDiskAccount);
    }
    return *m_mainStore;
}

void AppDelegate::showMainOrSetup()
{
    // Which window depends on the secrets, which the launch or a change may still be reading.
    const QPointer<AppDelegate> self(this);
    m_state->whenSecretsLoaded([self] {
        if (!self)
            return;
        // Keeps the order of finishLaunch: the keyring lock is looked at before isReady().
        if (self->m_state->keyringLocked())
            self->showKeyringLocked();
        else if (self->isReady())
            self->showMainWindow();
        else
            self->showSetup(false);
    });
}

void AppDelegate::showKeyringLocked()
{
    if (!m_keyringWindow) {
        m_keyringWindow = std::make_unique<KeyringWindow>();
        holdContentCentred(m_keyringWindow.get(), new KeyringLockedView(*m_state));
    }
    m_keyringWindow->show();
    m_keyringWindow->raise();
    m_keyringWindow->activateWindow();
}

void AppDelegate::followKeyringLock()
{
    // Goes on only when the lock has ended while its window is on screen; if the user has closed
    // that window, unlocking the keyring opens nothing.
    if (m_state->keyringLocked() || !m_keyringWindow || !m_keyringWindow->isVisible())
        return;
    m_keyringWindow->close();
    showMainOrSetup();
}

void AppDelegate::showSetup(bool replacing)
{
    // Replacing drops the old window so that the content is built again with the flag set.
    // Otherwise an existing window, even a closed one, is shown again with the content it has.
    if (replacing && m_setupWindow) {
        m_setupWindow->close();
        m_setupWindow.reset();
    }
    if (!m_setupWindow) {
        m_setupWindow = std::make_unique<SetupWindow>();
        QPointer<AppDelegate> self(this);
        // In order: open the settings, close the setup window, and close it and go on to the main
        // window. They close without resetting m_setupWindow, so a later showSetup(false) shows
        // the same window again.
        WindowContent::SetupCallbacks callbacks {
            [self] {
                if (self)
                    self->openSettings(false);
            },
            [self] {
                if (self && self->m_setupWindow)
                    self->m_setupWindow->close();
            },
            [self] {
                if (!self)
                    return;
                if (self->m_setupWindow)
                    self->m_setupWindow->close();
                self->showMainWindow();
            },
        };
        QWidget *content = m_content.setup(*m_state, mainStore(), replacing, callbacks);
        holdContentCentred(m_setupWindow.get(), content);
    }
    m_setupWindow->show();
    m_setupWindow->raise();
    m_setupWindow->activateWindow();
    emit setupWindowShown();
}

void AppDelegate::showMainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<MainWindow>();
        QPointer<AppDelegate> self(this);
        const auto presentSettings = [self](bool open) {
            if (self)
                self->showSettings(open);
        };
        QWidget *content = m_content.main(*m_state, mainStore(), presentSettings);
        m_mainWindow->setCentralWidget(content);
        connect(m_mainWindow.get(), &MainWindow::closing, this, &AppDelegate::mainWindowClosing);

        // Only a newly made window is placed; later calls leave it where the user put it. A
        // missing frame, or one that restoreGeometry rejects, leads to the middle of the primary
        // screen.
        const std::optional<QByteArray> frame = m_env.settings->data(kMainWindowFrame);
        if (!frame || !m_mainWindow->restoreGeometry(*frame)) {
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                QRect geometry = m_mainWindow->frameGeometry();
                geometry.moveCenter(screen->availableGeometry().center());
                m_mainWindow->move(geometry.topLeft());
            }
        }
    }
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    emit mainWindowShown();
}

void AppDelegate::openSettings(bool developer)
{
    const QPointer<AppDelegate> self(this);
    // Waits like showMainOrSetup, because openSettingsNow reads isReady() and keyringLocked().
    m_state->whenSecretsLoaded([self, developer] {
        if (self)
            self->openSettingsNow(developer);
    });
}

void AppDelegate::openSettingsNow(bool developer)
{
    // The developer pane opens even when isReady() is false; a plain request then leads to the
    // keyring or setup window instead.
    if (developer) {
        m_state->setShowDeveloper(true);
        mainStore().setSettingsPane(SettingsPane::Developer);
    } else if (!isReady()) {
        if (m_state->keyringLocked())
            showKeyringLocked();
        else
            showSetup(false);
        return;
    }
    // The window comes first, since showSettings returns at once when there is none.
    showMainWindow();
    // With the flag set, a delayed close still pending from showSettings(false) finds the settings
    // open and leaves the overlay alone.
    mainStore().setSettingsOpen(true);
    showSettings(true);
}

void AppDelegate::showSettings(bool open)
{
    if (!m_mainWindow)
        return;
    if (open) {
        // An overlay already in place is raised and focused, not made again, so repeated calls
        // keep one overlay and what was entered in it.
        if (QWidget *overlay = m_mainWindow->overlay()) {
            overlay->raise();
            overlay->setFocus();
            return;
        }
        QPointer<AppDelegate> self(this);
        std::function<void()> checkForUpdates;
        // The callback stays empty when the updater does not check for updates, which lets the
        // settings content tell the two cases apart.
        if (m_env.updater->checksForUpdates()) {
            checkForUpdates = [self] {
                if (self)
                    self->checkForUpdates();
            };
        }
        WindowContent::SettingsCallbacks callbacks {
            std::move(checkForUpdates),
            [self](bool replacing) {
                if (self)
                    self->showSetup(replacing);
            },
        };
        QWidget *overlay = m_content.settings(*m_state, mainStore(), callbacks);
        m_mainWindow->setOverlay(overlay);
        overlay->setFocus();
        return;
    }
    // A short grace, so that hiding and showing again at once keeps the same overlay.
    QTimer::singleShot(200, this, [this] {
        if (!mainStore().settingsOpen())
            closeSettings();
    });
}

void AppDelegate::closeSettings()
{
    if (!m_mainWindow)
        return;
    QWidget *overlay = m_mainWindow->overlay();
    if (!overlay)
        return;
    // Detached first, so that the window does not keep the overlay as its own while the deletion
    // is pending.
    m_mainWindow->setOverlay(nullptr);
    overlay->hide();
    // Deferred, because the request may come from a handler inside the overlay that is still
    // running.
    overlay->deleteLater();
    if (m_mainWindow->isVisible())
        m_mainWindow->activateWindow();
}

void AppDelegate::mainWindowClosing()
{
    saveMainWindowFrame();
    // Tests the member instead of calling mainStore(), which would make a store just to mark the
    // settings closed.
    if (m_mainStore)
        m_mainStore->setSettingsOpen(false);
    // Closes at once, without the grace period of showSettings. If that timer was started as well,
    // it finds no overlay and does nothing.
    closeSettings();
    if (m_isGuest) {
        // Left to the event loop, so that the close event is handled to its end before the process
        // quits.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        return;
    }
    // The window is still on screen while it closes; look once it is gone.
    QTimer::singleShot(0, this, &AppDelegate::installUpdateIfIdle);
}

void AppDelegate::saveMainWindowFrame()
{
    // When no main window was made in this run, the frame stored by an earlier one is left as it
    // is.
    if (m_mainWindow)
        m_env.settings->setValue(kMainWindowFrame, m_mainWindow->saveGeometry());
}

void AppDelegate::checkForUpdates()
{
    if (m_updaterStarted)
        m_env.updater->checkForUpdates();
}

bool AppDelegate::updateReadyToInstall(std::function<void()> install)
{
    // Hands the install step to the gate made in the constructor. installUpdateIfIdle asks that
    // same gate again later, for example after the main window has closed.
    return m_updateGate->updateReadyToInstall(std::move(install));
}

void AppDelegate::installUpdateIfIdle()
{
    m_updateGate->installUpdateIfIdle();
}

QWidget *AppDelegate::mainWindow() const
{
    return m_mainWindow.get();
}

QWidget *AppDelegate::setupWindow() const
{
    return m_setupWindow.get();
}

QWidget *AppDelegate::keyringWindow() const
{
    return m_keyringWindow.get();
}

QWidget *AppDelegate::settingsOverlay() const
{
    // Null both when there is no main window and when the window carries no overlay.
    return m_mainWindow ? m_mainWindow->overlay() : nullptr;
}

} // namespace velmora
