/*
 * Checks the stage overview pages against a fake service: which sections and cards a page shows,
 * how they lay out at different widths, and whether new answers change the figures in the widgets
 * already on screen. A typical page test sets routes on StageFixture, opens a page through the
 * page registry, waits until it has settled and then looks its child widgets up by object name.
 * Tests of widths hand figures straight to a card or a row without a service, and the load tests
 * drive StageLoad on its own. Refresh tests watch widgets through QPointer or WidgetCensus, so a
 * rebuilt widget fails even when it shows the right text.
 */
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "pages/PageRegistry.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/stages/StageBlocks.h"
#include "pages/stages/StageInsightViews.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewPage.h"
#include "pages/stages/SideBySideCard.h"
#include "pages/stages/StageWidgets.h"
#include "platform/CurlTransport.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "RevenueFixture.h"
#include "StageSettled.h"
#include "support/DashboardSlot.h"
#include "support/EventLoopWait.h"
#include "support/FedBlock.h"
#include "support/FakeServer.h"
#include "support/Gallery.h"
#include "support/OverviewSamples.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::stages;

namespace {

// Builds an app's overview answer by joining text, so `id` and `detail` go into the JSON
// unescaped: a quote or a backslash in either would break it. The outer object stays open until
// the return, which lets the funnel and the downloads block be left out together.
QByteArray stageOverviewBody(const char *id, bool withFunnel, const char *detail = "")
{
    QByteArray body = QByteArray(R"({"app":{"id":")") + id + R"(","name":"App )" + id + R"(","shortName":"S)" + id
        + R"("},"period":"month","storeTo":"2026-03-07","moves":{"compared":0,"climbing":[],"slipping":[],"headline":""})";
    if (withFunnel) {
        // The figures agree with each other: the downloads stage reads 120, the total is 120, and
        // the two days hold 50 and 70. Tests that change one of them rely on knowing which part of
        // the page reads which figure.
        body += R"(,"funnel":{"answer":"","stages":[{"key":"seen","label":"Seen","detail":"","value":5000,"estimate":false},
            {"key":"downloads","label":"Downloads","detail":")" + QByteArray(detail) + R"(","value":120,"estimate":false}],"apps":[],"steps":[],"footnote":""},
            "downloads":{"total":120,"points":[{"date":"2026-03-01","value":50},{"date":"2026-03-02","value":70}],"releases":[]})";
    }
    return body + "}";
}

// The same path is used to set a route and to count its requests, so a count of 0 means the view
// was not asked for rather than that the path was spelled differently.
QByteArray appPath(const char *id, const char *view)
{
    return QByteArray("/api/v1/mac/apps/") + id + "/" + view;
}

// A signed-in store on a fake service and a stage page shown on it.
struct StageFixture
{
    // Members are destroyed in reverse order: the page goes before the store it was given as a raw
    // pointer, and the store goes before the folder and the server it was made with.
    FakeServer fake;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<Page> page;
    QList<std::pair<QString, AppSection>> openedApps;
    QList<AppSection> openedPages;

    StageFixture()
    {
        store = makeTestStore(fake.url(), data.path(), TestStoreOptions { .token = QStringLiteral("token") });
        // The dashboard fails unless a test calls serveDashboard(), so a page of one app has to
        // get its figures from that app's own views.
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json("{}", 500));
    }

    // Gives one app the two views the downloads stage reads. The downloads view has a single
    // source row, so its 300 page views are also the app's total, and its 90 downloads are the
    // whole of what the sources report.
    void serveApp(const char *id, bool withFunnel = true, const char *detail = "")
    {
        fake.on("GET", appPath(id, "overview"), FakeReply::json(stageOverviewBody(id, withFunnel, detail)));
        fake.on("GET", appPath(id, "downloads"), FakeReply::json(R"({"periods":{"month":{"funnel":[{"key":"search","label":"Search","pageViews":300,"downloads":90}]}}})"));
    }

    // Makes the page through the registry, as for any section, and records what it asks to open
    // instead of navigating. The result is null if the registry made some other kind of page. The
    // previous page is deleted here, so pointers into it must not be used after a second call.
    StageOverviewPage *open(AppSection section, const QList<const char *> &ids)
    {
        PageContext context;
        context.store = store.get();
        context.openApp = [this](const QString &id, AppSection page) { openedApps.append({ id, page }); };
        // Only the section is kept; the optional string that comes with it is dropped, so tests
        // can compare plain lists of sections.
        context.openPage = [this](AppSection page, const std::optional<QString> &) { openedPages.append(page); };
        PageTarget target;
        target.section = section;
        // The name is "App " and the id, the same form as in the answer of stageOverviewBody. A
        // scorecard entry without an id can be matched by this name.
        for (const char *id : ids)
            target.apps << TrackedApp { QLatin1String(id), QStringLiteral("App ") + QLatin1String(id) };
        PageFeed feed;
        feed.period = OverviewPeriod::month;
        // The page starts at the store's current generation. A later refresh hands it the store's
        // generation again through setGeneration.
        feed.generation = store->generation();
        page.reset(makePage(context, target, feed));
        page->resize(1100, 1400);
        page->show();
        return qobject_cast<StageOverviewPage *>(page.get());
    }

    // The period's overview of every app with its funnel, money and actions, in place of the failing one.
    void serveDashboard()
    {
        // This drops every route and not just the failing overview, so serveApp and other routes
        // must be set after this call.
        fake.clearRoutes();
        OverviewSampleOptions options;
        options.period = QStringLiteral("month");
        options.rich = true;
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(overviewSampleBody(options)));
    }

    // A refresh of the store, as the window passes it on; true once `path` was asked again and the
    // page settled.
    bool refresh(StageOverviewPage *stagePage, const QByteArray &path)
    {
        // The count is taken before the refresh starts; taken later, it could already include the
        // new request and the wait below would never end in success.
        const int asked = fake.count("GET", path);
        (void)store->refresh();
        stagePage->setGeneration(store->generation());
        // The new request is waited for first, because a page that has not yet begun to reload
        // still counts as settled from its last load. Only then does the settled check speak about
        // the new answers.
        return QTest::qWaitFor([&] { return fake.count("GET", path) > asked; }, 10000) && stagePageSettled(stagePage);
    }

    // Returns null when the page does not settle, so callers check the pointer before they look
    // for widgets in it.
    StageOverviewBody *bodyWhenLoaded(StageOverviewPage *stagePage)
    {
        if (!stagePageSettled(stagePage))
            return nullptr;
        return stagePage->body();
    }
};

// A detail or insight card made from A, fed A again and then B, against one made from B.
template<class In, class Make, class Feed>
FedBlockCase stageCardCase(In a, In b, Make make, Feed feed)
{
    // The order of the fields matters: make from A, feed A, feed B, make from B, then two left
    // empty. The lambdas copy the inputs and the callables, since they run after this function has
    // returned.
    return {[a, make] { return make(a); }, [a, feed](QWidget *w) { feed(w, a); }, [b, feed](QWidget *w) { feed(w, b); },
            [b, make] { return make(b); }, {}, {}};
}

