#include "support/pages/PageDrivers.h"

#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/Tiles.h"
#include "pages/abtests/ABTestsSection.h"
#include "pages/allappsoverview/AllAppsOverviewBody.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "pages/appoverview/AppOverviewBody.h"
#include "pages/appoverview/AppOverviewSection.h"
#include "pages/competitors/CompetitorsSection.h"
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
#include "pages/shared/overview/YesterdayRow.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewBody.h"
#include "pages/stages/StageOverviewPage.h"
#include "pages/subscribers/ChurnContent.h"
#include "pages/subscribers/ChurnSection.h"
#include "pages/top10/Top10Page.h"
#include "pages/top10/Top10Section.h"
#include "pages/usage/UsageContent.h"
#include "pages/usage/UsageSection.h"
#include "support/pages/PayingPicks.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace velmora::test {

namespace {

template<class P> P &as(Page &page)
{
    return *static_cast<P *>(&page);
}

QJsonObject objectAt(const QJsonArray &array, qsizetype index)
{
    return array.at(index).toObject();
}

// `object[key]`, an array, without its entry at `index`.
void dropEntry(QJsonObject &object, const QString &key, qsizetype index)
{
    QJsonArray array = object.value(key).toArray();
    array.removeAt(index < 0 ? array.size() + index : index);
    object.insert(key, array);
}

// `object[key][index][field]`, a number, moved by `by`.
void moveFigure(QJsonObject &object, const QString &key, qsizetype index, const QString &field, double by)
{
    QJsonArray array = object.value(key).toArray();
    QJsonObject entry = objectAt(array, index);
    entry.insert(field, entry.value(field).toDouble() + by);
    array.replace(index, entry);
    object.insert(key, array);
}

// The page's first tile row on screen.
GrowthTileRow *shownTiles(Page &page)
{
    for (GrowthTileRow *row : page.findChildren<GrowthTileRow *>()) {
        if (row->isVisible())
            return row;
    }
    return nullptr;
}

// The second tile picked: the page shows its metric from then on.
void pickSecondTile(Page &page, PageDriver::Probe &probe)
{
    GrowthTileRow *tiles = shownTiles(page);
    QVERIFY(tiles);
    QVERIFY(tiles->views().size() >= 2);
    GrowthTileView *second = tiles->views().at(1);
    const QString metric = second->tile().id;
    QTest::mouseClick(second, Qt::LeftButton);
    QTRY_COMPARE(tiles->selected(), std::optional<QString>(metric));
    probe = [&page, metric] {
        QCoreApplication::sendPostedEvents();
        GrowthTileRow *shown = shownTiles(page);
        QVERIFY(shown);
        QCOMPARE(shown->selected(), std::optional<QString>(metric));
    };
}

PageDriver stageDriver(const char *name, AppSection section)
{
    PageDriver driver;
    driver.name = QString::fromLatin1(name);
    driver.section = section;
    driver.body = [](Page &page) -> QWidget * { return as<stages::StageOverviewPage>(page).body(); };
    driver.ready = [](Page &page) {
        const auto *body = as<stages::StageOverviewPage>(page).body();
        return body && !body->load()->running();
    };
    driver.knownFaults.insert(PageDriver::sameAnswers,
                              QStringLiteral("the headline row, the growth card and the detail row are made again on every refresh: "
                                             "the body compares the versions of its sources (the store's dashboard, the load's "
                                             "counters), not what it draws"));
    return driver;
}

QList<PageDriver> makeDrivers()
{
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
            QCoreApplication::sendPostedEvents();
            QVERIFY(day->isDetailOpen());
            const QPointer<ranks::RankMovesChart> moves = body->rankMoves();
            if (moves)
                moves->toggleShowAll();
            const bool allMoves = moves && moves->showAll();
            probe = [body, day, moves, allMoves] {
                QCOMPARE(body->dayRow(), day.data());
                QVERIFY(day->isDetailOpen());
                QCOMPARE(body->rankMoves(), moves.data());
                if (moves)
                    QCOMPARE(moves->showAll(), allMoves);
            };
        };
        d.knownFaults.insert(PageDriver::sameAnswers,
                             QStringLiteral("now and then a refresh with equal answers makes the funnel cards, the release card and "
                                            "the next action again, depending on the order the overview, the page views and the "
                                            "dashboard come back in"));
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
            field->edit()->setFocus();
            QTest::keyClicks(field->edit(), QStringLiteral("birdsong"));
            const QPointer<rankings::PivotGrid> grid = page.findChild<rankings::RankingsContent *>()->grid();
            QVERIFY(grid);
            QScrollBar *bar = grid->dateArea()->horizontalScrollBar();
            QTRY_VERIFY(bar->maximum() > 40);
            bar->setValue(37);
            probe = [&page, field, grid] {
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
            dropEntry(answer, QStringLiteral("rows"), -1);
            QJsonArray rows = answer.value(QStringLiteral("rows")).toArray();
            QJsonObject first = objectAt(rows, 0);
            QJsonObject ranks = first.value(QStringLiteral("ranksByDate")).toObject();
            if (!ranks.isEmpty()) {
                const QString last = ranks.keys().constLast();
                ranks.insert(last, ranks.value(last).toInt() + 1);
            }
            first.insert(QStringLiteral("ranksByDate"), ranks);
            rows.replace(0, first);
            answer.insert(QStringLiteral("rows"), rows);
        };
        d.remadeOnNewFigures = { QStringLiteral("rankings::RankingsHeadline"), QStringLiteral("rankings::RankingsBandsCard") };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("top10");
        d.section = AppSection::top10;
        d.body = [](Page &page) -> QWidget * { return as<top10::Top10Section>(page).page(); };
        // The oldest release column leaves.
        d.view = QStringLiteral("releases");
        d.change = [](QJsonObject &answer) { dropEntry(answer, QStringLiteral("releaseColumns"), -1); };
        d.remadeOnNewFigures = { QStringLiteral("QWidget#top10Headline"), QStringLiteral("QWidget#top10Tiles"),
                                 QStringLiteral("QWidget#top10Insights") };
        d.knownFaults.insert(PageDriver::changedAnswer,
                             QStringLiteral("the changes card, the release bars and the grid's column headers are made again when "
                                            "one release column leaves"));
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
            QVERIFY(grid->countries().size() >= 2);
            const QString column = grid->countries().at(1);
            grid->setSortBy(column);
            QCOMPARE(grid->sortColumn(), column);
            probe = [body, card, grid, column] {
                QCOMPARE(body->gridCard(), card.data());
                QCOMPARE(card->grid(), grid.data());
                QCOMPARE(grid->sortColumn(), column);
            };
        };
        // A tracked country leaves; the home country's figures move.
        d.view = QStringLiteral("countries");
        d.change = [](QJsonObject &answer) {
            dropEntry(answer, QStringLiteral("tracked"), -1);
            moveFigure(answer, QStringLiteral("tracked"), 0, QStringLiteral("top10"), 1);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const QList<QToolButton *> removes = page.findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^remove:")));
            return { removes.isEmpty() ? nullptr : removes.constLast() };
        };
        // The holder of the headline and the tile row.
        d.remadeOnNewFigures = { QStringLiteral("keywords::CountriesBody/QWidget") };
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
            QVERIFY(strip && strip->cards().size() >= 4);
            const QPointer<releases::StripCard> card = strip->cards()[2];
            card->click();
            strip->setFocus();
            QTRY_COMPARE(strip->selected(), std::optional<std::size_t>(2));
            probe = [view, strip, card] {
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
            QJsonObject newest = objectAt(events, 0);
            newest.insert(QStringLiteral("releaseNotes"), QStringLiteral("Faster sync."));
            events.replace(0, newest);
            events.removeLast();
            answer.insert(QStringLiteral("events"), events);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const auto cards = as<releases::ReleasesSection>(page).content()->page()->strip()->cards();
            return { cards.empty() ? nullptr : cards.back() };
        };
        // The holder of the insight cards; it reads the same as the holder of the picked event's cards.
        d.remadeOnNewFigures = { QStringLiteral("releases::ReleasePageView/QWidget") };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("downloads");
        d.section = AppSection::downloads;
        d.body = [](Page &page) -> QWidget * { return as<downloads::DownloadsSection>(page).content(); };
        d.act = pickSecondTile;
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("marketing");
        d.section = AppSection::marketing;
        d.body = [](Page &page) -> QWidget * { return as<posts::PostsSection>(page).content(); };
        d.act = pickSecondTile;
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
            dropEntry(answer, QStringLiteral("effects"), -1);
            QJsonObject headline = answer.value(QStringLiteral("headline")).toObject();
            headline.insert(QStringLiteral("daily"), headline.value(QStringLiteral("daily")).toInt() + 5);
            answer.insert(QStringLiteral("headline"), headline);
        };
        d.remadeOnNewFigures = { QStringLiteral("GrowthTileRow") };
        d.knownFaults.insert(PageDriver::changedAnswer,
                             QStringLiteral("every block (the active chart, the small figures, retention, release effects, the "
                                            "footer) is made again when any figure changes"));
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
            moveFigure(answer, QStringLiteral("countries"), 0, QStringLiteral("customers"), 1);
        };
        d.knownFaults.insert(PageDriver::changedAnswer,
                             QStringLiteral("the months chart makes the inside of its card again when a plan leaves"));
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("churn");
        d.section = AppSection::churn;
        d.body = [](Page &page) -> QWidget * { return as<subscribers::ChurnSection>(page).content(); };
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
            reviews->starRows().at(0)->click();
            QCOMPARE(reviews->starFilter(), std::optional<int>(5));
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
                QCOMPARE(byCountry->toggle()->text(), QStringLiteral("Fewer"));
            };
        };
        // The second five-star review leaves; the first country's count moves.
        d.view = QStringLiteral("ratings");
        d.change = [](QJsonObject &answer) {
            dropEntry(answer, QStringLiteral("reviews"), 3);
            moveFigure(answer, QStringLiteral("countries"), 0, QStringLiteral("count"), 7);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            const QList<ratings::ReviewRow *> rows = as<ratings::RatingsSection>(page).content()->reviews()->rows();
            return { rows.value(1) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("competitors");
        d.section = AppSection::competitors;
        d.body = [](Page &page) -> QWidget * { return &page; };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("recommendations");
        d.section = AppSection::recommendations;
        d.body = [](Page &page) -> QWidget * { return as<recommendations::RecommendationsSection>(page).content(); };
        // The second angle picked.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            recommendations::RecommendationsContent *content = as<recommendations::RecommendationsSection>(page).content();
            QVERIFY(content->optionCards().size() >= 2);
            const QPointer<recommendations::OptionCard> card = content->optionCards().at(1);
            QTest::mouseClick(card, Qt::LeftButton);
            QTRY_VERIFY(card->isPicked());
            const std::optional<QString> picked = content->picked();
            QVERIFY(picked);
            probe = [content, card, picked] {
                QVERIFY(card);
                QVERIFY(card->isVisible());
                QVERIFY(card->isPicked());
                QCOMPARE(content->picked(), picked);
            };
        };
        // The third angle leaves; the first one's wording changes.
        d.view = QStringLiteral("recommendations");
        d.change = [](QJsonObject &answer) {
            QJsonArray angles = answer.value(QStringLiteral("angles")).toArray();
            QJsonObject first = objectAt(angles, 0);
            first.insert(QStringLiteral("lede"), QString(first.value(QStringLiteral("lede")).toString() + QStringLiteral(" Today.")));
            angles.replace(0, first);
            angles.removeAt(2);
            answer.insert(QStringLiteral("angles"), angles);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            return { as<recommendations::RecommendationsSection>(page).content()->optionCards().value(2) };
        };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("opportunities");
        d.section = AppSection::opportunities;
        d.body = [](Page &page) -> QWidget * { return as<opportunities::OpportunitiesSection>(page).body(); };
        // A prefix typed into the watch field, the caret kept in it.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            QVERIFY(QTest::qWaitForWindowActive(&page));
            auto &section = as<opportunities::OpportunitiesSection>(page);
            QVERIFY(!section.prefixCards().isEmpty());
            const QPointer<search::SearchSuggestionsCard> card = section.prefixCards().constFirst();
            const QPointer<QLineEdit> field = card->prefixField();
            QVERIFY(field);
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("strea"));
            QTest::keyClick(field, Qt::Key_Left);
            probe = [&section, card, field] {
                QCOMPARE(section.prefixCards().value(0), card.data());
                QCOMPARE(card->prefixField(), field.data());
                QCOMPARE(field->text(), QStringLiteral("strea"));
                QCOMPARE(field->cursorPosition(), 4);
                QCOMPARE(QApplication::focusWidget(), field.data());
            };
        };
        // One search leaves; another's rank moves.
        d.view = QStringLiteral("opportunities");
        d.change = [](QJsonObject &answer) {
            dropEntry(answer, QStringLiteral("rows"), 1);
            moveFigure(answer, QStringLiteral("rows"), 0, QStringLiteral("recentRank"), 1);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            QList<QWidget *> rows;
            for (opportunities::KeywordRow *row : page.findChildren<opportunities::KeywordRow *>()) {
                if (row->row().keywordId == QLatin1String("kw-13"))
                    rows.append(row);
            }
            return rows;
        };
        d.remadeOnNewFigures = { QStringLiteral("OverviewHeadline#oppHeadline"), QStringLiteral("TileRow#oppTiles"),
                                 QStringLiteral("QWidget#oppInsights") };
        d.knownFaults.insert(PageDriver::changedAnswer,
                             QStringLiteral("a search whose figures change remakes its row: the row's cells take no new input"));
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
            dropEntry(answer, QStringLiteral("variantGroups"), -1);
            QJsonArray rules = answer.value(QStringLiteral("rules")).toArray();
            QJsonObject rule = objectAt(rules, 0);
            moveFigure(rule, QStringLiteral("pairs"), 0, QStringLiteral("shared"), 1);
            rules.replace(0, rule);
            answer.insert(QStringLiteral("rules"), rules);
        };
        d.remadeOnNewFigures = { QStringLiteral("OverviewHeadline#pairsHeadline"), QStringLiteral("TileRow#ruleTiles"),
                                 QStringLiteral("QWidget#pairsInsights") };
        d.knownFaults.insert(PageDriver::changedAnswer,
                             QStringLiteral("the app's pairs block is made again, whole, when one family of variants leaves"));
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
            const QPointer<QPlainTextEdit> editor = card->editor();
            QVERIFY(editor);
            QTRY_VERIFY(editor->hasFocus());
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral(",birdsong"));
            const QString typed = editor->toPlainText();
            probe = [&page, card, editor, typed] {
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
            dropEntry(answer, QStringLiteral("sources"), 0);
            moveFigure(answer, QStringLiteral("sources"), 0, QStringLiteral("charCount"), -1);
        };
        d.leaving = [](Page &page) -> QList<QWidget *> {
            return { page.findChild<listing::FieldCard *>(QStringLiteral("fieldCard-title")) };
        };
        d.remadeOnNewFigures = { QStringLiteral("QWidget#wordsSummary") };
        d.knownFaults.insert(PageDriver::changedAnswer,
                             QStringLiteral("a field card makes its word table and notes again when its field's words change"));
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("abTests");
        d.section = AppSection::abTests;
        d.body = [](Page &page) -> QWidget * { return &page; };
        d.ready = [](Page &page) { return as<abtests::ABTestsSection>(page).isIdle(); };
        add(d);
    }
    add(stageDriver("stagePosts", AppSection::stagePosts));
    add(stageDriver("stageImpressions", AppSection::stageImpressions));
    add(stageDriver("stagePageViews", AppSection::stagePageViews));
    add(stageDriver("stageDownloads", AppSection::stageDownloads));
    add(stageDriver("stageRetained", AppSection::stageRetained));
    {
        // The mix's first kind opened and the same kind picked in the timeline.
        PageDriver d = stageDriver("stagePaying", AppSection::stagePaying);
        d.act = [](Page &page, PageDriver::Probe &probe) {
            stages::StageOverviewBody *body = as<stages::StageOverviewPage>(page).body();
            const QPointer<paying::CustomerMixSection> mix = body->findChild<paying::CustomerMixSection *>(QStringLiteral("customerMix"));
            const QPointer<paying::PayingTimelineSection> timeline
                = body->findChild<paying::PayingTimelineSection *>(QStringLiteral("payingTimeline"));
            QVERIFY(mix && timeline);
            QVERIFY(!mix->tiles().isEmpty());
            const CustomerKind kind = mix->tiles().constFirst()->kind();
            mix->tiles().constFirst()->click();
            QVERIFY(timelineChip(timeline, kind));
            timelineChip(timeline, kind)->click();
            QCoreApplication::sendPostedEvents();
            probe = [body, mix, timeline, kind] {
                QCOMPARE(body->findChild<paying::CustomerMixSection *>(QStringLiteral("customerMix")), mix.data());
                QVERIFY(mix->isVisible() && timeline->isVisible());
                QVERIFY(mixTile(mix, kind) && mixTile(mix, kind)->isPicked());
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
        d.allApps = true;
        d.body = [](Page &page) -> QWidget * { return as<allappsoverview::OverviewSection>(page).body(); };
        d.ready = [](Page &page) { return as<allappsoverview::OverviewSection>(page).body() != nullptr; };
        // Yesterday's detail opened.
        d.act = [](Page &page, PageDriver::Probe &probe) {
            allappsoverview::AllAppsOverviewBody *body = as<allappsoverview::OverviewSection>(page).body();
            const QPointer<overview::YesterdayRow> yesterday = body->yesterdayRow();
            QVERIFY(yesterday);
            yesterday->card()->click();
            QCoreApplication::sendPostedEvents();
            QVERIFY(yesterday->isDetailOpen());
            probe = [body, yesterday] {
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
        d.body = [](Page &page) -> QWidget * { return as<releases::ReleasesAllApps>(page).cards(); };
        add(d);
    }
    {
        PageDriver d;
        d.name = QStringLiteral("all apps recommendations");
        d.section = AppSection::recommendations;
        d.allApps = true;
        d.body = [](Page &page) -> QWidget * { return as<recommendations::RecommendationsSection>(page).allApps(); };
        add(d);
    }
    return drivers;
}

} // namespace

const QList<PageDriver> &pageDrivers()
{
    static const QList<PageDriver> drivers = makeDrivers();
    return drivers;
}

} // namespace velmora::test
