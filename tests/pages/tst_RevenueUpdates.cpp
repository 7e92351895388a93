/*
 * Loads the revenue and churn pages from a fake server and checks that fresh data is drawn into
 * the widgets already on screen, so that what the user picked outlives a refresh or a change of
 * period. The two long page tests serve a payload, act through the widgets, take a census of the
 * widget tree, serve a changed payload and look at what was born or gone since. The payload
 * builders change only a few values, so a difference on screen can be traced to its cause. A
 * census is worth something only once fades and deferred deletes are over, hence the settling
 * before it.
 */
#include "design/AppViews.h"
#include "design/CrossFade.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/revenue/RevenueContent.h"
#include "pages/revenue/RevenueSection.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/MonthChart.h"
#include "pages/shared/paying/NewPayingSection.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueLoader.h"
#include "pages/shared/paying/RevenueTrendCard.h"
#include "pages/shared/paying/TallyCard.h"
#include "pages/subscribers/ChurnContent.h"
#include "pages/subscribers/ChurnSection.h"
#include "store/LoadingState.h"
#include "store/RemoteLoader.h"
#include "RevenueFixture.h"
#include "support/EventLoopWait.h"
#include "support/FixtureLoader.h"
#include "support/FakeServer.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QMutex>
#include <QTest>

using namespace velmora;
using namespace velmora::paying;
using namespace velmora::revenue;
using namespace velmora::test;

