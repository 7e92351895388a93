#include "app/AppState.h"
#include "app/Updater.h"
#include "platform/Settings.h"
#include "appstoreconnect/InMemorySecretStore.h"
#include "design/Appearance.h"
#include "design/Palette.h"
#include "desktop/AppDelegate.h"
#include "desktop/AppWindows.h"
#include "desktop/StatusItemController.h"
#include "store/MainStore.h"
#include "support/FakeDesktopPortal.h"
#include "support/HeldSecretStore.h"
#include "support/LockedSecretStore.h"
#include "support/PlaceholderContent.h"
#include "support/PrivateSessionBus.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

struct CountingUpdater final : Updater
{
    void start() override { ++starts; }
    void checkForUpdates() override { }
    bool checksForUpdates() const override { return true; }
    int starts = 0;
};

struct Fixture
{
    QTemporaryDir dir;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<test::HeldSecretStore> held; // when set, the launch reads from it
    std::shared_ptr<test::LockedSecretStore> locked; // when set, the launch reads from it
    std::shared_ptr<CountingUpdater> updater = std::make_shared<CountingUpdater>();

    void makeReady()
    {
        SecretStore &store = held ? static_cast<SecretStore &>(held->inner)
            : locked                ? static_cast<SecretStore &>(locked->inner)
                                    : *secrets;
        (void)store.write(QStringLiteral("tok"), SecretKey::Token);
        (void)store.write(QStringLiteral("KEYID12345"), SecretKey::KeyId);
        (void)store.write(QStringLiteral("pem"), SecretKey::PrivateKey);
        // A recent sync keeps the launch catch-up quiet.
        settings->setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc());
    }

    std::unique_ptr<AppDelegate> launch(bool tray, const QString &program = {})
    {
        DesktopEnvironment env;
        env.secrets = held ? std::shared_ptr<SecretStore>(held)
            : locked       ? std::shared_ptr<SecretStore>(locked)
                           : std::shared_ptr<SecretStore>(secrets);
        env.updater = updater;
        env.settings = settings;
        env.program = program.isEmpty() ? dir.path() + QStringLiteral("/build/velmora") : program;
        env.home = dir.path() + QStringLiteral("/home");
        env.runtimeFolder = dir.path() + QStringLiteral("/run");
        env.configFolder = dir.path() + QStringLiteral("/config");
        env.dataFolder = dir.path() + QStringLiteral("/data");
        env.trayAvailable = [tray] { return tray; };
        auto delegate = std::make_unique<AppDelegate>(std::move(env), test::placeholderContent());
        if (delegate->launch() != AppDelegate::LaunchResult::Running)
            return nullptr;
        return delegate;
    }
};

bool visible(QWidget *window)
{
    return window && window->isVisible();
}

} // namespace

class TestAppDelegate : public QObject
{
    Q_OBJECT

private slots:
    // The launch asks the desktop portal for its colour scheme: on a bus of this process's own, only
    // the fake portal of a case answers, and its signals reach no other test process.
    void initTestCase() { QVERIFY(m_bus.start()); }

    void launchWritesTheDefaultsAndOpensSetupWhenNotReady()
    {
        Fixture f;
        f.settings->setValue(SettingKey::overviewPeriod, QStringLiteral("week"));
        f.settings->setValue(SettingKey::rankingsMode, QStringLiteral("pivot"));
        auto delegate = f.launch(true);
        QVERIFY(delegate);
        QCOMPARE(f.settings->string(SettingKey::overviewPeriod), std::optional(QStringLiteral("month")));
        QCOMPARE(f.settings->string(SettingKey::rankingsMode), std::optional(QStringLiteral("table")));
        QVERIFY(visible(delegate->setupWindow()));
        QVERIFY(!delegate->mainWindow());
        QVERIFY(delegate->statusItem());
        QVERIFY(!f.settings->contains(SettingKey::launchAtLoginConfigured));
        delegate->terminate();
    }

