/*
 * Checks the parts of the deep-dive page that are computed from a DeepDive: chart points and axis,
 * chart layout and blending, the top-ten grid, the insight texts and the tiles. Most tests take
 * sampleDive(), fill in the few fields they need and compare plain values, without a window. The
 * chart input is the shared path: deepDiveChartInput builds it, layout turns it into a scene,
 * frameOf into a frame, and blendedFrame mixes two frames during a change. Two tests show real
 * widgets and wait for their animations, because the springs run on visible widgets.
 */
#include "pages/keywords/DeepDiveChart.h"
#include "pages/keywords/DeepDiveContent.h"
#include "pages/keywords/DeepDiveInsights.h"
#include "pages/keywords/DeepDiveRankCard.h"
#include "pages/keywords/RankChartFrame.h"
#include "pages/keywords/TopTenByDay.h"
#include "support/TestMain.h"

#include <QLayout>
#include <QTest>

#include <limits>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;

namespace deepdivesections {

using Top = QList<std::optional<qint64>>;
using Events = QMap<QString, DeepDive::Event>;
using Posts = QMap<QString, QList<DeepDiveExtras::PostMark>>;

// The position in the list is the place: the first id is #1, and an empty optional keeps its place
// for an app that is not known.
DeepDive::Day topDay(const QString &date, Top ids, bool missed = false)
{
    return DeepDive::Day { date, std::move(ids), missed };
}

// The user's app is 100; 7 and 9 are in the catalog, 9 with an icon; 55 is the competitor.
DeepDive sampleDive()
{
    // Ranks, events and days are left empty, so tests add just what they are about. The competitor
    // also has no ranks, which leaves it without points until a test gives it some.
    DeepDive dive;
    dive.keyword = { u"field notes"_s, u"us"_s };
    dive.app = { 100, u"Fieldnotes: Trail Journal"_s, u"https://icons.example/100.png"_s };
    dive.competitor = DeepDive::Competitor { 55, u"Rival Notes"_s, u"https://icons.example/55.png"_s, {} };
    dive.catalog.insert(u"7"_s, { 7, u"Seven"_s, std::nullopt });
    dive.catalog.insert(u"9"_s, { 9, u"Nine"_s, u"https://icons.example/9.png"_s });
    dive.rankFloor = 200;
    for (int d = 1; d <= 5; ++d)
        dive.dates.append(QStringLiteral("2024-05-0%1").arg(d));
    return dive;
}

// An empty rank means the day was checked and the app was not found; a day that was not checked
// has to be left out of the list.
DayRanks dayRanks(const QList<std::pair<QString, std::optional<qint64>>> &days)
{
    DayRanks ranks;
    for (const auto &[day, rank] : days)
        ranks.insert(day, rank);
    return ranks;
}

} // namespace deepdivesections

using namespace deepdivesections;

