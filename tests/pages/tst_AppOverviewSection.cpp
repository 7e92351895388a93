/*
 * Runs the one-app overview page and its body widget against canned JSON answers and checks what
 * stays on screen as data changes. Most tests build a signed-in store on a fake HTTP service, open
 * the page through the registry, and then follow an answer from the page's loader into the body
 * and its blocks. Other tests skip the page and decode an answer straight into a body, or build a
 * single chart. Replies have to be registered before the page opens, because opening starts the
 * first request. A reload takes two steps in this order: refresh the store, then hand the page the
 * store's new generation. Kept widgets are tracked by pointer identity, so a block that was
 * rebuilt fails even when it looks the same.
 */
#include "pages/PageRegistry.h"
#include "pages/appoverview/AppOverviewBody.h"
#include "pages/appoverview/AppOverviewSection.h"
#include "OverviewFixture.h"
#include "design/CardButton.h"
#include "design/DataSourcesFooter.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/DashboardSlot.h"
#include "support/FakeTime.h"
#include "support/Gallery.h"
#include "support/HomeSamples.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/WidgetCensus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace velmora;
using namespace velmora::test;
using appoverview::AppOverviewSection;

namespace {

QByteArray overviewBody(const char *period)
{
    // The period is spliced in between two raw literals, so "week" gives "period":"week". The
    // brief is sent for whichever period is asked, which lets a test show that the body itself
    // leaves the next step out for a month.
    return QByteArray(R"({"app":{"id":"a1","name":"Photo Lab","shortName":"Lab"},"period":")") + period + R"(",
        "ranksTo":"2026-03-07","version":{"version":"2.4","on":"2026-03-02","inWindow":true},
        "moves":{"compared":3,"climbing":[{"keywordId":"k1","term":"photo","before":12,"after":4}],"slipping":[],"headline":"One climbed."},
        "brief":{"causes":[],"next_step":"Try photo","next_searches":["photo"]}})";
}

// A week with a day card and more climbers than the chart shows at first; the headline names the answer.
QByteArray reloadableBody(const char *headline)
{
    // The list climbing holds one mover and allClimbing two, and that difference is what gives the
    // chart something more to show. The day's metrics cover three states: none for post views,
    // settled for figures such as downloads at 12 against 10, and pending for earned.
    return QByteArray(R"({"app":{"id":"a1","name":"Photo Lab","shortName":"Lab"},"period":"week",
        "yesterday":{"date":"2026-03-07","against":"2026-02-28","metrics":{
            "postViews":{"state":"none"},"impressions":{"value":900,"before":800,"state":"settled"},
            "pageViews":{"value":90,"state":"settled"},"downloads":{"value":12,"before":10,"state":"settled"},
            "earned":{"state":"pending"}}},
        "moves":{"compared":3,"climbing":[{"keywordId":"k1","term":"photo","before":12,"after":4}],
            "allClimbing":[{"keywordId":"k1","term":"photo","before":12,"after":4},{"keywordId":"k2","term":"edit","before":30,"after":20}],
            "slipping":[],"headline":")") + headline + R"("}})";
}

// A month with a funnel, its downloads' days and, when asked, money.
QByteArray fundedBody(bool withMoney)
{
    // The literal leaves the outermost object open, so money can be appended as one more key
    // before the last brace is added. The figures agree with each other: the two days' 60 and 70
    // make the 130 downloads that both the funnel stage and the total give.
    QByteArray body = R"({"app":{"id":"a1","name":"Photo Lab","shortName":"Lab"},"period":"month",
        "funnel":{"answer":"Conversion carries the month.","stages":[
            {"key":"seen","label":"Impressions","detail":"","value":2600,"estimate":false},
            {"key":"downloads","label":"Downloads","detail":"","value":130,"estimate":false}],"apps":[],"steps":[],"footnote":""},
        "downloads":{"total":130,"before":120,"points":[{"date":"2026-03-01","value":60},{"date":"2026-03-02","value":70}],"releases":[]},
        "moves":{"compared":0,"climbing":[],"slipping":[],"headline":"Nothing moved."})";
    if (withMoney)
        body += R"(,"money":{"from":"2026-02-01","to":"2026-03-02","proceeds":120,"mrr":0,"paying":0,"inTrial":0})";
    return body + "}";
}

// Builds the downloads answer from which the body's task reads its page views. For 100 it yields
// {"periods":{"week":{"funnel":[{"pageViews":100}]}}}.
QByteArray pageViewsBody(int views)
{
    return QByteArray(R"({"periods":{"week":{"funnel":[{"pageViews":)") + QByteArray::number(views) + "}]}}}";
}

// A signed-in store on a fake service, and the page of app a1 shown on it.
struct AppPageFixture
{
    // Members are destroyed in reverse order: the page goes first, then the store it points to,
    // then the data folder and the service that the store was built on. Keep the declarations in
    // this order, since the page only holds a raw pointer to the store.
    FakeServer fake;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<Page> page;

    AppPageFixture()
    {
        store = makeTestStore(fake.url(), data.path(), TestStoreOptions { .token = QStringLiteral("token") });
    }

