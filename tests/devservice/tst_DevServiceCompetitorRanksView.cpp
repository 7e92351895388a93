/*
 * Checks that a competitor's Rankings page shows that competitor's ranks on the searches of the
 * own app it competes with. The first three tests ask the service for the "rankings" and "compare"
 * views and decode them with the client's types, taking the service's own demo account as the
 * expected result. The last goes through the whole client: a store loads the apps, the page
 * registry builds the page, its loader fetches the data, and the grid's rows and scrolling are
 * checked before a picture is saved.
 */
#include "DemoClient.h"
#include "pages/PageRegistry.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsData.h"
#include "pages/rankings/RankingsSection.h"
#include "pages/shared/ranks/RankCompareData.h"
#include "platform/Json.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/EventLoopWait.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace velmora;
using namespace velmora::rankings;
using namespace velmora::ranks;

namespace competitorranksview {

// ISO dates sort as text in calendar order, so this string can be compared directly with the dates
// in an answer.
QString yesterdayText()
{
    return QDate::currentDate().addDays(-1).toString(Qt::ISODate);
}

// Keeps the account's order and any repeats. Compared with rowTerms, it checks that the table has
// the same searches in the same order, not merely the same set.
QStringList searchTerms(const QList<dev::DemoKeyword> &keywords)
{
    QStringList terms;
    for (const dev::DemoKeyword &keyword : keywords)
        terms.append(keyword.term);
    return terms;
}

QStringList rowTerms(const RankingsData &data)
{
    QStringList terms;
    for (const RankingsData::Row &row : data.rows)
        terms.append(row.term);
    return terms;
}

// A date can be present with no rank, so having rows and dates is not enough: at least one cell
// must hold a rank. This tells a filled table from one that lists the searches with nothing beside
// them.
bool ranksSomewhere(const RankingsData &data)
{
    return std::any_of(data.rows.cbegin(), data.rows.cend(), [](const RankingsData::Row &row) {
        return std::any_of(row.ranksByDate.cbegin(), row.ranksByDate.cend(), [](const std::optional<qint64> &rank) { return rank.has_value(); });
    });
}

} // namespace competitorranksview

using namespace competitorranksview;

