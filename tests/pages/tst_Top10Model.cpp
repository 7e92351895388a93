/*
 * Tests the top 10 page from its decoded release columns to its widgets. Top10Summary turns apps,
 * payloads and rank comparisons into the headline, tiles, insights and bars, while Top10GridModel
 * turns release columns and keywords into chips, out entries and row heights, which
 * layoutTop10Grid then measures. These are checked without a window; the tests on Top10Content
 * show one and drive it by mouse and keyboard. Most cases start from one shared fixture with three
 * releases and edit a single part of it, so a change to the fixture touches many expected numbers.
 */
#include "Top10Fixture.h"
#include "design/CrossFade.h"
#include "pages/top10/ColumnHeader.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Grid.h"
#include "pages/top10/Top10Section.h"
#include "pages/top10/Top10Summary.h"
#include "support/JsonEdit.h"
#include "support/PaintedGridChecks.h"
#include "support/TestMain.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::top10;
using namespace velmora::test;

namespace {

// Payload and comparison are both looked up by the app's id, so the key "a" has to match the app.
// No filter is set.
Top10Summary oneApp(const ranks::RankCompareData &compare = compareData(), const Top10Payload &payload = top10Payload())
{
    return Top10Summary(Top10Inputs { { top10App(u"a"_s) }, { { u"a"_s, payload } }, { { u"a"_s, compare } }, std::nullopt });
}

// Replaces only the columns; the keywords and the rest of the payload stay those of the fixture.
QJsonObject withColumns(const QJsonArray &columns)
{
    return with(releasesJson(), u"releaseColumns"_s, columns);
}

// Goes through the whole payload decoder, so the header texts are tested on values as they arrive
// from JSON and not on a column filled by hand.
ReleaseColumn column(const QJsonObject &json)
{
    return top10Payload(withColumns(QJsonArray { json })).releaseColumns.first();
}

} // namespace

class tst_Top10Model : public QObject
{
    Q_OBJECT

private slots:
    // The dates and the thousands separators in the expected texts depend on the default locale,
    // so it is set anew before each test.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void decodesReleases()
    {
        const Top10Payload payload = top10Payload();
        QCOMPARE(payload.releaseColumns.size(), 3);
        // The id is version, dash and date. A change without a version keeps the dash, so its id
        // begins with one.
        QCOMPARE(payload.releaseColumns.at(2).id(), QStringLiteral("-2024-03-05"));
        QCOMPARE(payload.releaseColumns.at(0).id(), QStringLiteral("1.0-2024-01-10"));
        // A key with a null rank is not the same as a missing key: k4 was looked up and found
        // unranked. The out row relies on this difference.
        QVERIFY(payload.releaseColumns.at(1).ranks.contains(u"k4"_s) && !payload.releaseColumns.at(1).ranks.value(u"k4"_s));
        QVERIFY(!payload.releaseColumns.at(0).subtitle);
        // The first of a repeated id names it.
        QCOMPARE(payload.keywordTerms().value(u"k1"_s), QStringLiteral("trail"));
        // An empty list of columns is valid; a missing part of a column, tested below, is not.
        QVERIFY(top10Payload(withColumns({})).releaseColumns.isEmpty());
        // Ranks 1 to 10 count. Zero, negative and absent ranks do not, so an odd value cannot pass
        // as a very good rank.
        QVERIFY(!inTop10(11) && !inTop10(0) && !inTop10(-1) && inTop10(10) && !inTop10(std::nullopt));
    }

    void refusesBrokenReleases_data()
    {
        QTest::addColumn<QJsonObject>("json");
        // The base for the rows below; each spoils one value, so a refusal can be put down to that
        // value.
        const QJsonObject good = releaseColumnJson(u"1.0"_s, u"2024-01-10"_s, {});
        QTest::newRow("no changes") << withColumns({ with(good, u"changes"_s, QJsonValue()) });
        QTest::newRow("null date") << withColumns({ with(good, u"date"_s, QJsonValue::Null) });
        QTest::newRow("fractional rank") << withColumns({ with(good, u"ranks"_s, QJsonObject { { u"k1"_s, 2.5 } }) });
        QTest::newRow("window without end") << withColumns({ with(good, u"window"_s, QJsonObject { { u"start"_s, u"2024-01-10"_s } }) });
        QTest::newRow("no keywords") << with(releasesJson(), u"keywords"_s, QJsonValue());
        // Text is not converted to a boolean, however clear its meaning.
        QTest::newRow("provisional as text") << withColumns({ with(good, u"provisional"_s, u"yes"_s) });
    }

