/*
 * Checks that an open paying stage page survives store refreshes and a period switch without
 * losing its widgets or what the user did in them. A fixture starts a fake service with
 * replaceable answers, builds a store on it and opens the page with a fake clock and in-memory
 * settings. Each test waits for the page to settle, acts on it, changes the answers, period or
 * settings, and waits again. Identity is checked through guarded pointers and a widget census,
 * content through the texts and states the widgets report. The wait has to come before any look
 * into the page's body, and new answers must be in place before the refresh that should fetch
 * them.
 */
#include "design/Buttons.h"
#include "design/DataSourcesFooter.h"
#include "design/TextLabel.h"
#include "pages/PageRegistry.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/PayingTimelineSection.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewPage.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include "RevenueFixture.h"
#include "StageSettled.h"
#include "platform/Settings.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/OverviewSamples.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/WidgetCensus.h"
#include "support/pages/PayingPicks.h"

#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::stages;
using namespace velmora::paying;

namespace stage_updates {

// Splices the date between two raw strings: the first ends just after the opening quote of storeTo
// and the second begins with the closing one. Everything else is constant, so two answers with
// different dates differ in storeTo alone.
QByteArray overviewAnswer(const char *storeTo)
{
    return QByteArray(R"({"app":{"id":"a","name":"App a","shortName":"Sa"},"period":"month","storeTo":")") + storeTo
        + R"(","moves":{"compared":0,"climbing":[],"slipping":[],"headline":""},
        "funnel":{"answer":"","stages":[{"key":"seen","label":"Seen","detail":"","value":5000,"estimate":false},
            {"key":"downloads","label":"Downloads","detail":"","value":120,"estimate":false}],"apps":[],"steps":[],"footnote":""},
        "downloads":{"total":120,"points":[{"date":"2026-03-01","value":50},{"date":"2026-03-02","value":70}],"releases":[]}})";
}

