/*
 * Runs the all-apps overview page against canned service replies and checks which state it settles
 * in, what it requests and which widgets outlive a reload. Replies sit in the fixture under a
 * period name, and a later insert replaces what the next request for that period gets, so a reply
 * has to be in place before the step that triggers its load. The week reply doubles as the source
 * of the app list, which is why most tests call loadApps() before they build a page. Page state
 * changes asynchronously, so the tests poll for it through waitForState() instead of reading it
 * straight after a call.
 */
#include "OverviewFixture.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "store/ErrorState.h"
#include "store/MainStore.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;
using allappsoverview::OverviewSection;
using allappsoverview::OverviewState;

namespace {

// Spins the event loop until the state matches and gives up after ten seconds with false. A page
// already in that state passes at once, so a true result does not prove that a new load took
// place.
bool waitForState(const OverviewSection &page, OverviewState state)
{
    return QTest::qWaitFor([&] { return page.state() == state; }, 10000);
}

} // namespace

class TestOverviewSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void states_data()
    {
        QTest::addColumn<QByteArray>("monthReply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ownApps");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("state");
        // A payload without its home block still parses; the page reports it as incomplete, not
        // failed.
        OverviewSampleOptions noHome;
        noHome.home = false;
        const int month = int(OverviewPeriod::month);
        QTest::newRow("ready") << overviewSampleBody() << 200 << true << month << int(OverviewState::ready);
        QTest::newRow("no home block") << overviewSampleBody(noHome) << 200 << true << month << int(OverviewState::incomplete);
        QTest::newRow("service error") << QByteArray("{}") << 500 << true << month << int(OverviewState::failed);
        // Status 200 with a number where the overviews belong: a body that cannot be read ends in
        // the same state as a 500.
        QTest::newRow("body that fits nothing") << QByteArray(R"({"overviews":7})") << 200 << true << month << int(OverviewState::failed);
        // The month reply is a full payload here, so this row shows that an empty app list
        // outranks data that would otherwise be ready.
        QTest::newRow("no own apps, even with a payload") << overviewSampleBody() << 200 << false << month << int(OverviewState::noApps);
        QTest::newRow("since launch") << lifetimeSampleBody() << 200 << true << int(OverviewPeriod::all)
                                      << int(OverviewState::sinceLaunch);
    }
    void states()
    {
        QFETCH(QByteArray, monthReply);
        QFETCH(int, status);
        QFETCH(bool, ownApps);
        QFETCH(int, period);
        QFETCH(int, state);
        OverviewFixture f;
        // The app list comes out of the week reply, so it has to be emptied before loadApps()
        // runs.
        if (!ownApps)
            f.replies.insert("week", FakeReply::json(R"({"apps":[],"overviews":[]})"));
        // The same body answers both month and all; the period column decides which of the two the
        // page shows.
        f.replies.insert("month", FakeReply::json(monthReply, status));
        f.replies.insert("all", FakeReply::json(monthReply, status));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod(period));
        page->show();
        QVERIFY2(waitForState(*page, OverviewState(state)), qPrintable(QString::number(int(page->state()))));
        if (OverviewState(state) == OverviewState::failed) {
            auto *error = qobject_cast<ErrorState *>(page->mainArea());
            QVERIFY(error);
            QVERIFY(!error->message().isEmpty());
        }
        if (OverviewState(state) == OverviewState::ready) {
            QVERIFY(page->yesterdayRow());
            QVERIFY(page->funnelView());
            QVERIFY(page->moneyRow());
            // The count of three comes from the fixture's own app list, as this test replaces the
            // week reply only in the row without apps.
            QCOMPARE(page->subtitle(), QStringLiteral("Overview \u00B7 3 apps"));
        }
    }

    void loadingUntilTheAnswer()
    {
        OverviewFixture f;
        FakeReply slow = FakeReply::json(overviewSampleBody());
        // The delay keeps the answer outstanding while the state is read right after the page is
        // made; without it the loading check would depend on timing.
        slow.delay = std::chrono::milliseconds(400);
        f.replies.insert("month", slow);
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::month);
        QCOMPARE(page->state(), OverviewState::loading);
        QVERIFY(waitForState(*page, OverviewState::ready));
    }

    // Errors are held per period: the year loads cleanly while the month's failure stays on
    // record, and only a new month load clears it.
    void periodSwitchStartsTheOtherPeriodAndKeepsErrors()
    {
        OverviewFixture f;
        f.replies.insert("month", FakeReply::json("{}", 500));
        f.replies.insert("year", FakeReply::json(overviewSampleBody()));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::month);
        QVERIFY(waitForState(*page, OverviewState::failed));
        page->setPeriod(OverviewPeriod::year);
        QVERIFY(waitForState(*page, OverviewState::ready));
        QVERIFY(!page->error(DashboardPeriod::Year));
        // At least one, not exactly one, because a window page also fetches the other periods by
        // itself and may have asked for the year before the switch.
        QVERIFY(f.periodRequests("year") >= 1);
        // The month's error stays with the month until its next load starts.
        QVERIFY(page->error(DashboardPeriod::Month));
        // The good reply goes in before setPeriod(), since that call starts the load and clears
        // the old error.
        f.replies.insert("month", FakeReply::json(overviewSampleBody()));
        page->setPeriod(OverviewPeriod::month);
        QVERIFY(!page->error(DashboardPeriod::Month)); // cleared as the load starts
        QVERIFY(waitForState(*page, OverviewState::ready));
    }

    void retryLoadsTheShownPeriod()
    {
        OverviewFixture f;
        f.replies.insert("quarter", FakeReply::json("{}", 500));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::quarter);
        QVERIFY(waitForState(*page, OverviewState::failed));
        f.replies.insert("quarter", FakeReply::json(overviewSampleBody()));
        // Calling retryRequested() directly stands for the user's retry. The reply was swapped
        // just before, so the second request for the quarter succeeds.
        qobject_cast<ErrorState *>(page->mainArea())->retryRequested();
        QVERIFY(waitForState(*page, OverviewState::ready));
    }

    void generationBumpReloadsAndAFailedReloadKeepsThePayload()
    {
        OverviewFixture f;
        f.replies.insert("month", FakeReply::json(overviewSampleBody()));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::month);
        QVERIFY(waitForState(*page, OverviewState::ready));
        // Kept to compare addresses later: the reload must leave this widget in place instead of
        // building another.
        auto *money = page->moneyRow();
        const int before = f.periodRequests("month");
        f.replies.insert("month", FakeReply::json("{}", 500));
        f.store->invalidateAll();
        // The generation is read after invalidateAll(), so the page receives the value that
        // belongs to the invalidated store.
        page->setGeneration(f.store->generation());
        QVERIFY(QTest::qWaitFor([&] { return f.periodRequests("month") > before; }, 10000));
        // The counter shows that the request went out, not that its 500 was handled. The pause
        // gives the failure time to arrive; otherwise the ready state below could simply be the
        // one from before.
        QTest::qWait(200);
        QCOMPARE(page->state(), OverviewState::ready);
        QVERIFY(!page->error(DashboardPeriod::Month));
        QCOMPARE(page->moneyRow(), money); // the same blocks, fed again
    }

    // loadApps() is left out because the week reply itself fails. The page then reports the
    // store's app-list error as the error of the week.
    void failedWeekShowsTheAppsError()
    {
        OverviewFixture f;
        f.replies.insert("week", FakeReply::json(R"({"error":"down"})", 500));
        auto page = f.page(OverviewPeriod::week);
        page->show();
        QVERIFY(waitForState(*page, OverviewState::failed));
        QCOMPARE(page->error(DashboardPeriod::Week), f.store->appsError());
    }

    void previewAsksOnlyTheWeek()
    {
        OverviewFixture f;
        f.replies.insert("month", FakeReply::json(overviewSampleBody()));
        QVERIFY(f.loadApps());
        // With false as the second argument the page is a preview: it is asked for the month but
        // requests the week, whose reply also brings the apps.
        auto page = f.page(OverviewPeriod::month, false);
        QCOMPARE(page->requestPeriod(), DashboardPeriod::Week);
        QVERIFY(waitForState(*page, OverviewState::ready));
        // Leaves time for a stray prefetch to show up before the counts are compared with zero.
        QTest::qWait(300);
        for (const QByteArray period : { "day", "month", "quarter", "year", "all" })
            QCOMPARE(f.periodRequests(period), 0);
    }

    void windowPagePrefetchesTheOtherPeriods()
    {
        OverviewFixture f;
        for (const QByteArray period : { "day", "month", "quarter", "year", "all" })
            f.replies.insert(period, FakeReply::json(overviewSampleBody()));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::month);
        QVERIFY(QTest::qWaitFor([&] { return f.periodRequests("year") == 1 && f.periodRequests("all") == 1; }, 10000));
        // A prefetched period is drawn at once, without a loading state.
        page->setPeriod(OverviewPeriod::year);
        // Delivers queued events without waiting for any reply, so a ready state here can only
        // come from data fetched earlier.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page->state(), OverviewState::ready);
    }

    void detailsKeepTheirStepAcrossARefresh()
    {
        OverviewFixture f;
        f.replies.insert("month", FakeReply::json(overviewSampleBody()));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::month);
        page->show();
        QVERIFY(waitForState(*page, OverviewState::ready));
        auto *funnel = page->funnelView();
        // One row detail and one chip detail are open at the same time, on different steps, so a
        // mix-up between the two would show.
        funnel->openRowDetail(FunnelStep::downloads);
        funnel->openChipDetail(FunnelStep::retained);
        QVERIFY(funnel->rowPopover() && funnel->chipPopover());
        OverviewSampleOptions bigger;
        bigger.scale = 2;
        f.replies.insert("month", FakeReply::json(overviewSampleBody(bigger)));
        f.store->invalidateAll();
        page->setGeneration(f.store->generation());
        // Doubling the sample brings downloads to 5800, which marks the moment the second payload
        // has reached the funnel; the popovers are checked only after that.
        QVERIFY(QTest::qWaitFor([&] { return funnel->model().row(FunnelStep::downloads)->value == 5800.0; }, 10000));
        QCOMPARE(page->funnelView(), funnel);
        QCOMPARE(funnel->openRow(), std::optional<int>(rawValue(FunnelStep::downloads)));
        QCOMPARE(funnel->openChip(), std::optional<int>(rawValue(FunnelStep::retained)));
        QVERIFY(funnel->rowPopover() && funnel->chipPopover());
        // Closing the row popover must clear the open row and leave the chip detail alone, as the
        // two are tracked separately.
        funnel->rowPopover()->close();
        QVERIFY(!funnel->openRow());
        QVERIFY(funnel->openChip());
    }
};

VELMORA_TEST_MAIN(TestOverviewSection)
#include "tst_OverviewSection.moc"