    void refusesBrokenReleases()
    {
        QFETCH(QJsonObject, json);
        // Calls the decoder directly, because the failed result itself is what the test needs to
        // see.
        QVERIFY(!decodeJson<Top10Payload>(QJsonValue(json)));
    }

    void workedExample()
    {
        const Top10Summary summary = oneApp();
        const Top10Headline headline = summary.headline();
        QCOMPARE(headline.caption, QStringLiteral("Vs a week ago · ranks to Mar 5"));
        // The metric is the net change, 2 now minus 1 a week ago. The search that entered and the
        // one that left cancel out, so the new search accounts for the +1.
        QCOMPARE(headline.metric, QStringLiteral("+1"));
        QCOMPARE(headline.sentence, QStringLiteral("1 search entered the top 10 and 1 left, plus 1 new search"));
        QCOMPARE(headline.delta, (ChangeResult { QStringLiteral("\u25B2 2 in the top 10 now, 1 a week ago"), true }));
        const Top10Insight moves = summary.movesInsight();
        QCOMPARE(moves.label, QStringLiteral("Biggest climb"));
        QCOMPARE(moves.headline, QStringLiteral("trail"));
        // From 12 to 4 is a climb of eight places.
        QCOMPARE(moves.detail, QStringLiteral("#12 to #4"));

        const std::vector<Top10Tile> tiles = summary.tiles();
        QCOMPARE(tiles.at(0).note, std::optional<ChangeResult>(ChangeResult { u"trail #4"_s, true }));
        QCOMPARE(tiles.at(1).note, std::optional<ChangeResult>(ChangeResult { u"notes #14"_s, false }));
        QCOMPARE(tiles.at(2).note, std::optional<ChangeResult>(ChangeResult { u"\u25B2 1 vs a week ago"_s, true }));
        // Best release count 3 beats now (2): the note names that release.
        QCOMPARE(tiles.at(3).value, QStringLiteral("3"));
        QCOMPARE(tiles.at(3).note->text, QStringLiteral("v1.1 · Feb 10"));

        // The newest column holds 3, the one before 3 too; now 2: one fewer.
        const std::optional<Top10Insight> since = summary.sinceInsight();
        // The kind follows the sign of the difference: 2 now against 3 before is one fewer, hence
        // bad.
        QCOMPARE(since->kind, InsightKind::bad);
        QCOMPARE(since->label, QStringLiteral("Since Change"));
        QCOMPARE(since->headline, QStringLiteral("1 fewer in the top 10"));
        QCOMPARE(since->detail, QStringLiteral("3 before Mar 5, 2 now"));
    }

    void unrankedBeforeAndNoChange()
    {
        ranks::RankCompareData compare;
        // With 201 in place of the missing rank, the first search climbs 201 − 7 = 194 places and
        // the second 30 − 9 = 21, so the first one wins. Its text still shows a dash for the start
        // and not 201.
        compare.ranks = QMap<QString, ranks::RankCompareData::Pair> { { u"k1"_s, rankPair(std::optional<qint64>(), 7) },
                                                                          { u"k2"_s, rankPair(std::optional<qint64>(30), 9) } };
        // An unranked start counts as 201: the biggest climb even against 30 → 9.
        QCOMPARE(oneApp(compare).movesInsight().detail, QStringLiteral("\u2013 to #7"));

        // A move from 5 to 6 stays inside the top 10, so the count is 1 on both sides. The delta
        // then has a neutral tone, an empty optional and neither true nor false.
        compare.ranks = QMap<QString, ranks::RankCompareData::Pair> { { u"k1"_s, rankPair(std::optional<qint64>(5), 6) } };
        const Top10Summary same = oneApp(compare);
        QCOMPARE(same.headline().delta, (ChangeResult { QStringLiteral("1 in the top 10 now, the same as a week ago"), std::nullopt }));
        QVERIFY(!same.tiles().at(2).note);
        QCOMPARE(same.movesInsight().headline, QStringLiteral("No change in the top 10"));

        // An empty map and no columns still shows the summary; nothing at all is the empty state.
        compare.ranks = QMap<QString, ranks::RankCompareData::Pair> {};
        QVERIFY(oneApp(compare, top10Payload(withColumns({}))).hasSummary());
        // Resetting the optional says that no comparison is there, while the empty map above says
        // that there is one with no ranks in it.
        compare.ranks.reset();
        QVERIFY(!oneApp(compare, top10Payload(withColumns({}))).hasSummary());
        QVERIFY(!Top10Summary(Top10Inputs {}).hasSummary());
    }

