#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/RankingsFixture.h"
#include "pages/keywords/KeywordDetailView.h"
#include "pages/rankings/PivotGrid.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsSection.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "support/TestMain.h"
#include "window/LoopbackWindow.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;

namespace windowrankingstest {

const QByteArray kTwoApps = R"({"apps":[
    {"id":"a1","name":"Alpha: Notes","app_store_id":11,"country":"us","is_competitor":false},
    {"id":"a2","name":"Beta","app_store_id":12,"country":"us","is_competitor":false}],
    "account":{"firstName":"Ann","email":"ann@example.com"}})";

// The real window and its real pages over a loopback service that knows the rankings of both apps
// (a1's searches are k1..k3, a2's m1..m3); every other app view is missing.
struct RankingsWindow : LoopbackWindow
{
    RankingsWindow()
    {
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(kTwoApps));
        fake.on("GET", RankingsFixture::path("a1", "rankings"), FakeReply::json(rankingsPayload("k")));
        fake.on("GET", RankingsFixture::path("a2", "rankings"), FakeReply::json(rankingsPayload("m")));
        fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        open();
    }

    rankings::RankingsSection *rankingsPage() const { return qobject_cast<rankings::RankingsSection *>(view->page()); }

    // The deep-dive sheets the window has open, and the keyword each of them asked the service for.
    QStringList deepDives() const
    {
        QStringList asked;
        for (const RecordedRequest &request : fake.requests()) {
            const QByteArray prefix = "/api/v1/mac/apps/";
            if (request.path.startsWith(prefix) && request.path.endsWith("/keyword")) {
                const QByteArray app = request.path.mid(prefix.size(), request.path.size() - prefix.size() - 8);
                asked << QString::fromLatin1(app) + QLatin1Char('|')
                        + QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("keyword"));
            }
        }
        return asked;
    }

    int openSheets() const { return int(view->findChildren<keywords::KeywordDetailView *>().size()); }
};

int resultIndex(const QuickOpenPalette &palette, const QString &id)
{
    const QList<QuickOpenItem> items = palette.results();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return int(i);
    }
    return -1;
}

} // namespace windowrankingstest

using namespace windowrankingstest;

