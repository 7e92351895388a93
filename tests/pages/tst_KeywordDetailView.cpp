/*
 * Drives the keyword sheet and the content widget inside it, from the HTTP answer down to the
 * texts, widgets and keyboard focus a user meets. Tests of the whole sheet go through
 * SheetFixture: a fake server answers the store's requests, a settable clock decides which day is
 * "today", and the parent widget counts the presses it receives. Tests of the content alone build
 * DeepDiveContent from ready data and feed it with setDive and setExtras, with no server in
 * between. Sheet answers arrive asynchronously, so a test waits for the loader's state or for the
 * content before it reads labels. The remaining tests call the sizing and wording functions
 * directly, with fixed dates.
 */
#include "DeepDiveFixture.h"
#include "design/AppViews.h"
#include "design/CrossFade.h"
#include "design/InsightCard.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/keywords/DeepDiveContent.h"
#include "pages/keywords/DeepDiveTopTenCard.h"
#include "pages/keywords/KeywordDetailView.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/PaintedGridChecks.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/WidgetCensus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <limits>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;
using namespace velmora::test;

namespace {

// The smallest answer that still has a headline: two dates seven days apart, no rank on the first
// and #9 on the second. With "days" and "catalog" empty there is nothing to say about other apps.
// The rankFloor of 200 is what the expected texts show as "200+" for the null rank.
QByteArray keywordBody()
{
    const QJsonObject json {
        { u"keyword"_s, QJsonObject { { u"term"_s, u"field notes"_s }, { u"country"_s, u"us"_s } } },
        { u"app"_s, QJsonObject { { u"appStoreId"_s, 100 }, { u"name"_s, u"Fieldnotes: Trail Journal"_s } } },
        { u"dates"_s, QJsonArray { u"2024-03-01"_s, u"2024-03-08"_s } },
        { u"ranksByDate"_s, QJsonObject { { u"2024-03-01"_s, QJsonValue::Null }, { u"2024-03-08"_s, 9 } } },
        { u"eventsByDate"_s, QJsonObject {} },
        { u"days"_s, QJsonArray {} },
        { u"catalog"_s, QJsonObject {} },
        { u"rankFloor"_s, 200 },
    };
    return QJsonDocument(json).toJson();
}

// Five days of May 2024: the app climbs from #12 to #4 two days after a release, behind apps 9 and 7.
QByteArray keywordRichBody()
{
    // The release of May 3 and the jump of May 5 are two days apart, so a cause dated May 4 is
    // nearer to the jump. In each day's top list the position is the rank: app 9 is first, 7
    // second, the null keeps the third place empty, and the user's app 100 is fourth. The click
    // positions in showsTheSectionsAndHidesMissingOnes depend on this order.
    QJsonArray dates, days;
    QJsonObject ranks;
    const QList<int> own { 12, 12, 12, 12, 4 };
    for (int d = 1; d <= 5; ++d) {
        // The zero is part of the pattern, so this gives valid ISO dates for one-digit days.
        const QString date = QStringLiteral("2024-05-0%1").arg(d);
        dates.append(date);
        ranks.insert(date, own.at(d - 1));
        days.append(QJsonObject { { u"date"_s, date }, { u"topAppIds"_s, QJsonArray { 9, 7, QJsonValue::Null, 100 } }, { u"missed"_s, d == 2 } });
    }
    const QJsonObject json {
        { u"keyword"_s, QJsonObject { { u"term"_s, u"field notes"_s }, { u"country"_s, u"us"_s } } },
        { u"app"_s, QJsonObject { { u"appStoreId"_s, 100 }, { u"name"_s, u"Fieldnotes: Trail Journal"_s } } },
        { u"dates"_s, dates },
        { u"ranksByDate"_s, ranks },
        { u"eventsByDate"_s, QJsonObject { { u"2024-05-03"_s, QJsonObject { { u"changeTypes"_s, QJsonArray { u"version"_s } },
                                                                             { u"diff"_s, QJsonObject { { u"after"_s, QJsonObject { { u"version"_s, u"2.1.0"_s } } } } } } } } },
        { u"days"_s, days },
        { u"catalog"_s, QJsonObject { { u"9"_s, QJsonObject { { u"appStoreId"_s, 9 }, { u"name"_s, u"Nine"_s } } },
                                      { u"7"_s, QJsonObject { { u"appStoreId"_s, 7 }, { u"name"_s, u"Seven"_s } } } } },
        { u"rankFloor"_s, 200 },
    };
    return QJsonDocument(json).toJson();
}

// The parent records the presses that reach it.
class PressCounter final : public QWidget
{
public:
    int presses = 0;

protected:
    // Does not call the base class, so a press that gets here is counted and goes no further.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Member order matters, because members are destroyed in reverse. The parent goes first and takes
// a sheet that is still open with it, before the clock and the store that were handed to that
// sheet; the store in turn goes before its data directory and the server.
struct SheetFixture
{
    FakeServer service;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    // Noon of the last day of keywordBody; the machine's own date is years away.
    FakeClock clock { QDateTime(QDate(2024, 3, 8), QTime(12, 0), QTimeZone::utc()) };
    PressCounter parent;