namespace {

QByteArray updatesPath(const char *appId)
{
    // The same string registers the route, counts the requests and looks up their query, so all of
    // them have to come from here. `a1` gives `/api/v1/mac/apps/a1/revenue`.
    return QByteArray("/api/v1/mac/apps/") + appId + "/revenue";
}

QByteArray updatesBody(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// `count` customers, the last one from `lastCountry`.
QJsonObject withCustomers(QJsonObject payload, int count, const QString &lastCountry = QStringLiteral("de"))
{
    QJsonArray customers;
    for (int i = 0; i < count; ++i) {
        QJsonObject customer = revenueCustomer();
        // Two payloads with the same count and different countries differ in this one customer:
        // with 12, only index 11 changes. A count of 0 leaves an empty array.
        if (i == count - 1)
            customer.insert(QStringLiteral("country"), lastCountry);
        customers.append(customer);
    }
    payload.insert(QStringLiteral("customers"), customers);
    return payload;
}

QJsonObject withChurned(QJsonObject payload, int count, const QString &lastCountry)
{
    // QJsonObject hands out copies, so `range` is edited on its own and has to be inserted back
    // below, or the payload would keep its old list.
    QJsonObject range = payload.value(QStringLiteral("range")).toObject();
    QJsonArray churned;
    for (int i = 0; i < count; ++i) {
        // Every person is a clone of the first one in the payload, which therefore needs at least
        // one entry in `range.churned`.
        QJsonObject person = range.value(QStringLiteral("churned")).toArray().first().toObject();
        if (i == count - 1)
            person.insert(QStringLiteral("country"), lastCountry);
        churned.append(person);
    }
    range.insert(QStringLiteral("churned"), churned);
    payload.insert(QStringLiteral("range"), range);
    return payload;
}

// The flags of a table's rows, in order.
QStringList flagsOf(const TableCard *card)
{
    // Cells without a flag are skipped, so positions here need not match row numbers. The tests
    // compare the list before and after an answer to see that it was drawn, and that works only if
    // the changed row is among the table's rows.
    QStringList flags;
    for (const TableRow &row : card->table()->rows()) {
        for (const TableCell &cell : row) {
            if (!cell.flag.isEmpty())
                flags << cell.flag;
        }
    }
    return flags;
}

// Only the census names that lie under a block with one of these keys.
QStringList outside(const QStringList &names, const QStringList &keys)
{
    QStringList rest;
    for (const QString &name : names) {
        // A name is dropped when a key is a whole step of its path, and kept otherwise, so an
        // empty result means that every name lies in one of the listed blocks. For the key
        // `giveaways`, `page#giveaways/label` and `page#giveaways` are dropped while
        // `page#giveaways2` is kept.
        const bool under = std::any_of(keys.begin(), keys.end(), [&](const QString &key) {
            return name.contains(QLatin1Char('#') + key + QLatin1Char('/')) || name.endsWith(QLatin1Char('#') + key);
        });
        if (!under)
            rest << name;
    }
    return rest;
}

// Matches the whole text and returns null when no chip has it. The callers use the result at once,
// so the app must be tracked under exactly that name.
RDFilterChip *chipNamed(AppFilterChips *chips, const QString &text)
{
    for (RDFilterChip *chip : chips->findChildren<RDFilterChip *>()) {
        if (chip->text() == text)
            return chip;
    }
    return nullptr;
}

// What the fake service answers for the revenue view, changed by the test as it goes.
struct RevenueAnswer
{
    // Guards `bytes`, which the test writes in answerWith() and the reply handlers read.
    QMutex mutex;
    QByteArray bytes;
};

struct UpdatesFixture : PageStoreFake
{
    // Shared with the reply handlers, which hold their own reference, so the answer lives as long
    // as the last handler that reads it.
    std::shared_ptr<RevenueAnswer> answer = std::make_shared<RevenueAnswer>();

    void answerWith(const QList<QByteArray> &paths, const QByteArray &bytes)
    {
        // The lock covers both the registration and the write below, so a handler that runs early
        // waits and never sees the empty bytes.
        QMutexLocker lock(&answer->mutex);
        // Routes are registered only while no answer has been set. Later calls just swap the bytes
        // and ignore `paths`, so the first call must name every path the test needs and bring a
        // body that isn't empty.
        if (answer->bytes.isEmpty()) {
            for (const QByteArray &path : paths) {
                fake.on("GET", path, [held = answer](const RecordedRequest &) {
                    QMutexLocker hold(&held->mutex);
                    return FakeReply::json(held->bytes);
                });
            }
        }
        answer->bytes = bytes;
    }

    // Building and showing the page is enough to start its load, so the answers have to be
    // registered before this is called. The tests then only wait for the loader to reach Content.
    template<class P>
    P &make(AppSection section, const QList<TrackedApp> &apps)
    {
        PageFeed feed;
        show(new P(pageContext(), target(section, apps), feed));
        return shown<P>();
    }

    // Answers every app with `bytes` from now on and refreshes the store; `drawn` tells when the answer
    // is on screen.
    void serve(const QList<QByteArray> &paths, const QByteArray &bytes, const std::function<bool()> &drawn)
    {
        // Counted before the refresh, so the check below proves that this refresh sent exactly one
        // more request. Only the last path is counted.
        const int before = fake.count("GET", paths.last());
        answerWith(paths, bytes);
        QVERIFY(waitFor(store->refresh()));
        QTRY_COMPARE(fake.count("GET", paths.last()), before + 1);
        // The request is counted before its answer reaches the widgets, so the count alone would
        // be too early. `drawn` must be false for the old data and turn true with the new, or the
        // wait ends at once.
        QTRY_VERIFY(drawn());
        settle();
    }

    static void settle()
    {
        // The general pass comes first because the work it delivers may release widgets. Deferred
        // deletes need a pass that names them, as the general one can leave them queued, and a
        // widget waiting for its deletion would still be found in the tree.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Qt Test runs the private slots and pairs each with the `_data` slot of the same name. Every test
// builds its own fixture or chart, so they share nothing but the default locale.
class tst_RevenueUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so that texts formatted by locale don't depend on
    // the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void revenueKeepsWhatTheUserLeft_data()
    {
        QTest::addColumn<int>("apps");
        QTest::newRow("one app") << 1;
        QTest::newRow("two apps, a chip picked") << 2;
    }

    // A: twelve customers and a giveaway. The user picks the flow tile, a channel in the new paying
    // customers, the monthly list of the mix, shows every customer and (two apps) picks the second app.
    // A with one customer from elsewhere makes and removes nothing (A in the same bytes is not presented
    // at all: the loader's tests show that); B, without the giveaway
    // and with a thirteenth customer, takes away the giveaways card alone, and every pick stays.
    void revenueKeepsWhatTheUserLeft()
    {
        QFETCH(int, apps);
        UpdatesFixture f;
        QList<QByteArray> paths { updatesPath("a1") };
        QList<TrackedApp> tracked { trackedApp("a1", "Focus") };
        if (apps == 2) {
            paths << updatesPath("a2");
            tracked << trackedApp("a2", "Notes");
        }
        const QJsonObject a = withCustomers(revenuePayload(), 12);
        f.answerWith(paths, updatesBody(a));
        auto &page = f.make<RevenueSection>(AppSection::revenue, tracked);
        const RemoteLoader *loader = page.loader()->remote();
        QTRY_COMPARE(loader->state(), RemoteLoader::State::Content);
        UpdatesFixture::settle();
        RevenueContent *content = page.content();
        QTRY_VERIFY(content->customersCard() && content->customersCard()->isVisible());
        // Looks the tile up by id, so its place in the row doesn't matter. The cast gives both
        // returns the same type, which a lambda with a deduced return type needs.
        const auto flowTile = [](RevenueTrendCard *card) {
            for (GrowthTileView *view : card->tiles()->views()) {
                if (view->tile().id == QLatin1String("flow"))
                    return view;
            }
            return static_cast<GrowthTileView *>(nullptr);
        };

        // What the user does, through the widgets.
        RevenueTrendCard *trend = content->trendCard();
        // The pick is compared right after the signal with no wait, so the card has to take it
        // synchronously.
        emit flowTile(trend)->clicked();
        const GrowthTimeChart *chart = trend->chart();
        QCOMPARE(trend->picked(), QStringLiteral("flow"));
        NewPayingSection *newPaying = content->newPaying();
        newPaying->card(Facet::how)->clickRow(QStringLiteral("App Store search"));
        paying::CustomerMixSection *mix = content->customerMix();
        for (paying::MixKindTile *tile : mix->tiles()) {
            if (tile->kind() == CustomerKind::monthly)
                tile->click();
        }
        QTRY_VERIFY(mix->pickedList());
        // Kept as a pointer to compare later: a list rebuilt with the same rows would still fail
        // the test.
        QWidget *openList = mix->pickedList();
        TableCard *customers = content->customersCard();
        customers->showAllButton()->click();
        if (apps == 2) {
            // The chip is found by the app's name, while the filter it sets holds the app's id,
            // `a2`.
            chipNamed(content->appChips(), QStringLiteral("Notes"))->click();
            UpdatesFixture::settle();
            QCOMPARE(page.viewState().appFilter, std::optional<QString>(QStringLiteral("a2")));
        }
        QCOMPARE(customers->table()->rows().size(), 12u);
        // A running cross-fade has a layer of its own in the tree. If the census included it, its
        // end would be reported as a widget that went away.
        QTRY_VERIFY(!crossFadeLayer(mix) && !crossFadeLayer(newPaying));
        UpdatesFixture::settle();

        WidgetCensus same(&page);
        const QStringList flagsBefore = flagsOf(customers);
        // Only the twelfth customer changes, from `de` to `fr`. The row count stays 12, so the
        // flags are what tells that the answer has been drawn.
        f.serve(paths, updatesBody(withCustomers(revenuePayload(), 12, QStringLiteral("fr"))),
                [&] { return flagsOf(customers) != flagsBefore; });
        // A changed customer is drawn into the same table.
        QCOMPARE(same.gone().join(QLatin1Char('\n')), QString());
        QCOMPARE(same.born().join(QLatin1Char('\n')), QString());

        // Compared with the last answer, the twelfth customer gets the fixture's own country back,
        // a thirteenth from `fr` follows, and the giveaways are empty. Here the row count going
        // from 12 to 13 shows that the answer is drawn.
        QJsonObject b = withCustomers(revenuePayload(), 13, QStringLiteral("fr"));
        b.insert(QStringLiteral("giveaways"), QJsonArray {});
        // A new census, so this step is measured from the state the previous one left.
        WidgetCensus changed(&page);
        f.serve(paths, updatesBody(b), [&] { return customers->table()->rows().size() == 13u; });
        QVERIFY(!content->block(QStringLiteral("giveaways")));
        // outside() also returns nothing for an empty list, so the check below means something
        // only when at least one widget has gone.
        QVERIFY(!changed.gone().isEmpty());
        QCOMPARE(outside(changed.gone(), { QStringLiteral("giveaways") }).join(QLatin1Char('\n')), QString());
        // Nothing may be born although the table has one more row, so a row must not bring a
        // widget of its own.
        QCOMPARE(changed.born().join(QLatin1Char('\n')), QString());

        // What the user left, on the widgets they see.
        QCOMPARE(content->trendCard(), trend);
        QVERIFY(flowTile(trend)->isOn());
        QCOMPARE(trend->chart()->input().series.size(), 2);
        QCOMPARE(newPaying->chipTexts(), QStringList { QStringLiteral("App Store search") });
        QCOMPARE(newPaying->card(Facet::how)->shownLabels().first(), QStringLiteral("App Store search"));
        QCOMPARE(mix->pickedList(), openList);
        QVERIFY(openList->isVisible());
        QCOMPARE(content->customersCard(), customers);
        QVERIFY(customers->showAllButton()->isChecked());
        QCOMPARE(customers->table()->rows().size(), 13u);
        if (apps == 2) {
            QVERIFY(chipNamed(content->appChips(), QStringLiteral("Notes"))->isOn());
            QVERIFY(!chipNamed(content->appChips(), QStringLiteral("All apps"))->isOn());
        }

        // Another period keeps the page on screen while it loads, then draws it into the same blocks.
        page.setPeriod(OverviewPeriod::year);
        // Read without waiting: setPeriod() must start the load before it returns, and Refreshing
        // rather than a first load is what keeps the old content up.
        QCOMPARE(loader->state(), RemoteLoader::State::Refreshing);
        QVERIFY(content->isVisible());
        QVERIFY(!page.findChild<LoadingState *>() || !page.findChild<LoadingState *>()->isVisible());
        // The fake server gives the same bytes whatever the query says, so the query is checked
        // here, and the period is the only thing that differs in the new input.
        QTRY_COMPARE(f.fake.requests("GET", paths.last()).last().query, QByteArray("period=year"));
        QTRY_COMPARE(loader->state(), RemoteLoader::State::Content);
        UpdatesFixture::settle();
        QCOMPARE(content->input().period, OverviewPeriod::year);
        QCOMPARE(content->trendCard(), trend);
        QCOMPARE(trend->picked(), QStringLiteral("flow"));
        QCOMPARE(content->customersCard(), customers);
        QVERIFY(customers->showsAll());
        QCOMPARE(trend->chart(), chart);
    }

    // The months chart under the pointer, fed plans that change: a plan that leaves takes its legend
    // entry alone, a renamed one is written into its entry, and the month under the pointer stays.
    void theMonthChartKeepsItsLegendEntries_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the last plan leaves") << "leaves";
        QTest::newRow("a plan is renamed") << "renamed";
    }

    void theMonthChartKeepsItsLegendEntries()
    {
        QFETCH(QString, change);
        const RevenueData a = loadFixture<RevenueData>(QJsonValue(revenuePayload()));
        // The cases below rely on this order: the first plan, `pro.monthly`, is renamed and the
        // last, `lifetime`, is removed.
        QCOMPARE(a.plans.size(), 2u);
        MonthChart chart;
        chart.resize(800, 320);
        chart.setInput({ a, payingPlans(a.plans), planColors(a.plans) });
        chart.show();
        // The bars need their real size before a pointer position can be worked out from their
        // width.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // A QPointer turns null when its widget is deleted, so an entry that was thrown away and
        // rebuilt can't pass for the old one in the comparisons below.
        const QPointer<QWidget> monthly = chart.legendEntry(QStringLiteral("pro.monthly"));
        const QPointer<QWidget> lifetime = chart.legendEntry(QStringLiteral("lifetime"));
        QVERIFY(monthly && lifetime);
        MonthBars *bars = chart.bars();
        // With this fixture's months, a point 30% across the bars falls on 2026-02.
        const QPointF first(bars->width() * 0.3, bars->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, first, bars->mapToGlobal(first), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bars, &move);
        QCOMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-02")));

        RevenueData b = a;
        if (change == QStringLiteral("leaves"))
            b.plans.pop_back();
        else
            b.plans.front().name = QStringLiteral("Pro");
        WidgetCensus census(&chart);
        QStringList leaving;
        if (change == QStringLiteral("leaves")) {
            // The paths are taken before the new input, while the entry and its children still
            // exist. The children are listed too, because the census reports each widget that
            // goes.
            leaving << census.pathOf(lifetime);
            for (const QWidget *held : lifetime->findChildren<QWidget *>())
                leaving << census.pathOf(held);
        }
        chart.setInput({ b, payingPlans(b.plans), planColors(b.plans) });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.born(), QStringList());
        QStringList gone = census.gone();
        // Both lists are sorted since the order in which the census reports widgets is not part of
        // the check.
        gone.sort();
        leaving.sort();
        QCOMPARE(gone, leaving);
        QCOMPARE(chart.legendEntry(QStringLiteral("pro.monthly")), monthly.data());
        QCOMPARE(chart.legendEntry(QStringLiteral("lifetime")), change == QStringLiteral("leaves") ? nullptr : lifetime.data());
        QStringList texts;
        for (const TextLabel *label : monthly->findChildren<TextLabel *>())
            texts << label->text();
        QCOMPARE(texts, QStringList { change == QStringLiteral("leaves") ? QStringLiteral("Pro Monthly") : QStringLiteral("Pro") });
        // No second mouse event was sent, so the hover has to survive the new input by itself.
        QCOMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-02")));
    }

    // A filter naming an app the page no longer shows reads as all apps, and comes back with the app.
    void aFilterForAnAppThatLeftReadsAsAll()
    {
        UpdatesFixture f;
        f.fake.on("GET", updatesPath("a1"), FakeReply::json(updatesBody(revenuePayload())));
        f.fake.on("GET", updatesPath("a2"), FakeReply::json(updatesBody(revenuePayload())));
        auto &page = f.make<RevenueSection>(AppSection::revenue, { trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY(page.content()->appChips());
        // No tracked app has this id. Both the content's input and the chips must fall back to no
        // filter, not to an empty page.
        page.setAppFilter(QStringLiteral("gone"));
        UpdatesFixture::settle();
        QCOMPARE(page.content()->input().appFilter, std::nullopt);
        QCOMPARE(page.content()->appChips()->picked(), std::nullopt);
        page.setAppFilter(QStringLiteral("a2"));
        UpdatesFixture::settle();
        QCOMPARE(page.content()->appChips()->picked(), std::optional<QString>(QStringLiteral("a2")));
    }

    // Churn: the "Who stopped" list shows everyone; a changed person is drawn into the same list, and
    // another period keeps the page on screen.
    void churnKeepsWhatTheUserLeft()
    {
        UpdatesFixture f;
        const QJsonObject a = withChurned(revenuePayload(), 12, QStringLiteral("us"));
        f.answerWith({ updatesPath("a1") }, updatesBody(a));
        auto &page = f.make<subscribers::ChurnSection>(AppSection::churn, { trackedApp("a1", "Focus") });
        const RemoteLoader *loader = page.loader()->remote();
        QTRY_COMPARE(loader->state(), RemoteLoader::State::Content);
        UpdatesFixture::settle();
        TableCard *whoStopped = page.content()->whoStopped();
        QVERIFY(whoStopped);
        // The list starts with 10 of its 12 people. The one that changes is the twelfth, so
        // everyone has to be shown before the flags can reveal the change.
        QCOMPARE(whoStopped->table()->rows().size(), 10u);
        whoStopped->showAllButton()->click();
        QCOMPARE(whoStopped->table()->rows().size(), 12u);

        WidgetCensus census(&page);
        const QStringList flagsBefore = flagsOf(whoStopped);
        f.serve({ updatesPath("a1") }, updatesBody(withChurned(revenuePayload(), 12, QStringLiteral("de"))),
                [&] { return flagsOf(whoStopped) != flagsBefore; });
        QCOMPARE(census.gone().join(QLatin1Char('\n')), QString());
        QCOMPARE(census.born().join(QLatin1Char('\n')), QString());
        QCOMPARE(page.content()->whoStopped(), whoStopped);
        QVERIFY(whoStopped->showAllButton()->isChecked());
        QCOMPARE(whoStopped->table()->rows().size(), 12u);

        // The same check as for revenue: Refreshing at once, the content still visible, and the
        // same table with its choice to show everyone once the week is loaded.
        page.setPeriod(OverviewPeriod::week);
        QCOMPARE(loader->state(), RemoteLoader::State::Refreshing);
        QVERIFY(page.content()->isVisible());
        QTRY_COMPARE(loader->state(), RemoteLoader::State::Content);
        UpdatesFixture::settle();
        QCOMPARE(page.content()->whoStopped(), whoStopped);
        QVERIFY(whoStopped->showsAll());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated `.moc` included after the class, as
// on the next line.
VELMORA_TEST_MAIN(tst_RevenueUpdates)
#include "tst_RevenueUpdates.moc"
