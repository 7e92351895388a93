#include "platform/Saturating.h"
#include "support/OptionalInt64MetaType.h"
#include "support/TestMain.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace velmora;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

class TestSaturating : public QObject
{
    Q_OBJECT

private slots:
    void stopsAtTheEnds_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<qint64>("difference");
        QTest::newRow("small") << qint64(7) << qint64(3) << qint64(10) << qint64(4);
        QTest::newRow("max, 5") << kMax << qint64(5) << kMax << kMax - 5;
        QTest::newRow("max, -1") << kMax << qint64(-1) << kMax - 1 << kMax;
        QTest::newRow("min, -1") << kMin << qint64(-1) << kMin << kMin + 1;
        QTest::newRow("min, 1") << kMin << qint64(1) << kMin + 1 << kMin;
        QTest::newRow("max, min") << kMax << kMin << qint64(-1) << kMax;
        QTest::newRow("min, max") << kMin << kMax << qint64(-1) << kMin;
        QTest::newRow("0, min") << qint64(0) << kMin << kMin << kMax;
        QTest::newRow("-1, min") << qint64(-1) << kMin << kMin << kMax;
    }

    void stopsAtTheEnds()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, sum);
        QFETCH(qint64, difference);
        QCOMPARE(saturatedSum(a, b), sum);
        QCOMPARE(saturatedSum(b, a), sum);
        QCOMPARE(saturatedDifference(a, b), difference);
    }

    void negationAndMagnitude_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("negation");
        QTest::addColumn<qint64>("magnitude");
        QTest::newRow("min") << kMin << kMax << kMax;
        QTest::newRow("above min") << kMin + 1 << kMax << kMax;
        QTest::newRow("-1") << qint64(-1) << qint64(1) << qint64(1);
        QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("max") << kMax << kMin + 1 << kMax;
    }

    void negationAndMagnitude()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, negation);
        QFETCH(qint64, magnitude);
        QCOMPARE(saturatedNegation(value), negation);
        QCOMPARE(saturatedMagnitude(value), magnitude);
    }

    // Service figures arrive as doubles; only those inside [-2^63, 2^63) become counts.
    void doublesAsCounts_data()
    {
        using Count = std::optional<qint64>;
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("value");
        QTest::addColumn<Count>("truncated");
        QTest::addColumn<Count>("saturated");
        QTest::newRow("1e400 (infinity)") << infinity << Count() << Count(kMax);
        QTest::newRow("-infinity") << -infinity << Count() << Count(kMin);
        QTest::newRow("NaN") << std::nan("") << Count() << Count();
        QTest::newRow("9.3e18") << 9.3e18 << Count() << Count(kMax);
        QTest::newRow("-9.3e18") << -9.3e18 << Count() << Count(kMin);
        QTest::newRow("2^63") << 9223372036854775808.0 << Count() << Count(kMax);
        QTest::newRow("-2^63") << -9223372036854775808.0 << Count(kMin) << Count(kMin);
        QTest::newRow("largest below 2^63") << std::nextafter(9223372036854775808.0, 0.0)
                                            << Count(9223372036854774784) << Count(9223372036854774784);
        QTest::newRow("fraction") << 41.9 << Count(41) << Count(41);
        QTest::newRow("negative fraction") << -41.9 << Count(-41) << Count(-41);
        QTest::newRow("-0.5") << -0.5 << Count(0) << Count(0);
    }

    void doublesAsCounts()
    {
        QFETCH(double, value);
        QFETCH(std::optional<qint64>, truncated);
        QFETCH(std::optional<qint64>, saturated);
        QCOMPARE(truncatedInt64(value), truncated);
        QCOMPARE(saturatedInt64(value), saturated);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSaturating)
#include "tst_Saturating.moc"
