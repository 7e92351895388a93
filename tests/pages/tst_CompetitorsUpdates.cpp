#include "design/AppViews.h"
#include "design/Buttons.h"
#include "design/Headers.h"
#include "design/PaintedTargets.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/AppRivalsBlock.h"
#include "pages/competitors/CompetitorsSection.h"
#include "pages/competitors/RivalCards.h"
#include "pages/competitors/RivalMenu.h"
#include "support/EventLoopWait.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"
#include "CompetitorsFixtures.h"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace velmora;
using namespace velmora::competitors;
using namespace velmora::test;

namespace {

std::unique_ptr<CompetitorsSection> makeUpdatesPage(CompetitorsFixture &f)
{
    PageTarget target;
    target.section = AppSection::competitors;
    target.allApps = true;
    target.apps = f.store->ownApps();
    PageFeed feed;
    feed.ownApps = f.store->ownApps();
    auto page = std::make_unique<CompetitorsSection>(f.context(), target, feed);
    page->resize(1100, 1600);
    page->show();
    return page;
}

// Has the store load `overview` as its next answer and waits until it has taken it in. A reload with an
// overview on hand never reads as loading, so the wait is on the load itself.
bool reloadCompetitors(CompetitorsFixture &f, const QByteArray &overview)
{
    f.service.clearRoutes();
    f.service.on("GET", "/api/v1/mac/overview", FakeReply::json(overview));
    const qsizetype asked = f.service.requests("GET", "/api/v1/mac/overview").size();
    const QFuture<void> loaded = f.store->loadApps(true);
    return waitFor(loaded, 10000) && f.service.requests("GET", "/api/v1/mac/overview").size() > asked;
}

// Waits until the page has drawn what it was asked to, then lets what that draw retired go.
void settleCompetitors(const CompetitorsSection &page)
{
    QTRY_VERIFY_WITH_TIMEOUT(!page.renderRequested(), 10000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

RDFilterChip *competitorsChip(CompetitorsSection &page, int index)
{
    return page.findChild<AppFilterChips *>()->findChildren<RDFilterChip *>().at(index);
}

} // namespace

class tst_CompetitorsUpdates final : public QObject
{
    Q_OBJECT

private slots:
    // The user picks app a's chip, puts focus on the leader's options button and opens its menu; then
    // the store's overview arrives again. What the user left stays: the chip, the focus, the open menu
    // and the leader's card itself; an equal overview touches no widget, and a changed one makes and
    // takes away only the blocks whose competitors or roles changed.
    void userStateSurvives_data()
    {
        QTest::addColumn<QByteArray>("overview");
        QTest::addColumn<QStringList>("bornPattern"); // the only kinds of widget the change may make
        QTest::addColumn<QString>("leaderAhead"); // on how many searches the leader's card says it is ahead
        QByteArray leaderWeek = kCompetitorsOverview;
        leaderWeek.replace(R"("appId": "r1", "ahead": 3)", R"("appId": "r1", "ahead": 1)");
        QByteArray otherLeft = kCompetitorsOverview;
        otherLeft.replace(R"(
    {"id": "r3", "name": "Other Three", "app_store_id": 103, "country": "us", "is_competitor": true, "competes_with_app_id": "a"},)",
                          "");
        QVERIFY(otherLeft != kCompetitorsOverview);
        QByteArray peerArrives = kCompetitorsOverview;
        peerArrives.replace(R"("competes_with_app_id": "a"},)", R"("competes_with_app_id": "a", "rival_role": "peer"},)");
        QVERIFY(peerArrives != kCompetitorsOverview);

        QTest::newRow("the same overview again") << kCompetitorsOverview << QStringList {} << QStringLiteral("3");
        // The head-to-head rows, the insight cards and the leader's week take new figures in place.
        QTest::newRow("the leader's week changes") << leaderWeek << QStringList {} << QStringLiteral("1");
        QTest::newRow("an unroled rival leaves")
            << otherLeft << QStringList { QStringLiteral("rows") } << QStringLiteral("3");
        QTest::newRow("a rival takes the empty peer role")
            << peerArrives
            << QStringList { QStringLiteral("rows"), QStringLiteral("insights"), QStringLiteral("RivalCard"),
                             QStringLiteral("EmptyRoleCard"), QStringLiteral("others") }
            << QStringLiteral("3");
    }

    void userStateSurvives()
    {
        QFETCH(QByteArray, overview);
        QFETCH(QStringList, bornPattern);
        QFETCH(QString, leaderAhead);
        CompetitorsFixture f;
        QVERIFY(f.load());
        auto page = makeUpdatesPage(f);
        settleCompetitors(*page);

        competitorsChip(*page, 1)->click(); // app a
        QCOMPARE(page->filter(), std::optional<QString>(QStringLiteral("a")));
        settleCompetitors(*page);
        QVERIFY(page->appBlock(QStringLiteral("a")) && !page->appBlock(QStringLiteral("b")));
        const QPointer<RivalCard> leader = qobject_cast<RivalCard *>(page->appBlock(QStringLiteral("a"))->slotCard(0));
        QVERIFY(leader);
        const QPointer<RivalMoreButton> more = leader->findChild<RivalMoreButton *>();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        more->setFocus();
        more->rivalMenu()->popup(more->mapToGlobal(QPoint(0, more->height())));
        QVERIFY(QTest::qWaitFor([&] { return more->rivalMenu()->isVisible(); }));
        const QPointer<QWidget> othersBefore = page->othersBlock();
        const QPointer<AlsoTrackedGrid> gridBefore = page->findChild<AlsoTrackedGrid *>();
        QVERIFY(gridBefore);

        const QPointer<OverviewHeadline> headline = page->findChild<OverviewHeadline *>();
        QVERIFY(headline);
        WidgetCensus census(page.get());
        QVERIFY(reloadCompetitors(f, overview));
        settleCompetitors(*page);

        // What the user left.
        QVERIFY(competitorsChip(*page, 1)->isOn());
        QVERIFY(!competitorsChip(*page, 0)->isOn());
        QVERIFY(page->appBlock(QStringLiteral("a")) && !page->appBlock(QStringLiteral("b")));
        QCOMPARE(page->appBlock(QStringLiteral("a"))->slotCard(0), leader.data());
        QCOMPARE(page->findChild<OverviewHeadline *>(), headline.data());
        QVERIFY(more);
        QVERIFY(more->rivalMenu()->isVisible());
        QCOMPARE(QApplication::focusWidget(), more.data());
        more->rivalMenu()->close();
        const WeekSummary *week = leader->findChild<WeekSummary *>();
        QVERIFY(week && week->isVisibleTo(leader));
        QVERIFY2(week->accessibleName().contains(QStringLiteral("Ahead of you on ") + leaderAhead + QStringLiteral(" of ")),
                 qPrintable(week->accessibleName()));

        if (bornPattern.isEmpty()) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
            QCOMPARE(page->othersBlock(), othersBefore.data());
            return;
        }
        QCOMPARE(page->findChild<AlsoTrackedGrid *>(), gridBefore.data()); // drawn again or hidden, never made again
        // Every widget made lies under a block whose input changed, and so does every widget gone.
        const auto underChanged = [&](const QString &path) {
            for (const QString &block : bornPattern) {
                if (path.contains(block))
                    return true;
            }
            return false;
        };
        for (const QString &path : census.born())
            QVERIFY2(underChanged(path), qPrintable(path));
        for (const QString &path : census.gone())
            QVERIFY2(underChanged(path), qPrintable(path));
    }

