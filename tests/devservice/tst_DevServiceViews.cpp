#include "DevService.h"
#include "SampleData.h"
#include "pages/home/HomeFunnel.h"
#include "pages/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/EventLoopWait.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace velmora;
using namespace velmora::test;

namespace {
// The main window's store, signed in to the development service with its demo token.
struct DemoStore
{
    dev::DevService service { 0, sampleData() };
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;

    explicit DemoStore(DashboardCodec codec = overview::overviewDashboardCodec())
    {
        StoreContext context;
        const QUrl base = service.server().url();
        context.baseURL = [base] { return base; };
        context.token = [] { return std::optional<QString>(QStringLiteral("dev-token-demo")); };
        context.sentDataAt = [] { return std::optional<QDateTime>(); };
        context.isRunningTests = true;
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("dev");
        context.dashboards = std::move(codec);
        store = std::make_unique<MainStore>(std::move(context));
    }

    QJsonObject sample(const QString &name) const
    {
        QFile file(sampleData().filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

// Lenient blocks drop silently when a sample does not fit them: every block the sample sends must arrive.
void verifyKept(const QJsonObject &sent, const QList<std::pair<const char *, bool>> &decoded)
{
    for (const auto &[key, present] : decoded)
        QVERIFY2(!sent.contains(QLatin1String(key)) || present, key);
}

} // namespace

// The development service's view samples, read the way the main window reads them.
class TestDevServiceViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overviewGivesTheAppsAndEveryDashboard()
    {
        DemoStore demo;
        MainStore &store = *demo.store;
        QVERIFY(waitFor(store.loadApps(false)));
        QVERIFY2(!store.appsError(), qPrintable(store.appsError().value_or(QString())));
        QCOMPARE(store.account()->email, std::optional<QString>(QStringLiteral("demo@velmora.test")));

        const QList<TrackedApp> own = store.ownApps();
        QCOMPARE(own.size(), 1);
        QCOMPARE(own.first().id, QStringLiteral("demo-app-1")); // the app of the demo's sync plan
        QCOMPARE(store.competitors(own.first().id).size(), store.apps().size() - 1);

        for (const DashboardPeriod period : allDashboardPeriods()) {
            QVERIFY(waitFor(store.loadDashboard(period)));
            const auto payload = store.dashboards().value(period);
            QVERIFY2(payload && payload->home(), qPrintable(dashboardPeriodRawValue(period)));
        }

        const overview::OverviewData &overview = *store.dashboards().value(DashboardPeriod::Week)->home();
        const QJsonObject sent = demo.sample(QStringLiteral("api_v1_mac_overview.json"));
        verifyKept(sent, { { "funnel", overview.funnel.has_value() }, { "home", overview.home.has_value() } });
        QVERIFY(overview.home);
        const home::HomeData &home = *overview.home;
        verifyKept(sent[QStringLiteral("home")].toObject(),
                   { { "search", home.search.has_value() }, { "downloads", home.downloads.has_value() },
                     { "actions", home.actions.has_value() }, { "appRows", home.appRows.has_value() },
                     { "funnel", home.funnel.has_value() }, { "changes", home.changes.has_value() },
                     { "posts", home.posts.has_value() } });
        QVERIFY(overview.funnel && overview.funnel->all);
        verifyKept(sent[QStringLiteral("funnel")].toObject()[QStringLiteral("all")].toObject(),
                   { { "byMonth", overview.funnel->all->byMonth.has_value() },
                     { "conversionDaily", overview.funnel->all->conversionDaily.has_value() } });

        // Every tracked app has its entry, and the home block speaks about the own apps.
        QStringList entries;
        for (const overview::OverviewData::AppOverview &entry : overview.overviews)
            entries.append(entry.app.id);
        for (const TrackedApp &app : store.apps())
            QVERIFY2(entries.contains(app.id), qPrintable(app.id));
        for (const home::HomeData::App &app : home.apps)
            QVERIFY2(store.app(app.id) && !store.app(app.id)->isCompetitor, qPrintable(app.id));
    }

    // The tracked apps are the demo apps of the development service's App Store, icons included.
    void trackedAppsMatchTheDemoAppStore()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false)));
        QVERIFY(!demo.store->apps().isEmpty());
        CurlTransport transport;
        for (const TrackedApp &app : demo.store->apps()) {
            HttpRequest lookup;
            lookup.url = demo.service.server().url(QStringLiteral("appstore/lookup?id=%1&country=%2").arg(app.appStoreId).arg(app.country));
            const auto found = transport.send(lookup);
            QVERIFY(found && found->status == 200);
            const QJsonArray results = QJsonDocument::fromJson(found->body).object()[QStringLiteral("results")].toArray();
            QCOMPARE(results.size(), 1);
            QCOMPARE(results.first()[QStringLiteral("trackName")].toString(), app.name);

            QVERIFY2(app.iconUrl, qPrintable(app.id));
            HttpRequest icon;
            icon.url = QUrl(*app.iconUrl);
            icon.url.setPort(demo.service.port()); // the samples name the default port
            const auto image = transport.send(icon);
            QVERIFY2(image && image->status == 200, qPrintable(*app.iconUrl));
        }
    }

    void downloadsViewGivesPageViews_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("hasBefore");
        QTest::newRow("week") << QStringLiteral("week") << 7 << true;
        QTest::newRow("month") << QStringLiteral("month") << 30 << true;
        QTest::newRow("quarter") << QStringLiteral("quarter") << 90 << true;
        QTest::newRow("year") << QStringLiteral("year") << 365 << true;
        QTest::newRow("all, nothing before launch") << QStringLiteral("all") << 275 << false;
    }
    void downloadsViewGivesPageViews()
    {
        QFETCH(QString, period);
        QFETCH(int, days);
        QFETCH(bool, hasBefore);
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false)));
        for (const TrackedApp &app : demo.store->ownApps()) {
            auto views = demo.store->pageViews(app.id, period);
            QVERIFY(waitFor(views));
            QVERIFY(views.result().value_or(0) > 0);
            const auto trend = demo.store->pageViewsTrends({ app.id }, period);
            QVERIFY(trend);
            QCOMPARE(trend->daily.size(), days);
            QCOMPARE(trend->before.has_value(), hasBefore);
            QVERIFY(trend->from && trend->to);
        }
    }

    void appOverviewViewCarriesTheStageFunnel()
    {
        struct View
        {
            home::HomeFunnel funnel;
            static View fromJson(const JsonReader &in)
            {
                if (!in.expectObject())
                    return {};
                return { in["funnel"].required<home::HomeFunnel>() };
            }
        };
        DemoStore demo;
        auto answer = demo.store->loadView(QStringLiteral("demo-app-1"), QStringLiteral("overview"),
                                           { { QStringLiteral("period"), QStringLiteral("week") } });
        QVERIFY(waitFor(answer));
        QVERIFY(answer.result());
        const auto view = decodeJson<View>(answer.result().data);
        QVERIFY2(view, qPrintable(view ? QString() : view.error().text()));
        QCOMPARE(view->funnel.stages.size(), 5);
        const QJsonArray sentStages = demo.sample(QStringLiteral("api_v1_mac_apps_any_overview.json"))[QStringLiteral("funnel")]
                                          .toObject()[QStringLiteral("stages")]
                                          .toArray();
        for (qsizetype i = 0; i < view->funnel.stages.size(); ++i) {
            const home::HomeFunnel::Stage &stage = view->funnel.stages.at(i);
            verifyKept(sentStages.at(i).toObject(), { { "sample", stage.sample.has_value() }, { "using", stage.using_.has_value() } });
        }
    }

    // The home block already carries the brief of the demo app, so nobody is asked; without it, the
    // brief sample reads as ready and the overview reloads.
    void briefRun_data()
    {
        QTest::addColumn<bool>("dropActions");
        QTest::addColumn<int>("asks");
        QTest::newRow("home lists the brief") << false << 0;
        QTest::newRow("home without actions") << true << 1;
    }
    void briefRun()
    {
        QFETCH(bool, dropActions);
        QFETCH(int, asks);
        DashboardCodec codec = overview::overviewDashboardCodec();
        if (dropActions) {
            codec.briefHome = [read = codec.briefHome](const overview::DashboardPayload &payload) {
                auto home = read(payload);
                if (home)
                    home->actions.clear();
                return home;
            };
        }
        DemoStore demo(std::move(codec));
        QVERIFY(waitFor(demo.store->loadApps(false)));
        QVERIFY(waitFor(demo.store->prepareBriefs()));
        QCOMPARE(demo.service.server().count("GET", "/api/v1/mac/apps/demo-app-1/brief"), asks);
        QCOMPARE(demo.store->generation(), qint64(asks)); // a ready brief reloads the pages
        QCOMPARE(demo.service.server().count("GET", "/api/v1/mac/overview"), 1 + asks);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceViews)
#include "tst_DevServiceViews.moc"