    // Opens the page the way the application does, through makePage(), and starts it on the
    // store's current generation so that a later refresh counts as a change. The context carries
    // only the store: no settings, clock or contentShown callback. The cast gives null when the
    // registry built some other page, and the fixture keeps ownership of the page either way.
    AppOverviewSection *open(OverviewPeriod period = OverviewPeriod::week)
    {
        PageContext context;
        context.store = store.get();
        PageTarget target;
        target.section = AppSection::overview;
        target.apps = { TrackedApp { QStringLiteral("a1"), QStringLiteral("Photo Lab") } };
        PageFeed feed;
        feed.period = period;
        feed.generation = store->generation();
        page.reset(makePage(context, target, feed));
        page->resize(900, 1200);
        page->show();
        return qobject_cast<AppOverviewSection *>(page.get());
    }
};

// These are paths without a query. The period travels in the query string, so one handler serves
// both week and month and tells them apart by request.query.
const QByteArray kOverview = "/api/v1/mac/apps/a1/overview";
const QByteArray kDownloads = "/api/v1/mac/apps/a1/downloads";


// Malformed text gives an empty object here, not an error, so a typing slip in a literal shows up
// later as an answer that lacks its blocks.
QJsonObject updatesJson(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// A week with every block the user can act in: the day card, the funnel (bars and steps), rank moves
// with more to show (one entered the top 10), a release, posts and rivals, and the search ranks.
QJsonObject updatesWeek()
{
    // The blocks are separate top-level keys, so a test can take one out or alter it and expect
    // only that block to react. The numbers fit together: 130 downloads out of 2600 impressions is
    // the 5.0% of the step, and allClimbing has three movers where climbing has one, so the chart
    // can be expanded.
    return updatesJson(R"({"app":{"id":"a1","name":"Photo Lab","shortName":"Lab"},"period":"week",
        "version":{"version":"2.4","on":"2026-03-02","inWindow":true},
        "yesterday":{"date":"2026-03-07","against":"2026-02-28","metrics":{
            "postViews":{"state":"none"},"impressions":{"value":900,"before":800,"state":"settled"},
            "pageViews":{"value":90,"state":"settled"},"downloads":{"value":12,"before":10,"state":"settled"},
            "earned":{"state":"pending"}}},
        "funnel":{"answer":"Conversion carries the week.","stages":[
            {"key":"seen","label":"Impressions","detail":"","value":2600,"estimate":false},
            {"key":"downloads","label":"Downloads","detail":"","value":130,"estimate":false}],"apps":[],
            "steps":[{"key":"seen_downloads","from":"seen","to":"downloads","focus":true,"rate":"5.0%","note":"down a little",
                      "direction":"down","meter":0.8,"best":"6.1%","bestEnds":"2026-02-20","perApp":[]}],"footnote":""},
        "moves":{"compared":3,"climbed":3,"climbing":[{"keywordId":"k1","term":"photo","before":12,"after":4,"note":"entered"}],
            "allClimbing":[{"keywordId":"k1","term":"photo","before":12,"after":4,"note":"entered"},
                           {"keywordId":"k2","term":"edit","before":30,"after":20},{"keywordId":"k3","term":"crop","before":50,"after":40}],
            "slipping":[],"headline":"Three climbed."},
        "ship":{"headline":"h","release":{"title":"t","text":"x","inWindow":true},"posts":{"count":2,"views":1200,"before":1000},
            "rivals":{"tracked":2,"passed":[{"rival":"R","term":"photo"}],
                "rows":[{"appId":"r1","name":"Rival One","iconUrl":"https:\/\/is1.example/r1.png","ahead":1,"shared":3},
                        {"appId":"r2","name":"Rival Two","iconUrl":null,"ahead":2,"shared":3}]}},
        "top10":{"now":4,"change":1,"tracked":12,"top3":1,"top50":9,"points":[{"date":"2026-03-01","value":3},{"date":"2026-03-02","value":4}],
            "dimBefore":0,"releases":[]}})");
}

QByteArray bytesOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A signed-in store on a fake service whose overview answer the test replaces between loads.
struct UpdatesFixture
{
    FakeServer fake;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<Page> page;
    // Guards week, which a test replaces through answerWeek() while the service's handler may be
    // reading it for a request.
    QMutex mutex;
    QByteArray week;
    QByteArray month;
    QList<QWidget *> shown; // what the page reported as its new content
    MemorySettings settings;
    // The page takes its time from this clock, so a test can move hours ahead at once and predict
    // an age such as "2 hours ago" exactly.
    FakeClock clock;

    UpdatesFixture()
    {
        store = makeTestStore(fake.url(), data.path(), TestStoreOptions { .token = QStringLiteral("token") });
        week = bytesOf(updatesWeek());
        // The handler reads week at the moment of each request, so whatever answerWeek() stored
        // last is what the next load receives. Any query without "month" gets the week at once;
        // the month is held back so that the switch between periods can be observed.
        fake.on("GET", "/api/v1/mac/apps/a1/overview", [this](const RecordedRequest &request) {
            const QMutexLocker lock(&mutex);
            if (!request.query.contains("month"))
                return FakeReply::json(week);
            FakeReply slow = FakeReply::json(month);
            slow.delay = std::chrono::milliseconds(300); // the test looks at the page meanwhile
            return slow;
        });
        fake.on("GET", "/api/v1/mac/apps/a1/downloads", FakeReply::json(R"({"periods":{"week":{"funnel":[{"pageViews":100}]}}})"));
    }

    // Only changes what later requests receive. The page shows nothing new until reload() makes it
    // ask again.
    void answerWeek(const QJsonObject &object)
    {
        const QMutexLocker lock(&mutex);
        week = bytesOf(object);
    }

    int overviewRequests() const { return int(fake.requests("GET", "/api/v1/mac/apps/a1/overview").size()); }

