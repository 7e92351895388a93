/*
 * Tests a development service that runs in the same process, through real HTTP requests, against
 * the decoders and the store that the main window uses. Each test builds its own DemoStore, which
 * pairs the service with a MainStore pointed at its address, so an action made in one test does
 * not show in another. Tests then take up to three routes: raw answers fetched by path, the same
 * data as loaded by the store, and the service's own account object, which supplies the expected
 * counts. Because optional blocks can vanish silently in a lenient decode, the overview answers
 * also go through StrictCheck, which decodes their blocks one at a time and collects the failures.
 * Tests that use the store's list of apps wait for loadApps first.
 */
#include "DemoClient.h"
#include "DevService.h"
#include "pages/allappsoverview/AllAppsOverviewModel.h"
#include "pages/downloads/DownloadsData.h"
#include "pages/keywords/CountriesPayload.h"
#include "pages/keywords/DeepDive.h"
#include "pages/listing/WordingPayload.h"
#include "pages/posts/MarketingRecords.h"
#include "pages/rankings/RankingsData.h"
#include "pages/ratings/RatingsData.h"
#include "pages/releases/ReleasesData.h"
#include "pages/shared/listing/AuditPayload.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/FunnelSeries.h"
#include "pages/shared/overview/HomeFunnel.h"
#include "pages/shared/overview/LifetimeData.h"
#include "pages/shared/paying/RevenueData.h"
#include "pages/stages/SideBySideData.h"
#include "pages/stages/StagePayloads.h"
#include "pages/top10/Top10Payload.h"
#include "pages/usage/UsageData.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/EventLoopWait.h"
#include "support/TestMain.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::overview;
using namespace velmora::overview;
using namespace velmora::rankings;
using namespace velmora::ranks;

namespace {

// The service builds long answers (a year of days for every app), which a sanitized build on a busy
// machine takes several seconds for.
constexpr int kLoadWait = 60000;
// The main window's store, signed in to the development service with its demo token.
struct DemoStore : test::DemoClient
{
    // Holds the store's files for the length of one test. Members are destroyed in reverse order,
    // so the store goes first, then this folder, and last the base class with the service the
    // store talks to; keep the folder declared above the store.
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;

    // Takes the codec as a parameter so that a test can change how dashboards are read before the
    // store exists; briefRun passes one whose briefHome hook is altered. The store is held by
    // pointer because it can be made only once the context has the server's address and the
    // folder's path.
    explicit DemoStore(DashboardCodec codec = overviewDashboardCodec())
    {
        StoreContext context;
        // Read once and copied into the closure below, so the callback keeps a value of its own
        // and does not reach back into this object.
        const QUrl base = service.server().url();
        context.baseURL = [base] { return base; };
        context.token = [] { return std::optional<QString>(QStringLiteral("dev-token-demo")); };
        context.sentDataAt = [] { return std::optional<QDateTime>(); };
        context.isRunningTests = true;
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("dev");
        context.dashboards = std::move(codec);
        // The context is moved into the store, so every field has to be set above this line.
        store = std::make_unique<MainStore>(std::move(context));
    }

    // Looks the name up in the service's account and not in the store, so it works before loadApps
    // and also finds an app that an action has just added. The first match wins. An unknown name
    // comes back unchanged: the "app not tracked" row relies on this to send "Nowhere" as an app
    // id and get a 404.
    QString idOf(const QString &name) const
    {
        for (const dev::TrackedDemoApp &app : service.account().apps) {
            if (app.app.name == name)
                return app.id;
        }
        return name; // an id the service does not know
    }
};

// Lenient blocks drop silently when what is sent does not fit them, so each block that is sent must
// decode on its own, strictly; a failure names the block and the path inside it.
class StrictCheck
{
public:
    // Decodes one member of holder as T and notes a failure under its path: where "home" and key
    // "search" give a line starting "home.search: ". A missing or null member passes, since
    // optional blocks may be left out. T cannot be deduced from the arguments, so callers must
    // name it.
    template<class T>
    void block(const QJsonObject &holder, const char *key, const QString &where)
    {
        // A key that is not in the object reads as undefined, which is distinct from a null that
        // was sent; both are let through here.
        const QJsonValue value = holder.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
        const auto decoded = decodeJson<T>(value);
        if (!decoded)
            m_problems.append(where + u'.' + QLatin1String(key) + QStringLiteral(": ") + decoded.error().text());
    }

    // A block the pages need filled in the demo: it must be sent, and decode.
    template<class T>
    void filled(const QJsonObject &holder, const char *key, const QString &where)
    {
        // Absence is noted here because block() passes over a missing key without a word; a key
        // that is there goes on to the same strict decode.
        if (!holder.contains(QLatin1String(key)))
            m_problems.append(where + u'.' + QLatin1String(key) + QStringLiteral(": not sent"));
        block<T>(holder, key, where);
    }

    // Checks the funnel form that the home block, the lifetime answer and the single app overview
    // share. Here the months are required, while each stage's sample and using blocks may be
    // absent. A bad sample in the third stage is reported under a path such as
    // "home.funnel.stages[2].sample".
    void homeFunnel(const QJsonObject &funnel, const QString &where)
    {
        filled<Funnel::Months>(funnel, "byMonth", where);
        // A missing or mistyped member turns into an empty array, so the loop does not run and the
        // months above are the one thing still required.
        const QJsonArray stages = funnel.value(QStringLiteral("stages")).toArray();
        for (qsizetype i = 0; i < stages.size(); ++i) {
            const QString stage = where + QStringLiteral(".stages[%1]").arg(i);
            block<HomeFunnel::Sample>(stages.at(i).toObject(), "sample", stage);
            block<HomeFunnel::Using>(stages.at(i).toObject(), "using", stage);
        }
    }

    // Checks the other funnel form, used for all apps together and for each app in the overview's
    // funnel block. The requirements differ from homeFunnel: the series must be sent, while the
    // months and the daily conversion may be absent.
    void serverFunnel(const QJsonObject &funnel, const QString &where)
    {
        block<Funnel::Months>(funnel, "byMonth", where);
        block<Funnel::ConversionDaily>(funnel, "conversionDaily", where);
        filled<overview::FunnelSeries>(funnel, "series", where);
        // Step rates are plain fractions that the app writes out in the step's unit; a share past 1 would
        // read as thousands of percent.
        const QJsonArray steps = funnel.value(QStringLiteral("steps")).toArray();
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps.at(i).toObject();
            // Steps counted per thousand are on another scale, where a value above 1 is normal, so
            // the range check below must not see them.
            if (step.value(QStringLiteral("unit")).toString() == QLatin1String("per1000"))
                continue;
            for (const char *key : {"rate", "before", "best"}) {
                const QJsonValue rate = step.value(QLatin1String(key));
                // An absent rate is fine, and both ends of the range are allowed. A rate of 1.2 in
                // the first step of the total would add "funnel.all.steps[0].rate: 1.2 is not a
                // share".
                if (!rate.isUndefined() && !(rate.toDouble() >= 0 && rate.toDouble() <= 1))
                    m_problems.append(where + QStringLiteral(".steps[%1].%2: %3 is not a share").arg(i).arg(QLatin1String(key)).arg(rate.toDouble()));
            }
        }
    }

    // Walks the whole overview answer from the outside in. Each outer block is decoded first and
    // then its inner blocks again on their own, because an outer decode can succeed while an inner
    // block that did not fit was dropped. When the answer gains a block, it needs a line here to
    // be covered.
    void overview(const QJsonObject &sent)
    {
        block<FunnelData>(sent, "funnel", QStringLiteral("overview"));
        const QJsonObject funnel = sent.value(QStringLiteral("funnel")).toObject();
        // If the funnel or its total is missing, the conversions give an empty object, and
        // serverFunnel then reports "funnel.all.series: not sent". The total is therefore
        // required, though block() above accepts an answer without a funnel.
        serverFunnel(funnel.value(QStringLiteral("all")).toObject(), QStringLiteral("funnel.all"));
        const QJsonArray apps = funnel.value(QStringLiteral("apps")).toArray();
        for (qsizetype i = 0; i < apps.size(); ++i)
            serverFunnel(apps.at(i)[QStringLiteral("funnel")].toObject(), QStringLiteral("funnel.apps[%1]").arg(i));

        // The lifetime entries are required in the answer for every period, not just in the one
        // for "all".
        filled<QList<overview::LifetimeEntry>>(sent, "lifetime", QStringLiteral("overview"));
        block<HomeData>(sent, "home", QStringLiteral("overview"));
        block<OverviewMoney>(sent, "money", QStringLiteral("overview"));
        block<DayGlance>(sent, "yesterday", QStringLiteral("overview"));
        block<QList<DayGlance>>(sent, "days", QStringLiteral("overview"));
        const QJsonObject home = sent.value(QStringLiteral("home")).toObject();
        const QString where = QStringLiteral("home");
        block<HomeData::Search>(home, "search", where);
        block<HomeData::Downloads>(home, "downloads", where);
        block<QList<HomeData::Action>>(home, "actions", where);
        block<HomeData::AppRows>(home, "appRows", where);
        block<HomeFunnel>(home, "funnel", where);
        block<HomeData::Changes>(home, "changes", where);
        block<HomeData::Posts>(home, "posts", where);
        // Like the total funnel above, this runs on an empty object when home or its funnel is
        // absent, and so reports "home.funnel.byMonth: not sent".
        homeFunnel(home.value(QStringLiteral("funnel")).toObject(), QStringLiteral("home.funnel"));
    }

