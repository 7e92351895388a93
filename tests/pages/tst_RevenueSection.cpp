/*
 * Runs the revenue page against a fake server and checks what its widgets show. Page tests
 * register JSON replies for the app paths, build the page through the fixture, wait for the loader
 * to reach its content state, then read labels, tiles, tables and charts or drive them with
 * clicks. Other tests feed a single card or chart directly, without a server or store. Because
 * loading and drawing go through the event loop, checks on their results poll with the QTRY macros
 * before plain comparisons follow.
 */
#include "design/AppViews.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/CrossFade.h"
#include "design/RunsLabel.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/PageRegistry.h"
#include "pages/revenue/RevenueContent.h"
#include "pages/revenue/RevenueSection.h"
#include "pages/shared/SmallViews.h"
#include "design/Fonts.h"
#include "pages/shared/paying/MonthChart.h"
#include "pages/shared/paying/MonthChartModel.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/NewPayingSection.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueLoader.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/shared/paying/RevenueTrendCard.h"
#include "pages/shared/paying/TallyCard.h"
#include "store/RemoteLoader.h"
#include "RevenueFixture.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/EventLoopWait.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"

#include <QPointer>
#include <QTemporaryDir>
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::paying;
using namespace velmora::revenue;
using namespace velmora::test;

namespace {

// Gives the reply bytes for a payload. The same bytes are decoded again where a test builds its
// expected value, so page and expectation start from identical input.
QByteArray body(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// The path carries no query: the fake server records the query apart from it, and the tests
// compare that on its own, as in "period=month".
QByteArray revenuePath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/revenue";
}

// The texts of every shown label under a widget.
QStringList shownTexts(const QWidget *root)
{
    // isVisibleTo asks whether a label would show if its window were shown, so this works on a
    // window that is not on screen. Labels that are hidden, or sit inside a hidden parent, are
    // left out.
    QStringList texts;
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(root->window()))
            texts << label->text();
    }
    return texts;
}

// Matches a label's whole text, not a part of it, so an expected sentence must be given in full.
bool shows(const QWidget *root, const QString &text)
{
    return shownTexts(root).contains(text);
}

// A second app: one plan, other customers, its own window.
QJsonObject secondApp()
{
    // Only the plans differ from revenuePayload(); everything else is equal, so counts that add up
    // across two apps double: 12 paying customers become 24.
    QJsonObject payload = revenuePayload();
    QJsonArray plans = payload.value(QStringLiteral("plans")).toArray();
    plans.removeLast();
    // toArray() returned a copy, so the shortened list has to be written back to take effect.
    payload.insert(QStringLiteral("plans"), plans);
    return payload;
}

// Hosts one revenue page on the fake store and records which sections it asks to open. The page's
// callback points back into this object, so the fixture has to stay in place for as long as the
// page can call it.
struct PageFixture : PageStoreFake
{
    // Raw section names in the order they were asked for. Comparing the whole list also shows that
    // nothing else was opened.
    QStringList opened;

    // Builds the page and hands it to the fake store to show. The tests register their server
    // replies before calling this, so an answer is ready when the page asks. The default period is
    // what makes the first request carry "period=month".
    RevenueSection &make(const QList<TrackedApp> &apps, OverviewPeriod period = OverviewPeriod::month)
    {
        PageContext context = pageContext();
        context.openPage = [this](AppSection section, const std::optional<QString> &) { opened << rawValue(section); };
        PageFeed feed;
        feed.period = period;
        show(new RevenueSection(context, target(AppSection::revenue, apps), feed));
        return shown<RevenueSection>();
    }