// Picks the inputs for one row of stageCardsAreFedInPlace, so the names here must match the names
// listed in its data slot. A and B differ in ways that could tempt a card to rebuild itself:
// another order, a value that appears or goes away, a longer text.
FedBlockCase stageCardCase(const QString &name)
{
    using Row = overview::OverviewFunnelModel::Row;
    if (name == u"by source") {
        using In = QList<SourceRow>;
        // B turns the row order round, raises browse from 120 to 1600 so that it overtakes search,
        // and takes away the fourth value search had. Rows therefore have to be matched and
        // refilled, not just given a new number.
        return stageCardCase(In{{QStringLiteral("search"), QStringLiteral("Search"), 900, 1000.0}, {QStringLiteral("browse"), QStringLiteral("Browse"), 120, 10.0}},
                             In{{QStringLiteral("browse"), QStringLiteral("Browse"), 1600, 10.0}, {QStringLiteral("search"), QStringLiteral("Search"), 950, std::nullopt}},
                             [](const In &rows) { return new BySourceCard(rows, FunnelStep::impressions, OverviewPeriod::month); },
                             [](QWidget *w, const In &rows) { static_cast<BySourceCard *>(w)->setInput(rows, OverviewPeriod::month); });
    }
    if (name == u"day 7 by source") {
        using In = std::pair<QList<DaySevenRow>, std::optional<QString>>;
        // The web_referrer rate goes from missing to 0.1, so a row drawn without a rate has to
        // take one later. The date that comes with the rows changes as well.
        return stageCardCase(In{{{QStringLiteral("search"), 0.25, 300}, {QStringLiteral("web_referrer"), std::nullopt, 20}}, QStringLiteral("2026-01-10")},
                             In{{{QStringLiteral("search"), 0.3, 320}, {QStringLiteral("web_referrer"), 0.1, 25}}, QStringLiteral("2026-02-01")},
                             [](const In &in) { return new DaySevenCard(in.first, in.second); },
                             [](QWidget *w, const In &in) { static_cast<DaySevenCard *>(w)->setInput(in.first, in.second); });
    }
    if (name == u"parts") {
        using Part = overview::Funnel::Part;
        using In = std::pair<QList<Part>, bool>;
        // Both inputs add up to 1000, so the shares change from 80 and 20 percent to 30 and 70
        // while the total stands still. The flag beside the rows changes from false to true.
        return stageCardCase(In{{{QStringLiteral("search"), QStringLiteral("Search"), 800}, {QStringLiteral("browse"), QStringLiteral("Browse"), 200}}, false},
                             In{{{QStringLiteral("search"), QStringLiteral("Search"), 300}, {QStringLiteral("browse"), QStringLiteral("Browse"), 700}}, true},
                             [](const In &in) { return new PartsCard(in.first, in.second, FunnelStep::downloads); },
                             [](QWidget *w, const In &in) { static_cast<PartsCard *>(w)->setInput(in.first, in.second); });
    }
    if (name == u"growth by month") {
        // The growth card of a stage with no days: its month bars take the new months in place.
        const auto input = [](double feb, double mar) {
            StageGrowthInput in;
            // March's flag follows from the two arguments: 100 is below 300 and 400 is below 900,
            // so it is set in both inputs. Only the heights of February and March change between A
            // and B.
            in.months = StageMonthBars{QStringLiteral("Downloads by month"),
                                       {{QStringLiteral("Jan"), 500.0, false, QStringLiteral("2026-01")}, {QStringLiteral("Feb"), feb, false, QStringLiteral("2026-02")},
                                        {QStringLiteral("Mar"), mar, mar < feb, QStringLiteral("2026-03")}},
                                       200};
            return in;
        };
        return stageCardCase(input(300, 100), input(900, 400),
                             [](const StageGrowthInput &in) {
                                 // This block takes its figures through setInput alone, so making
                                 // one for the case means feeding it once before it is handed
                                 // over.
                                 auto *block = new StageGrowthBlock(FunnelStep::downloads);
                                 block->setInput(in);
                                 return block;
                             },
                             [](QWidget *w, const StageGrowthInput &in) { static_cast<StageGrowthBlock *>(w)->setInput(in); });
    }
    if (name == u"months" || name == u"best month") {
        // In A the months fall from 500 to 100 and January is the highest; in B February rises to
        // 900 and takes its place, and March loses its flag. The scale of the bars and the month
        // that stands out both have to move.
        const QList<MonthCount> a{{QStringLiteral("Jan"), 500.0, false, QStringLiteral("2026-01")}, {QStringLiteral("Feb"), 300.0, false, QStringLiteral("2026-02")},
                                  {QStringLiteral("Mar"), 100.0, true, QStringLiteral("2026-03")}};
        const QList<MonthCount> b{{QStringLiteral("Jan"), 500.0, false, QStringLiteral("2026-01")}, {QStringLiteral("Feb"), 900.0, false, QStringLiteral("2026-02")},
                                  {QStringLiteral("Mar"), 400.0, false, QStringLiteral("2026-03")}};
        // Takes the highest month of each list, January with 500 from A and February with 900 from
        // B, so the month's name changes together with its number.
        if (name == u"best month")
            return stageCardCase(a.first(), b.at(1), [](const MonthCount &m) { return new BestMonthCard(m, FunnelStep::downloads); },
                                 [](QWidget *w, const MonthCount &m) { static_cast<BestMonthCard *>(w)->setInput(m); });
        // The 120 and the step are given only when the card is made. Feeding passes the title and
        // the months, so those two stay as they were for the life of the card.
        return stageCardCase(a, b, [](const QList<MonthCount> &m) { return new MonthBarsCard(QStringLiteral("By month"), m, 120, FunnelStep::downloads); },
                             [](QWidget *w, const QList<MonthCount> &m) { static_cast<MonthBarsCard *>(w)->setInput(QStringLiteral("By month"), m); });
    }
    if (name == u"by app") {
        Row a;
        a.step = FunnelStep::downloads;
        a.shares = {{QStringLiteral("a1"), QStringLiteral("App a1"), 90}, {QStringLiteral("other"), QStringLiteral("Other"), 10}};
        // Starting from a copy keeps the step the same. The rest differs: the figure becomes an
        // estimate, the shares go from 90 and 10 to 60 and 40, "other" moves to the front, and the
        // app has a longer name.
        Row b = a;
        b.estimate = true;
        b.shares = {{QStringLiteral("other"), QStringLiteral("Other"), 40}, {QStringLiteral("a1"), QStringLiteral("App a1 Pro"), 60}};
        return stageCardCase(a, b, [](const Row &row) { return new ByAppCard(row, FunnelStep::downloads, {}, {}); },
                             [](QWidget *w, const Row &row) { static_cast<ByAppCard *>(w)->setInput(row, {}); });
    }
    if (name == u"insight bars" || name == u"rank moves") {
        StageInsight a{InsightKind::good, QStringLiteral("What moved"), QStringLiteral("Browse more than doubled"), QStringLiteral("240 from 20."), {}, 1, {}, {}, {}};
        // The copy is made before either branch below fills its own lists, so changes and moves
        // have to be set on both insights.
        StageInsight b = a;
        b.kind = InsightKind::bad;
        b.headline = QStringLiteral("Search halved");
        // B has no detail, so the card has to stop showing the sentence it got from A without
        // dropping the label that held it.
        b.detail.reset();
        if (name == u"insight bars") {
            // The scale is the largest change without its sign: 220 for changes of 220 and -100,
            // and 500 for -500 and 40. The sources also swap places between A and B.
            a.changes = {{QStringLiteral("Browse"), 220}, {QStringLiteral("Search"), -100}};
            a.changeScale = 220;
            b.changes = {{QStringLiteral("Search"), -500}, {QStringLiteral("Browse"), 40}};
            b.changeScale = 500;
        } else {
            using Move = overview::AppOverviewData::Move;
            // The keyword ids k1 and k2 are the same in A and B, so the rows stand for the same
            // searches. Only the later rank differs: 4 becomes 2, and 9 becomes no rank at all.
            a.climbing = {Move{QStringLiteral("k1"), QStringLiteral("habit tracker"), 12, 4, std::nullopt}};
            a.slipping = {Move{QStringLiteral("k2"), QStringLiteral("daily goals"), 6, 9, std::nullopt}};
            b.climbing = {Move{QStringLiteral("k1"), QStringLiteral("habit tracker"), 12, 2, std::nullopt}};
            b.slipping = {Move{QStringLiteral("k2"), QStringLiteral("daily goals"), 6, std::nullopt, std::nullopt}};
        }
        return stageCardCase(a, b, [](const StageInsight &in) { return makeStageInsightCard(in, FunnelStep::impressions); },
                             [](QWidget *w, const StageInsight &in) { setStageInsight(static_cast<InsightCard *>(w), in); });
    }
    if (name == u"next step") {
        // B drops the second text and has a longer button label, so the card must hide one line
        // and widen its button while keeping both widgets.
        const NextStep a{QStringLiteral("Name the search in your title"), QStringLiteral("It is your best search."), QStringLiteral("Open Words")};
        const NextStep b{QStringLiteral("Add a subtitle"), std::nullopt, QStringLiteral("Open the listing's words")};
        return stageCardCase(a, b, [](const NextStep &in) { return makeNextStepCard(in, {}); },
                             [](QWidget *w, const NextStep &in) { setNextStep(static_cast<InsightCard *>(w), in); });
    }
    // An unknown name gives a case with nothing to make or feed, so a new name in the data slot
    // needs a branch above.
    return {};
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table that
// QFETCH reads in the slot of the same name, and that slot runs once for each row. The two need
// not stand next to each other: improveColumns comes well after its data.
class tst_StagePage : public QObject
{
    Q_OBJECT

private slots:
    // Nothing is served for the app and nothing is waited for: only the kind of page and its step
    // are checked, and both are known as soon as the page is made.
    void everyStageHasItsPage()
    {
        StageFixture fixture;
        for (AppSection section : { AppSection::stagePosts, AppSection::stageImpressions, AppSection::stagePageViews, AppSection::stageDownloads,
                                    AppSection::stageRetained, AppSection::stagePaying }) {
            StageOverviewPage *page = fixture.open(section, { "a" });
            QVERIFY2(page, qPrintable(rawValue(section)));
            QCOMPARE(page->stage(), *stageStep(section));
        }
    }

    // Without a funnel the headline reads "–" and the funnel's cards stay away; the rest is shown.
    void noFunnelModel()
    {
        StageFixture fixture;
        fixture.serveApp("a", false);
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageDownloads, { "a" }));
        QVERIFY(body);
        // The whole list is compared, not just searched, so it also proves that "growth" is absent
        // and that the order holds. With a funnel, the same stage does have that section.
        QCOMPARE(body->sectionNames(), (QStringList { QStringLiteral("topRow"), QStringLiteral("detail"), QStringLiteral("improve"), QStringLiteral("footer") }));
        QCOMPARE(body->findChild<TextLabel *>(QStringLiteral("stageValue"))->text(), QStringLiteral("\u2013"));
        // The small funnel may be missing or merely hidden; both pass. isVisibleTo(body) asks only
        // about the widgets up to the body, so the answer does not depend on whether the window
        // itself is on screen.
        const QWidget *neighbours = body->findChild<QWidget *>(QStringLiteral("neighbours"));
        QVERIFY(!neighbours || !neighbours->isVisibleTo(body));
    }

    // The service's words about the number are its tooltip, shown as they read rather than as markup.
    void valueDetailIsPlainText_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::newRow("markup") << QByteArray("<b>x</b>");
        QTest::newRow("markup and ampersand") << QByteArray("<i>Seen</i> & counted");
        QTest::newRow("plain") << QByteArray("Counted by Apple");
    }
    void valueDetailIsPlainText()
    {
        QFETCH(QByteArray, detail);
        StageFixture fixture;
        fixture.serveApp("a", true, detail.constData());
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageDownloads, { "a" }));
        QVERIFY(body);
        const QString tip = body->findChild<TextLabel *>(QStringLiteral("stageValue"))->toolTip();
        QString shown = tip;
        // The tip may be plain text or escaped HTML, and either is fine as long as the reader sees
        // the service's words. Rich text is therefore rendered first. A raw "<b>x</b>" would be
        // taken for markup, come out as "x" and fail the comparison.
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, QString::fromUtf8(detail));
    }

    void funnelShowsHeadlineNeighboursAndChart()
    {
        StageFixture fixture;
        fixture.serveApp("a");
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageDownloads, { "a" }));
        QVERIFY(body);
        // 120 is the value of the funnel's downloads stage in stageOverviewBody.
        QCOMPARE(body->findChild<TextLabel *>(QStringLiteral("stageValue"))->text(), QStringLiteral("120"));
        QVERIFY(body->sectionNames().contains(QStringLiteral("growth")));
        QWidget *neighbours = body->findChild<QWidget *>(QStringLiteral("neighbours"));
        QVERIFY(neighbours);
        // The page-views row opens its own stage page; the page's own row does nothing.
        auto *pageViews = neighbours->findChild<QAbstractButton *>(QStringLiteral("neighbour-Page views"));
        QVERIFY(pageViews);
        pageViews->click();
        // Both rows are clicked before the list is compared. One entry in it shows that the
        // page-views row opened its page and that the page's own row added nothing.
        neighbours->findChild<QAbstractButton *>(QStringLiteral("neighbour-Downloads"))->click();
        QCOMPARE(fixture.openedPages, QList<AppSection> { AppSection::stagePageViews });
        // The load read the app's downloads view; the downloads stage reads no child view.
        QVERIFY(body->load()->state().downloads.contains(QStringLiteral("a")));
        // The page views are taken from the source rows of the downloads view: serveApp gives one
        // row with 300. The overview answer has no page-views stage that could have supplied the
        // number.
        QCOMPARE(body->load()->state().pageViews.value(QStringLiteral("a")), 300.0);
        for (const char *view : { "countries", "opportunities", "metadata", "recommendations", "ratings", "usage", "revenue" })
            QCOMPARE(fixture.fake.count("GET", appPath("a", view)), 0);
    }

    // New figures reach the headline, its small funnel and the day chart in place: the same label and
    // cards show them once the refresh is drawn.
    void newFiguresAreFedInPlace()
    {
        StageFixture fixture;
        fixture.serveApp("a");
        StageOverviewPage *page = fixture.open(AppSection::stageDownloads, { "a" });
        StageOverviewBody *body = fixture.bodyWhenLoaded(page);
        QVERIFY(body);
        // QPointer turns null when its widget is deleted, so a label that was thrown away and made
        // again is noticed instead of being read after its end.
        const QPointer<TextLabel> value = body->findChild<TextLabel *>(QStringLiteral("stageValue"));
        const auto *growth = body->findChild<StageGrowthBlock *>(QStringLiteral("growth"));
        QVERIFY(value && growth && growth->dayCard());
        const QPointer<GrowthMainCard> card = growth->dayCard();
        const QPointer<QWidget> neighbours = body->findChild<QWidget *>(QStringLiteral("neighbours"));
        QVERIFY(neighbours);
        // 70 is the value of the second and last day. Checking it first makes sure the later 85 is
        // a change and not what the chart showed from the start.
        QCOMPARE(card->input().series.constFirst().points.constLast().value, std::optional<double>(70));

        // Clearing drops all routes, so the failing dashboard and both of the app's views have to
        // be set again before the refresh.
        fixture.fake.clearRoutes();
        fixture.fake.on("GET", "/api/v1/mac/overview", FakeReply::json("{}", 500));
        // Two figures are changed in the text: the stage's value becomes 135 and the last day
        // becomes 85, which fits 50 + 85. The block's total stays at 120, so a headline of 135 can
        // only come from the funnel's stage.
        fixture.fake.on("GET", appPath("a", "overview"),
                        FakeReply::json(stageOverviewBody("a", true).replace(R"("value":120)", R"("value":135)").replace(R"("value":70})", R"("value":85})")));
        fixture.fake.on("GET", appPath("a", "downloads"),
                        FakeReply::json(R"({"periods":{"month":{"funnel":[{"key":"search","label":"Search","pageViews":300,"downloads":90}]}}})"));
        QVERIFY(fixture.refresh(page, appPath("a", "overview")));

        // The lookup by name has to give the very object found before the refresh. Comparing the
        // text alone would also pass for a new label put in the old one's place.
        QCOMPARE(body->findChild<TextLabel *>(QStringLiteral("stageValue")), value.data());
        QCOMPARE(value->text(), QStringLiteral("135"));
        QCOMPARE(growth->dayCard(), card.data());
        QCOMPARE(body->findChild<QWidget *>(QStringLiteral("neighbours")), neighbours.data());
        QCOMPARE(card->input().series.constFirst().points.constLast().value, std::optional<double>(85));
    }

    // A newer dashboard may be decoded where a freed one lay: a page of several apps, which reads its
    // figures from the dashboard, draws the new ones all the same.
    void aDashboardAtAFreedAddressIsDrawn()
    {
        StageFixture fixture;
        DashboardSlot slot;
        // Replaces the fixture's store with one that decodes dashboards through the slot. This has
        // to happen before open(), which hands the page a pointer to the store.
        fixture.store = makeTestStore(fixture.fake.url(), fixture.data.path(),
                                      TestStoreOptions { .token = QStringLiteral("token"), .dashboards = slot.codec() });
        fixture.serveDashboard();
        fixture.serveApp("a1");
        fixture.serveApp("a2");
        // The same options as in serveDashboard, so the dashboard put into the slot and the one
        // the service would send hold the same figures, and only the scale set later makes a
        // difference.
        OverviewSampleOptions month;
        month.period = QStringLiteral("month");
        month.rich = true;
        QVERIFY(slot.install(*fixture.store, overviewSampleBody(month)));
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageDownloads, { "a1", "a2" }));
        QVERIFY(body);
        const QPointer<TextLabel> value = body->findChild<TextLabel *>(QStringLiteral("stageValue"));
        QVERIFY(value);
        // The text is kept rather than compared with a fixed number: the test needs the headline
        // to change and does not depend on what the sample adds up to.
        const QString before = value->text();

        month.scale = 2;
        QVERIFY(slot.install(*fixture.store, overviewSampleBody(month)));
        // The label's pointer is part of the condition. If the page rebuilt the headline, the
        // pointer would be null and the test would fail even though a new label showed the new
        // number.
        QTRY_VERIFY2(value && value->text() != before, qPrintable(before));
    }

    // New facts reach the "Improve it" cards in place: a card the user left focused keeps the focus
    // and reads the new figures.
    void improveCardsTakeNewFactsInPlace()
    {
        StageFixture fixture;
        fixture.serveApp("a");
        StageOverviewPage *page = fixture.open(AppSection::stageDownloads, { "a" });
        StageOverviewBody *body = fixture.bodyWhenLoaded(page);
        QVERIFY(body);
        const QPointer<ImproveSection> improve = body->findChild<ImproveSection *>();
        QVERIFY(improve);
        const QPointer<QAbstractButton> card = improve->findChild<QAbstractButton *>(QStringLiteral("improve-downloads"));
        QVERIFY(card);
        // Only labels visible within the card are read. A hidden label can keep a text from
        // earlier, which would make the card seem to say something the user does not see.
        const auto texts = [&card] {
            QStringList shown;
            for (const TextLabel *label : card->findChildren<TextLabel *>()) {
                if (label->isVisibleTo(card))
                    shown.append(label->text());
            }
            return shown;
        };
        const QStringList before = texts();
        QVERIFY2(before.contains(QStringLiteral("of downloads from search")), qPrintable(before.join(u'|')));
        // A widget gets the keyboard focus only inside the active window, so the page is activated
        // first. The focus may arrive a little later, which is why it is waited for.
        QApplication::setActiveWindow(page);
        card->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(card->hasFocus());

        fixture.fake.clearRoutes();
        fixture.fake.on("GET", "/api/v1/mac/overview", FakeReply::json("{}", 500));
        fixture.fake.on("GET", appPath("a", "overview"), FakeReply::json(stageOverviewBody("a", true)));
        // A second source is added: search now has 90 of 90 + 30 = 120 downloads, which is the 75%
        // checked below. Before, search was the only source.
        fixture.fake.on("GET", appPath("a", "downloads"),
                        FakeReply::json(R"({"periods":{"month":{"funnel":[{"key":"search","label":"Search","pageViews":300,"downloads":90},
                                                          {"key":"web","label":"Web","pageViews":100,"downloads":30}]}}})"));
        // The wait is on the downloads view, because that is the answer that changed; the overview
        // served again is the same as before.
        QVERIFY(fixture.refresh(page, appPath("a", "downloads")));
        // Widgets dropped with deleteLater live on until their event is handled. Delivering those
        // events now makes the pointers below turn null if the refresh replaced a card.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(body->findChild<ImproveSection *>(), improve.data());
        QVERIFY(card);
        // The page can be settled a moment before the card is redrawn, so the new text is waited
        // for instead of being read once.
        QTRY_VERIFY2(texts() != before, qPrintable(texts().join(u'|')));
        QVERIFY2(texts().contains(QStringLiteral("75%")), qPrintable(texts().join(u'|')));
        QVERIFY(card->hasFocus());
    }

    // One app has no side-by-side card; two do, and a column opens that app's page views.
    void sideBySideNeedsTwoApps()
    {
        StageFixture fixture;
        fixture.serveApp("a");
        fixture.serveApp("b");
        // The second entry has no app_id, only the name "App b". The column "side-b" found below
        // shows that it was matched to the tracked app by that name.
        fixture.fake.on("GET", "/api/v1/mac/scorecard", FakeReply::json(R"({"apps":[
            {"app_id":"a","app":"App a","numbers":{"downloads":{"now":10,"before":8,"change_pct":25}},"rates":{}},
            {"app":"App b","numbers":{"downloads":{"now":20}},"rates":{}}]})"));
        // This body is checked before the next open(), which deletes the page it belongs to.
        StageOverviewBody *one = fixture.bodyWhenLoaded(fixture.open(AppSection::stagePageViews, { "a" }));
        QVERIFY(one && !one->sideBySide());
        StageOverviewBody *two = fixture.bodyWhenLoaded(fixture.open(AppSection::stagePageViews, { "a", "b" }));
        QVERIFY(two && two->sideBySide());
        // The scorecard is a request of its own, so the card's data is waited for even though the
        // page has already settled.
        QTRY_VERIFY_WITH_TIMEOUT(two->sideBySide()->data(), 10000);
        // The period in the query is the one open() put into the page's feed.
        QCOMPARE(fixture.fake.requests("GET", "/api/v1/mac/scorecard").first().query, QByteArray("period=month"));
        auto *column = two->sideBySide()->findChild<QAbstractButton *>(QStringLiteral("side-b"));
        QVERIFY(column);
        column->click();
        QCOMPARE(fixture.openedApps, (QList<std::pair<QString, AppSection>> { { QStringLiteral("b"), AppSection::stagePageViews } }));
    }

    // The scorecard's columns give way to its table where they do not fit, and where not even the table
    // fits they go one under another: the card is never wider than the page, even with an MRR of 18
    // digits among its figures.
    void sideBySideFitsTheWidth_data()
    {
        // The sums come to 595 for the narrowest window and 413 for the narrow screen. So 1100
        // shows the columns side by side, 595 the table, and 413 the columns one under another.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("stacked");
        // The window's minimum width less the sidebar, its divider, the page's margins and a scroll bar.
        QTest::newRow("narrowest window") << 900 - 240 - 1 - 2 * 24 - 16 << true << false;
        QTest::newRow("wide window") << 1100 << false << false;
        // The page of a 1440 by 900 screen scaled twice.
        QTest::newRow("narrow screen's window") << 718 - 240 - 1 - 2 * 24 - 16 << false << true;
    }
    void sideBySideFitsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(bool, stacked);
        QList<TrackedApp> apps;
        SideBySideData data;
        // 1e300 is far more than a 64-bit integer can hold, 9e17 has 18 digits, and 50 is an
        // ordinary figure. All three share one row, so the widest must not push the others or the
        // card out of the page.
        const QList<double> mrr { 1e300, 9e17, 50 };
        for (int i = 0; i < 3; ++i) {
            const QString id = QStringLiteral("app%1").arg(i);
            apps << TrackedApp { id, QStringLiteral("Maker: A rather long app name %1").arg(i) };
            SideBySideData::App app;
            app.appId = id;
            app.app = apps.last().name;
            app.numbers.downloads = SideBySideData::Compared { 1234567.0 * (i + 1), 1000.0, 12.5 };
            app.numbers.mrrEnd = SideBySideData::Compared { mrr.at(i), std::nullopt, std::nullopt };
            data.apps << app;
        }
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        // The card stands alone here: nothing loads a scorecard for it, and setData is what gives
        // it its figures.
        auto *card = new SideBySideCard(nullptr, apps, OverviewPeriod::month, {}, &page);
        column->addWidget(card);
        card->setData(data);
        page.resize(width, 1200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A layout does not let a window shrink below its minimum. Were the hint wider than the
        // width asked for, the page would quietly grow and the checks below would measure another
        // width.
        QVERIFY2(page.minimumSizeHint().width() <= width, qPrintable(QString::number(page.minimumSizeHint().width())));
        // The page's layout has no margins, so the card must be exactly as wide as the page.
        QCOMPARE(card->width(), width);
        QCOMPARE(card->showsTable(), table);
        QList<int> lefts;
        QList<int> tops;
        for (const TrackedApp &app : std::as_const(apps)) {
            // The columns are looked up in every mode, also when the table is shown, because the
            // card keeps both and shows one of them.
            const auto *side = card->findChild<QAbstractButton *>(QStringLiteral("side-") + app.id);
            QVERIFY(side);
            lefts << side->mapTo(card, QPoint()).x();
            tops << side->mapTo(card, QPoint()).y();
            if (stacked)
                QCOMPARE(side->width(), width);
        }
        // True on the left means that all columns share one left edge, which is so only when they
        // are stacked. In table mode the columns are not on show, so their places say nothing and
        // are skipped.
        if (!table)
            QCOMPARE(lefts.count(lefts.first()) == lefts.size(), stacked);
        // Sorted tops alone would also hold if all columns lay at the same height, so the first
        // must also be above the last. Since the loop follows the list of apps, this checks their
        // order too.
        if (stacked)
            QVERIFY(std::is_sorted(tops.cbegin(), tops.cend()) && tops.first() < tops.last());
        if (table) {
            // Each metric's divider runs at one height through the names and every app's column.
            QMap<int, int> lines;
            // A meter one pixel high serves as a divider line. Counting the visible ones by their
            // height in the card shows whether lines that belong together really meet.
            for (const StageMeter *line : card->findChildren<StageMeter *>()) {
                if (line->height() == 1 && line->isVisibleTo(card))
                    ++lines[line->mapTo(card, QPoint()).y()];
            }
            QCOMPARE(lines.size(), 7);
            // Three apps and the column of names make four lines at each of the seven heights. A
            // column whose rows were taller than its neighbour's would give more heights with
            // fewer lines each.
            for (const int columns : std::as_const(lines))
                QCOMPARE(columns, 1 + int(apps.size()));
        }
    }

    // The card is made once: an equal answer and a changed one reach the same columns and table cells,
    // which show the new figures. Without two apps to show it is hidden and leaves no gap in the page.
    void sideBySideIsFedInPlace()
    {
        const QList<TrackedApp> apps { TrackedApp { QStringLiteral("a"), QStringLiteral("App a") },
                                       TrackedApp { QStringLiteral("b"), QStringLiteral("App b") } };
        // B stays at 20 downloads, so A trails it with 10 and leads it with 30. The value to
        // compare with is 10 in each scorecard.
        const auto scorecard = [](double downloadsOfA) {
            SideBySideData data;
            for (const auto &[id, downloads] : { std::pair { "a", downloadsOfA }, std::pair { "b", 20.0 } }) {
                SideBySideData::App app;
                app.appId = QLatin1String(id);
                app.app = QStringLiteral("App ") + QLatin1String(id);
                app.numbers.downloads = SideBySideData::Compared { downloads, 10.0, 50.0 };
                data.apps << app;
            }
            return data;
        };
        // Reads hidden labels as well, so a column's texts can be checked whether or not the
        // columns are what the card shows at that width.
        const auto texts = [](const QWidget *root) {
            QStringList shown;
            for (const TextLabel *label : root->findChildren<TextLabel *>())
                shown << label->text();
            return shown;
        };
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(20);
        auto *above = new QWidget(&page);
        above->setFixedHeight(10);
        auto *below = new QWidget(&page);
        below->setFixedHeight(10);
        auto *card = new SideBySideCard(nullptr, apps, OverviewPeriod::month, {}, &page);
        column->addWidget(above);
        column->addWidget(card);
        column->addWidget(below);
        // The stretch takes the spare height, so the two strips stay at the top and the space
        // between them depends only on the card and the spacing.
        column->addStretch(1);
        page.resize(1100, 1200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // bottom() is the last row inside the upper strip, hence the extra 1. With the card hidden
        // the strip covers rows 0 to 9 and the lower one starts at 30: 30 - 9 - 1 = 20, one
        // spacing. Activating the layout first applies changes that are still pending.
        const auto gapBetween = [&] {
            page.layout()->activate();
            return below->y() - above->geometry().bottom() - 1;
        };
        // Nothing decoded yet: the card takes no room at all.
        QVERIFY(card->isHidden());
        QCOMPARE(gapBetween(), 20);

        // More than 40 means that the card has a height of its own on top of the spacing above it
        // and below it.
        card->setData(scorecard(10));
        QVERIFY(card->isVisible());
        QVERIFY(gapBetween() > 40);
        // The column and the table cell of an app exist at the same time, so both are watched, and
        // both have to survive the new figures.
        const QPointer<QWidget> columnA = card->findChild<QAbstractButton *>(QStringLiteral("side-a"));
        const QPointer<QWidget> tableA = card->findChild<QAbstractButton *>(QStringLiteral("sideTable-a"));
        QVERIFY(columnA && tableA);
        QVERIFY(texts(columnA).contains(QStringLiteral("10")));
        // The census starts after the first setData, which is allowed to make widgets. Whatever
        // appears or disappears from here on counts against the card.
        WidgetCensus census(card);

        card->setData(scorecard(10));
        card->setData(scorecard(30));
        // Without this, widgets waiting for their delayed deletion would still be alive and gone()
        // could miss them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(card->findChild<QAbstractButton *>(QStringLiteral("side-a")), columnA.data());
        QCOMPARE(card->findChild<QAbstractButton *>(QStringLiteral("sideTable-a")), tableA.data());
        QVERIFY(texts(columnA).contains(QStringLiteral("30")));
        // 10 is still the value A is compared with, so this also shows that the column does not
        // print that value on its own.
        QVERIFY(!texts(columnA).contains(QStringLiteral("10")));
        // A now leads downloads, and its badge says so.
        QCOMPARE(columnA->findChild<StageChip *>(QStringLiteral("leadBadge"))->text(), QStringLiteral("1/7"));

        // A scorecard of one app draws nothing, and the page closes up.
        SideBySideData one = scorecard(30);
        one.apps.removeLast();
        card->setData(one);
        QVERIFY(card->isHidden());
        QCOMPARE(gapBetween(), 20);
    }

    // Gives the stage's page, the columns of its "Improve it" section and the number of its cards.
    // Impressions has six cards in three columns, so it is the one row here that needs more than
    // one line.
    void improveColumns_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cards");
        QTest::newRow("posts") << AppSection::stagePosts << 1 << 1;
        QTest::newRow("paying") << AppSection::stagePaying << 2 << 2;
        QTest::newRow("impressions") << AppSection::stageImpressions << 3 << 6;
    }
    // In a narrow window the cards go on more lines rather than squeeze below what their titles need,
    // and never more than the section's columns share a line.
    void improveCardsWrapWhenNarrow_data()
    {
        // The section allows three columns for impressions, so 900 is limited by that number and
        // the narrower widths by the room the titles need.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::newRow("wide: three a line") << 900 << 3;
        QTest::newRow("a narrow window's page: two a line") << 463 << 2;
        QTest::newRow("narrower than two: one a line") << 300 << 1;
    }
    void improveCardsWrapWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        // The cards carry no facts, so their titles alone decide how narrow a card may become.
        ImproveSection::Cards cards;
        for (const AppSection section : { AppSection::rankings, AppSection::top10, AppSection::countries, AppSection::competitors,
                                          AppSection::opportunities, AppSection::metadata })
            cards.append({ section, std::nullopt });
        ImproveSection improve(FunnelStep::impressions, cards, {});
        QVERIFY(improve.minimumSizeHint().width() <= width);
        // Cards that wrap make the section taller, so its height is asked for at this very width.
        // A height taken from the plain size hint could squeeze the lines.
        improve.resize(width, improve.heightForWidth(width));
        improve.show();
        QVERIFY(QTest::qWaitForWindowExposed(&improve));
        QApplication::processEvents();
        const QList<ChildPageCard *> found = improve.findChildren<ChildPageCard *>();
        QCOMPARE(found.size(), cards.size());
        // Cards on one line share their top edge, so counting those level with the first card
        // gives the number on the first line.
        QCOMPARE(std::count_if(found.cbegin(), found.cend(), [&](const ChildPageCard *card) { return card->y() == found.first()->y(); }),
                 perLine);
        for (const ChildPageCard *card : found) {
            for (const TextLabel *label : card->findChildren<TextLabel *>())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
    }

    // A fact's chip of a few words stays whole in a narrow window: the cards go on more lines first. A
    // chip far longer than a card is cut rather than widening the page.
    void improveFactChipsStayWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("whole");
        const QString search = QStringLiteral("Lead with \u201Ctrail journal\u201D");
        QTest::newRow("wide") << 877 << search << true;
        QTest::newRow("a narrow window's page") << 415 << search << true;
        QTest::newRow("a sentence in a narrow window's page")
            << 415 << QStringLiteral("Lead with \u201Cthe longest search anyone typed into the store this year\u201D") << false;
    }
    void improveFactChipsStayWhole()
    {
        QFETCH(int, width);
        QFETCH(QString, chip);
        QFETCH(bool, whole);
        // This chip is the one under test. The ratings card beside it has a short chip, and the
        // last card has no fact at all, so the line mixes cards with different needs.
        ChildFact listing { QStringLiteral("4"), QStringLiteral("ideas"), { FactChip { chip, true } }, std::nullopt, std::nullopt };
        ChildFact ratings { QStringLiteral("4.6"), QStringLiteral("average"), { FactChip { QStringLiteral("+56 in 30 days"), true } },
                            std::nullopt, 0.9 };
        const ImproveSection::Cards cards { { AppSection::recommendations, listing }, { AppSection::ratings, ratings },
                                            { AppSection::abTests, std::nullopt } };
        ImproveSection improve(FunnelStep::pageViews, cards, {});
        QVERIFY(improve.minimumSizeHint().width() <= width);
        improve.resize(width, improve.heightForWidth(width));
        improve.show();
        QVERIFY(QTest::qWaitForWindowExposed(&improve));
        QApplication::processEvents();
        const QList<StageChip *> chips = improve.findChildren<StageChip *>();
        // The third card has no fact and so no chip. The checks below take the first chip as the
        // listing's and the last as the ratings'.
        QCOMPARE(chips.size(), 2);
        // The short chip must stay whole in every row, also where the long one is cut: the
        // shortage of one card may not be passed on to its neighbour.
        QVERIFY2(chips.last()->width() >= chips.last()->sizeHint().width(), qPrintable(QString::number(chips.last()->width())));
        QCOMPARE(chips.first()->width() >= chips.first()->sizeHint().width(), whole);
        for (const ChildPageCard *card : improve.findChildren<ChildPageCard *>())
            QVERIFY(card->geometry().right() < width);
    }

    // The detail panels sit side by side in a wide page and one under another in a narrow one, where
    // each keeps its title and counts whole (a count of six digits takes the room from its meter).
    void detailPanelsStackWhenNarrow_data()
    {
        // The data covers both sides of the change: at 877 and 817 the two panels still fit side
        // by side, at 415 they do not.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 877 << true;
        QTest::newRow("the window's narrowest") << 817 << true;
        QTest::newRow("a narrow window's page") << 415 << false;
    }
    void detailPanelsStackWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        StageDetailInput input;
        overview::OverviewFunnelModel::Row row;
        row.step = FunnelStep::impressions;
        // The total is the sum of the two shares: 747,600 + 372,800 = 1,120,400. The long counts
        // are there to press against the names and meters in a narrow panel.
        row.value = 1'120'400;
        row.shares = { { QStringLiteral("a"), QStringLiteral("Fieldnotes"), 747'600 }, { QStringLiteral("b"), QStringLiteral("Tidewatch"), 372'800 } };
        input.byApp = StageDetailInput::ByApp { row, {} };
        input.sources = StageDetailInput::Sources { { SourceRow { QStringLiteral("search"), QStringLiteral("App Store search"), 372'800, 300'000 },
                                                      SourceRow { QStringLiteral("browse"), QStringLiteral("Browse"), 98'000, 120'000 } },
                                                    OverviewPeriod::month };
        StageDetailRow detail(FunnelStep::impressions, {});
        detail.setInput(input);
        QVERIFY(detail.minimumSizeHint().width() <= width);
        detail.resize(width, detail.heightForWidth(width));
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        QApplication::processEvents();
        const QWidget *byApp = detail.card(QStringLiteral("byApp"));
        const QWidget *bySource = detail.card(QStringLiteral("bySource"));
        QVERIFY(byApp && bySource);
        // Side by side means the same top and different left edges; stacked means the reverse.
        // Checking both keeps a layout that puts the panels on top of each other from passing.
        QCOMPARE(byApp->y() == bySource->y(), beside);
        QCOMPARE(byApp->x() == bySource->x(), !beside);
        for (const QWidget *card : { byApp, bySource }) {
            QVERIFY(card->geometry().right() < width);
            for (const TextLabel *label : card->findChildren<TextLabel *>()) {
                // A label that can wrap may be narrower than its hint and still show everything,
                // so it is left out. A label of one line would lose part of its text.
                if (label->isVisible() && !label->hasHeightForWidth())
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
        }
    }

    // A rank move's search of a few words shows whole even at the narrowest the card allows, so a line of
    // cards wraps before cutting it; a search far longer than a column may still end in an ellipsis.
    void rankMoveTermsShowWholeInANarrowCard_data()
    {
        // The first two searches must fit at the card's own minimum width. The sentence is there
        // to show that the minimum does not simply grow with the text.
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("whole");
        QTest::newRow("two words") << QStringLiteral("field notes") << true;
        QTest::newRow("one long word") << QStringLiteral("birdwatching") << true;
        QTest::newRow("a sentence") << QStringLiteral("the longest search anyone typed into the store this year") << false;
    }
    void rankMoveTermsShowWholeInANarrowCard()
    {
        QFETCH(QString, term);
        QFETCH(bool, whole);
        StageInsight insight;
        insight.kind = InsightKind::good;
        insight.label = QStringLiteral("Rank moves");
        insight.headline = QStringLiteral("Two searches climbed");
        overview::AppOverviewData::Move move;
        move.keywordId = QStringLiteral("k1");
        move.term = term;
        move.before = 12;
        move.after = 4;
        insight.climbing = { move };
        // The card has no parent, so the test owns it and has to delete it.
        std::unique_ptr<InsightCard> card(makeStageInsightCard(insight, FunnelStep::impressions));
        const int narrowest = card->minimumSizeHint().width();
        // Keeps the test meaningful: if the card asked for a large minimum, each search would fit
        // and nothing would be learned about narrow cards.
        QVERIFY(narrowest < 300);
        card->resize(narrowest, card->heightForWidth(narrowest));
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QApplication::processEvents();
        const QList<TextLabel *> labels = card->findChildren<TextLabel *>();
        // The label is found by the full search even where it is cut, because the ellipsis is a
        // matter of drawing and text() keeps the whole string.
        const auto shown = std::find_if(labels.cbegin(), labels.cend(), [&](const TextLabel *label) { return label->text() == term; });
        QVERIFY(shown != labels.cend());
        QCOMPARE((*shown)->width() >= (*shown)->sizeHint().width(), whole);
    }

    // Checks the section on a real page: its columns, its number of cards, and that a card's
    // button reaches the page's openPage callback.
    void improveColumns()
    {
        QFETCH(AppSection, section);
        QFETCH(int, columns);
        QFETCH(int, cards);
        StageFixture fixture;
        // Only the overview and downloads views are served. The cards for other child pages are
        // counted all the same, so a card does not depend on its view having answered.
        fixture.serveApp("a");
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(section, { "a" }));
        QVERIFY(body);
        auto *improve = body->findChild<ImproveSection *>();
        QVERIFY(improve);
        QCOMPARE(improve->columns(), columns);
        const QList<ChildPageCard *> found = improve->findChildren<ChildPageCard *>();
        QCOMPARE(found.size(), cards);
        found.first()->button()->click();
        QCOMPARE(fixture.openedPages.size(), 1);
    }

    // A child card's noun wraps to a second line and is cut after it.
    void childCardNounTakesAtMostTwoLines_data()
    {
        // The long noun needs more than two lines in a card 260 wide, so it tests the limit and
        // not just the wrapping.
        QTest::addColumn<QString>("noun");
        QTest::addColumn<int>("lines");
        QTest::newRow("short noun") << QStringLiteral("countries") << 1;
        QTest::newRow("long noun") << QStringLiteral("countries tracked where the app ranks in the top ten for a search this month") << 2;
    }

    void childCardNounTakesAtMostTwoLines()
    {
        QFETCH(QString, noun);
        QFETCH(int, lines);
        ChildPageCard card(AppSection::countries, FunnelStep::impressions, ChildFact { QStringLiteral("12"), noun, {}, std::nullopt, std::nullopt },
                           {});
        card.resize(260, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *label = card.findChild<TextLabel *>(QStringLiteral("factNoun"));
        QVERIFY(label);
        QCOMPARE(label->text(), noun);
        // The expected height is worked out in the font the label really uses at this width. One
        // line takes the font's height, and a second adds one line spacing, so two lines come to
        // lineSpacing() + height().
        const QFontMetrics metrics(label->fittedFont(label->width()));
        const int height = (lines - 1) * metrics.lineSpacing() + metrics.height();
        QCOMPARE(label->heightForWidth(label->width()), height);
        // heightForWidth is what the label asks for and height is what the layout gave it. Both
        // are checked, as a card could ask correctly and still be squeezed or stretched.
        QCOMPARE(label->height(), height);
        if (lines == 2) {
            // The shot is of the card at rest. A pointer that an earlier test left where the card opens
            // hovers it, and the grab would catch its hover fading in part way.
            auto *button = qobject_cast<RDCardButton *>(card.button());
            QVERIFY(button);
            // Tells the button that the pointer has left, whether or not one was there, and then
            // waits until the hover fade has run back to zero.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
            QTRY_VERIFY_WITH_TIMEOUT(!button->isHovered() && button->hoverProgress() == 0.0, 10000);
            // useAppearance switches the look and returns the text that ends the picture's name,
            // so the dark and the light picture do not overwrite each other.
            for (const bool dark : { false, true })
                saveToGallery(card, QStringLiteral("stage-child-card-long-noun") + useAppearance(dark));
            // The appearance outlives this card, so it is set back for the tests that follow.
            useAppearance(false);
        }
    }

    // A chip longer than its card is cut to the card's width (with an ellipsis) instead of widening the
    // card, and so the page, past the window.
    void childCardChipKeepsToTheCard()
    {
        const QString text = QStringLiteral("Leads for the search that brought the most new customers in the last month");
        ChildPageCard card(AppSection::recommendations, FunnelStep::pageViews,
                           ChildFact { QStringLiteral("4"), QStringLiteral("options"), { FactChip { text, true } }, std::nullopt, std::nullopt }, {});
        auto *chip = card.findChild<StageChip *>();
        QVERIFY(chip);
        // These two checks set the scene: the chip would like more than 260, yet the card can be
        // made narrower than that. Without the first, the chip would fit anyway and the test would
        // prove nothing.
        QVERIFY(chip->sizeHint().width() > 260);
        QVERIFY(card.minimumSizeHint().width() < 260);
        card.resize(260, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // A chip shrunk to nothing would also stay inside the card, so it must have some width
        // left.
        QVERIFY(chip->width() > 0);
        QVERIFY(chip->mapTo(&card, QPoint(chip->width(), 0)).x() <= card.width());
    }

    // An app whose child view is neither cached nor reachable loses only that fact.
    void unreachableChildViewDropsOnlyThatFact()
    {
        StageFixture fixture;
        fixture.serveApp("a");
        fixture.serveApp("b");
        // The same view answers for one app and fails for the other, while the views set in the
        // loop below succeed for both with empty lists. So the only fact that can be missing is
        // the countries of "b".
        fixture.fake.on("GET", appPath("a", "countries"), FakeReply::json(R"({"tracked":[{"country":"us","top10":2}]})"));
        fixture.fake.on("GET", appPath("b", "countries"), FakeReply::json(R"({"error":"down"})", 503));
        for (const char *id : { "a", "b" }) {
            fixture.fake.on("GET", appPath(id, "opportunities"), FakeReply::json(R"({"rows":[]})"));
            fixture.fake.on("GET", appPath(id, "metadata"), FakeReply::json(R"({"sources":[]})"));
        }
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageImpressions, { "a", "b" }));
        QVERIFY(body);
        const StageChildFacts &facts = body->load()->state().facts;
        QCOMPARE(facts.countries.keys(), QStringList { QStringLiteral("a") });
        // An empty answer still counts as an answer: both apps have an entry here although their
        // lists hold no rows.
        QCOMPARE(facts.opportunities.size(), 2);
        QCOMPARE(facts.metadata.size(), 2);
        // A second run reads the cached child views again without asking the service.
        const int asked = fixture.fake.count("GET", appPath("a", "countries"));
        body->runTask(99);
        QTRY_VERIFY_WITH_TIMEOUT(!body->load()->running(), 10000);
        // The count is the same as before the second run, so the countries of "a" came from the
        // cache.
        QCOMPARE(fixture.fake.count("GET", appPath("a", "countries")), asked);
    }

    // Cached downloads views, however stale, give the page views at once; the fresh views then replace
    // them one app at a time.
    void staleCachedDownloadsShownFirst()
    {
        StageFixture fixture;
        // Switches the service from the old to the new figures. It is atomic, so a reply may read
        // it from another thread while the test sets it.
        std::atomic<int> fresh { 0 };
        for (const auto &[id, before, after] : { std::tuple { "a", 300, 400 }, std::tuple { "b", 50, 60 } }) {
            fixture.fake.on("GET", appPath(id, "downloads"), [&fresh, before, after](const RecordedRequest &) {
                const int views = fresh.load() ? after : before;
                return FakeReply::json(QByteArray(R"({"periods":{"month":{"funnel":[{"key":"search","label":"Search","pageViews":)") + QByteArray::number(views)
                                       + "}]}}}");
            });
        }
        for (const char *id : { "a", "b" }) {
            // Fills the cache with the old figures, 300 and 50. Invalidating marks the entry stale
            // but leaves it in place, and it is this stale entry that the load must show first.
            QVERIFY(waitFor(fixture.store->loadView(QLatin1String(id), QStringLiteral("downloads"))));
            fixture.store->invalidate(QLatin1String(id), QStringLiteral("downloads"));
            QVERIFY(!fixture.store->isFresh(viewKey(QLatin1String(id), QStringLiteral("downloads"))));
        }
        fresh = 1;
        StageLoad load(*fixture.store, FunnelStep::downloads, { QStringLiteral("a"), QStringLiteral("b") }, OverviewPeriod::month);
        QList<QHash<QString, double>> seen;
        // The signal also comes for changes that leave the page views alone, so a state is noted
        // only when it differs from the last one. That makes the list below a record of what a
        // page would show, step by step.
        QObject::connect(&load, &StageLoad::changed, &load, [&] {
            if (seen.isEmpty() || seen.last() != load.state().pageViews)
                seen << load.state().pageViews;
        });
        load.run();
        const QHash<QString, double> cached { { QStringLiteral("a"), 300 }, { QStringLiteral("b"), 50 } };
        // Checked right after run() returns, before the event loop has had a turn: the cached
        // figures have to be there at once, without waiting for an answer.
        QCOMPARE(load.state().pageViews, cached);
        QTRY_VERIFY_WITH_TIMEOUT(!load.running(), 10000);
        // Three steps: both old figures, then 400 for "a" while "b" still reads 50, then 60 for
        // "b". A load that waited for both answers would skip the middle step.
        const QList<QHash<QString, double>> expected { cached,
                                                       { { QStringLiteral("a"), 400 }, { QStringLiteral("b"), 50 } },
                                                       { { QStringLiteral("a"), 400 }, { QStringLiteral("b"), 60 } } };
        QCOMPARE(seen, expected);
        // One request filled the cache and one brought the fresh figures, which makes two for each
        // app.
        for (const char *id : { "a", "b" })
            QCOMPARE(fixture.fake.count("GET", appPath(id, "downloads")), 2);
    }

    // Several apps: "By app" lists each app's share; a line opens that app's page of the stage.
    void byAppPanelOpensTheApp()
    {
        StageFixture fixture;
        // The dashboard comes first because serveDashboard clears all routes, those of the apps
        // included.
        fixture.serveDashboard();
        fixture.serveApp("a1");
        fixture.serveApp("a2");
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageDownloads, { "a1", "a2" }));
        QVERIFY(body);
        // The panel is drawn from the dashboard, which can arrive after the page has settled, so
        // it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(body->findChild<ByAppCard *>(), 5000);
        auto *card = body->findChild<ByAppCard *>();
        QList<QAbstractButton *> lines;
        // Lines are told from other buttons in the card by the start of their names. Two of them
        // means one for each app on the page and none besides.
        for (QAbstractButton *button : card->findChildren<QAbstractButton *>()) {
            if (button->objectName().startsWith(QStringLiteral("byApp-")))
                lines << button;
        }
        QCOMPARE(lines.size(), 2);
        card->findChild<QAbstractButton *>(QStringLiteral("byApp-a2"))->click();
        QCOMPARE(fixture.openedApps, (QList<std::pair<QString, AppSection>> { { QStringLiteral("a2"), AppSection::stageDownloads } }));
        QVERIFY(card->findChild<QAbstractButton *>(QStringLiteral("byApp-a2"))->toolTip().startsWith(QStringLiteral("Open ")));
        // One app has no "By app" panel; page views never have one.
        StageOverviewBody *one = fixture.bodyWhenLoaded(fixture.open(AppSection::stageDownloads, { "a1" }));
        QVERIFY(one && !one->findChild<ByAppCard *>());
        StageOverviewBody *views = fixture.bodyWhenLoaded(fixture.open(AppSection::stagePageViews, { "a1", "a2" }));
        QVERIFY(views && !views->findChild<ByAppCard *>());
    }

    // The insight row: the source that moved, the stage's own card, and the service's next step whose
    // button opens the app's page.
    void insightRowCards()
    {
        StageFixture fixture;
        fixture.serveDashboard();
        for (const char *id : { "a1", "a2" }) {
            // Both apps send the same rows, so the page's sums are twice what one app reports:
            // search 1800 after 2000, and browse 240 after 20.
            fixture.fake.on("GET", appPath(id, "overview"), FakeReply::json(stageOverviewBody(id, true)));
            fixture.fake.on("GET", appPath(id, "downloads"), FakeReply::json(R"({"periods":{"month":{
                "funnel":[{"key":"search","label":"Search","impressions":900},{"key":"browse","label":"Browse","impressions":120}],
                "prevFunnel":[{"key":"search","label":"Search","impressions":1000},{"key":"browse","label":"Browse","impressions":10}]}}})"));
            // None of the child views exists, which shows that the insight row does not depend on
            // them.
            for (const char *view : { "countries", "opportunities", "metadata" })
                fixture.fake.on("GET", appPath(id, view), FakeReply::json("{}", 404));
        }
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageImpressions, { "a1", "a2" }));
        QVERIFY(body);
        QTRY_VERIFY_WITH_TIMEOUT(body->sectionNames().contains(QStringLiteral("insights")), 5000);
        auto *moved = body->findChild<InsightCard *>(QStringLiteral("whatMoved"));
        QVERIFY(moved);
        QCOMPARE(moved->kind(), InsightKind::good);
        QStringList texts;
        for (TextLabel *label : moved->findChildren<TextLabel *>())
            texts << label->text();
        // Browse gained 220 while search lost 200, so browse is the larger move and the card is a
        // good one. 240 is twelve times 20, hence "more than doubled".
        QVERIFY2(texts.contains(QStringLiteral("Browse more than doubled")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("240 from 20.")));
        // One bar for each source, search and browse, also for the one the headline does not speak
        // of.
        QCOMPARE(moved->findChildren<MiniBarRow *>().size(), 2);
        QVERIFY(body->findChild<InsightCard *>(QStringLiteral("stageInsight")));
        auto *next = body->findChild<InsightCard *>(QStringLiteral("nextStep"));
        QVERIFY(next);
        // The step and its target come from the sample dashboard, which is why the button opens
        // the first app's metadata page and not the stage's own page.
        next->findChild<DoThisButton *>(QStringLiteral("nextStepButton"))->button()->click();
        QCOMPARE(fixture.openedApps, (QList<std::pair<QString, AppSection>> { { QStringLiteral("a1"), AppSection::metadata } }));
    }

    // Each card of the detail and insight rows fed other figures for the same rows makes and drops no
    // widget and looks exactly like a card made from the new figures.
    void stageCardsAreFedInPlace_data()
    {
        QTest::addColumn<QString>("card");
        // Each name must have a branch in stageCardCase, which gives an empty case for a name it
        // does not know.
        for (const char *name : {"by source", "day 7 by source", "parts", "months", "growth by month", "best month", "by app", "insight bars", "rank moves", "next step"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void stageCardsAreFedInPlace()
    {
        QFETCH(QString, card);
        checkFedInPlace(stageCardCase(card), QSize(420, 40));
    }

    // A stage page whose answers change: the detail and insight cards are the same widgets, with the same
    // rows, showing the new figures, and the focused next-step button keeps the focus.
    void newFiguresReachTheSameCards()
    {
        StageFixture fixture;
        fixture.serveDashboard();
        // Sets both apps' routes with a given browse figure. Everything else stays the same, so
        // 120 and 160 are the only difference between the two loads, and the page shows their
        // doubles, 240 and 320.
        const auto serve = [&fixture](const char *browse) {
            for (const char *id : { "a1", "a2" }) {
                fixture.fake.on("GET", appPath(id, "overview"), FakeReply::json(stageOverviewBody(id, true)));
                fixture.fake.on("GET", appPath(id, "downloads"), FakeReply::json(QByteArray(R"({"periods":{"month":{
                    "funnel":[{"key":"search","label":"Search","impressions":900},{"key":"browse","label":"Browse","impressions":)") + browse + R"(}],
                    "prevFunnel":[{"key":"search","label":"Search","impressions":1000},{"key":"browse","label":"Browse","impressions":10}]}}})"));
                for (const char *view : { "countries", "opportunities", "metadata" })
                    fixture.fake.on("GET", appPath(id, view), FakeReply::json("{}", 404));
            }
        };
        serve("120");
        StageOverviewPage *page = fixture.open(AppSection::stageImpressions, { "a1", "a2" });
        StageOverviewBody *body = fixture.bodyWhenLoaded(page);
        QVERIFY(body);
        QTRY_VERIFY_WITH_TIMEOUT(body->sectionNames().contains(QStringLiteral("insights")), 5000);
        const auto texts = [](const QWidget *card) {
            QStringList shown;
            for (const TextLabel *label : card->findChildren<TextLabel *>())
                shown << label->text();
            return shown;
        };
        // The three cards come from both rows, detail and insight. They are held by QPointer, so a
        // card that is dropped during the refresh shows up as null.
        const QPointer<QWidget> moved = body->findChild<InsightCard *>(QStringLiteral("whatMoved"));
        const QPointer<QWidget> sources = body->findChild<BySourceCard *>(QStringLiteral("bySource"));
        const QPointer<QWidget> next = body->findChild<InsightCard *>(QStringLiteral("nextStep"));
        QVERIFY(moved && sources && next);
        QVERIFY(texts(moved).contains(QStringLiteral("240 from 20.")));
        QVERIFY2(texts(sources).contains(QStringLiteral("240")), qPrintable(texts(sources).join(QLatin1Char('|'))));
        const QPointer<QAbstractButton> button = next->findChild<DoThisButton *>(QStringLiteral("nextStepButton"))->button();
        // The focus needs an active window, so the page is activated before the button asks for
        // it.
        QApplication::setActiveWindow(fixture.page.get());
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QWidget *detail = body->findChild<StageDetailRow *>();
        QWidget *insights = body->findChild<StageInsightRow *>();
        QVERIFY(detail && insights);
        // Both counts start only after the first figures are drawn, since building the rows for
        // the first time rightly makes widgets.
        WidgetCensus detailCensus(detail);
        WidgetCensus insightCensus(insights);

        fixture.fake.clearRoutes();
        fixture.serveDashboard();
        serve("160");
        // The count is taken before the refresh, so the wait below is for a request that this
        // refresh caused. The settled check comes after it, as an idle page would pass that check
        // at once.
        const int asked = fixture.fake.count("GET", appPath("a1", "downloads"));
        (void)fixture.store->refresh();
        page->setGeneration(fixture.store->generation());
        QTRY_VERIFY(fixture.fake.count("GET", appPath("a1", "downloads")) > asked);
        QVERIFY(stagePageSettled(page));
        // 160 for each of the two apps makes 320, against the same 20 as before.
        QTRY_VERIFY(texts(moved).contains(QStringLiteral("320 from 20.")));
        // Lets delayed deletions happen now, so the pointers and both censuses see a widget that
        // was only marked for removal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(body->findChild<InsightCard *>(QStringLiteral("whatMoved")), moved.data());
        QCOMPARE(body->findChild<BySourceCard *>(QStringLiteral("bySource")), sources.data());
        QCOMPARE(body->findChild<InsightCard *>(QStringLiteral("nextStep")), next.data());
        QVERIFY(texts(sources).contains(QStringLiteral("320")));
        // The old figure must be gone from every label in the panel; one left behind would mean a
        // row was added beside the old one or a label was missed.
        QVERIFY(!texts(sources).contains(QStringLiteral("240")));
        QCOMPARE(detailCensus.born(), QStringList());
        QCOMPARE(detailCensus.gone(), QStringList());
        QCOMPARE(insightCensus.born(), QStringList());
        QCOMPARE(insightCensus.gone(), QStringList());
        // The pointer is tested first: a button that was made again would leave it null, and the
        // keyboard user would have lost their place.
        QVERIFY(button && button->hasFocus());
    }

    // The retained stage's source panel is day 7 by source, merged over the apps' usage views.
    void daySevenPanel()
    {
        StageFixture fixture;
        fixture.serveApp("a");
        // The three groups cover the cases: "all" is a total and must not appear as a source,
        // search has a day 7 rate of 0.25 beside a day 1 rate, and web_referrer has no rate.
        fixture.fake.on("GET", appPath("a", "usage"), FakeReply::json(R"({"retentionFrom":"2026-01-10","retention":[
            {"group":"all","newDevices":500,"rates":{"7":0.3}},
            {"group":"search","newDevices":300,"rates":{"1":0.5,"7":0.25}},
            {"group":"web_referrer","newDevices":20,"rates":{"7":null}}]})"));
        StageOverviewBody *body = fixture.bodyWhenLoaded(fixture.open(AppSection::stageRetained, { "a" }));
        QVERIFY(body);
        auto *card = body->findChild<DaySevenCard *>();
        QVERIFY(card);
        QStringList texts;
        for (TextLabel *label : card->findChildren<TextLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("Search \u00B7 300 devices")), qPrintable(texts.join(QLatin1Char('|'))));
        // A source without a rate still gets its row. Its key is shown as it stands, while
        // "search" is shown as "Search".
        QVERIFY(texts.contains(QStringLiteral("web_referrer \u00B7 20 devices")));
        QVERIFY(texts.contains(QStringLiteral("25%")));
        QVERIFY(!texts.contains(QStringLiteral("All \u00B7 500 devices")));
        // Two rows for three groups: the total is left out.
        QCOMPARE(card->findChildren<MiniBarRow *>().size(), 2);
    }

    // A run started while another waits: only the new run writes.
    void newRunSupersedesTheRunning()
    {
        StageFixture fixture;
        fixture.fake.on("GET", appPath("a", "downloads"), [](const RecordedRequest &) {
            FakeReply reply = FakeReply::json(R"({"periods":{"month":{"funnel":[{"key":"search","label":"Search","pageViews":300}]}}})");
            // The delay keeps the first run waiting for its answer when the second one starts 50
            // ms later.
            reply.delay = std::chrono::milliseconds(300);
            return reply;
        });
        StageLoad load(*fixture.store, FunnelStep::downloads, { QStringLiteral("a") }, OverviewPeriod::month);
        int finished = 0;
        QObject::connect(&load, &StageLoad::finished, &load, [&] { ++finished; });
        load.run();
        QTest::qWait(50);
        load.run();
        QTRY_VERIFY_WITH_TIMEOUT(!load.running(), 10000);
        // Longer than the delay of 300 ms, so an answer meant for the first run has had time to
        // arrive. Checked earlier, a late second finish could go unnoticed.
        QTest::qWait(400);
        // The first run must stay silent: it neither finishes nor reports, and the one signal
        // belongs to the run that replaced it.
        QCOMPARE(finished, 1);
        QVERIFY(load.state().downloads.contains(QStringLiteral("a")));
    }

    // A run superseded while it decodes an app's answer writes nothing; the next run, given the same
    // bytes, decodes them and shows the record rather than taking them for the ones already shown.
    void supersededDecodeIsDecodedByTheNextRun_data()
    {
        QTest::addColumn<bool>("paying");
        QTest::newRow("downloads") << false;
        QTest::newRow("revenue of the period") << true;
    }

    void supersededDecodeIsDecodedByTheNextRun()
    {
        QFETCH(bool, paying);
        StageFixture fixture;
        // The first request of the watched view waits until the test has joined its flight.
        auto release = std::make_shared<std::promise<void>>();
        // A shared future can be copied, so each reply handler holds its own and any of them may
        // wait on it.
        const std::shared_future<void> released = release->get_future().share();
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        // The first caller finds the flag false, sets it and waits; later callers pass straight
        // through. The wait ends after 20 seconds at the latest, so a test that fails before the
        // release does not hang the service for good.
        const auto gate = [released, arrived] {
            if (!arrived->exchange(true))
                released.wait_for(std::chrono::seconds(20));
        };
        const QByteArray downloads = R"({"periods":{"month":{"funnel":[{"key":"search","label":"Search","pageViews":300}]}}})";
        const QByteArray revenue = QJsonDocument(revenuePayload()).toJson(QJsonDocument::Compact);
        fixture.fake.on("GET", appPath("a", "downloads"), [=](const RecordedRequest &) {
            if (!paying)
                gate();
            return FakeReply::json(downloads);
        });
        fixture.fake.on("GET", appPath("a", "revenue"), [=](const RecordedRequest &request) {
            // Only the request for the month is held back. A request for revenue with another
            // query is answered at once and must not use up the gate.
            if (request.query.contains("period=month"))
                gate();
            return FakeReply::json(revenue);
        });
        // The query has to be the same as the one the load sends, otherwise the call below would
        // start a request of its own instead of joining the load's.
        ViewQuery query;
        if (paying)
            query.insert(QStringLiteral("period"), QStringLiteral("month"));
        const QString view = paying ? QStringLiteral("revenue") : QStringLiteral("downloads");

        StageLoad load(*fixture.store, paying ? FunnelStep::paying : FunnelStep::downloads, { QStringLiteral("a") }, OverviewPeriod::month);
        load.run();
        // The request must have reached the service before the test joins it; joined earlier, the
        // test could be first in line and be answered before the load.
        QVERIFY(QTest::qWaitFor([&] { return arrived->load(); }, 10000));
        // Joined after the load, this waiter is answered right after it: the load's decode is then on
        // its way, and the new run supersedes it.
        bool superseded = false;
        continueOn(fixture.store->loadView(QStringLiteral("a"), view, query), &load, [&](const ViewAnswer &) {
            load.run();
            superseded = true;
        });
        // Answers the held request only now, with the load first in line and the test's waiter
        // behind it.
        release->set_value();
        // Waited for separately: until the second run has begun, a load that is no longer running
        // would only mean that the first one had finished.
        QTRY_VERIFY_WITH_TIMEOUT(superseded, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!load.running(), 10000);
        if (paying) {
            QVERIFY(load.state().revenue.contains(QStringLiteral("a")));
            // Looks inside the record and not just for its key: 12 paying customers come from the
            // fixture's revenue answer, so the bytes were really decoded.
            QCOMPARE(load.state().revenue.value(QStringLiteral("a")).recurring.paying, qint64(12));
        } else {
            QVERIFY(load.state().downloads.contains(QStringLiteral("a")));
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included here, after the class.
VELMORA_TEST_MAIN(tst_StagePage)
#include "tst_StagePage.moc"