    void filterNarrowsOnlyTheShownBlocks()
    {
        ranks::RankCompareData other;
        // A climb from 40 to 12 does not reach the top 10. It therefore counts as no change in the
        // moves insight but makes k9 the closest search.
        other.ranks = QMap<QString, ranks::RankCompareData::Pair> { { u"k9"_s, rankPair(std::optional<qint64>(40), 12) } };
        ranks::RankCompareData::Option against;
        against.label = QStringLiteral("Last month");
        other.against = against;
        // App b has a comparison but no payload, and the filter picks b. That explains the missing
        // release bars and the "?" in place of k9's term.
        Top10Inputs in { { top10App(u"a"_s), top10App(u"b"_s) }, { { u"a"_s, top10Payload() } }, { { u"a"_s, compareData() }, { u"b"_s, other } }, QStringLiteral("b") };
        const Top10Summary summary(in);
        // The label is given as "Last month" and comes out with a small letter, ready for the
        // middle of a sentence.
        QCOMPARE(summary.comparisonLabel(), QStringLiteral("last month"));
        // The headline ignores the filter and still speaks of both apps.
        QVERIFY(summary.headline().sentence.contains(u" across 2 apps"_s));
        QCOMPARE(summary.tiles().at(3).note->text, QStringLiteral("Each app's best"));
        QCOMPARE(summary.movesInsight().headline, QStringLiteral("No change in the top 10"));
        QVERIFY(summary.releaseBars().rows.empty());
        const std::optional<Top10Insight> closest = summary.closestInsight();
        QCOMPARE(closest->headline, QStringLiteral("? is #12"));
        QCOMPARE(closest->detail, QStringLiteral("One push from the top 10"));
        QCOMPARE(closest->bars.at(0).share, 0.8);

        // A filter naming an app that is not in the list must still give an answer, here with a
        // neutral label.
        in.filter = QStringLiteral("gone");
        QCOMPARE(Top10Summary(in).movesInsight().label, QStringLiteral("Rank moves"));
    }

    void barsAndTracking()
    {
        // Eight releases, with k1 outside the top 10 in the first seven and at rank 1 in the last.
        // The dates are built with a fixed zero, so this pattern works only up to nine.
        QJsonArray eight;
        for (int i = 1; i <= 8; ++i)
            eight.append(releaseColumnJson(QStringLiteral("1.%1").arg(i), QStringLiteral("2024-01-0%1").arg(i), QJsonObject { { u"k1"_s, i == 8 ? 1 : 20 } }));
        const ReleaseBars bars = oneApp(compareData(), top10Payload(withColumns(eight))).releaseBars();
        // Seven bars are the six newest releases plus "Now", so versions 1.1 and 1.2 drop out and
        // 1.3 comes first.
        QCOMPARE(bars.rows.front().bars.size(), 7u);
        QCOMPARE(bars.rows.front().bars.front().first, QStringLiteral("v1.3 · Jan 3"));
        QCOMPARE(bars.rows.front().bars.back(), (std::pair<QString, std::int64_t>(u"Now"_s, 2)));
        // The scale is the highest bar: 2 for "Now" against 1 for the last release.
        QCOMPARE(bars.scale, 2);

        ranks::RankCompareData empty;
        empty.ranks = QMap<QString, ranks::RankCompareData::Pair> {};
        // With an empty comparison nothing is in the top 10 now, so the one release bar sets the
        // scale to 1. Its column is marked as the start of tracking, which turns the insight from
        // "Since Change" into "Tracking".
        const Top10Summary tracking = oneApp(empty, top10Payload(withColumns({ releaseColumnJson(u"1.0"_s, u"2024-01-10"_s, QJsonObject { { u"k1"_s, 1 } }, true) })));
        QCOMPARE(tracking.releaseBars().scale, 1);
        QCOMPARE(tracking.sinceInsight()->label, QStringLiteral("Tracking"));
        QCOMPARE(tracking.sinceInsight()->headline, QStringLiteral("Since Jan 10"));
    }