    // Tells only that the loader has its data. Widgets may be drawn later, which is why tests
    // often wait a second time for a label or a card.
    bool contentShown() const { return shown<RevenueSection>().loader()->remote()->state() == RemoteLoader::State::Content; }
};

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the slot
// it is named after. The tests build their own fixture or widgets, so no state passes from one to
// the next.
class tst_RevenueSection : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and row. The expected texts contain English month names and formatted
    // figures, which would otherwise depend on the machine's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void oneAppAndTwo_data()
    {
        // The column names and types here must match the QFETCH lines of the test, or the test
        // cannot read its row.
        QTest::addColumn<int>("apps");
        QTest::addColumn<QString>("sentence");

        QTest::newRow("one app") << 1 << "to you after Apple's cut, 12 paying now";
        QTest::newRow("two apps") << 2 << "to you after Apple's cut across 2 apps, 24 paying now";
    }

    void oneAppAndTwo()
    {
        QFETCH(int, apps);
        QFETCH(QString, sentence);

        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(revenuePayload())));
        // Registered in both rows; with one app, a2 is not among the tracked apps handed to the
        // page.
        p.fake.on("GET", revenuePath("a2"), FakeReply::json(body(secondApp())));
        QList<TrackedApp> shown { trackedApp("a1", "Focus") };
        if (apps == 2)
            shown << trackedApp("a2", "Notes");
        RevenueSection &page = p.make(shown);
        QTRY_VERIFY(p.contentShown());
        QTRY_VERIFY(shows(&page, sentence));
        QVERIFY(page.content()->trendCard()->isVisibleTo(&page));
        QVERIFY(page.content()->newPaying()->isVisibleTo(&page));
        // With a single app the filter chips do not exist at all, while the app card exists but is
        // hidden: the next line calls through its pointer in both rows.
        QCOMPARE(page.findChild<AppFilterChips *>() != nullptr, apps == 2);
        QCOMPARE(page.content()->newPaying()->card(Facet::app)->isVisibleTo(&page), apps == 2);
        // The loader merges on the store's pool what the page would have merged itself.
        QHash<QString, RevenueData> payloads { { QStringLiteral("a1"), *decodeJson<RevenueData>(body(revenuePayload())) } };
        if (apps == 2)
            payloads.insert(QStringLiteral("a2"), *decodeJson<RevenueData>(body(secondApp())));
        // The expected value comes from calling revenuePage() on the decoded replies. This proves
        // that the loader's merge equals a direct one; the sentence checked above is what pins
        // actual figures.
        QVERIFY(page.content()->input().page == *revenuePage(shown, payloads));
        const QList<RecordedRequest> asked = p.fake.requests("GET", revenuePath("a1"));
        // One request is enough to load and draw the page, so a second here would mean it asked
        // twice.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query, QByteArray("period=month"));
    }

    void emptyAndWithoutWindow_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<bool>("empty");

        QTest::newRow("no plans") << with(revenuePayload(), QStringLiteral("plans"), QJsonArray {}) << true;
        // A null range leaves the plans in place, so the page has content but no period to build
        // the trend and new paying cards from. It must then differ from the empty state in the row
        // above.
        QTest::newRow("no window") << with(revenuePayload(), QStringLiteral("range"), QJsonValue()) << false;
    }

    void emptyAndWithoutWindow()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(bool, empty);

        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(payload)));
        RevenueSection &page = p.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY(p.contentShown());
        // Polls because the loader can reach its content state before the widgets are built.
        QTRY_COMPARE(page.findChild<EmptyState *>() != nullptr, empty);
        // Both cards are null here rather than hidden, so code that uses them has to check the
        // pointer first.
        QVERIFY(!page.content()->trendCard());
        QVERIFY(!page.content()->newPaying());
        if (!empty) {
            // The summary tiles stand in for the period cards.
            QStringList ids;
            // Collects the tile ids across all rows of the block, so the comparison below fixes
            // their order as well as their presence.
            for (const GrowthTileRow *row : page.content()->block(QStringLiteral("summary"))->findChildren<GrowthTileRow *>()) {
                for (const GrowthTileView *view : row->views())
                    ids << view->tile().id;
            }
            QCOMPARE(ids, QStringList({ QStringLiteral("proceeds"), QStringLiteral("paying"), QStringLiteral("trials"), QStringLiteral("per1k") }));
            QTRY_VERIFY(shows(&page, QStringLiteral("Last 30 days \u00B7 after Apple's cut")));
        }
    }

    void appFilterChangesOnlyHowTheyPay()
    {
        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(revenuePayload())));
        QJsonObject second = secondApp();
        second.remove(QStringLiteral("range")); // the lists below "How they pay" are the all-time ones
        p.fake.on("GET", revenuePath("a2"), FakeReply::json(body(second)));
        RevenueSection &page = p.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY(p.contentShown());
        QTRY_VERIFY(page.findChild<AppFilterChips *>());

        // Finds the plan table by the header of its first column. It searches afresh on each call,
        // so it does not hold on to a card that a redraw may have replaced. The cast gives the
        // null the same type as the other return, since a lambda deduces one type from both.
        auto planTable = [&] {
            for (const TableCard *card : page.findChildren<TableCard *>()) {
                if (card->table()->columns().front().header == QLatin1String("Item"))
                    return card->table();
            }
            return static_cast<RevenueTable *>(nullptr);
        };
        // The card must have text before the snapshot is taken; two empty lists would compare
        // equal and prove nothing.
        QTRY_VERIFY(!shownTexts(page.content()->trendCard()).isEmpty());
        const QStringList upperBefore = shownTexts(page.content()->trendCard());
        QCOMPARE(planTable()->rows().size(), 1u); // the page's window lists one plan
        page.setAppFilter(QStringLiteral("a2"));
        // Delivers events that the filter change has posted, so the plain comparisons below see
        // the redraw.
        QCoreApplication::sendPostedEvents();
        // The table has one row both before and after the filter, so the count alone says little
        // and the plan's name is checked too.
        QCOMPARE(planTable()->rows().size(), 1u);
        QCOMPARE(planTable()->rows().front().front().text, QStringLiteral("Pro Monthly"));
        QCOMPARE(shownTexts(page.content()->trendCard()), upperBefore);
        // The headline still adds up both apps, 12 and 12, although a2 alone is picked.
        QVERIFY(shows(&page, QStringLiteral("to you after Apple's cut across 2 apps, 24 paying now")));
        QCOMPARE(page.content()->appChips()->picked(), std::optional<QString>(QStringLiteral("a2")));
    }

    void periodSwitchAsksAgain()
    {
        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(revenuePayload())));
        p.fake.on("GET", revenuePath("a2"), FakeReply::json(body(secondApp())));
        RevenueSection &page = p.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY(p.contentShown());
        page.setPeriod(OverviewPeriod::year);
        // The first load makes one request per app and the new period a second, so the count goes
        // from 1 to 2 and last() reads the newer query.
        QTRY_COMPARE(p.fake.count("GET", revenuePath("a2")), 2);
        QCOMPARE(p.fake.requests("GET", revenuePath("a1")).last().query, QByteArray("period=year"));
        QCOMPARE(p.fake.requests("GET", revenuePath("a2")).last().query, QByteArray("period=year"));
    }

    // A fresh copy with one customer more is drawn into the widgets the user left: the flow tile on,
    // the channel's chip in the filter bar, every customer listed.
    void freshCopyKeepsPicks()
    {
        PageFixture p;
        QJsonObject payload = revenuePayload();
        QJsonArray customers;
        // The twelve customers are identical, so the later counts of 12 and 13 also show that
        // equal customers keep a row each.
        for (int i = 0; i < 12; ++i)
            customers.append(revenueCustomer());
        payload.insert(QStringLiteral("customers"), customers);
        QJsonObject fresh = payload;
        // The row is appended to a temporary copy: customers stays at twelve and fresh holds
        // thirteen.
        fresh.insert(QStringLiteral("customers"), QJsonArray(customers) << revenueCustomer());
        // The first answer, then the fresh copy.
        auto asked = std::make_shared<std::atomic<int>>(0);
        // fetch_add returns the count before adding: the first request sees 0 and gets twelve
        // customers, later ones see 1 or more and get thirteen. An atomic cannot be copied, so the
        // shared pointer keeps the lambda copyable, with its copies counting together.
        p.fake.on("GET", revenuePath("a1"), [asked, first = body(payload), second = body(fresh)](const RecordedRequest &) {
            return FakeReply::json(asked->fetch_add(1) == 0 ? first : second);
        });
        RevenueSection &page = p.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY(p.contentShown());
        RevenueContent *content = page.content();
        // The card can still be null on early polls, so the pointer is tested before it is used.
        QTRY_VERIFY(content->customersCard() && content->customersCard()->isVisibleTo(&page));

        GrowthTileView *flow = nullptr;
        for (GrowthTileView *view : content->trendCard()->tiles()->views()) {
            if (view->tile().id == QLatin1String("flow"))
                flow = view;
        }
        // Emitting the signal triggers the pick without depending on where the tile is laid out.
        emit flow->clicked();
        content->newPaying()->card(Facet::how)->clickRow(QStringLiteral("App Store search"));
        // Kept across the refresh on purpose: the checks below read through this pointer and then
        // compare it with the page's current card.
        TableCard *list = content->customersCard();
        list->showAllButton()->click();
        QCOMPARE(list->table()->rows().size(), 12u);

        QVERIFY(waitFor(p.store->refresh()));
        // The end of the refresh does not mean the table is redrawn, so the new row is waited for.
        // Once it is there, the picks can be checked without waiting.
        QTRY_COMPARE(list->table()->rows().size(), 13u);
        QCOMPARE(content->customersCard(), list);
        QVERIFY(list->showAllButton()->isChecked());
        QVERIFY(flow->isOn());
        // With the flow tile on, the chart draws two series, so this shows that the chart kept the
        // pick along with the tile.
        QCOMPARE(content->trendCard()->chart()->input().series.size(), 2);
        QCOMPARE(content->newPaying()->chipTexts(), QStringList { QStringLiteral("App Store search") });
    }

    // New figures reach the trend card's tiles in place: the same tile widgets, the picked tile still
    // on, the new figure shown.
    void trendTilesAreFedInPlace()
    {
        QJsonObject payload = revenuePayload();
        const RevenueData first = loadFixture<RevenueData>(QJsonValue(payload));
        QJsonObject recurring = payload.value(QStringLiteral("recurring")).toObject();
        // Only the monthly recurring figure changes between the two inputs, so a changed first
        // tile can be traced to it.
        recurring.insert(QStringLiteral("monthly"), 99.0);
        payload.insert(QStringLiteral("recurring"), recurring);
        const RevenueData second = loadFixture<RevenueData>(QJsonValue(payload));
        // Both ranges are dereferenced below, so the test stops here if either is absent.
        QVERIFY(first.range && second.range);

        RevenueTrendCard card;
        card.setInput({ first, *first.range, OverviewPeriod::month });
        card.resize(900, 500);
        card.show();
        // A QPointer turns null when its widget is deleted, so a rebuilt row or tile shows up as a
        // mismatch instead of a dangling pointer.
        const QPointer<GrowthTileRow> row = card.tiles();
        QList<QPointer<GrowthTileView>> views;
        for (GrowthTileView *view : row->views())
            views << view;
        QCOMPARE(views.size(), 4);
        QCOMPARE(views.at(2)->tile().id, QStringLiteral("flow"));
        const QString mrrBefore = views.at(0)->tile().value;
        // The pick is made before the second input, so the checks at the end show that setInput()
        // does not reset it.
        emit views.at(2)->clicked();

        card.setInput({ second, *second.range, OverviewPeriod::month });
        // Carries out pending deleteLater() calls now. Without it, tiles that had been replaced
        // could still be alive and their QPointers would look valid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(card.tiles(), row.data());
        QCOMPARE(row->views().size(), std::size_t(4));
        for (qsizetype i = 0; i < views.size(); ++i)
            QCOMPARE(row->views().at(std::size_t(i)), views.at(i).data());
        QVERIFY(views.at(0)->tile().value != mrrBefore);
        // Looks for the digits anywhere in the text, as the currency sign and the rest of the
        // format surround them. On failure the message prints the value shown.
        QVERIFY2(views.at(0)->tile().value.contains(QStringLiteral("99")), qPrintable(views.at(0)->tile().value));
        QCOMPARE(card.picked(), QStringLiteral("flow"));
        QVERIFY(views.at(2)->isOn());
        QVERIFY(!views.at(0)->isOn());
    }

    void stoppedPayingOpensChurn()
    {
        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(revenuePayload())));
        RevenueSection &page = p.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY(page.findChild<StoppedPayingCard *>());
        // A real mouse click passes through the button's own event handling, then the page's
        // callback, which adds the section name to the fixture's list.
        QTest::mouseClick(page.findChild<StoppedPayingCard *>()->findChild<RDCardButton *>(), Qt::LeftButton);
        QCOMPARE(p.opened, QStringList { QStringLiteral("churn") });
    }

    void theRegistryBuildsThePage_data()
    {
        QTest::addColumn<bool>("allApps");
        QTest::newRow("one app") << false;
        QTest::newRow("all apps") << true;
    }

    void theRegistryBuildsThePage()
    {
        QFETCH(bool, allApps);
        PageStoreFake f;
        QList<TrackedApp> apps { trackedApp("a1", "Focus") };
        if (allApps)
            apps << trackedApp("a2", "Notes");
        // Declared after the fake store and so destroyed before it, which keeps the store alive
        // for as long as the page may use it.
        std::unique_ptr<Page> page(makePage(f.pageContext(), PageStoreFake::target(AppSection::revenue, apps), PageFeed {}));
        // The cast gives null for any other page type, so this fails if the registry maps the
        // section to something else.
        QVERIFY(dynamic_cast<RevenueSection *>(page.get()));
    }

    void monthChartDescribesTheMonthUnderThePointer()
    {
        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(revenuePayload())));
        RevenueSection &page = p.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY(p.contentShown());
        MonthChart *chart = page.findChild<MonthChart *>();
        QVERIFY(chart);
        MonthBars *bars = chart->bars();
        // The pointer positions below are worked out from this width, so the layout has to be done
        // first.
        QTRY_VERIFY(bars->isVisible() && bars->width() > 100);
        const QString last = QStringLiteral("Mar 2026: ");
        QVERIFY2(chart->description().startsWith(last), qPrintable(chart->description()));
        QVERIFY(chart->description().contains(QStringLiteral(". v2.1 released Mar 14")));
        // The month leads in the primary colour at medium weight; the figures follow in the secondary one.
        const RunsLabel *line = chart->findChild<RunsLabel *>();
        QVERIFY(line);
        QCOMPARE(line->runs().size(), std::size_t(2));
        QCOMPARE(line->runs().front().text, last);
        QCOMPARE(line->runs().front().weight, QFont::Medium);
        QVERIFY(line->runs().front().colour == RDColor::ink && line->runs().back().colour == RDColor::secondary);

        // Two months share the plot right of the axis: the pointer over the first band describes February.
        const int plotLeft = 48;
        // At a width of 648 a band is (648 - 48) / 2 = 300 wide, which puts the middle of February
        // at 48 + 150 = 198 and that of March at 48 + 300 + 150 = 498.
        const int band = (bars->width() - plotLeft) / 2;
        QTest::mouseMove(bars, QPoint(plotLeft + band / 2, bars->height() / 2));
        QTRY_COMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-02")));
        QVERIFY2(chart->description().startsWith(QStringLiteral("Feb 2026: ")), qPrintable(chart->description()));
        QTest::mouseMove(bars, QPoint(plotLeft + band + band / 2, bars->height() / 2));
        QTRY_COMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-03")));

        // Left of the first band no month is under the pointer, and the line is the last month's again.
        QTest::mouseMove(bars, QPoint(plotLeft / 2, bars->height() / 2));
        QTRY_COMPARE(bars->hover(), std::optional<QString>());
        QVERIFY(chart->description().startsWith(last));
        // Puts a month under the pointer again, so that the leave event below has something to
        // clear.
        QTest::mouseMove(bars, QPoint(plotLeft + band / 2, bars->height() / 2));
        QTRY_VERIFY(bars->hover().has_value());
        QEvent leave(QEvent::Leave);
        // sendEvent() returns after the event is handled, so the hover can be compared at once.
        QCoreApplication::sendEvent(bars, &leave);
        QCOMPARE(bars->hover(), std::optional<QString>());
        QVERIFY(chart->description().startsWith(last));
    }

    // At a narrow width the month with a giveaway and a release takes two lines; the card is as tall as
    // that month's line whichever month the pointer is over, and its month labels are never cut short.
    void monthChartKeepsItsHeightWhileThePointerMoves()
    {
        // Works on a decoded copy, changed so that February has both a giveaway and a release and
        // therefore the longest line. The chart is used without a page.
        RevenueData data = decodeJson<RevenueData>(QJsonValue(revenuePayload())).value();
        data.giveaways.front().start = QStringLiteral("2026-02-03");
        data.releases = { RevRelease { QStringLiteral("2026-02-20"), QStringLiteral("2.0.1") } };
        // Adds April to December to the fixture's February and March, eleven months in all. The
        // key is padded to two digits, so month 4 becomes "2026-04", and its amount is 10 * 4 =
        // 40.
        for (int month = 4; month <= 12; ++month) {
            const QString key = QStringLiteral("2026-%1").arg(month, 2, 10, QLatin1Char('0'));
            data.months.push_back(RevMonth { key, { { QStringLiteral("pro.monthly"), 10.0 * month } }, 10.0 * month });
        }
        MonthChart chart;
        chart.setInput({ data, payingPlans(data.plans), planColors(data.plans) });
        chart.resize(360, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        MonthBars *bars = chart.bars();
        MonthDescription *block = chart.descriptionBlock();
        QTRY_VERIFY(block->height() > 0);
        const int lineHeight = QFontMetrics(chart.line()->font()).height();

        // No pointer: the last month, one short line, in a block two lines high.
        QVERIFY2(chart.description().startsWith(QStringLiteral("Dec 2026: ")), qPrintable(chart.description()));
        // Taken while no pointer is over the chart. The block must already have room for
        // February's two lines, or the card would jump when that month is hovered.
        const int height = block->height();
        QVERIFY2(height >= 2 * lineHeight, qPrintable(QString::number(height)));
        // The label itself is shorter than the block, so the reserved height comes from the block
        // and not from the text now shown.
        QVERIFY(chart.line()->height() < height);
        const int chartHeight = chart.sizeHint().height();

        // Kept fractional, since rounding would add up over eleven bands. With bars 360 wide, a
        // band is 312 / 11, about 28.36, so February is hovered at 48 + 14 = 62 and March at 48 +
        // 42 = 90.
        const qreal band = (bars->width() - 48.0) / qreal(data.months.size());
        QTest::mouseMove(bars, QPoint(48 + int(band / 2), bars->height() / 2));
        QTRY_COMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-02")));
        QCOMPARE(chart.line()->height(), height); // the long line fills the block
        QCOMPARE(block->height(), height);
        QCOMPARE(chart.sizeHint().height(), chartHeight);
        QTest::mouseMove(bars, QPoint(48 + int(band * 1.5), bars->height() / 2));
        QTRY_COMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-03")));
        QCOMPARE(block->height(), height);
        QCOMPARE(chart.sizeHint().height(), chartHeight);

        // Eleven months in 312 points: a label every few months, the first one with its year.
        const std::vector<std::size_t> marks = monthAxisMarks(data.months.size(), QFontMetricsF(uiFont(10)).horizontalAdvance(QStringLiteral("Feb 2026")) + 8, band);
        // The marks are indices into the months. A label as wide as "Feb 2026" plus 8 does not fit
        // one band, so some months must go unlabelled, while index 0 keeps its label.
        QVERIFY(marks.size() < data.months.size());
        QCOMPARE(marks.front(), 0u);
    }

    void picksApplyAtOnceWhileTheBlockFades()
    {
        PageFixture p;
        p.fake.on("GET", revenuePath("a1"), FakeReply::json(body(revenuePayload())));
        RevenueSection &page = p.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY(p.contentShown());
        NewPayingSection *section = page.content()->newPaying();
        QTRY_VERIFY(section->isVisible());
        section->card(Facet::how)->clickRow(QStringLiteral("App Store search"));
        // Compared without waiting: the pick takes effect inside clickRow(), and the fade only
        // covers the change on screen.
        QCOMPARE(section->chipTexts(), QStringList { QStringLiteral("App Store search") });
        QVERIFY(crossFadeLayer(section));
        // A second pick mid-fade lands where it should, and the fade leaves.
        section->clearPicks();
        QVERIFY(section->picks().isEmpty());
        QVERIFY(section->chipTexts().isEmpty());
        QTRY_VERIFY(!crossFadeLayer(section));
        // Checked again once the fade layer is gone, to show that the end of the fade does not
        // bring the earlier pick back.
        QVERIFY(section->picks().isEmpty());
    }

    void thousandsOfCustomersShowAll()
    {
        TableCard card(QStringLiteral("Customers"), customerColumns(), true, 6);
        std::vector<RevCustomer> customers(5000, decodeJson<RevCustomer>(QJsonValue(revenueCustomer())).value());
        int built = 0;
        // The card passes in how many rows it wants, so rows outside the limit are not built. It
        // has to call this again when all are shown, so customers and built, captured by
        // reference, must outlive its use of the callback.
        card.setContent(customers.size(), [&](std::size_t limit) {
            built = int(limit);
            return customerRows(shownRows(customers, false, limit), {});
        });
        // Of 5000 customers only 10 rows are built while the list is collapsed; the button's total
        // comes from the count passed in, not from the rows.
        QCOMPARE(built, 10);
        QCOMPARE(card.showAllButton()->total(), 5000);
        QVERIFY(card.showAllButton()->isVisibleTo(&card));
        card.setShowsAll(true);
        QCOMPARE(card.table()->rows().size(), 5000u);
        QVERIFY(card.showAllButton()->isChecked());
        // The height is read after all rows are shown, so the window is sized for the full list.
        // Waiting for exposure then fails if showing 5000 rows takes longer than the wait allows.
        card.resize(900, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc code has to be included here, after the
// class definition.
VELMORA_TEST_MAIN(tst_RevenueSection)
#include "tst_RevenueSection.moc"
