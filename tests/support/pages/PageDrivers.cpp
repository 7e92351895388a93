/*
 * Describes how a test drives the application's pages: a user action with a probe that checks it
 * is still in effect, an edit to the JSON answer a page reads, and the widgets that should go
 * because of that edit. makeDrivers() builds the list and pageDrivers() keeps it for the life of
 * the process. Some lambdas share state through shared_ptrs, filled by act for change, or by
 * change for leaving and the probe. The steps therefore run as act, change, leaving, with leaving
 * called while the page still shows the old answer.
 */
#include "support/pages/PageDrivers.h"

#include "support/TestShard.h"

#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/DataSourcesFooter.h"
#include "design/InsightCard.h"
#include "design/PaintedTargets.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABTestsSection.h"
#include "pages/abtests/ABZoomView.h"
#include "pages/abtests/ShotImage.h"
#include "pages/allappsoverview/AllAppsOverviewBody.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "pages/appoverview/AppOverviewBody.h"
#include "pages/appoverview/AppOverviewSection.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/AppRivalsBlock.h"
#include "pages/competitors/CompetitorsSection.h"
#include "pages/competitors/HeadToHeadCard.h"
#include "pages/competitors/RivalMenu.h"
#include "pages/downloads/DownloadsContent.h"
#include "pages/downloads/DownloadsSection.h"
#include "pages/keywords/CountriesBody.h"
#include "pages/keywords/CountriesSection.h"
#include "pages/keywords/CountryGridCard.h"
#include "pages/listing/FieldCard.h"
#include "pages/listing/MetadataContent.h"
#include "pages/listing/MetadataSection.h"
#include "pages/listing/WordingPage.h"
#include "pages/listing/WordingSection.h"
#include "pages/opportunities/KeywordRow.h"
#include "pages/opportunities/OpportunitiesBody.h"
#include "pages/opportunities/OpportunitiesSection.h"
#include "pages/posts/PostsList.h"
#include "pages/posts/PostsPage.h"
#include "pages/posts/PostsSection.h"
#include "pages/rankings/AddSearchField.h"
#include "pages/rankings/PivotGrid.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsSection.h"
#include "pages/ratings/ByCountry.h"
#include "pages/ratings/RatingsArrivalsRow.h"
#include "pages/ratings/RatingsContent.h"
#include "pages/ratings/RatingsSection.h"
#include "pages/ratings/ReviewRow.h"
#include "pages/ratings/Reviews.h"
#include "pages/recommendations/ListingAllApps.h"
#include "pages/recommendations/OptionCard.h"
#include "pages/recommendations/RecommendationsContent.h"
#include "pages/recommendations/RecommendationsSection.h"
#include "pages/releases/ReleasePage.h"
#include "pages/releases/ReleasesAllApps.h"
#include "pages/releases/ReleasesSection.h"
#include "pages/releases/VersionStrip.h"
#include "pages/revenue/RevenueContent.h"
#include "pages/revenue/RevenueSection.h"
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/MonthChart.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "pages/stages/StageBlocks.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewBody.h"
#include "pages/stages/StageOverviewPage.h"
#include "pages/subscribers/ChurnContent.h"
#include "pages/subscribers/ChurnSection.h"
#include "pages/top10/ColumnHeader.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Page.h"
#include "pages/top10/Top10Section.h"
#include "pages/usage/EffectsCard.h"
#include "pages/usage/UsageContent.h"
#include "pages/usage/UsageSection.h"
#include "support/TestShard.h"
#include "support/pages/PayingPicks.h"

#include <QApplication>
#include <algorithm>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace velmora::test {

