#pragma once

#include "app/DeveloperAddresses.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace velmora {

class AppState;
class DesktopColorScheme;
class HttpTransport;
class InstanceRegistry;
class LaunchAtLogin;
class MainStore;
class MainWindow;
class SecretStore;
class Settings;
class SetupWindow;
class KeyringWindow;
class SingleInstance;
class Sleeper;
class StatusItemController;
class SyncScheduler;
class SystemClock;
class QtTimers;
class UpdateGate;
class Updater;
class WakeSource;
class XdgAutostart;

// Where this process keeps things and what the desktop offers; tests build their own.
struct DesktopEnvironment
{
    std::shared_ptr<SecretStore> secrets; // empty: the keyring (in memory under tests)
    std::shared_ptr<Settings> settings; // empty: the user's settings file
    QString program; // this executable, canonical
    QString home; // the user's home folder
    QString runtimeFolder; // the instance registry
    QString configFolder; // XDG config home, for the autostart entry
    QString dataFolder; // the view cache lives below it
    std::function<bool()> trayAvailable; // empty: ask the desktop
    std::shared_ptr<Updater> updater; // empty: the null updater
    DeveloperAddresses addresses; // the App Store and App Store Connect hosts
    bool underTest = false;

    static DesktopEnvironment fromProcess();
};

// What the windows show. Each factory makes the content widget, and every one must be set. The
// callbacks hold the controller weakly and do nothing once it is gone.
struct WindowContent
{
    // presentSettings(open): the view calls it whenever MainStore::settingsOpen changes.
    std::function<QWidget *(AppState &, MainStore &, std::function<void(bool)> presentSettings)> main;
    struct SetupCallbacks
    {
        std::function<void()> openSettings;
        std::function<void()> close;
        std::function<void()> finish;
    };
    std::function<QWidget *(AppState &, MainStore &, bool replacing, SetupCallbacks)> setup;
    struct SettingsCallbacks
    {
        std::function<void()> checkForUpdates;
        std::function<void(bool replacing)> openSetup;
    };
    std::function<QWidget *(AppState &, MainStore &, SettingsCallbacks)> settings;
};

// The application controller: owns the state, the tray item, the schedule, the update gate, the
// single-instance guard, the windows and the one view store, and runs the launch.
class AppDelegate final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)
public:
    enum class LaunchResult {
        Running, // keep the event loop going
        Exit, // another copy of this installation took over: end now
    };

    AppDelegate(DesktopEnvironment environment, WindowContent content, QObject *parent = nullptr);
    ~AppDelegate() override;

    LaunchResult launch();
    // Stops the schedule and leaves the registry; everything else ends with the process.
    void terminate();

    AppState &appState() { return *m_state; }
    // Made on first use, then the same store for every window.
    MainStore &mainStore();
    bool isGuest() const { return m_isGuest; }
    bool isReady() const;

    void showMainOrSetup();
    void showSetup(bool replacing);
    // In place of either window while the keyring stays locked; once it opens, the window that is due
    // takes its place.
    void showKeyringLocked();
    void showMainWindow();
    void openSettings(bool developer);
    void openSettingsNow(bool developer); // once the secrets are in
    void showSettings(bool open);
    void closeSettings();
    void checkForUpdates();
    bool updateReadyToInstall(std::function<void()> install);
    void installUpdateIfIdle();

    QWidget *mainWindow() const;
    QWidget *setupWindow() const;
    QWidget *keyringWindow() const;
    QWidget *settingsOverlay() const;
    StatusItemController *statusItem() const { return m_statusItem.get(); }
    LaunchAtLogin &launchAtLogin() { return *m_launchAtLogin; }

signals:
    void mainWindowShown();
    void setupWindowShown();

private:
    // The launch's steps that need the secrets: the updater, the schedule, and the window when needed.
    void finishLaunch(bool tray);
    void mainWindowClosing();
    void saveMainWindowFrame();
    // "System" appearance follows the desktop's colour scheme from the portal's answer on, live.
    void followDesktopColorScheme();
    void followKeyringLock();

    DesktopEnvironment m_env;
    WindowContent m_content;
    std::shared_ptr<HttpTransport> m_transport;
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<Sleeper> m_sleeper;
    std::unique_ptr<XdgAutostart> m_autostart;
    std::unique_ptr<LaunchAtLogin> m_launchAtLogin;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<QtTimers> m_timers;
    std::unique_ptr<SyncScheduler> m_scheduler;
    std::unique_ptr<InstanceRegistry> m_registry;
    std::unique_ptr<SingleInstance> m_singleInstance;
    std::unique_ptr<UpdateGate> m_updateGate;
    std::unique_ptr<StatusItemController> m_statusItem;
    WakeSource *m_wake = nullptr;
    DesktopColorScheme *m_colorScheme = nullptr;
    MainStore *m_mainStore = nullptr;
    std::unique_ptr<SetupWindow> m_setupWindow;
    std::unique_ptr<KeyringWindow> m_keyringWindow;
    std::unique_ptr<MainWindow> m_mainWindow;
    bool m_updaterStarted = false;
    bool m_isGuest = false;
};

} // namespace velmora