class tst_DeepDiveSections : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row. The default locale applies
    // to the whole process, so fixing it keeps texts such as May 5 independent of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void rankPoints()
    {
        DeepDive dive = sampleDive();
        dive.dates.insert(2, u"2024-5-3"_s); // never a point
        // Unranked and below-the-floor days sit on the floor; a day without a key is not a point.
        const DayRanks ranks = dayRanks({ { u"2024-05-01"_s, 4 }, { u"2024-05-02"_s, std::nullopt }, { u"2024-5-3"_s, 2 }, { u"2024-05-04"_s, 250 } });
        const QList<RankPoint> points = deepDiveRankPoints(dive, ranks, u"app-100"_s, 0);
        // May 1, 2 and 4 remain. The badly written day is dropped even though it has a rank, and
        // May 3 and 5 have no key.
        QCOMPARE(points.size(), 3);
        QCOMPARE(points.at(0), (RankPoint { QDate(2024, 5, 1), 4, u"app-100"_s, 0 }));
        // The unranked May 2 is drawn at the floor, and so is the 250 of May 4.
        QCOMPARE(points.at(1).rank, 200);
        QCOMPARE(points.at(2).rank, 200);
        // 1714521600 is midnight UTC at the start of May 1, 2024, so the id does not shift with
        // the local time zone.
        QCOMPARE(points.at(0).id(), u"app-100-1714521600.0"_s);
    }

    // A point's id carries its day as whole seconds with ".0", however round the number is.
    void pointIds_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("id");
        QTest::newRow("an ordinary day") << QDate(2024, 5, 1) << u"app-7-1714521600.0"_s;
        // October 4, 2024 is day 20000 since the epoch, and 20000 * 86400 = 1728000000. A
        // formatter that picks the shortest form writes 1.728e+09, which would change the id.
        QTest::newRow("1728000000 has a shorter exponent form") << QDate(2024, 10, 4) << u"app-7-1728000000.0"_s;
        QTest::newRow("1674000000 too") << QDate(2023, 1, 18) << u"app-7-1674000000.0"_s;
        QTest::newRow("the epoch") << QDate(1970, 1, 1) << u"app-7-0.0"_s;
    }

    void pointIds()
    {
        QFETCH(QDate, day);
        QFETCH(QString, id);
        // The outer parentheses are needed because the preprocessor would split the braced list at
        // its commas into extra macro arguments.
        QCOMPARE((RankPoint { day, 3, u"app-7"_s, 1 }).id(), id);
    }

    void axisBottom_data()
    {
        QTest::addColumn<QList<qint64>>("ranks");
        QTest::addColumn<qint64>("bottom");
        QTest::newRow("no points") << QList<qint64> {} << qint64(15);
        // The axis does not get shorter than 15, so ranks close to the top do not stretch over the
        // whole height.
        QTest::newRow("all within 12") << QList<qint64> { 1, 12, 3 } << qint64(15);
        // Above 15 the lowest rank is rounded up to a multiple of 5, so 16 gives 20.
        QTest::newRow("16 rounds up") << QList<qint64> { 16 } << qint64(20);
        QTest::newRow("a multiple of 5 stays") << QList<qint64> { 25 } << qint64(25);
        QTest::newRow("the floor") << QList<qint64> { 4, 200 } << qint64(200);
        // The next multiple of 5 does not fit into 64 bits, so the rank itself must come back
        // instead of an overflowed sum.
        QTest::newRow("end of 64 bits") << QList<qint64> { std::numeric_limits<qint64>::max() } << std::numeric_limits<qint64>::max();
    }

    void axisBottom()
    {
        QFETCH(QList<qint64>, ranks);
        QFETCH(qint64, bottom);
        QList<RankPoint> points;
        // The points share one day and one app because the bottom depends on the ranks alone.
        for (const qint64 rank : ranks)
            points.append({ QDate(2024, 5, 1), rank, u"app-1"_s, 0 });
        QCOMPARE(rankAxisBottom(points), bottom);
    }

    void axisLabelsAndDashes()
    {
        QCOMPARE(rankAxisLabel(50, 200), u"#50"_s);
        // The floor gets a plus sign because unranked days and deeper ranks are drawn there too,
        // so #200 would claim too much.
        QCOMPARE(rankAxisLabel(200, 200), u"200+"_s);
        // An empty pattern stands for a solid line: slot 0 is the user's app and slot 1 the first
        // compared app. Slot 5 has no pattern of its own either.
        QVERIFY(rankDashPattern(0).isEmpty());
        QVERIFY(rankDashPattern(1).isEmpty());
        QVERIFY(rankDashPattern(5).isEmpty());
        QCOMPARE(rankDashPattern(2), (QList<double> { 6, 3 }));
        QCOMPARE(rankDashPattern(3), (QList<double> { 2, 2.5 }));
        // The numbers alternate between dash and gap: 9 drawn, 3 empty, 2 drawn, 3 empty.
        QCOMPARE(rankDashPattern(4), (QList<double> { 9, 3, 2, 3 }));
    }

    void comparedApps()
    {
        QList<qint64> compared;
        // toggledCompared returns a new list and leaves its argument alone, so the result has to
        // be assigned.
        compared = toggledCompared(compared, 7);
        compared = toggledCompared(compared, 9);
        compared = toggledCompared(compared, 55);
        QCOMPARE(comparedSlot(compared, 55), 3);
        // An app that is not listed also gets slot 1, so the slot cannot tell whether an app is
        // compared.
        QCOMPARE(comparedSlot(compared, 1234), 1);
        // Taking the first off moves the others up a slot.
        compared = toggledCompared(compared, 7);
        QCOMPARE(compared, (QList<qint64> { 9, 55 }));
        QCOMPARE(comparedSlot(compared, 55), 2);
        // A listed id toggled twice goes to the end.
        compared = toggledCompared(toggledCompared(compared, 9), 9);
        // From 9, 55 the first toggle leaves 55, and the second appends 9 after it.
        QCOMPARE(compared, (QList<qint64> { 55, 9 }));

        const DeepDive dive = sampleDive();
        // The three names come from the catalog, from the competitor and, for an id found in
        // neither, from the id itself.
        QCOMPARE(deepDiveAppName(dive, 9), u"Nine"_s);
        QCOMPARE(deepDiveAppName(dive, 55), u"Rival Notes"_s);
        QCOMPARE(deepDiveAppName(dive, 1234), u"App 1234"_s);
        QCOMPARE(deepDiveIconUrl(dive, 9), std::optional<QUrl>(QUrl(u"https://icons.example/9.png"_s)));
        QCOMPARE(deepDiveIconUrl(dive, 100), std::optional<QUrl>(QUrl(u"https://icons.example/100.png"_s)));
        QCOMPARE(deepDiveIconUrl(dive, 55), std::optional<QUrl>(QUrl(u"https://icons.example/55.png"_s)));
        // App 7 is in the catalog but has no icon there, so there is no URL at all.
        QVERIFY(!deepDiveIconUrl(dive, 7));
    }

    void chartInput()
    {
        DeepDive dive = sampleDive();
        dive.ranksByDate = dayRanks({ { u"2024-05-01"_s, 4 }, { u"2024-05-05"_s, 6 } });
        dive.competitor->ranksByDate = dayRanks({ { u"2024-05-02"_s, 30 } });
        // The label goes through the same shortening as versionLabel: V3.0.0 becomes v3.
        dive.eventsByDate.insert(u"2024-05-02"_s, { { u"version"_s }, u"V3.0.0"_s });
        dive.eventsByDate.insert(u"2024-05-03"_s, { { u"version"_s }, std::nullopt });
        // This event has a version but its change types do not name one, so it must not become a
        // release.
        dive.eventsByDate.insert(u"2024-05-04"_s, { { u"screenshots"_s }, u"9.9"_s });
        DeepDiveExtras extras;
        // Of these four days May 3 alone lies within the dates of the dive, May 1 to May 5, and it
        // has an empty list. The others fall before, after or cannot be read as a day.
        extras.posts.insert(u"2024-04-30"_s, { { u"tiktok"_s, u"Before"_s, std::nullopt } });
        extras.posts.insert(u"2024-05-03"_s, {});
        extras.posts.insert(u"2024-05-06"_s, { { u"x"_s, u"After the last day"_s, 3 } });
        extras.posts.insert(u"2024-05-0x"_s, { { u"x"_s, u"Unreadable"_s, 3 } });

        // Only the user's app is drawn until one is compared, also with a competitor.
        RankChartInput input = deepDiveChartInput(dive, extras, {});
        QVERIFY(input.compared.isEmpty());
        QCOMPARE(input.own.points.size(), 2);
        // A release whose version is unknown keeps its line and goes without a label.
        QCOMPARE(input.releases, (QList<ChartRelease> { { QDate(2024, 5, 2), u"v3"_s }, { QDate(2024, 5, 3), std::nullopt } }));
        // The day with the empty list still gets its marker; the number of posts does not decide.
        QCOMPARE(input.posts.size(), 1);
        QCOMPARE(input.posts.first().dayString, u"2024-05-03"_s);
        QCOMPARE(input.bottom(), 15);

        // App 1234 is not known to the dive in any way, which tests a compared app without data.
        input = deepDiveChartInput(dive, extras, { 55, 1234 });
        QCOMPARE(input.compared.size(), 2);
        QCOMPARE(input.compared.at(0).points.size(), 1);
        // The app without points keeps its slot, so the style of the others does not depend on who
        // has data.
        QCOMPARE(input.compared.at(1).slot, 2);
        QVERIFY(input.compared.at(1).points.isEmpty());
        // The bottom follows the compared apps too: the competitor's 30 is already a multiple of
        // 5, whereas the user's ranks 4 and 6 alone gave 15.
        QCOMPARE(input.bottom(), 30);

        // No checked day and nothing compared: nothing to chart, the markers still known.
        dive.ranksByDate.clear();
        // Releases and posts are not points, so they do not make a chart by themselves.
        QVERIFY(!deepDiveChartInput(dive, extras, {}).hasPoints());
        // One compared app with a rank is enough, even when the user's own series is empty.
        QVERIFY(deepDiveChartInput(dive, extras, { 55 }).hasPoints());
    }

    void chartLayout()
    {
        DeepDive dive = sampleDive();
        // The empty rank on the last day is placed on the floor of 200, so the line runs from the
        // very top to the very bottom of the axis.
        dive.ranksByDate = dayRanks({ { u"2024-05-01"_s, 1 }, { u"2024-05-05"_s, std::nullopt } });
        const RankChartInput input = deepDiveChartInput(dive, {}, {});
        // Fixed text sizes, 6 per character and 12 per line, make the layout independent of the
        // fonts installed.
        class FixedMetrics final : public chart::ChartTextMetrics
        {
        public:
            double width(const QString &text, double, QFont::Weight) const override { return 6.0 * text.size(); }
            double lineHeight(double) const override { return 12; }
        } metrics;
        const rankchart::Scene scene = rankchart::layout(input, QSizeF(600, 300), metrics);
        // Rank 1 at the top, the floor at the bottom, 8 points in from the plot's edges.
        QCOMPARE(scene.lines.last().points.first().y(), scene.plot.top() + 8);
        QCOMPARE(scene.lines.last().points.last().y(), scene.plot.bottom() - 8);
        // The horizontal axis spans the dates of the dive, and May 1 and May 5 are its first and
        // last day.
        QCOMPARE(scene.lines.last().points.first().x(), scene.plot.left());
        QCOMPARE(scene.lines.last().points.last().x(), scene.plot.right());
        QCOMPARE(scene.yTicks.last().text, u"200+"_s);
        QVERIFY(scene.topTen && scene.topTen->width() == scene.plot.width());
        // The plot must end before the full width of 600, which leaves space at its right side.
        QVERIFY(scene.plot.right() < 600);
    }

    // Lines that stay glide, new ones fade in, gone ones fade out, and at the end only the new chart is left.
    void chartFramesBlend()
    {
        using namespace rankchart;
        // Lines are matched between two frames by their id. The lambda gives the user's line slot
        // 0 and the others slot 1, and puts both points at the same height so that one y value
        // describes the line.
        const auto line = [](qint64 id, bool own, double y) { return Line { id, QPolygonF { QPointF(0, y), QPointF(10, y) }, own ? 0 : 1, own }; };
        Frame from;
        // App 7 is found in the first frame alone and 9 in the second alone, while 100 is in both,
        // which covers leaving, arriving and staying.
        from.lines = { { line(7, false, 40), 1 }, { line(100, true, 10), 1 } };
        from.yTicks = { { { 10, u"#1"_s }, 1 }, { { 90, u"#15"_s }, 1 } };
        from.ownDots = { QPointF(0, 10) };
        Frame to;
        to.lines = { { line(9, false, 80), 1 }, { line(100, true, 20), 1 } };
        // The upper label is the same in both frames. The lower one has the same height but
        // another text, so it counts as a different label.
        to.yTicks = { { { 10, u"#1"_s }, 1 }, { { 90, u"#30"_s }, 1 } };
        to.ownDots = { QPointF(0, 20) };

        const Frame half = blendedFrame(from, to, 0.5);
        QCOMPARE(half.lines.size(), 3);
        QCOMPARE(half.lines.at(0).line.appStoreId, 7); // leaving, under the rest
        QCOMPARE(half.lines.at(0).opacity, 0.5);
        QCOMPARE(half.lines.at(1).line.appStoreId, 9);
        QCOMPARE(half.lines.at(1).opacity, 0.5);
        QCOMPARE(half.lines.at(1).line.points.first().y(), 80.0); // new lines appear where they belong
        QCOMPARE(half.lines.at(2).line.points.first().y(), 15.0); // the user's line glides
        QCOMPARE(half.lines.at(2).opacity, 1.0);
        QCOMPARE(half.ownDots, (QList<QPointF> { QPointF(0, 15) }));
        // One label stays, #15 fades out and #30 fades in, which makes three during the change.
        QCOMPARE(half.yTicks.size(), 3);

        // A spring past its end keeps opacities within 0 and 1.
        const Frame past = blendedFrame(from, to, 1.004);
        // Beyond the end the leaving line is gone and the rest equals the target exactly, without
        // overshooting it.
        QCOMPARE(past.lines, to.lines);
        QCOMPARE(past.yTicks.size(), 2);
        // Just before the end both old and new lines are still present, and rounding must not push
        // an opacity out of its range.
        const Frame near = blendedFrame(from, to, 0.999);
        for (const FrameLine &l : near.lines)
            QVERIFY(l.opacity >= 0 && l.opacity <= 1);

        // Points that do not match one to one take their new places at once.
        from.lines.last().line.points.append(QPointF(20, 10));
        QCOMPARE(blendedFrame(from, to, 0.5).lines.last().line.points, to.lines.last().line.points);
    }

    // Release rules and post markers glide when as many are drawn on both sides, else cross-fade; either
    // way the end of the spring draws the new chart's marks exactly.
    void chartFrameMarksBlend()
    {
        using namespace rankchart;
        // The label box is 20 wide and centered on the rule, so its center can be checked against
        // x after the move.
        const auto rule = [](double x, const QString &label) { return FrameRule { Rule { x, label, QRectF(x - 10, 0, 20, 12) }, 1 }; };
        Frame from;
        from.releases = { rule(100, u"v2"_s) };
        // Two markers on one side and one on the other cannot be paired, while the single rule on
        // each side can; this tests both ways in one blend.
        from.postMarkers = { { QPointF(50, 280), 1 }, { QPointF(90, 280), 1 } };
        Frame to;
        to.releases = { rule(200, u"v2"_s) };
        to.postMarkers = { { QPointF(60, 260), 1 } };

        const Frame half = blendedFrame(from, to, 0.5);
        QCOMPARE(half.releases.size(), 1);
        // Halfway between 100 and 200. The label box has to travel with its rule, hence the same
        // value for its center.
        QCOMPARE(half.releases.first().rule.x, 150.0);
        QCOMPARE(half.releases.first().rule.labelRect.center().x(), 150.0);
        QCOMPARE(half.releases.first().opacity, 1.0);
        // The old markers come first, so the new one is at index 2, and it stands at its final
        // place from the start.
        QCOMPARE(half.postMarkers.size(), 3); // two fading out, one fading in
        QCOMPARE(half.postMarkers.at(0).opacity, 0.5);
        QCOMPARE(half.postMarkers.at(2).at, QPointF(60, 260));

        // A spring may stop exactly on its end or slightly past it, and both must give the same
        // picture.
        for (const double end : { 1.0, 1.004 }) {
            const Frame done = blendedFrame(from, to, end);
            QCOMPARE(done.releases, to.releases);
            QCOMPARE(done.postMarkers, to.postMarkers);
        }
        // Without a change the chart draws the scene's rules.
        DeepDive dive = sampleDive();
        // The dive has an event but no ranks, so this also shows that a release is laid out
        // without points.
        dive.eventsByDate.insert(u"2024-05-02"_s, { { u"version"_s }, u"2.1"_s });
        const Scene scene = layout(deepDiveChartInput(dive, {}, {}), QSizeF(600, 300), chart::FontTextMetrics());
        QCOMPARE(scene.releases.size(), 1);
        // frameOf wraps the marks of a scene with full opacity, which is the state at rest.
        QCOMPARE(frameOf(scene).releases, (QList<FrameRule> { { scene.releases.first(), 1 } }));
    }

    void chartSpringsToTheLastToggle()
    {
        DeepDive dive = sampleDive();
        dive.ranksByDate = dayRanks({ { u"2024-05-01"_s, 4 }, { u"2024-05-05"_s, 6 } });
        dive.competitor->ranksByDate = dayRanks({ { u"2024-05-02"_s, 30 }, { u"2024-05-04"_s, 28 } });
        // App 7 needs a series here because the dive has no daily tops from which its ranks could
        // be taken.
        dive.topRanks = QMap<QString, DayRanks> { { u"7"_s, dayRanks({ { u"2024-05-01"_s, 80 }, { u"2024-05-03"_s, 90 } }) } };
        QWidget window;
        // The window owns the chart as its parent and deletes it at the end of the test.
        auto *chart = new RankChartView(&window);
        chart->resize(600, 300);
        chart->setInput(deepDiveChartInput(dive, {}, {}));
        QVERIFY(!chart->isMoving()); // hidden: nothing to animate
        window.resize(600, 300);
        window.show();
        // The widget has to be on screen before the next input, because a hidden chart takes its
        // new state at once.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        chart->setInput(deepDiveChartInput(dive, {}, { 55 }));
        QVERIFY(chart->isMoving());
        // input() returns the newest target right away, even while shownFrame() is still on its
        // way there.
        QCOMPARE(chart->input().compared.size(), 1);
        // The second change comes while the first is still running, so the chart has to turn
        // towards a new goal from a half-finished frame in which app 55 is fading in.
        chart->setInput(deepDiveChartInput(dive, {}, { 7 }));
        QVERIFY(chart->isMoving());
        QTRY_VERIFY(!chart->isMoving());
        const rankchart::Frame end = chart->shownFrame();
        QList<qint64> ids;
        for (const rankchart::FrameLine &line : end.lines) {
            ids.append(line.line.appStoreId);
            QCOMPARE(line.opacity, 1.0);
        }
        // Nothing of app 55 may remain although it was partly visible, and the user's app is still
        // last.
        QCOMPARE(ids, (QList<qint64> { 7, 100 }));
        // A fresh layout of the same input and size must give the same lines, so the animation
        // leaves no small offsets behind.
        QCOMPARE(end.lines, rankchart::frameOf(rankchart::layout(chart->input(), QSizeF(chart->size()), chart::FontTextMetrics())).lines);
    }

    // Taking the first compared app off leaves the second one's chip where the first was: the same
    // widget, starting from its old place and ending at the one the layout gives it; the chip taken
    // off goes, and a chip put back is a new one.
    void legendChipsThatStaySlide()
    {
        DeepDive dive = sampleDive();
        dive.ranksByDate = dayRanks({ { u"2024-05-01"_s, 4 }, { u"2024-05-05"_s, 6 } });
        dive.competitor->ranksByDate = dayRanks({ { u"2024-05-02"_s, 30 }, { u"2024-05-04"_s, 28 } });
        dive.topRanks = QMap<QString, DayRanks> { { u"7"_s, dayRanks({ { u"2024-05-01"_s, 80 }, { u"2024-05-03"_s, 90 } }) } };
        QWidget window;
        auto *card = new DeepDiveRankCard(&window);
        card->resize(900, 420);
        window.resize(900, 420);
        // The input is set before the window is shown, so the chips are in place without a slide.
        card->setInput(dive, deepDiveChartInput(dive, {}, { 55, 7 }));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QWidget *> before = card->legendChips();
        QCOMPARE(before.size(), 3); // own, 55, 7
        QWidget *seven = before.at(2);
        // The place is read after the window is exposed, when the layout has positioned the chips.
        const QPoint oldPlace = seven->pos();

        // Removing 55 moves app 7 from the third chip to the second.
        card->setInput(dive, deepDiveChartInput(dive, {}, { 7 }));
        const QList<QWidget *> after = card->legendChips();
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.first(), before.first());
        // The same pointer shows that the widget was kept; a new one with the same text would have
        // no old place to start from.
        QCOMPARE(after.at(1), seven);
        QVERIFY(card->isLegendSliding());
        // This has to be checked before the event loop runs again, since the chip leaves its old
        // place as soon as the slide advances.
        QCOMPARE(seven->pos(), oldPlace);
        QTRY_VERIFY(!card->isLegendSliding());
        // Where the layout puts it once nothing moves: right after the own app's chip.
        card->header()->layout()->activate();
        seven->parentWidget()->layout()->activate();
        const QPoint newPlace = seven->pos();
        // QRect::right() is left + width - 1 for historical reasons, so 1 is added to get the real
        // edge before the spacing.
        QCOMPARE(newPlace.x(), after.first()->geometry().right() + 1 + seven->parentWidget()->layout()->spacing());
        QVERIFY(newPlace.x() < oldPlace.x());

        // App 55 comes back at the end, behind 7, so no chip that stayed has to make room.
        card->setInput(dive, deepDiveChartInput(dive, {}, { 7, 55 }));
        const QList<QWidget *> back = card->legendChips();
        QCOMPARE(back.size(), 3);
        QVERIFY(back.at(2) != before.at(1)); // the chip taken off is gone; this one is new
        QCOMPARE(back.at(1), seven);
        QVERIFY(!card->isLegendSliding()); // nothing that stayed moved
        QCOMPARE(seven->pos(), newPlace);
    }

    void topTenGrid()
    {
        DeepDive dive = sampleDive();
        // The first day is missed but has two ids, to show that they are ignored. The second has
        // an unknown app at place 2, the user's app at 3 and an app without a catalog entry at 4.
        dive.days = { topDay(u"2024-05-04"_s, { 7, 9 }, true), topDay(u"2024-05-05"_s, { 9, std::nullopt, 100, 1234 }) };
        const toptenbyday::Layout plain = toptenbyday::layout(dive, {}, QDate(2024, 5, 5));
        // A missed day shows ten unchecked tiles whatever its list holds; a short list leaves space.
        const auto inColumn = [](const toptenbyday::Layout &l, int column) {
            QList<toptenbyday::Cell> cells;
            for (const toptenbyday::Cell &cell : l.cells)
                if (cell.column == column)
                    cells.append(cell);
            return cells;
        };
        const QList<toptenbyday::Cell> missed = inColumn(plain, 0);
        // Ten tiles, not two: the column of a missed day does not depend on the ids stored with
        // it.
        QCOMPARE(missed.size(), 10);
        QVERIFY(std::all_of(missed.cbegin(), missed.cend(), [](const auto &c) { return c.kind == toptenbyday::CellKind::notChecked; }));
        const QList<toptenbyday::Cell> last = inColumn(plain, 1);
        QCOMPARE(last.size(), 3);
        // Rows count from 0, so the user's app at place 3 is in row 2, although it is the second
        // cell of the column.
        QCOMPARE(last.at(1).row, 2); // the null place stays empty
        QVERIFY(last.at(1).own);
        QCOMPARE(last.at(0).toolTip, u"#1 Nine on May 5. Click to show it on the chart"_s);
        // The user's own app has no hint to click, as it cannot be put on or taken off the chart.
        QCOMPARE(last.at(1).toolTip, u"#3 Fieldnotes: Trail Journal on May 5"_s);
        QCOMPARE(last.at(2).toolTip, u"#4 App 1234 on May 5. Click to show it on the chart"_s);
        QVERIFY(!last.at(2).icon);
        // While no app is compared nothing has to stand out, so the tiles keep their full opacity.
        QVERIFY(std::all_of(last.cbegin(), last.cend(), [](const auto &c) { return c.opacity == 1.0; }));
        // The newest day reads "Today" only when it is today; yesterday keeps its short date.
        QCOMPARE(plain.headers.last().text, u"Today"_s);
        QCOMPARE(plain.headers.last().toolTip, std::optional<QString>(u"May 5, 2024"_s));
        QCOMPARE(plain.headers.first().text, u"May 4"_s);
        // A day later the same column reads May 5: the label depends on the date passed in, not on
        // being the last column.
        QCOMPARE(toptenbyday::layout(dive, {}, QDate(2024, 5, 6)).headers.last().text, u"May 5"_s);
        // This comes to 86 by 362. The two columns contribute 2 * 34 to the width, whereas the
        // height is fixed by the ten rows, however short the lists are.
        QCOMPARE(plain.size, QSizeF(18 + 4 + 2 * 34 - 4, 16 + 4 + 10 * 34 - 4 + 6));
        // A position inside a tile has to lead back to the app shown there, which is how a click
        // finds its app.
        QCOMPARE(toptenbyday::cellAt(plain, last.at(2).rect.center())->appStoreId, 1234);

        // With an app on the chart the others fade, the own app does not.
        const toptenbyday::Layout charted = toptenbyday::layout(dive, { 1234 }, QDate(2024, 5, 5));
        const QList<toptenbyday::Cell> cells = inColumn(charted, 1);
        // App 9 is neither compared nor the user's own, so it fades to 0.35.
        QCOMPARE(cells.at(0).opacity, 0.35);
        QCOMPARE(cells.at(1).opacity, 1.0);
        QVERIFY(cells.at(2).onChart);
        QVERIFY(cells.at(2).toolTip.endsWith(u"Click to take it off the chart"_s));
        QCOMPARE(toptenbyday::gridToolTip({ 1234 }), u"Click an app again to take it off the chart"_s);

        dive.days.clear();
        const toptenbyday::Layout empty = toptenbyday::layout(dive, {}, QDate(2024, 5, 5));
        QVERIFY(empty.cells.isEmpty() && empty.headers.isEmpty());
        // The labels of the ten rows do not depend on the days, so they remain when there is
        // nothing else to show.
        QCOMPARE(empty.rowLabels.size(), 10);
    }

    void aboveYou_data()
    {
        QTest::addColumn<QList<DeepDive::Day>>("days");
        QTest::addColumn<std::optional<qint64>>("rank");
        QTest::addColumn<std::optional<AboveYou>>("expected");
        QTest::newRow("no days") << QList<DeepDive::Day> {} << std::optional<qint64>() << std::optional<AboveYou>();
        // The user's app is fifth, but one of the four places above it is unknown, so three apps
        // are counted and listed. The next one up is the closest known app, with its real place
        // #4.
        QTest::newRow("fourth with three above") << QList<DeepDive::Day> { topDay(u"2024-05-05"_s, { 7, std::nullopt, 9, 55, 100 }) }
                                                 << std::optional<qint64>(5)
                                                 << std::optional<AboveYou>(AboveYou { u"3 apps above you"_s, u"Next up: Rival Notes at #4"_s, { 7, 9, 55 } });
        QTest::newRow("one above") << QList<DeepDive::Day> { topDay(u"2024-05-05"_s, { 9, 100 }) } << std::optional<qint64>(2)
                                   << std::optional<AboveYou>(AboveYou { u"1 app above you"_s, u"Next up: Nine at #1"_s, { 9 } });
        // The rank is 2, but no known app is above, so the text treats the user as first.
        QTest::newRow("first behind an unknown") << QList<DeepDive::Day> { topDay(u"2024-05-05"_s, { std::nullopt, 100 }) } << std::optional<qint64>(2)
                                                 << std::optional<AboveYou>(AboveYou { u"You're #1"_s, u"Nobody is above you today."_s, {} });
        // The user's app is not in the list, so the number comes from the rank, 23 - 1 = 22, and
        // the whole known list counts as above. The second line names the last known app in it.
        QTest::newRow("below the top ten")
            << QList<DeepDive::Day> { topDay(u"2024-05-05"_s, { 7, 9, std::nullopt }) } << std::optional<qint64>(23)
            << std::optional<AboveYou>(AboveYou { u"22 apps above you"_s, u"#10 is Nine"_s, { 7, 9 } });
        // Without a rank there is nothing to subtract from, so the title does without a number.
        QTest::newRow("unranked") << QList<DeepDive::Day> { topDay(u"2024-05-05"_s, { 7, 9 }) } << std::optional<qint64>()
                                  << std::optional<AboveYou>(AboveYou { u"The top 10 is all other apps"_s, u"#10 is Nine"_s, { 7, 9 } });
        // May 5 has no known app and May 4 was missed, so the text goes back to May 3 and names
        // that date instead of saying today.
        QTest::newRow("newest days missed or unknown")
            << QList<DeepDive::Day> { topDay(u"2024-05-03"_s, { 100 }), topDay(u"2024-05-04"_s, { 9, 100 }, true), topDay(u"2024-05-05"_s, { std::nullopt }) }
            << std::optional<qint64>(1) << std::optional<AboveYou>(AboveYou { u"You're #1"_s, u"Nobody is above you on May 3."_s, {} });
        // Subtracting 1 from the smallest 64-bit number would overflow, so the expected count is
        // that number itself.
        QTest::newRow("rank at the bottom of 64 bits")
            << QList<DeepDive::Day> { topDay(u"2024-05-05"_s, { 7 }) } << std::optional<qint64>(std::numeric_limits<qint64>::min())
            << std::optional<AboveYou>(AboveYou { QString::number(std::numeric_limits<qint64>::min()) + u" apps above you"_s, u"#10 is Seven"_s, { 7 } });
    }

    void aboveYou()
    {
        QFETCH(QList<DeepDive::Day>, days);
        QFETCH(std::optional<qint64>, rank);
        QFETCH(std::optional<AboveYou>, expected);
        DeepDive dive = sampleDive();
        dive.days = days;
        // The rank of the row is set on each day, so it is found whichever day the function
        // settles on.
        for (const DeepDive::Day &day : days)
            dive.ranksByDate.insert(day.date, rank);
        QCOMPARE(deepDiveAboveYou(dive, QDate(2024, 5, 5)), expected);
    }

    void whatMovedIt_data()
    {
        const DeepDiveExtras::PostMark post { u"tiktok"_s, u"Clip"_s, 10 };
        QTest::addColumn<Top>("ranks"); // May 1 to May 5
        QTest::addColumn<Events>("events");
        QTest::addColumn<Posts>("posts");
        QTest::addColumn<std::optional<WhatMovedIt>>("expected");
        // The steps are 0, 0, 0 and 8, which leaves May 5 as the single move to explain.
        const Top climb { 12, 12, 12, 12, 4 };
        // The largest step here is 2 places, too few for a move, so there is nothing to explain.
        QTest::newRow("no move") << Top { 5, 7, 6, 8, 9 } << Events {} << Posts {} << std::optional<WhatMovedIt>();
        QTest::newRow("two days after a version")
            << climb << Events { { u"2024-05-03"_s, { { u"version"_s }, u"2.1.0"_s } } } << Posts {}
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"2 days after v2.1 shipped"_s, true });
        // An unranked day counts as 201, so the fall is 201 - 9 = 192, while the text shows the
        // floor as 200+. The last value is false for a fall.
        QTest::newRow("fall out of the ranks")
            << Top { 9, 9, 9, 9, std::nullopt } << Events {} << Posts {}
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Down 192 on May 5, #9 to 200+"_s, u"No post or App Store update in the 3 days before."_s, false });
        QTest::newRow("update without version that day")
            << climb << Events { { u"2024-05-05"_s, { { u"screenshots"_s }, std::nullopt } } } << Posts {}
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"The day of an App Store update"_s, true });
        // Three days is the far end of the period that is searched. Without a version the text
        // names the update by its date.
        QTest::newRow("update without version before")
            << climb << Events { { u"2024-05-02"_s, { { u"screenshots"_s }, std::nullopt } } } << Posts {}
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"3 days after the May 2 App Store update"_s, true });
        QTest::newRow("one post that day") << climb << Events {} << Posts { { u"2024-05-05"_s, { post } } }
                                           << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"The day of a post"_s, true });
        // With several posts the text gives their number and day; a single post on the same day,
        // as in the row above, needs neither.
        QTest::newRow("three posts the day before")
            << climb << Events {} << Posts { { u"2024-05-04"_s, { post, post, post } } }
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"1 day after 3 posts on May 4"_s, true });
        // The nearer day wins over the kind of event: May 4 is one day before the move and May 3
        // two. A day with an empty list still counts as a day of posts.
        QTest::newRow("posts nearer than the update")
            << climb << Events { { u"2024-05-03"_s, { { u"version"_s }, u"2.1"_s } } } << Posts { { u"2024-05-04"_s, {} } }
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"1 day after 0 posts on May 4"_s, true });
        // When both fall on the same day, the App Store update is named and the post is not.
        QTest::newRow("update and posts on one day")
            << climb << Events { { u"2024-05-04"_s, { { u"version"_s }, u"2.1"_s } } } << Posts { { u"2024-05-04"_s, { post } } }
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"1 day after v2.1 shipped"_s, true });
        // May 1 is four days before the move and May 6 comes after it, so neither can be the
        // cause. The day written without zeros cannot be read and is left out.
        QTest::newRow("too early, after, unreadable")
            << climb << Events { { u"2024-05-01"_s, { { u"version"_s }, u"2.1"_s } }, { u"2024-05-06"_s, { { u"version"_s }, u"2.2"_s } } }
            << Posts { { u"2024-5-4"_s, { post } } }
            << std::optional<WhatMovedIt>(WhatMovedIt { u"Up 8 on May 5, #12 to #4"_s, u"No post or App Store update in the 3 days before."_s, true });
    }

    void whatMovedIt()
    {
        QFETCH(Top, ranks);
        QFETCH(Events, events);
        QFETCH(Posts, posts);
        QFETCH(std::optional<WhatMovedIt>, expected);
        DeepDive dive = sampleDive();
        // The ranks are matched to the dates by position, so a row may have at most the five
        // entries of sampleDive().
        for (int i = 0; i < ranks.size(); ++i)
            dive.ranksByDate.insert(dive.dates.at(i), ranks.at(i));
        dive.eventsByDate = events;
        DeepDiveExtras extras;
        extras.posts = posts;
        QCOMPARE(deepDiveWhatMovedIt(dive, extras), expected);
    }

    void tilesWithExtras()
    {
        DeepDive dive = sampleDive();
        dive.keyword.term = u"Café  field notes"_s;
        DeepDive::Facts facts;
        facts.checked = 1;
        DeepDiveExtras extras;
        // Listing words and autocomplete are both unknown, so their tiles are left out and one
        // remains.
        QCOMPARE(deepDiveTiles(dive, facts, extras, QDate(2024, 5, 5)).size(), 1u);

        // The set holds words that are already folded, as readListingWords delivers them; the
        // words of the search term are folded for the comparison and shown as typed.
        extras.listingWords = QSet<QString> { u"cafe"_s, u"notes"_s };
        // Position 1 belongs to another country and is passed over. The other three share position
        // 4, and fi is the shortest prefix. US in capitals still counts as the same country.
        extras.autocomplete = { { u"fiel"_s, u"US"_s, 4 }, { u"fi"_s, u"us"_s, 4 }, { u"f"_s, u"de"_s, 1 }, { u"caf"_s, u"us"_s, 4 } };
        const std::vector<DeepDiveTile> tiles = deepDiveTiles(dive, facts, extras, QDate(2024, 5, 5));
        QCOMPARE(tiles.size(), 3u);
        QCOMPARE(tiles.at(1).title, u"In your listing"_s);
        // Two blanks in a row give no empty chip; the accent and the case fold away.
        QCOMPARE(tiles.at(1).words, (QList<ListingWordChip> { { u"Café"_s, true, u"\u201CCafé\u201D is in your title, subtitle or keywords"_s },
                                                              { u"field"_s, false, u"\u201Cfield\u201D is not in your listing"_s },
                                                              { u"notes"_s, true, u"\u201Cnotes\u201D is in your title, subtitle or keywords"_s } }));
        // Lowest position in the search's country, then the shorter prefix, then the earlier entry.
        QCOMPARE(tiles.at(2), (DeepDiveTile { u"Autocomplete"_s, u"#4"_s, u"for \u201Cfi\u201D"_s, {} }));
        // A suggestion from another country alone gives no autocomplete tile, so the listing tile
        // is the last one.
        extras.autocomplete = { { u"f"_s, u"de"_s, 1 } };
        QCOMPARE(deepDiveTiles(dive, facts, extras, QDate(2024, 5, 5)).size(), 2u);
    }

    // Equal positions go to the prefix with fewer characters; a letter outside the basic plane is one.
    void autocompleteTies_data()
    {
        using Suggestions = QList<DeepDiveExtras::Suggestion>;
        QTest::addColumn<Suggestions>("suggestions");
        QTest::addColumn<QString>("prefix");
        // The emoji takes two UTF-16 units, so QString::size() is 4 for both prefixes and the
        // earlier fits would win. Counted as characters it is 3 against 4, and the later entry
        // wins.
        QTest::newRow("an emoji counts once") << Suggestions { { u"fits"_s, u"us"_s, 2 }, { u"fi🔥"_s, u"us"_s, 2 } }
                                              << u"fi🔥"_s;
        // Both prefixes have two characters, so the first stays. By UTF-16 units it would be 3
        // against 2, and ab would be chosen.
        QTest::newRow("a full tie keeps the earlier") << Suggestions { { u"𝒜b"_s, u"us"_s, 2 }, { u"ab"_s, u"us"_s, 2 } }
                                                      << u"𝒜b"_s;
        // The length breaks ties and nothing more: position 2 beats position 3 even with the
        // longer prefix.
        QTest::newRow("position before length") << Suggestions { { u"f"_s, u"us"_s, 3 }, { u"fi🔥"_s, u"us"_s, 2 } }
                                                << u"fi🔥"_s;
    }

    void autocompleteTies()
    {
        using Suggestions = QList<DeepDiveExtras::Suggestion>;
        QFETCH(Suggestions, suggestions);
        QFETCH(QString, prefix);
        // The country is passed in capitals while the entries have it in small letters, so the
        // comparison must ignore case.
        const std::optional<DeepDiveExtras::Suggestion> best = bestSuggestion(suggestions, u"US"_s);
        QVERIFY(best);
        QCOMPARE(best->prefix, prefix);
    }
};

VELMORA_TEST_MAIN(tst_DeepDiveSections)
#include "tst_DeepDiveSections.moc"