    // The "Also tracked" grid of all apps is one widget fed in place: the user scrolls down to it and tabs
    // to the options of its second card (Peer Four, app b's). An equal overview touches no widget; a
    // changed or a departed unroled rival redraws the grid and makes nothing in it, and the scroll and
    // the focused control stay where the user left them.
    void alsoTrackedGridKeepsFocusAndScroll_data()
    {
        QTest::addColumn<QByteArray>("overview");
        QTest::addColumn<int>("cards");
        QByteArray otherWeek = kCompetitorsOverview;
        otherWeek.replace(R"({"appId": "r3", "ahead": 1, "shared": 4})", R"({"appId": "r3", "ahead": 2, "shared": 4})");
        QVERIFY(otherWeek != kCompetitorsOverview);
        QByteArray otherLeft = kCompetitorsOverview;
        otherLeft.replace(R"(
    {"id": "r3", "name": "Other Three", "app_store_id": 103, "country": "us", "is_competitor": true, "competes_with_app_id": "a"},)",
                          "");
        QVERIFY(otherLeft != kCompetitorsOverview);
        QTest::newRow("the same overview again") << kCompetitorsOverview << 2;
        QTest::newRow("an unroled rival's week changes") << otherWeek << 2;
        QTest::newRow("the unroled rival before the focused card leaves") << otherLeft << 1;
    }

    void alsoTrackedGridKeepsFocusAndScroll()
    {
        QFETCH(QByteArray, overview);
        QFETCH(int, cards);
        CompetitorsFixture f;
        QVERIFY(f.load());
        auto page = makeUpdatesPage(f);
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(1100, 400);
        area.setWidget(page.release());
        area.show();
        auto *shown = static_cast<CompetitorsSection *>(area.widget());
        settleCompetitors(*shown);
        auto *grid = qobject_cast<AlsoTrackedGrid *>(shown->othersBlock());
        QVERIFY(grid);
        QCOMPARE(grid->count(), 2);
        // Half way down: a rival that leaves shortens the page above the grid, but not below this.
        QVERIFY(area.verticalScrollBar()->maximum() > 200);
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
        const int scrolled = area.verticalScrollBar()->value();

        // Tab into the grid, then on to the second card's options: owner icons take no focus.
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        grid->targets()->focus(QStringLiteral("a/r3/more")); // the first card's options
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Tab);
        QTest::keyClick(grid, Qt::Key_Tab);
        const QString focused = QStringLiteral("b/r4/more");
        QCOMPARE(grid->targets()->focused(), std::optional<QString>(focused));

        WidgetCensus census(grid);
        const QPointer<AlsoTrackedGrid> before = grid;
        QVERIFY(reloadCompetitors(f, overview));
        settleCompetitors(*shown);

        QCOMPARE(shown->othersBlock(), before.data());
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(grid->count(), cards);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->targets()->focused(), std::optional<QString>(focused));
        QCOMPARE(area.verticalScrollBar()->value(), scrolled);
        // The focused control still answers the keyboard: Return opens its card's menu.
        QTest::keyClick(grid, Qt::Key_Return);
        auto *menu = grid->findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Remove competitor…"));
        menu->close();
    }

    // A filter naming an app the page no longer shows reads as all apps; the chips say so.
    void filterOfAnAppThatLeftReadsAsAll()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        auto page = makeUpdatesPage(f);
        page->setFilter(QStringLiteral("gone"));
        settleCompetitors(*page);
        QVERIFY(page->appBlock(QStringLiteral("a")) && page->appBlock(QStringLiteral("b")));
        QVERIFY(competitorsChip(*page, 0)->isOn());
    }

    // The page draws once per turn however many store signals arrive in it, and a filter pick draws
    // in place: the head-to-head card and the chips that were clicked stay.
    void filterPickKeepsTheChips()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        auto page = makeUpdatesPage(f);
        settleCompetitors(*page);
        const QPointer<AppFilterChips> chips = page->findChild<AppFilterChips *>();
        const QPointer<AppRivalsBlock> blockOfA = page->appBlock(QStringLiteral("a"));
        competitorsChip(*page, 2)->click(); // app b
        QVERIFY(page->renderRequested());
        settleCompetitors(*page);
        QCOMPARE(page->findChild<AppFilterChips *>(), chips.data());
        QVERIFY(!blockOfA); // a's block left with its key
        QVERIFY(page->appBlock(QStringLiteral("b")));
        competitorsChip(*page, 0)->click();
        settleCompetitors(*page);
        QVERIFY(page->appBlock(QStringLiteral("a")) && page->appBlock(QStringLiteral("b")));
    }
};

VELMORA_TEST_MAIN(tst_CompetitorsUpdates)
#include "tst_CompetitorsUpdates.moc"
