/*
 * Drives the setup guide, the settings panel and the key file dialog as live widgets, and checks
 * what they leave behind in the application state, the view store, the secrets and the clipboard.
 * Tests that need application state prepare the harness first, then call the fixture's make() and
 * build a widget on the resulting state and store. Input arrives through model calls, clicks and
 * key presses, and results are read from the store or from child widgets looked up by object name.
 * The gallery test also saves pictures of the guide's steps and the settings panes in each
 * appearance.
 */
#include "../app/AppStateHarness.h"
#include "SetupWidgetTesting.h"

#include "design/Appearance.h"
#include "setup/DialogKeyFilePicker.h"
#include "setup/SettingsPaneRow.h"
#include "setup/SettingsPanel.h"
#include "setup/SetupGuideView.h"
#include "setup/SettingsModel.h"
#include "store/MainStore.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using Step = SetupModel::Step;

namespace {

// The application state on the loopback service, the view store and the widgets' surroundings.
struct Fixture
{
    // Members are destroyed in reverse order, so the store goes before its folder and the state it
    // was made for, and the harness goes last.
    AppStateHarness harness;
    std::unique_ptr<AppState> state;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;

    Fixture()
    {
        // Registered in the constructor so the reply is in place before make() builds anything
        // that could ask for it.
        harness.server.on("GET", "/api/v1/mac/overview",
                          FakeReply::json(R"({"apps":[{"id":"a1","name":"First","app_store_id":111,"country":"us","is_competitor":false}]})"));
    }

    // Must run before a test dereferences state or store, which are null until then. Tests sign in
    // and set the harness's answers beforehand, and the store comes second because it is made from
    // the state.
    void make()
    {
        state = harness.make();
        store = makeStoreFor(*state, data.path());
    }
};

} // namespace

