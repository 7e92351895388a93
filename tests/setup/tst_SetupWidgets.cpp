#include "../app/AppStateHarness.h"

#include "design/Appearance.h"
#include "setup/SettingsPanel.h"
#include "setup/SetupGuideView.h"
#include "setup/SettingsModel.h"
#include "store/MainStore.h"
#include "support/ThrowawayKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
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

struct Picker : KeyFilePicker
{
    std::optional<QString> answer;
    std::optional<QString> pickFile(const QString &, const QString &, const QString &) override { return answer; }
};

// The application state on the loopback service, the view store and the widgets' surroundings.
struct Fixture
{
    AppStateHarness harness;
    std::unique_ptr<AppState> state;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;

    Fixture()
    {
        harness.server.on("GET", "/api/v1/mac/overview",
                          FakeReply::json(R"({"apps":[{"id":"a1","name":"First","app_store_id":111,"country":"us","is_competitor":false}]})"));
    }

    void make()
    {
        state = harness.make();
        StoreContext context;
        context.baseURL = [this] { return state->baseURL(); };
        context.token = [this] { return state->token(); };
        context.sentDataAt = [] { return std::optional<QDateTime>(); };
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("1.0 (1); Test");
        store = std::make_unique<MainStore>(std::move(context));
    }
};

template<class W>
W *find(QWidget *root, const QString &name)
{
    return root->findChild<W *>(name);
}