// The fixture's revenue, or the same with one more monthly customer converting on the last day.
QByteArray revenueAnswer(bool oneMore)
{
    QJsonObject payload = revenuePayload();
    if (oneMore) {
        // Qt's JSON values are handed out as copies, so the array, the range and the payload each
        // have to be inserted back into their parent. Without that the appended event would be
        // lost.
        QJsonObject range = payload.value(QStringLiteral("range")).toObject();
        QJsonArray events = range.value(QStringLiteral("events")).toArray();
        events.append(revenueJson(R"({"type":"converted","date":"2026-03-15","kind":"monthly","plan":"Pro Monthly","country":"us","usd":4.25})"));
        range.insert(QStringLiteral("events"), events);
        payload.insert(QStringLiteral("range"), range);
        QJsonObject mix = payload.value(QStringLiteral("mix")).toObject();
        // The mix is replaced to agree with the extra event: a count of 4 at 4.25 each gives the
        // 17 here. Nothing derives one from the other, so a change to the event's price needs a
        // change here too.
        mix.insert(QStringLiteral("monthly"), revenueJson(R"({"count":4,"added":1,"mrr":17})"));
        payload.insert(QStringLiteral("mix"), mix);
    }
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// A paying stage page of one app on a fake service whose answers a test can change between loads.
struct PayingStage
{
    FakeServer fake;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    // Declared after the store so that it is destroyed before it, since the page's context holds a
    // plain pointer to that store.
    std::unique_ptr<Page> page;
    FakeClock clock;
    MemorySettings settings;
    // Guards overview and revenue, which the reply handlers read and serve() replaces.
    std::mutex mutex;
    QByteArray overview = overviewAnswer("2026-03-07");
    QByteArray revenue = revenueAnswer(false);

    PayingStage()
    {
        store = makeTestStore(fake.url(), data.path(), TestStoreOptions { .token = QStringLiteral("token") });
        // The month's dashboard comes back as a new copy on every refresh, with the same figures.
        fake.on("GET", "/api/v1/mac/overview", [](const RecordedRequest &request) {
            // Only the month is answered with figures; a request for another period gets a 500.
            if (request.query.contains("period=month"))
                return FakeReply::json(overviewSampleBody(OverviewSampleOptions { .period = QStringLiteral("month") }));
            return FakeReply::json("{}", 500);
        });
        fake.on("GET", "/api/v1/mac/apps/a/downloads", FakeReply::json(R"({"periods":{}})"));
        // This handler and the revenue one ignore the query, so a request for the week gets the
        // same body as one for the month. Both read the member at request time, which is how
        // serve() takes effect on the next load.
        fake.on("GET", "/api/v1/mac/apps/a/overview", [this](const RecordedRequest &) {
            const std::lock_guard lock(mutex);
            return FakeReply::json(overview);
        });
        fake.on("GET", "/api/v1/mac/apps/a/revenue", [this](const RecordedRequest &) {
            const std::lock_guard lock(mutex);
            return FakeReply::json(revenue);
        });
    }

    // Swaps both answers under one lock, but sends nothing to the page; the new answers show only
    // after a later load, such as refresh().
    void serve(const QByteArray &nextOverview, const QByteArray &nextRevenue)
    {
        const std::lock_guard lock(mutex);
        overview = nextOverview;
        revenue = nextRevenue;
    }

    // Builds and shows the page and returns a plain pointer to it. The fixture keeps ownership, so
    // the pointer is good only as long as the fixture. The cast gives null if the registry made
    // another kind of page for this target.
    StageOverviewPage *open()
    {
        PageContext context;
        context.store = store.get();
        context.clock = &clock;
        context.settings = &settings;
        PageTarget target;
        target.section = AppSection::stagePaying;
        target.apps << TrackedApp { QStringLiteral("a"), QStringLiteral("App a") };
        PageFeed feed;
        feed.period = OverviewPeriod::month;
        // The page starts at the store's present generation; refresh() later hands it the value
        // the store has by then.
        feed.generation = store->generation();
        page.reset(makePage(context, target, feed));
        page->resize(1100, 1600);
        page->show();
        return qobject_cast<StageOverviewPage *>(page.get());
    }

    bool settled() { return stagePageSettled(qobject_cast<StageOverviewPage *>(page.get())); }

    // A refresh of the store, as the window passes it on.
    bool refresh()
    {
        // The counts are taken before the refresh so that requests from earlier loads can't
        // satisfy the wait. If each stood at 1, both must reach at least 2.
        const int overviews = fake.count("GET", "/api/v1/mac/apps/a/overview");
        const int revenues = fake.count("GET", "/api/v1/mac/apps/a/revenue");
        store->refresh();
        page->setGeneration(store->generation());
        // Waits up to 15 seconds for both requests, processing events meanwhile. A counted request
        // doesn't mean the page has drawn its answer, hence settled() afterwards; on a timeout
        // settled() is skipped and the result is false.
        return QTest::qWaitFor([&] {
            return fake.count("GET", "/api/v1/mac/apps/a/overview") > overviews && fake.count("GET", "/api/v1/mac/apps/a/revenue") > revenues;
        }, 15000) && settled();
    }
};

} // namespace stage_updates

using namespace stage_updates;