class TestWindowRankings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installDesignFonts(); }

    // Quick open asks for one app's searches at a time, and later takes what it has cached, even stale,
    // without asking the service again: with the service refusing, the searches are still listed.
    void quickOpenSearchesLoadOneAppAtATimeAndThenFromTheCache()
    {
        RankingsWindow w;
        FakeReply slow = FakeReply::json(rankingsPayload("k"));
        slow.delay = std::chrono::milliseconds(300);
        w.fake.clearRoutes();
        w.fake.on("GET", "/api/v1/mac/overview", FakeReply::json(kTwoApps));
        w.fake.on("GET", RankingsFixture::path("a1", "rankings"), slow);
        w.fake.on("GET", RankingsFixture::path("a2", "rankings"), FakeReply::json(rankingsPayload("m")));
        w.fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        QVERIFY(w.showAndLoad(2));
        const auto asked = [&w](const char *app) {
            return w.fake.requests("GET", RankingsFixture::path(app, "rankings")).size();
        };
        const qsizetype a1Before = asked("a1");
        const qsizetype a2Before = asked("a2");
        w.store->toggleQuickOpen();
        QuickOpenPalette *palette = w.view->palette();
        QVERIFY(palette);
        QTest::keyClicks(palette->field(), QStringLiteral("daily planner"));
        QTRY_COMPARE(asked("a1"), a1Before + 1);
        QTest::qWait(100);
        QCOMPARE(asked("a2"), a2Before); // not while the first app's answer is out
        QTRY_VERIFY(resultIndex(*palette, QStringLiteral("search|a2|m3")) >= 0);
        QVERIFY(resultIndex(*palette, QStringLiteral("search|a1|k3")) >= 0);
        w.store->toggleQuickOpen();
        QTRY_VERIFY(!w.view->quickOpenShown());

        // Stale copies and a service that refuses every request.
        w.store->invalidate(QStringLiteral("a1"), QStringLiteral("rankings"));
        w.store->invalidate(QStringLiteral("a2"), QStringLiteral("rankings"));
        w.fake.clearRoutes();
        w.fake.onPrefix("GET", "/api/v1/", [](const RecordedRequest &) { return FakeReply::json("{}", 503); });
        const qsizetype requestsBefore = w.fake.requests().size();
        w.store->toggleQuickOpen();
        palette = w.view->palette();
        QVERIFY(palette);
        QTest::keyClicks(palette->field(), QStringLiteral("daily planner"));
        QTRY_VERIFY(resultIndex(*palette, QStringLiteral("search|a1|k3")) >= 0 && resultIndex(*palette, QStringLiteral("search|a2|m3")) >= 0);
        for (qsizetype i = requestsBefore; i < w.fake.requests().size(); ++i)
            QVERIFY(!w.fake.requests().at(i).path.endsWith("/rankings"));
    }

    // Picking a search in quick open shows the Rankings page of the search's app, which hands the search
    // to the window's deep-dive opener once its table is in and clears the request.
    void quickOpenSearchOpensItsDeepDive_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("keywordId");
        QTest::newRow("first app") << QStringLiteral("a1") << QStringLiteral("k3");
        QTest::newRow("another app than the picked one") << QStringLiteral("a2") << QStringLiteral("m3");
    }
    void quickOpenSearchOpensItsDeepDive()
    {
        QFETCH(QString, appId);
        QFETCH(QString, keywordId);
        RankingsWindow w;
        QVERIFY(w.showAndLoad(2));
        QCOMPARE(w.view->navigation().appId, std::optional<QString>(QStringLiteral("a1")));

        w.store->toggleQuickOpen();
        QuickOpenPalette *palette = w.view->palette();
        QVERIFY(palette);
        QTest::keyClicks(palette->field(), QStringLiteral("daily planner"));
        const QString id = QStringLiteral("search|") + appId + QLatin1Char('|') + keywordId;
        QTRY_VERIFY(resultIndex(*palette, id) >= 0);
        palette->setHighlighted(resultIndex(*palette, id));
        QTest::keyClick(palette->field(), Qt::Key_Return);

        QVERIFY(!w.view->quickOpenShown());
        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::rankings));
        QCOMPARE(w.view->navigation().appId, std::optional<QString>(appId));
        QVERIFY(!w.view->navigation().allApps);
        rankings::RankingsSection *page = w.rankingsPage();
        QVERIFY(page);
        QCOMPARE(page->apps().size(), 1);
        QCOMPARE(page->apps().first().id, appId);

        QTRY_COMPARE(w.deepDives(), QStringList { appId + QLatin1Char('|') + keywordId });
        QCOMPARE(w.openSheets(), 1);
        // The sheet is titled with the search before its own view answers.
        auto *sheet = w.view->findChild<keywords::KeywordDetailView *>();
        QVERIFY(sheet);
        auto *title = sheet->findChild<TextLabel *>(QStringLiteral("deepDiveTerm"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("daily planner"));
        QVERIFY(!w.store->pendingSearch());
        // The answered request is not carried out again when the page redraws.
        w.view->setPeriodRaw(QStringLiteral("week"));
        QTest::qWait(200);
        QCOMPARE(w.openSheets(), 1);
    }

    // A search of an app the store does not track still opens its deep dive (on the search alone).
    void deepDiveOpensForAnUntrackedApp()
    {
        RankingsWindow w;
        QVERIFY(w.showAndLoad(2));
        w.view->pageContext().openKeyword(QStringLiteral("rival"), QStringLiteral("k7"), QStringLiteral("sleep sounds"));
        QCOMPARE(w.openSheets(), 1);
        QTRY_COMPARE(w.deepDives(), QStringList { QStringLiteral("rival|k7") });
        auto *sheet = w.view->findChild<keywords::KeywordDetailView *>();
        QCOMPARE(sheet->findChild<TextLabel *>(QStringLiteral("deepDiveTerm"))->text(), QStringLiteral("sleep sounds"));
        sheet->close();
    }

    // All apps picked in the sidebar, then Rankings: the page covers both own apps and lists the rows
    // of each once the service has answered for both.
    void sidebarOpensRankingsForAllApps()
    {
        RankingsWindow w;
        QVERIFY(w.showAndLoad(2));
        Sidebar *sidebar = w.view->sidebar();
        auto tile = [sidebar](const QString &help) -> SidebarTile * {
            for (SidebarTile *candidate : sidebar->findChildren<SidebarTile *>()) {
                if (candidate->accessibleName() == help && candidate->isVisibleTo(sidebar))
                    return candidate;
            }
            return nullptr;
        };
        QTRY_VERIFY(tile(QStringLiteral("Beta")));
        QTest::mouseClick(tile(QStringLiteral("Beta")), Qt::LeftButton);
        QVERIFY(!w.view->navigation().allApps);
        QTRY_VERIFY(tile(QStringLiteral("All apps")));
        QTest::mouseClick(tile(QStringLiteral("All apps")), Qt::LeftButton);
        auto *row = sidebar->findChild<SidebarRow *>(QStringLiteral("row-rankings"));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);

        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::rankings));
        rankings::RankingsSection *page = w.rankingsPage();
        QVERIFY(page);
        QVERIFY(page->target().allApps);
        QStringList apps;
        for (const TrackedApp &app : page->apps())
            apps << app.id;
        QCOMPARE(apps, (QStringList { QStringLiteral("a1"), QStringLiteral("a2") }));

        QTRY_VERIFY(page->loader() && page->loader()->state() == RemoteLoader::State::Content);
        QTRY_VERIFY(page->findChild<rankings::RankingsContent *>() && page->findChild<rankings::RankingsContent *>()->grid());
        QSet<QString> rows;
        for (const rankings::RankingsData::Row &shown : page->findChild<rankings::RankingsContent *>()->grid()->input().rows)
            rows.insert(shown.appId.value_or(QString()) + QLatin1Char('|') + shown.keywordId);
        QVERIFY2(rows.contains(QStringLiteral("a1|k1")) && rows.contains(QStringLiteral("a2|m1")),
                 qPrintable(QStringList(rows.values()).join(QLatin1Char(' '))));
    }
};

VELMORA_TEST_MAIN(TestWindowRankings)
#include "tst_WindowRankings.moc"