QAbstractButton *buttonTitled(QWidget *root, const QString &text)
{
    for (auto *button : root->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return done();
}

void save(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMORA_GALLERY_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestSetupWidgets : public QObject
{
    Q_OBJECT

private slots:
    void guideWalksToTheDoneBanner()
    {
        Fixture fx;
        fx.make();
        QTemporaryDir home;
        const QString keyPath = home.filePath(QStringLiteral("AuthKey_ABCD123456.p8"));
        {
            QFile file(keyPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ThrowawayKey::generate().pkcs8Pem().toUtf8());
        }
        Picker picker;
        picker.answer = keyPath;
        int finished = 0;
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, nullptr, *fx.store, { {}, {}, [&] { ++finished; } }, model, &picker);
        view.resize(1000, 720);
        view.show();
        QCOMPARE(model->step(), Step::SignIn);
        QVERIFY(!view.frame().primaryTitle.size());

        // Signing in elsewhere moves the guide on by itself.
        fx.harness.signIn();
        fx.state->reload();
        QVERIFY(waitFor([&] { return model->step() == Step::CreateKey; }));
        QVERIFY(waitFor([&] { return buttonTitled(&view, QStringLiteral("I have the key file")); }));
        buttonTitled(&view, QStringLiteral("I have the key file"))->click();
        QVERIFY(waitFor([&] { return find<QLineEdit>(&view, QStringLiteral("Issuer ID")); }));

        // Continue with nothing typed names the fields in the footer.
        buttonTitled(&view, QStringLiteral("Continue"))->click();
        QVERIFY(waitFor([&] { return model->idsErrorSummary().has_value(); }));
        QCOMPARE(model->step(), Step::EnterIds);
        QVERIFY(waitFor([&] { return find<QLineEdit>(&view, QStringLiteral("Issuer ID")); }));
        QTest::keyClicks(find<QLineEdit>(&view, QStringLiteral("Issuer ID")), kIssuer);
        QTest::keyClicks(find<QLineEdit>(&view, QStringLiteral("Vendor number")), QStringLiteral("85012345"));
        buttonTitled(&view, QStringLiteral("Continue"))->click();
        QVERIFY(waitFor([&] { return model->step() == Step::ChooseFile; }));

        QVERIFY(waitFor([&] { return find<QPushButton>(&view, QStringLiteral("chooseFile")); }));
        find<QPushButton>(&view, QStringLiteral("chooseFile"))->click();
        QCOMPARE(model->keyId(), QStringLiteral("ABCD123456"));
        buttonTitled(&view, QStringLiteral("Continue"))->click();
        QVERIFY(waitFor([&] { return model->step() == Step::Check; }));

        // Nothing is stored before the check has passed.
        QVERIFY(!fx.harness.secrets.peek(SecretKey::PrivateKey));
        QVERIFY(!fx.state->hasKey());
        QVERIFY(waitFor([&] { return buttonTitled(&view, QStringLiteral("Check with Apple")); }));
        buttonTitled(&view, QStringLiteral("Check with Apple"))->click();
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        QVERIFY(!model->privateKey());
        QCOMPARE(fx.harness.secrets.peek(SecretKey::KeyId), QStringLiteral("ABCD123456"));
        QVERIFY(settle(*fx.state));
        QVERIFY(waitFor([&] { return view.frame().finished; }));
        QVERIFY(waitFor([&] { return find<QWidget>(&view, QStringLiteral("doneBanner"))->isVisible(); }));
        buttonTitled(&view, QStringLiteral("Open Velmora"))->click();
        QCOMPARE(finished, 1);
    }

    void failedCheckStoresNothing()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.harness.keyCheckAnswer = [] { return Expected<KeyCheckResult, KeyCheckFailure>(Unexpected(KeyCheckFailure(KeyCheckError::AppleRejected))); };
        fx.make();
        QTemporaryDir home;
        const QString keyPath = home.filePath(QStringLiteral("AuthKey_ABCD123456.p8"));
        {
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
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, { {}, [&](bool replacing) { openSetupCalls.append(replacing); } });
        layer.resize(1000, 720);
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        QCOMPARE(find<QLabel>(&layer, QStringLiteral("paneTitle"))->text(), QStringLiteral("Sync"));

        auto *search = find<QLineEdit>(&layer, QStringLiteral("settingsSearch"));
        QTest::keyClicks(search, QStringLiteral("KEY"));
        QCOMPARE(layer.view()->listedPanes(), QList<SettingsPane> { SettingsPane::AppStoreConnect });
        QCOMPARE(fx.store->settingsPane(), SettingsPane::AppStoreConnect);
        QVERIFY(waitFor([&] { return find<QLabel>(&layer, QStringLiteral("paneTitle"))->text() == QStringLiteral("App Store Connect"); }));
        search->clear();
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
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(!fx.store->settingsOpen());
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
        field->setText(QStringLiteral("ftp://example.com"));
        find<QPushButton>(&layer, QStringLiteral("saveServer"))->click();
        QCOMPARE(fx.state->baseURL(), before);
        QVERIFY(fx.state->signedIn());
        field->setText(QStringLiteral(" ") + before.toString() + QStringLiteral(" "));
        find<QPushButton>(&layer, QStringLiteral("saveServer"))->click();
        QVERIFY(fx.state->signedIn());
        // Hiding the developer settings leaves the pane.
        fx.state->setShowDeveloper(false);
        QCOMPARE(fx.store->settingsPane(), SettingsPane::Account);
    }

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
        QCOMPARE(copyAddress->text(), QStringLiteral("Copy address"));
        QCOMPARE(copyCommand->text(), QStringLiteral("Copied"));
        QTRY_COMPARE_WITH_TIMEOUT(copyCommand->text(), QStringLiteral("Copy command"), 3000);
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        AppearanceManager::instance().setChoice(dark ? AppAppearance::dark : AppAppearance::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        Fixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, nullptr, *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        for (int raw = 0; raw < SetupModel::kStepCount; ++raw) {
            model->setStep(Step(raw));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(find<QWidget>(&view, QStringLiteral("stepBody")));
            save(view, QStringLiteral("setup-step%1").arg(raw) + suffix);
        }
        fx.state->setShowDeveloper(true);
        SettingsLayer layer(*fx.state, *fx.store, nullptr, 10, {});
        layer.resize(1000, 720);
        layer.show();
        for (SettingsPane pane : SettingsPanes::all()) {
            fx.store->setSettingsPane(pane);
            QCoreApplication::processEvents();
            QCOMPARE(find<QLabel>(&layer, QStringLiteral("paneTitle"))->text(), SettingsPanes::title(pane));
            save(layer, QStringLiteral("settings-") + settingsPaneRawValue(pane) + suffix);
        }
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }
};

QTEST_MAIN(TestSetupWidgets)
#include "tst_SetupWidgets.moc"