class TestSetupWidgets : public QObject
{
    Q_OBJECT

private slots:
    // A rejected key check must report its error and leave the secrets without a private key,
    // while the model still holds the loaded key.
    void failedCheckStoresNothing()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.harness.keyCheckAnswer = [] { return Expected<KeyCheckResult, KeyCheckFailure>(Unexpected(KeyCheckFailure(KeyCheckError::AppleRejected))); };
        fx.make();
        QTemporaryDir home;
        const QString keyPath = home.filePath(QStringLiteral("AuthKey_ABCD123456.p8"));
        {
            // The inner scope closes the file, flushing the key to disk before loadKeyFile() reads
            // it.
            QFile file(keyPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ThrowawayKey::generate().pkcs8Pem().toUtf8());
        }
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, nullptr, *fx.store, {}, model, nullptr);
        model->setIssuerId(kIssuer);
        model->setVendorNumber(QStringLiteral("85012345"));
        model->loadKeyFile(keyPath);
        model->setStep(Step::Check);
        model->check();
        // The check finishes through the event loop, so the error and the secrets are only
        // meaningful once checking() is false again.
        QVERIFY(waitFor([&] { return !model->checking(); }));
        QVERIFY(model->checkError());
        QVERIFY(!fx.harness.secrets.peek(SecretKey::PrivateKey));
        QVERIFY(model->privateKey());
    }

    void settingsOpensSearchesAndCloses()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.make();
        fx.store->setSettingsPane(SettingsPane::Sync);
        fx.store->setSettingsOpen(true);
        QList<bool> openSetupCalls;
        // The callback records its argument on each call, so the later comparison with a one-item
        // list catches a repeated call as well as a wrong value.
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, { {}, [&](bool replacing) { openSetupCalls.append(replacing); } });
        layer.resize(1000, 720);
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        QCOMPARE(find<QLabel>(&layer, QStringLiteral("paneTitle"))->text(), QStringLiteral("Sync"));

        auto *search = find<QLineEdit>(&layer, QStringLiteral("settingsSearch"));
        // Typed in capitals to show that the search ignores case. The single match also becomes
        // the store's pane, moving it from Sync to App Store Connect.
        QTest::keyClicks(search, QStringLiteral("KEY"));
        QCOMPARE(layer.view()->listedPanes(), QList<SettingsPane> { SettingsPane::AppStoreConnect });
        QCOMPARE(fx.store->settingsPane(), SettingsPane::AppStoreConnect);
        // The store has already changed here, but the title may follow later, so it is waited for.
        QVERIFY(waitFor([&] { return find<QLabel>(&layer, QStringLiteral("paneTitle"))->text() == QStringLiteral("App Store Connect"); }));
        search->clear();
        // Emptying the search keeps the pane it found and does not go back to Sync.
        QCOMPARE(fx.store->settingsPane(), SettingsPane::AppStoreConnect);
        search->setText(QStringLiteral("dark mode")); // at once: its first letters alone would find the appearance pane
        QVERIFY(find<QLabel>(&layer, QStringLiteral("noMatch")));
        QCOMPARE(fx.store->settingsPane(), SettingsPane::AppStoreConnect);

        // Without a key the pane offers the guide, closing the panel first.
        search->clear();
        buttonTitled(&layer, QStringLiteral("Open the setup guide"))->click();
        QCOMPARE(openSetupCalls, QList<bool> { false });
        QVERIFY(!fx.store->settingsOpen());

        fx.store->setSettingsOpen(true);
        // Escape is sent to the search field, so closing has to work while the user is typing
        // there.
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(!fx.store->settingsOpen());
    }

    // A pane's row reached by the keyboard shows the focus ring, and Return opens its pane as a click does.
    void paneRowsAnswerTheKeyboard()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.make();
        fx.store->setSettingsPane(SettingsPane::Sync);
        fx.store->setSettingsOpen(true);
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, { {}, [](bool) {} });
        layer.resize(1000, 720);
        layer.show();
        QApplication::setActiveWindow(&layer);
        // A widget only reports hasFocus() in the active window, so the focus checks below depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&layer));
        layer.setAttribute(Qt::WA_KeyboardFocusChange); // as a Tab press does
        auto *row = find<SettingsPaneRow>(&layer, QStringLiteral("pane_") + settingsPaneRawValue(SettingsPane::AppStoreConnect));
        QVERIFY(row->focusPolicy() & Qt::TabFocus);
        // Taken before focus moves, so that the ring shows up as a difference between the two
        // pictures.
        const QImage unfocused = row->grab().toImage();
        row->setFocus(Qt::TabFocusReason);
        QVERIFY(row->hasFocus());
        QVERIFY(row->grab().toImage() != unfocused);
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(fx.store->settingsPane(), SettingsPane::AppStoreConnect);
    }

    void developerPaneKeepsBadAddressesOut()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.make();
        fx.state->setShowDeveloper(true);
        fx.store->setSettingsPane(SettingsPane::Developer);
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, {});
        layer.resize(1000, 720);
        const QUrl before = fx.state->baseURL();
        auto *field = find<QLineEdit>(&layer, QStringLiteral("serverField"));
        QCOMPARE(field->text(), before.toString());
        // A scheme the pane refuses: saving must change neither the base address nor the session.
        field->setText(QStringLiteral("ftp://example.com"));
        find<QPushButton>(&layer, QStringLiteral("saveServer"))->click();
        QCOMPARE(fx.state->baseURL(), before);
        QVERIFY(fx.state->signedIn());
        // The current address with a space on either side must not count as a change of server,
        // which the session's survival shows.
        field->setText(QStringLiteral(" ") + before.toString() + QStringLiteral(" "));
        find<QPushButton>(&layer, QStringLiteral("saveServer"))->click();
        QVERIFY(fx.state->signedIn());
        // Hiding the developer settings leaves the pane.
        fx.state->setShowDeveloper(false);
        QCOMPARE(fx.store->settingsPane(), SettingsPane::Account);
    }

    // Runs without signing in, so the copy buttons must work in that state too.
    void assistantCopiesTheAddress()
    {
        Fixture fx;
        fx.make();
        fx.store->setSettingsPane(SettingsPane::Assistants);
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, {});
        auto *copyAddress = find<QPushButton>(&layer, QStringLiteral("copyAddress"));
        auto *copyCommand = find<QPushButton>(&layer, QStringLiteral("copyCommand"));
        copyAddress->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), ServiceAddresses::mcpAddress().toString());
        QCOMPARE(copyAddress->text(), QStringLiteral("Copied"));
        copyCommand->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), ServiceAddresses::claudeCodeCommand());
        // Only the latest copy is marked: copying the command puts the address button's label back
        // at once, and the command's own label reverts by itself within three seconds.
        QCOMPARE(copyAddress->text(), QStringLiteral("Copy address"));
        QCOMPARE(copyCommand->text(), QStringLiteral("Copied"));
        QTRY_COMPARE_WITH_TIMEOUT(copyCommand->text(), QStringLiteral("Copy command"), 3000);
    }

    // Qt Test pairs this with gallery() by the _data suffix, so it supplies that test's rows
    // although another test stands between them.
    void gallery_data() { addAppearanceRows(); }
    // The dialog itself: a short title the window manager keeps whole, the long message inside it, and the
    // name field empty on an existing start folder.
    void keyFileDialog()
    {
        QTemporaryDir home;
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DialogKeyFilePicker picker(&window);
        // Two levels tell the outcomes apart: the outer one is empty until the callback runs, and
        // the inner one is empty when it ran without a file.
        std::optional<std::optional<QString>> answered;
        const QString message = QStringLiteral("Choose the AuthKey_....p8 file. Can't see the folder? Press Ctrl+H.");
        picker.pickFile(message, QStringLiteral("Use this key"), home.path(), &window,
                        [&answered](const std::optional<QString> &path) { answered = path; });
        auto *dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose your key file"));
        QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(home.path()).absolutePath());
        auto *hint = dialog->findChild<QLabel *>(QStringLiteral("keyFileHint"));
        QVERIFY(hint);
        QCOMPARE(hint->text(), message);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
        // Cancelling must answer straight away, since the checks below do not wait.
        dialog->reject();
        QVERIFY(answered);
        QCOMPARE(*answered, std::nullopt);
    }

    // Runs once per appearance row, and the suffix keeps one row's pictures from overwriting
    // another's.
    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        Fixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, nullptr, *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        // Casts each number from 0 to kStepCount - 1 to a step, so the enum's values must stay
        // contiguous from zero.
        for (int raw = 0; raw < SetupModel::kStepCount; ++raw) {
            model->setStep(Step(raw));
            // Two passes let work queued during the first one run before the picture is taken.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(find<QWidget>(&view, QStringLiteral("stepBody")));
            saveToGallery(view, QStringLiteral("setup-step%1").arg(raw) + suffix);
        }
        // Needed before the loop reaches the Developer pane, because the store leaves that pane
        // when developer settings are hidden.
        fx.state->setShowDeveloper(true);
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, {});
        layer.resize(1000, 720);
        layer.show();
        for (SettingsPane pane : SettingsPanes::all()) {
            fx.store->setSettingsPane(pane);
            QCoreApplication::processEvents();
            QCOMPARE(find<QLabel>(&layer, QStringLiteral("paneTitle"))->text(), SettingsPanes::title(pane));
            saveToGallery(layer, QStringLiteral("settings-") + settingsPaneRawValue(pane) + suffix);
        }
        // The appearance manager is a shared instance, so the choice made for this row would
        // otherwise outlast the test.
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }
};

// The .moc include that follows supplies the meta-object code for the test class, needed because
// its Q_OBJECT declaration is in this source file and not in a header.
VELMORA_TEST_MAIN(TestSetupWidgets)
#include "tst_SetupWidgets.moc"