    // The routes are registered before the store is made, so its first request already finds an
    // answer. The overview lists no apps, which is why the store knows nothing about app "a" when
    // a sheet opens for it.
    SheetFixture()
    {
        service.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        service.on("GET", "/api/v1/mac/apps/a/keyword", FakeReply::json(keywordBody()));
        store = makeTestStore(service.url(), data.path());
        parent.resize(1180, 780);
        parent.show();
    }

    // Gives the "window" query value of each recorded keyword request for app "a", one entry per
    // request. Comparing the whole list therefore also catches a repeated or superfluous load.
    // Requests for app "b" have another path and are not listed.
    QStringList windowsAsked() const
    {
        QStringList windows;
        for (const RecordedRequest &request : service.requests("GET", "/api/v1/mac/apps/a/keyword"))
            windows.append(QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(u"window"_s));
        return windows;
    }
};

} // namespace

class tst_KeywordDetailView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and data row. The expected texts hold English month names
    // such as "May 4", so they must not depend on the machine's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A parent of 760 by 500 leaves 40 pixels of width and 20 of height around the sheet, while
    // one of 600 by 400 is filled completely. A parent with a zero side gives no usable size and
    // gets the same 960 by 680 as no parent at all.
    void sheetSizes_data()
    {
        QTest::addColumn<std::optional<QSize>>("parent");
        QTest::addColumn<QSize>("sheet");
        QTest::newRow("large") << std::optional<QSize>(QSize(1180, 780)) << QSize(1100, 720);
        QTest::newRow("small") << std::optional<QSize>(QSize(760, 500)) << QSize(720, 480);
        QTest::newRow("tiny") << std::optional<QSize>(QSize(600, 400)) << QSize(600, 400);
        QTest::newRow("zero side") << std::optional<QSize>(QSize(0, 400)) << QSize(960, 680);
        QTest::newRow("unknown") << std::optional<QSize>() << QSize(960, 680);
    }

    void sheetSizes()
    {
        QFETCH(std::optional<QSize>, parent);
        QFETCH(QSize, sheet);
        QCOMPARE(keywordSheetSize(parent), sheet);
    }

    void windowChoiceReloadsTheView()
    {
        // The sheet is opened with an empty term, so the term label can be filled from the answer
        // alone.
        SheetFixture f;
        auto *sheet = new KeywordDetailView(*f.store, f.clock, u"a"_s, u"k1"_s, QString(), &f.parent);
        sheet->show();
        QTRY_COMPARE(sheet->loader()->state(), RemoteLoader::State::Content);
        // The term arrives with the payload when the opener did not know it.
        QCOMPARE(sheet->findChild<TextLabel *>(u"deepDiveTerm"_s)->text(), u"field notes"_s);
        QCOMPARE(sheet->findChild<TextLabel *>(u"deepDiveFigure"_s)->text(), u"#9"_s);
        // The store tracks no app "a": the sheet opens on the search alone, without an app chip, and
        // its latest day is today by the page's clock.
        QVERIFY(!sheet->findChild<AppTag *>());
        // March 1 is seven days before the latest date and has a null rank, hence "200+" and "a
        // week ago". The app's name is "Fieldnotes: Trail Journal"; the sentence uses the part
        // after the colon.
        QCOMPARE(sheet->findChild<TextLabel *>(u"deepDiveSentence"_s)->text(), u"Trail Journal's rank today, from 200+ a week ago"_s);
        sheet->findChild<SegmentedControl *>()->segment(3)->click();
        // The sheet opens on "30d", and the segment at index 3 stands for "90d". The list must
        // hold exactly these two requests, in this order.
        QTRY_COMPARE(f.windowsAsked(), (QStringList { u"30d"_s, u"90d"_s }));
        QCOMPARE(sheet->window(), u"90d"_s);
        sheet->close();
    }