    // Unlike the plainer fixture, this one also hands over settings, a clock and the contentShown
    // callback, which records every widget the page reports. The page is 2400 high where the other
    // fixture uses 1200, to go with an answer that fills many more blocks.
    AppOverviewSection *open()
    {
        PageContext context;
        context.store = store.get();
        context.contentShown = [this](QWidget *content) { shown.append(content); };
        context.settings = &settings;
        context.clock = &clock;
        PageTarget target;
        target.section = AppSection::overview;
        target.apps = { TrackedApp { QStringLiteral("a1"), QStringLiteral("Photo Lab") } };
        PageFeed feed;
        feed.period = OverviewPeriod::week;
        feed.generation = store->generation();
        page.reset(makePage(context, target, feed));
        page->resize(900, 2400);
        page->show();
        return qobject_cast<AppOverviewSection *>(page.get());
    }

    // Whether everything the page was asked to do is done: the loader has dealt with its answer (a
    // refresh of the key on screen reads as Content throughout), the page has drawn it and the body's
    // task for this generation has its page views and dashboard.
    static bool settled(const AppOverviewSection *page)
    {
        // The conditions follow the path of an answer: the loader finishes, the page draws, then
        // the body's task ends. Checking only the loader would let a test look at the body between
        // the answer's arrival and its drawing. It is false as long as there is no body, so it can
        // be polled from the moment the page opens.
        return !page->loader()->isLoading() && !page->renderRequested() && page->body() && !page->body()->taskRunning();
    }