    void compareFollowsThePeriod_data()
    {
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QString>("against");
        // Only the week is compared with a week ago; the longer periods share the month as the
        // longest step back.
        QTest::newRow("week") << OverviewPeriod::week << u"week"_s;
        QTest::newRow("month") << OverviewPeriod::month << u"month"_s;
        QTest::newRow("quarter") << OverviewPeriod::quarter << u"month"_s;
        QTest::newRow("all") << OverviewPeriod::all << u"month"_s;
    }

    void compareFollowsThePeriod()
    {
        QFETCH(OverviewPeriod, period);
        QFETCH(QString, against);
        QCOMPARE(compareAgainst(period), against);
    }

    void chipClasses()
    {
        // The two arguments of rankChips are the column, from 0, and the rank, from 1. Taking the
        // first chip needs a cell that is not empty, so these positions depend on the fixture's
        // ranks.
        const Top10Payload payload = top10Payload();
        const Top10GridModel grid(payload.releaseColumns, payload.keywords);
        // First column: plain chips only.
        QVERIFY(!grid.rankChips(0, 3).first().isNew && grid.rankChips(0, 3).first().move == 0);
        const top10::RankChip entered = grid.rankChips(1, 7).first();
        QVERIFY(entered.isNew);
        QCOMPARE(entered.toolTip(), QStringLiteral("New to the top 10 with this release"));
        const top10::RankChip fell = grid.rankChips(1, 5).first();
        // The move is the old rank minus the new one, so 3 − 5 = −2 is a fall. The text shows it
        // as an arrow and a plain 2.
        QCOMPARE(fell.move, -2);
        QCOMPARE(rankChipText(fell), QStringLiteral("notes \u21932"));
        QCOMPARE(fell.toolTip(), QStringLiteral("Was #3 after the release before"));
        // Rank 1 was held in the column before as well, so there is nothing to explain.
        QVERIFY(grid.rankChips(1, 1).first().toolTip().isEmpty());
        // The search came in at 7 in the column before and stands at 4 now: 7 − 4 = 3 places up.
        QCOMPARE(rankChipText(grid.rankChips(2, 4).first()), QStringLiteral("trail \u21913"));
        // No entry at all in the column before: neither new nor moved; no keyword: "?".
        const top10::RankChip k5 = grid.rankChips(2, 2).first();
        QVERIFY(!k5.isNew && k5.move == 0);
        QCOMPARE(k5.term, QStringLiteral("?"));
    }

    void outRowAndFollowing()
    {
        const Top10Payload payload = top10Payload();
        const Top10GridModel grid(payload.releaseColumns, payload.keywords);
        // The first column has none before it, so nothing can have dropped out there.
        QVERIFY(grid.outEntries(0, std::nullopt).isEmpty());
        QVERIFY(grid.outEntries(1, std::nullopt).isEmpty());
        // The values are id, rank, followed and dropped out. The rank 14 is kept, so the row can
        // still say where the search went.
        QCOMPARE(grid.outEntries(2, std::nullopt), (QList<OutEntry> { { u"k2"_s, 14, false, true } }));
        QCOMPARE(outEntryToolTip(grid.outEntries(2, std::nullopt).first()), QStringLiteral("Dropped out of the top 10 with this release"));
        // Following a search never in the top 10 lists it where its column has an entry (null too).
        QCOMPARE(grid.outEntries(1, QStringLiteral("k4")), (QList<OutEntry> { { u"k4"_s, std::nullopt, true, false } }));
        // Column 0 has no entry for k4 at all, so following it adds nothing there.
        QVERIFY(grid.outEntries(0, QStringLiteral("k4")).isEmpty());
        // The followed search has also dropped out here; it is listed once, not once for each
        // reason.
        QCOMPARE(grid.outEntries(2, QStringLiteral("k2")).size(), 1);
        // A followed id that is no longer a keyword counts as nothing followed.
        QVERIFY(!grid.validPicked(QStringLiteral("k5")));
        // The stale k5 counts as no pick, so this is a first pick of k1. Picking k1 again clears
        // it, and picking k2 instead switches over.
        QCOMPARE(grid.togglePick(QStringLiteral("k5"), u"k1"_s), std::optional<QString>(u"k1"_s));
        QCOMPARE(grid.togglePick(QStringLiteral("k1"), u"k1"_s), std::nullopt);
        QCOMPARE(grid.togglePick(QStringLiteral("k1"), u"k2"_s), std::optional<QString>(u"k2"_s));
        QCOMPARE(grid.outHeight(std::nullopt), 30);
    }