    // An answer after midnight reads its latest day by that day's clock: what was "today" is "yesterday".
    void anAnswerAfterMidnightSaysYesterday()
    {
        SheetFixture f;
        auto *sheet = new KeywordDetailView(*f.store, f.clock, u"a"_s, u"k1"_s, QString(), &f.parent);
        sheet->show();
        QTRY_COMPARE(sheet->loader()->state(), RemoteLoader::State::Content);
        // Looks the label up on each call, so the check also holds if the second answer puts
        // another label in its place.
        const auto sentence = [sheet] { return sheet->findChild<TextLabel *>(u"deepDiveSentence"_s)->text(); };
        QCOMPARE(sentence(), u"Trail Journal's rank today, from 200+ a week ago"_s);
        // The payload's latest day stays March 8; moving the clock to March 9 is what turns it
        // into yesterday. "A week ago" stays too, since it is counted from the latest day back to
        // March 1.
        f.clock.setNow(QDateTime(QDate(2024, 3, 9), QTime(12, 0), QTimeZone::utc()));
        // Moving the clock brings no answer by itself. Another window makes the sheet ask again,
        // and the new answer is read with the new date.
        sheet->setWindow(u"90d"_s);
        QTRY_COMPARE(f.windowsAsked(), (QStringList { u"30d"_s, u"90d"_s }));
        QTRY_COMPARE(sentence(), u"Trail Journal's rank yesterday, from 200+ a week ago"_s);
        sheet->close();
    }

