/*
 * Checks a growth chart from its data to its finished geometry. Small helpers build daily series
 * that start on one fixed UTC date, and a metrics class with fixed character sizes makes text
 * widths exact. The earlier cases call the model functions directly, among them flattening, time
 * window, axis top, marks and hover snapping; the later ones pass a GrowthChartInput through
 * layout() and examine the Scene it returns. The pointer's path is covered too: hoverAt() turns an
 * x into a date, snapHover() moves it to a date in the data, and tooltip() builds the callout for
 * that date.
 */
#include "design/PlainText.h"
#include "design/chart/ChartHover.h"
#include "design/chart/GrowthChartLayout.h"
#include "design/chart/GrowthChartModel.h"
#include "support/LabelClashes.h"
#include "support/TestMain.h"

#include <QTest>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::growthchart;

namespace {

// UTC makes each day 86400 seconds long, so the cases can count in days and seconds without clock
// changes. The first of a month also lets the month cases tell March from February with small
// offsets.
const QDateTime kStart(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);

// n may be negative for a date before the data.
QDateTime day(int n)
{
    return kStart.addDays(n);
}

// Values for consecutive days from day 0; NaN marks a missing value.
GrowthSeries series(const QString &id, const QList<double> &values, int firstDay = 0)
{
    // The label is the id in capitals, which is where the "A: " and "B: " in the callout cases
    // come from.
    GrowthSeries s{id, id.toUpper(), std::nullopt, RDColor::accent, {}};
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = values.at(i);
        // A missing value still adds its date, with no value. Windows, snapping and gaps depend on
        // this difference between a date without a value and no date at all.
        s.points.append({day(firstDay + int(i)), std::isnan(v) ? std::nullopt : std::optional<double>(v)});
    }
    return s;
}

// The comparison line is a bare list of points, so the id used to build it does not matter.
QList<GrowthPoint> points(const QList<double> &values)
{
    return series(QStringLiteral("c"), values).points;
}

// NaN lets a plain list of doubles hold a gap. It does not equal itself, so series() has to look
// for it with std::isnan.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Metrics where every character is 6 points wide and a line 12 points high, so layouts are exact.
class FixedMetrics final : public chart::ChartTextMetrics
{
public:
    // Font size and weight are ignored, so a label's width depends only on its length: "$200" is 4
    // * 6 = 24 points wide.
    double width(const QString &text, double, QFont::Weight) const override { return 6.0 * text.size(); }
    double lineHeight(double) const override { return 12; }
};

} // namespace

class TestGrowthChartModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first case. The expected texts, such as "1,235" and
    // "Mar 1, 2026", are written the US English way and would differ under another machine's
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void flattenRuns_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<int>>("runs");
        QTest::newRow("unbroken") << QList<double>{1, 2, 3} << QList<int>{0, 0, 0};
        // A point's run is the number of missing values before it in its series. Missing points
        // are dropped, so three points give two entries with runs 0 and 1.
        QTest::newRow("one gap breaks the line") << QList<double>{1, kMissing, 2} << QList<int>{0, 1};
        // Run numbers may skip: two missing values take the run from 0 to 2. What matters for
        // drawing is that the number changes.
        QTest::newRow("each missing value counts") << QList<double>{1, kMissing, kMissing, 2} << QList<int>{0, 2};
        // A missing value at the start counts as well, so the first point that has a value is
        // already in run 1.
        QTest::newRow("leading gap") << QList<double>{kMissing, 4, 5} << QList<int>{1, 1};
        QTest::newRow("zero is a value, not a gap") << QList<double>{0, 0} << QList<int>{0, 0};
        QTest::newRow("all missing") << QList<double>{kMissing, kMissing} << QList<int>{};
    }
    void flattenRuns()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, runs);
        const QList<Flat> flats = flatten({series(QStringLiteral("a"), values)});
        QList<int> got;
        for (const Flat &flat : flats)
            got.append(flat.run);
        QCOMPARE(got, runs);
    }

    void flattenRestartsRunsPerSeriesAndKeepsOrder()
    {
        // Series a ends in run 1 and b must begin at 0 again. The result lists all of a before b
        // and leaves out a's gap, so index 1 is a's value of day 2 and index 2 is b's of day 0.
        const QList<Flat> flats =
            flatten({series(QStringLiteral("a"), {1, kMissing, 2}), series(QStringLiteral("b"), {3, 4})});
        QCOMPARE(flats.size(), 4);
        QCOMPARE(flats.at(1).series, QStringLiteral("a"));
        QCOMPARE(flats.at(1).run, 1);
        QCOMPARE(flats.at(2).series, QStringLiteral("b"));
        QCOMPARE(flats.at(2).run, 0);
        QCOMPARE(flats.at(2).value, 3.0);
        QCOMPARE(flats.at(2).date, day(0));
    }

    void flatIds_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("id");
        // The id is the series id, a bar and the seconds since 1970 with at least one decimal.
        // 1772323200 is kStart, March 1, 2026.
        QTest::newRow("whole seconds keep .0")
            << QDateTime::fromSecsSinceEpoch(1772323200, Qt::UTC) << QStringLiteral("s|1772323200.0");
        // Fractions of a second stay in the id, so two points in the same second get different
        // ids.
        QTest::newRow("fraction") << QDateTime::fromMSecsSinceEpoch(1772323200500, Qt::UTC)
                                  << QStringLiteral("s|1772323200.5");
        QTest::newRow("epoch") << QDateTime::fromSecsSinceEpoch(0, Qt::UTC) << QStringLiteral("s|0.0");
        QTest::newRow("before 1970") << QDateTime::fromSecsSinceEpoch(-86400, Qt::UTC)
                                     << QStringLiteral("s|-86400.0");
    }
    void flatIds()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, id);
        QCOMPARE(flatId(QStringLiteral("s"), date), id);
    }

    void windowSpansOneUnitPastTheLastDate_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDateTime>("end");
        // The last date is day 9, March 10. One unit more gives day 10, day 16 or April 10, so the
        // last bar has a whole bin to stand in.
        QTest::newRow("day") << int(chart::TimeUnit::day) << day(10);
        QTest::newRow("week") << int(chart::TimeUnit::week) << day(16);
        QTest::newRow("month") << int(chart::TimeUnit::month) << QDateTime(QDate(2026, 4, 10), QTime(0, 0), Qt::UTC);
    }
    void windowSpansOneUnitPastTheLastDate()
    {
        QFETCH(int, unit);
        QFETCH(QDateTime, end);
        // Points out of order and without values still set the window; compare never does.
        GrowthSeries s = series(QStringLiteral("a"), {1, kMissing});
        s.points = {{day(9), std::nullopt}, {day(0), 1.0}, {day(3), 2.0}};
        // The result is optional and has to be checked before it is dereferenced.
        const auto win = window({s}, chart::TimeUnit(unit));
        QVERIFY(win);
        // First and last are the smallest and largest dates rather than the ends of the list, and
        // day 9 counts although it has no value.
        QCOMPARE(win->first, day(0));
        QCOMPARE(win->last, day(9));
        QCOMPARE(win->end, end);
        // The span is in seconds and runs to the end of the last bin, not just to the last date.
        QCOMPARE(win->span, double(day(0).secsTo(end)));
        QVERIFY(!window({}, chart::TimeUnit::day));
        // A series without points has no dates, so like an empty list it gives no window.
        QVERIFY(!window({GrowthSeries{}}, chart::TimeUnit::day));
    }

    void topOfRange_data()
    {
        QTest::addColumn<QList<GrowthSeries>>("data");
        QTest::addColumn<QList<double>>("compare");
        QTest::addColumn<bool>("bars");
        QTest::addColumn<double>("top");
        const GrowthSeries a = series(QStringLiteral("a"), {100, 40, kMissing});
        const GrowthSeries b = series(QStringLiteral("b"), {150, kMissing, 30});
        // Day 0 stacks to 100 + 150 = 250, while days 1 and 2 reach 40 and 30. A missing value
        // adds nothing to its date.
        QTest::newRow("bars stack per date") << QList<GrowthSeries>{a, b} << QList<double>{} << true << 250.0;
        // Lines are not stacked, so the same data reaches only to the largest single value, 150.
        QTest::newRow("lines take the single largest") << QList<GrowthSeries>{a, b} << QList<double>{} << false
                                                       << 150.0;
        // The comparison value competes with the stacked sum and is not added to it: the larger of
        // 100 and 300 wins.
        QTest::newRow("compare above the data") << QList<GrowthSeries>{a} << QList<double>{kMissing, 300} << true << 300.0;
        // The top is at least 1, so small values, or none at all, still leave a range that can be
        // divided.
        QTest::newRow("values below one") << QList<GrowthSeries>{series(QStringLiteral("a"), {0.2, 0.4})}
                                          << QList<double>{} << false << 1.0;
        QTest::newRow("no values, compare of five")
            << QList<GrowthSeries>{series(QStringLiteral("a"), {kMissing, kMissing})} << QList<double>{5} << true << 5.0;
        QTest::newRow("nothing at all") << QList<GrowthSeries>{} << QList<double>{} << true << 1.0;
    }
    void topOfRange()
    {
        QFETCH(QList<GrowthSeries>, data);
        QFETCH(QList<double>, compare);
        QFETCH(bool, bars);
        QFETCH(double, top);
        QCOMPARE(yMax(data, points(compare), bars ? GrowthChartStyle::bars : GrowthChartStyle::line), top);
    }

    void niceSteps_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        // The step is a third of the top rounded up to a round number: 250 / 3 = 83.3 gives 100,
        // 45 / 3 = 15 gives 20, and 1200 / 3 = 400 gives 500.
        QTest::newRow("250 gives 100") << 250.0 << 100.0;
        // A third of 1 would round to 0.5, but a step is at least 1 because this function serves
        // whole values.
        QTest::newRow("small range steps by one") << 1.0 << 1.0;
        QTest::newRow("30 gives 10") << 30.0 << 10.0;
        QTest::newRow("45 gives 20") << 45.0 << 20.0;
        QTest::newRow("1200 gives 500") << 1200.0 << 500.0;
        QTest::newRow("2700 gives 1000") << 2700.0 << 1000.0;
        // 300 / 3 is exactly 100, which is already round and must not move on to the next step.
        QTest::newRow("exactly three steps") << 300.0 << 100.0;
    }
    void niceSteps()
    {
        QFETCH(double, top);
        QFETCH(double, step);
        QCOMPARE(niceStep(top), step);
    }

    void yAxisValues_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("compare");
        QTest::addColumn<QList<double>>("marks");
        // Worked example: a per-date sum of 250 gives marks 0, 100, 200 inside 0 to 270.
        QTest::newRow("whole values stride") << QList<double>{250} << QList<double>{} << QList<double>{0, 100, 200};
        // The top is raised to 1, and fractional data takes the automatic marks, which may use
        // half steps; the whole-number step would give just 0 and 1.
        QTest::newRow("fractions use automatic marks")
            << QList<double>{0.2, 0.4} << QList<double>{} << QList<double>{0, 0.5, 1};
        // The fractional 2.5 switches to automatic marks here as well. They come out at the same
        // 0, 100 and 200, so this row checks that the switch does no harm to large values.
        QTest::newRow("a fractional compare value counts")
            << QList<double>{250} << QList<double>{2.5} << QList<double>{0, 100, 200};
        // With no values the top is 1, and the half mark shows that the automatic marks are used.
        QTest::newRow("no values at all") << QList<double>{kMissing} << QList<double>{} << QList<double>{0, 0.5, 1};
        // 100 / 3 = 33.3 gives a step of 50. The mark at 100 is the data's own top and fits
        // because the axis runs a little past it.
        QTest::newRow("top mark inside the headroom") << QList<double>{100} << QList<double>{}
                                                      << QList<double>{0, 50, 100};
    }
    void yAxisValues()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, compare);
        QFETCH(QList<double>, marks);
        const QList<GrowthSeries> data{series(QStringLiteral("a"), values)};
        // The top is passed on without headroom, as yMax returns it, from the same data and
        // comparison points.
        const double top = yMax(data, points(compare), GrowthChartStyle::bars);
        // Without the namespace the name would mean this slot.
        QCOMPARE(growthchart::yAxisValues(top, data, points(compare)), marks);
    }

    void markersInTheWindow()
    {
        // The window has a value here because the series has dates. It runs from day 0 to day 2,
        // with its end on day 3.
        const Window win = *window({series(QStringLiteral("a"), {1, 2, 3})}, chart::TimeUnit::day);
        const GrowthMarker before{day(-1), QStringLiteral("0.9")};
        const GrowthMarker first{day(0), QStringLiteral("1.0")};
        const GrowthMarker last{day(2), QStringLiteral("1.1")};
        // One hour past the last date is still inside the last bin but after win.last, so this
        // marker is left out.
        const GrowthMarker insideLastBin{day(2).addSecs(3600), QStringLiteral("1.2")};
        // Both end dates count as inside. The result keeps the order given, last before first, so
        // it is not sorted by date.
        QCOMPARE(markersInWindow({insideLastBin, last, before, first}, win), (QList<GrowthMarker>{last, first}));
    }

    void labelledMarkers_data()
    {
        QTest::addColumn<double>("spanDays");
        QTest::addColumn<QList<double>>("markerDays");
        QTest::addColumn<QList<double>>("labelled");
        // Labels need a distance of a sixteenth of the span and at least one day. Ten days would
        // give 0.625 days, so the one-day minimum applies and 12 hours are too close.
        QTest::newRow("short span needs a day: 12 hours apart")
            << 10.0 << QList<double>{3, 3.5} << QList<double>{3.5};
        // 160 / 16 = 10 days, and the markers are taken newest first: 25, then 10 at a distance of
        // 15, then 0 at exactly 10.
        QTest::newRow("160 days need 10") << 160.0 << QList<double>{0, 10, 25} << QList<double>{25, 10, 0};
        // Marker 18 is 7 days from 25 and is skipped. Marker 12 is then measured against 25, not
        // 18: 13 days are enough, although it lies only 6 from the skipped one.
        QTest::newRow("a skipped marker does not move the reference")
            << 160.0 << QList<double>{12, 18, 25} << QList<double>{25, 12};
        QTest::newRow("exactly the gap is enough") << 32.0 << QList<double>{0, 2} << QList<double>{2, 0};
        QTest::newRow("none") << 30.0 << QList<double>{} << QList<double>{};
    }
    void labelledMarkers()
    {
        QFETCH(double, spanDays);
        QFETCH(QList<double>, markerDays);
        QFETCH(QList<double>, labelled);
        QList<GrowthMarker> markers;
        // Days may be fractions, so they are turned into seconds before being added; 3.5 days are
        // 302400 seconds.
        for (const double d : markerDays)
            markers.append({kStart.addSecs(qint64(d * 86400)), QString::number(d)});
        QList<double> got;
        // The function takes its span in seconds, and the result is turned back into days to
        // compare with the table.
        for (const GrowthMarker &m : growthchart::labelledMarkers(markers, spanDays * 86400))
            got.append(double(kStart.secsTo(m.date)) / 86400);
        QCOMPARE(got, labelled);
    }

    void hoverSnapping_data()
    {
        QTest::addColumn<QDateTime>("hover");
        QTest::addColumn<QDateTime>("snapped");
        // A pointer date outside the data goes to the closest end, however far away it is.
        QTest::newRow("before the first date") << day(-30) << day(0);
        QTest::newRow("after the last date") << day(40) << day(9);
        // 13 hours past day 4 leaves 11 to day 5, so the later day is nearer; the next row mirrors
        // it with 11 hours.
        QTest::newRow("nearer the next") << day(4).addSecs(13 * 3600) << day(5);
        QTest::newRow("nearer the previous") << day(4).addSecs(11 * 3600) << day(4);
        QTest::newRow("a date without a value counts") << day(9).addSecs(-3600) << day(9);
    }
    void hoverSnapping()
    {
        QFETCH(QDateTime, hover);
        QFETCH(QDateTime, snapped);
        QList<double> values(10, 1.0);
        // Day 9 keeps its date but loses its value, which the last row needs.
        values.last() = kMissing;
        QCOMPARE(snapHover({series(QStringLiteral("a"), values)}, hover), std::optional<QDateTime>(snapped));
    }

    void hoverSnappingWithoutHoverOrData()
    {
        QVERIFY(!snapHover({series(QStringLiteral("a"), {1, 2})}, std::nullopt));
        QVERIFY(!snapHover({}, day(0)));
        // Exactly 12 hours lie on either side. Either neighbour is accepted, so the rule for a tie
        // may change without breaking this case.
        const auto halfway = snapHover({series(QStringLiteral("a"), {1, 2})}, day(0).addSecs(43200));
        QVERIFY(halfway == day(0) || halfway == day(1));
    }

    void pointerEdgesMapToTheEndDates()
    {
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), QList<double>(30, 5.0))};
        const Scene scene = layout(input, QSizeF(600, 200), std::nullopt, FixedMetrics());
        // The same two steps a pointer takes: x to a date on the scene's scale, then that date to
        // the nearest one in the series.
        const auto snapAt = [&](double x) {
            return snapHover(input.series, hoverAt(scene, input.unit, x));
        };
        QCOMPARE(snapAt(scene.plot.left()), day(0));
        // Positions left and right of the plot are passed on purpose; they must give the end dates
        // and not nothing.
        QCOMPARE(snapAt(-50), day(0));
        QCOMPARE(snapAt(scene.plot.right()), day(29));
        QCOMPARE(snapAt(900), day(29));
        // The middle of a bar is that bar's own date, not a tie with its neighbour.
        const double middle = scene.xScale().binMiddle(day(12), input.unit);
        QCOMPARE(snapAt(middle), day(12));
        // One point inside either edge of a bar must still give that bar's date. This works
        // because the hover date is shifted by half a bin; without the shift the right half of a
        // bar would snap to the next day.
        QCOMPARE(snapAt(scene.xScale().binStart(day(12)) + 1), day(12));
        QCOMPARE(snapAt(scene.xScale().binEnd(day(12), input.unit) - 1), day(12));
        // An empty input has no window and so no scale, and hoverAt has no date to return.
        QVERIFY(!hoverAt(layout({}, QSizeF(600, 200), std::nullopt, FixedMetrics()), input.unit, 10));
    }

    void calloutRows_data()
    {
        QTest::addColumn<int>("seriesCount");
        QTest::addColumn<bool>("customLabel");
        QTest::addColumn<QDateTime>("snapped");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        // The value 1234.5 is shown without decimals and with a thousands separator. A single
        // series needs no name to tell it apart.
        QTest::newRow("one series has no name part")
            << 1 << false << day(0) << QStringList{QString()} << QStringList{QStringLiteral("1,235")};
        // Setting seriesLabel turns the name on even for one series, and its text replaces the
        // plain label.
        QTest::newRow("a series label names even one series")
            << 1 << true << day(0) << QStringList{QStringLiteral("App A: ")} << QStringList{QStringLiteral("1,235")};
        // On day 1 series a has a date without a value, which shows as a dash and not as 0, and
        // the row stays.
        QTest::newRow("two series are named")
            << 2 << false << day(1) << QStringList{QStringLiteral("A: "), QStringLiteral("B: ")}
            << QStringList{QStringLiteral("–"), QStringLiteral("8")};
        // Series b has just two points, so day 2 does not exist in it. It gets the same dash as a
        // date with no value.
        QTest::newRow("a date a series lacks shows the dash")
            << 2 << false << day(2) << QStringList{QStringLiteral("A: "), QStringLiteral("B: ")}
            << QStringList{QStringLiteral("3"), QStringLiteral("–")};
    }
    void calloutRows()
    {
        QFETCH(int, seriesCount);
        QFETCH(bool, customLabel);
        QFETCH(QDateTime, snapped);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), {1234.5, kMissing, 3})};
        input.series.first().icon = QUrl(QStringLiteral("https://example.com/a.png"));
        if (seriesCount > 1)
            input.series.append(series(QStringLiteral("b"), {7, 8}));
        if (customLabel)
            input.seriesLabel = [](const GrowthSeries &s) -> QString { return QStringLiteral("App ") + s.label; };
        const chart::CalloutContent content = tooltip(input, snapped);
        // The title must match titleDateText for the same date; its actual wording is checked in
        // the releases case.
        QCOMPARE(content.title, titleDateText(snapped, chart::TimeUnit::day));
        QCOMPARE(content.rows.size(), seriesCount);
        for (int i = 0; i < seriesCount; ++i) {
            QCOMPARE(content.rows.at(i).name, names.at(i));
            QCOMPARE(content.rows.at(i).value, values.at(i));
            // Swatch and icon come from the series itself, so the row order must follow the order
            // of input.series.
            QCOMPARE(content.rows.at(i).swatch, std::optional<DynamicColor>(input.series.at(i).color));
            QCOMPARE(content.rows.at(i).icon, input.series.at(i).icon);
        }
    }

    void calloutReleases_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDateTime>("snapped");
        QTest::addColumn<QStringList>("notes");
        // The marker two hours into day 2 belongs to that day and comes first because it is listed
        // first. A "v" is put in front of "2.1" but not doubled on "v2.0".
        QTest::newRow("same day, any window")
            << int(chart::TimeUnit::day) << day(2)
            << QStringList{QStringLiteral("v2.0 released"), QStringLiteral("v2.1 released")};
        QTest::newRow("another day") << int(chart::TimeUnit::day) << day(1) << QStringList{};
        // Day 20 is March 21, past the last data date but in the same month, so it is named; day
        // -3 is February 26 and is not. The callout goes by the unit alone and not by the data's
        // window.
        QTest::newRow("same month") << int(chart::TimeUnit::month) << day(0)
                                    << QStringList{QStringLiteral("v2.0 released"), QStringLiteral("v2.1 released"),
                                                   QStringLiteral("v3 released")};
    }
    void calloutReleases()
    {
        QFETCH(int, unit);
        QFETCH(QDateTime, snapped);
        QFETCH(QStringList, notes);
        GrowthChartInput input;
        input.unit = chart::TimeUnit(unit);
        input.series = {series(QStringLiteral("a"), {1, 2, 3})};
        // Listed in the given order, including one after the last data date and one already "v"-prefixed.
        input.markers = {{day(2).addSecs(7200), QStringLiteral("v2.0")},
                         {day(2), QStringLiteral("2.1")},
                         {day(20), QStringLiteral("3")},
                         {day(-3), QStringLiteral("1.0")}};
        QCOMPARE(tooltip(input, snapped).notes, notes);
        QCOMPARE(titleDateText(day(0), chart::TimeUnit::month), QStringLiteral("March 2026"));
        QCOMPARE(titleDateText(day(0), chart::TimeUnit::day), QStringLiteral("Mar 1, 2026"));
    }

    void stackedBarsSitOnEachOther()
    {
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), {100, kMissing}), series(QStringLiteral("b"), {150, 20})};
        input.series[1].color = RDColor::good;
        const Scene scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        // Headroom multiplies the stacked top of 250, so the highest bar ends below the plot's top
        // edge.
        QCOMPARE(scene.yTop, 250 * headroom);
        // Four date slots less the missing one make three bars: a and b on day 0, then b on day 1.
        QCOMPARE(scene.bars.size(), 3);
        const QRectF bottom = scene.bars.at(0).rect;
        const QRectF upper = scene.bars.at(1).rect;
        QCOMPARE(bottom.bottom(), scene.plot.bottom());
        QCOMPARE(upper.bottom(), bottom.top());
        QCOMPARE(upper.left(), bottom.left());
        // The upper bar ends at the sum, 250, and not at its own value of 150. The tolerance
        // covers the rounding of adding heights.
        QVERIFY(qAbs(upper.top() - scene.yScale().map(250)) < 1e-9);
        QCOMPARE(scene.bars.at(1).color, RDColor::good);
        // A missing value gives no bar and does not lift the next series.
        QCOMPARE(scene.bars.at(2).rect.bottom(), scene.plot.bottom());
        // Bars fill their day less a gap and stay inside it.
        QVERIFY(bottom.left() > scene.xScale().binStart(day(0)));
        QVERIFY(bottom.right() < scene.xScale().binEnd(day(0), input.unit));
        QVERIFY(scene.lines.isEmpty() && scene.areas.isEmpty());
    }

    void linesBreakAtGapsAndOnlyOneSeriesGetsAnArea()
    {
        GrowthChartInput input;
        input.style = GrowthChartStyle::line;
        input.series = {series(QStringLiteral("a"), {1, 2, kMissing, 4, 5, kMissing, kMissing, 6})};
        Scene scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        // The runs are 0, 0, 1, 1 and 3, which makes three lines of two, two and one point. The
        // lone last value must stay in the scene, or it could not be drawn at all.
        QCOMPARE(scene.lines.size(), 3);
        QCOMPARE(scene.lines.at(0).points.size(), 2);
        QCOMPARE(scene.lines.at(2).points.size(), 1);
        // With a single series each line gets its own area, so the fill breaks where the line
        // does.
        QCOMPARE(scene.areas.size(), 3);
        QVERIFY(scene.bars.isEmpty());
        // Points sit in the middle of their day.
        QCOMPARE(scene.lines.at(0).points.at(0).x(), scene.xScale().binMiddle(day(0), input.unit));

        input.series.append(series(QStringLiteral("b"), {3, 3}));
        scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        // The second series has no gaps and adds one line. All areas go, including those of the
        // first series, since overlapping fills would hide one another.
        QCOMPARE(scene.lines.size(), 4);
        QVERIFY(scene.areas.isEmpty());
    }

    void compareLineJoinsAcrossMissingValues()
    {
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), {1, 2, 3})};
        input.compare = points({4, kMissing, 6});
        const Scene scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        // Unlike the series' lines, the comparison line leaves out the missing day and joins its
        // neighbours: one line of two points.
        QCOMPARE(scene.compare.size(), 2);
        // The comparison's 6 is above the data's 3, so it sets the axis top.
        QCOMPARE(scene.yTop, 6 * headroom);
    }

    // Two releases a day apart on a narrow chart are both far enough apart in time to be labelled, but
    // their versions would be painted over each other: the older one is left out, its rule stays.
    void markerLabelsThatWouldMeetAreLeftOut()
    {
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), QList<double>(10, 3.0))};
        input.markers = {{day(8), QStringLiteral("2.4")}, {day(9), QStringLiteral("3.1")}};
        // The window is ten days, so at a width of 200 a day is at most 20 points wide, less than
        // the 4 * 6 = 24 of "v2.4".
        Scene scene = layout(input, QSizeF(200, 200), std::nullopt, FixedMetrics());
        // Markers stay in the scene in input order. A label that is left out becomes an empty
        // text, so index 0 is still the older release.
        QCOMPARE(scene.markers.size(), 2);
        QCOMPARE(scene.markers.at(0).label, QString());
        QCOMPARE(scene.markers.at(1).label, QStringLiteral("v3.1"));
        // With room between them both keep their versions.
        scene = layout(input, QSizeF(600, 200), std::nullopt, FixedMetrics());
        QCOMPARE(scene.markers.at(0).label, QStringLiteral("v2.4"));
        QCOMPARE(scene.markers.at(1).label, QStringLiteral("v3.1"));
        QCOMPARE(test::labelClashes(scene.labels()), QStringList());
    }

    void markerRulesAndLabels()
    {
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), QList<double>(10, 3.0))};
        // 12 hours apart: both rules, one label (the newer); the newest sits on the last data date.
        input.markers = {{day(9).addSecs(-43200), QStringLiteral("1.0")}, {day(9), QStringLiteral("v1.1")}};
        const QSizeF size(300, 200);
        Scene scene = layout(input, size, std::nullopt, FixedMetrics());
        QCOMPARE(scene.markers.size(), 2);
        QCOMPARE(scene.markers.at(0).label, QString());
        QCOMPARE(scene.markers.at(1).label, QStringLiteral("v1.1"));
        const QRectF bounds(QPointF(0, 0), size);
        QVERIFY(bounds.contains(scene.markers.at(1).labelRect));
        // Labels stand above the plot, so they cannot cover bars or lines. This marker is in the
        // last bin, where the right edge of the chart is close.
        QVERIFY(scene.markers.at(1).labelRect.bottom() <= scene.plot.top());

        // Turning the labels off empties the texts and leaves the rules.
        input.markerLabels = false;
        scene = layout(input, size, std::nullopt, FixedMetrics());
        QCOMPARE(scene.markers.size(), 2);
        QCOMPARE(scene.markers.at(1).label, QString());

        // A megabyte for a version (the store's text) is measured, drawn and named in the callout cut.
        const QString huge = QStringLiteral("1.") + QString(1 << 20, u'9');
        input.markerLabels = true;
        input.markers = {{day(9), huge}};
        scene = layout(input, size, std::nullopt, FixedMetrics());
        // The "v" goes in front before the text is cut, so it counts towards the limit. In the
        // callout " released" is added after the cut and therefore survives it.
        QCOMPARE(scene.markers.at(0).label, boundedText(QLatin1Char('v') + huge));
        QCOMPARE(tooltip(input, day(9)).notes, QStringList{boundedText(QLatin1Char('v') + huge) + QStringLiteral(" released")});
    }

    void calloutStaysInsideTheChart_data()
    {
        QTest::addColumn<int>("hoverDay");
        QTest::newRow("first day") << 0;
        QTest::newRow("middle") << 15;
        QTest::newRow("last day") << 29;
    }
    void calloutStaysInsideTheChart()
    {
        QFETCH(int, hoverDay);
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), QList<double>(30, 5.0)),
                        series(QStringLiteral("b"), QList<double>(30, 7.0))};
        const QSizeF size(320, 150);
        // The first and last days are the hard ones: there the callout has the least room on one
        // side and has to be shifted inwards.
        const Scene scene = layout(input, size, day(hoverDay), FixedMetrics());
        QVERIFY(scene.hover);
        QCOMPARE(scene.hover->date, day(hoverDay));
        QVERIFY(QRectF(QPointF(0, 0), size).contains(scene.hover->calloutRect));
        // The rect keeps the size its content was measured at, so the callout is moved to fit and
        // not squeezed.
        QCOMPARE(scene.hover->calloutRect.size(), scene.hover->calloutLayout.size);
    }

    void axisLabels()
    {
        GrowthChartInput input;
        input.series = {series(QStringLiteral("a"), {250, 120})};
        input.format = [](double v) -> QString { return QStringLiteral("$") + QString::number(v); };
        // The top is 250, so the marks are 0, 100 and 200. The input's own format makes the texts,
        // and the column is measured on those, with the "$" included.
        Scene scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        QStringList texts;
        for (const AxisLabel &label : scene.yLabels)
            texts.append(label.text);
        QCOMPARE(texts, (QStringList{QStringLiteral("$0"), QStringLiteral("$100"), QStringLiteral("$200")}));
        // The natural label column is the widest label; the zero label sits on the plot's bottom.
        QCOMPARE(scene.yLabels.at(0).position, scene.plot.bottom());
        QCOMPARE(scene.yLabels.at(2).rect.width(), 24.0);
        // The plot starts right of the label column with some space between, hence greater than 24
        // and not equal to it.
        QVERIFY(scene.plot.left() > 24);
        QVERIFY(!scene.xLabels.isEmpty());
        QCOMPARE(scene.xLabels.at(0).text, QStringLiteral("Mar 1"));

        // A fixed width replaces the measured 24, even though the labels need less.
        input.yLabelWidth = 50;
        input.showsXAxis = false;
        scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        QCOMPARE(scene.yLabels.at(2).rect.width(), 50.0);
        QVERIFY(scene.plot.left() > 50);
        // Hiding the date axis removes its labels; the value labels are still laid out.
        QVERIFY(scene.xLabels.isEmpty());
    }

    // A monthly chart of two months names each month once, however fine the automatic marks are.
    void monthlyAxisNamesEachMonthOnce()
    {
        GrowthChartInput input;
        GrowthSeries s{QStringLiteral("a"), QStringLiteral("A"), std::nullopt, RDColor::accent, {}};
        // One unit past March 1 makes the window February 1 to April 1. Marks every week or two
        // would fit into it and name the same month several times.
        s.points = {{QDateTime(QDate(2026, 2, 1), QTime(0, 0), QTimeZone::utc()), 120.0},
                    {QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc()), 100.0}};
        input.series = {s};
        input.unit = chart::TimeUnit::month;
        const Scene scene = layout(input, QSizeF(600, 200), std::nullopt, FixedMetrics());
        QStringList texts;
        for (const AxisLabel &label : scene.xLabels)
            texts.append(label.text);
        // removeDuplicates returns how many entries it removed, so 0 means that no two labels are
        // alike. The next check is needed because an empty list would pass this one too.
        QCOMPARE(texts.removeDuplicates(), 0);
        QVERIFY(!texts.isEmpty());
    }

    void emptyWithoutAnyDate()
    {
        GrowthChartInput input;
        // The series exists but has no points. Markers, comparison points and a hover date are all
        // given to show that none of them can set a window.
        input.series = {GrowthSeries{QStringLiteral("a"), QStringLiteral("A"), std::nullopt, RDColor::accent, {}}};
        input.markers = {{day(0), QStringLiteral("1.0")}};
        input.compare = points({1, 2});
        const Scene scene = layout(input, QSizeF(400, 200), day(0), FixedMetrics());
        // Without a window there is no time scale to place anything on, so the scene stays empty
        // and even the hover passed in is dropped.
        QVERIFY(!scene.window);
        QVERIFY(scene.bars.isEmpty() && scene.markers.isEmpty() && scene.compare.isEmpty() && !scene.hover);
    }

    void seriesWithoutValuesStillDrawTheFrame()
    {
        GrowthChartInput input;
        // Three dates without values are enough for a window, unlike a series with no points.
        input.series = {series(QStringLiteral("a"), {kMissing, kMissing, kMissing})};
        input.markers = {{day(1), QStringLiteral("1.0")}};
        const Scene scene = layout(input, QSizeF(400, 200), std::nullopt, FixedMetrics());
        QVERIFY(scene.window);
        // With no values the top falls back to 1, and 1 times the headroom is the headroom itself.
        QCOMPARE(scene.yTop, headroom);
        QVERIFY(scene.bars.isEmpty());
        // Markers need only the window, so the release on day 1 is still placed although there is
        // no bar.
        QCOMPARE(scene.markers.size(), 1);
    }
};

// The macro supplies main for a test without a GUI application, so layout here must get its text
// sizes from the metrics passed in.
VELMORA_TEST_GUILESS_MAIN(TestGrowthChartModel)
#include "tst_GrowthChartModel.moc"