    // Waits until the page has its first answer drawn and the body's task has run.
    void waitForContent(AppOverviewSection *page)
    {
        // A failed wait records the failure and returns from this helper only, so the calling test
        // carries on to its next line.
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QCoreApplication::sendPostedEvents();
        // Qt holds back deletions requested with deleteLater() at the current event loop level
        // from a plain sendPostedEvents(), so they need this call that names the event type.
        // Without it, retired widgets would still be children of the body and a widget census
        // would count them as present.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reloads everything, as a sync does, and waits until the page has taken the answer and drawn.
    void reload(AppOverviewSection *page)
    {
        // The count has to be taken before the refresh. Taken afterwards, it could already include
        // the new request, and the wait for a higher number would never end well.
        const int before = overviewRequests();
        // The store has to be refreshed first, because the page reloads on a changed generation
        // and generation() is read from the store after the refresh.
        store->refresh();
        page->setGeneration(store->generation());
        // The request reaching the service shows the new load started; then it has to be dealt with.
        QTRY_VERIFY_WITH_TIMEOUT(overviewRequests() > before, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        // The settled() check is also true when a load has ended in an error while the old body
        // stays up. This comparison makes sure that the new answer really was accepted.
        QCOMPARE(page->loader()->state(), RemoteLoader::State::Content);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The names of the body's blocks that lost or gained widgets: the first step of each census path.
QStringList blocksIn(const QStringList &paths)
{
    // Takes the part of the first path step after its "#", so "QWidget#release/TextLabel#title"
    // counts as "release". Several widgets in one block give one entry, and the result is sorted,
    // which lets it be compared directly with a fixed list.
    QStringList blocks;
    for (const QString &path : paths) {
        const QString first = path.section(QLatin1Char('/'), 0, 0);
        const QString name = first.section(QLatin1Char('#'), 1);
        if (!blocks.contains(name))
            blocks.append(name);
    }
    blocks.sort();
    return blocks;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. No state is kept in the class: every test builds its own fixture
// or widgets, so the tests don't depend on the order they run in.
class tst_AppOverviewSection : public QObject
{
    Q_OBJECT

private slots:
    void registryBuildsThisPageForOneAppOnly()
    {
        AppPageFixture fixture;
        PageContext context;
        context.store = fixture.store.get();
        PageTarget all;
        all.allApps = true;
        std::unique_ptr<Page> allPage(makePage(context, all, {}));
        // This has to come first: a dynamic_cast of a null pointer is null as well, so without it
        // a registry that built nothing would pass the next check.
        QVERIFY(allPage);
        QVERIFY(!dynamic_cast<appoverview::AppOverviewSection *>(allPage.get()));
    }

    void loadingThenContent()
    {
        AppPageFixture fixture;
        FakeReply reply = FakeReply::json(overviewBody("week"));
        // The delay keeps the answer away long enough for the Loading state to be seen right after
        // the page opens.
        reply.delay = std::chrono::milliseconds(300);
        fixture.fake.on("GET", kOverview, reply);
        AppOverviewSection *page = fixture.open();
        QVERIFY(page);
        QCOMPARE(page->loader()->state(), RemoteLoader::State::Loading);
        QTRY_VERIFY_WITH_TIMEOUT(page->body(), 10000);
        QCOMPARE(page->loader()->state(), RemoteLoader::State::Content);
        QCOMPARE(fixture.fake.requests("GET", kOverview).first().query, QByteArray("period=week"));
        // Week with a brief: the next step first; no funnel, ship or ranks blocks were sent.
        QCOMPARE(page->body()->blockNames(),
                 (QStringList { QStringLiteral("nextAction"), QStringLiteral("release"), QStringLiteral("whatMoved"), QStringLiteral("footer") }));
        QVERIFY(page->body()->findChild<QWidget *>(QStringLiteral("rankMoves")));
    }

    void undecodableAnswerShowsTheError()
    {
        AppPageFixture fixture;
        // The answer is valid JSON, but it lacks the moves block, which every answer accepted in
        // these tests has. The failure therefore comes from decoding and not from the transport,
        // and no body may be built from it.
        fixture.fake.on("GET", kOverview, FakeReply::json(R"({"app":{"id":"a1","name":"N","shortName":"S"},"period":"week"})"));
        AppOverviewSection *page = fixture.open();
        QTRY_COMPARE_WITH_TIMEOUT(page->loader()->state(), RemoteLoader::State::Error, 10000);
        QVERIFY(!page->body());
    }

    // A new period is asked of the same loader and drawn by the same body.
    void newPeriodFeedsTheSameBody()
    {
        AppPageFixture fixture;
        fixture.fake.on("GET", kOverview, [](const RecordedRequest &request) {
            return FakeReply::json(overviewBody(request.query.contains("month") ? "month" : "week"));
        });
        AppOverviewSection *page = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->body(), 10000);
        // A QPointer turns null when its widget is deleted, so the later comparison can't be
        // fooled by a new body that happens to be allocated at the old one's address.
        const QPointer<appoverview::AppOverviewBody> weekBody = page->body();
        const QPointer<RemoteLoader> loader = page->loader();
        page->setPeriod(OverviewPeriod::month);
        // Waits on the body's period and not just on a body, because the week's body stays in
        // place during the switch and would satisfy the shorter condition at once.
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->period() == OverviewPeriod::month, 10000);
        QCOMPARE(page->body(), weekBody.data());
        QCOMPARE(page->loader(), loader.data());
        QCOMPARE(page->body()->data().period, QStringLiteral("month"));
        QCOMPARE(fixture.fake.requests("GET", kOverview).last().query, QByteArray("period=month"));
        QVERIFY(!page->body()->blockNames().contains(QStringLiteral("nextAction"))); // the brief is for the week only
    }

    // A reloaded answer goes into the same body: page views, the fed blocks and the shown rank moves stay.
    void refreshKeepsTheBodyAndItsState()
    {
        AppPageFixture fixture;
        std::atomic<int> answers { 0 };
        // Only the headline differs between the first answer and later ones. Seeing "Second"
        // therefore proves that the reloaded answer reached the body, while the day card and the
        // rank moves have no new data that would call for different widgets.
        fixture.fake.on("GET", kOverview, [&answers](const RecordedRequest &) {
            return FakeReply::json(reloadableBody(++answers == 1 ? "First" : "Second"));
        });
        fixture.fake.on("GET", kDownloads, FakeReply::json(pageViewsBody(100)));
        AppOverviewSection *page = fixture.open();
        // Page views come from a second request made by the body's task, so waiting for them means
        // that both the overview and the task's result are in before the reload begins.
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->pageViews() == std::optional<double>(100), 10000);
        const QPointer<appoverview::AppOverviewBody> body = page->body();
        const QPointer<overview::YesterdayRow> day = body->dayRow();
        QVERIFY(day);
        QVERIFY(body->rankMoves() && body->rankMoves()->canShowAll());
        body->rankMoves()->toggleShowAll();

        fixture.store->refresh();
        page->setGeneration(fixture.store->generation());
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->data().moves.headline == QStringLiteral("Second"), 10000);
        QCOMPARE(page->body(), body.data());
        QCOMPARE(body->dayRow(), day.data());
        QVERIFY(body->rankMoves()->showAll());
        // Compared without waiting: a body that blanked its page views on each reload until the
        // task answered again could be caught here.
        QCOMPARE(body->pageViews(), std::optional<double>(100));
    }

    // Fed a new answer, the body keeps its funnel view (with the open detail) and its money row; a
    // block the new answer lacks goes.
    void newAnswerFeedsTheKeptBlocks()
    {
        // The body is built directly from a decoded answer with an empty context, so there is no
        // store or loader and setData() is the only thing that can change its blocks.
        const auto first = decodeJson<overview::AppOverviewData>(fundedBody(true));
        QVERIFY2(first, qPrintable(first ? QString() : first.error().text()));
        appoverview::AppOverviewBody body(PageContext {}, TrackedApp { QStringLiteral("a1"), QStringLiteral("Photo Lab") }, *first,
                                      OverviewPeriod::month);
        body.resize(900, 1600);
        body.show();
        QVERIFY(body.funnelView() && body.moneyRow());
        const QPointer<overview::OverviewFunnelView> funnel = body.funnelView();
        const QPointer<overview::MoneyRow> money = body.moneyRow();
        // The open detail is state of the view itself and isn't part of any answer. Only a view
        // that is fed in place, and not rebuilt, can still have it after setData().
        funnel->openRowDetail(FunnelStep::downloads);
        const auto openRow = funnel->openRow();
        QVERIFY(openRow);

        // Feeding the very same answer comes first, to show that setData() alone doesn't replace a
        // block. After that, the loss of the money row can be put down to the missing key.
        body.setData(*first);
        QCOMPARE(body.funnelView(), funnel.data());
        QCOMPARE(body.moneyRow(), money.data());
        QCOMPARE(funnel->openRow(), openRow);

        const auto second = decodeJson<overview::AppOverviewData>(fundedBody(false));
        QVERIFY(second);
        body.setData(*second);
        QCOMPARE(body.funnelView(), funnel.data());
        QVERIFY(!body.moneyRow());
        QVERIFY(!body.blockNames().contains(QStringLiteral("money")));
        QVERIFY(body.blockNames().contains(QStringLiteral("funnel")));
    }

    // The best post's line wraps to a second line and is cut after it, however long the post's title.
    void bestPostLineTakesAtMostTwoLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::newRow("short title") << QStringLiteral("Launch") << 1;
        QString paragraph;
        for (int i = 0; i < 40; ++i)
            paragraph += QStringLiteral("a long post title ");
        // Forty repeats of an 18-character phrase, less the trailing space, make 719 characters,
        // far more than two lines can hold at this width.
        QTest::newRow("a paragraph") << paragraph.trimmed() << 2;
    }