    void showsTheSectionsAndHidesMissingOnes()
    {
        SheetFixture f;
        // One route serves both halves of the test: "90d" gets the body without day tops, any
        // other window the rich one. The routes for app "b" must be in place before the sheet is
        // made.
        f.service.on("GET", "/api/v1/mac/apps/b/keyword", [](const RecordedRequest &request) {
            const bool longWindow = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(u"window"_s) == u"90d"_s;
            return FakeReply::json(longWindow ? keywordBody() : keywordRichBody());
        });
        f.service.on("GET", "/api/v1/mac/apps/b/metadata", FakeReply::json(R"({"sources":[{"words":[{"word":"Notes"}]}]})"));
        // The event has a date and a kind but no number, and the text expected further down reads
        // "0 posts". May 4 is one day before the jump to #4.
        f.service.on("GET", "/api/v1/mac/apps/b/marketing", FakeReply::json(R"({"campaigns":{"events":[{"date":"2024-05-04","kind":"post"}]}})"));
        auto *sheet = new KeywordDetailView(*f.store, f.clock, u"b"_s, u"k1"_s, u"field notes"_s, &f.parent);
        sheet->show();
        QTRY_VERIFY(sheet->content());
        // The listing words come from a request of their own, so having content does not mean that
        // the extras are there yet.
        QTRY_VERIFY(sheet->extras().listingWords.has_value());
        DeepDiveContent *content = sheet->content();
        QVERIFY(content->findChild<QWidget *>(u"deepDiveRankChart"_s)->isVisible());
        QVERIFY(content->findChild<QWidget *>(u"deepDivePostsLegend"_s));
        // Two widgets, though the metadata answer holds a single word: the term "field notes" has
        // two.
        QCOMPARE(content->findChildren<QWidget *>(u"listingWord"_s).size(), 2);
        // The extras arrive one view after another; the card shows once the sheet has settled.
        QTRY_VERIFY([sheet] {
            auto *above = sheet->content()->findChild<InsightCard *>(u"deepDiveAboveYou"_s);
            return above && above->isVisible();
        }());
        // Taken again after the waiting, so that the checks below use the content the sheet holds
        // now.
        content = sheet->content();
        auto *moved = content->findChild<InsightCard *>(u"deepDiveWhatMovedIt"_s);
        QVERIFY(moved && moved->kind() == InsightKind::good);
        // With the posts in, the day before the move is a nearer cause than the release.
        const auto movedTexts = [content] {
            QStringList texts;
            if (auto *card = content->findChild<InsightCard *>(u"deepDiveWhatMovedIt"_s))
                for (const TextLabel *label : card->findChildren<TextLabel *>())
                    texts.append(label->text());
            return texts;
        };
        QTRY_VERIFY2(movedTexts().contains(u"1 day after 0 posts on May 4"_s), qPrintable(movedTexts().join(u" | "_s)));

        // A click on another app's icon puts it on the chart; its chip's button takes it off again.
        auto *grid = content->findChild<QWidget *>(u"deepDiveTopTenGrid"_s);
        // Aims at x = 37, y = 35, inside the cell of the first day and first place, where the rich
        // body has app 9. Cells repeat every 34 pixels both ways, as the second click below uses;
        // a change to the grid's measures has to be carried over to both points.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(18 + 4 + 15, 16 + 4 + 15));
        QCOMPARE(content->compared(), (QList<qint64> { 9 }));
        auto *takeOff = content->findChild<QAbstractButton *>(u"takeOffChart"_s);
        QVERIFY(takeOff);
        takeOff->click();
        QTRY_VERIFY(content->compared().isEmpty());
        // The user's own icon does nothing.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(18 + 4 + 4 * 34 + 15, 16 + 4 + 3 * 34 + 15));
        QVERIFY(content->compared().isEmpty());

        // A window without day tops: no "Who is above you"; the compared apps and the extras stay.
        content->toggleCompared(7);
        sheet->setWindow(u"90d"_s);
        QTRY_VERIFY(!content->findChild<InsightCard *>(u"deepDiveAboveYou"_s));
        // A day without a rank counts as one place below the floor: 200 + 1 = 201, and 201 - 9 =
        // 192. The same content pointer is used as before the switch, so the sheet has to update
        // its content, not replace it.
        QVERIFY(movedTexts().contains(u"Up 192 on Mar 8, 200+ to #9"_s));
        QCOMPARE(content->compared(), (QList<qint64> { 7 }));
        QVERIFY(sheet->extras().listingWords.has_value());
        // Still one request after two windows: the extras belong to the app, and changing the
        // window must not load them again.
        QCOMPARE(f.service.requests("GET", "/api/v1/mac/apps/b/metadata").size(), 1);
        sheet->close();
    }