    void rowHeightsAndExplanation()
    {
        // Three searches share rank 4 in one column. The whole row, index 3 counting from zero,
        // grows to fit the fullest cell, while a row without chips keeps the smallest height of
        // 28.
        const QJsonObject crowded = releaseColumnJson(u"2.0"_s, u"2024-04-01"_s, QJsonObject { { u"k1"_s, 4 }, { u"k2"_s, 4 }, { u"k3"_s, 4 } });
        const Top10Payload payload = top10Payload(withColumns({ releaseColumnJson(u"1.0"_s, u"2024-01-10"_s, QJsonObject { { u"k1"_s, 4 } }, true), crowded }));
        const Top10GridModel grid(payload.releaseColumns, payload.keywords);
        QCOMPARE(grid.rowHeights().at(3), 72);
        QCOMPARE(grid.rowHeights().at(0), 28);
        QVERIFY(grid.explanation().endsWith(u"measured from tracking's first days."_s));
        // The same tracking column on its own: with no later release to measure against, the text
        // no longer ends with the sentence about tracking.
        QVERIFY(Top10GridModel({ payload.releaseColumns.first() }, {}).explanation().endsWith(u"red if they dropped out with that release."_s));
        QVERIFY(Top10GridModel({}, {}).explanation().endsWith(u"shows its ranks so far."_s));
        // All ten rows exist even when there are no columns.
        QCOMPARE(Top10GridModel({}, {}).rowHeights().at(9), 28);
    }