    void bestPostLineTakesAtMostTwoLines()
    {
        QFETCH(QString, title);
        QFETCH(int, lines);
        // QJsonObject::value() returns copies, so a change deep inside has no effect until each
        // level is put back into its parent: best into posts, posts into ship, ship into the week.
        QJsonObject week = updatesWeek();
        QJsonObject ship = week.value(QStringLiteral("ship")).toObject();
        QJsonObject posts = ship.value(QStringLiteral("posts")).toObject();
        posts.insert(QStringLiteral("best"), QJsonObject { { QStringLiteral("title"), title }, { QStringLiteral("platform"), QStringLiteral("x") },
                                                           { QStringLiteral("views"), 900 } });
        ship.insert(QStringLiteral("posts"), posts);
        week.insert(QStringLiteral("ship"), ship);
        const auto data = decodeJson<overview::AppOverviewData>(bytesOf(week));
        QVERIFY2(data, qPrintable(data ? QString() : data.error().text()));
        appoverview::AppOverviewBody body(PageContext {}, TrackedApp { QStringLiteral("a1"), QStringLiteral("Photo Lab") }, *data,
                                          OverviewPeriod::week);
        body.resize(900, 2400);
        body.show();
        // The label's width is used for the expected height below, so the layout has to have given
        // it its real size first.
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        auto *best = body.findChild<TextLabel *>(QStringLiteral("bestPost"));
        QVERIFY(best);
        // Only the first 20 characters of the title are compared, which leaves open what the label
        // adds or cuts after them. For "Launch" that is the whole title.
        QVERIFY(best->text().startsWith(QStringLiteral("Best: ") + title.left(20)));
        const QFontMetrics metrics(best->fittedFont(best->width()));
        // One line takes the font's height, and each further line adds one line spacing, so two
        // lines give lineSpacing() + height(). The font is the one the label settles on for its
        // current width.
        const int height = (lines - 1) * metrics.lineSpacing() + metrics.height();
        // Two separate things are checked: the height the label asks for at this width, and the
        // height the layout actually gave it.
        QCOMPARE(best->heightForWidth(best->width()), height);
        QCOMPARE(best->height(), height);
        if (lines == 2) {
            // The call to useAppearance() switches the look and also returns the suffix for the
            // picture's name. As it is an argument, it runs before the picture is taken.
            for (const bool dark : { false, true })
                saveToGallery(*best->parentWidget(), QStringLiteral("overview-best-post-long") + useAppearance(dark));
            // The appearance isn't tied to this widget, so it is set back here to keep the dark
            // look from leaking into later tests.
            useAppearance(false);
        }
    }

    // With the app's day-by-day funnel in the month's dashboard the funnel is a card with the mode
    // picker; a pick is stored and swaps the bars for the over-time grid and back.
    void funnelModePickSwapsTheCard()
    {
        test::OverviewFixture fixture;
        QJsonObject month = test::overviewSample({ QStringLiteral("month") });
        // The daily series sits several levels down, so each level is copied out, changed and
        // inserted again from the inside outwards. It goes into the first app of the funnel, as
        // the mode picker depends on the app having such a series.
        QJsonObject funnel = month.value(QStringLiteral("funnel")).toObject();
        QJsonArray apps = funnel.value(QStringLiteral("apps")).toArray();
        QJsonObject first = apps.at(0).toObject();
        QJsonObject appFunnel = first.value(QStringLiteral("funnel")).toObject();
        appFunnel.insert(QStringLiteral("series"), test::funnelSeriesSample(QDate(2026, 2, 11), 30));
        first.insert(QStringLiteral("funnel"), appFunnel);
        apps.replace(0, first);
        funnel.insert(QStringLiteral("apps"), apps);
        month.insert(QStringLiteral("funnel"), funnel);
        fixture.replies.insert("month", FakeReply::json(QJsonDocument(month).toJson(QJsonDocument::Compact)));
        fixture.store->loadDashboard(DashboardPeriod::Month);
        // The dashboard has to be in the store before the body is built, because the funnel header
        // is expected right after construction, without a wait.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.store->dashboards().contains(DashboardPeriod::Month), 10000);

        const auto data = decodeJson<overview::AppOverviewData>(fundedBody(false));
        QVERIFY(data);
        PageContext context;
        context.store = fixture.store.get();
        context.settings = &fixture.settings;
        appoverview::AppOverviewBody body(context, TrackedApp { QStringLiteral("a1"), QStringLiteral("Brightly") }, *data, OverviewPeriod::month);
        body.resize(900, 1600);
        body.show();
        QVERIFY(body.funnelHeader());
        QVERIFY(body.funnelView());
        QVERIFY(!body.findChild<overview::FunnelOverTimeGrid *>());

        // Emitting the picker's signal stands in for the user's pick: index 1 is the over-time
        // mode and index 0 the snapshot. The setting is compared straight away, so the pick has to
        // be stored before the signal returns, whereas the swap of the card may follow later.
        emit body.funnelHeader()->picker()->activated(1);
        QCOMPARE(fixture.settings.string(SettingKey::funnelViewMode), std::optional(QStringLiteral("overTime")));
        QTRY_VERIFY_WITH_TIMEOUT(body.findChild<overview::FunnelOverTimeGrid *>(), 10000);
        QVERIFY(!body.funnelView());
        QCOMPARE(body.funnelHeader()->mode(), QStringLiteral("overTime"));

        emit body.funnelHeader()->picker()->activated(0);
        QTRY_VERIFY_WITH_TIMEOUT(!body.findChild<overview::FunnelOverTimeGrid *>(), 10000);
        // Clears out the funnel view that was retired by the first pick, so the check below can
        // only be met by a view built for the second.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY_WITH_TIMEOUT(body.funnelView() && body.funnelView()->isVisible(), 10000); // bars of their own, not the retired ones
        QCOMPARE(body.funnelHeader()->mode(), QStringLiteral("snapshot"));
    }

