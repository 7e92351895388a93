/*
 * Checks the rules that turn a navigation state into what the window shows: where a request leads,
 * what the page area draws, which address the browser gets and which links count as web links.
 * Cases that need a state build a fresh WindowNavigation, pass it to free functions that change or
 * read it, and compare its fields or the returned value, so nothing carries over from one case to
 * the next. In the table-driven cases a _data slot fills the rows, and the slot of the same name
 * then runs once for each row. The plain integers handed to the navigation functions are counts of
 * own apps, which decide whether the all-apps mode has any meaning.
 */
#include "support/TestMain.h"
#include "window/WindowNavigation.h"
#include "platform/WebLink.h"

#include <QTest>

using namespace velmora;

// Test tables store their columns by meta-type, and addColumn and QFETCH look this optional up
// that way. The macro has to stand at global scope, before the first use of the type.
Q_DECLARE_METATYPE(std::optional<AppSection>)

namespace {

// Builds the smallest app the rules need. The name comes from the id, so "a1" gives "App a1", and
// the competitor flag is what separates own apps from the others in the lists below.
TrackedApp app(const QString &id, bool competitor = false)
{
    TrackedApp tracked;
    tracked.id = id;
    tracked.name = QStringLiteral("App ") + id;
    tracked.isCompetitor = competitor;
    return tracked;
}

} // namespace

class TestWindowNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Wording is not kept as a page of its own: opening it selects metadata and switches the
    // Keywords tab to pairs. The competitor drill-down is dropped on the way.
    void wordingOpensKeywordsOnPairs()
    {
        WindowNavigation nav;
        nav.drillDown = app(QStringLiteral("c1"), true);
        openSection(nav, AppSection::wording, 2);
        QCOMPARE(nav.selection, std::optional<AppSection>(AppSection::metadata));
        QCOMPARE(nav.keywordsTab, KeywordsTab::pairs);
        QVERIFY(!nav.drillDown);

        // Opening the Keywords page itself goes back to the first tab.
        openSection(nav, AppSection::metadata, 2);
        QCOMPARE(nav.keywordsTab, KeywordsTab::words);
    }

    // The requested page is already selected, so the selection alone shows no change. An early
    // return for an unchanged page would leave the competitor open and fail here.
    void openingTheShownPageStillLeavesTheCompetitor()
    {
        WindowNavigation nav;
        nav.selection = AppSection::competitors;
        nav.drillDown = app(QStringLiteral("c1"), true);
        handleOpenSectionRequest(nav, AppSection::competitors, 3);
        QVERIFY(!nav.drillDown);
        QCOMPARE(nav.selection, std::optional<AppSection>(AppSection::competitors));
    }

    // Churn has no view for all apps together. With three own apps, selecting it turns allApps
    // off; with one own app the mode makes no difference, and the flag keeps its initial true.
    void churnLeavesAllAppsOnlyWithSeveralApps_data()
    {
        QTest::addColumn<int>("ownApps");
        QTest::addColumn<bool>("allAppsAfter");
        QTest::newRow("three own apps") << 3 << false;
        QTest::newRow("one own app") << 1 << true;
    }
    void churnLeavesAllAppsOnlyWithSeveralApps()
    {
        QFETCH(int, ownApps);
        QFETCH(bool, allAppsAfter);
        WindowNavigation nav;
        selectPage(nav, AppSection::churn, ownApps);
        QCOMPARE(nav.allApps, allAppsAfter);
        // The second selection must leave the flag as churn left it: still false with three own
        // apps, still true with one.
        selectPage(nav, AppSection::downloads, ownApps);
        QCOMPARE(nav.allApps, allAppsAfter); // a page with an all-apps view never switches back
    }

    void openPageOfAnAppLeavesAllApps()
    {
        // A fresh state starts in all-apps mode, so the allApps check after openPage proves a real
        // change.
        WindowNavigation nav;
        nav.appId = QStringLiteral("a1");
        nav.drillDown = app(QStringLiteral("c1"), true);
        openPage(nav, AppSection::rankings, QStringLiteral("a2"), 3);
        QCOMPARE(nav.appId, std::optional<QString>(QStringLiteral("a2")));
        QVERIFY(!nav.allApps);
        QVERIFY(!nav.drillDown);
        QCOMPARE(nav.selection, std::optional<AppSection>(AppSection::rankings));

        // Opening the funnel means the overview page of the given app plus a scroll request. The
        // request waits in scrollTarget until takeScrollTarget returns and clears it, so a second
        // take yields an empty optional.
        openFunnel(nav, QStringLiteral("a1"), 3);
        QCOMPARE(nav.scrollTarget, std::optional<QString>(QStringLiteral("funnel")));
        QCOMPARE(nav.selection, std::optional<AppSection>(AppSection::overview));
        QCOMPARE(takeScrollTarget(nav), std::optional<QString>(QStringLiteral("funnel")));
        QCOMPARE(takeScrollTarget(nav), std::optional<QString>()); // taken once

        // The funnel call moved the picked app from a2 back to a1, which is why a1 is expected
        // after the mode changes.
        goToAllApps(nav, 3);
        QVERIFY(nav.allApps);
        QCOMPARE(nav.appId, std::optional<QString>(QStringLiteral("a1"))); // the last picked app stays
    }

    // Each row starts with a2 picked. It is kept as long as the list contains it, even if flagged
    // as a competitor. Otherwise the first own app replaces it, so c9 is skipped and a3 taken, and
    // with no own app the choice becomes empty.
    void keepAppChosen_data()
    {
        QTest::addColumn<QList<TrackedApp>>("apps");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("still listed") << QList<TrackedApp> { app(QStringLiteral("a1")), app(QStringLiteral("a2")) }
                                      << std::optional<QString>(QStringLiteral("a2"));
        QTest::newRow("listed only as competitor")
            << QList<TrackedApp> { app(QStringLiteral("a1")), app(QStringLiteral("a2"), true) }
            << std::optional<QString>(QStringLiteral("a2"));
        QTest::newRow("gone: first own app")
            << QList<TrackedApp> { app(QStringLiteral("c9"), true), app(QStringLiteral("a3")) }
            << std::optional<QString>(QStringLiteral("a3"));
        QTest::newRow("competitors only") << QList<TrackedApp> { app(QStringLiteral("c9"), true) } << std::optional<QString>();
        QTest::newRow("empty") << QList<TrackedApp> {} << std::optional<QString>();
    }
    void keepAppChosen()
    {
        QFETCH(QList<TrackedApp>, apps);
        QFETCH(std::optional<QString>, expected);
        WindowNavigation nav;
        nav.appId = QStringLiteral("a2");
        nav.drillDown = app(QStringLiteral("c1"), true);
        // The qualifier is required: this slot has the same name, and inside the class an
        // unqualified call would find the slot and not the free function.
        velmora::keepAppChosen(nav, apps);
        QCOMPARE(nav.appId, expected);
        // The drill-down lives and dies with the picked app. It stays when a2 stays, although c1
        // is in none of the lists, and goes when a2 is replaced or lost.
        QCOMPARE(nav.drillDown.has_value(), expected == std::optional<QString>(QStringLiteral("a2")));
        QVERIFY(nav.allApps); // never touched here
    }

    // Churn cannot be shown for all apps, so the tile moves it to the overview; a page such as
    // ratings, which can, stays selected.
    void allAppsTile_data()
    {
        QTest::addColumn<std::optional<AppSection>>("before");
        QTest::addColumn<std::optional<AppSection>>("after");
        QTest::newRow("churn goes to overview") << std::optional<AppSection>(AppSection::churn)
                                                << std::optional<AppSection>(AppSection::overview);
        QTest::newRow("other page stays") << std::optional<AppSection>(AppSection::ratings)
                                          << std::optional<AppSection>(AppSection::ratings);
    }
    void allAppsTile()
    {
        QFETCH(std::optional<AppSection>, before);
        QFETCH(std::optional<AppSection>, after);
        WindowNavigation nav;
        // The flag is true by default and has to be cleared first, or the check after the tile is
        // chosen would pass without any change.
        nav.allApps = false;
        nav.selection = before;
        nav.drillDown = app(QStringLiteral("c1"), true);
        chooseAllAppsTile(nav, 3);
        QVERIFY(nav.allApps);
        QVERIFY(!nav.drillDown);
        QCOMPARE(nav.selection, after);
    }

    // Unlike openPage, the tile names an app but no page, so only the mode changes and the ratings
    // page stays.
    void appTileKeepsThePage()
    {
        WindowNavigation nav;
        nav.selection = AppSection::ratings;
        chooseAppTile(nav, QStringLiteral("a2"));
        QVERIFY(!nav.allApps);
        QCOMPARE(nav.selection, std::optional<AppSection>(AppSection::ratings));
    }

    // An empty result means there is no entry to move to: the list stops at overview and at churn
    // and does not wrap round.
    void arrowKeys_data()
    {
        QTest::addColumn<std::optional<AppSection>>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<std::optional<AppSection>>("to");
        using S = std::optional<AppSection>;
        QTest::newRow("down from overview") << S(AppSection::overview) << 1 << S(AppSection::releases);
        QTest::newRow("up at the first entry") << S(AppSection::overview) << -1 << S();
        QTest::newRow("down at the last entry") << S(AppSection::churn) << 1 << S();
        QTest::newRow("up from the last entry") << S(AppSection::churn) << -1 << S(AppSection::revenue);
        QTest::newRow("down from metadata into a stage") << S(AppSection::metadata) << 1 << S(AppSection::stagePageViews);
        // Wording has no entry of its own, so moving up from it starts at metadata and lands on
        // opportunities.
        QTest::newRow("wording counts as metadata") << S(AppSection::wording) << -1 << S(AppSection::opportunities);
        QTest::newRow("no page counts as overview") << S() << 1 << S(AppSection::releases);
    }
    void arrowKeys()
    {
        QFETCH(std::optional<AppSection>, from);
        QFETCH(int, delta);
        QFETCH(std::optional<AppSection>, to);
        QCOMPARE(movedSelection(from, delta), to);
    }

    // The rows fix which condition wins. The page column is only compared for the two kinds that
    // show a page, so its 0 in other rows is a filler. An empty shownApp means the choice carries
    // no app.
    void pageArea_data()
    {
        QTest::addColumn<bool>("appsError");
        QTest::addColumn<bool>("overviewLoaded");
        QTest::addColumn<int>("ownApps");
        QTest::addColumn<bool>("allApps");
        QTest::addColumn<std::optional<AppSection>>("selection");
        QTest::addColumn<bool>("drilled");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shownApp");
        using K = PageAreaChoice::Kind;
        using S = std::optional<AppSection>;
        // This row and the last one differ only in the error flag: without apps, the error gives
        // appsError and its absence gives noApps.
        QTest::newRow("error without apps") << true << true << 0 << true << S() << false << QString() << int(K::appsError) << 0 << QString();
        // Once apps are listed, a load error no longer hides the pages.
        QTest::newRow("error with apps shows pages") << true << true << 2 << false << S(AppSection::ratings) << false << QStringLiteral("a1") << int(K::appPage) << int(AppSection::ratings) << QStringLiteral("a1");
        QTest::newRow("no overview yet") << false << false << 2 << true << S() << false << QString() << int(K::loading) << 0 << QString();
        QTest::newRow("all apps overview") << false << true << 2 << true << S() << false << QStringLiteral("a1") << int(K::allAppsOverview) << 0 << QString();
        QTest::newRow("all apps page") << false << true << 2 << true << S(AppSection::downloads) << false << QStringLiteral("a1") << int(K::allAppsPage) << int(AppSection::downloads) << QString();
        QTest::newRow("churn shows the current app") << false << true << 2 << true << S(AppSection::churn) << false << QStringLiteral("a1") << int(K::appPage) << int(AppSection::churn) << QStringLiteral("a1");
        // With a single own app the all-apps flag is ignored, and an empty selection falls back to
        // the overview of that app.
        QTest::newRow("one app ignores all apps") << false << true << 1 << true << S() << false << QStringLiteral("a1") << int(K::appPage) << int(AppSection::overview) << QStringLiteral("a1");
        // An open competitor wins over all-apps mode. The competitors page does not apply to a
        // competitor, so rankings is shown for c1, while the next row keeps ratings.
        QTest::newRow("competitor maps to rankings") << false << true << 2 << true << S(AppSection::competitors) << true << QStringLiteral("a1") << int(K::appPage) << int(AppSection::rankings) << QStringLiteral("c1");
        QTest::newRow("competitor keeps ratings") << false << true << 2 << false << S(AppSection::ratings) << true << QStringLiteral("a1") << int(K::appPage) << int(AppSection::ratings) << QStringLiteral("c1");
        // The id matches no listed app, and the result is noApps, not a fallback to a1.
        QTest::newRow("unknown app") << false << true << 1 << false << S(AppSection::ratings) << false << QStringLiteral("zz") << int(K::noApps) << 0 << QString();
        QTest::newRow("no apps at all") << false << true << 0 << true << S() << false << QString() << int(K::noApps) << 0 << QString();
    }
    void pageArea()
    {
        QFETCH(bool, appsError);
        QFETCH(bool, overviewLoaded);
        QFETCH(int, ownApps);
        QFETCH(bool, allApps);
        QFETCH(std::optional<AppSection>, selection);
        QFETCH(bool, drilled);
        QFETCH(QString, appId);
        QFETCH(int, kind);
        QFETCH(int, page);
        QFETCH(QString, shownApp);

        PageAreaFacts facts;
        facts.appsError = appsError;
        facts.overviewLoaded = overviewLoaded;
        for (int i = 1; i <= ownApps; ++i)
            facts.apps.append(app(QStringLiteral("a%1").arg(i)));
        // The competitor is listed beside own apps, so the row with one own app has two entries
        // and shows that competitors do not count. With no own apps the list stays empty.
        if (ownApps > 0)
            facts.apps.append(app(QStringLiteral("c1"), true));
        WindowNavigation nav;
        nav.allApps = allApps;
        nav.selection = selection;
        // An empty column stands for no picked app, so the optional is left unset and does not
        // hold an empty id.
        if (!appId.isEmpty())
            nav.appId = appId;
        if (drilled)
            nav.drillDown = app(QStringLiteral("c1"), true);

        const PageAreaChoice choice = choosePageArea(nav, facts);
        QCOMPARE(int(choice.kind), kind);
        if (choice.kind == PageAreaChoice::Kind::appPage || choice.kind == PageAreaChoice::Kind::allAppsPage)
            QCOMPARE(int(choice.page), page);
        QCOMPARE(choice.app ? choice.app->id : QString(), shownApp);
    }

    // A page that belongs to a stage is prefixed with the stage's title, and the stage's own page
    // reads "Overview" after the dot. A page outside the stages shows its title alone.
    void subtitles_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("stage page") << int(AppSection::stageDownloads) << QStringLiteral("Downloads \u00B7 Overview");
        QTest::newRow("grouped page") << int(AppSection::ratings) << QStringLiteral("Page views \u00B7 Ratings");
        QTest::newRow("ungrouped page") << int(AppSection::releases) << QStringLiteral("Releases");
    }
    void subtitles()
    {
        QFETCH(int, page);
        QFETCH(QString, subtitle);
        QCOMPARE(subtitleText(AppSection(page)), subtitle);
    }

    // The expected address is the dashboard, then the app, then the tab. It stops at the dashboard
    // when no page is selected, when the overview covers all apps, or when no app is picked.
    void browserAddress_data()
    {
        QTest::addColumn<int>("ownApps");
        QTest::addColumn<bool>("allApps");
        QTest::addColumn<std::optional<AppSection>>("selection");
        QTest::addColumn<bool>("drilled");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("expected");
        using S = std::optional<AppSection>;
        const QString base = QStringLiteral("https://svc.example/dashboard");
        QTest::newRow("no page") << 2 << false << S() << false << false << QStringLiteral("a1") << base;
        QTest::newRow("all apps overview") << 2 << true << S(AppSection::overview) << false << false << QStringLiteral("a1") << base;
        QTest::newRow("one app overview") << 1 << true << S(AppSection::overview) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1?tab=overview");
        // There is no address for this page across all apps, so the picked app a1 stands in.
        QTest::newRow("all apps other page uses picked app") << 2 << true << S(AppSection::ratings) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1?tab=ratings");
        QTest::newRow("no picked app") << 2 << true << S(AppSection::ratings) << false << false << QString() << base;
        QTest::newRow("competitor id") << 2 << false << S(AppSection::ratings) << true << false << QStringLiteral("a1") << base + QStringLiteral("/apps/c1?tab=ratings");
        QTest::newRow("rankings has no tab") << 2 << false << S(AppSection::rankings) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1");
        QTest::newRow("impressions stage has no tab") << 2 << false << S(AppSection::stageImpressions) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1");
        QTest::newRow("paying stage") << 2 << false << S(AppSection::stagePaying) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1?tab=revenue");
        // Churn shares the revenue tab with the paying stage in the row above, so different pages
        // can lead to one address.
        QTest::newRow("churn as revenue") << 2 << false << S(AppSection::churn) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1?tab=revenue");
        // The reverse of opening wording: metadata with the pairs tab showing maps back to the
        // wording tab.
        QTest::newRow("pairs tab as wording") << 2 << false << S(AppSection::metadata) << false << true << QStringLiteral("a1") << base + QStringLiteral("/apps/a1?tab=wording");
        QTest::newRow("ab tests id") << 2 << false << S(AppSection::abTests) << false << false << QStringLiteral("a1") << base + QStringLiteral("/apps/a1?tab=ab-tests");
        // The slashes and the question mark must be escaped as %2F and %3F. Left raw, they would
        // split the id into several path segments and start the query early.
        QTest::newRow("id is one segment") << 2 << false << S(AppSection::ratings) << false << false << QStringLiteral("a/../x?y") << base + QStringLiteral("/apps/a%2F..%2Fx%3Fy?tab=ratings");
    }
    void browserAddress()
    {
        QFETCH(int, ownApps);
        QFETCH(bool, allApps);
        QFETCH(std::optional<AppSection>, selection);
        QFETCH(bool, drilled);
        QFETCH(bool, pairs);
        QFETCH(QString, appId);
        QFETCH(QString, expected);
        QList<TrackedApp> apps;
        for (int i = 1; i <= ownApps; ++i)
            apps.append(app(QStringLiteral("a%1").arg(i)));
        // Lists the odd id used by the last row. Two own apps become three, which is still
        // several, but one would become two and switch the all-apps mode on.
        apps.append(app(QStringLiteral("a/../x?y")));
        WindowNavigation nav;
        nav.allApps = allApps;
        nav.selection = selection;
        if (!appId.isEmpty())
            nav.appId = appId;
        if (drilled)
            nav.drillDown = app(QStringLiteral("c1"), true);
        if (pairs)
            nav.keywordsTab = KeywordsTab::pairs;
        // The extra app makes the own-app count one higher; keep the row's count for the mode test.
        if (ownApps == 1)
            apps.removeLast();
        const QUrl url = browserURL(QUrl(QStringLiteral("https://svc.example/")), nav, apps);
        // The fully encoded form is compared so that the escapes inside an id are part of the
        // check.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }

    // A link needs the http or https scheme and a host. Plain http with a numeric host and port
    // passes, while an https address with three slashes has an empty host and is refused.
    void openableLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << QStringLiteral("https://svc.example/dashboard") << true;
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:3000/dashboard") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("no host") << QStringLiteral("https:///dashboard") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    }
    void openableLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(isWebLink(QUrl(url)), openable);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; without it the class's meta-object code would be missing at link time.
VELMORA_TEST_GUILESS_MAIN(TestWindowNavigation)
#include "tst_WindowNavigation.moc"
