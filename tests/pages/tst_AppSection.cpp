/*
 * Checks the fixed facts about app pages: their raw ids, titles, sidebar groups and order, funnel
 * steps, symbols and view options. Qt Test fills a table from each slot ending in _data, then runs
 * the slot of the same name once per row. The remaining slots check single values or loop over the
 * full page and step lists. The slots share no state, so their order does not matter.
 */
#include "support/TestMain.h"
#include "pages/shared/AppSection.h"

#include <QTest>

using namespace velmora;

class TestAppSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageIds_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("section"); // -1: no page
        QTest::newRow("stage page") << QStringLiteral("stage-page-views") << int(AppSection::stagePageViews);
        QTest::newRow("hyphenated id") << QStringLiteral("ab-tests") << int(AppSection::abTests);
        // Ids match exactly: "ab-tests" finds a page, but the enumerator's own spelling does not,
        // nor does an id with a capital or a leading space.
        QTest::newRow("case name") << QStringLiteral("abTests") << -1;
        QTest::newRow("capital letter") << QStringLiteral("Rankings") << -1;
        QTest::newRow("leading space") << QStringLiteral(" rankings") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void pageIds()
    {
        QFETCH(QString, raw);
        QFETCH(int, section);
        const auto page = appSectionFromRaw(raw);
        // A row with -1 expects an empty optional, so the value is read only when a page was
        // found.
        QCOMPARE(page.has_value(), section >= 0);
        if (page)
            QCOMPARE(int(*page), section);
    }

    void everyPageRoundTripsItsId()
    {
        // Two pages sharing one id would fail here, because the lookup can return only one of
        // them.
        for (const AppSection section : allAppSections())
            QCOMPARE(appSectionFromRaw(rawValue(section)), std::optional<AppSection>(section));
    }

    void titlesKeepTheirIds_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        // Title and id are separate: this page shows "Sources" while its id stays "downloads", so
        // a title cannot be used to derive the id.
        QTest::newRow("downloads") << int(AppSection::downloads) << QStringLiteral("downloads") << QStringLiteral("Sources");
        QTest::newRow("marketing") << int(AppSection::marketing) << QStringLiteral("marketing") << QStringLiteral("Posts");
        QTest::newRow("usage") << int(AppSection::usage) << QStringLiteral("usage") << QStringLiteral("Retention");
        QTest::newRow("recommendations") << int(AppSection::recommendations) << QStringLiteral("recommendations") << QStringLiteral("Listing");
        QTest::newRow("stage posts") << int(AppSection::stagePosts) << QStringLiteral("stage-posts") << QStringLiteral("Post views");
        QTest::newRow("wording") << int(AppSection::wording) << QStringLiteral("wording") << QStringLiteral("Keywords");
    }
    void titlesKeepTheirIds()
    {
        QFETCH(int, section);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QCOMPARE(rawValue(AppSection(section)), raw);
        QCOMPARE(sectionTitle(AppSection(section)), title);
    }

    void groupsAndStages()
    {
        QCOMPARE(sidebarGroup(AppSection::wording), std::optional<FunnelStep>(FunnelStep::impressions));
        // Having a group does not imply a sidebar entry: wording belongs to impressions yet is
        // absent from the order.
        QVERIFY(!sidebarOrder().contains(AppSection::wording));
        // Adding or removing a sidebar page means updating this count.
        QCOMPARE(sidebarOrder().size(), 22);
        for (const AppSection page : { AppSection::overview, AppSection::releases }) {
            QCOMPARE(sidebarGroup(page), std::nullopt);
            QCOMPARE(stageStep(page), std::nullopt);
        }
        for (const FunnelStep step : allFunnelSteps) {
            // stageStep must undo stagePage for every step.
            QCOMPARE(stageStep(stagePage(step)), std::optional<FunnelStep>(step));
            QCOMPARE(sidebarGroup(stagePage(step)), std::optional<FunnelStep>(step));
            QCOMPARE(sectionSymbol(stagePage(step)), funnelStepSymbol(step));
        }
        const QList<AppSection> expectedStart { AppSection::overview, AppSection::releases, AppSection::stagePosts,
            AppSection::marketing, AppSection::stageImpressions, AppSection::rankings };
        // mid() clamps to the list's length, so a shorter order fails the comparison instead of
        // reading past the end.
        QCOMPARE(sidebarOrder().mid(0, 6), expectedStart);
        QCOMPARE(sidebarOrder().last(), AppSection::churn);
    }

    void periodSegmentsAndAllAppsViews()
    {
        int withSegments = 0;
        for (const AppSection section : allAppSections())
            withSegments += showsPeriodSegments(section) ? 1 : 0;
        QCOMPARE(withSegments, 13);
        // The total cannot tell which pages changed, so two opposite cases are pinned: churn has
        // segments but no all-apps view, overview the reverse.
        QVERIFY(showsPeriodSegments(AppSection::churn));
        QVERIFY(!hasAllAppsView(AppSection::churn));
        QVERIFY(!showsPeriodSegments(AppSection::overview));
        QVERIFY(hasAllAppsView(AppSection::overview));
    }

    void keywordsTabs()
    {
        QCOMPARE(keywordsTabFromRaw(u"words"), std::optional<KeywordsTab>(KeywordsTab::words));
        QCOMPARE(keywordsTabFromRaw(u"pairs"), std::optional<KeywordsTab>(KeywordsTab::pairs));
        // Tab ids are case-sensitive too.
        QCOMPARE(keywordsTabFromRaw(u"Words"), std::nullopt);
        QCOMPARE(keywordsTabFromRaw(u"Pairs"), std::nullopt);
        QCOMPARE(segmentLabel(KeywordsTab::pairs), QStringLiteral("Pairs"));
    }
};

// The moc include must follow, since the Q_OBJECT class is defined in this source file.
VELMORA_TEST_GUILESS_MAIN(TestAppSection)
#include "tst_AppSection.moc"
