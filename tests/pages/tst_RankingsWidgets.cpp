/*
 * Builds the rankings widgets straight from in-memory input, with no page and no server, and
 * checks what a user or an assistive tool gets from them: texts, tooltips, table cells, key
 * actions, scroll positions and sizes. Small helpers make the data: daysOfRanks() gives one search
 * over a run of days, and scoredRows() grows it into three searches whose order the tests index
 * by. Tests that depend on geometry or focus show the widget and wait for its window first,
 * because layout and activation settle only then. Where input changes, it is fed to the same
 * widget again, so updating in place is tested too.
 */
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "pages/rankings/AgainstMenu.h"
#include "pages/rankings/CompareLegend.h"
#include "pages/rankings/PivotPane.h"
#include "pages/rankings/PivotTexts.h"
#include "pages/rankings/RankPopovers.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsHeader.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QDate>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QSignalSpy>
#include <QApplication>
#include <QTest>

using namespace velmora;
using namespace velmora::rankings;

// QTest columns hold their values through Qt's metatype system, so dateLabels_data() needs these
// two structs declared to it. The macro specialises a Qt template and therefore has to stand
// outside every namespace.
Q_DECLARE_METATYPE(velmora::rankings::DateHeaderInfo)
Q_DECLARE_METATYPE(velmora::rankings::DateLabelStyle)

namespace rankings_widgets {

// Numbers start at 1 and no newline follows the last line: lines(2, "Fixed") is "Fixed 1", a
// newline, "Fixed 2". A trailing newline would add an empty line and upset the height comparison
// in updatePopoverTexts().
QString lines(int count, const QString &word)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << word + QLatin1Char(' ') + QString::number(i);
    return out.join(QLatin1Char('\n'));
}

// Fills in the text alone; whatever else the value holds keeps its default.
RankingsData::Loose loose(const QString &text)
{
    RankingsData::Loose value;
    value.text = text;
    return value;
}

// One search, ranked 5 on every day, over consecutive days from January 1, 2026, oldest first, so
// the last date is the newest. daysOfRanks(3) ends on 2026-01-03, and daysOfRanks(61) is
// daysOfRanks(60) plus one newer day.
PivotInput daysOfRanks(int days)
{
    PivotInput input;
    RankingsData::Row row;
    row.keywordId = QStringLiteral("k1");
    row.term = QStringLiteral("habit tracker");
    for (int d = 0; d < days; ++d) {
        input.dates << QDate(2026, 1, 1).addDays(d).toString(Qt::ISODate);
        // The key is the very string just appended to the dates; a rank stored under another
        // spelling of the day would not match its column.
        row.ranksByDate.insert(input.dates.last(), 5);
    }
    input.rows = { row };
    return input;
}

// Three scored, unscored and oddly scored searches over three days.
PivotInput scoredRows()
{
    PivotInput input = daysOfRanks(3);
    // Copied before the first row gets its score, delta and trend, so this row and the journal
    // copied from it start without them. Moving the copy down would give the unscored cases a
    // score.
    RankingsData::Row planner = input.rows.first();
    input.rows.first().score = search::SearchScore { 3, QStringLiteral("Easy") };
    input.rows.first().delta = 4;
    input.rows.first().trend = QStringLiteral("Climbing");
    RankingsData::Row journal = planner;
    journal.keywordId = QStringLiteral("k2");
    journal.term = QStringLiteral("mood journal");
    planner.keywordId = QStringLiteral("k3");
    planner.term = QStringLiteral("daily planner");
    // Odd on both counts: 7 lies outside the scale of 5, and "easy" differs from the known "Easy"
    // by its case. The tooltip test expects both to read as if nothing had been judged.
    planner.score = search::SearchScore { 7, QStringLiteral("easy") };
    // The order is part of the contract: row 0 is the scored habit tracker, row 1 the unscored
    // mood journal, row 2 the oddly scored daily planner.
    input.rows << journal << planner;
    input.changeSince = QStringLiteral("since the week before");
    return input;
}

} // namespace rankings_widgets

using namespace rankings_widgets;