    void gridLayoutAndConnectors()
    {
        const Top10Payload payload = top10Payload();
        const Top10GridModel grid(payload.releaseColumns, payload.keywords);
        // Seven units for each character make the widths independent of the fonts on the machine.
        const auto measure = [](const QString &text) { return qreal(text.size()) * 7; };
        Top10GridLayout layout = layoutTop10Grid(grid, std::nullopt, measure);
        // The fixture's terms are short, so no column grows beyond 172.
        QCOMPARE(layout.columnWidth, (std::vector<qreal> { 172, 172, 172 }));
        QVERIFY(layout.outRow);
        // Three chips of k1 (two ranks and one in column 0's out row? no: column 0 has it at 12, so nowhere).
        const std::map<qsizetype, QRectF> followed = layout.followedChips(QStringLiteral("k1"));
        QCOMPARE(followed.size(), 2u);
        QCOMPARE(followed.begin()->first, 1);

        Top10Payload longTerm = payload;
        // The long name goes in front because the first of a repeated id names the search. The 40
        // characters then ask for 280 plus 26 of padding, 306 in all, which is more than 172.
        longTerm.keywords.prepend(Top10Keyword { u"k3"_s, QString(40, QLatin1Char('x')) });
        layout = layoutTop10Grid(Top10GridModel(longTerm.releaseColumns, longTerm.keywords), std::nullopt, measure);
        QCOMPARE(layout.columnWidth.at(0), 40 * 7 + 14 + 12.0);

        // Columns 0, 1 and 3: one curve; the control offset never drops under 12.
        const QPainterPath path = connectorPath({ { 0, QRectF(0, 0, 50, 18) }, { 1, QRectF(60, 40, 50, 18) }, { 3, QRectF(300, 0, 50, 18) } });
        // One move and one cubic curve make four elements: start, two control points and end.
        // Columns 1 and 3 are not neighbours, so no curve joins them.
        QCOMPARE(path.elementCount(), 4);
        // The curve starts 2 right of the first chip, at 52, and ends 2 left of the second, at 58.
        // That gap of 6 is too short for a soft bend, so the smallest offset of 12 is used and the
        // control point overshoots to 64.
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(52 + 12, 9));
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(58, 49));
    }

    // The release columns are one Tab stop: the arrows walk the headers and chips line by line, Return
    // follows the chip at the cursor as a click does and opens a header's details, the ring marks the
    // cursor's chip alone, and a reader hears a table of the chips under the releases.
    void columnsByKeyboardAndReader()
    {
        const Top10Payload payload = top10Payload();
        Top10Content grid(payload.releaseColumns, payload.keywords);
        grid.resize(900, 700);
        grid.show();
        grid.activateWindow();
        // Key presses need an active window, so waiting for exposure alone would not do here.
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QWidget *columns = grid.columnsView();
        const auto *targets = columns->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(targets);
        QCOMPARE(accessibleHeaders(columns), (QStringList { u"v1.0 Jan 10"_s, u"v1.1 Feb 10"_s, u"change Mar 5"_s }));
        QCOMPARE(accessibleRow(columns, 0), (QStringList { u"field notes"_s, u"field notes"_s, u"field notes"_s }));
        // Row 3 holds rank 4, where only the last column has a chip; the other cells are read as
        // empty texts.
        QCOMPARE(accessibleRow(columns, 3), (QStringList { u""_s, u""_s, u"trail \u21913"_s }));

        // A click on a header, routed by the window, reaches it through the grid.
        const QList<ColumnHeader *> headers = columns->findChildren<ColumnHeader *>();
        // Tells the headers apart by whether their column has a version; in this fixture only the
        // last one has none. The details may not exist before they are opened, so the pointer is
        // tested first.
        const auto detailsOpen = [&headers](bool versioned) {
            return std::any_of(headers.begin(), headers.end(), [versioned](const ColumnHeader *header) {
                return header->details() && header->details()->isVisible() && header->column().version.has_value() == versioned;
            });
        };
        // Picked by position, since findChildren promises nothing about the order on screen.
        const ColumnHeader *first = *std::min_element(headers.begin(), headers.end(), [](const ColumnHeader *a, const ColumnHeader *b) { return a->x() < b->x(); });
        QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, first->mapTo(&grid, first->rect().center()));
        QTRY_VERIFY(detailsOpen(true));
        first->details()->close();
        QTRY_VERIFY(!detailsOpen(true));

        columns->setFocus(Qt::TabFocusReason);
        QCOMPARE(accessibleFocus(columns), (QStringList { u"v1.0 Jan 10"_s }));
        QTest::keyClick(columns, Qt::Key_Down);
        QCOMPARE(accessibleFocus(columns), (QStringList { u"field notes"_s, u"v1.0 Jan 10"_s }));
        QTest::keyClick(columns, Qt::Key_Return);
        QTRY_COMPARE(grid.followed(), std::optional<QString>(u"k3"_s));
        // Three steps down from rank 1 reach the line of rank 4, and End goes to its last chip.
        for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_End })
            QTest::keyClick(columns, key);
        QCOMPARE(accessibleFocus(columns), (QStringList { u"trail \u21913"_s, u"change Mar 5"_s }));
        QTest::keyClick(columns, Qt::Key_Space);
        // Space acts as Return does, and the pick moves straight from k3 to k1 without being
        // cleared in between.
        QTRY_COMPARE(grid.followed(), std::optional<QString>(u"k1"_s));
        // The cursor stays on the chip through the new layout.
        QCOMPARE(accessibleFocus(columns), (QStringList { u"trail \u21913"_s, u"change Mar 5"_s }));
        // The ring is judged from what is painted, so the fading layer has to be gone first.
        QTRY_VERIFY(!crossFadeLayer(&grid));
        QCOMPARE(ringOnlyOnCursor(columns, *targets), QString());

        columns->setFocus(Qt::TabFocusReason);
        // Four steps lead from rank 4 over 3, 2 and 1 to the header of the same column. That one
        // has no version, which is why the details are looked for with false.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(columns, Qt::Key_Up);
        QCOMPARE(accessibleFocus(columns), (QStringList { u"change Mar 5"_s }));
        QTest::keyClick(columns, Qt::Key_Return);
        QTRY_VERIFY(detailsOpen(false));
    }

    // The newest release opens in view and stays whole while the grid's width settles (it narrows once the
    // page around it is laid out).
    void theNewestReleaseStaysInViewAsTheGridNarrows()
    {
        const Top10Payload payload = top10Payload();
        Top10Content grid(payload.releaseColumns, payload.keywords);
        // Three columns of at least 172 need 516, so a grid of 420 has to scroll.
        grid.resize(420, 700);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QScrollBar *bar = grid.scrollArea()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        const int before = bar->maximum();
        grid.resize(320, 700);
        QTRY_VERIFY(bar->maximum() > before);
        // Compared without waiting, so the position must follow in the same step as the range. At
        // its old value the bar would leave the end of the newest release cut off.
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Following fades in over 0.15 s, but the grid, its banner and the next click see the new state at once.
    void followingTakesEffectBeforeItsFade()
    {
        const Top10Payload payload = top10Payload();
        Top10Content grid(payload.releaseColumns, payload.keywords);
        grid.resize(900, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        grid.togglePick(u"k1"_s);
        // Plain comparisons right after the call: a waiting check would pass even if the state
        // changed only at the end of the fade.
        QCOMPARE(grid.followed(), std::optional<QString>(u"k1"_s));
        QVERIFY(grid.banner()->isVisible());
        QVERIFY(crossFadeLayer(&grid));
        // The banner stops the following. Clicking it while the layer is still up shows that the
        // layer does not swallow the click.
        grid.banner()->click(); // mid-fade
        QCOMPARE(grid.followed(), std::nullopt);
        QVERIFY(!grid.banner()->isVisible());
        QTRY_VERIFY(!crossFadeLayer(&grid));
        // Asked again after the fade, in case its end brought the old pick back.
        QCOMPARE(grid.followed(), std::nullopt);
    }

    void headerTexts()
    {
        // A prepared change without a version, lasting one day: this covers the fallback name, the
        // tilde before the date and the singular "day" together.
        QJsonObject json = releaseColumnJson(QJsonValue::Null, u"2024-03-05"_s, {});
        json.insert(u"dateKind"_s, u"prepared"_s);
        json.insert(u"days"_s, 1);
        const ReleaseColumn prepared = column(json);
        // The column says "change" in small letters while the details start with a capital, so the
        // two texts cannot share one string.
        QCOMPARE(columnVersionText(prepared), QStringLiteral("change"));
        QCOMPARE(releaseHeadText(prepared), QStringLiteral("Change"));
        QCOMPARE(columnDateText(prepared), QStringLiteral("~Mar 5"));
        QCOMPARE(releaseLiveText(prepared), QStringLiteral("Prepared Mar 5, 2024"));
        QVERIFY(releaseMeasureNote(prepared).endsWith(u"(1 day)"_s));
        QVERIFY(!columnBadge(prepared));
        QVERIFY(releaseChange(prepared, u"title"_s) && !releaseChange(prepared, u"subtitle"_s));

        // The last two arguments mark the start of tracking and a count still running; together
        // they give the joined badge, and the two checks at the end set one at a time. The
        // unreadable date must end as a dash, not as an error.
        const ReleaseColumn tracking = column(releaseColumnJson(u"1.0"_s, u"bad"_s, {}, true, true));
        QCOMPARE(columnDateText(tracking), QStringLiteral("\u2013"));
        QCOMPARE(columnBadge(tracking), std::optional<QString>(u"tracking so far"_s));
        QVERIFY(releaseMeasureNote(tracking).startsWith(u"Live before tracking started"_s));
        QVERIFY(releaseMeasureNote(tracking).endsWith(u"(14 days, so far)"_s));
        QCOMPARE(columnBadge(column(releaseColumnJson(u"1.0"_s, u"2024-01-01"_s, {}, false, true))), std::optional<QString>(u"so far"_s));
        QCOMPARE(columnBadge(column(releaseColumnJson(u"1.0"_s, u"2024-01-01"_s, {}, true, false))), std::optional<QString>(u"tracking start"_s));
    }
};

VELMORA_TEST_MAIN(tst_Top10Model)
#include "tst_Top10Model.moc"