    // The top ten by day and the icons above are one Tab stop each: the arrows walk the days and places
    // (or the icons), Return or Space puts an app on the chart or takes it off as a click does, the
    // ring marks the cursor's cell alone, and a reader hears the grid as a table of apps under the days.
    void topTenAndIconsByKeyboardAndReader()
    {
        // Thirty days ending on May 30 start on May 1. The same date is passed as today, so the
        // last header reads "Today" and not a date.
        const QDate last(2024, 5, 30);
        DeepDiveContent content(deepDiveFixture(last, 30), deepDiveExtrasFixture(last), last);
        content.resize(900, 1600);
        content.show();
        content.activateWindow();
        // Key presses and focus need an active window; being visible is not enough.
        QVERIFY(QTest::qWaitForWindowActive(&content));
        auto *grid = content.findChild<TopTenGridView *>(u"deepDiveTopTenGrid"_s);
        QVERIFY(grid);
        const QStringList days = accessibleHeaders(grid);
        QCOMPARE(days.size(), 30);
        QCOMPARE(days.first(), u"May 1"_s);
        QCOMPARE(days.last(), u"Today"_s);
        QCOMPARE(accessibleRow(grid, 0).first(), u"Trailhead"_s);

        // Focus enters on the header of the oldest day, so the reader hears the day alone. One
        // step down reaches first place, and from then on the app is named before the day.
        grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(accessibleFocus(grid), (QStringList { u"May 1"_s }));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(accessibleFocus(grid), (QStringList { u"Trailhead"_s, u"May 1"_s }));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(content.compared(), (QList<qint64> { 1 }));
        // Two steps from first place lead to third, where "Rival Notes" stands with id 55. The
        // list of compared apps keeps the order in which they were added, so 55 follows 1.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(accessibleFocus(grid), (QStringList { u"Rival Notes"_s, u"May 1"_s }));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(content.compared(), (QList<qint64> { 1, 55 }));
        QCOMPARE(ringOnlyOnCursor(grid, grid->targets()), QString());

        auto *icons = content.findChild<ComparedIconRow *>();
        QVERIFY(icons && icons->isVisible());
        icons->setFocus(Qt::TabFocusReason);
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(icons);
        QVERIFY(row->focusChild());
        // The name is kept as a string before the cursor moves, to compare it with that of the
        // next icon.
        const QString first = row->focusChild()->text(QAccessible::Name);
        QTest::keyClick(icons, Qt::Key_Right);
        QAccessibleInterface *second = row->focusChild();
        QVERIFY(second && second->text(QAccessible::Name) != first);
        // The second icon must not be on the chart yet. Otherwise Return would take its app off,
        // and the count below would fall to 1 instead of rising to 3.
        QVERIFY(!second->state().checked);
        QTest::keyClick(icons, Qt::Key_Return);
        QCOMPARE(content.compared().size(), 3);
        QVERIFY(row->focusChild()->state().checked);
        // Waits until no fade layer is left on the icons, so that the ring check does not run on a
        // half-faded picture.
        QTRY_VERIFY(!crossFadeLayer(icons));
        QCOMPARE(ringOnlyOnCursor(icons, icons->targets()), QString());
    }

    void noRanksShowTheEmptyChart()
    {
        // One date and no entry in ranksByDate. The facts and insights blocks are not created at
        // all, while the rank chart exists but stays hidden; its lookup below is used without a
        // null check and relies on that.
        DeepDive dive;
        dive.app = { 100, u"Atlas"_s, std::nullopt };
        dive.dates = { u"2024-05-01"_s };
        dive.rankFloor = 200;
        DeepDiveContent content(dive, DeepDiveExtras {}, QDate(2024, 5, 1));
        content.resize(900, 900);
        content.show();
        QVERIFY(!content.findChild<QWidget *>(u"deepDiveFacts"_s));
        QVERIFY(content.findChild<QWidget *>(u"deepDiveNoRanks"_s)->isVisible());
        QVERIFY(!content.findChild<QWidget *>(u"deepDiveRankChart"_s)->isVisible());
        QVERIFY(!content.findChild<QWidget *>(u"deepDiveInsights"_s));
    }

