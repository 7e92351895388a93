/*
 * Renders single stage pages against a development service held by the test and saves each as a
 * gallery picture. Every data row builds its own service, data folder, store and page, so rows
 * share no loaded data. The order matters: the store loads the apps, the page is made from them,
 * its loads are waited out, and only then is it stretched to its content and saved. A row fails
 * when one of those waits runs out.
 */
#include "DevService.h"
#include "pages/PageRegistry.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewPage.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/EventLoopWait.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

class tst_StageGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every stage page on the development service's numbers: the first own app alone, and the
    // impressions and page-views stages for all three; the page-views stage again at the width the
    // window's narrowest size leaves it, where the side-by-side card shows its table.
    void stages_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<bool>("allApps");
        QTest::addColumn<int>("width");
        const QList<std::tuple<const char *, AppSection, bool>> pages {
            { "posts", AppSection::stagePosts, false },       { "impressions", AppSection::stageImpressions, true },
            { "page-views", AppSection::stagePageViews, true }, { "downloads", AppSection::stageDownloads, false },
            { "retained", AppSection::stageRetained, false },   { "paying", AppSection::stagePaying, false },
        };
        for (const auto &[name, section, all] : pages) {
            QTest::addRow("%s-light", name) << false << section << all << 1180;
            QTest::addRow("%s-dark", name) << true << section << all << 1180;
        }
        QTest::addRow("page-views-narrow-light") << false << AppSection::stagePageViews << true << 595;
        QTest::addRow("page-views-narrow-dark") << true << AppSection::stagePageViews << true << 595;
    }
    void stages()
    {
        QFETCH(bool, dark);
        QFETCH(AppSection, section);
        QFETCH(bool, allApps);
        QFETCH(int, width);
        // A row 595 wide gets "-narrow" in front of what useAppearance returns, so its picture is
        // named apart from the 1180 one of the same section. The appearance is set here, before
        // the page exists.
        const QString suffix = (width < 1180 ? QStringLiteral("-narrow") : QString()) + useAppearance(dark);

        // Locals are destroyed in reverse order of declaration: the page goes first, then the
        // settings and the store its context points to, and the data folder and the service last.
        // Keep that order when adding to them.
        dev::DevService service { 0 };
        QTemporaryDir data;
        StoreContext storeContext;
        const QUrl base = service.server().url();
        storeContext.baseURL = [base] { return base; };
        storeContext.token = [] { return std::optional<QString>(QStringLiteral("dev-token-demo")); };
        storeContext.sentDataAt = [] { return std::optional<QDateTime>(); };
        storeContext.isRunningTests = true;
        storeContext.dataFolder = data.path();
        storeContext.transport = std::make_shared<CurlTransport>();
        storeContext.clientHeader = QStringLiteral("dev");
        storeContext.dashboards = overview::overviewDashboardCodec();
        MainStore store(std::move(storeContext));
        QVERIFY(waitFor(store.loadApps(false), 60000));

        // The last sync ended five minutes before the shot, for the data sources' "Updated" line.
        MemorySettings settings;
        settings.setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc().addSecs(-5 * 60));
        PageContext context;
        context.store = &store;
        context.settings = &settings;
        PageTarget target;
        target.section = section;
        // With no own app, mid(0, 1) gives an empty list rather than failing.
        target.apps = allApps ? store.ownApps() : store.ownApps().mid(0, 1);
        target.allApps = allApps;
        PageFeed feed;
        feed.period = OverviewPeriod::month;
        feed.generation = store.generation();
        std::unique_ptr<Page> page(makePage(context, target, feed));
        auto *stagePage = qobject_cast<stages::StageOverviewPage *>(page.get());
        QVERIFY(stagePage);
        page->resize(width, 800);
        page->show();
        // All three must hold in the same check: the loader shows content, the body's own load has
        // ended and no render is waiting. Otherwise the picture could catch a page still about to
        // change.
        QVERIFY(QTest::qWaitFor([&] {
            return stagePage->loader()->state() == RemoteLoader::State::Content && !stagePage->body()->load()->running() && !stagePage->renderRequested();
        }, 120000));
        // The side-by-side part has its own data, which the wait above does not cover. A body
        // without one returns null and skips this wait.
        if (auto *side = stagePage->body()->sideBySide())
            QVERIFY(QTest::qWaitFor([&] { return side->data().has_value(); }, 60000));
        QTest::qWait(200);
        // The width stays as the row set it, while the height goes from 800 to the taller of the
        // two hints, so that the picture is not cut at the starting height.
        page->resize(width, std::max(page->sizeHint().height(), stagePage->body()->sizeHint().height()));
        saveToGallery(*page, rawValue(section) + suffix);
    }
};

VELMORA_TEST_MAIN(tst_StageGallery)
#include "tst_StageGallery.moc"