    // One line per failure, and empty when nothing failed, so tests check for emptiness and print
    // the same text as their message. All the bad blocks of an answer show in one run.
    QString problems() const { return m_problems.join(u'\n'); }

private:
    // Only ever added to, so a check object serves one answer; the tests make a new one for each
    // body they read.
    QStringList m_problems;
};

// The order counts: the store's own apps and the apps of the home block are compared with this
// list position by position.
const QStringList kOwnApps { QStringLiteral("Fieldnotes"), QStringLiteral("Crumbs"), QStringLiteral("Tidewatch") };

// Keeps order and duplicates, so comparing two such lists also catches a moved app or one that is
// listed twice.
QStringList names(const QList<TrackedApp> &apps)
{
    QStringList list;
    for (const TrackedApp &app : apps)
        list.append(app.name);
    return list;
}

// The last full day, where the service's ranges end, as the ISO text the answers carry: on 1 March
// 2023 it gives 2023-02-28.
QString yesterday()
{
    return QDate::currentDate().addDays(-1).toString(Qt::ISODate);
}

} // namespace

// The development service's views, read the way the main window reads them.
class TestDevServiceViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The store sees the three own apps, each with its competitors, and a dashboard for every period.
    void storeLoadsTheAppsAndEveryDashboard()
    {
        DemoStore demo;
        // Everything below reads this one store, so the order is fixed: the apps are loaded first,
        // and the dashboards are then compared with that list of apps.
        MainStore &store = *demo.store;
        QVERIFY(waitFor(store.loadApps(false), kLoadWait));
        QVERIFY2(!store.appsError(), qPrintable(store.appsError().value_or(QString())));
        QCOMPARE(store.account()->email, std::optional<QString>(QStringLiteral("demo@velmora.test")));

        QCOMPARE(names(store.ownApps()), kOwnApps);
        QCOMPARE(store.ownApps().first().id, QStringLiteral("demo-app-1")); // the first app of the sync plan
        // Summed over the own apps to be compared with the length of the whole list further down.
        qsizetype competitors = 0;
        for (const TrackedApp &own : store.ownApps()) {
            const qsizetype count = store.competitors(own.id).size();
            QVERIFY2(count >= 2 && count <= 5, qPrintable(own.name));
            competitors += count;
        }
        // The 3 stands for the own apps. With the 13 apps that trackedAppsMatchTheDemoAppStore
        // expects, the sum must be 10; a competitor without an owner would make it too small, and
        // one counted for two owners too large.
        QCOMPARE(competitors + 3, store.apps().size()); // every competitor belongs to an own app

        for (const DashboardPeriod period : allDashboardPeriods()) {
            QVERIFY(waitFor(store.loadDashboard(period), kLoadWait));
            const auto payload = store.dashboards().value(period);
            if (period == DashboardPeriod::All) {
                // "all" answers with the lifetime records; overviewOfAllIsTheLifetimeForm reads them.
                QVERIFY(payload && payload->lifetime());
                continue;
            }
            // Two different things are called home here: home() gives the payload's overview when
            // it has that form, and the member home inside it is the block the service may or may
            // not have sent. Both are needed before the references below can be taken.
            QVERIFY2(payload && payload->home() && payload->home()->home, qPrintable(dashboardPeriodRawValue(period)));
            const OverviewData &overview = *payload->home();
            // One overview for each tracked app, competitors included, in the same order as the
            // store's list; the loop compares the ids index by index.
            QCOMPARE(overview.overviews.size(), store.apps().size());
            for (qsizetype i = 0; i < overview.overviews.size(); ++i)
                QCOMPARE(overview.overviews.at(i).app.id, store.apps().at(i).id);
            QStringList homeApps;
            for (const HomeData::App &app : overview.home->apps)
                homeApps.append(app.name);
            QCOMPARE(homeApps, kOwnApps);
            QVERIFY(overview.funnel && overview.funnel->all);
            QCOMPARE(overview.funnel->apps.size(), 3);
            // The all-apps body has something in each of its blocks.
            QVERIFY(overview.home->changes && !overview.home->changes->wins.isEmpty() && !overview.home->changes->watch.isEmpty());
            // The overviews passed in cover all tracked apps, yet three rows come out, one for
            // each own app.
            QCOMPARE(allappsoverview::rankApps(overview.overviews, store.ownApps(), overview.home->search).size(), 3);
            QVERIFY(overview.home->actions && overview.home->actions->size() >= 2);
        }
    }

    // Every block of the overview decodes, whatever the query; the range, the series and the totals
    // follow it and end yesterday.
    void overviewFollowsTheQuery_data()
    {
        // Qt Test calls this before the test of the same name and runs that test once per row.
        // Column names and types must match the QFETCH lines there, which is checked only when the
        // test runs. Here days is the length of the range, while points is the number of entries
        // in the downloads series, which differs from days once the query groups them.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("endsAgo"); // the last day, counted back from today
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("compared");
        const QDate today = QDate::currentDate();
        // The empty query stands for a request that names no period, and it must give the same
        // result as asking for a week.
        QTest::newRow("none: a week") << QString() << QStringLiteral("week") << 7 << 1 << 7 << true;
        QTest::newRow("day") << QStringLiteral("period=day") << QStringLiteral("day") << 1 << 1 << 1 << true;
        QTest::newRow("week") << QStringLiteral("period=week") << QStringLiteral("week") << 7 << 1 << 7 << true;
        QTest::newRow("month") << QStringLiteral("period=month") << QStringLiteral("month") << 30 << 1 << 30 << true;
        QTest::newRow("quarter") << QStringLiteral("period=quarter") << QStringLiteral("quarter") << 90 << 1 << 90 << true;
        QTest::newRow("year") << QStringLiteral("period=year") << QStringLiteral("year") << 365 << 1 << 365 << true;
        // 365 days are 52 weeks and 1 day, so they touch 53 weeks whichever weekday they start on.
        // The figure needs no adjusting to the date of the run.
        QTest::newRow("year by week") << QStringLiteral("period=year&group=week") << QStringLiteral("year") << 365 << 1 << 53 << true;
        // The number of calendar months touched by the 30 days that end yesterday, taken as the
        // difference of two month numbers plus one. On 10 May the days run from 10 April to 9 May,
        // which gives 5 - 4 + 1 = 2. On 31 January they all lie in January, which gives 1, and on
        // 2 March 2023 they start on 31 January, which gives 3. The year times 12 keeps the
        // difference right across New Year.
        QTest::newRow("month by calendar month") << QStringLiteral("period=month&group=month") << QStringLiteral("month") << 30 << 1
                                                 << int(today.addDays(-1).year() * 12 + today.addDays(-1).month() - today.addDays(-30).year() * 12 - today.addDays(-30).month() + 1)
                                                 << true;
        QTest::newRow("window of days") << QStringLiteral("window=14d") << QStringLiteral("custom") << 14 << 1 << 14 << true;
        // Both ends are included: from 20 days ago to 11 days ago makes 20 - 11 + 1 = 10 days, and
        // the range keeps its own last day rather than running up to yesterday.
        QTest::newRow("from and to") << QStringLiteral("from=%1&to=%2").arg(today.addDays(-20).toString(Qt::ISODate), today.addDays(-11).toString(Qt::ISODate))
                                     << QStringLiteral("custom") << 10 << 11 << 10 << true;
        // The end lies 30 days ahead and is cut back to yesterday, which leaves the days from 5
        // days ago to 1 day ago, 5 in all.
        QTest::newRow("to beyond yesterday") << QStringLiteral("from=%1&to=%2").arg(today.addDays(-5).toString(Qt::ISODate), today.addDays(30).toString(Qt::ISODate))
                                             << QStringLiteral("custom") << 5 << 1 << 5 << true;
        // A reversed range is not refused and its ends are not swapped; the answer falls back to
        // the week, and its period says so.
        QTest::newRow("from after to: a week") << QStringLiteral("from=%1&to=%2").arg(today.addDays(-3).toString(Qt::ISODate), today.addDays(-9).toString(Qt::ISODate))
                                               << QStringLiteral("week") << 7 << 1 << 7 << true;
        QTest::newRow("unknown period: a week") << QStringLiteral("period=decade") << QStringLiteral("week") << 7 << 1 << 7 << true;
    }
    // "all" answers in the lifetime form: a record per own app and the funnel since launch.
    void overviewOfAllIsTheLifetimeForm()
    {
        DemoStore demo;
        const HttpResponse answer = demo.get(QStringLiteral("api/v1/mac/overview?period=all"));
        QCOMPARE(answer.status, 200);
        // The period passed in selects the form to decode: All gives lifetime(), while the other
        // tests that pass Week read home().
        const auto payload = decodeOverview(answer.body, DashboardPeriod::All);
        QVERIFY(payload && payload->lifetime());
        // The expected number of records comes from a second answer, the overview without a
        // period, by counting the apps not marked as competitors. A missing mark reads as false
        // and so counts as an own app.
        qsizetype own = 0;
        for (const QJsonValue app : QJsonDocument::fromJson(demo.get(QStringLiteral("api/v1/mac/overview")).body)[QStringLiteral("apps")].toArray())
            own += app[QStringLiteral("is_competitor")].toBool() ? 0 : 1;
        // Keeps the comparison below from passing as 0 against 0.
        QVERIFY(own > 0);
        QCOMPARE(payload->lifetime()->entries.size(), own);
        QVERIFY(payload->lifetime()->funnel);
        const QJsonObject sent = QJsonDocument::fromJson(answer.body).object();
        StrictCheck check;
        // In this form the funnel sits at the top level of the answer and has the shape of the
        // home block's funnel, so the same check serves for both.
        check.homeFunnel(sent.value(QStringLiteral("funnel")).toObject(), QStringLiteral("funnel"));
        check.filled<QList<overview::LifetimeEntry>>(sent, "lifetime", QStringLiteral("overview"));
        QVERIFY2(check.problems().isEmpty(), qPrintable(check.problems()));
    }

    // Runs once per row of the table above. The strict check comes first so that a bad block is
    // named with its path; the decode after it would merely leave that block empty, and the
    // failure would then say little about the cause.
    void overviewFollowsTheQuery()
    {
        QFETCH(QString, query);
        QFETCH(QString, period);
        QFETCH(int, days);
        QFETCH(int, endsAgo);
        QFETCH(int, points);
        QFETCH(bool, compared);
        DemoStore demo;
        // For the empty query this ends in a bare question mark, which the service must treat as
        // no query.
        const HttpResponse answer = demo.get(QStringLiteral("api/v1/mac/overview?") + query);
        QCOMPARE(answer.status, 200);
        const QJsonObject sent = QJsonDocument::fromJson(answer.body).object();
        StrictCheck check;
        check.overview(sent);
        QVERIFY2(check.problems().isEmpty(), qPrintable(check.problems()));

        // None of the rows has the period "all", so Week is passed for a day or a year as well; it
        // selects the home form, and the period that was really answered is checked further down
        // through home.period.
        const auto payload = decodeOverview(answer.body, period == QLatin1String("all") ? DashboardPeriod::All : DashboardPeriod::Week);
        QVERIFY(payload && payload->home());
        const OverviewData &overview = *payload->home();
        QVERIFY(overview.home && overview.home->downloads && overview.home->search && overview.funnel && overview.funnel->all);
        const HomeData &home = *overview.home;
        const QDate today = QDate::currentDate();
        const QString last = today.addDays(-endsAgo).toString(Qt::ISODate);
        QCOMPARE(home.period, period);
        QCOMPARE(overview.funnel->all->days, qint64(days));
        // The funnel stays day by day even when the query groups by week or month, so its length
        // is compared with days and not with points.
        QCOMPARE(overview.funnel->all->stages.first().daily.size(), days);
        QCOMPARE(overview.funnel->all->to, last);
        QCOMPARE(home.anchor, std::optional<QString>(last));
        // Both ends count as days, hence the + 1. The row with explicit dates has 10 days ending
        // 11 days ago, so it starts 11 + 10 - 1 = 20 days ago, which is the "from" it asked for.
        QCOMPARE(home.from, std::optional<QString>(today.addDays(-endsAgo - days + 1).toString(Qt::ISODate)));
        QCOMPARE(home.downloads->series.now.size(), points);
        // The earlier range must be grouped into as many points as the current one, so that the
        // two series line up.
        QCOMPARE(home.downloads->series.before.size(), compared ? points : 0);
        QCOMPARE(home.downloads->before.has_value(), compared);
        // Adds up the points to show that grouping neither drops a day nor counts one twice.
        // QCOMPARE allows doubles a small relative difference.
        double seriesTotal = 0;
        for (const HomeData::Day &day : home.downloads->series.now)
            seriesTotal += day.value;
        QCOMPARE(seriesTotal, double(home.downloads->total));
        const auto &entry = overview.overviews.first();
        QVERIFY(entry.trend && entry.downloadsTrend);
        // As with the funnel, an app's trend has one entry per day whatever the grouping, and its
        // last entry closes on the last day of the range.
        QCOMPARE(entry.trend->size(), days);
        QCOMPARE(entry.trend->last().end, last);
    }

    // Longer periods count more downloads, views and searches checked.
    void totalsGrowWithThePeriod()
    {
        DemoStore demo;
        // Starting from zero makes the comparison demand a real figure for the first period too; a
        // total that is missing from the answer reads as 0 and fails.
        double previous = 0;
        // The order matters, since each period is compared with the one before it. They all end
        // yesterday, so each longer one contains the days of the shorter one.
        for (const char *period : { "day", "week", "month", "quarter", "year" }) {
            const QJsonObject home = demo.getJson(QStringLiteral("api/v1/mac/overview?period=") + QLatin1String(period))[QStringLiteral("home")].toObject();
            const double total = home[QStringLiteral("downloads")][QStringLiteral("total")].toDouble();
            QVERIFY2(total > previous, period);
            previous = total;
        }
    }

    // What the competitors page and the add-app sheet read: whether rivals were looked for, competitors
    // without a role, a user-added competitor among them, and App Store searches with screenshots.
    void competitorsAndAppStoreSearch()
    {
        DemoStore demo;
        // Fetches the overview anew on every call, so a result shows the state at that moment and
        // must be asked for again after an action. A name that is not listed gives an empty
        // object, which is why the check of the added competitor asks contains() first.
        const auto appsOf = [&demo] {
            QHash<QString, QJsonObject> byName;
            for (const QJsonValue &app : demo.getJson(QStringLiteral("api/v1/mac/overview"))[QStringLiteral("apps")].toArray())
                byName.insert(app[QStringLiteral("name")].toString(), app.toObject());
            return byName;
        };
        QHash<QString, QJsonObject> apps = appsOf();
        QVERIFY(!apps.value(QStringLiteral("Fieldnotes")).value(QStringLiteral("auto_rivals_checked_at")).toString().isEmpty());
        QVERIFY(!apps.value(QStringLiteral("Moonpull")).contains(QStringLiteral("rival_role")));
        QCOMPARE(apps.value(QStringLiteral("Trailbook")).value(QStringLiteral("rival_role")).toString(), QStringLiteral("leader"));

        // The store id is that of Birdsong ID, sent as a number and added for Fieldnotes.
        // Competitors added this way carry no role, unlike Trailbook above.
        QCOMPARE(demo.act({ { QStringLiteral("action"), QStringLiteral("addCompetitor") }, { QStringLiteral("appId"), demo.idOf(QStringLiteral("Fieldnotes")) },
                            { QStringLiteral("args"), QJsonObject { { QStringLiteral("appStoreId"), qint64(6444000012) } } } })
                     .status,
                 200);
        // Here the input is the bare store id of Reef Report as text, and no app id is sent, so
        // the app is added as an own app.
        QCOMPARE(demo.act({ { QStringLiteral("action"), QStringLiteral("addApp") },
                            { QStringLiteral("args"), QJsonObject { { QStringLiteral("input"), QStringLiteral("6444000014") } } } })
                     .status,
                 200);
        apps = appsOf();
        QVERIFY(apps.contains(QStringLiteral("Birdsong ID")) && !apps.value(QStringLiteral("Birdsong ID")).contains(QStringLiteral("rival_role")));
        // isNull() is true only for a null that was really sent; a missing key reads as undefined
        // and would fail. The service must therefore name the field even for an app whose rivals
        // nobody has looked for.
        QVERIFY(apps.value(QStringLiteral("Reef Report")).value(QStringLiteral("auto_rivals_checked_at")).isNull()); // not looked for yet

        // The limit of 8 is above the four matches expected, so the count shows what the search
        // term finds and not where the list was cut.
        const QJsonArray found = demo.getJson(QStringLiteral("appstore/search?term=tide&entity=software&country=au&limit=8"))[QStringLiteral("results")].toArray();
        QCOMPARE(found.size(), 4); // Tidewatch, Swellcast, Harbour Tides, Moonpull
        QCOMPARE(found.first()[QStringLiteral("screenshotUrls")].toArray().size(), 5);
        QCOMPARE(demo.get(QStringLiteral("appstore/screenshot/6444000008-1.bmp")).status, 200);
    }

    // The tracked apps are the demo apps of the development service's App Store, icons included.
    void trackedAppsMatchTheDemoAppStore()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        // The three own apps and their ten competitors.
        QCOMPARE(demo.store->apps().size(), 13);
        for (const TrackedApp &app : demo.store->apps()) {
            // Looks up each app by its store id in its own country, and expects exactly one result
            // with the same name.
            const QJsonArray results = demo.getJson(QStringLiteral("appstore/lookup?id=%1&country=%2").arg(app.appStoreId).arg(app.country))[QStringLiteral("results")].toArray();
            QCOMPARE(results.size(), 1);
            QCOMPARE(results.first()[QStringLiteral("trackName")].toString(), app.name);

            QVERIFY2(app.iconUrl, qPrintable(app.id));
            HttpRequest icon;
            // The icon's address is used as it stands, not joined to the service's base, so it
            // must be complete. The body must begin with "BM", the two bytes that open a BMP
            // image.
            icon.url = QUrl(*app.iconUrl);
            const auto image = demo.transport.send(icon);
            QVERIFY2(image && image->status == 200 && image->body.startsWith("BM"), qPrintable(*app.iconUrl));
        }
    }

    // Each own app's overview decodes whole for every period, every block it sends decodes strictly,
    // and the blocks the page draws are there (the brief with the weekly review only).
    void appOverviewDecodes_data()
    {
        // One row per period, named after it, so a failure shows which period broke.
        QTest::addColumn<QString>("period");
        for (const char *period : { "week", "month", "quarter", "year", "all" })
            QTest::newRow(period) << QString::fromLatin1(period);
    }
    // Reads one body in two ways for each own app: block by block with StrictCheck, then whole as
    // AppOverviewData. Only when the first pass has found nothing does a block missing from the
    // second mean that the service did not send it.
    void appOverviewDecodes()
    {
        using overview::AppOverviewData;
        QFETCH(QString, period);
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        for (const TrackedApp &app : demo.store->ownApps()) {
            const QByteArray body = demo.get(QStringLiteral("api/v1/mac/apps/%1/overview?period=%2").arg(app.id, period)).body;
            const QJsonObject sent = QJsonDocument::fromJson(body).object();
            StrictCheck check;
            check.block<AppOverviewData::Version>(sent, "version", app.name);
            check.block<AppOverviewData::Top10>(sent, "top10", app.name);
            check.block<AppOverviewData::Downloads>(sent, "downloads", app.name);
            check.block<AppOverviewData::Seen>(sent, "seen", app.name);
            check.block<HomeFunnel>(sent, "funnel", app.name);
            // The line above decodes the funnel as one value; this one goes into its months and
            // stages, which that decode can drop.
            check.homeFunnel(sent[QStringLiteral("funnel")].toObject(), app.name + QStringLiteral(".funnel"));
            check.block<AppOverviewData::Ship>(sent, "ship", app.name);
            check.block<AppOverviewData::Brief>(sent, "brief", app.name);
            check.block<AppOverviewData::Why>(sent, "why", app.name);
            check.block<overview::OverviewMoney>(sent, "money", app.name);
            check.block<overview::DayGlance>(sent, "yesterday", app.name);
            QVERIFY2(check.problems().isEmpty(), qPrintable(check.problems()));

            const auto overview = decodeJson<AppOverviewData>(body);
            // The message can be evaluated even when the check passes, and error() is meant for a
            // failed decode, so the conditional reaches for it only then. The same pattern recurs
            // in the tests below.
            QVERIFY2(overview, qPrintable(overview ? QString() : overview.error().text()));
            QCOMPARE(overview->app.id, app.id);
            QCOMPARE(overview->period, period);
            // Holds for "all" as well: whatever the length, the window closes yesterday.
            QCOMPARE(overview->window->to, yesterday());
            QVERIFY(overview->version && overview->top10 && overview->downloads && overview->seen && overview->ship);
            QVERIFY(overview->funnel);
            QCOMPARE(overview->funnel->stages.size(), 5);
            QCOMPARE(overview->funnel->apps.first().name, app.name);
            // The service's own account gives the expected number, so the test still holds when
            // the demo searches change.
            QCOMPARE(overview->top10->tracked, demo.service.account().keywordsOf(app.id).size());
            // dimBefore is checked as an index into the points and counts as 0 when absent. It has
            // to be smaller than the number of points, which also means that there must be at
            // least one point.
            const qint64 dimmed = overview->top10->dimBefore.value_or(0);
            QVERIFY(dimmed >= 0 && dimmed < overview->top10->points.size());
            QCOMPARE(overview->brief.has_value(), period == QLatin1String("week"));
            QVERIFY(overview->money && overview->yesterday && overview->days && !overview->days->isEmpty());
            // The list has the same form as in the overview of all apps, but here it holds a
            // single entry.
            QVERIFY(overview->lifetime && overview->lifetime->size() == 1);
        }
    }

    // Each own app's views decode whole for several periods: the rankings (a row per tracked search, a
    // column per day) and the page views of the downloads view.
    void appViewsDecode_data()
    {
        // "all" is left out because its length depends on the day an app launched, so no fixed
        // number of days fits; pageViewsOfAllStartAtLaunch covers it.
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("days");
        QTest::newRow("week") << QStringLiteral("week") << 7;
        QTest::newRow("month") << QStringLiteral("month") << 30;
        QTest::newRow("quarter") << QStringLiteral("quarter") << 90;
        QTest::newRow("year") << QStringLiteral("year") << 365;
    }
    // Compares each answer with two sources: the service's account for the number of searches, and
    // the store for the number of competitors. Both views must have one entry per day and end
    // yesterday.
    void appViewsDecode()
    {
        QFETCH(QString, period);
        QFETCH(int, days);
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        // Without this, an empty list of apps would let the loop below pass with nothing checked.
        QCOMPARE(demo.store->ownApps().size(), 3);
        for (const TrackedApp &app : demo.store->ownApps()) {
            const QString base = QStringLiteral("api/v1/mac/apps/%1/").arg(app.id);
            const QString query = QStringLiteral("?period=") + period;

            const auto rankings = decodeJson<RankingsData>(demo.get(base + QStringLiteral("rankings") + query).body);
            QVERIFY2(rankings, qPrintable(rankings ? QString() : rankings.error().text()));
            QCOMPARE(rankings->dates.size(), days);
            QCOMPARE(rankings->dates.last(), yesterday());
            QCOMPARE(rankings->rows.size(), demo.service.account().keywordsOf(app.id).size());
            QCOMPARE(rankings->competitors->size(), demo.store->competitors(app.id).size());

            // The future has to finish before the trend is read, because pageViewsTrends is used
            // straight away without a wait of its own.
            auto views = demo.store->pageViews(app.id, period);
            QVERIFY(waitFor(views, kLoadWait));
            QVERIFY2(views.result().value_or(0) > 0, qPrintable(app.name));
            const auto trend = demo.store->pageViewsTrends({ app.id }, period);
            // An earlier period to compare with is required for each of these periods, whereas the
            // trend for "all" must not have one.
            QVERIFY(trend && trend->before && trend->to);
            QCOMPARE(trend->daily.size(), days);
            QCOMPARE(*trend->to, yesterday());
        }
    }

    // The views the stage pages read decode strictly with their records, and the scorecard compares
    // the three own apps.
    void stageViewsDecode()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        for (const TrackedApp &app : demo.store->ownApps()) {
            const QString base = QStringLiteral("api/v1/mac/apps/%1/").arg(app.id);
            const auto downloads = decodeJson<stages::StageDownloads>(demo.get(base + QStringLiteral("downloads")).body);
            QVERIFY2(downloads, qPrintable(downloads ? QString() : downloads.error().text()));
            // One downloads answer carries the windows of all five periods, so nothing is fetched
            // inside this loop.
            for (const char *period : { "week", "month", "quarter", "year", "all" }) {
                const stages::StageDownloads::Window *window = downloads->window(QLatin1String(period));
                QVERIFY(window && window->funnel && window->countries && window->search);
                QCOMPARE(window->funnel->first().key, QStringLiteral("search"));
            }
            // Takes its second argument as auto because each view decodes to a type of its own.
            // QVERIFY2 returns from this lambda only, so a view that fails is recorded and the
            // remaining views are still checked.
            const auto check = [&](const char *view, auto decoded) {
                QVERIFY2(decoded, qPrintable(QLatin1String(view) + QStringLiteral(": ") + (decoded ? QString() : decoded.error().text())));
            };
            check("opportunities", decodeJson<stages::OpportunitiesLite>(demo.get(base + QStringLiteral("opportunities")).body));
            check("metadata", decodeJson<stages::MetadataLite>(demo.get(base + QStringLiteral("metadata")).body));
            check("recommendations", decodeJson<stages::ListingLite>(demo.get(base + QStringLiteral("recommendations")).body));
            check("ratings", decodeJson<stages::RatingsLite>(demo.get(base + QStringLiteral("ratings")).body));
            check("usage", decodeJson<stages::UsageLite>(demo.get(base + QStringLiteral("usage")).body));
            // Kept out of the lambda because its contents are checked as well: the totals and the
            // number of paid purchases must be there.
            const auto revenue = decodeJson<stages::RevenueLite>(demo.get(base + QStringLiteral("revenue")).body);
            QVERIFY(revenue && revenue->totals && revenue->totals->paidPurchases);
        }
        // The scorecard compares the apps with one another, so it is fetched once per period,
        // outside the loop over apps.
        for (const char *period : { "month", "all" }) {
            const auto score = decodeJson<stages::SideBySideData>(demo.get(QStringLiteral("api/v1/mac/scorecard?period=") + QLatin1String(period)).body);
            QVERIFY2(score, qPrintable(score ? QString() : score.error().text()));
            QCOMPARE(score->apps.size(), 3);
            QVERIFY(score->thisPeriod);
            QCOMPARE(stages::sidebyside::shownApps(*score, demo.store->ownApps()).size(), 3);
        }
    }

    // The keywords page's views decode strictly for every own app and, over the three, carry every
    // verdict, a stale keywords field, duplicates, open and covered phrases and held and to-aim-for
    // families; saving the keywords field changes the audit the next answer brings.
    void keywordsPageViewsDecode()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        // These two sets and the flags below gather what is seen over all three apps and are
        // checked after the loop, since no single app has to show everything.
        QSet<QString> verdicts;
        QSet<QString> kinds;
        bool stale = false, duplicate = false, open = false, covered = false, held = false, aim = false;
        for (const TrackedApp &app : demo.store->ownApps()) {
            const QString base = QStringLiteral("api/v1/mac/apps/%1/").arg(app.id);
            const auto audit = decodeJson<listing::AuditPayload>(demo.get(base + QStringLiteral("metadata")).body);
            QVERIFY2(audit, qPrintable(audit ? QString() : audit.error().text()));
            for (const auto &source : audit->sources) {
                for (const auto &word : source.words)
                    verdicts.insert(word.verdict);
            }
            stale = stale || audit->keywordsStale.has_value();
            duplicate = duplicate || !audit->duplicates.isEmpty();

            const auto wording = decodeJson<listing::WordingPayload>(demo.get(base + QStringLiteral("wording")).body);
            QVERIFY2(wording, qPrintable(wording ? QString() : wording.error().text()));
            for (const auto &rule : wording->rules)
                kinds.insert(rule.kind);
            // The conditional picks one of the two variables itself, and the assignment then sets
            // it, so each flag marks either open or covered.
            for (const auto &flag : wording->metadataFlags)
                (flag.isOpen() ? open : covered) = true;
            for (const auto &group : wording->variantGroups) {
                held = held || group.isHeld();
                aim = aim || group.isToAimFor();
            }
        }
        // The sets must be equal, so a verdict missing from the demo fails, and so does one that
        // is not in this list.
        QCOMPARE(verdicts, (QSet<QString> { QStringLiteral("keep"), QStringLiteral("optimize"), QStringLiteral("review"),
                                            QStringLiteral("repeat"), QStringLiteral("ignored"), QStringLiteral("needs-data") }));
        QVERIFY(kinds.size() >= 4);
        QVERIFY(stale && duplicate && open && covered && held && aim);

        const QString id = demo.store->ownApps().first().id;
        const QString metadata = QStringLiteral("api/v1/mac/apps/%1/metadata").arg(id);
        // Saves new text for the first own app. The audit fetched next must no longer be stale,
        // must return the text as it was sent, and must split "trail, notes" into 2 words.
        QCOMPARE(demo.act({ { QStringLiteral("action"), QStringLiteral("updateAscKeywords") }, { QStringLiteral("appId"), id },
                            { QStringLiteral("args"), QJsonObject { { QStringLiteral("text"), QStringLiteral("trail, notes") } } } })
                     .status,
                 200);
        const auto saved = decodeJson<listing::AuditPayload>(demo.get(metadata).body);
        QVERIFY(saved);
        QVERIFY(!saved->keywordsStale);
        QCOMPARE(saved->appStoreConnectKeywords, std::optional<QString>(QStringLiteral("trail, notes")));
        QCOMPARE(saved->sourceNamed(QStringLiteral("asc_keywords"))->words.size(), 2);
    }

    // The rankings columns follow "group" (weeks of a quarter, months of a year), a competitor brings
    // its ranks and lead words, and "compare" answers the baseline asked for; all decode strictly.
    void rankingsViewsDecode()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        const TrackedApp app = demo.store->ownApps().first();
        const QString base = QStringLiteral("api/v1/mac/apps/%1/").arg(app.id);
        // Prints the decode error before handing back the result, since the checks below test only
        // whether there is a value and would not tell why it is missing.
        const auto rankings = [&](const QString &query) {
            auto data = decodeJson<RankingsData>(demo.get(base + QStringLiteral("rankings") + query).body);
            if (!data)
                qWarning("%s", qPrintable(data.error().text()));
            return data;
        };
        const auto weeks = rankings(QStringLiteral("?group=week&against=quarter"));
        QVERIFY(weeks && weeks->compare && weeks->scores);
        // A quarter of 90 days is 12 weeks and 6 days, so it touches 13 or 14 calendar weeks,
        // depending on the weekday it starts on.
        QVERIFY(weeks->dates.size() >= 13 && weeks->dates.size() <= 14);
        QCOMPARE(weeks->compare->against->key, QStringLiteral("quarter"));
        const qsizetype months = rankings(QStringLiteral("?group=month"))->dates.size();
        // A year of 365 days touches 12 calendar months when it ends with a month's last day in
        // step with its start, as from 1 January to 31 December, and otherwise 13.
        QVERIFY(months >= 12 && months <= 13);

        const auto days = rankings(QStringLiteral("?window=30d"));
        QVERIFY(days && days->eventsByDate && days->postsByDate && days->countries);
        QVERIFY(!days->countries->extras.isEmpty());
        // One day had no checks: every row holds a null there.
        const QString missed = days->dates.at(days->dates.size() - 5);
        // With 30 dates, the one picked is at index 25, four days before yesterday. contains()
        // shows that the row really has an entry for it, and the second test that the entry has no
        // rank; a day left out of the row would fail the first.
        for (const RankingsData::Row &row : days->rows)
            QVERIFY(row.ranksByDate.contains(missed) && !row.ranksByDate.value(missed));

        const QList<TrackedApp> rivals = demo.store->competitors(app.id);
        QVERIFY(!rivals.isEmpty());
        // The competitor's id comes from the store's list, so this also shows that the store and
        // the service agree on who follows whom.
        const auto duel = rankings(QStringLiteral("?window=30d&competitor=") + rivals.first().id);
        QVERIFY(duel && duel->selectedCompetitor);
        QCOMPARE(duel->selectedCompetitor->id, rivals.first().id);
        // Only a request that names a competitor is checked for these members; the gap and the
        // competitor's ranks belong to each row.
        QVERIFY(duel->rows.first().competitorRanksByDate && duel->rows.first().gap);

        for (const QString &against : { QStringLiteral("week"), QStringLiteral("best"), QStringLiteral("first") }) {
            const auto compare = decodeJson<RankCompareData>(demo.get(base + QStringLiteral("compare?against=") + against).body);
            QVERIFY2(compare, qPrintable(compare ? QString() : compare.error().text()));
            QCOMPARE(compare->against->key, against);
            // Both this count and the number of ranks must equal the number of searches the
            // account tracks, so no search may be left out of the comparison.
            QCOMPARE(compare->moves.compared, qint64(demo.service.account().keywordsOf(app.id).size()));
            QCOMPARE(compare->ranks->size(), demo.service.account().keywordsOf(app.id).size());
            // Whatever baseline was asked for, the options offered must include at least one
            // release.
            QVERIFY(std::any_of(compare->options.cbegin(), compare->options.cend(),
                                [](const RankCompareData::Option &o) { return o.kind == QLatin1String("release"); }));
        }
    }

    // The downloads view decodes strictly for every own app: all three periods, dated to yesterday, with
    // the sources of every page period and the stage pages' members beside them.
    void downloadsViewDecodesStrictly()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        for (const TrackedApp &app : demo.store->ownApps()) {
            const QByteArray body = demo.get(QStringLiteral("api/v1/mac/apps/%1/downloads").arg(app.id)).body;
            const auto data = decodeJson<downloads::DownloadsData>(body);
            QVERIFY2(data, qPrintable(data ? QString() : data.error().text()));
            QCOMPARE(data->latest, yesterday());
            QVERIFY(data->periods && data->sourceWindows && data->tracked);
            // A reference into the decoded data, valid only while that data lives; the check above
            // makes sure that periods is there before it is followed.
            const downloads::DLPeriodView &month = data->periods->month;
            QCOMPARE(month.window.days, 30);
            QCOMPARE(qsizetype(month.points.size()), 30);
            QCOMPARE(month.window.to, yesterday());
            QVERIFY(month.totals.prevDownloads && month.countries && !month.funnel.empty());
            // Adds up the month's days to compare with its total. A day without a figure counts as
            // 0 here, so it must not be part of the total either.
            double days = 0;
            for (const DLDayPoint &point : month.points)
                days += point.downloads.value_or(0);
            QCOMPARE(days, month.totals.downloads);
            // One set of sources for each of the five page periods, although the view itself has
            // only three.
            QCOMPARE(data->sourceWindows->keys().size(), 5);
            // The member checked next is looked up in the raw JSON, so the check does not depend
            // on what DownloadsData keeps of it.
            const QJsonObject raw = QJsonDocument::fromJson(body).object();
            QVERIFY(raw[QStringLiteral("periods")][QStringLiteral("quarter")][QStringLiteral("pageViewsDaily")].isArray());
        }
    }

    // "all" of the downloads view starts at each app's launch and has nothing to compare with.
    void pageViewsOfAllStartAtLaunch()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        // Gathers the length of each app's trend; equal lengths would collapse into one entry, so
        // three entries prove three different launch days.
        QSet<qsizetype> lengths;
        for (const TrackedApp &app : demo.store->ownApps()) {
            QVERIFY(waitFor(demo.store->pageViews(app.id, QStringLiteral("all")), kLoadWait));
            const auto trend = demo.store->pageViewsTrends({ app.id }, QStringLiteral("all"));
            QVERIFY(trend && trend->from && !trend->before);
            // Counting from the first day to today gives exactly the number of days up to and
            // including yesterday: from 1 June, with today 11 June, that is 10 days, 1 to 10 June.
            QCOMPARE(trend->daily.size(), QDate::fromString(*trend->from, Qt::ISODate).daysTo(QDate::currentDate()));
            lengths.insert(trend->daily.size());
        }
        QCOMPARE(lengths.size(), 3); // the apps launched on different days
    }

    // Every own app's "countries" decodes strictly; adding, removing and scanning change what it answers.
    void countriesDecodeAndFollowTheActions()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        // Fetches anew on each call, so calling it after the actions shows their effect. A failed
        // decode is printed and turned into an empty optional.
        const auto countries = [&demo](const QString &appId) {
            auto payload = decodeJson<keywords::CountriesPayload>(demo.get(QStringLiteral("api/v1/mac/apps/%1/countries").arg(appId)).body);
            if (!payload)
                qWarning("%s", qPrintable(payload.error().text()));
            return payload ? std::optional<keywords::CountriesPayload>(*payload) : std::nullopt;
        };
        for (const TrackedApp &app : demo.store->ownApps()) {
            const auto payload = countries(app.id);
            QVERIFY2(payload, qPrintable(app.name));
            QCOMPARE(payload->tracked.first().kind, QStringLiteral("home"));
            // The grid has one row for each search the account tracks for the app.
            QCOMPARE(payload->grid.size(), demo.service.account().keywordsOf(app.id).size());
        }
        const QString id = demo.idOf(QStringLiteral("Crumbs"));
        // Sends an action for Crumbs and keeps only the status, which is all that the sequence
        // below compares.
        const auto act = [&demo, &id](const char *action, QJsonObject args) {
            return demo.act({ { QStringLiteral("action"), QLatin1String(action) }, { QStringLiteral("appId"), id }, { QStringLiteral("args"), args } }).status;
        };
        // Must come before the actions: it shows that there is no scan yet, so the one found
        // afterwards was started by scanCountries.
        QVERIFY(!countries(id)->scan);
        QCOMPARE(act("addCountry", { { QStringLiteral("country"), QStringLiteral("AU") } }), 200);
        // The same country again in lower case is refused, so codes are compared without regard to
        // case. The later check finds it stored as "au".
        QCOMPARE(act("addCountry", { { QStringLiteral("country"), QStringLiteral("au") } }), 400);
        QCOMPARE(act("removeCountry", { { QStringLiteral("country"), QStringLiteral("gb") } }), 200);
        QCOMPARE(act("scanCountries", {}), 200);
        // A second scan right after the first is turned down as too many requests, so the order of
        // these two calls is part of the test.
        QCOMPARE(act("scanCountries", {}), 429);
        const auto after = countries(id);
        QVERIFY(after && after->scan);
        // Adding one country and removing one leaves two, which means that the app started with
        // two: its home country and the one removed here. The added country comes last.
        QCOMPARE(after->tracked.size(), 2);
        QCOMPARE(after->tracked.last().country, QStringLiteral("au"));
        QCOMPARE(after->pendingChecks, std::optional<std::int64_t>(1));
        // The scan has only just been asked for, so its last country must still show nothing
        // checked.
        QCOMPARE(after->scan->countries.last().checked, 0);
    }

    // The top 10 by release, its comparison and a search's deep dive decode strictly for every own app.
    void releasesCompareAndKeywordDecode()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        for (const TrackedApp &app : demo.store->ownApps()) {
            const QString base = QStringLiteral("api/v1/mac/apps/%1/").arg(app.id);
            const auto releases = decodeJson<top10::Top10Payload>(demo.get(base + QStringLiteral("releases")).body);
            QVERIFY2(releases, qPrintable(releases ? app.name : releases.error().text()));
            // Between one and five columns: the first marks the start of tracking, and the last is
            // provisional unless it is the only one.
            QVERIFY(!releases->releaseColumns.isEmpty() && releases->releaseColumns.size() <= 5);
            QVERIFY(releases->releaseColumns.first().sinceTracking);
            QVERIFY(releases->releaseColumns.last().provisional || releases->releaseColumns.size() == 1);
            for (const char *against : { "week", "month" }) {
                const auto compare = decodeJson<ranks::RankCompareData>(demo.get(base + QStringLiteral("compare?against=") + QLatin1String(against)).body);
                QVERIFY2(compare, qPrintable(compare ? app.name : compare.error().text()));
                QVERIFY(compare->ranks);
            }
            // Takes the id from the account, because the deep dive is asked for by keyword id; the
            // term of that same search is compared at the end.
            const QString keywordId = demo.service.account().keywordsOf(app.id).first().id;
            const auto dive = decodeJson<keywords::DeepDive>(demo.get(base + QStringLiteral("keyword?window=90d&keyword=") + keywordId).body);
            QVERIFY2(dive, qPrintable(dive ? app.name : dive.error().text()));
            // One date per day of the 90-day window that was asked for.
            QCOMPARE(dive->dates.size(), 90);
            QCOMPARE(dive->keyword.term, demo.service.account().keywordsOf(app.id).first().term);
        }
    }

    void unknownAppsAndViewsAre404_data()
    {
        QTest::addColumn<QString>("path");
        // The three rows differ in what is wrong: a known app with an unknown view, a known view
        // of an unknown app, and a known app with no view at all.
        QTest::newRow("unknown view") << QStringLiteral("api/v1/mac/apps/demo-app-1/no-such-view");
        QTest::newRow("unknown app") << QStringLiteral("api/v1/mac/apps/demo-app-99/overview");
        QTest::newRow("no view") << QStringLiteral("api/v1/mac/apps/demo-app-1");
    }
    // A refusal must still have a JSON body with a message in "error"; the status alone is not
    // enough.
    void unknownAppsAndViewsAre404()
    {
        QFETCH(QString, path);
        DemoStore demo;
        const HttpResponse answer = demo.get(path);
        QCOMPARE(answer.status, 404);
        QVERIFY(!QJsonDocument::fromJson(answer.body)[QStringLiteral("error")].toString().isEmpty());
    }

    // An action answers ok and changes what the next apps answer lists, or is refused with a message
    // and changes nothing.
    void actionsChangeTheTrackedApps_data()
    {
        // The columns added and removed list the names by which the next answer differs from the
        // one before. Where both are empty, the list must stay exactly as it was, which holds for
        // every refused action here.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("appName"); // empty: no app id
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        const QStringList none;
        // (Links are written without raw strings: moc reads "//" in a raw string as a comment.)
        QTest::newRow("add a competitor") << "addCompetitor" << "Crumbs" << QByteArray(R"({"appStoreId":6444000013})") << 200
                                          << QStringList { QStringLiteral("Meal Mapper") } << none;
        // The same kind of id as in the row above but written as text; both forms must be
        // accepted.
        QTest::newRow("add a competitor by text id") << "addCompetitor" << "Fieldnotes" << QByteArray(R"({"appStoreId":"6444000012"})") << 200
                                                     << QStringList { QStringLiteral("Birdsong ID") } << none;
        // Repeating an addition succeeds without changing anything: status 200, and the competitor
        // is not listed a second time.
        QTest::newRow("add a followed competitor again") << "addCompetitor" << "Fieldnotes" << QByteArray(R"({"appStoreId":6444000002})") << 200 << none << none;
        QTest::newRow("remove a competitor") << "removeCompetitor" << "Trailbook" << QByteArray("{}") << 200 << none
                                             << QStringList { QStringLiteral("Trailbook") };
        QTest::newRow("dismiss a rival") << "dismissRival" << "Moonpull" << QByteArray("{}") << 200 << none << QStringList { QStringLiteral("Moonpull") };
        // Removing an own app must take its competitors along, or they would be left following an
        // app that is no longer there.
        QTest::newRow("remove an app and its competitors")
            << "removeApp" << "Tidewatch" << QByteArray("{}") << 200 << none
            << QStringList { QStringLiteral("Tidewatch"), QStringLiteral("Swellcast"), QStringLiteral("Harbour Tides"), QStringLiteral("Moonpull") };
        // The store id is taken from the last part of the link, and the country is sent beside it.
        // The empty app name means that no app id is sent, so the result is an own app.
        QTest::newRow("add an app from its link") << "addApp" << "" << QByteArray("{\"input\":\"https://apps.apple.com/au/app/reef-report/id6444000014\",\"country\":\"au\"}")
                                                  << 200 << QStringList { QStringLiteral("Reef Report") } << none;
        QTest::newRow("unknown action") << "launchRocket" << "Fieldnotes" << QByteArray("{}") << 400 << none << none;
        QTest::newRow("an own app is no competitor") << "removeCompetitor" << "Crumbs" << QByteArray("{}") << 400 << none << none;
        // Trailbook is itself a competitor, so it cannot have competitors of its own.
        QTest::newRow("competitor of a competitor") << "addCompetitor" << "Trailbook" << QByteArray(R"({"appStoreId":6444000012})") << 400 << none << none;
        // idOf does not find this name and returns it unchanged, so the service receives an id it
        // does not know: 404, where an action that is known but not allowed gives 400.
        QTest::newRow("app not tracked") << "removeApp" << "Nowhere" << QByteArray("{}") << 404 << none << none;
        QTest::newRow("app not in the store") << "addCompetitor" << "Fieldnotes" << QByteArray(R"({"appStoreId":42})") << 404 << none << none;
        QTest::newRow("app link not in the store") << "addApp" << "" << QByteArray("{\"input\":\"https://apps.apple.com/us/app/id42\"}") << 404 << none << none;
        // Valid JSON of the wrong kind: the action expects an object and must refuse an array with
        // 400.
        QTest::newRow("arguments not an object") << "addCompetitor" << "Crumbs" << QByteArray("[6444000013]") << 400 << none << none;
    }
    // Runs one action and compares the store's list before and after it. The names from added are
    // taken out of the new list and those from removed out of the old one; what is left must be
    // equal, order included.
    void actionsChangeTheTrackedApps()
    {
        QFETCH(QString, action);
        QFETCH(QString, appName);
        QFETCH(QByteArray, args);
        QFETCH(int, status);
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        QStringList expected = names(demo.store->apps());

        // Wrapping the text in brackets and taking the first element yields a value of whatever
        // kind the row holds. An object stays an object, and "[6444000013]" stays an array, so the
        // row with the wrong kind of arguments reaches the service as written.
        QJsonObject body { { QStringLiteral("action"), action }, { QStringLiteral("args"), QJsonDocument::fromJson("[" + args + "]")[0] } };
        // The key is left out altogether when the row has no app name, rather than sent empty.
        if (!appName.isEmpty())
            body.insert(QStringLiteral("appId"), demo.idOf(appName));
        const HttpResponse answer = demo.act(body);
        QCOMPARE(answer.status, status);
        const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
        // Success is recognised by "data" and refusal by a message in "error". The whole body is
        // printed when the check fails.
        QVERIFY2(status == 200 ? reply.contains(QStringLiteral("data")) : !reply[QStringLiteral("error")].toString().isEmpty(), answer.body.constData());

        // The store's list dates from before the action, so it is loaded again before the
        // comparison.
        QVERIFY(waitFor(demo.store->loadApps(true), kLoadWait));
        QVERIFY(!demo.store->appsError());
        // removeOne takes out a single entry, here and in the loop below, so an app that was
        // wrongly listed twice would leave one behind and fail the final comparison.
        for (const QString &name : removed)
            expected.removeOne(name);
        QStringList now = names(demo.store->apps());
        for (const QString &name : added) {
            QVERIFY2(now.removeOne(name), qPrintable(name));
            const std::optional<TrackedApp> app = demo.store->app(demo.idOf(name));
            QVERIFY(app);
            // A new competitor is followed for the app the action named; a new app is one's own.
            QCOMPARE(app->isCompetitor, !appName.isEmpty());
            if (app->isCompetitor)
                QCOMPARE(app->competesWithAppId, std::optional<QString>(demo.idOf(appName)));
        }
        QCOMPARE(now, expected);
        // The sync plan follows the own apps.
        QStringList planned;
        // Only own apps appear in the plan, in the same order as in the store, so adding or
        // removing a competitor must leave it unchanged.
        for (const QJsonValue &app : demo.getJson(QStringLiteral("api/v1/asc/plan"))[QStringLiteral("apps")].toArray())
            planned.append(app[QStringLiteral("name")].toString());
        QCOMPARE(planned, names(demo.store->ownApps()));
    }

    // Searches added, starred and removed show in the app's rankings and in the overview's counts.
    void keywordActionsShowInTheViews()
    {
        DemoStore demo;
        const QString rankings = QStringLiteral("api/v1/mac/apps/demo-app-2/rankings");
        // Reads the number of tracked searches from the overview, a different view from the
        // rankings that row() reads. If the app is missing the result is -1, and the first
        // comparison then fails, because it expects -1 + 1 = 0.
        const auto tracked = [&demo] {
            for (const QJsonValue &entry : demo.getJson(QStringLiteral("api/v1/mac/overview"))[QStringLiteral("overviews")].toArray()) {
                if (entry[QStringLiteral("app")][QStringLiteral("id")] == QStringLiteral("demo-app-2"))
                    return entry[QStringLiteral("week")][QStringLiteral("tracked")].toInt();
            }
            return -1;
        };
        // Returns a copy, since the decoded data goes away at the end of the call. A failed decode
        // is treated like a view without rows.
        const auto row = [&demo, &rankings](const QString &term) -> std::optional<RankingsData::Row> {
            const auto data = decodeJson<RankingsData>(demo.get(rankings).body);
            for (const RankingsData::Row &each : data ? data->rows : QList<RankingsData::Row> {}) {
                if (each.term == term)
                    return each;
            }
            return std::nullopt;
        };
        const int before = tracked();
        const auto act = [&demo](const char *action, QJsonObject args) {
            return demo.act({ { QStringLiteral("action"), QLatin1String(action) }, { QStringLiteral("appId"), QStringLiteral("demo-app-2") }, { QStringLiteral("args"), args } }).status;
        };

        // The term is tidied before it is stored: outer blanks go, inner runs shrink to one blank
        // and letters become lower case. That is why the row is looked up as "sourdough starter".
        QCOMPARE(act("addKeyword", { { QStringLiteral("term"), QStringLiteral("  Sourdough   Starter ") } }), 200);
        QCOMPARE(tracked(), before + 1);
        const auto added = row(QStringLiteral("sourdough starter"));
        QVERIFY(added);
        // The flag must be sent as false for a new search; a missing flag would be an empty
        // optional and fail.
        QCOMPARE(added->starred, std::optional<bool>(false));

        QCOMPARE(act("starKeyword", { { QStringLiteral("keywordId"), added->keywordId }, { QStringLiteral("on"), true } }), 200);
        QCOMPARE(row(QStringLiteral("sourdough starter"))->starred, std::optional<bool>(true));

        QCOMPARE(act("removeKeyword", { { QStringLiteral("keywordId"), added->keywordId } }), 200);
        QVERIFY(!row(QStringLiteral("sourdough starter")));
        QCOMPARE(tracked(), before);
        // Removal cannot be repeated: the id is unknown by now, so the second call gives 404,
        // unlike a repeated addCompetitor, which succeeds.
        QCOMPARE(act("removeKeyword", { { QStringLiteral("keywordId"), added->keywordId } }), 404);
        // After tidying, nothing is left of this term, so it is refused.
        QCOMPARE(act("addKeyword", { { QStringLiteral("term"), QStringLiteral("   ") } }), 400);
    }

    // Actions from many threads at once all land, none lost, none twice.
    void concurrentActionsAllLand()
    {
        DemoStore demo;
        // Read straight from the account and not through a view, so the two counts compare what
        // was really stored.
        const qsizetype before = demo.service.account().keywordsOf(QStringLiteral("demo-app-1")).size();
        QList<QFuture<int>> posts;
        for (int i = 0; i < 24; ++i) {
            // Each task makes a transport of its own, so the threads meet only inside the service.
            // The counter is copied because the loop moves on, while demo is used by reference and
            // must outlive the tasks; that is why the results are awaited below.
            posts.append(QtConcurrent::run([&demo, i]() -> int {
                CurlTransport transport;
                HttpRequest request;
                request.method = "POST";
                request.url = demo.service.server().url(QStringLiteral("api/v1/mac/actions"));
                // The number makes each term different, from "term 0" to "term 23", so none of
                // them can be taken for a repeat of another.
                request.body = QStringLiteral(R"({"action":"addKeyword","appId":"demo-app-1","args":{"term":"term %1"}})").arg(i).toUtf8();
                // A send that fails becomes a default response, so the failure shows up as a wrong
                // status in the loop below.
                return transport.send(request).valueOr(HttpResponse {}).status;
            }));
        }
        for (const QFuture<int> &post : posts) {
            QVERIFY(waitFor(post, kLoadWait));
            QCOMPARE(post.result(), 200);
        }
        // Fewer than 24 more would mean that an action was lost, and more than 24 that one was
        // applied twice.
        QCOMPARE(demo.service.account().keywordsOf(QStringLiteral("demo-app-1")).size(), before + 24);
    }

    // The home block lists the brief of every own app, so nobody is asked; without it, each own app's
    // brief is asked for, reads as ready, and the overview reloads once.
    void briefRun_data()
    {
        QTest::addColumn<bool>("dropActions");
        // Serves as the number of brief requests expected per own app and also as the number of
        // reloads, which is why the test can use it in all three comparisons.
        QTest::addColumn<int>("asks");
        QTest::newRow("home lists the briefs") << false << 0;
        QTest::newRow("home without actions") << true << 1;
    }
    // Counts requests at the server instead of looking at the briefs themselves. The case without
    // actions is made by replacing one hook of the codec, so the service answers the same in both
    // rows.
    void briefRun()
    {
        QFETCH(bool, dropActions);
        QFETCH(int, asks);
        DashboardCodec codec = overviewDashboardCodec();
        if (dropActions) {
            // The capture copies the existing hook before the assignment replaces it. The new hook
            // calls that copy and then empties the actions; capturing the codec by reference would
            // make it call itself without end.
            codec.briefHome = [read = codec.briefHome](const DashboardPayload &payload) {
                auto home = read(payload);
                if (home)
                    home->actions.clear();
                return home;
            };
        }
        DemoStore demo(std::move(codec));
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        QVERIFY(waitFor(demo.store->prepareBriefs(), kLoadWait));
        for (const TrackedApp &app : demo.store->ownApps())
            QCOMPARE(demo.service.server().count("GET", "/api/v1/mac/apps/" + app.id.toUtf8() + "/brief"), asks);
        QCOMPARE(demo.store->generation(), qint64(asks)); // ready briefs reload the pages once
        // One request when nobody is asked and two when the briefs are: although three apps are
        // asked about, the overview is fetched only one more time, not once per app.
        QCOMPARE(demo.service.server().count("GET", "/api/v1/mac/overview"), 1 + asks);
    }

    // The revenue of every period decodes with its window; the sample holds a refunded month, a channel
    // without a figure per 1,000 downloads and a customer without a first payment day.
    void revenueFollowsThePeriod_data()
    {
        // One row per period, "all" included, because the comparison with earlier proceeds depends
        // on it.
        QTest::addColumn<QString>("period");
        for (const char *period : { "week", "month", "quarter", "year", "all" })
            QTest::newRow(period) << QString::fromLatin1(period);
    }
    // The answer must repeat the period that was asked for, since the figures in range belong to
    // it; the months, sources and customers are checked in the same way for each period.
    void revenueFollowsThePeriod()
    {
        QFETCH(QString, period);
        DemoStore demo;
        const HttpResponse answer = demo.get(QStringLiteral("api/v1/mac/apps/demo-app-1/revenue?period=") + period);
        QCOMPARE(answer.status, 200);
        const auto revenue = decodeJson<RevenueData>(answer.body);
        QVERIFY2(revenue, qPrintable(revenue ? QString() : revenue.error().text()));
        QVERIFY(revenue->range);
        QCOMPARE(revenue->range->period, period);
        QVERIFY(!revenue->range->trend.empty());
        // "all" has no earlier period to be measured against, so the previous proceeds must be
        // absent there and present everywhere else.
        QCOMPARE(revenue->range->prevProceeds.has_value(), period != QLatin1String("all"));
        // A refunded month is recognised by a plan whose amount is below zero; one such month is
        // enough.
        QVERIFY(std::any_of(revenue->months.begin(), revenue->months.end(), [](const RevMonth &m) {
            return std::any_of(m.byPlan.begin(), m.byPlan.end(), [](double amount) { return amount < 0; });
        }));
        QVERIFY(std::any_of(revenue->sources.begin(), revenue->sources.end(), [](const RevSource &s) { return !s.per1000; }));
        QVERIFY(std::any_of(revenue->customers.begin(), revenue->customers.end(), [](const RevCustomer &c) { return !c.firstPaidOn; }));
    }
    // Two own apps report usage (with a release and a crash count); the third has none yet, which the
    // page shows as its empty state.
    void usageDecodesStrictly()
    {
        DemoStore demo;
        // The ids are written out, so the store's list of apps is not needed and nothing has to be
        // loaded first.
        for (const char *id : {"demo-app-1", "demo-app-2", "demo-app-3"}) {
            const HttpResponse answer = demo.get(QStringLiteral("api/v1/mac/apps/") + QLatin1String(id) + QStringLiteral("/usage"));
            QCOMPARE(answer.status, 200);
            const auto usage = decodeJson<velmora::usage::UsageData>(answer.body);
            QVERIFY2(usage, qPrintable(usage ? QString() : usage.error().text()));
            const bool reported = qstrcmp(id, "demo-app-3") != 0;
            // The app without usage still answers 200 and decodes in full; the empty case shows
            // only in the missing latest figure.
            QCOMPARE(usage->headline.latest.has_value(), reported);
            if (reported) {
                QVERIFY(!usage->days.empty() && !usage->retention.empty() && !usage->effects.empty());
                // A day without a crash count is treated as 0, so one day must report a number
                // above zero.
                QVERIFY(std::any_of(usage->days.begin(), usage->days.end(), [](const UsageDay &d) { return d.crashes.value_or(0) > 0; }));
            }
        }
    }
    // The releases of an own app and of a competitor decode strictly; the own app's read has every
    // status the page words, linked words and traffic; the competitor's has no traffic.
    void releasesDecodeStrictly()
    {
        DemoStore demo;
        QVERIFY(waitFor(demo.store->loadApps(false), kLoadWait));
        // The statuses and the linked flag are gathered over all own apps and checked once after
        // the loops, so a single app need not show them all.
        QSet<QString> statuses;
        bool linked = false;
        for (const TrackedApp &app : demo.store->ownApps()) {
            const auto data = decodeJson<velmora::releases::ReleasesPayload>(
                demo.get(QStringLiteral("api/v1/mac/apps/%1/releases").arg(app.id)).body);
            QVERIFY2(data, qPrintable(data ? QString() : data.error().text()));
            QVERIFY(!data->isCompetitor && !data->events.empty() && data->baseline);
            // Traffic is required of every event of an own app, in contrast to the competitor's
            // events further down.
            for (const velmora::releases::ChangeEvent &event : data->events) {
                statuses << event.impact.status;
                QVERIFY(event.traffic);
                for (const velmora::releases::KeywordImpact &keyword : event.impact.keywords)
                    linked = linked || !keyword.linkedWords.empty();
            }
            // Newest first.
            for (std::size_t i = 1; i < data->events.size(); ++i)
                QVERIFY(data->events[i - 1].date > data->events[i].date);
            // Only the first competitor is read, as one is enough to show the other form of the
            // answer.
            const QList<TrackedApp> rivals = demo.store->competitors(app.id);
            if (!rivals.isEmpty()) {
                const auto rival = decodeJson<velmora::releases::ReleasesPayload>(
                    demo.get(QStringLiteral("api/v1/mac/apps/%1/releases").arg(rivals.first().id)).body);
                QVERIFY2(rival, qPrintable(rival ? QString() : rival.error().text()));
                QVERIFY(rival->isCompetitor);
                QVERIFY(std::none_of(rival->events.begin(), rival->events.end(),
                                     [](const velmora::releases::ChangeEvent &e) { return e.traffic.has_value(); }));
            }
        }
        QVERIFY(linked);
        // "ready" must occur together with at least one other status; the message lists the
        // statuses that were found.
        QVERIFY2(statuses.contains(QStringLiteral("ready")) && statuses.size() >= 2,
                 qPrintable(QStringList(statuses.begin(), statuses.end()).join(u',')));
    }

    // Own apps have ratings for every period; a picked country comes back as `selected`.
    void ratingsDecodeStrictly()
    {
        DemoStore demo;
        // Only the second query names a country, and it does so together with a period, so the
        // answer has to honour both.
        for (const char *query : {"period=week", "period=month&country=de", "period=all"}) {
            const HttpResponse answer = demo.get(QStringLiteral("api/v1/mac/apps/demo-app-1/ratings?") + QLatin1String(query));
            QCOMPARE(answer.status, 200);
            const auto ratings = decodeJson<velmora::ratings::Payload>(answer.body);
            QVERIFY2(ratings, qPrintable(ratings ? QString() : ratings.error().text()));
            QVERIFY(ratings->count && ratings->range && !ratings->reviews.empty());
            // The selection must be there exactly when the query contains a country: present for
            // the second query, absent for the other two.
            QCOMPARE(ratings->selected.has_value(), QByteArray(query).contains("country"));
        }
        // Of the third app only the rating count is required, not a range or reviews as for the
        // first.
        const auto third = decodeJson<velmora::ratings::Payload>(demo.get(QStringLiteral("api/v1/mac/apps/demo-app-3/ratings?period=month")).body);
        QVERIFY(third && third->count);
    }

    // Every own app serves marketing: a year of days, posts with their impact, events of each kind and
    // status, and TikTok searches, all of it strict enough that no lenient block drops out.
    void marketingDecodesStrictly()
    {
        DemoStore demo;
        for (const char *id : {"demo-app-1", "demo-app-2", "demo-app-3"}) {
            const HttpResponse answer = demo.get(QStringLiteral("api/v1/mac/apps/") + QLatin1String(id) + QStringLiteral("/marketing"));
            QCOMPARE(answer.status, 200);
            const auto marketing = decodeJson<velmora::posts::Payload>(answer.body);
            QVERIFY2(marketing, qPrintable(marketing ? QString() : marketing.error().text()));
            QVERIFY(marketing->tiktokSearches && marketing->campaigns.lifts && marketing->campaigns.keywordCount);
            QVERIFY(marketing->growth.promoDays && !marketing->growth.days.empty() && marketing->growth.days.size() <= 365);
            QVERIFY(!marketing->growth.posts.empty() && !marketing->growth.impact.isEmpty());
            // Declared inside the loop, so every app must show all three kinds and four statuses
            // by itself; the tests of keywords and releases gather theirs over all apps instead.
            QSet<QString> kinds, statuses;
            for (const velmora::posts::Event &event : marketing->campaigns.events) {
                kinds.insert(event.kind);
                statuses.insert(event.status);
                QVERIFY(event.lift);
            }
            QCOMPARE(kinds.size(), 3);
            QCOMPARE(statuses.size(), 4);
            // A post has a view count exactly when it has latest stats; either one without the
            // other fails. Each post must also name the apps it is for.
            for (const velmora::posts::Post &post : marketing->growth.posts)
                QVERIFY(post.appIds && (post.views.has_value() == bool(post.latestStats)));
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it has to be included below, after the class.
VELMORA_TEST_GUILESS_MAIN(TestDevServiceViews)
#include "tst_DevServiceViews.moc"