namespace {

// The cast is unchecked: the caller vouches that the page was made for the section P belongs to. A
// driver whose section and P disagree gets undefined behaviour, not a null it could test for.
template<class P> P &as(Page &page)
{
    return *static_cast<P *>(&page);
}

// An index past the end gives an empty object, because at() yields an undefined value there;
// callers can go on reading keys from it and get defaults.
QJsonObject objectAt(const QJsonArray &array, qsizetype index)
{
    return array.at(index).toObject();
}

// `object[key]`, an array, without its entry at `index`.
void dropEntry(QJsonObject &object, const QString &key, qsizetype index)
{
    // Qt's JSON containers hand out copies, so the array is edited apart and put back with
    // insert(). Without that last step the answer would stay as it was; the nested edits in this
    // file follow the same pattern.
    QJsonArray array = object.value(key).toArray();
    // A negative index counts from the end: -1 on an array of three entries gives 3 - 1 = 2, the
    // last one.
    array.removeAt(index < 0 ? array.size() + index : index);
    object.insert(key, array);
}

// `object[key][index][field]`, a number, moved by `by`.
void moveFigure(QJsonObject &object, const QString &key, qsizetype index, const QString &field, double by)
{
    QJsonArray array = object.value(key).toArray();
    QJsonObject entry = objectAt(array, index);
    // A missing or non-numeric field reads as 0, so the entry then ends up holding `by` itself. A
    // figure of 120 moved by 7 becomes 127.
    entry.insert(field, entry.value(field).toDouble() + by);
    // replace() needs an entry that exists, so the caller must pass an index within the array.
    array.replace(index, entry);
    object.insert(key, array);
}

// The page's first tile row on screen.
GrowthTileRow *shownTiles(Page &page)
{
    // Rows that exist but are hidden, by themselves or through a parent, are passed over. A
    // nullptr tells the caller that there is no row on screen to click.
    for (GrowthTileRow *row : page.findChildren<GrowthTileRow *>()) {
        if (row->isVisible())
            return row;
    }
    return nullptr;
}

// The bar row of one bucket on the insight card of a label; none when the card shows no such bar.
QWidget *churnInsightBar(QWidget *insights, const QString &card, const QString &bucket)
{
    // A null `insights` gives an empty list, so the search falls through to nullptr just as it
    // does for an unknown card or bucket.
    for (InsightCard *shown : insights ? insights->findChildren<InsightCard *>() : QList<InsightCard *>()) {
        if (shown->input().label != card)
            continue;
        for (MiniBarRow *row : shown->findChildren<MiniBarRow *>()) {
            // The row is recognised by the whole text of one of its labels; a bucket name that is
            // merely part of a longer label does not count.
            const QList<TextLabel *> texts = row->findChildren<TextLabel *>();
            if (std::any_of(texts.cbegin(), texts.cend(), [&bucket](const TextLabel *text) { return text->text() == bucket; }))
                return row;
        }
    }
    return nullptr;
}

// The second tile picked: the page shows its metric from then on.
void pickSecondTile(Page &page, PageDriver::Probe &probe)
{
    // `probe` is assigned last, so it stays as it was passed in when one of the checks before it
    // fails.
    GrowthTileRow *tiles = shownTiles(page);
    QVERIFY(tiles);
    QVERIFY(tiles->views().size() >= 2);
    GrowthTileView *second = tiles->views().at(1);
    // The id is noted before the click, so that what the row reports as selected afterwards is
    // compared with the tile that was aimed at.
    const QString metric = second->tile().id;
    QTest::mouseClick(second, Qt::LeftButton);
    QTRY_COMPARE(tiles->selected(), std::optional<QString>(metric));
    probe = [&page, metric] {
        // Posted events go out first, so that the row looked up next reflects them. The row is
        // found anew and its pointer is not compared: a replaced row passes as long as it has the
        // same metric selected.
        QCoreApplication::sendPostedEvents();
        GrowthTileRow *shown = shownTiles(page);
        QVERIFY(shown);
        QCOMPARE(shown->selected(), std::optional<QString>(metric));
    };
}

// The stage's own figure in the overview answer's funnel moved by `by`; the answer as it was when the
// funnel has no such stage.
void moveStageFigure(QJsonObject &answer, const QString &key, double by)
{
    // Two levels are copied out here. An answer without a funnel gives an empty list of stages,
    // the loop does not run and nothing is written back.
    QJsonObject funnel = answer.value(QStringLiteral("funnel")).toObject();
    QJsonArray stages = funnel.value(QStringLiteral("stages")).toArray();
    for (qsizetype i = 0; i < stages.size(); ++i) {
        if (objectAt(stages, i).value(QStringLiteral("key")).toString() == key) {
            // moveFigure() changes the local funnel, which then has to go back into the answer.
            // Returning here means that the first stage with the key is the one moved, even if the
            // key appeared twice.
            moveFigure(funnel, QStringLiteral("stages"), i, QStringLiteral("value"), by);
            answer.insert(QStringLiteral("funnel"), funnel);
            return;
        }
    }
}

// `key` is the stage's entry in the overview answer's funnel (page views have none; the downloads
// beside them move instead).
PageDriver stageDriver(const char *name, AppSection section, const char *key)
{
    // Fills body, ready, act, view and change the same way for the stage pages; a caller may
    // overwrite a field afterwards, as the paying stage does with its act.
    PageDriver driver;
    driver.name = QString::fromLatin1(name);
    driver.section = section;
    driver.body = [](Page &page) -> QWidget * { return as<stages::StageOverviewPage>(page).body(); };
    driver.ready = [](Page &page) {
        const auto *body = as<stages::StageOverviewPage>(page).body();
        // A page that has no body yet counts as not ready, so ready can be polled from the moment
        // the page is made.
        return body && !body->load()->running();
    };
    // The day chart hovered and the keyboard on the footer's refresh link.
    driver.act = [](Page &page, PageDriver::Probe &probe) {
        // Keyboard focus is checked below, and hasFocus() holds only in the active window, so the
        // test waits for activation before it touches anything.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        stages::StageOverviewBody *body = as<stages::StageOverviewPage>(page).body();
        const auto *growth = body->findChild<stages::StageGrowthBlock *>(QStringLiteral("growth"));
        QVERIFY(growth && growth->dayCard());
        // A QPointer turns null when its object is deleted. The probe can therefore tell a chart
        // that was kept from one that was torn down and rebuilt, without touching freed memory.
        const QPointer<GrowthTimeChart> chart = growth->dayCard()->chart();
        // The pointer may still rest where an earlier page's chart had it, and a move to where it already
        // is goes unseen: it comes into the chart from its corner first.
        QTest::mouseMove(chart, QPoint(1, 1));
        // The second move, from the corner to the centre, is the one that certainly changes the
        // position.
        QTest::mouseMove(chart, chart->rect().center());
        QTRY_VERIFY(chart->hover().has_value());
        const QPointer<RDLink> refresh = body->findChild<DataSourcesFooter *>(QStringLiteral("footer"))->findChild<RDLink *>();
        QVERIFY(refresh);
        refresh->setFocus();
        QTRY_VERIFY(refresh->hasFocus());
        probe = [body, chart, refresh] {
            // The block is looked up again by name, and the chart it holds now must be the very
            // object hovered before. The hover itself is not compared, just the chart's identity
            // and the link's focus.
            const auto *shown = body->findChild<stages::StageGrowthBlock *>(QStringLiteral("growth"));
            QVERIFY(chart && shown && shown->dayCard());
            QCOMPARE(shown->dayCard()->chart(), chart.data());
            QVERIFY(refresh && refresh->hasFocus());
        };
    };
    // The stage's figure moves and the newest release leaves the day chart.
    driver.view = QStringLiteral("overview");
    driver.change = [key = QString::fromLatin1(key)](QJsonObject &answer) {
        // A stage figure of 100 becomes 107. When the funnel lacks the key this does nothing, but
        // the release below is dropped all the same, so the answer still differs.
        moveStageFigure(answer, key, 7);
        QJsonObject downloads = answer.value(QStringLiteral("downloads")).toObject();
        dropEntry(downloads, QStringLiteral("releases"), -1);
        answer.insert(QStringLiteral("downloads"), downloads);
    };
    return driver;
}

QList<PageDriver> makeDrivers()
{
    // The order of the blocks below is the order of the list that pageDrivers() returns. A block
    // sets the fields its page needs and leaves the others at PageDriver's defaults; wording, for
    // one, has no act.
    QList<PageDriver> drivers;
    const auto add = [&](PageDriver driver) { drivers.append(std::move(driver)); };
    {
        PageDriver d;
        d.name = QStringLiteral("overview");
        d.section = AppSection::overview;
        d.body = [](Page &page) -> QWidget * { return as<appoverview::AppOverviewSection>(page).body(); };
        // Yesterday's detail opened; every rank move shown.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            appoverview::AppOverviewBody *body = as<appoverview::AppOverviewSection>(page).body();
            const QPointer<overview::YesterdayRow> day = body->dayRow();
            QVERIFY(day);
            day->card()->click();
            // Delivers what the click posted, so that the check below and the chart lookup after
            // it see the result.
            QCoreApplication::sendPostedEvents();
            QVERIFY(day->isDetailOpen());
            const QPointer<ranks::RankMovesChart> moves = body->rankMoves();
            // An app may have no chart of rank moves. The null is then carried into the probe,
            // which expects that there is still none.
            if (moves)
                moves->toggleShowAll();
            // Reads the state back after the toggle instead of assuming true, since toggling flips
            // whatever was set before. Without a chart it is false and the probe does not look at
            // it.
            const bool allMoves = moves && moves->showAll();
            probe = [body, day, moves, allMoves] {
                QCOMPARE(body->dayRow(), day.data());
                QVERIFY(day->isDetailOpen());
                QCOMPARE(body->rankMoves(), moves.data());
                if (moves)
                    QCOMPARE(moves->showAll(), allMoves);
            };
        };
        // The page views and then the dashboard come after the answer; the cards that read them are
        // drawn once they are in.
        d.ready = [](Page &page) {
            const appoverview::AppOverviewBody *body = as<appoverview::AppOverviewSection>(page).body();
            return body && !body->taskRunning();
        };
        // The search ranks leave; the monthly revenue moves.
        d.view = QStringLiteral("overview");
        d.change = [](QJsonObject &answer) {
            // The key is removed altogether, not emptied, so the page gets an answer that has no
            // such part.
            answer.remove(QStringLiteral("top10"));
            QJsonObject money = answer.value(QStringLiteral("money")).toObject();
            // A missing figure reads as 0 and would become 7; 250 becomes 257. The changed copy
            // then replaces the old object in the answer.
            money.insert(QStringLiteral("mrr"), money.value(QStringLiteral("mrr")).toDouble() + 7);
            answer.insert(QStringLiteral("money"), money);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            // Looked up by the block's key while the page still shows the answer that has the
            // search ranks.
            return { as<appoverview::AppOverviewSection>(page).body()->block(QStringLiteral("searchRanks")) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("rankings");
        d.section = AppSection::rankings;
        d.body = [](Page &page) -> QWidget * { return page.findChild<rankings::RankingsContent *>(); };
        // A search typed into the add field, which keeps the focus; the grid scrolled sideways.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            const QPointer<rankings::AddSearchField> field = page.findChild<rankings::AddSearchField *>();
            QVERIFY(field);
            // The field takes the focus before the typing, and nothing later in this act moves it;
            // the probe can then ask for both the text and the focus.
            field->edit()->setFocus();
            QTest::keyClicks(field->edit(), QStringLiteral("birdsong"));
            const QPointer<rankings::PivotGrid> grid = page.findChild<rankings::RankingsContent *>()->grid();
            QVERIFY(grid);
            QScrollBar *bar = grid->dateArea()->horizontalScrollBar();
            // With a maximum above 40 the value 37 set next is not clamped. Reading 37 in the
            // probe thus means that the position was kept, and a rebuilt grid starting at its left
            // edge would fail.
            QTRY_VERIFY(bar->maximum() > 40);
            bar->setValue(37);
            probe = [&page, field, grid] {
                // Identity is checked along with content: a new field filled with the same word
                // would pass the text check but fail this one.
                QCOMPARE(page.findChild<rankings::AddSearchField *>(), field.data());
                QCOMPARE(field->edit()->text(), QStringLiteral("birdsong"));
                QVERIFY(field->edit()->hasFocus());
                QCOMPARE(page.findChild<rankings::RankingsContent *>()->grid(), grid.data());
                QCOMPARE(grid->dateArea()->horizontalScrollBar()->value(), 37);
            };
        };
        // One search leaves; another's latest rank moves.
        d.view = QStringLiteral("rankings");
        d.change = [](QJsonObject &answer) {
            // The last row goes before the rows are read into a local copy. Read the other way
            // round, the copy written back at the end would bring the dropped row in again.
            dropEntry(answer, QStringLiteral("rows"), -1);
            QJsonArray rows = answer.value(QStringLiteral("rows")).toArray();
            QJsonObject first = objectAt(rows, 0);
            QJsonObject ranks = first.value(QStringLiteral("ranksByDate")).toObject();
            if (!ranks.isEmpty()) {
                // QJsonObject keeps its keys sorted, so the last key is the latest date as long as
                // dates are written year first. A rank of 4 on that day becomes 5; a search
                // without ranks is left as it is.
                const QString last = ranks.keys().constLast();
                ranks.insert(last, ranks.value(last).toInt() + 1);
            }
            first.insert(QStringLiteral("ranksByDate"), ranks);
            rows.replace(0, first);
            answer.insert(QStringLiteral("rows"), rows);
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("top10");
        d.section = AppSection::top10;
        d.body = [](Page &page) -> QWidget * { return as<top10::Top10Section>(page).page(); };
        // A search followed in the grid, and the details of its first release opened under its header.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            top10::Top10Page *view = as<top10::Top10Section>(page).page();
            QVERIFY(!view->grids().isEmpty());
            const QPointer<top10::Top10Content> grid = view->grids().constFirst();
            QVERIFY(!grid->model().keywords().isEmpty());
            const QString id = grid->model().keywords().constFirst().id;
            // The pick is a toggle, so this relies on the search not being followed yet; the check
            // below would fail if it had been switched off instead.
            grid->togglePick(id);
            QCOMPARE(grid->followed(), std::optional<QString>(id));
            QList<top10::ColumnHeader *> headers = grid->columnsView()->findChildren<top10::ColumnHeader *>();
            QVERIFY(headers.size() >= 2);
            // findChildren() follows the object tree, not the screen, so the headers are put in
            // order from left to right before the first is taken.
            std::sort(headers.begin(), headers.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
            const QPointer<top10::ColumnHeader> first = headers.constFirst();
            first->click();
            QTRY_VERIFY(first->details() && first->details()->isVisible());
            const QPointer<QWidget> details = first->details();
            probe = [view, grid, id, first, details] {
                // value(0) gives a nullptr for an empty list, so a page that lost its grids fails
                // the comparison and does not run into an out-of-range access.
                QCOMPARE(view->grids().value(0), grid.data());
                QCOMPARE(grid->followed(), std::optional<QString>(id));
                QVERIFY(grid->banner()->isVisible());
                QVERIFY(first && details);
                QCOMPARE(first->details(), details.data());
                QVERIFY(details->isVisible());
            };
        };
        // The newest release column leaves.
        d.view = QStringLiteral("releases");
        // -1 takes the last entry of the list; leaving then looks for the last header from the
        // left, which is the same release.
        d.change = [](QJsonObject &answer) { dropEntry(answer, QStringLiteral("releaseColumns"), -1); };
        // Its header in the grid, and its bar among the counts by release (the one before "Now").
        d.leaving = [](Page &page) -> QList<QWidget *> {
            top10::Top10Page *view = as<top10::Top10Section>(page).page();
            const auto byPlace = [view](QList<QWidget *> widgets, bool sideways) {
                std::sort(widgets.begin(), widgets.end(), [view, sideways](const QWidget *a, const QWidget *b) {
                    // Positions are mapped to the common view, because x() and y() are relative to
                    // each widget's own parent and could not be compared across parents. The list
                    // is a by-value parameter, so the sort leaves the caller's list alone.
                    const QPoint pa = a->mapTo(view, QPoint());
                    const QPoint pb = b->mapTo(view, QPoint());
                    return sideways ? pa.x() < pb.x() : pa.y() < pb.y();
                });
                return widgets;
            };
            const QList<top10::Top10Content *> grids = view->grids();
            // With no grid the list of headers stays empty and the column's entry below becomes a
            // nullptr.
            const auto headers = grids.isEmpty() ? QList<top10::ColumnHeader *>()
                                                 : grids.constFirst()->columnsView()->findChildren<top10::ColumnHeader *>();
            const QList<QWidget *> columns = byPlace({headers.cbegin(), headers.cend()}, true);
            QWidget *card = view->findChild<QWidget *>(QStringLiteral("releaseBars"));
            const auto rows = card ? card->findChildren<MiniBarRow *>() : QList<MiniBarRow *>();
            const QList<QWidget *> bars = byPlace({rows.cbegin(), rows.cend()}, false);
            // The bars run from top to bottom with "Now" last, so the newest release sits one
            // before it: with five bars that is index 3. Fewer than two bars, or no column, put a
            // nullptr in that place.
            return { columns.isEmpty() ? nullptr : columns.constLast(), bars.size() < 2 ? nullptr : bars.at(bars.size() - 2) };
        };
        add(d);
    }

    {
        PageDriver d;
        d.name = QStringLiteral("countries");
        d.section = AppSection::countries;
        d.body = [](Page &page) -> QWidget * { return as<keywords::CountriesSection>(page).body(); };
        // The grid sorted by another country's column.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            keywords::CountriesBody *body = as<keywords::CountriesSection>(page).body();
            const QPointer<keywords::CountryGridCard> card = body->gridCard();
            QVERIFY(card);
            const QPointer<keywords::CountryGridView> grid = card->grid();
            // Two countries are the least that leave a second column to sort by, which at(1) below
            // needs.
            QVERIFY(grid->countries().size() >= 2);
            const QString column = grid->countries().at(1);
            grid->setSortBy(column);
            QCOMPARE(grid->sortColumn(), column);
            probe = [body, card, grid, column] {
                // Card and grid must be the same objects and the column the same. A grid rebuilt
                // with its sorting restored would fail on the pointer.
                QCOMPARE(body->gridCard(), card.data());
                QCOMPARE(card->grid(), grid.data());
                QCOMPARE(grid->sortColumn(), column);
            };
        };
        // A tracked country leaves; the home country's figures move.
        d.view = QStringLiteral("countries");
        // Written by change and read by leaving. Both lambdas hold the pointer, so the string
        // lives on after this block, and a later run of change overwrites it.
        const auto dropped = std::make_shared<QString>();
        d.change = [dropped](QJsonObject &answer) {
            const QJsonArray tracked = answer.value(QStringLiteral("tracked")).toArray();
            *dropped = tracked.isEmpty() ? QString() : tracked.last().toObject().value(QStringLiteral("country")).toString();
            // The country's name was read just before, as it cannot be found in the answer
            // afterwards. With two countries tracked, the second goes and the first one's top10
            // rises by 1, so the answer needs at least two.
            dropEntry(answer, QStringLiteral("tracked"), -1);
            moveFigure(answer, QStringLiteral("tracked"), 0, QStringLiteral("top10"), 1);
        };
        // The left country's row of the tracked table (the scan's table has rows of the same keys).
        d.leaving = [dropped](Page &page) -> QList<QWidget *> {
            // Searching inside this one table keeps out the scan's rows, whose object names look
            // the same.
            const QWidget *table = page.findChild<QWidget *>(QStringLiteral("trackedCountries"));
            // "app|country", not the row's "remove:app|country" button.
            const QRegularExpression row(QStringLiteral("^[^:]+\\|") + QRegularExpression::escape(*dropped) + QLatin1Char('$'));
            // With "de" as the country that left, "app1|de" matches. "remove:app1|de" does not,
            // since the part before the bar may not contain a colon.
            const QList<QWidget *> rows = table ? table->findChildren<QWidget *>(row) : QList<QWidget *>();
            // Just one match is accepted; none or several give a nullptr, so that an ambiguous row
            // is not taken for the leaving one.
            return { rows.size() == 1 ? rows.constFirst() : nullptr };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("releases");
        d.section = AppSection::releases;
        d.body = [](Page &page) -> QWidget * { return as<releases::ReleasesSection>(page).content(); };
        // An older release picked on the strip, which keeps the focus.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            releases::ReleasePageView *view = as<releases::ReleasesSection>(page).content()->page();
            QVERIFY(view);
            const QPointer<releases::VersionStrip> strip = view->strip();
            // With four cards or more, the picked card at index 2 is never the last one, which is
            // the one that change takes away.
            QVERIFY(strip && strip->cards().size() >= 4);
            const QPointer<releases::StripCard> card = strip->cards()[2];
            card->click();
            // The focus is set after the click and on the strip itself, not on the card, so that
            // the probe can ask the strip for it.
            strip->setFocus();
            QTRY_COMPARE(strip->selected(), std::optional<std::size_t>(2));
            probe = [view, strip, card] {
                // The strip must be the same object, the card must still be alive, and both must
                // agree on the selection: the card by its own flag, the strip by its index. Index
                // 2 still fits because the event that leaves is behind it.
                QCOMPARE(view->strip(), strip.data());
                QVERIFY(card);
                QVERIFY(card->isSelected());
                QCOMPARE(strip->selected(), std::optional<std::size_t>(2));
                QVERIFY(strip->hasFocus());
            };
        };
        // The oldest event leaves; the newest one's notes change.
        d.view = QStringLiteral("releases");
        d.change = [](QJsonObject &answer) {
            QJsonArray events = answer.value(QStringLiteral("events")).toArray();
            // Entry 0 is the newest event and the last entry the oldest. With a single event both
            // edits would hit the same one, so the answer needs two or more.
            QJsonObject newest = objectAt(events, 0);
            newest.insert(QStringLiteral("releaseNotes"), QStringLiteral("Faster sync."));
            events.replace(0, newest);
            events.removeLast();
            answer.insert(QStringLiteral("events"), events);
        };
        // The oldest event's cell on the rail, and the connector after it.
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const auto cards = as<releases::ReleasesSection>(page).content()->page()->strip()->cards();
            if (cards.empty())
                return { nullptr };
            // The card is wrapped in a cell, and the rail's layout holds the cells with connectors
            // after them. The item that follows the cell is looked up by its index; itemAt() gives
            // null past the end and widget() gives null for a plain spacer, so either case ends as
            // a nullptr.
            QWidget *cell = cards.back()->parentWidget();
            const QLayout *rail = cell->parentWidget()->layout();
            const QLayoutItem *next = rail->itemAt(rail->indexOf(cell) + 1);
            return { cell, next ? next->widget() : nullptr };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("downloads");
        d.section = AppSection::downloads;
        d.body = [](Page &page) -> QWidget * { return as<downloads::DownloadsSection>(page).content(); };
        // The shared helper fits the signature of act, so it is stored as it is; it both picks the
        // tile and supplies the probe.
        d.act = pickSecondTile;
        // The month's last listed country leaves; its downloads move.
        d.view = QStringLiteral("downloads");
        d.change = [](QJsonObject &answer) {
            // Each level is a copy, so the edits go back from the inside out: countries and totals
            // into month, month into periods, periods into the answer. Leaving out one insert()
            // would lose the changes made below that level.
            QJsonObject periods = answer.value(QStringLiteral("periods")).toObject();
            QJsonObject month = periods.value(QStringLiteral("month")).toObject();
            QJsonObject countries = month.value(QStringLiteral("countries")).toObject();
            dropEntry(countries, QStringLiteral("rows"), -1);
            month.insert(QStringLiteral("countries"), countries);
            QJsonObject totals = month.value(QStringLiteral("totals")).toObject();
            // A total of 40 becomes 45. The total is edited by itself and does not follow from the
            // country row dropped above.
            totals.insert(QStringLiteral("downloads"), totals.value(QStringLiteral("downloads")).toDouble() + 5);
            month.insert(QStringLiteral("totals"), totals);
            periods.insert(QStringLiteral("month"), month);
            answer.insert(QStringLiteral("periods"), periods);
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("marketing");
        d.section = AppSection::marketing;
        d.body = [](Page &page) -> QWidget * { return as<posts::PostsSection>(page).content(); };
        // The second tile picked and every post shown (so no card comes in for the one that leaves). The
        // first card's post leaves; another post's views move. The act notes which post the first card
        // shows, for the answer to take out.
        const auto leavingPost = std::make_shared<QJsonObject>();
        d.act = [leavingPost](Page &page, PageDriver::Probe &probe) {
            // A new period collapses the list again, so only the tile is probed.
            pickSecondTile(page, probe);
            posts::PostsPage *content = as<posts::PostsSection>(page).content();
            QVERIFY(content->list()->showAllLink()->isVisible());
            content->list()->showAllLink()->click();
            // Waits for the queued render as well as for the flag; the cards read next would
            // otherwise still be those of the collapsed list.
            QTRY_VERIFY(content->showAllPosts() && !content->renderRequested());
            const QList<posts::PostCard *> cards = content->list()->cards();
            QVERIFY(!cards.isEmpty());
            // A reference into the card's data, valid just while the card is. The id and platform
            // are therefore copied out for change and leaving to use.
            const posts::Post &post = cards.constFirst()->data().post;
            *leavingPost = QJsonObject { { QStringLiteral("id"), post.id }, { QStringLiteral("platform"), post.platform } };
        };
        d.view = QStringLiteral("marketing");
        d.change = [leavingPost](QJsonObject &answer) {
            QJsonObject growth = answer.value(QStringLiteral("growth")).toObject();
            const QJsonArray posts = growth.value(QStringLiteral("posts")).toArray();
            qsizetype leaving = 0;
            // Stops at the post whose id act noted. The ids are compared as JSON values, with no
            // conversion on either side.
            while (leaving < posts.size() && objectAt(posts, leaving).value(QStringLiteral("id")) != leavingPost->value(QStringLiteral("id")))
                ++leaving;
            dropEntry(growth, QStringLiteral("posts"), leaving);
            // For a post at place 3 the entry goes and the one at place 2 gains 5 views. For place
            // 0 there is none before it, so index 0 is used again: the next post has moved up
            // there by now.
            moveFigure(growth, QStringLiteral("posts"), leaving == 0 ? 0 : leaving - 1, QStringLiteral("views"), 5);
            answer.insert(QStringLiteral("growth"), growth);
        };
        // The post's card, and its platform's chip when no other post of that platform is listed.
        d.leaving = [leavingPost](Page &page) -> QList<QWidget *> {
            const posts::PostsPage *content = as<posts::PostsSection>(page).content();
            const QString id = leavingPost->value(QStringLiteral("id")).toString();
            const QString platform = leavingPost->value(QStringLiteral("platform")).toString();
            const QList<posts::PostCard *> cards = content->list()->cards();
            // Cards are matched by the post's id and not by place, so the order in which the page
            // lists them does not matter.
            const auto card = std::find_if(cards.cbegin(), cards.cend(), [&id](const posts::PostCard *c) { return c->data().post.id == id; });
            if (card == cards.cend())
                return { nullptr };
            QList<QWidget *> leaving { *card };
            const std::vector<posts::Post> &listed = content->model().posts;
            // The model still holds the leaving post, so a count of 1 means that it is the
            // platform's sole post and the chip goes with it. With a count of 2 the chip stays and
            // is not listed.
            if (std::count_if(listed.cbegin(), listed.cend(), [&platform](const posts::Post &post) { return post.platform == platform; }) == 1)
                leaving.append(content->list()->platformChip(platform));
            return leaving;
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("usage");
        d.section = AppSection::usage;
        d.body = [](Page &page) -> QWidget * { return as<usage::UsageSection>(page).content(); };
        d.act = pickSecondTile;
        // The oldest release's effect leaves; yesterday's active devices move.
        d.view = QStringLiteral("usage");
        d.change = [](QJsonObject &answer) {
            // The last entry is dropped, which is the one leaving finds with back().
            dropEntry(answer, QStringLiteral("effects"), -1);
            QJsonObject headline = answer.value(QStringLiteral("headline")).toObject();
            // A count of 120 becomes 125. The changed headline is a copy and reaches the page
            // through the insert() that follows.
            headline.insert(QStringLiteral("daily"), headline.value(QStringLiteral("daily")).toInt() + 5);
            answer.insert(QStringLiteral("headline"), headline);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const usage::UsageContent *content = as<usage::UsageSection>(page).content();
            if (!content->effects() || content->data().effects.empty())
                return { nullptr };
            // The page's data is still the old one here, so back() is the effect that change took
            // out of the answer. keyOf() gives the key by which the card finds that row, and a row
            // may consist of several widgets.
            return content->effects()->rowWidgets(usage::EffectsCard::keyOf(content->data().effects.back()));
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("revenue");
        d.section = AppSection::revenue;
        d.body = [](Page &page) -> QWidget * { return as<revenue::RevenueSection>(page).content(); };
        d.act = pickSecondTile;
        // The last plan leaves; the home country's customers move.
        d.view = QStringLiteral("revenue");
        d.change = [](QJsonObject &answer) {
            dropEntry(answer, QStringLiteral("plans"), -1);
            // This touches another key than the plans, so the two edits do not depend on their
            // order. It needs at least one country in the answer.
            moveFigure(answer, QStringLiteral("countries"), 0, QStringLiteral("customers"), 1);
        };
        // The plan's entry in the months chart's legend.
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const revenue::RevenueContent *content = as<revenue::RevenueSection>(page).content();
            // Taken from what the page shows now, where the last plan is the one that change
            // drops. The reference must not be kept past a refresh.
            const std::vector<RevPlan> &plans = content->input().page.data.plans;
            if (!content->monthChart() || plans.empty())
                return { nullptr };
            // The legend is asked by the plan's id, so the place of the entry in the legend plays
            // no part.
            return { content->monthChart()->legendEntry(plans.back().id) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("churn");
        d.section = AppSection::churn;
        d.body = [](Page &page) -> QWidget * { return as<subscribers::ChurnSection>(page).content(); };
        // Everyone who stopped shown.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            subscribers::ChurnContent *content = as<subscribers::ChurnSection>(page).content();
            const QPointer<paying::TableCard> whoStopped = content->whoStopped();
            // The button has to be there before it can be clicked; the check stops the act when
            // the table offers none.
            QVERIFY(whoStopped && whoStopped->showAllButton());
            whoStopped->showAllButton()->click();
            QVERIFY(whoStopped->showsAll());
            probe = [content, whoStopped] {
                // Three things have to hold together: the same table, all of its rows shown, and
                // the button checked. A table that stayed open with its button reset would fail
                // the last check.
                QCOMPARE(content->whoStopped(), whoStopped.data());
                QVERIFY(whoStopped->showsAll());
                QVERIFY(whoStopped->showAllButton()->isChecked());
            };
        };
        // The last person who stopped paying leaves the window; the paying subscribers move.
        d.view = QStringLiteral("revenue");
        d.change = [](QJsonObject &answer) {
            // The people who stopped sit in the answer's range, and the paying count in its
            // recurring part. Both are edited as copies and put back one by one; a paying count of
            // 30 becomes 31.
            QJsonObject range = answer.value(QStringLiteral("range")).toObject();
            dropEntry(range, QStringLiteral("churned"), -1);
            answer.insert(QStringLiteral("range"), range);
            QJsonObject recurring = answer.value(QStringLiteral("recurring")).toObject();
            recurring.insert(QStringLiteral("paying"), recurring.value(QStringLiteral("paying")).toInt() + 1);
            answer.insert(QStringLiteral("recurring"), recurring);
        };
        // The bars of the insight cards that tally the people who stopped by a bucket (their plan, how
        // they found the app) and that no one else who stopped fills.
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const subscribers::ChurnContent *content = as<subscribers::ChurnSection>(page).content();
            const RevenueData &data = content->input().page.data;
            if (!data.range || data.range->churned.empty())
                return { nullptr };
            // Runs the same tally over a given range, so that before and after differ by the one
            // person taken out. Both use the current recurring figures, although change raises the
            // paying count: the comparison below looks at labels alone.
            const auto insightsOf = [&data](const RevRange &range) {
                return paying::churnInsights(data, range, paying::ChurnFigures::of(paying::ChurnMath { range, data.recurring }));
            };
            // A copy stands for the changed answer, and pop_back() takes out the same last person
            // as change does. The page's own data stays untouched. The check above makes sure
            // there is someone to remove.
            RevRange changed = *data.range;
            changed.churned.pop_back();
            const std::vector<paying::RevenueInsight> after = insightsOf(changed);
            QList<QWidget *> bars;
            for (const paying::RevenueInsight &card : insightsOf(*data.range)) {
                // Cards are paired by their label, since a card may be missing altogether after
                // the change.
                const auto kept = std::find_if(after.cbegin(), after.cend(), [&](const paying::RevenueInsight &a) { return a.label == card.label; });
                for (const paying::InsightBar &bar : card.bars) {
                    // A bar is kept when the same card still has a bar of that label. If the
                    // person removed was the last one on a plan, no such bar is left and the
                    // plan's bar is listed; with another person on the same plan it is skipped.
                    if (kept != after.cend() && std::any_of(kept->bars.cbegin(), kept->bars.cend(),
                                                            [&](const paying::InsightBar &b) { return b.label == bar.label; }))
                        continue;
                    // The tally gives names, not widgets, so the bar is looked up on screen. A bar
                    // that is not drawn is appended as a nullptr and not dropped silently.
                    bars.append(churnInsightBar(content->block(QStringLiteral("insights")), card.label, bar.label));
                }
            }
            return bars;
        };
        add(d);
    }

    {
        PageDriver d;
        d.name = QStringLiteral("ratings");
        d.section = AppSection::ratings;
        d.body = [](Page &page) -> QWidget * { return as<ratings::RatingsSection>(page).content(); };
        // Five stars picked, every country shown.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            ratings::RatingsContent *content = as<ratings::RatingsSection>(page).content();
            const QPointer<ratings::Reviews> reviews = content->reviews();
            QVERIFY(reviews);
            // Row 0 is the row for five stars, as the filter's value of 5 after the click
            // confirms.
            reviews->starRows().at(0)->click();
            QCOMPARE(reviews->starFilter(), std::optional<int>(5));
            // A click on the stars may not disturb the other half of this act, so the country
            // table is fetched after it and held by its own pointer.
            const QPointer<ratings::ByCountry> byCountry = content->arrivalsRow()->byCountry();
            QVERIFY(byCountry && byCountry->toggle());
            byCountry->toggle()->click();
            QVERIFY(byCountry->showsAll());
            probe = [content, reviews, byCountry] {
                QCOMPARE(content->reviews(), reviews.data());
                QCOMPARE(reviews->starFilter(), std::optional<int>(5));
                QVERIFY(reviews->starRows().at(0)->isVisible());
                QCOMPARE(content->arrivalsRow()->byCountry(), byCountry.data());
                QVERIFY(byCountry->showsAll());
                // The button's wording is checked next to the table's state: it reads "Fewer"
                // while every country is shown.
                QCOMPARE(byCountry->toggle()->text(), QStringLiteral("Fewer"));
            };
        };
        // The second five-star review leaves; the first country's count moves.
        d.view = QStringLiteral("ratings");
        d.change = [](QJsonObject &answer) {
            // Index 3 counts through the whole answer, while leaving takes row 1 of the list on
            // screen, which act has filtered to five stars. The two point at the same review as
            // long as the demo account's reviews keep their order.
            dropEntry(answer, QStringLiteral("reviews"), 3);
            moveFigure(answer, QStringLiteral("countries"), 0, QStringLiteral("count"), 7);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const QList<ratings::ReviewRow *> rows = as<ratings::RatingsSection>(page).content()->reviews()->rows();
            // Relies on the star filter that act has set; without it row 1 could be some other
            // review. value() gives a nullptr when fewer than two rows are listed.
            return { rows.value(1) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("competitors");
        d.section = AppSection::competitors;
        d.body = [](Page &page) -> QWidget * { return &page; };
        // The first "Also tracked" card's options button focused (a control the grid paints); the
        // leader's card is kept.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            auto &section = as<competitors::CompetitorsSection>(page);
            const QString appId = section.apps().constFirst().id;
            QVERIFY(section.appBlock(appId));
            // Slot 0 is the leader's place in the app's block. The card is held by a QPointer, so
            // a rebuilt card shows in the probe as a different or missing object.
            const QPointer<QWidget> leader = section.appBlock(appId)->slotCard(0);
            QVERIFY(leader);
            // The block is returned as a more general type, and the cast gives null when it is not
            // the grid; the check on the next line then ends the act.
            const QPointer<competitors::AlsoTrackedGrid> grid = qobject_cast<competitors::AlsoTrackedGrid *>(section.othersBlock());
            QVERIFY(grid && grid->count() >= 2);
            // A painted button is no widget that could take the focus. It is addressed by the
            // card's key with "/more" added, the grid takes the keyboard focus as a whole, and its
            // targets then mark the one button.
            const QString firstMore = competitors::AlsoTrackedGrid::cardKey(grid->input().pairs.constFirst()) + QStringLiteral("/more");
            grid->setFocus(Qt::OtherFocusReason);
            grid->targets()->focus(firstMore);
            QTRY_COMPARE(grid->targets()->focused(), std::optional<QString>(firstMore));
            probe = [&section, appId, leader, grid, firstMore] {
                QVERIFY(section.appBlock(appId));
                QCOMPARE(section.appBlock(appId)->slotCard(0), leader.data());
                QCOMPARE(section.othersBlock(), grid.data());
                // The focused target is compared by key, so it has to survive the grid laying out
                // its cards again after one of them has left.
                QCOMPARE(grid->targets()->focused(), std::optional<QString>(firstMore));
            };
        };
        // The account's overview: the leader's week moves (it passes the app on one more search), and
        // the first app's last competitor without a role stops being tracked. Its "Also tracked" card is
        // painted by the grid; its head-to-head row leaves.
        auto dropped = std::make_shared<std::pair<QString, QString>>(); // the app and the competitor leaving
        d.view = QStringLiteral("/api/v1/mac/overview");
        d.change = [dropped](QJsonObject &answer) {
            QJsonArray overviews = answer.value(QStringLiteral("overviews")).toArray();
            for (qsizetype i = 0; i < overviews.size(); ++i) {
                QJsonObject entry = objectAt(overviews, i);
                // Overviews without rivals are skipped, because moveFigure() needs an entry at
                // place 0. The loop ends after the first overview that has some, so one figure
                // moves and the others stay.
                if (!entry.contains(QStringLiteral("rivals")) || entry.value(QStringLiteral("rivals")).toArray().isEmpty())
                    continue;
                moveFigure(entry, QStringLiteral("rivals"), 0, QStringLiteral("ahead"), 1);
                overviews.replace(i, entry);
                break;
            }
            answer.insert(QStringLiteral("overviews"), overviews);

            QJsonArray apps = answer.value(QStringLiteral("apps")).toArray();
            // The first entry's id serves to recognise its competitors among the other apps of the
            // same list.
            const QString first = objectAt(apps, 0).value(QStringLiteral("id")).toString();
            // Going from the back finds the last match first. With apps A, B, C and D, where C and
            // D both compete with A and D has a role, D is skipped and C is removed. The loop ends
            // there, so the shifted indices do no harm.
            for (qsizetype i = apps.size() - 1; i >= 0; --i) {
                const QJsonObject app = objectAt(apps, i);
                if (app.value(QStringLiteral("competes_with_app_id")).toString() == first && !app.contains(QStringLiteral("rival_role"))) {
                    *dropped = { first, app.value(QStringLiteral("id")).toString() };
                    apps.removeAt(i);
                    break;
                }
            }
            answer.insert(QStringLiteral("apps"), apps);
        };
        d.leaving = [dropped](Page &page) -> QList<QWidget *> {
            auto *card = page.findChild<competitors::HeadToHeadCard *>();
            // The row is asked for by app and competitor, in the order in which change stored
            // them. Without the card there is a nullptr in its place.
            return { card ? card->row(dropped->first, dropped->second) : nullptr };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("recommendations");
        d.section = AppSection::recommendations;
        d.body = [](Page &page) -> QWidget * { return as<recommendations::RecommendationsSection>(page).content(); };
        // The second angle picked, and the keyboard on the explanation of the first name weighed.
        const auto why = std::make_shared<QString>(); // what that explanation says by the latest answer
        d.act = [why](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            recommendations::RecommendationsContent *content = as<recommendations::RecommendationsSection>(page).content();
            QVERIFY(content->optionCards().size() >= 2);
            const QPointer<recommendations::OptionCard> card = content->optionCards().at(1);
            QTest::mouseClick(card, Qt::LeftButton);
            QTRY_VERIFY(card->isPicked());
            // The page's own idea of the picked angle is kept beside the card's flag, so the probe
            // can check that the two still agree.
            const std::optional<QString> picked = content->picked();
            QVERIFY(picked);
            const QWidget *weighed = content->findChild<QWidget *>(QStringLiteral("alsoWeighed"));
            QVERIFY(weighed);
            // The first dot below the weighed names belongs to the first of them, the same entry
            // that change rewords.
            const QPointer<InfoDot> dot = weighed->findChild<InfoDot *>();
            QVERIFY(dot);
            *why = dot->infoText();
            dot->setFocus();
            QTRY_VERIFY(dot->hasFocus());
            // `why` is captured as the shared pointer, not as a copy of its text. Before the
            // change the probe compares with what act read; after it, with the new wording that
            // change stored. The same dot must thus have stayed, kept the focus and taken on the
            // new text.
            probe = [content, card, picked, dot, why] {
                QVERIFY(card);
                QVERIFY(card->isVisible());
                QVERIFY(card->isPicked());
                QCOMPARE(content->picked(), picked);
                QVERIFY(dot);
                QCOMPARE(content->findChild<QWidget *>(QStringLiteral("alsoWeighed"))->findChild<InfoDot *>(), dot.data());
                QVERIFY(dot->hasFocus());
                QCOMPARE(dot->infoText(), *why);
            };
        };
        // The third angle leaves; the first one's wording changes, and so does why the first name
        // weighed was left out.
        d.view = QStringLiteral("recommendations");
        d.change = [why](QJsonObject &answer) {
            QJsonArray angles = answer.value(QStringLiteral("angles")).toArray();
            QJsonObject first = objectAt(angles, 0);
            first.insert(QStringLiteral("lede"), QString(first.value(QStringLiteral("lede")).toString() + QStringLiteral(" Today.")));
            angles.replace(0, first);
            // Index 2 lies behind the picked angle at index 1, so the picked one keeps its place
            // and the probe can still find it. The answer needs at least three angles.
            angles.removeAt(2);
            answer.insert(QStringLiteral("angles"), angles);
            QJsonArray considered = answer.value(QStringLiteral("considered")).toArray();
            // The new wording is stored for the probe first and then written into the answer, so
            // both hold the very same text.
            QJsonObject weighed = objectAt(considered, 0);
            *why = weighed.value(QStringLiteral("why")).toString() + QStringLiteral(" Still.");
            weighed.insert(QStringLiteral("why"), *why);
            considered.replace(0, weighed);
            answer.insert(QStringLiteral("considered"), considered);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            // value() gives a nullptr when the page shows fewer than three angles.
            return { as<recommendations::RecommendationsSection>(page).content()->optionCards().value(2) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("opportunities");
        d.section = AppSection::opportunities;
        d.body = [](Page &page) -> QWidget * { return as<opportunities::OpportunitiesSection>(page).body(); };
        // Every search of the group opened, and a prefix typed into the watch field, the caret kept in it.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            auto &section = as<opportunities::OpportunitiesSection>(page);
            const QPointer<ShowMoreButton> toggle = section.findChild<ShowMoreButton *>(QStringLiteral("rowsToggle"));
            QVERIFY(toggle && toggle->isVisible());
            toggle->click();
            QTRY_VERIFY(toggle->isChecked());
            // Opening the group may queue events; they are delivered before the cards are looked
            // up, so that the card held from here on is a current one.
            QCoreApplication::sendPostedEvents();
            QVERIFY(!section.prefixCards().isEmpty());
            const QPointer<search::SearchSuggestionsCard> card = section.prefixCards().constFirst();
            const QPointer<QLineEdit> field = card->prefixField();
            QVERIFY(field);
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("strea"));
            // The caret moves from 5 to 4, away from the end. A field refilled with setText()
            // would have its caret at 5, so the position of 4 in the probe tells that the field
            // was not written over.
            QTest::keyClick(field, Qt::Key_Left);
            probe = [&section, card, field, toggle] {
                QCOMPARE(section.findChild<ShowMoreButton *>(QStringLiteral("rowsToggle")), toggle.data());
                QVERIFY(toggle->isChecked());
                // value(0) fails the comparison with a nullptr if the cards are gone, where
                // constFirst() would not be allowed on an empty list.
                QCOMPARE(section.prefixCards().value(0), card.data());
                QCOMPARE(card->prefixField(), field.data());
                QCOMPARE(field->text(), QStringLiteral("strea"));
                QCOMPARE(field->cursorPosition(), 4);
                QCOMPARE(QApplication::focusWidget(), field.data());
            };
        };
        // One search leaves; another's rank moves.
        d.view = QStringLiteral("opportunities");
        auto dropped = std::make_shared<QString>(); // the leaving search's id, read from the answer
        d.change = [dropped](QJsonObject &answer) {
            *dropped = objectAt(answer.value(QStringLiteral("rows")).toArray(), 1).value(QStringLiteral("keywordId")).toString();
            // The id was read first, since the entry is gone after this. Index 0 still names the
            // same search afterwards, so the rank that moves belongs to a search that stays.
            dropEntry(answer, QStringLiteral("rows"), 1);
            moveFigure(answer, QStringLiteral("rows"), 0, QStringLiteral("recentRank"), 1);
        };
        d.leaving = [dropped](Page &page) -> QList<QWidget *> {
            // The search's place in the table, with its row.
            QList<QWidget *> places;
            // Rows are matched by the search's id, and what is returned is the row's parent, its
            // place in the table. If no row has the id the list is empty.
            for (opportunities::KeywordRow *row : page.findChildren<opportunities::KeywordRow *>()) {
                if (row->row().keywordId == *dropped)
                    places.append(row->parentWidget());
            }
            return places;
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("wording");
        d.section = AppSection::wording;
        d.body = [](Page &page) -> QWidget * { return as<listing::WordingSection>(page).content(); };
        // The last family of variants leaves; the first rule's shared searches move.
        d.view = QStringLiteral("wording");
        d.change = [](QJsonObject &answer) {
            // Works on another key than the rules below, so neither edit shifts the other's
            // indices.
            dropEntry(answer, QStringLiteral("variantGroups"), -1);
            QJsonArray rules = answer.value(QStringLiteral("rules")).toArray();
            QJsonObject rule = objectAt(rules, 0);
            // The pairs are nested inside a rule: the figure moves in the copied rule, the rule
            // goes back into the list, and the list into the answer. A count of 6 becomes 7.
            moveFigure(rule, QStringLiteral("pairs"), 0, QStringLiteral("shared"), 1);
            rules.replace(0, rule);
            answer.insert(QStringLiteral("rules"), rules);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            QList<QWidget *> families;
            // The blocks are collected in the order of the object tree and told apart by the
            // prefix of their names. The last of them is the leaving family as long as the page
            // creates them in the answer's order.
            for (QWidget *block : as<listing::WordingSection>(page).content()->findChildren<QWidget *>()) {
                if (block->objectName().startsWith(QLatin1String("family-")))
                    families.append(block);
            }
            return { families.isEmpty() ? nullptr : families.constLast() };
        };
        add(d);
    }

    {
        PageDriver d;
        d.name = QStringLiteral("metadata");
        d.section = AppSection::metadata;
        d.body = [](Page &page) -> QWidget * { return as<listing::MetadataSection>(page).content(); };
        // The keywords field opened, a draft typed, the caret left at its end.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            const QPointer<listing::FieldCard> card = page.findChild<listing::FieldCard *>(QStringLiteral("fieldCard-asc_keywords"));
            QVERIFY(card);
            QTest::mouseClick(card->editButton(), Qt::LeftButton);
            // Asked for after the click on the edit button, and checked before use because a
            // closed card need not have an editor.
            const QPointer<QPlainTextEdit> editor = card->editor();
            QVERIFY(editor);
            QTRY_VERIFY(editor->hasFocus());
            // The caret goes to the end so that the typing is appended: "music" becomes
            // "music,birdsong". The caret then stands at the length of the text, which is what the
            // probe compares.
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral(",birdsong"));
            const QString typed = editor->toPlainText();
            probe = [&page, card, editor, typed] {
                // Card and editor must be the same objects, with the draft, the caret and the
                // focus as the user left them. An editor rebuilt with the draft copied in would
                // fail on its pointer.
                QCOMPARE(page.findChild<listing::FieldCard *>(QStringLiteral("fieldCard-asc_keywords")), card.data());
                QCOMPARE(card->editor(), editor.data());
                QVERIFY(editor->isVisible());
                QCOMPARE(editor->toPlainText(), typed);
                QCOMPARE(editor->textCursor().position(), typed.size());
                QVERIFY(editor->hasFocus());
            };
        };
        // The title's field leaves; the subtitle's count moves.
        d.view = QStringLiteral("metadata");
        d.change = [](QJsonObject &answer) {
            // Index 0 is the title here, and after the removal the same index means the subtitle
            // in the next line. With the two lines swapped, the title's count would move and be
            // thrown away.
            dropEntry(answer, QStringLiteral("sources"), 0);
            moveFigure(answer, QStringLiteral("sources"), 0, QStringLiteral("charCount"), -1);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            // Finds the card by its object name; called after the refresh it would return a
            // nullptr, if the card is gone as expected.
            return { page.findChild<listing::FieldCard *>(QStringLiteral("fieldCard-title")) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("abTests");
        d.section = AppSection::abTests;
        d.body = [](Page &page) -> QWidget * { return &page; };
        d.ready = [](Page &page) { return as<abtests::ABTestsSection>(page).isIdle(); };
        // The running test's first screenshot opened large.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            auto &section = as<abtests::ABTestsSection>(page);
            const QList<abtests::ABTestCard *> cards = section.findChildren<abtests::ABTestCard *>();
            // Cards and shots are looked up in turn, and a page without a test or a test without
            // screenshots ends the act here or below, before anything is clicked.
            QVERIFY(!cards.isEmpty());
            const QPointer<abtests::ABTestCard> card = cards.constFirst();
            const QList<abtests::ShotImage *> shots = card->findChildren<abtests::ShotImage *>();
            QVERIFY(!shots.isEmpty());
            QTest::mouseClick(shots.constFirst(), Qt::LeftButton);
            // The view is asked for once the shot has been clicked, and then given time to show.
            const QPointer<abtests::ABZoomView> zoom = section.zoomView();
            QVERIFY(zoom);
            QTRY_VERIFY(zoom->isVisible());
            // The position is recorded, not assumed, so the probe asks just that the view has not
            // moved since it was opened.
            const int position = zoom->position();
            probe = [&section, card, zoom, position] {
                QVERIFY(card);
                QVERIFY(card->isVisible());
                QVERIFY(zoom);
                QCOMPARE(section.zoomView(), zoom.data());
                QVERIFY(zoom->isVisible());
                QCOMPARE(zoom->position(), position);
            };
        };
        // The App Store numbers of the app's product pages move.
        d.view = QStringLiteral("pages");
        // 1000 impressions become 1100. This moves a figure and removes nothing, so the driver
        // names no leaving widgets.
        d.change = [](QJsonObject &answer) { moveFigure(answer, QStringLiteral("pages"), 0, QStringLiteral("impressions"), 100); };
        add(d);
    }
    // These use stageDriver() as it is. The last argument is the funnel's key and not the page's
    // name: impressions are "seen" and retained is "kept".
    add(stageDriver("stagePosts", AppSection::stagePosts, "posts"));
    add(stageDriver("stageImpressions", AppSection::stageImpressions, "seen"));
    add(stageDriver("stagePageViews", AppSection::stagePageViews, "downloads"));
    add(stageDriver("stageDownloads", AppSection::stageDownloads, "downloads"));
    add(stageDriver("stageRetained", AppSection::stageRetained, "kept"));
    {
        // The mix's first kind opened and the same kind picked in the timeline.
        PageDriver d = stageDriver("stagePaying", AppSection::stagePaying, "paid");
        // Replaces the act that stageDriver() set; body, ready, view and change stay as it built
        // them.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            stages::StageOverviewBody *body = as<stages::StageOverviewPage>(page).body();
            const QPointer<paying::CustomerMixSection> mix = body->findChild<paying::CustomerMixSection *>(QStringLiteral("customerMix"));
            const QPointer<paying::PayingTimelineSection> timeline
                = body->findChild<paying::PayingTimelineSection *>(QStringLiteral("payingTimeline"));
            QVERIFY(mix && timeline);
            QVERIFY(!mix->tiles().isEmpty());
            // The kind is kept and not the tile, because the probe looks up tile and chip again by
            // kind. They may be rebuilt, as long as the new ones are picked.
            const CustomerKind kind = mix->tiles().constFirst()->kind();
            mix->tiles().constFirst()->click();
            QVERIFY(timelineChip(timeline, kind));
            timelineChip(timeline, kind)->click();
            QCoreApplication::sendPostedEvents();
            probe = [body, mix, timeline, kind] {
                QCOMPARE(body->findChild<paying::CustomerMixSection *>(QStringLiteral("customerMix")), mix.data());
                QVERIFY(mix->isVisible() && timeline->isVisible());
                QVERIFY(mixTile(mix, kind) && mixTile(mix, kind)->isPicked());
                // Tries again for a while instead of reading once, so the list may still come in
                // during a later turn of the event loop.
                QTRY_VERIFY(mix->pickedList() && mix->pickedList()->isVisible());
                QVERIFY(timelineChip(timeline, kind) && timelineChip(timeline, kind)->isPicked());
            };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("all apps overview");
        d.section = AppSection::overview;
        // The section is the same as in the first driver; this flag sets the two apart. It also
        // decides which type the page may be cast to, here OverviewSection and not
        // AppOverviewSection.
        d.allApps = true;
        d.body = [](Page &page) -> QWidget * { return as<allappsoverview::OverviewSection>(page).body(); };
        d.ready = [](Page &page) {
            const allappsoverview::AllAppsOverviewBody *body = as<allappsoverview::OverviewSection>(page).body();
            // A missing body counts as not ready, and the page views have to be in as well.
            return body && !body->pageViewsLoading();
        };
        // Yesterday's detail opened.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            allappsoverview::AllAppsOverviewBody *body = as<allappsoverview::OverviewSection>(page).body();
            const QPointer<overview::YesterdayRow> yesterday = body->yesterdayRow();
            QVERIFY(yesterday);
            yesterday->card()->click();
            QCoreApplication::sendPostedEvents();
            QVERIFY(yesterday->isDetailOpen());
            probe = [body, yesterday] {
                // The row must be the same object and still open; a new row that had been opened
                // again would fail the first check.
                QCOMPARE(body->yesterdayRow(), yesterday.data());
                QVERIFY(yesterday->isDetailOpen());
            };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("all apps releases");
        d.section = AppSection::releases;
        d.allApps = true;
        // For this section the page for every app is of another type than the page for one app, so
        // the cast differs from the one in the "releases" driver. No act or change is given.
        d.body = [](Page &page) -> QWidget * { return as<releases::ReleasesAllApps>(page).cards(); };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("all apps recommendations");
        d.section = AppSection::recommendations;
        d.allApps = true;
        // Both scopes of this section use the same class; for every app the part to look at is
        // allApps(), where the driver for one app takes content().
        d.body = [](Page &page) -> QWidget * { return as<recommendations::RecommendationsSection>(page).allApps(); };
        add(d);
    }
    return drivers;
}

} // namespace

const QList<PageDriver> &pageDrivers()
{
    // Built on the first call and kept until the program ends, so references to it stay valid. The
    // state shared between the lambdas lives just as long, which is why act and change have to run
    // anew for each page before leaving or a probe reads what they noted.
    static const QList<PageDriver> drivers = makeDrivers();
    return drivers;
}

bool pageShardTakes(qsizetype index)
{
    return testShard("VELMORA_PAGE_SHARD").takes(index);
}

} // namespace velmora::test