    // A newer dashboard may be decoded where a freed one lay: the funnel draws its figures all the same.
    void aDashboardAtAFreedAddressIsDrawn()
    {
        FakeServer fake;
        QTemporaryDir data;
        // Declared before the store because its codec is what the store decodes dashboards with,
        // so the slot has to outlive the store.
        DashboardSlot slot;
        auto store = makeTestStore(fake.url(), data.path(), TestStoreOptions { .dashboards = slot.codec() });
        QVERIFY(slot.install(*store, test::overviewSampleBody({ .period = QStringLiteral("month") })));

        const auto app = decodeJson<overview::AppOverviewData>(fundedBody(false));
        QVERIFY(app);
        PageContext context;
        context.store = store.get();
        appoverview::AppOverviewBody body(context, TrackedApp { QStringLiteral("a1"), QStringLiteral("Brightly") }, *app, OverviewPeriod::month);
        body.resize(900, 1600);
        body.show();
        // Reads the daily figures of the downloads row from the model the view draws. It gives an
        // empty list when there is no view or no such row, which is why the first result is
        // checked for being non-empty.
        const auto daily = [](const appoverview::AppOverviewBody &shown) {
            const auto *row = shown.funnelView() ? shown.funnelView()->model().row(FunnelStep::downloads) : nullptr;
            return row ? row->daily : QList<double>();
        };
        const QList<double> before = daily(body);
        QVERIFY(!before.isEmpty());

        QVERIFY(slot.install(*store, test::overviewSampleBody({ .period = QStringLiteral("month"), .scale = 2 })));
        QCoreApplication::sendPostedEvents();
        // What a page opened now on the same dashboard draws.
        appoverview::AppOverviewBody fresh(context, TrackedApp { QStringLiteral("a1"), QStringLiteral("Brightly") }, *app, OverviewPeriod::month);
        // Proves that the scaled dashboard really leads to other figures. If it didn't, the last
        // comparison would pass even for a body that had never noticed the change.
        QVERIFY(daily(fresh) != before);
        // The expected figures come from a body built after the change, so the test needs no fixed
        // numbers. The wait gives the older body time to pick up the new dashboard.
        QTRY_COMPARE(daily(body), daily(fresh));
    }