class tst_StageUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and data row, fixing the locale so that texts compared with
    // English literals don't depend on the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The user opens the mix's monthly list, picks monthly in the timeline, shows its whole table and
    // leaves focus on the footer's refresh link; then the store refreshes. Equal answers change no
    // widget; a changed answer redraws only the sections that draw from it, and what the user left is
    // there on the widgets they see.
    void refreshKeepsWhatTheUserLeft_data()
    {
        QTest::addColumn<QByteArray>("overview");
        QTest::addColumn<bool>("moreRevenue");
        // Sections whose insides may be made again; every other widget stays.
        QTest::addColumn<QStringList>("redrawn");

        // All three rows leave the redrawn list empty, so a single widget gone or born fails any
        // of them, even when the figures change.
        QTest::newRow("same answers") << overviewAnswer("2026-03-07") << false << QStringList();
        QTest::newRow("newer overview") << overviewAnswer("2026-03-08") << false << QStringList();
        QTest::newRow("one more customer") << overviewAnswer("2026-03-07") << true << QStringList();
    }

    void refreshKeepsWhatTheUserLeft()
    {
        QFETCH(QByteArray, overview);
        QFETCH(bool, moreRevenue);
        QFETCH(QStringList, redrawn);

        PayingStage stage;
        StageOverviewPage *page = stage.open();
        QVERIFY(stage.settled());
        StageOverviewBody *body = page->body();
        // A QPointer turns null when its widget is destroyed, so the checks after the refresh can
        // tell a kept widget from a replaced one without touching freed memory.
        QPointer<CustomerMixSection> mix = body->findChild<CustomerMixSection *>(QStringLiteral("customerMix"));
        QPointer<PayingTimelineSection> timeline = body->findChild<PayingTimelineSection *>(QStringLiteral("payingTimeline"));
        QPointer<DataSourcesFooter> footer = body->findChild<DataSourcesFooter *>(QStringLiteral("footer"));
        QVERIFY(mix && timeline && footer);
        QPointer<QWidget> topRow = body->findChild<QWidget *>(QStringLiteral("topRow"));
        QVERIFY(topRow);

        mixTile(mix, CustomerKind::monthly)->click();
        QVERIFY(mix->pickedList());
        timelineChip(timeline, CustomerKind::monthly)->click();
        timeline->table()->setShowsAll(true);
        QPointer<RDLink> refreshLink = footer->findChild<RDLink *>();
        QVERIFY(refreshLink);
        // A widget has keyboard focus only while its window is the active one, and activation may
        // take some event processing, so the focus is waited for.
        QApplication::setActiveWindow(stage.page.get());
        refreshLink->setFocus();
        QTRY_VERIFY(refreshLink->hasFocus());
        // Carries out deletions still pending from the clicks. Otherwise those widgets would be in
        // the census and be reported as gone after the refresh.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QPointer<PayKindChip> monthly = timelineChip(timeline, CustomerKind::monthly);
        // The texts are copied now because the same chip is expected to carry new ones after the
        // refresh.
        const QStringList monthlyBefore = monthly->texts();
        WidgetCensus census(page);
        stage.serve(overview, revenueAnswer(moreRevenue));
        QVERIFY(stage.refresh());
        // Widgets released with deleteLater() must really be destroyed before the census is
        // compared, or they would pass as still present.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The trailing slash limits the permission to a section's insides: for customerMix, a path
        // containing "#customerMix/" is allowed, while one ending in "#customerMix", the section
        // itself, is not. With an empty list nothing is allowed.
        const auto allowed = [&redrawn](const QString &path) {
            return std::any_of(redrawn.cbegin(), redrawn.cend(), [&path](const QString &section) {
                return path.contains(QLatin1Char('#') + section + QLatin1Char('/'));
            });
        };
        for (const QString &path : census.gone())
            QVERIFY2(allowed(path), qPrintable(QStringLiteral("gone: ") + path));
        for (const QString &path : census.born())
            QVERIFY2(allowed(path), qPrintable(QStringLiteral("born: ") + path));
        if (redrawn.isEmpty())
            QCOMPARE(census.born(), QStringList());

        // The blocks themselves stay, and so does everything the user did in them.
        QCOMPARE(page->body(), body);
        QVERIFY(mix && timeline && footer && topRow && refreshLink);
        QCOMPARE(body->findChild<CustomerMixSection *>(QStringLiteral("customerMix")), mix.data());
        QVERIFY(mix->isVisibleTo(page) && timeline->isVisibleTo(page));
        QVERIFY(mixTile(mix, CustomerKind::monthly)->isPicked());
        QTRY_VERIFY(mix->pickedList() && mix->pickedList()->isVisibleTo(page)); // a list made anew shows on the next turn
        QVERIFY(timelineChip(timeline, CustomerKind::monthly)->isPicked());
        QCOMPARE(timeline->tableTitle(), timelineTableTitle(CustomerKind::monthly));
        QVERIFY(timeline->table()->showsAll());
        QVERIFY(refreshLink->hasFocus());
        // The kind's chip is the same widget, with its new figures.
        QCOMPARE(timelineChip(timeline, CustomerKind::monthly), monthly.data());
        // The fixture's revenue gives one monthly conversion; the appended event makes it two, so
        // "+1" and "1" become "+2" and "2" on the same chip.
        QCOMPARE(monthlyBefore, (QStringList { QStringLiteral("Monthly"), QStringLiteral("+1"), QStringLiteral("1"), QStringLiteral("after a trial") }));
        if (moreRevenue) {
            QCOMPARE(monthly->texts(), (QStringList { QStringLiteral("Monthly"), QStringLiteral("+2"), QStringLiteral("2"), QStringLiteral("after a trial") }));
            QCOMPARE(timeline->table()->table()->rows().size(), 2u);
            // The tile shows the 4 set in the mix object, not the timeline's 2 conversions, so
            // this proves that the mix section took the new answer as well.
            QCOMPARE(mixTile(mix, CustomerKind::monthly)->countText(), QStringLiteral("4"));
        }
    }

    // A new period is a new query to the same loader: the page on screen stays (no spinner) while
    // it loads, then the same body draws the new period and the user's picks are still there.
    void periodSwitchKeepsTheBodyOnScreen()
    {
        PayingStage stage;
        StageOverviewPage *page = stage.open();
        QVERIFY(stage.settled());
        const QPointer<StageOverviewBody> body = page->body();
        const QPointer<CustomerMixSection> mix = body->findChild<CustomerMixSection *>(QStringLiteral("customerMix"));
        const QPointer<PayingTimelineSection> timeline = body->findChild<PayingTimelineSection *>(QStringLiteral("payingTimeline"));
        QVERIFY(mix && timeline);
        mixTile(mix, CustomerKind::monthly)->click();
        timelineChip(timeline, CustomerKind::monthly)->click();

        // Drops the requests made while opening, so the list read below holds only those sent from
        // the switch on.
        stage.fake.clearRequests();
        page->setPeriod(OverviewPeriod::week);
        // Checked right after the switch, before events are processed, so the loader must enter
        // Refreshing within setPeriod() itself.
        QCOMPARE(page->loader()->state(), RemoteLoader::State::Refreshing);
        QVERIFY(body && body->isVisibleTo(page));
        QVERIFY(stage.settled());

        QCOMPARE(page->body(), body.data());
        // The served overview still says "period":"month", so the week can't have come from that
        // field.
        QCOMPARE(body->period(), OverviewPeriod::week);
        QCOMPARE(body->load()->period(), OverviewPeriod::week);
        const QList<RecordedRequest> revenue = stage.fake.requests("GET", "/api/v1/mac/apps/a/revenue");
        // The whole query must equal "period=week"; one such request among those recorded is
        // enough.
        QVERIFY(std::any_of(revenue.cbegin(), revenue.cend(), [](const RecordedRequest &r) { return r.query == "period=week"; }));
        QVERIFY(mix && timeline);
        QVERIFY(mix->isVisibleTo(page) && mixTile(mix, CustomerKind::monthly)->isPicked());
        QVERIFY(timelineChip(timeline, CustomerKind::monthly)->isPicked());
        QCOMPARE(body->findChild<TextLabel *>(QStringLiteral("periodLabel"))->text(), overviewPeriodTitle(OverviewPeriod::week));
    }

    // The data sources say when the last sync ended, measured on the page's clock, and follow the next
    // sync; before any sync they say nothing of it.
    void footerSaysWhenTheLastSyncEnded()
    {
        PayingStage stage;
        StageOverviewPage *page = stage.open();
        QVERIFY(stage.settled());
        const QPointer<DataSourcesFooter> footer = page->body()->findChild<DataSourcesFooter *>(QStringLiteral("footer"));
        QVERIFY(footer);
        QCOMPARE(footer->updatedText(), QString());

        const QDateTime noon = stage.clock.now();
        // Five minutes before the clock's present reading, which gives "Updated 5 minutes ago".
        // The text is checked only after a refresh.
        stage.settings.setValue(SettingKey::lastSuccessfulSync, noon.addSecs(-5 * 60));
        QVERIFY(stage.refresh());
        QCOMPARE(footer->updatedText(), QStringLiteral("Updated 5 minutes ago"));
        QVERIFY(footer->findChild<TextLabel *>(QStringLiteral("dataSourcesUpdated"))->isVisibleTo(page));

        stage.settings.setValue(SettingKey::lastSuccessfulSync, noon);
        // The sync is stored at the first reading and the clock then moves two hours on, so the
        // age is exactly two hours. Both changes precede the refresh that should pick them up.
        stage.clock.advance(std::chrono::hours(2));
        QVERIFY(stage.refresh());
        QCOMPARE(page->body()->findChild<DataSourcesFooter *>(QStringLiteral("footer")), footer.data());
        QCOMPARE(footer->updatedText(), QStringLiteral("Updated 2 hours ago"));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file, so its generated meta-object code has to be compiled here.
VELMORA_TEST_MAIN(tst_StageUpdates)
#include "tst_StageUpdates.moc"