// Qt Test runs the private slots as tests and pairs a test with its rows by the "_data" suffix
// alone, so the two need not be neighbours: the rows of fixedColumnTooltips() stand well above it.
class tst_RankingsWidgets final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each of its data rows. Expected texts such as the date header
    // "1/2" for January 2 put the month first, so they must not depend on the machine's own
    // locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The ring stands for each search's best when the comparison is against it, else for the rank then.
    void compareLegendNamesItsMarks_data()
    {
        QTest::addColumn<bool>("best");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("against a time") << false << QStringList({ QStringLiteral("Then"), QStringLiteral("Now"), QStringLiteral("Top 10") });
        QTest::newRow("against each best") << true << QStringList({ QStringLiteral("Best"), QStringLiteral("Now"), QStringLiteral("Top 10") });
    }
    void compareLegendNamesItsMarks()
    {
        QFETCH(bool, best);
        QFETCH(QStringList, texts);
        CompareLegend legend;
        // Setting the opposite first makes the next call a real change in both data rows, so the
        // legend has to rewrite its marks and can't pass on its initial state.
        legend.setBest(!best);
        legend.setBest(best);
        QCOMPARE(legend.texts(), texts);
        // The texts stand in item order on screen too.
        legend.adjustSize();
        QList<TextLabel *> labels = legend.findChildren<TextLabel *>();
        // findChildren() answers in object order, which says nothing about the screen. Sorting by
        // x, with each label mapped into the legend's own coordinates, gives the order a reader
        // sees from left to right.
        std::sort(labels.begin(), labels.end(), [&](TextLabel *a, TextLabel *b) {
            return a->mapTo(&legend, QPoint()).x() < b->mapTo(&legend, QPoint()).x();
        });
        QStringList shown;
        for (const TextLabel *label : labels)
            shown << label->text();
        QCOMPARE(shown, texts);
    }

    // Every cell of the fixed columns that explains itself says so under the pointer: the term, the
    // demand dots and the difficulty tag (with their look for a missing or unknown score), the change.
    void fixedColumnTooltips_data()
    {
        // Pane and cell travel as plain ints; the test turns the pane back into its enum and
        // compares the cell as it is.
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("row"); // -1: the header
        QTest::addColumn<QString>("tooltip");
        const int left = int(PaneKind::left);
        const int right = int(PaneKind::right);
        QTest::newRow("term") << left << int(PivotColumn::term) << 0 << QStringLiteral("habit tracker: click for its rank chart and top 10 by day");
        QTest::newRow("demand") << left << int(PivotColumn::demand) << 0 << QStringLiteral("Demand 3 of 5: Searched sometimes");
        QTest::newRow("demand without a score") << left << int(PivotColumn::demand) << 1 << QStringLiteral("Demand not checked yet");
        QTest::newRow("demand out of range") << left << int(PivotColumn::demand) << 2 << QStringLiteral("Demand not checked yet");
        QTest::newRow("demand header") << left << int(PivotColumn::demand) << -1
                                       << QStringLiteral("How often it's searched, from how early Apple's autocomplete suggests it. Sort most searched first");
        QTest::newRow("difficulty") << left << int(PivotColumn::difficulty) << 0 << QStringLiteral("Easy: the top 10 have few ratings");
        QTest::newRow("difficulty without a score") << left << int(PivotColumn::difficulty) << 1
                                                    << QStringLiteral("Not enough rated apps in the top 10 to judge yet");
        QTest::newRow("unknown difficulty") << left << int(PivotColumn::difficulty) << 2
                                            << QStringLiteral("Not enough rated apps in the top 10 to judge yet");
        // An empty expectation means that the cell shows no tooltip, as for the rank now, the
        // trend and a row without a delta.
        QTest::newRow("now") << right << int(PivotColumn::now) << 0 << QString();
        QTest::newRow("change") << right << int(PivotColumn::change) << 0 << QStringLiteral("Up 4 places since the week before");
        QTest::newRow("change without a move") << right << int(PivotColumn::change) << 1 << QString();
        QTest::newRow("trend") << right << int(PivotColumn::trend) << 0 << QString();
    }
    // Assistive tools read the grid as the table it draws: a row per search, a column per fixed column
    // and per date, every header with its title and every cell with what it shows (in words for the
    // demand dots and the difficulty tag, nothing for a day before tracking). A term's cell opens its
    // deep dive and a fixed header sorts, as clicks do; fed fewer rows, the table shrinks with them.
    void gridReadsAsATable()
    {
        PivotInput input = scoredRows();
        // Differs from the 5 stored for every day, so the "now" cell can read "3" only by taking
        // the current rank and not the newest day's.
        input.rows[0].currentRank = 3;
        // The first day still has a rank of 5 in the row. Its cell is expected to read as empty
        // all the same, so being before tracking wins over a stored rank.
        input.beforeTracking = { input.dates.at(0) };
        QStringList opened;
        PivotGrid grid(input, RowActions { [&](const RankingsData::Row &row) { opened << row.term; }, {}, {} });
        grid.resize(1100, grid.gridHeight() + 20);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy sorts(&grid, &PivotGrid::sortPicked);

        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Table);
        QAccessibleTableInterface *table = node->tableInterface();
        QVERIFY(table);
        const QList<PivotColumn> left = pivotColumns(grid, PaneKind::left);
        const QList<PivotColumn> right = pivotColumns(grid, PaneKind::right);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), int(left.size() + 3 + right.size()));
        // Turns a kind of column into its index in the whole table, which runs left pane, dates,
        // right pane. With n columns on the left, the first one on the right is n + 3, where 3 is
        // the number of days from scoredRows(). The result is -1 if neither pane has the kind.
        // Every return is an int because the lambda's return type is deduced from them and they
        // must agree.
        const auto column = [&](PivotColumn::Cell cell) {
            for (qsizetype i = 0; i < left.size(); ++i) {
                if (left.at(i).cell == cell)
                    return int(i);
            }
            for (qsizetype i = 0; i < right.size(); ++i) {
                if (right.at(i).cell == cell)
                    return int(left.size() + 3 + i);
            }
            return -1;
        };
        const int firstDate = int(left.size());
        const auto textAt = [&](int row, int col) { return table->cellAt(row, col)->text(QAccessible::Name); };
        // Gives the title only when the cell names exactly one header, so a cell with none or with
        // several fails the comparison as an empty string.
        const auto headerOf = [&](int row, int col) {
            const QList<QAccessibleInterface *> headers = table->cellAt(row, col)->tableCellInterface()->columnHeaderCells();
            return headers.size() == 1 ? headers.first()->text(QAccessible::Name) : QString();
        };

        QCOMPARE(textAt(0, column(PivotColumn::term)), QStringLiteral("habit tracker"));
        QCOMPARE(textAt(2, column(PivotColumn::term)), QStringLiteral("daily planner"));
        QCOMPARE(textAt(0, column(PivotColumn::demand)), QStringLiteral("Demand 3 of 5: Searched sometimes"));
        QCOMPARE(textAt(1, column(PivotColumn::difficulty)), QStringLiteral("Not enough rated apps in the top 10 to judge yet"));
        QCOMPARE(textAt(0, firstDate), QString());
        QCOMPARE(textAt(0, firstDate + 1), QStringLiteral("5"));
        QCOMPARE(textAt(0, column(PivotColumn::now)), QStringLiteral("3"));
        // The escape takes exactly four hex digits, so this is the up arrow U+2191 followed by the
        // digit 4, from the row's delta of 4.
        QCOMPARE(textAt(0, column(PivotColumn::change)), QStringLiteral("\u21914"));
        QCOMPARE(textAt(0, column(PivotColumn::trend)), QStringLiteral("Climbing"));
        QCOMPARE(textAt(1, column(PivotColumn::trend)), QString());
        QCOMPARE(headerOf(1, column(PivotColumn::term)), left.at(column(PivotColumn::term)).title);
        QCOMPARE(headerOf(1, firstDate + 1), QStringLiteral("1/2"));
        QCOMPARE(table->cellAt(2, firstDate + 1)->tableCellInterface()->rowIndex(), 2);
        QCOMPARE(table->cellAt(2, firstDate + 1)->tableCellInterface()->columnIndex(), firstDate + 1);
        // Accessible rectangles are in screen coordinates. The third date of row 1 starts two
        // columns in and one row below the header of the days pane, and that point is mapped to
        // the screen before comparing.
        QCOMPARE(table->cellAt(1, firstDate + 2)->rect(),
                 QRect(grid.daysPane()->mapToGlobal(QPoint(2 * grid.columnWidth(), PivotGrid::headerHeight + grid.rowHeight())),
                       QSize(grid.columnWidth(), grid.rowHeight())));
        // One past the end in either direction gives no cell: rows run from 0 to 2 here, and
        // columns to columnCount() - 1.
        QVERIFY(!table->cellAt(3, 0));
        QVERIFY(!table->cellAt(0, table->columnCount()));
        QCOMPARE(node->childCount(), 4 * table->columnCount());
        QCOMPARE(node->indexOfChild(table->cellAt(1, 2)), 2 * table->columnCount() + 2);

        QAccessibleInterface *term = table->cellAt(1, column(PivotColumn::term));
        QVERIFY(term->actionInterface());
        QVERIFY(!table->cellAt(1, column(PivotColumn::now))->actionInterface());
        // Pressing goes through the grid's own open callback, so the term of row 1 lands in the
        // opened list just as a click would put it there.
        term->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, QStringList { QStringLiteral("mood journal") });
        QAccessibleInterface *demandHeader = table->cellAt(0, column(PivotColumn::demand))->tableCellInterface()->columnHeaderCells().first();
        QCOMPARE(demandHeader->role(), QAccessible::ColumnHeader);
        demandHeader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(sorts.size(), 1);
        QCOMPARE(sorts.at(0).at(0).value<SortKey>(), SortKey::demand);

        // Fetched before the rows shrink, as an assistive tool may hold on to a cell. The old
        // pointer is asked afterwards, so the interface has to outlive its row and report itself
        // invalid.
        QAccessibleInterface *lastRow = table->cellAt(2, 0);
        input.rows.removeLast();
        grid.setInput(input);
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(!lastRow->isValid());
        QCOMPARE(textAt(1, column(PivotColumn::term)), QStringLiteral("mood journal"));
    }

    // The grid is one Tab stop whose keys reach every part a click does: Return sorts by a header,
    // opens a search and opens a date's update or posts; Shift+F10 and the Menu key open a search's
    // menu, whose entries the keys pick. The cursor is the focused node, with the cell's text.
    void gridKeysReachEveryPart()
    {
        PivotInput input = scoredRows();
        // Only row 0 is starred, so its menu offers "Unstar" while the menu of row 1 offers
        // "Star".
        input.rows[0].starred = true;
        RankingsData::Event update;
        update.eventDate = input.dates.at(2);
        update.changeTypes = { QStringLiteral("subtitle") };
        // The update is on the third day and the post on the second, one column apart, so that one
        // step to the right along the headers leads from the post to the update.
        input.events.insert(input.dates.at(2), update);
        input.posts.insert(input.dates.at(1), { RankingsData::Post { QStringLiteral("p1"), QStringLiteral("x"), QStringLiteral("Launch"), 10 } });
        QStringList done;
        // Makes a callback that notes its name and the row's term, such as "open habit tracker".
        // The name is captured by value because the parameter is gone once record() returns; the
        // list is captured by reference and outlives the grid's callbacks in use here.
        const auto record = [&](const QString &what) { return [&done, what](const RankingsData::Row &row) { done << what + u' ' + row.term; }; };
        QWidget window;
        auto *grid = new PivotGrid(input, RowActions { record(QStringLiteral("open")), record(QStringLiteral("star")), record(QStringLiteral("remove")) },
                                   &window);
        window.resize(1100, grid->gridHeight() + 40);
        grid->resize(1100, grid->gridHeight() + 20);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy sorts(grid, &PivotGrid::sortPicked);
        const auto key = [&](Qt::Key code, Qt::KeyboardModifiers modifiers = {}) {
            // An open menu takes the keys, as the window would hand them to it.
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : QApplication::focusWidget(), code, modifiers);
        };
        // A separator reads as an empty string. Without an open menu the list is empty, so the
        // QTRY_COMPARE calls can poll it until the menu is up.
        const auto menuEntries = [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QStringList entries;
            for (QAction *action : menu ? menu->actions() : QList<QAction *>())
                entries << (action->isSeparator() ? QString() : action->text());
            return entries;
        };
        // Finds a popover by the heading it shows, among all widgets of the application, and
        // returns its window. Hidden labels are passed over, so a popover that is closed but not
        // yet destroyed counts as gone.
        const auto popoverShown = [](const QString &kicker) -> QWidget * {
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *label = qobject_cast<TextLabel *>(widget);
                if (label && label->isVisible() && label->text() == kicker)
                    return label->window();
            }
            return nullptr;
        };

        grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), grid);
        // The cursor begins on the first header, the term's, so Return sorts by term before any
        // arrow key is pressed.
        key(Qt::Key_Return);
        QCOMPARE(sorts.size(), 1);
        QCOMPARE(sorts.at(0).at(0).value<SortKey>(), SortKey::term);

        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(done, QStringList { QStringLiteral("open habit tracker") });
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(grid);
        QCOMPARE(node->focusChild()->text(QAccessible::Name), QStringLiteral("habit tracker"));
        QVERIFY(node->focusChild()->state().focused);

        key(Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(menuEntries(), (QStringList { QStringLiteral("Open details"), QStringLiteral("Unstar"), QString(), QStringLiteral("Remove search\u2026") }));
        // The first Down marks "Open details" and the second "Unstar". Return then runs the star
        // callback, which serves both starring and unstarring.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The grid has the focus again once the menu is gone, and its cursor is still on row 0;
        // this step takes it to row 1.
        key(Qt::Key_Down);
        key(Qt::Key_Menu);
        QTRY_COMPARE(menuEntries(), (QStringList { QStringLiteral("Open details"), QStringLiteral("Star"), QString(), QStringLiteral("Remove search\u2026") }));
        key(Qt::Key_Up);
        key(Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(done, (QStringList { QStringLiteral("open habit tracker"), QStringLiteral("star habit tracker"), QStringLiteral("remove mood journal") }));

        // Along the row to its first date: the cell reads its rank; up to the date's header, whose
        // Return opens what changed; the day before opens its posts.
        const int firstDate = int(pivotColumns(*grid, PaneKind::left).size());
        // The cursor is in column 0, so firstDate + 1 steps end on the second date, the one with
        // the post.
        for (int i = 0; i < firstDate + 1; ++i)
            key(Qt::Key_Right);
        QCOMPARE(node->focusChild()->text(QAccessible::Name), QStringLiteral("5"));
        QCOMPARE(node->focusChild()->tableCellInterface()->columnIndex(), firstDate + 1);
        // From row 1 the first Up reaches row 0 and the second the date's header.
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(node->focusChild()->role(), QAccessible::ColumnHeader);
        key(Qt::Key_Return);
        QTRY_VERIFY(popoverShown(QStringLiteral("POST")));
        popoverShown(QStringLiteral("POST"))->close();
        QTRY_VERIFY(!popoverShown(QStringLiteral("POST")));
        // The popover had taken the focus. The cursor kept its place on the second date's header,
        // so one Right reaches the third, whose update Space opens just as Return would.
        grid->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        QTRY_VERIFY(popoverShown(QStringLiteral("APP STORE UPDATE")));
        popoverShown(QStringLiteral("APP STORE UPDATE"))->close();

        // The grid is one Tab stop: Tab passes over the date area it scrolls.
        window.activateWindow();
        // Closing a popover need not make the window active again at once, and focusWidget() is
        // only meaningful for an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setFocus(Qt::TabFocusReason);
        // The grid is the window's one stop, so Tab comes round to it again. If the scrolling date
        // area accepted Tab focus, the focus would land there.
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // An answer may name a new difficulty on every row: drawing them keeps no widget per word.
    void manyDifficultyWordsKeepNoWidgetEach()
    {
        PivotInput input = daysOfRanks(3);
        // A copy, not a reference: the list it comes from is cleared on the next line.
        const RankingsData::Row first = input.rows.first();
        input.rows.clear();
        for (int i = 0; i < 60; ++i) {
            RankingsData::Row row = first;
            row.keywordId = QStringLiteral("k%1").arg(i);
            row.term = QStringLiteral("search %1").arg(i);
            row.score = search::SearchScore { 3, QStringLiteral("word %1").arg(i) };
            input.rows << row;
        }
        PivotGrid grid(input, {});
        grid.resize(1100, grid.gridHeight() + 20);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const qsizetype before = QApplication::allWidgets().size();
        // grab() paints the whole grid at once, without waiting for a paint event, so the widget
        // count below is taken after every row has been drawn.
        const QImage shot = grid.grab().toImage();
        QVERIFY(!shot.isNull());
        // One more widget is tolerated, but the count must not grow with the sixty different
        // words.
        QVERIFY(QApplication::allWidgets().size() <= before + 1);
    }

    void fixedColumnTooltips()
    {
        QFETCH(int, pane);
        QFETCH(int, cell);
        QFETCH(int, row);
        PivotGrid grid(scoredRows(), {});
        grid.resize(1100, grid.gridHeight() + 20);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const bool onLeft = PaneKind(pane) == PaneKind::left;
        // The panes are found by position: a point 4 pixels in from the top left corner lies in
        // the left pane, and one 4 pixels in from the right edge lies in the right pane.
        auto *shown = dynamic_cast<PivotPane *>(grid.childAt(onLeft ? QPoint(4, 4) : QPoint(grid.width() - 4, 4)));
        QVERIFY(shown);
        int x = 0;
        const QList<PivotColumn> columns = pivotColumns(grid, PaneKind(pane));
        const auto found = std::find_if(columns.cbegin(), columns.cend(), [&](const PivotColumn &c) { return c.cell == cell; });
        QVERIFY(found != columns.cend());
        // Adds up the widths of the columns before the wanted one; half its own width is added
        // below, so the pointer stands in the middle of the cell.
        for (auto it = columns.cbegin(); it != found; ++it)
            x += it->width;
        // A negative row means the middle of the header. Row 1 gives the header's height plus one
        // and a half rows, the middle of the second search.
        const int y = row < 0 ? PivotGrid::headerHeight / 2 : PivotGrid::headerHeight + row * grid.rowHeight() + grid.rowHeight() / 2;
        QTEST(shown->tooltipAt(QPoint(x + found->width / 2, y)), "tooltip");
    }

    // A name with "&" (a release, a rival) shows one "&" on the button and in the menu and marks no
    // shortcut key: Qt draws "&&" as one "&".
    void againstMenuShowsAmpersands()
    {
        const RankCompareData::Option week { QStringLiteral("week"), QStringLiteral("A week ago"), std::nullopt, std::nullopt,
                                             QStringLiteral("time"), std::nullopt };
        const RankCompareData::Option release { QStringLiteral("v:2"), QStringLiteral("Before Budget & Bills 2"), QStringLiteral("2025-03-01"),
                                                std::nullopt, QStringLiteral("release"), std::nullopt };
        AgainstMenu menu([](const QString &) { });
        menu.setOptions({ week, release }, QStringLiteral("v:2"), QStringLiteral("Vs budget & Bills 2"));
        // The button's text comes from the third argument, not from the option's label, and it is
        // doubled for drawing all the same.
        QCOMPARE(menu.text(), QStringLiteral("Vs budget && Bills 2"));
        QVERIFY(QKeySequence::mnemonic(menu.text()).isEmpty());
        QStringList entries;
        const QPointer<QMenu> popup = menu.openMenu();
        QVERIFY(popup);
        for (const QAction *action : popup->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY2(QKeySequence::mnemonic(action->text()).isEmpty(), qPrintable(action->text()));
            entries << action->text();
        }
        // The option is labelled "Before Budget & Bills 2", but its entry is expected without the
        // "Before". The comparison is with whole entries, so an entry that kept the word would not
        // match.
        QVERIFY2(entries.contains(QStringLiteral("Budget && Bills 2")), qPrintable(entries.join(QLatin1Char('|'))));
        popup->close();
    }

    void dateLabels_data()
    {
        QTest::addColumn<DateHeaderInfo>("header");
        QTest::addColumn<DateLabelStyle>("style");
        DateHeaderInfo plain;
        plain.label = QStringLiteral("3/4");
        // After the text, color and opacity come two flags. Across the rows below, the first
        // follows a "recent" word such as "Today", which also replaces the date, and the second
        // follows a missed day.
        QTest::newRow("a checked day") << plain << DateLabelStyle { QStringLiteral("3/4"), RDColor::muted, 1.0, false, false };
        // Each case copies an earlier header and changes only what it is about, so a failing row
        // points at one field.
        DateHeaderInfo then = plain;
        then.then = true;
        QTest::newRow("the compared day") << then << DateLabelStyle { QStringLiteral("3/4"), RDColor::accent, 1.0, false, false };
        DateHeaderInfo both = then;
        both.recent = QStringLiteral("Today");
        QTest::newRow("the latest day, also compared") << both << DateLabelStyle { QStringLiteral("Today"), RDColor::accent, 1.0, true, false };
        DateHeaderInfo missedBefore = plain;
        missedBefore.missed = true;
        missedBefore.beforeTracking = true;
        // Both reasons to dim hold, yet the opacity stays at 0.6; applying it once for each would
        // give 0.36.
        QTest::newRow("missed before tracking: dimmed once") << missedBefore << DateLabelStyle { QStringLiteral("3/4"), RDColor::muted, 0.6, false, true };
        DateHeaderInfo before = plain;
        before.beforeTracking = true;
        QTest::newRow("before tracking") << before << DateLabelStyle { QStringLiteral("3/4"), RDColor::muted, 0.6, false, false };
    }
    void dateLabels()
    {
        QFETCH(DateHeaderInfo, header);
        QFETCH(DateLabelStyle, style);
        QCOMPARE(dateLabelStyle(header), style);
    }

    // The grid opens at its newest day and keeps it in view when a day arrives or the grid narrows (as it
    // does once the page around it is laid out); a grid the user scrolled back stays where they left it.
    void theNewestDayStaysInViewUntilScrolledBack_data()
    {
        QTest::addColumn<bool>("atLatest");
        QTest::addColumn<bool>("narrower");
        QTest::newRow("a new day, at the latest day") << true << false;
        QTest::newRow("a new day, scrolled back") << false << false;
        QTest::newRow("narrower, at the latest day") << true << true;
        QTest::newRow("narrower, scrolled back") << false << true;
    }
    void theNewestDayStaysInViewUntilScrolledBack()
    {
        QFETCH(bool, atLatest);
        QFETCH(bool, narrower);
        PivotGrid grid(daysOfRanks(60), {});
        grid.resize(900, 200);
        grid.show();
        QScrollBar *bar = grid.dateArea()->horizontalScrollBar();
        // The range is known only once the grid is laid out. Waiting for more than 100 also
        // guarantees that 37, used below, is a position well short of the end.
        QTRY_VERIFY(bar->maximum() > 100);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->value(), bar->maximum());
        if (!atLatest)
            bar->setValue(37);
        // Has to be read before the change, as the wait below compares against it.
        const int before = bar->maximum();
        if (narrower)
            grid.resize(700, grid.height());
        else
            grid.setInput(daysOfRanks(61));
        // Both changes lengthen the range: a 61st day adds a column, and a narrower view shows
        // less of the same columns. Waiting for this keeps the check below from passing on the old
        // layout.
        QTRY_VERIFY(bar->maximum() > before);
        // At the latest day the value has to follow the new maximum; scrolled back, it stays at 37
        // although the range has grown.
        QCOMPARE(bar->value(), atLatest ? bar->maximum() : 37);
    }

    // The grid fills a wide card and only its days scroll; a card too narrow for the fixed columns
    // beside a few days scrolls the whole grid sideways, its columns at their widths, and asks no more
    // width of the page than it has.
    void aNarrowGridScrollsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QTest::newRow("wide") << 1000 << false;
        // The 0 stands for the grid's own minimum width, which is known only once the grid exists;
        // the test puts it in.
        QTest::newRow("just wide enough") << 0 << false;
        QTest::newRow("narrow") << 380 << true;
        QTest::newRow("narrower still") << 200 << true;
    }

    void aNarrowGridScrollsWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, whole);
        const PivotInput days = scoredRows();
        RankingsContent::Input input;
        input.data.dates = days.dates;
        input.data.rows = days.rows;
        RankingsContent content(input, {});
        PivotGrid *grid = content.grid();
        QVERIFY(grid);
        if (width == 0)
            width = grid->minimumSizeHint().width();
        // The card's minimum must not pass on the grid's: even at 200 pixels the content has to
        // accept the width given, and the frame scrolls what doesn't fit.
        QVERIFY(content.minimumSizeHint().width() <= width);
        content.resize(width, 400);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        auto *frame = content.findChild<QScrollArea *>(QStringLiteral("gridFrame"));
        QVERIFY(frame);
        // The grid takes the card's width until that falls below its minimum, and then keeps the
        // minimum. At 1000 it is 1000 wide; at 380 it stays at its larger minimum and the frame
        // gets something to scroll.
        QTRY_COMPARE(grid->width(), std::max(width, grid->minimumSizeHint().width()));
        QScrollBar *bar = frame->horizontalScrollBar();
        QCOMPARE(bar->maximum() > 0, whole);
        // The frame shows the grid's full height, and its bar below the grid while it has one.
        QTRY_COMPARE(frame->height(), grid->height() + (whole ? bar->sizeHint().height() : 0));
        QCOMPARE(bar->isVisible(), whole);
        // QRect::right() is left + width - 1, so a frame that ends flush with the content gives
        // width - 1.
        QCOMPARE(frame->geometry().right(), width - 1);
        if (whole) {
            bar->setValue(bar->maximum());
            // Scrolled to the end, the grid's right edge meets the viewport's, so the last column
            // is fully in reach with no gap after it.
            QCOMPARE(grid->mapTo(frame, QPoint(grid->width(), 0)).x(), frame->viewport()->width());
        }
    }

    // The table's tools stand at the end of the modes' line while it has room for both, and go under
    // the modes in a narrow card.
    void headerToolsGoUnderTheModesWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 900 << true;
        QTest::newRow("narrow") << 170 << false;
    }

    void headerToolsGoUnderTheModesWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        RankingsHeader header(nullptr, {});
        RankingsHeader::Input input;
        RankingsData::Competitor rival;
        rival.id = QStringLiteral("c1");
        rival.name = QStringLiteral("Rival Journal");
        input.competitors = { rival };
        header.setInput(input);
        QVERIFY(header.minimumSizeHint().width() <= width);
        // The height depends on the width, since the tools may need a line of their own. Taking it
        // from heightForWidth() is what lets the containment check below catch a height that
        // forgets the second line.
        const int height = header.heightForWidth(width);
        header.resize(width, height);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        // Gives a named widget's rectangle in the header's coordinates, so that widgets with
        // different parents can be compared. The name has to exist, as the result is used without
        // a check.
        const auto at = [&header](const QString &name) {
            const auto *widget = header.findChild<QWidget *>(name);
            return QRect(widget->mapTo(&header, QPoint()), widget->size());
        };
        const QRect modes = at(QStringLiteral("rankingsMode"));
        const QRect picker = at(QStringLiteral("competitorPicker"));
        QVERIFY(QRect(QPoint(), header.size()).contains(picker));
        // Entirely below the modes in the narrow card and not so in the wide one; the branches
        // below then check the side it is aligned to.
        QCOMPARE(picker.top() > modes.bottom(), !beside);
        if (beside) {
            QVERIFY(picker.left() > modes.right());
            QCOMPARE(picker.right(), width - 1);
        } else {
            QCOMPARE(picker.left(), 0);
        }
    }

    // A failed row action's sentence takes two lines at the most, however long the service's message.
    void rowActionErrorTakesTwoLines()
    {
        RankingsContent::Input input;
        input.data.dates = { QStringLiteral("2025-03-05") };
        input.editError = QStringLiteral("The service refused the change. ").repeated(12);
        RankingsContent content(input, {});
        auto *error = content.findChild<TextLabel *>(QStringLiteral("rowActionError"));
        QVERIFY(error);
        const QFontMetrics metrics(error->font());
        // Two lines of text measure one line spacing, from the first baseline to the second, plus
        // the height of one line, so no leading is counted after the last.
        QCOMPARE(error->heightForWidth(300), metrics.lineSpacing() + metrics.height());
        // A short one keeps its single line, and a cleared error leaves.
        input.editError = QStringLiteral("Offline.");
        // The label found earlier is measured again after this call, so the new sentence has to go
        // into the same label and not into a new one.
        content.setInput(input);
        QCOMPARE(error->heightForWidth(300), metrics.height());
        input.editError.reset();
        content.setInput(input);
        // Deferred deletes wait for an event loop, which isn't running here, so they are delivered
        // by hand; until then findChild() could still find the removed label.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!content.findChild<TextLabel *>(QStringLiteral("rowActionError")));
    }

    // What changed in an update can be selected and copied; release notes show their first six lines
    // and never the old text; a description with no new text reads "Changed".
    void updatePopoverTexts()
    {
        RankingsData::Event event;
        event.eventDate = QStringLiteral("2025-03-05");
        event.changeTypes = { QStringLiteral("release_notes"), QStringLiteral("subtitle"), QStringLiteral("description") };
        RankingsData::Diff diff;
        diff.before = QMap<QString, RankingsData::Loose> { { QStringLiteral("release_notes"), loose(QStringLiteral("Old notes")) },
                                                           { QStringLiteral("subtitle"), loose(QStringLiteral("Old subtitle")) },
                                                           { QStringLiteral("description"), loose(QStringLiteral("Old description")) } };
        // The description has no entry here although it has an old text, which is the case that
        // should read "Changed".
        diff.after = QMap<QString, RankingsData::Loose> { { QStringLiteral("release_notes"), loose(lines(12, QStringLiteral("Fixed"))) },
                                                          { QStringLiteral("subtitle"), loose(QStringLiteral("New subtitle")) } };
        event.diff = diff;
        QWidget parent;
        QPointer<QWidget> popover = showEventPopover(event, QPoint(0, 0), &parent);
        QVERIFY(popover);
        QStringList selectable;
        SelectableText *notes = nullptr;
        for (SelectableText *text : popover->findChildren<SelectableText *>()) {
            selectable << text->text();
            if (text->text().startsWith(QLatin1String("Fixed")))
                notes = text;
        }
        // The notes give only their new text, the subtitle gives old and new, and the description
        // gives nothing selectable. All twelve lines of the notes are in the text; the limit to
        // six is one of height. Passing this check also means that the loop has found the notes,
        // so the pointer can be used below.
        QCOMPARE(selectable, QStringList({ lines(12, QStringLiteral("Fixed")), QStringLiteral("Old subtitle"), QStringLiteral("New subtitle") }));
        notes->selectAll();
        QCOMPARE(notes->selectedText(), lines(12, QStringLiteral("Fixed")));
        // A reference built from just six lines in the same font: equal heights at the same width
        // show that the notes stop after the sixth line, whatever the font measures on the
        // machine.
        SelectableText sixLines(lines(6, QStringLiteral("Fixed")), notes->font(), RDColor::ink);
        QCOMPARE(notes->heightForWidth(296), sixLines.heightForWidth(296));
        bool changed = false;
        for (const TextLabel *label : popover->findChildren<TextLabel *>())
            changed = changed || label->text() == QLatin1String("Changed");
        QVERIFY(changed);
        popover->close();
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the code moc generates for it has to be
// included here, after the class; without it the test would not link.
VELMORA_TEST_MAIN(tst_RankingsWidgets)
#include "tst_RankingsWidgets.moc"