    // A newer rank and new extras change the headline, the tiles and the insight cards in place: none
    // of their widgets goes or comes, the icons above keep what is on the chart, and the new figures
    // show in the same labels.
    void factsAndInsightsUpdateInPlace()
    {
        const QDate last(2024, 5, 30);
        DeepDive dive = deepDiveFixture(last, 30);
        DeepDiveExtras extras = deepDiveExtrasFixture(last);
        DeepDiveContent content(dive, extras, last);
        content.resize(900, 1600);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        // A QPointer becomes null when its widget is destroyed, so these show later whether the
        // update kept the very widgets found here.
        const QPointer<TextLabel> figure = content.findChild<TextLabel *>(u"deepDiveFigure"_s);
        const QPointer<InsightCard> above = content.findChild<InsightCard *>(u"deepDiveAboveYou"_s);
        const QPointer<InsightCard> moved = content.findChild<InsightCard *>(u"deepDiveWhatMovedIt"_s);
        QVERIFY(figure && above && moved);
        QCOMPARE(figure->text(), u"#5"_s);
        const QPointer<ComparedIconRow> icons = above->findChild<ComparedIconRow *>();
        QVERIFY(icons && icons->isVisible());
        // Done before the census is taken, so widgets that this choice adds or removes are not
        // blamed on the update.
        content.toggleCompared(55);
        // Finds the tile whose first label is the title and returns all its label texts in child
        // order. The list is empty if no tile has that title.
        const auto tileTexts = [&content](const QString &title) {
            QStringList texts;
            for (const QWidget *tile : content.findChildren<QWidget *>(u"deepDiveTile"_s)) {
                QStringList shown;
                for (const TextLabel *label : tile->findChildren<TextLabel *>())
                    shown.append(label->text());
                if (shown.value(0) == title)
                    texts = shown;
            }
            return texts;
        };
        QCOMPARE(tileTexts(u"Autocomplete"_s), (QStringList { u"Autocomplete"_s, u"#1"_s, u"for \u201Cfield\u201D"_s }));

        WidgetCensus census(&content);
        // Replaces the latest day's rank, #5 before, under its existing key; the set of dates
        // stays the same, and the headline must move to "#3".
        dive.ranksByDate.insert(last.toString(Qt::ISODate), 3);
        content.setDive(dive, last);
        extras.autocomplete = { { u"fiel"_s, u"us"_s, 2 } };
        content.setExtras(extras);
        // A widget given up with deleteLater still lives until its deferred delete event is
        // handled. Sending these events now makes such a widget count as gone in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Widgets elsewhere in the content may come and go; the rule covers the facts and insights
        // blocks alone.
        const auto inBlocks = [](const QString &path) {
            return path.contains(u"#deepDiveFacts"_s) || path.contains(u"#deepDiveInsights"_s);
        };
        for (const QString &path : census.gone() + census.born())
            QVERIFY2(!inBlocks(path), qPrintable(path));
        QVERIFY(figure && above && moved && icons);
        QCOMPARE(content.findChild<TextLabel *>(u"deepDiveFigure"_s), figure.data());
        QCOMPARE(figure->text(), u"#3"_s);
        QCOMPARE(tileTexts(u"Autocomplete"_s), (QStringList { u"Autocomplete"_s, u"#2"_s, u"for \u201Cfiel\u201D"_s }));
        QCOMPARE(content.findChild<InsightCard *>(u"deepDiveAboveYou"_s), above.data());
        QCOMPARE(content.findChild<InsightCard *>(u"deepDiveWhatMovedIt"_s), moved.data());
        QCOMPARE(content.compared(), (QList<qint64> { 55 }));
    }

    // The user scrolled back to the oldest day: putting an app on the chart leaves the grid there, and
    // another window (longer, then shorter) brings the newest day into view again.
    void topTenShowsTheNewestDayAfterAWindowSwitch()
    {
        const QDate last(2024, 5, 30);
        DeepDiveContent content(deepDiveFixture(last, 30), DeepDiveExtras {}, last);
        // Narrow enough that thirty days do not fit. The test needs a scroll range, which the
        // check on maximum() confirms.
        content.resize(700, 1600);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        auto *card = content.findChild<DeepDiveTopTenCard *>();
        QVERIFY(card);
        QScrollBar *bar = card->findChild<QScrollArea *>()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());

        bar->setValue(0);
        content.toggleCompared(1);
        // Lets queued work run first, so a scroll to the end that was merely postponed would show
        // in the check of the bar's value.
        QCoreApplication::processEvents();
        QCOMPARE(content.compared(), (QList<qint64> { 1 }));
        QCOMPARE(bar->value(), 0);

