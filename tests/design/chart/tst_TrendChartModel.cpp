/*
 * Checks the geometry behind a trend chart as plain values, with no widget involved. Inputs built
 * by input() go to functions that place points and releases in day numbers, where the current
 * period follows the one before it, and to layout(), which turns them into a Scene of pixel
 * positions, labels and rows. Text is measured through FixedMetrics, so the expected positions
 * don't depend on installed fonts.
 */
#include "design/chart/TrendChartModel.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::trendchart;

namespace {

class FixedMetrics final : public chart::ChartTextMetrics
{
public:
    double width(const QString &text, double, QFont::Weight) const override { return 6.0 * text.size(); }
    double lineHeight(double) const override { return 12; }
};

// Fields not set here keep their defaults, and the heights of 120 expected further down rest on
// that.
TrendChartInput input(const QList<double> &before, const QList<double> &now, const QList<TrendRelease> &releases = {})
{
    TrendChartInput in;
    in.before = before;
    in.now = now;
    in.releases = releases;
    return in;
}

QList<double> xs(const QList<QPointF> &points)
{
    QList<double> out;
    for (const QPointF &p : points)
        out.append(p.x());
    return out;
}

QList<double> ys(const QList<QPointF> &points)
{
    QList<double> out;
    for (const QPointF &p : points)
        out.append(p.y());
    return out;
}

} // namespace

class TestTrendChartModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the tests. The expected "12,346" needs the English thousands
    // separator, which another default locale could replace.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The current period starts at the number of earlier days. With 5, 6, 7 before and 8, 9 now,
    // the earlier line gets a fourth point at (3, 8), where the current line begins, so the two
    // meet.
    void beforeAndNowPoints_data()
    {
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("now");
        QTest::addColumn<QList<double>>("beforeX");
        QTest::addColumn<QList<double>>("beforeY");
        QTest::addColumn<QList<double>>("nowX");
        // Worked example: the dashed line runs into the first day of the current period.
        QTest::newRow("both periods") << QList<double>{5, 6, 7} << QList<double>{8, 9}
                                      << QList<double>{0, 1, 2, 3} << QList<double>{5, 6, 7, 8}
                                      << QList<double>{3, 4};
        // With no earlier days there is nothing to join, so the earlier line stays empty instead
        // of holding the first current day as a lone point.
        QTest::newRow("no before: current line starts at 0")
            << QList<double>{} << QList<double>{1, 2, 3} << QList<double>{} << QList<double>{}
            << QList<double>{0, 1, 2};
        QTest::newRow("no now: before alone") << QList<double>{4, 5} << QList<double>{} << QList<double>{0, 1}
                                              << QList<double>{4, 5} << QList<double>{};
    }
    void beforeAndNowPoints()
    {
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, now);
        QFETCH(QList<double>, beforeX);
        QFETCH(QList<double>, beforeY);
        QFETCH(QList<double>, nowX);
        const TrendChartInput in = input(before, now);
        QCOMPARE(xs(beforePoints(in)), beforeX);
        QCOMPARE(ys(beforePoints(in)), beforeY);
        QCOMPARE(xs(nowPoints(in)), nowX);
        // The current values must come through unchanged, so the input list itself serves as the
        // expected one.
        QCOMPARE(ys(nowPoints(in)), now);
    }

    // A release's day counts from the start of the current period, so the earlier days are added
    // to it: with 3 of them, days 0, 2 and 9 land at 3, 5 and 12.
    void releasePositions_data()
    {
        QTest::addColumn<int>("beforeCount");
        QTest::addColumn<QList<double>>("positions");
        QTest::newRow("after the before days") << 3 << QList<double>{3, 5, 12};
        QTest::newRow("no before: at their index") << 0 << QList<double>{0, 2, 9};
    }
    void releasePositions()
    {
        // Five current days give the indexes 0 to 4, which puts the release on day 9 beyond the
        // end of the data.
        QFETCH(int, beforeCount);
        QFETCH(QList<double>, positions);
        const TrendChartInput in = input(QList<double>(beforeCount, 1.0), QList<double>(5, 2.0),
                                         {{0, QStringLiteral("1.0")}, {2, QStringLiteral("1.1")},
                                          {9, QStringLiteral("2.0")}});
        QCOMPARE(trendchart::releasePositions(in), positions);

        // The domain stays the days even when a release lies beyond them; its rule sits off the plot.
        const Scene scene = layout(in, 300, FixedMetrics());
        QCOMPARE(scene.now.constLast().x(), scene.plot.right());
        QCOMPARE(scene.releases.size(), 3);
        QVERIFY(scene.releases.at(2).x > scene.plot.right());
        QCOMPARE(scene.releases.at(1).label, QStringLiteral("v1.1"));
        // There are beforeCount + 5 days and so beforeCount + 4 steps between them. With 3 earlier
        // days the first release sits 3/7 of the way across the plot; with none it sits on the
        // left edge.
        QCOMPARE(scene.releases.at(0).x, scene.plot.left() + beforeCount * scene.plot.width() / (beforeCount + 4));
    }

    // Every release keeps its version: one that would run into its neighbour's moves up a row, and the
    // plot gives up that row only then.
    void releaseVersionsMoveUpARow()
    {
        // Ten days across at most 200 pixels leave about 22 between neighbours, less than the 24 a
        // version label takes, so the labels of days 3 and 4 would collide.
        TrendChartInput in = input({}, QList<double>(10, 2.0), {{3, QStringLiteral("2.4")}, {4, QStringLiteral("3.1")}});
        Scene scene = layout(in, 200, FixedMetrics());
        QCOMPARE(scene.releases.size(), 2);
        QCOMPARE(scene.releases.at(0).label, QStringLiteral("v2.4"));
        QCOMPARE(scene.releases.at(1).label, QStringLiteral("v3.1"));
        // Y grows downwards, so a bottom at or above the other's top means the later release has
        // the upper row.
        QVERIFY(scene.releases.at(1).labelRect.bottom() <= scene.releases.at(0).labelRect.top());
        QVERIFY(scene.releases.at(0).labelRect.bottom() <= scene.plot.top());
        // Kept now because scene is replaced below, and the one-row plot has to start higher than
        // this.
        const double twoRowTop = scene.plot.top();

        in.releases = {{1, QStringLiteral("2.4")}, {8, QStringLiteral("3.1")}};
        scene = layout(in, 200, FixedMetrics());
        QCOMPARE(scene.releases.at(0).labelRect.top(), scene.releases.at(1).labelRect.top());
        QVERIFY(scene.plot.top() < twoRowTop);
    }

    // The top is the largest value plus a tenth, with the largest taken as at least 1. So 200
    // gives 220 and 1.5 gives 1.65, while all zeros still give 1.1 and not a scale of no height.
    void topOfScale_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("top");
        QTest::newRow("all zero") << QList<double>{0, 0} << 1.1;
        QTest::newRow("at most one") << QList<double>{0.5, 1} << 1.1;
        QTest::newRow("200 gives 220") << QList<double>{200, 20} << 220.0;
        QTest::newRow("just above one") << QList<double>{1.5, 0} << 1.65;
    }
    void topOfScale()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, top);
        // Compared within a tolerance because products such as 1.5 times 1.1 aren't exact in
        // floating point.
        QVERIFY(qAbs(yMax(input({}, values)) - top) < 1e-9);
        // The largest value counts whichever period holds it.
        QVERIFY(qAbs(yMax(input(values, {0})) - top) < 1e-9);
    }

    // The values of both periods count together: one of each is enough to draw, since the earlier
    // line runs on into the first current day.
    void fewerThanTwoValuesIsAOnePointStrip_data()
    {
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("now");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << QList<double>{} << QList<double>{} << true;
        QTest::newRow("one now") << QList<double>{} << QList<double>{5} << true;
        QTest::newRow("one before") << QList<double>{5} << QList<double>{} << true;
        QTest::newRow("one of each") << QList<double>{5} << QList<double>{6} << false;
    }
    void fewerThanTwoValuesIsAOnePointStrip()
    {
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, now);
        QFETCH(bool, empty);
        TrendChartInput in = input(before, now);
        // The dates are set in the empty rows too, which shows that a chart without enough values
        // drops its date row and shrinks to a height of 1.
        in.firstDate = QStringLiteral("Mar 1");
        in.lastDate = QStringLiteral("Mar 30");
        QCOMPARE(isEmpty(in), empty);
        QCOMPARE(totalHeight(in, FixedMetrics()), empty ? 1.0 : 120.0 + dateRowSpacing + 12);
        QCOMPARE(layout(in, 300, FixedMetrics()).empty, empty);
    }

    void dateRow()
    {
        TrendChartInput in = input({}, {1, 2});
        QCOMPARE(totalHeight(in, FixedMetrics()), 120.0);
        QVERIFY(layout(in, 300, FixedMetrics()).dateRow.isEmpty());
        // One date is enough to bring up the row; the first date stays unset in the scene.
        in.lastDate = QStringLiteral("Mar 30");
        in.height = 80;
        const Scene scene = layout(in, 300, FixedMetrics());
        // The input height covers the chart alone. The date row is added below it, starting at 80
        // plus the spacing, and the leading padding comes off its width.
        QCOMPARE(scene.dateRow, QRectF(dateRowLeadingPadding, 80 + dateRowSpacing, 300 - dateRowLeadingPadding, 12));
        QVERIFY(!scene.firstDate);
        QCOMPARE(scene.lastDate, in.lastDate);
        QVERIFY(scene.plot.bottom() <= 80);
    }

    void axisLabelsRoundHalfAwayFromZero()
    {
        // With everything at most one the marks are 0, 0.5 and 1; the half would read 1 under the
        // default, as the top mark does, so only the top mark says 1 and the half keeps its line alone.
        const Scene scene = layout(input({0.2}, {0.4, 1}), 300, FixedMetrics());
        QStringList texts;
        for (const YLabel &label : scene.yLabels)
            texts.append(label.text);
        QCOMPARE(texts, (QStringList{QStringLiteral("0"), QString(), QStringLiteral("1")}));
        // A format that tells the marks apart keeps every text.
        TrendChartInput percent = input({0.2}, {0.4, 1});
        // The return type is spelled out so that the sum becomes a QString even in a build where
        // the plus operator yields a QStringBuilder.
        percent.format = [](double v) -> QString { return QString::number(v * 100) + QLatin1Char('%'); };
        QStringList percentTexts;
        for (const YLabel &label : layout(percent, 300, FixedMetrics()).yLabels)
            percentTexts.append(label.text);
        QCOMPARE(percentTexts, (QStringList{QStringLiteral("0%"), QStringLiteral("50%"), QStringLiteral("100%")}));
        QCOMPARE(wholeNumberText(0.25), QStringLiteral("0"));
        // Rounds up to 12346 and groups the digits by the locale set in initTestCase.
        QCOMPARE(wholeNumberText(12345.6), QStringLiteral("12,346"));
        // The marks run from the bottom up, so the first one, 0, lies on the lower edge of the
        // plot.
        QCOMPARE(scene.yLabels.at(0).y, scene.plot.bottom());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestTrendChartModel)
#include "tst_TrendChartModel.moc"
