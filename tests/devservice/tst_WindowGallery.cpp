#include "DevService.h"
#include "app/AppState.h"
#include "design/Appearance.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/Page.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/RemoteLoader.h"
#include "support/FakeTime.h"
#include "support/Gallery.h"
#include "support/LockedSecretStore.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The page has drawn what its loaders brought: none of them is still asking and no render waits.
bool pageSettled(const MainWindowView &view)
{
    const Page *page = view.page();
    if (!page || page->renderRequested())
        return false;
    const QList<RemoteLoader *> loaders = page->findChildren<RemoteLoader *>();
    return std::none_of(loaders.cbegin(), loaders.cend(), [](const RemoteLoader *loader) {
        return loader->state() == RemoteLoader::State::Loading || loader->state() == RemoteLoader::State::Refreshing;
    });
}

} // namespace

class TestWindowGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { AppearanceManager::instance().setChoice(AppAppearance::system); }

    // Every page as a new window shows it, 1180 by 780, on the development service's demo account: all
    // apps and the first own app, each page in light and dark.
    void everyPageAtTheWindowsSize()
    {
        if (qEnvironmentVariable("VELMORA_GALLERY_DIR").isEmpty())
            QSKIP("VELMORA_GALLERY_DIR is not set");
        dev::DevService service { 0 };
        QTemporaryDir data;
        LockedSecretStore secrets;
        MemorySettings settings;
        settings.setValue(SettingKey::baseURL, service.server().url().toString());
        settings.setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc().addSecs(-5 * 60));
        CurlTransport transport;
        FakeClock clock;
        FakeSleeper sleeper { &clock };
        auto store = makeTestStore(service.server().url(), data.path(), TestStoreOptions { QStringLiteral("dev-token-demo") });
        AppState state(AppState::Config {
            secrets, settings, transport, clock, sleeper, QStringLiteral("1.0 (1); Test"), [] {}, nullptr, service.server().url(),
            {}, {}, {}, {},
        });
        MainWindowView view(state, *store, settings, [](bool) {});
        view.resize(1180, 780);
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return store->overview().has_value() && !store->ownApps().isEmpty(); }, 60000));

        const QList<std::pair<QString, std::optional<QString>>> scopes {
            { QStringLiteral("all-apps"), std::nullopt },
            { QStringLiteral("one-app"), store->ownApps().first().id },
        };
        for (const auto &[scope, appId] : scopes) {
            for (const AppSection section : sidebarOrder()) {
                view.openPage(section, appId);
                const QString name = QStringLiteral("window-") + scope + u'-' + rawValue(section);
                QVERIFY2(QTest::qWaitFor([&] { return pageSettled(view); }, 60000), qPrintable(name + QStringLiteral(" never settled")));
                QTest::qWait(50);
                for (const bool dark : { false, true })
                    saveToGallery(view, name + useAppearance(dark));
                useAppearance(false);
            }
        }
    }
};

VELMORA_TEST_MAIN(TestWindowGallery)
#include "tst_WindowGallery.moc"