        for (const int days : { 90, 30 }) {
            // Back to the oldest day before each switch, so that reaching the end can come from
            // setDive alone. The first round grows from 30 days to 90, the second shrinks back to
            // 30.
            bar->setValue(0);
            content.setDive(deepDiveFixture(last, days), last);
            QTRY_COMPARE(bar->value(), bar->maximum());
            // Without a scroll range value and maximum would both be 0, and the comparison above
            // would pass without proving anything.
            QVERIFY(bar->maximum() > 0);
            QCOMPARE(card->grid()->layoutData().headers.size(), days);
            // The newest day's column ends inside the viewport.
            const QRectF newest = card->grid()->layoutData().headers.constLast().rect;
            // The header's rectangle is in the grid's own coordinates; subtracting the bar's value
            // gives its place in the viewport.
            QVERIFY2(newest.right() - bar->value() <= card->gridViewport()->width(),
                     qPrintable(QStringLiteral("%1 - %2 > %3").arg(newest.right()).arg(bar->value()).arg(card->gridViewport()->width())));
        }
    }

    void escapeAndParentPressClose()
    {
        SheetFixture f;
        QPointer<KeywordDetailView> sheet = new KeywordDetailView(*f.store, f.clock, u"a"_s, u"k1"_s, u"field notes"_s, &f.parent);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The key goes to a control inside the sheet, so Escape must work from there as well as
        // from the sheet itself. Closing also deletes the sheet, which is what the null QPointer
        // shows.
        QTest::keyClick(sheet->findChild<SegmentedControl *>(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet);

        sheet = new KeywordDetailView(*f.store, f.clock, u"a"_s, u"k1"_s, u"field notes"_s, &f.parent);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // This press closes the sheet and is used up by that: the parent's counter must still be 0
        // afterwards.
        QTest::mouseClick(&f.parent, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!sheet);
        QCOMPARE(f.parent.presses, 0);
        // With the sheet gone, presses reach the parent again.
        QTest::mouseClick(&f.parent, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.parent.presses, 1);
    }

    void headlineWords()
    {
        DeepDive dive;
        dive.app.name = u"Atlas"_s;
        dive.rankFloor = 200;
        // No current rank is set, so the figure says "Not in the top 200" and the change counts
        // the app as 201st: 201 - 12 = 189 places down, marked as not good. With both ranks
        // missing, both sides are 201 and the text is "No change".
        DeepDive::Facts facts;
        facts.latest = u"2024-03-20"_s;
        facts.then = u"2024-03-13"_s;
        facts.thenRank = 12;
        facts.weekAgo = true;
        const QDate today(2024, 3, 20);
        DeepDiveHeadline h = deepDiveHeadline(dive, facts, today);
        QCOMPARE(h.figure, u"Not in the top 200"_s);
        QCOMPARE(h.sentence, u"Atlas's rank today, from #12 a week ago"_s);
        QCOMPARE(h.change, std::optional<ChangeResult>(ChangeResult { u"\u25BC 189 vs a week ago"_s, false }));
        facts.thenRank.reset();
        facts.rank.reset();
        h = deepDiveHeadline(dive, facts, today);
        QCOMPARE(h.change->text, u"No change vs a week ago"_s);
        QVERIFY(h.sentence.endsWith(u"from 200+ a week ago"_s));
        // A floor at the end of 64 bits does not wrap.
        dive.rankFloor = std::numeric_limits<qint64>::max();
        // From #3 to no rank is a fall, whatever the floor. One place below this floor cannot be
        // held in 64 bits; a wrapped value would be negative and make the fall look like a rise.
        facts.thenRank = 3;
        QCOMPARE(deepDiveHeadline(dive, facts, today).change->good, std::optional<bool>(false));

        // One day gives the singular "1 day", and March 19 is named "yesterday" because today is
        // March 20.
        facts.daysInTop10 = 1;
        facts.checked = 2;
        facts.best = 3;
        facts.bestOn = u"2024-03-19"_s;
        const std::vector<DeepDiveTile> tiles = deepDiveTiles(dive, facts, DeepDiveExtras {}, today);
        QCOMPARE(tiles.at(0), (DeepDiveTile { u"Best"_s, u"#3"_s, u"yesterday"_s }));
        QCOMPARE(tiles.at(1), (DeepDiveTile { u"In the top 10"_s, u"1 day"_s, u"of 2"_s }));
    }
};

VELMORA_TEST_MAIN(tst_KeywordDetailView)
#include "tst_KeywordDetailView.moc"