    void readyLaunchStaysInTheTrayOrOpensTheWindowWithoutOne()
    {
        Fixture f;
        f.makeReady();
        auto withTray = f.launch(true);
        QVERIFY(!withTray->mainWindow());
        QVERIFY(!withTray->setupWindow());
        withTray->terminate();
        withTray.reset();

        auto withoutTray = f.launch(false);
        QVERIFY(visible(withoutTray->mainWindow()));
        QVERIFY(!withoutTray->statusItem());
        withoutTray->terminate();
    }

    // Taking the settings overlay away gives the focus back to the control that had it, not to the
    // next one in the chain, which the content may keep hidden.
    void overlayGivesTheFocusBack()
    {
        MainWindow window;
        auto *content = new QWidget;
        auto *first = new QLineEdit(content);
        auto *hidden = new QLineEdit(content);
        auto *chosen = new QLineEdit(content);
        hidden->hide();
        window.setCentralWidget(content);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        chosen->setFocus();
        QVERIFY(chosen->hasFocus());

        auto *overlay = new QWidget;
        auto *search = new QLineEdit(overlay);
        window.setOverlay(overlay);
        search->setFocus();
        QVERIFY(search->hasFocus());
        window.setOverlay(nullptr);
        QVERIFY(!overlay->isVisible());
        QCOMPARE(QApplication::focusWidget(), chosen);
        Q_UNUSED(first);
        delete overlay;
    }

    void settingsFromTheTray()
    {
        Fixture f;
        auto delegate = f.launch(true);
        QVERIFY(delegate);
        delegate->setupWindow()->close();

        // Not ready: the plain command opens setup, the developer command opens the window anyway.
        delegate->openSettings(false);
        QVERIFY(visible(delegate->setupWindow()));
        QVERIFY(!delegate->mainWindow());
        delegate->openSettings(true);
        QVERIFY(visible(delegate->mainWindow()));
        QVERIFY(delegate->appState().showDeveloper());
        QCOMPARE(delegate->mainStore().settingsPane(), SettingsPane::Developer);
        QVERIFY(delegate->mainStore().settingsOpen());
        QWidget *overlay = delegate->settingsOverlay();
        QVERIFY(overlay);

        // Asking again only brings the same overlay forward; it covers the content and follows it.
        delegate->openSettings(true);
        QCOMPARE(delegate->settingsOverlay(), overlay);
        delegate->mainWindow()->resize(1300, 900);
        QTRY_COMPARE(overlay->size(), overlay->parentWidget()->size());

        // Hidden and shown again within the grace: the same overlay stays.
        delegate->mainStore().setSettingsOpen(false);
        delegate->mainStore().setSettingsOpen(true);
        QTest::qWait(300);
        QCOMPARE(delegate->settingsOverlay(), overlay);
        delegate->mainStore().setSettingsOpen(false);
        QTRY_VERIFY(!delegate->settingsOverlay());

        // Closing the window removes the overlay at once.
        delegate->openSettings(true);
        QVERIFY(delegate->settingsOverlay());
        delegate->mainWindow()->close();
        QVERIFY(!delegate->settingsOverlay());
        QVERIFY(!delegate->mainStore().settingsOpen());
        delegate->terminate();
    }

    void trayMenuFollowsTheState()
    {
        Fixture f;
        f.makeReady();
        auto delegate = f.launch(true);
        StatusItemController *item = delegate->statusItem();
        QVERIFY(item);
        // The launch builds the menu before it takes the secrets in; the rows follow without an open.
        const QList<QAction *> actions = item->menu()->actions();
        QVERIFY(actions.first()->text().startsWith(QStringLiteral("Synced ")));
        QVERIFY(!actions.first()->isEnabled());
        QCOMPARE(actions.at(3)->text(), QStringLiteral("Sync now"));
        QVERIFY(actions.at(3)->isEnabled());
        item->trigger(MenuAction::Open);
        QVERIFY(visible(delegate->mainWindow()));
        QCOMPARE(StatusItemController::servicePage(QUrl(QStringLiteral("https://example.com/velmora")), QStringLiteral("support")),
                 QUrl(QStringLiteral("https://example.com/velmora/support")));
        delegate->terminate();
    }