    // Rank-move rows draw an icon only from an http(s) address with a host.
    void rankMoveIconsAreWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("https") << QStringLiteral("https://is1.example/icon.png") << true;
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:3000/icons/a1.png") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("relative") << QStringLiteral("icons/a1.png") << false;
        QTest::newRow("no host") << QStringLiteral("https:///icon.png") << false;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        // The null string still reaches the chart inside a filled optional, so this row tests the
        // check of the address itself and not the case where no address is given.
        QTest::newRow("empty") << QString() << false;
    }
    void rankMoveIconsAreWebAddressesOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, drawn);
        overview::AppOverviewData::Moves moves;
        // One mover is enough: "photo" went from place 12 to 4, with no note.
        moves.climbing = { { QStringLiteral("k1"), QStringLiteral("photo"), 12, 4, std::nullopt } };
        ranks::RankMovesChart chart(ranks::rankmoves::MoveLists::of(moves), {},
                                      [address](const overview::AppOverviewData::Move &) { return std::optional<QString>(address); });
        QCOMPARE(chart.iconUrl(moves.climbing.first()).has_value(), drawn);
        chart.resize(600, chart.sizeHint().height());
        QVERIFY(!chart.grab().isNull()); // paints with or without an icon
    }

    // The answer of a period left behind arrives after the new period's: it reaches no body.
    void lateAnswerOfALeftPeriodWritesNothing()
    {
        AppPageFixture fixture;
        FakeReply slowWeek = FakeReply::json(overviewBody("week"));
        // The times are chosen against each other. After 50 ms the week's request is under way,
        // the month is answered without delay, and the 1200 ms wait further down outlasts the
        // week's 800 ms, so the late answer has arrived by the time the body is checked.
        slowWeek.delay = std::chrono::milliseconds(800);
        fixture.fake.on("GET", kOverview, [&slowWeek](const RecordedRequest &request) {
            return request.query.contains("month") ? FakeReply::json(overviewBody("month")) : slowWeek;
        });
        AppOverviewSection *page = fixture.open();
        QTest::qWait(50);
        page->setPeriod(OverviewPeriod::month);
        QTRY_VERIFY_WITH_TIMEOUT(page->body(), 10000);
        QTest::qWait(1200); // the week's answer comes in meanwhile
        QCOMPARE(page->body()->data().period, QStringLiteral("month"));
        QCOMPARE(page->body()->period(), OverviewPeriod::month);
    }

    // A new generation reruns the page task: the page views are asked again and the new answer shows.
    void generationBumpReruns()
    {
        AppPageFixture fixture;
        fixture.fake.on("GET", kOverview, FakeReply::json(overviewBody("week")));
        std::atomic<int> asked { 0 };
        // The first request gets 100 and any later one 200, so a body showing 200 can only have
        // got it from a second run of its task.
        fixture.fake.on("GET", kDownloads, [&asked](const RecordedRequest &) { return FakeReply::json(pageViewsBody(++asked == 1 ? 100 : 200)); });
        AppOverviewSection *page = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->pageViews() == std::optional<double>(100), 10000);
        fixture.store->refresh();
        page->setGeneration(fixture.store->generation());
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->pageViews() == std::optional<double>(200), 10000);
        // The task is identified by app, period and generation together, and a change in the last
        // is what makes it run again here. The extra parentheses keep the commas inside the braces
        // from being taken as separate macro arguments.
        QVERIFY(page->body()->taskIdentity(page->generation())
                == (appoverview::AppOverviewBody::TaskIdentity{QStringLiteral("a1"), OverviewPeriod::week, fixture.store->generation()}));
    }

    // The user opened the day card, a funnel step's detail and every rank move; then a reload lands.
    // Only the blocks the new answer changed are drawn again, and what the user opened stays open.
    void reloadKeepsWhatTheUserOpened_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        // These names are compared with the sorted result of blocksIn(), so a row with several of
        // them has to list them in alphabetical order.
        QTest::addColumn<QStringList>("changed"); // blocks that may lose or gain widgets
        QTest::addColumn<QStringList>("left"); // blocks that go altogether

        QTest::newRow("same answer") << updatesWeek() << QStringList() << QStringList();

        QJsonObject noRelease = updatesWeek();
        // Two changes in one answer: without version the release block goes altogether, while the
        // new headline only alters widgets inside whatMoved, which stays.
        noRelease.remove(QStringLiteral("version"));
        QJsonObject moves = noRelease.value(QStringLiteral("moves")).toObject();
        moves.insert(QStringLiteral("headline"), QStringLiteral("Three searches climbed."));
        noRelease.insert(QStringLiteral("moves"), moves);
        QTest::newRow("release gone, new headline") << noRelease << QStringList { QStringLiteral("release"), QStringLiteral("whatMoved") }
                                                    << QStringList { QStringLiteral("release") };

        QJsonObject rivalGone = updatesWeek();
        QJsonObject ship = rivalGone.value(QStringLiteral("ship")).toObject();
        QJsonObject rivals = ship.value(QStringLiteral("rivals")).toObject();
        QJsonArray rows = rivals.value(QStringLiteral("rows")).toArray();
        // Drops the second of the two rivals. The ship block still has content, so it may redraw
        // its inside but has to stay in the list of blocks.
        rows.removeLast();
        rivals.insert(QStringLiteral("rows"), rows);
        ship.insert(QStringLiteral("rivals"), rivals);
        rivalGone.insert(QStringLiteral("ship"), ship);
        QTest::newRow("a rival gone") << rivalGone << QStringList { QStringLiteral("ship") } << QStringList();

        QJsonObject noTop10 = updatesWeek();
        noTop10.remove(QStringLiteral("top10"));
        QTest::newRow("search ranks gone") << noTop10 << QStringList { QStringLiteral("searchRanks") } << QStringList { QStringLiteral("searchRanks") };
    }
    void reloadKeepsWhatTheUserOpened()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, left);
        UpdatesFixture fixture;
        AppOverviewSection *page = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->pageViews(), 10000);
        fixture.waitForContent(page);
        appoverview::AppOverviewBody *body = page->body();

        const QPointer<overview::YesterdayRow> day = body->dayRow();
        const QPointer<overview::OverviewFunnelView> funnel = body->funnelView();
        const QPointer<ranks::RankMovesChart> moves = body->rankMoves();
        QVERIFY(day && funnel && moves);
        day->card()->click();
        funnel->openRowDetail(FunnelStep::downloads);
        moves->toggleShowAll();
        // Lets the opened details finish laying out before their state is read and the census is
        // taken.
        QCoreApplication::sendPostedEvents();
        const auto openRow = funnel->openRow();
        QVERIFY(openRow && day->isDetailOpen() && moves->showAll());
        const QStringList blocksBefore = body->blockNames();

        // The census starts after everything has been opened, so the detail widgets and extra rank
        // rows belong to the starting picture. If a reload closed or rebuilt them, they would be
        // reported as gone.
        WidgetCensus census(body);
        fixture.answerWeek(answer);
        fixture.reload(page);
        QCOMPARE(page->body(), body);

        QStringList expectedBlocks = blocksBefore;
        for (const QString &gone : left)
            expectedBlocks.removeAll(gone);
        QCOMPARE(body->blockNames(), expectedBlocks);
        // An exact match in both directions: a block that wasn't expected to change may lose no
        // widget, and one that was expected to change has to lose at least one.
        QCOMPARE(blocksIn(census.gone()), changed);
        QStringList bornIn = blocksIn(census.born());
        // New widgets are held to a looser rule than lost ones, since a block that leaves, such as
        // release, gains nothing. For the unchanged answer the allowed list is empty, so a single
        // new widget fails the test.
        for (const QString &block : bornIn)
            QVERIFY2(changed.contains(block), qPrintable(block));

        // What the user opened, on the widgets they see.
        QCOMPARE(body->dayRow(), day.data());
        QVERIFY(day->isDetailOpen());
        QCOMPARE(body->funnelView(), funnel.data());
        QCOMPARE(funnel->openRow(), openRow);
        // The open row is only the view's record of what is open; this checks that the popover for
        // it is still on screen too.
        QVERIFY(funnel->rowPopover() && funnel->rowPopover()->isVisible());
        QCOMPARE(body->rankMoves(), moves.data());
        QVERIFY(moves->showAll());
    }

    // A period switch keeps the week on screen (no spinner, the same body) until the month arrives,
    // which the same body then draws.
    void periodSwitchKeepsTheContent()
    {
        UpdatesFixture fixture;
        // The month is the week's answer with another period, so the rank moves are identical in
        // both and the chart has no reason of its own to fold up again.
        QJsonObject month = updatesWeek();
        month.insert(QStringLiteral("period"), QStringLiteral("month"));
        // Assigned before the page opens, so no request can be reading it at the same time.
        fixture.month = bytesOf(month);
        AppOverviewSection *page = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->body(), 10000);
        QCoreApplication::sendPostedEvents();
        const QPointer<appoverview::AppOverviewBody> body = page->body();
        const QPointer<ranks::RankMovesChart> moves = body->rankMoves();
        moves->toggleShowAll();

        page->setPeriod(OverviewPeriod::month);
        QCoreApplication::sendPostedEvents();
        // The state is Refreshing and not Loading because there is content to keep. The month's
        // 300 ms delay is what makes this moment observable, and the body still reports the week
        // it is showing.
        QCOMPARE(page->loader()->state(), RemoteLoader::State::Refreshing);
        QVERIFY(body && body->isVisible());
        QCOMPARE(body->period(), OverviewPeriod::week);

        QTRY_COMPARE_WITH_TIMEOUT(page->loader()->state(), RemoteLoader::State::Content, 10000);
        // Needs a wait of its own: the loader reaches Content when the answer is in, and the page
        // hands it to the body only afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(body->period(), OverviewPeriod::month, 10000);
        QCOMPARE(page->body(), body.data());
        QCOMPARE(body->data().period, QStringLiteral("month"));
        QCOMPARE(body->rankMoves(), moves.data());
        QVERIFY(moves->showAll());
        QVERIFY(!body->blockNames().contains(QStringLiteral("nextAction"))); // the brief is for the week only
        QVERIFY(body->taskIdentity(page->generation())
                == (appoverview::AppOverviewBody::TaskIdentity{QStringLiteral("a1"), OverviewPeriod::month, page->generation()}));
    }

    // The page tells the window once that its content came on screen, so an overview opened at its
    // funnel scrolls there once; the funnel is the block the window looks for.
    // The footer says when the last sync went through, on the page's clock, and is the same widget
    // after a reload that brings a newer time.
    void footerSaysWhenTheLastSyncEnded()
    {
        UpdatesFixture fixture;
        // The sync is stamped five minutes before the page's clock, 5 * 60 seconds, which the
        // footer has to word as "5 minutes ago".
        fixture.settings.setValue(SettingKey::lastSuccessfulSync, fixture.clock.now().addSecs(-5 * 60));
        AppOverviewSection *page = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->body() && page->body()->findChild<DataSourcesFooter *>(QStringLiteral("footer")), 10000);
        const QPointer<DataSourcesFooter> footer = page->body()->findChild<DataSourcesFooter *>(QStringLiteral("footer"));
        QCOMPARE(footer->updatedText(), QStringLiteral("Updated 5 minutes ago"));

        // Stamped before the clock moves on, so the new sync lies exactly two hours back when the
        // footer is read again. Swapping these two lines would make its age zero.
        fixture.settings.setValue(SettingKey::lastSuccessfulSync, fixture.clock.now());
        fixture.clock.advance(std::chrono::hours(2));
        QJsonObject answer = updatesWeek();
        // Makes the reloaded answer differ from the first, so the footer is shown to survive a
        // load that brings changed data.
        answer.insert(QStringLiteral("shipAnswer"), QStringLiteral("A newer answer"));
        fixture.answerWeek(answer);
        fixture.reload(page);
        QCOMPARE(page->body()->findChild<DataSourcesFooter *>(QStringLiteral("footer")), footer.data());
        QCOMPARE(footer->updatedText(), QStringLiteral("Updated 2 hours ago"));
    }

    void contentShownOnceWithTheFunnel()
    {
        UpdatesFixture fixture;
        AppOverviewSection *page = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->body(), 10000);
        QCoreApplication::sendPostedEvents();
        // The list has to hold exactly the body, once. The funnel is then looked up by its object
        // name inside that same widget, as the callback's receiver would have to do.
        QCOMPARE(fixture.shown, QList<QWidget *> { page->body() });
        QVERIFY(page->body()->findChild<QWidget *>(QStringLiteral("funnel")));
        fixture.reload(page);
        // The reload goes through a full load and draw, yet the count stays at 1: new data in a
        // kept body isn't reported as new content.
        QCOMPARE(fixture.shown.size(), 1);
    }
};

// The .moc file is included below because a class with Q_OBJECT is defined in this source file, so
// its generated code has to be compiled along with it.
VELMORA_TEST_MAIN(tst_AppOverviewSection)
#include "tst_AppOverviewSection.moc"