// A competitor's Rankings page asks the "rankings" and "compare" views with the competitor's id: the
// service answers with the competitor's ranks on the searches of the own app it competes with.
class TestDevServiceCompetitorRanksView : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a query and the fewest date columns its answer may have: 30 days, 13 weeks or
    // 12 months. More columns are accepted.
    void competitorRanksOnOwnSearches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("minColumns");
        QTest::newRow("days") << QStringLiteral("window=30d") << 30;
        QTest::newRow("weeks") << QStringLiteral("group=week") << 13;
        QTest::newRow("months") << QStringLiteral("group=month") << 12;
    }
    void competitorRanksOnOwnSearches()
    {
        QFETCH(QString, query);
        QFETCH(int, minColumns);
        test::DemoClient demo;
        const dev::DemoAccount account = demo.service.account();
        // Counted so that an account without competitors fails at the end instead of passing with
        // the loop's checks never reached.
        qsizetype competitors = 0;
        for (const dev::TrackedDemoApp &rival : account.apps) {
            if (!rival.competitor)
                continue;
            ++competitors;
            // The expected searches belong to the own app, found through competesWith. They must
            // not be empty, or the comparison of terms below could succeed with an empty table.
            const QList<dev::DemoKeyword> searches = account.keywordsOf(rival.competesWith);
            QVERIFY(!searches.isEmpty());
            const auto data = decodeJson<RankingsData>(demo.view(rival.id, QStringLiteral("rankings"), query).body);
            // The message may be built even when the check passes, and error() may be read only
            // when decoding failed, hence the condition.
            QVERIFY2(data, qPrintable(data ? QString() : data.error().text()));
            QCOMPARE(rowTerms(*data), searchTerms(searches));
            QVERIFY2(ranksSomewhere(*data), qPrintable(rival.app.name));
            QVERIFY(data->dates.size() >= minColumns);
            QVERIFY(data->dates.last() <= yesterdayText());
            // Nothing to star, no rival of a rival, no posts of someone else's.
            for (const RankingsData::Row &row : data->rows)
                QVERIFY(!row.isStarred());
            // A missing list and an empty one are both accepted as nothing to show.
            QVERIFY(!data->competitors || data->competitors->isEmpty());
            QVERIFY(!data->postsByDate || data->postsByDate->isEmpty());
            QVERIFY(data->compare);
            // The comparison must count each of the own app's searches, including those where the
            // competitor has no rank.
            QCOMPARE(data->compare->moves.compared, qint64(searches.size()));
        }
        QVERIFY(competitors > 0);
    }

    // The competitor's own page shows the same ranks as the head-to-head on its own app's page.
    void sameRanksAsHeadToHead()
    {
        test::DemoClient demo;
        const dev::DemoAccount account = demo.service.account();
        const auto rival = std::find_if(account.apps.cbegin(), account.apps.cend(), [](const dev::TrackedDemoApp &a) { return a.competitor; });
        QVERIFY(rival != account.apps.cend());
        const QString window = QStringLiteral("window=30d");
        const auto theirs = decodeJson<RankingsData>(demo.view(rival->id, QStringLiteral("rankings"), window).body);
        // Asks for the same ranks from the other side: the own app's view with "&competitor=" and
        // the rival's id added to the same 30-day window.
        const auto duel = decodeJson<RankingsData>(
            demo.view(rival->competesWith, QStringLiteral("rankings"), window + QStringLiteral("&competitor=") + rival->id).body);
        QVERIFY(theirs && duel);
        // Equal dates and row counts come first, because the loop below uses one index for both
        // tables and the dates of one to read the other.
        QCOMPARE(theirs->dates, duel->dates);
        QCOMPARE(theirs->rows.size(), duel->rows.size());
        for (qsizetype i = 0; i < theirs->rows.size(); ++i) {
            const RankingsData::Row &mine = duel->rows.at(i);
            QCOMPARE(theirs->rows.at(i).keywordId, mine.keywordId);
            // The competitor's ranks are optional in a row and must be there before they are read.
            // A date missing from either side reads as no rank, so it equals an explicit empty
            // rank on the other.
            QVERIFY(mine.competitorRanksByDate);
            for (const QString &date : theirs->dates)
                QCOMPARE(theirs->rows.at(i).ranksByDate.value(date), mine.competitorRanksByDate->value(date));
        }
    }

    void compareCountsOwnSearches()
    {
        test::DemoClient demo;
        const dev::DemoAccount account = demo.service.account();
        for (const dev::TrackedDemoApp &rival : account.apps) {
            if (!rival.competitor)
                continue;
            const auto compare = decodeJson<RankCompareData>(demo.view(rival.id, QStringLiteral("compare"), QStringLiteral("against=month")).body);
            QVERIFY2(compare, qPrintable(compare ? QString() : compare.error().text()));
            QCOMPARE(compare->against->key, QStringLiteral("month"));
            // One entry is expected for each of the own app's searches, whichever competitor is
            // asked about.
            QCOMPARE(compare->ranks->size(), account.keywordsOf(rival.competesWith).size());
        }
    }

    // "Their ranks" on the Competitors page opens the competitor's Rankings page: in the demo its
    // table lists the own app's searches with the competitor's ranks.
    void competitorPageShowsRows_data() { test::addAppearanceRows(); }
    void competitorPageShowsRows()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        // Set before the page is made, so that numbers and dates in the picture do not follow the
        // machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dev::DevService service { 0 };
        QTemporaryDir data;
        const std::unique_ptr<MainStore> store =
            test::makeTestStore(service.server().url(), data.path(), { .token = QStringLiteral("dev-token-demo"), .runningTests = true });
        // The store's app lists are filled by this load; asking for the first own app before it
        // finishes would find none.
        QVERIFY(test::waitFor(store->loadApps(false), 60000));
        const QString owner = store->ownApps().first().id;
        const QList<TrackedApp> rivals = store->competitors(owner);
        QVERIFY(!rivals.isEmpty());

        PageContext context;
        context.store = store.get();
        PageTarget target;
        target.section = AppSection::rankings;
        // Takes the first rival as a list of one, since a target holds a list of apps. The
        // competitor flag goes with it, while the feed below still carries the own apps.
        target.apps = rivals.mid(0, 1);
        target.competitor = true;
        PageFeed feed;
        feed.period = OverviewPeriod::month;
        feed.ownApps = store->ownApps();
        feed.generation = store->generation();
        std::unique_ptr<Page> page(makePage(context, target, feed));
        // The registry returns a plain Page; the cast proves that the rankings section was chosen
        // and gives access to its loader.
        auto *rankingsPage = qobject_cast<RankingsSection *>(page.get());
        QVERIFY(rankingsPage && rankingsPage->loader());
        page->resize(1180, 900);
        page->show();
        // The loader's state comes first, then the content widget and its grid. The retrying
        // checks keep the event loop running, so widgets that are built after the state changes
        // still count.
        QVERIFY(QTest::qWaitFor([&] { return rankingsPage->loader()->state() == RemoteLoader::State::Content; }, 60000));
        QTRY_COMPARE(page->findChildren<RankingsContent *>().size(), 1);
        QTRY_VERIFY(page->findChild<RankingsContent *>()->grid());
        // These are the rows the grid was given to draw, so the check covers the path through the
        // client and not just the service's answer.
        const QList<RankingsData::Row> rows = page->findChild<RankingsContent *>()->grid()->input().rows;
        QVERIFY(!rows.isEmpty());
        QStringList ownIds;
        for (const dev::DemoKeyword &keyword : service.account().keywordsOf(owner))
            ownIds.append(keyword.id);
        for (const RankingsData::Row &row : rows)
            QVERIFY2(ownIds.contains(row.keywordId), qPrintable(row.term));
        // A month of days scrolls: the scroll bar sits under the rows, not over the last one.
        const PivotGrid *grid = page->findChild<RankingsContent *>()->grid();
        // With the bar visible, the viewport must still be as tall as the rows. The bar's height
        // therefore comes on top of it and covers no row.
        QTRY_VERIFY(grid->dateArea()->horizontalScrollBar()->isVisible());
        QTRY_COMPARE(grid->dateArea()->viewport()->height(), grid->gridHeight());
        QCOMPARE(grid->dateArea()->height(), grid->height() - 2);
        QTest::qWait(200);
        // Grows the page to its full content for the picture but never below 900: a hint of 1100
        // gives 1100, one of 700 leaves 900.
        page->resize(1180, std::max(900, page->sizeHint().height()));
        test::saveToGallery(*page, QStringLiteral("rankings-demo-competitor") + suffix);
    }
};

VELMORA_TEST_MAIN(TestDevServiceCompetitorRanksView)
#include "tst_DevServiceCompetitorRanksView.moc"