    void launchFinishesWhenTheSecretsArrive()
    {
        // Not signed in: the tray is up at once, the setup window comes with the secrets.
        Fixture notReady;
        notReady.held = std::make_shared<test::HeldSecretStore>();
        auto waiting = notReady.launch(true);
        QVERIFY(waiting->statusItem());
        QVERIFY(!waiting->setupWindow());
        notReady.held->release();
        QTRY_VERIFY(visible(waiting->setupWindow()));
        QCOMPARE(notReady.updater->starts, 1);
        waiting->terminate();

        // Ready: a tray menu opened before the secrets arrive says it waits for the keyring, and shows the
        // full state once they are in; a window asked for meanwhile opens then.
        Fixture ready;
        ready.held = std::make_shared<test::HeldSecretStore>();
        ready.makeReady();
        auto delegate = ready.launch(true);
        QCOMPARE(ready.updater->starts, 0);
        QMenu *menu = delegate->statusItem()->menu();
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().first()->text(), AppState::keyringWaitingText());
        QVERIFY(!menu->actions().at(3)->isEnabled());
        delegate->statusItem()->trigger(MenuAction::Open);
        QVERIFY(!delegate->mainWindow());
        ready.held->release();
        QTRY_VERIFY(menu->actions().first()->text().startsWith(QStringLiteral("Synced ")));
        QVERIFY(visible(delegate->mainWindow()));
        QCOMPARE(ready.held->mainThreadCalls(), 0);
        QVERIFY(menu->actions().at(3)->isEnabled());
        QCOMPARE(ready.updater->starts, 1); // the launch finished too
        QVERIFY(!delegate->setupWindow());
        delegate->terminate();
    }

    // A keyring that stays locked or doesn't answer at launch is not a signed-out account: the window
    // says so in place of the setup guide, with or without a tray, and once Try again gets through, the window that
    // is due takes its place.
    void aLockedKeyringOpensItsWindowInPlaceOfSetup_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<qint32>("error");
        QTest::addColumn<QString>("line");
        QTest::newRow("with a tray") << true << KeychainError::kDismissed << AppState::keyringLockedText();
        QTest::newRow("without a tray") << false << KeychainError::kDismissed << AppState::keyringLockedText();
        QTest::newRow("no answer, with a tray") << true << KeychainError::kUnavailable << AppState::keyringSilentText();
        QTest::newRow("no answer, without a tray") << false << KeychainError::kUnavailable << AppState::keyringSilentText();
    }
    void aLockedKeyringOpensItsWindowInPlaceOfSetup()
    {
        QFETCH(bool, tray);
        QFETCH(qint32, error);
        QFETCH(QString, line);
        Fixture f;
        f.locked = std::make_shared<test::LockedSecretStore>();
        f.makeReady();
        f.locked->locked = true;
        f.locked->status = error;
        auto delegate = f.launch(tray);
        QVERIFY(delegate->appState().keyringLocked());
        QVERIFY(visible(delegate->keyringWindow()));
        QVERIFY(!delegate->setupWindow());
        QVERIFY(!delegate->mainWindow());
        QCOMPARE(f.updater->starts, 1); // the launch finished

        // Opening the application or the settings again shows the same window, never the guide.
        delegate->keyringWindow()->close();
        delegate->showMainOrSetup();
        QVERIFY(visible(delegate->keyringWindow()));
        delegate->openSettings(false);
        QVERIFY(!delegate->setupWindow());

        auto *tryAgain = delegate->keyringWindow()->findChild<QAbstractButton *>(QStringLiteral("tryAgainButton"));
        QVERIFY(tryAgain);
        QVERIFY(tryAgain->isEnabled());
        tryAgain->click(); // still locked: it stays
        QVERIFY(visible(delegate->keyringWindow()));
        QVERIFY(delegate->appState().keyringLocked());

        f.locked->locked = false;
        if (tray) {
            QMenu *menu = delegate->statusItem()->menu();
            emit menu->aboutToShow();
            QCOMPARE(menu->actions().first()->text(), line);
            QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Try again"));
            delegate->statusItem()->trigger(MenuAction::RetryKeyring);
        } else {
            tryAgain->click();
        }
        QVERIFY(!delegate->appState().keyringLocked());
        QVERIFY(!visible(delegate->keyringWindow()));
        QVERIFY(visible(delegate->mainWindow()));
        QVERIFY(!delegate->setupWindow());
        delegate->terminate();
    }

    // The tray's Try again getting through while the locked window is closed opens the window that is
    // due: the main window for a ready account, the setup guide for one without a key.
    void trayTryAgainOpensTheWindowThatIsDue_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::newRow("ready") << true;
        QTest::newRow("without a key") << false;
    }
    void trayTryAgainOpensTheWindowThatIsDue()
    {
        QFETCH(bool, ready);
        Fixture f;
        f.locked = std::make_shared<test::LockedSecretStore>();
        if (ready)
            f.makeReady();
        f.locked->locked = true;
        auto delegate = f.launch(true);
        QVERIFY(visible(delegate->keyringWindow()));
        delegate->keyringWindow()->close();

        f.locked->locked = false;
        QMenu *menu = delegate->statusItem()->menu();
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Try again"));
        menu->actions().at(1)->trigger();
        QVERIFY(!delegate->appState().keyringLocked());
        QVERIFY(!visible(delegate->keyringWindow()));
        QCOMPARE(visible(delegate->mainWindow()), ready);
        QCOMPARE(visible(delegate->setupWindow()), !ready);
        delegate->terminate();
    }

    void updateWaitsForTheWindows()
    {
        Fixture f;
        f.makeReady();
        auto delegate = f.launch(true);
        delegate->showMainWindow();
        int installs = 0;
        QVERIFY(delegate->updateReadyToInstall([&] { ++installs; }));
        QCOMPARE(installs, 0);
        delegate->mainWindow()->close();
        QTRY_COMPARE(installs, 1);
        delegate->terminate();
    }

    // "System" is the desktop's colour scheme as the portal tells it, from the launch on and live: each
    // change restyles the open window in place, and no preference falls back to the palette's lightness.
    void systemAppearanceFollowsTheDesktopLive()
    {
        test::FakeDesktopPortal portal(1);
        QVERIFY(portal.start());
        Fixture f;
        f.makeReady();
        auto delegate = f.launch(false);
        QCOMPARE(AppearanceManager::instance().choice(), AppAppearance::system);
        QPointer<QWidget> window = delegate->mainWindow();
        QVERIFY(visible(window));
        QTRY_VERIFY(isDarkAppearance());
        QCOMPARE(QApplication::palette().color(QPalette::Window), RDColor::page.resolve(true));
        const QWidgetList children = window->findChildren<QWidget *>();
        const QImage darkWindow = window->grab().toImage();

        portal.setScheme(2);
        QTRY_VERIFY(!isDarkAppearance());
        QCOMPARE(QApplication::palette().color(QPalette::Window), RDColor::page.resolve(false));
        QCOMPARE(delegate->mainWindow(), window.data());
        QCOMPARE(window->findChildren<QWidget *>(), children);
        QTRY_VERIFY(window->grab().toImage() != darkWindow);

        portal.setScheme(1);
        QTRY_VERIFY(isDarkAppearance());
        QTRY_COMPARE(window->grab().toImage(), darkWindow);
        portal.setScheme(0); // no preference: the palette the application started with is light
        QTRY_VERIFY(!isDarkAppearance());

        delegate->terminate();
        delegate.reset();
        AppearanceManager::instance().setChoice(AppAppearance::light);
    }

private:
    test::PrivateSessionBus m_bus;
};

VELMORA_TEST_MAIN(TestAppDelegate)
#include "tst_AppDelegate.moc"
