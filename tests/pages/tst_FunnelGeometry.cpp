/*
 * Pins the numbers and words behind a funnel drawing: bar widths and heights, how a bar is split
 * into shares, the sentence on opted-in devices, and how the page view trends of several apps add
 * up. The split and the trends are table-driven: rows built with share() and trend() are fetched
 * by the test whose name lacks the _data suffix, so a new case is a new row. The sentence test
 * needs an English default locale and puts the C locale back at its end.
 */
#include "pages/shared/overview/FunnelGeometry.h"
#include "store/PageViews.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

using namespace velmora;
using namespace velmora::overview;
namespace geo = velmora::overview::funnelGeometry;
using Share = OverviewFunnelModel::Share;
using Trend = std::optional<PageViewsTrend>;

Q_DECLARE_METATYPE(QList<Share>)
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<Trend>)
Q_DECLARE_METATYPE(Trend)

namespace {

Share share(const char *id, double value)
{
    return { QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), value };
}

// The fourth field is fixed, so two trends built here can differ only in the other three.
PageViewsTrend trend(std::optional<double> before, QList<double> daily, const char *from = "2026-02-01")
{
    return { before, std::move(daily), QString::fromLatin1(from), QStringLiteral("2026-03-01") };
}

} // namespace

class TestFunnelGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barWidths()
    {
        QList<double> widths;
        for (qsizetype i = 0; i < 7; ++i)
            widths.append(geo::barWidth(i, 300));
        // The parts of 300 are 0.8, 0.64, 0.5 and 0.37; from the sixth bar on the width stays at
        // the floor of 96.
        QCOMPARE(widths, (QList<double> { 300, 240, 192, 150, 111, 96, 96 }));
        QCOMPARE(geo::barWidth(0, 50), 96.0); // a narrow column still gets the smallest bar
        QCOMPARE(geo::columnHeight(0), 0.0);
        QCOMPARE(geo::columnHeight(1), 52.0);
        // Six bars of 52 have five gaps of 10 between them: 312 + 50 = 362.
        QCOMPARE(geo::columnHeight(6), 52.0 * 6 + 50);
        // A chip sits halfway down the gap below its bar: 52 + 5 = 57, and two steps of 62 further
        // on 181.
        QCOMPARE(geo::chipCentre(0, 300), QPointF(150, 57));
        QCOMPARE(geo::chipCentre(2, 300), QPointF(150, 181));
    }

    void segments_data()
    {
        QTest::addColumn<QList<Share>>("shares");
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QList<qsizetype>>("shades");
        const QList<Share> legend { share("a", 0), share("b", 0), share("c", 0) };
        // The test splits a width of 200, of which two segments leave 198 to share out.
        QTest::newRow("thirty and ten") << QList<Share> { share("a", 30), share("b", 10) } << QList<double> { 198 * 0.75, 198 * 0.25 }
                                        << QList<qsizetype> { 0, 1 };
        // A sum below one is not scaled up: 198 * 0.5 = 99, where dividing by the sum 0.75 would
        // give 132.
        QTest::newRow("values summing to under one") << QList<Share> { share("a", 0.5), share("b", 0.25) }
                                                     << QList<double> { 99, 49.5 } << QList<qsizetype> { 0, 1 };
        // The fair part of c is 198 / 10001, about 0.02. It is raised to 2 and a is not narrowed
        // to make up for it.
        QTest::newRow("a sliver keeps two points") << QList<Share> { share("a", 10000), share("c", 1) }
                                                   << QList<double> { 198 * 10000 / 10001.0, 2 } << QList<qsizetype> { 0, 2 };
        QTest::newRow("zeros are left out") << QList<Share> { share("a", 0), share("b", 3), share("c", 1) }
                                            << QList<double> { 148.5, 49.5 } << QList<qsizetype> { 1, 2 };
        // The legend gives c shade 2, while zz falls back to its index in the shares, 1.
        QTest::newRow("id not in the legend takes its own position") << QList<Share> { share("c", 1), share("zz", 1) }
                                                                     << QList<double> { 99, 99 } << QList<qsizetype> { 2, 1 };
        QTest::newRow("one app above zero is not split") << QList<Share> { share("a", 5), share("b", 0) } << QList<double>()
                                                         << QList<qsizetype>();
    }
    void segments()
    {
        QFETCH(QList<Share>, shares);
        QFETCH(QList<double>, widths);
        QFETCH(QList<qsizetype>, shades);
        const QList<Share> legend { share("a", 0), share("b", 0), share("c", 0) };
        const auto got = geo::splitSegments(shares, legend, 200);
        QList<double> gotWidths;
        QList<qsizetype> gotShades;
        for (const auto &segment : got) {
            gotWidths.append(segment.width);
            gotShades.append(segment.shade);
        }
        QCOMPARE(gotShades, shades);
        // Without this check the loop could index past the end of gotWidths.
        QCOMPARE(gotWidths.size(), widths.size());
        for (qsizetype i = 0; i < widths.size(); ++i)
            QVERIFY2(qFuzzyCompare(gotWidths.at(i), widths.at(i)), qPrintable(QString::number(gotWidths.at(i))));
        QCOMPARE(geo::shadeOpacity(7), 0.18);
    }

    void usingSentence()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        overview::HomeFunnel::Using week { 120000, 412.5, 0.125, QStringLiteral("2025-03-02"), QStringLiteral("2025-03-08") };
        // Halves round up: 412.5 becomes 413 and 12.5% becomes 13%.
        QCOMPARE(geo::usingSentence(week), QStringLiteral("413 opted-in devices Mar 2 to Mar 8, and 13% of installs opt in"));
        week.devices = 0.4;
        week.optIn = 1e300;
        QCOMPARE(geo::usingSentence(week), QStringLiteral("0 opted-in devices Mar 2 to Mar 8, and \u2013% of installs opt in"));
        QCOMPARE(geo::valueText(1234, true), QStringLiteral("~1,234"));
        QLocale::setDefault(QLocale::c());
    }

    void combine_data()
    {
        QTest::addColumn<QList<Trend>>("trends");
        QTest::addColumn<Trend>("combined");
        QTest::newRow("none") << QList<Trend>() << Trend();
        QTest::newRow("one app missing") << QList<Trend> { trend(5, { 1, 2 }), Trend() } << Trend();
        QTest::newRow("one app is its own") << QList<Trend> { trend(5, { 1, 2 }, "x") } << Trend(trend(5, { 1, 2 }, "x"));
        // Sums go day by day, 1 + 10 and 2 + 20, and the dates come from the first trend, so "y"
        // is gone.
        QTest::newRow("same days add up") << QList<Trend> { trend(5, { 1, 2 }), trend(7, { 10, 20 }, "y") }
                                          << Trend(trend(12, { 11, 22 }));
        QTest::newRow("30 against 31 days keeps no days")
            << QList<Trend> { trend(5, QList<double>(30, 1.0)), trend(7, QList<double>(31, 1.0)) } << Trend(trend(12, {}));
        QTest::newRow("a missing before drops the sum") << QList<Trend> { trend(5, { 1 }), trend(std::nullopt, { 2 }) }
                                                        << Trend(trend(std::nullopt, { 3 }));
    }
    void combine()
    {
        QFETCH(QList<Trend>, trends);
        QFETCH(Trend, combined);
        QCOMPARE(PageViewsTrend::combine(trends), combined);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestFunnelGeometry)
#include "tst_FunnelGeometry.moc"
