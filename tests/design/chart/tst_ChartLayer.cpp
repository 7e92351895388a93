/*
 * Runs the chart helpers on small inputs whose results can be worked out by hand: curve paths,
 * linear and date scales, axis marks, label placement, time units, stacked values, pens and
 * pointer lookup. Many cases are table-driven: a slot ending in _data declares typed columns and
 * named rows, and the slot with the same name without the suffix then runs once per row and reads
 * the columns with QFETCH. The cases share no members, so their order does not matter. Two of them
 * change state of the whole process, the default locale and the TZ variable, and put it back
 * through a scope guard, which also runs when a failed check returns early.
 */
#include "design/chart/ChartHover.h"
#include "design/chart/ChartLabels.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "design/chart/DateMarks.h"
#include "support/TestMain.h"

#include <QPen>
#include <QScopeGuard>
#include <QPainterPath>
#include <QTest>

#include <ctime>

using namespace velmora::chart;

// Qt Test finds the cases by slot name, so a case and its _data slot must be renamed together. A
// column's name and type must also match the QFETCH that reads it, or the row fails at run time
// rather than at build time.
class TestChartLayer : public QObject
{
    Q_OBJECT

private slots:
    // The rate lines' curve passes through every point and never swings past them: a flat stretch stays
    // flat and a peak stays the highest point.
    void monotonePathStaysWithinItsPoints_data()
    {
        QTest::addColumn<QPolygonF>("points");
        // The y values turn at 10 and again at 0, the two places where a smoothing curve tends to
        // swing past its points.
        QTest::newRow("peak") << QPolygonF{{0, 0}, {10, 10}, {20, 0}, {30, 4}};
        QTest::newRow("flat stretch") << QPolygonF{{0, 10}, {10, 0}, {20, 0}, {30, 10}};
        // The x steps are 1, 19 and 1 wide, so a slope of 8 meets one of 1/19 and then one of -7.
        // Tangents that ignore the step widths would overshoot here.
        QTest::newRow("uneven steps") << QPolygonF{{0, 0}, {1, 8}, {20, 9}, {21, 2}};
        // Neither point has neighbours on both sides, so there is no inner tangent to work from.
        QTest::newRow("two points") << QPolygonF{{0, 0}, {10, 10}};
    }
    void monotonePathStaysWithinItsPoints()
    {
        QFETCH(QPolygonF, points);
        const QPainterPath path = monotonePath(points);
        // Each pair of neighbouring points is a band of its own: between them the curve may not
        // leave the range of their two y values. This is stricter than checking the whole curve
        // against the overall minimum and maximum.
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            const double low = std::min(points.at(i).y(), points.at(i + 1).y());
            const double high = std::max(points.at(i).y(), points.at(i + 1).y());
            // toSubpathPolygons flattens the curves into short straight pieces, so the points
            // checked lie on the drawn curve. The path's own elements would include control
            // points, which the curve need not touch.
            for (const QPolygonF &piece : path.toSubpathPolygons()) {
                for (const QPointF &p : piece) {
                    // The strict comparisons leave out the two ends, which belong to the
                    // neighbouring bands as well; the loop further down covers the points
                    // themselves. The 1e-9 allows for rounding while flattening.
                    if (p.x() > points.at(i).x() && p.x() < points.at(i + 1).x())
                        QVERIFY2(p.y() >= low - 1e-9 && p.y() <= high + 1e-9, qPrintable(QString::number(p.y())));
                }
            }
        }
        for (const QPointF &point : points) {
            bool passes = false;
            // A path's elements mix end points with control points, so all of them are searched
            // for each input point.
            for (int e = 0; e < path.elementCount(); ++e)
                passes = passes || QPointF(path.elementAt(e)) == point;
            QVERIFY(passes);
        }
    }

    void linearScaleRoundTrips()
    {
        // The first pair is the domain and the second the screen range, which runs backwards
        // because y grows downwards: 0 sits at 200 and 270 at 10. Inverting 105 goes 95 of the 190
        // points up, half the domain, which is 135.
        const LinearScale y{0, 270, 200, 10};
        QCOMPARE(y.map(0), 200.0);
        QCOMPARE(y.map(270), 10.0);
        QCOMPARE(y.invert(105), 135.0);
        // A degenerate domain must not divide by zero.
        const LinearScale flat{5, 5, 0, 100};
        // With both domain ends at 5 there is no slope, and the value lands in the middle of the
        // range, (0 + 100) / 2.
        QCOMPARE(flat.map(5), 50.0);
        QVERIFY(std::isfinite(flat.invert(20)));
    }

    void autoValues_data()
    {
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("desired");
        QTest::addColumn<QList<double>>("values");
        // The desired count is a target and not a limit: 0 to 1650 gets four marks for a desired
        // three, since a step of 500 fits 0, 500, 1000 and 1500. The end of the range need not
        // carry a mark, as 1.08 shows.
        QTest::newRow("0 to 1.08 by halves") << 1.08 << 3 << QList<double>{0, 0.5, 1};
        QTest::newRow("0 to 1.1") << 1.1 << 3 << QList<double>{0, 0.5, 1};
        QTest::newRow("0 to 220") << 220.0 << 3 << QList<double>{0, 100, 200};
        QTest::newRow("0 to 1650") << 1650.0 << 3 << QList<double>{0, 500, 1000, 1500};
        QTest::newRow("0 to 7 by twos") << 7.0 << 3 << QList<double>{0, 2, 4, 6};
    }
    void autoValues()
    {
        QFETCH(double, hi);
        QFETCH(int, desired);
        QFETCH(QList<double>, values);
        // The full qualification is needed because this slot has the same name and would hide the
        // function.
        QCOMPARE(velmora::chart::autoValues(0, hi, desired), values);
    }

    void strideAndNiceStep()
    {
        // Marks are multiples of the step up to the end of the range; 300 would lie past 270.
        QCOMPARE(strideValues(100, 270), (QList<double>{0, 100, 200}));
        // In doubles 3 * 0.1 comes out slightly above 0.3, so a plain "not above the end" test
        // would stop at 0.2 and give three marks.
        QCOMPARE(strideValues(0.1, 0.3).size(), 4); // rounding must not drop the last mark
        // A step of zero would never reach the end, so it must give no marks at all.
        QVERIFY(strideValues(0, 10).isEmpty());
        // The step is rounded up to a round number: 83.3, a third of 250, becomes 100, and 0.3
        // becomes 0.5.
        QCOMPARE(niceStepAtLeast(83.3), 100.0);
        QCOMPARE(niceStepAtLeast(0.3), 0.5);
        // Negative and infinite steps fall back to 1, so a caller gets a usable step whatever
        // range it divided.
        QCOMPARE(niceStepAtLeast(-1), 1.0);
        QCOMPARE(niceStepAtLeast(std::numeric_limits<double>::infinity()), 1.0);
        // The next round number would be 2e308, which a double cannot hold, so the result stops at
        // the largest double instead of turning into infinity.
        QCOMPARE(niceStepAtLeast(1.5e308), std::numeric_limits<double>::max());
    }

    // The top of a count axis, finite whatever the count.
    void axisCeiling_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("top");
        // Five is the lowest top an axis gets; negative, infinite and NaN values end there too.
        QTest::newRow("negative") << -3.0 << 5.0;
        QTest::newRow("five") << 5.0 << 5.0;
        QTest::newRow("just above five") << 5.5 << 10.0;
        QTest::newRow("twelve") << 12.0 << 20.0;
        // 21 goes to 25 and not to 50, so 2.5 is among the round leading figures, next to the 2
        // that takes 12 to 20. A value already round, such as 100 or 250, stays as it is.
        QTest::newRow("twenty-one") << 21.0 << 25.0;
        QTest::newRow("power of ten") << 100.0 << 100.0;
        QTest::newRow("two and a half") << 250.0 << 250.0;
        QTest::newRow("above it") << 251.0 << 500.0;
        QTest::newRow("not finite") << qInf() << 5.0;
        QTest::newRow("not a number") << qQNaN() << 5.0;
        QTest::newRow("largest power of ten") << 1e308 << 1e308;
        // 1e308 is itself round and representable, but the round value above 1.7e308 would
        // overflow, so the largest double takes its place.
        QTest::newRow("past the largest nice value") << 1.7e308 << std::numeric_limits<double>::max();
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << std::numeric_limits<double>::max();
    }

    void axisCeiling()
    {
        QFETCH(double, value);
        QFETCH(double, top);
        QCOMPARE(niceAxisCeiling(value), top);
    }


    void dateValues_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstMonthDay");
        QTest::addColumn<bool>("monthStarts");
        // firstMonthDay is compared only in rows where monthStarts is true, so the 0 in the two
        // short rows has no effect.
        QTest::newRow("a week, daily") << 7 << 0 << false;
        QTest::newRow("a month") << 31 << 0 << false;
        QTest::newRow("a year, month starts") << 365 << 1 << true;
        QTest::newRow("five years") << 5 * 365 << 1 << true;
    }
    void dateValues()
    {
        QFETCH(int, days);
        QFETCH(int, firstMonthDay);
        QFETCH(bool, monthStarts);
        // The range begins on the 5th, so in the month-start rows a mark on January 1 would lie
        // before it and must not appear. UTC keeps midnight free of clock changes.
        const QDateTime from(QDate(2026, 1, 5), QTime(0, 0), Qt::UTC);
        const QDateTime to = from.addDays(days);
        const QList<QDateTime> values = autoDateValues(from, to, 6);
        QVERIFY(!values.isEmpty());
        // Unlike the desired count for numbers, six is an upper limit in these rows: a year has
        // twelve month starts, so the marks must skip some.
        QVERIFY(values.size() <= 6);
        for (const QDateTime &value : values) {
            QVERIFY(value >= from && value <= to);
            QCOMPARE(value.time(), QTime(0, 0));
            if (monthStarts)
                QCOMPARE(value.date().day(), firstMonthDay);
        }
        // A range that ends before it starts gives no marks.
        QVERIFY(autoDateValues(to, from, 6).isEmpty());
    }

    // Date marks name the month on a stride of months and carry the year where it changes; a span that
    // reaches back to 1970 is marked to its newest end.
    void dateMarks_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("texts");
        // January 11, 2026 is a Sunday, so the weekly marks sit on the first day of the week in
        // the US locale the case sets, not on the Monday the range starts with.
        QTest::newRow("a month: weeks") << QDate(2026, 1, 5) << QDate(2026, 2, 4)
                                        << QStringList{QStringLiteral("Jan 11"), QStringLiteral("Jan 18"), QStringLiteral("Jan 25"),
                                                       QStringLiteral("Feb 1")};
        // Every third month gives exactly the six marks allowed. The opening October carries no
        // year; each January does.
        QTest::newRow("a year and a half: months, the year at January")
            << QDate(2025, 9, 10) << QDate(2027, 3, 1)
            << QStringList{QStringLiteral("Oct"), QStringLiteral("Jan 2026"), QStringLiteral("Apr"), QStringLiteral("Jul"),
                           QStringLiteral("Oct"), QStringLiteral("Jan 2027")};
        // The stride is 16 years: 1970, 1986, 2002 and 2018. The next, 2034, lies past the end.
        QTest::newRow("from 1970: years up to the newest")
            << QDate(1970, 1, 1) << QDate(2026, 3, 1)
            << QStringList{QStringLiteral("Jan 1970"), QStringLiteral("Jan 1986"), QStringLiteral("Jan 2002"), QStringLiteral("Jan 2018")};
    }
    void dateMarks()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, texts);
        // A default-constructed QLocale takes the default of this moment, so it has to be read
        // before setDefault replaces it. The expected texts hold English month names.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        QStringList shown;
        // startOfDay without a zone gives local midnight, so the marks must come out the same in
        // whatever zone the machine runs.
        for (const DateMark &mark : autoDateMarks(from.startOfDay(), to.startOfDay(), 6))
            shown << mark.text;
        QCOMPARE(shown, texts);
    }

    // Labels of marks over a row: x positions 10 points a day apart, labels 30 by 12 above y = 30 in a
    // chart 400 wide. A label whose place is taken moves up a row (raise) or is left out (drop); a row
    // that would leave the chart is none.
    void markLabels_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<int>("clash");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<QRectF>>("taken");
        // The expected list has one entry per label, in input order, so a label that is left out
        // keeps its place as a null rect.
        QTest::addColumn<QList<QRectF>>("placed"); // a null rect: left out
        const int drop = int(LabelClash::drop);
        const int raise = int(LabelClash::raise);
        // A label is centred on its mark and sits on the base line: for x = 100 its left edge is
        // 100 - 15 = 85 and its top 30 - 12 = 18.
        const QRectF row0(85, 18, 30, 12);
        const QRectF out;
        QTest::newRow("two a day apart, dropped") << QList<double>{100, 110} << drop << 1 << QList<QRectF>{} << QList<QRectF>{row0, out};
        // Label 110 would span 95 to 125 and overlap the first, so it moves up by its height plus
        // the gap of 2: 18 - 12 - 2 = 4. The earlier label keeps the lower row.
        QTest::newRow("two a day apart, raised") << QList<double>{100, 110} << raise << 2 << QList<QRectF>{}
                                                 << QList<QRectF>{row0, QRectF(95, 4, 30, 12)};
        QTest::newRow("three in a row, the third has no row") << QList<double>{100, 110, 120} << raise << 2 << QList<QRectF>{}
                                                              << QList<QRectF>{row0, QRectF(95, 4, 30, 12), out};
        // Three rows are allowed here, but the third would start at 4 - 14 = -10, above the
        // chart's top edge, so the last label is left out all the same.
        QTest::newRow("three in a row, a third row leaves the chart") << QList<double>{100, 110, 120} << raise << 3 << QList<QRectF>{}
                                                                      << QList<QRectF>{row0, QRectF(95, 4, 30, 12), out};
        QTest::newRow("three far enough apart") << QList<double>{100, 135, 170} << drop << 1 << QList<QRectF>{}
                                                << QList<QRectF>{row0, QRectF(120, 18, 30, 12), QRectF(155, 18, 30, 12)};
        // The second label starts at 130 - 15 = 115, exactly where the first ends. A shared edge
        // does not count as a clash.
        QTest::newRow("touching labels both stay") << QList<double>{100, 130} << drop << 1 << QList<QRectF>{}
                                                   << QList<QRectF>{row0, QRectF(115, 18, 30, 12)};
        // Centring would put the labels at -13 and at 383 to 413, so they are shifted to start at
        // 0 and to end at 400.
        QTest::newRow("one at each edge, kept inside") << QList<double>{2, 398} << drop << 1 << QList<QRectF>{}
                                                       << QList<QRectF>{QRectF(0, 18, 30, 12), QRectF(370, 18, 30, 12)};
        // The clash is judged after the shift: the first label moves to 0 to 30, and the second,
        // from 5 to 35, now overlaps it.
        QTest::newRow("pushed in at the edge onto its neighbour") << QList<double>{2, 20} << drop << 1 << QList<QRectF>{}
                                                                  << QList<QRectF>{QRectF(0, 18, 30, 12), out};
        QTest::newRow("over a bar's value, raised") << QList<double>{100} << raise << 2 << QList<QRectF>{QRectF(95, 20, 12, 10)}
                                                    << QList<QRectF>{QRectF(85, 4, 30, 12)};
        // Two rows are allowed, yet with drop the label does not try the upper one.
        QTest::newRow("over a bar's value, dropped") << QList<double>{100} << drop << 2 << QList<QRectF>{QRectF(95, 20, 12, 10)}
                                                     << QList<QRectF>{out};
    }
    void markLabels()
    {
        QFETCH(QList<double>, xs);
        QFETCH(int, clash);
        QFETCH(int, rows);
        QFETCH(QList<QRectF>, taken);
        QFETCH(QList<QRectF>, placed);
        QList<MarkLabel> labels;
        for (const double x : xs)
            labels.append({x, QSizeF(30, 12)});
        // In order: the chart's bounds, the y the lowest row stands on, the number of rows, the
        // gap between rows, and what to do on a clash.
        const MarkLabelRows row{QRectF(0, 0, 400, 100), 30, rows, 2, LabelClash(clash)};
        const QList<std::optional<QRectF>> got = placeMarkLabels(labels, row, taken);
        QList<QRectF> shown;
        for (const std::optional<QRectF> &rect : got)
            shown.append(rect.value_or(QRectF()));
        QCOMPARE(shown, placed);
        // The expected row count follows from the expected rects: a top above 18 means the second
        // row was used, and null rects count for nothing, so a case with every label left out
        // expects 0.
        int expectedRows = 0;
        for (const QRectF &rect : std::as_const(placed))
            if (!rect.isNull())
                expectedRows = std::max(expectedRows, rect.top() < 18 ? 2 : 1);
        QCOMPARE(rowsUsed(got, row), expectedRows);
    }

    void unitsAndSameUnit()
    {
        const QDateTime jan31(QDate(2026, 1, 31), QTime(0, 0), Qt::UTC);
        // There is no February 31, so adding a month stops at the last day of February. A week is
        // a plain seven days.
        QCOMPARE(addUnits(jan31, TimeUnit::month).date(), QDate(2026, 2, 28));
        QCOMPARE(addUnits(jan31, TimeUnit::week).date(), QDate(2026, 2, 7));
        QVERIFY(sameUnit(jan31, jan31.addSecs(3600 * 23), TimeUnit::day));
        QVERIFY(!sameUnit(jan31, jan31.addDays(1), TimeUnit::day));
        // The dates are one day apart but fall in January and February: units are calendar units,
        // not lengths of time.
        QVERIFY(!sameUnit(jan31, jan31.addDays(1), TimeUnit::month));
        // Thursday 2026-01-01 and Sunday 2026-01-04 share ISO week 1; Monday the 5th starts week 2.
        const QDateTime thu(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        QVERIFY(sameUnit(thu, thu.addDays(3), TimeUnit::week));
        QVERIFY(!sameUnit(thu, thu.addDays(4), TimeUnit::week));
    }

    // A chart converts each day once and finds a bin's end among the days it has seen: the seconds must
    // be those of converting every date on its own, on the days the clocks change too (Sao Paulo's
    // changed at midnight, so its day starts there at one), and a date in UTC with the same wall-clock
    // figures as a local one keeps its own seconds.
    void epochSecondsMatchConvertingEachDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo");
        QTest::newRow("UTC") << QByteArray("UTC");
    }
    void epochSecondsMatchConvertingEachDate()
    {
        QFETCH(QByteArray, zone);
        // qgetenv returns an empty array both for an unset and for an empty variable, so whether
        // it was set is kept separately. Otherwise the guard could not tell when to unset it
        // again.
        const QByteArray was = qgetenv("TZ");
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        // The C library keeps its zone rules until tzset reads TZ again, so a changed variable
        // alone may have no effect. The guard calls it for the same reason.
        tzset();
        const auto restore = qScopeGuard([&] {
            if (had)
                qputenv("TZ", was);
            else
                qunsetenv("TZ");
            tzset();
        });

        QList<QDateTime> dates;
        // Each start opens a window of 14 days around clock changes: Berlin's on October 28, 2018,
        // March 29 and October 25, 2026, and Sao Paulo's on November 4, 2018 and in mid-February
        // 2019.
        for (const QDate &first : {QDate(2018, 10, 25), QDate(2019, 2, 10), QDate(2026, 3, 20), QDate(2026, 10, 20)}) {
            for (int day = 0; day < 14; ++day) {
                // startOfDay gives the first moment that exists, 01:00 where midnight is skipped.
                // The 12:30 date on the same day checks that a remembered day still adds the right
                // time of day.
                dates.append(first.addDays(day).startOfDay());
                dates.append(QDateTime(first.addDays(day), QTime(12, 30)));
            }
        }
        // Local midnight of March 29, 2026 is already in the list, so a lookup by wall-clock
        // figures alone would return the local seconds for this UTC date.
        dates.append(QDateTime(QDate(2026, 3, 29), QTime(0, 0), Qt::UTC));
        // A month after January 31 is February 28, which is not in the list, so this bin's end
        // cannot be found among the days seen.
        dates.append(QDateTime(QDate(2026, 1, 31), QTime(0, 0)));

        EpochSeconds seconds;
        // This first pass makes the object see the dates; the second asks again, when answers can
        // come from what it remembers, and also checks the bin ends.
        for (const QDateTime &date : std::as_const(dates))
            QCOMPARE(seconds.of(date), epochSeconds(date));
        for (const QDateTime &date : std::as_const(dates)) {
            QCOMPARE(seconds.of(date), epochSeconds(date));
            for (const TimeUnit unit : {TimeUnit::day, TimeUnit::week, TimeUnit::month})
                QCOMPARE(seconds.afterUnit(date, unit), epochSeconds(addUnits(date, unit)));
        }
    }

    void annotationsStayInside_data()
    {
        // Each label is 40 by 20, centred on the anchor's x with a distance of 2 from it, then
        // pushed into bounds of 200 by 100.
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRectF>("expected");
        const QRectF bounds(0, 0, 200, 100);
        Q_UNUSED(bounds);
        // The left edge is 100 - 20 = 80 and the top 50 - 2 - 20 = 28, so nothing has to be
        // pushed.
        QTest::newRow("room above") << QPointF(100, 50) << int(AnnotationPosition::top) << QRectF(80, 28, 40, 20);
        QTest::newRow("pushed in from the left") << QPointF(5, 50) << int(AnnotationPosition::top)
                                                 << QRectF(0, 28, 40, 20);
        QTest::newRow("pushed in from the right") << QPointF(199, 50) << int(AnnotationPosition::top)
                                                  << QRectF(160, 28, 40, 20);
        // The top would be 5 - 22 = -17, so the label moves down to 0 and covers its anchor:
        // staying inside the bounds comes before the distance.
        QTest::newRow("pushed down from the top") << QPointF(100, 5) << int(AnnotationPosition::top)
                                                  << QRectF(80, 0, 40, 20);
        // Below the anchor the label would span 97 to 117; it moves up until it ends at 100.
        QTest::newRow("below, pushed up") << QPointF(100, 95) << int(AnnotationPosition::bottom)
                                          << QRectF(80, 80, 40, 20);
    }
    void annotationsStayInside()
    {
        QFETCH(QPointF, anchor);
        QFETCH(int, position);
        QFETCH(QRectF, expected);
        QCOMPARE(placeAnnotation(anchor, QSizeF(40, 20), AnnotationPosition(position), 2, QRectF(0, 0, 200, 100)),
                 expected);
    }

    void runsSplitLines()
    {
        const QList<QPointF> points{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
        // The second list gives each point's run number, and a change of number starts a new line.
        // The skipped number 2 makes no empty line, and the lone point of run 1 is kept as a line
        // of one point.
        const QList<QPolygonF> lines = splitRuns(points, {0, 0, 1, 3, 3});
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).size(), 2);
        QCOMPARE(lines.at(1).size(), 1);
        QCOMPARE(lines.at(2).constLast(), QPointF(4, 4));
        QVERIFY(splitRuns({}, {}).isEmpty());
    }

    void stackingAndGrouping()
    {
        // Only positive values get a segment, so the missing value, -3 and 0 are left out. The
        // rest stack as 0 to 10, 10 to 15 and 15 to 17, and series keeps the index in the input,
        // so the 5 reports 2.
        const QList<StackSegment> stack = stackValues({10.0, std::nullopt, 5.0, -3.0, 0.0, 2.0});
        QCOMPARE(stack.size(), 3);
        QCOMPARE(stack.at(0).from, 0.0);
        QCOMPARE(stack.at(1).series, 2);
        QCOMPARE(stack.at(1).from, 10.0);
        QCOMPARE(stack.at(2).to, 17.0);

        // A bin 10 wide gives up 1 on each side, so neighbouring bars do not touch.
        const auto [left, right] = barExtent(0, 10);
        QCOMPARE(left, 1.0);
        QCOMPARE(right, 9.0);
        // A bin too narrow for a gap is filled.
        QCOMPARE(barExtent(0, 2), (std::pair<double, double>{0, 2}));
        // The bars of a group share the inner width evenly: 1 to 9 split in two is 4 each. The
        // extra parentheses keep the comma in the pair's type from splitting the macro's
        // arguments.
        QCOMPARE(groupedBarExtent(0, 10, 0, 2), (std::pair<double, double>{1, 5}));
        QCOMPARE(groupedBarExtent(0, 10, 1, 2), (std::pair<double, double>{5, 9}));
    }

    void dashesAreInPoints()
    {
        // Qt measures dashes in pen widths: 4 points on a 1.5-point pen is 8/3 widths.
        const QPen pen = makePen(Qt::black, Stroke{1.5, {4, 4}});
        QCOMPARE(pen.dashPattern().size(), 2);
        QVERIFY(qAbs(pen.dashPattern().at(0) - 4 / 1.5) < 1e-9);
        QCOMPARE(pen.style(), Qt::CustomDashLine);
        // An empty dash list must leave the pen solid.
        QCOMPARE(makePen(Qt::black, Stroke{2, {}}).style(), Qt::SolidLine);
        // An odd pattern repeats so on and off alternate.
        QCOMPARE(makePen(Qt::black, Stroke{1, {3}}).dashPattern().size(), 2);
    }

    void hoverMapsBack()
    {
        const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        // Ten days over 1000 points make 100 points a day.
        const DateScale scale{from, from.addDays(10), 0, 1000};
        QCOMPARE(scale.binMiddle(from, TimeUnit::day), 50.0);
        // A pointer in the middle of a bin must give that bin's own date, so half a unit comes
        // off: 50 goes to day 0, and 550, which is 5.5 days along, to day 5.
        QCOMPARE(hoverDateAt(50, scale, TimeUnit::day), from);
        QCOMPARE(hoverDateAt(550, scale, TimeUnit::day), from.addDays(5));
        // March 2 is as far from March 1 as from March 3; on a tie the earlier date in the list
        // wins.
        QCOMPARE(nearestDate({from, from.addDays(2)}, from.addDays(1)), std::optional<QDateTime>(from));
        QVERIFY(!nearestDate({}, from));

        // Index 0 sits at 100 and each step is 100 wide, so 560 is index 4.6 and rounds to 5.
        // Positions outside are held to 0 and 9, and a count of zero has no nearest index.
        const LinearScale x{0, 9, 100, 1000};
        QCOMPARE(nearestIndex(0, x, 10), std::optional<int>(0));
        QCOMPARE(nearestIndex(5000, x, 10), std::optional<int>(9));
        QCOMPARE(nearestIndex(560, x, 10), std::optional<int>(5));
        QVERIFY(!nearestIndex(500, x, 0));
    }
};

// The .moc include after this line must stay, since the Q_OBJECT class is declared in a .cpp and
// its meta-object code has to be compiled in with it.
VELMORA_TEST_GUILESS_MAIN(TestChartLayer)
#include "tst_ChartLayer.moc"
