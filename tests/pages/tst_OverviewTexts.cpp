/*
 * Pins the wording of compact counts, step rates and day strings, with one table row per rounding
 * edge or odd input. Counts and rates follow the default QLocale, which is shared by the whole
 * process, so init() puts US English back before every test function and every data row. Test
 * bodies can therefore switch the locale without restoring it. The last step sets the C locale
 * again.
 */
#include "pages/shared/overview/OverviewTexts.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace velmora;
using velmora::overview::DayParts;
using velmora::overview::dayParts;
using velmora::overview::formatCompactCount;
using velmora::overview::formatStepRate;

namespace {
// Stands for a number that cannot be written out, such as infinity or 1e300, whereas noneYet
// stands for a rate that is missing or, in the oneIn unit, unusable.
const QString dash = QStringLiteral("\u2013");
const QString noneYet = QStringLiteral("None yet");
} // namespace

class TestOverviewTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void compactCount_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QString us = QStringLiteral("en_US");
        QTest::newRow("zero") << us << 0.0 << QStringLiteral("0");
        QTest::newRow("rounds down below the band") << us << 9999.4 << QStringLiteral("9,999");
        // The band is chosen from the unrounded value: 9999.5 is below 10,000, so it is rounded as
        // a whole number and gets no k, while 10000.0 becomes 10k.
        QTest::newRow("rounds up, still no k") << us << 9999.5 << QStringLiteral("10,000");
        QTest::newRow("ten thousand") << us << 10000.0 << QStringLiteral("10k");
        QTest::newRow("one fraction digit") << us << 12345.0 << QStringLiteral("12.3k");
        // 12040 / 1000 is 12.04, which rounds to 12.0, and a zero fraction digit is left off.
        QTest::newRow("zero fraction digit dropped") << us << 12040.0 << QStringLiteral("12k");
        // 99960 / 1000 is 99.96. With one digit that is 100.0, and the dropped zero makes it read
        // the same as a true hundred thousand.
        QTest::newRow("fraction rounds to a hundred") << us << 99960.0 << QStringLiteral("100k");
        QTest::newRow("just below a hundred thousand") << us << 99999.0 << QStringLiteral("100k");
        QTest::newRow("a hundred thousand") << us << 100000.0 << QStringLiteral("100k");
        // From a hundred thousand on there is no fraction digit: 100.5 goes up to 101.
        QTest::newRow("whole thousands round half up") << us << 100500.0 << QStringLiteral("101k");
        QTest::newRow("grouped thousands") << us << 1234567.0 << QStringLiteral("1,235k");
        // The sign is not stripped before the band is chosen, so a negative value is less than
        // 10,000 whatever its size and keeps its grouped digits.
        QTest::newRow("negative stays in the whole band") << us << -12000.0 << QStringLiteral("-12,000");
        QTest::newRow("negative half away from zero") << us << -2.5 << QStringLiteral("-3");
        QTest::newRow("not a number") << us << std::numeric_limits<double>::quiet_NaN() << dash;
        QTest::newRow("too large for whole numbers") << us << 1e300 << dash;
        const QString de = QStringLiteral("de_DE");
        QTest::newRow("german grouping") << de << 9999.0 << QStringLiteral("9.999");
        QTest::newRow("german decimal comma") << de << 12345.0 << QStringLiteral("12,3k");
        QTest::newRow("german grouped thousands") << de << 1234567.0 << QStringLiteral("1.235k");
    }
    void compactCount()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Replaces the locale that init() set, for this row only.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(formatCompactCount(value), text);
    }

    void stepRate_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<QString>("text");
        using R = std::optional<double>;
        const QString count = QStringLiteral("count");
        const QString per1000 = QStringLiteral("per1000");
        const QString oneIn = QStringLiteral("oneIn");
        const QString pct = QStringLiteral("pct");
        QTest::newRow("no rate") << pct << R() << noneYet;
        QTest::newRow("no rate in any unit") << oneIn << R() << noneYet;
        QTest::newRow("count grouped") << count << R(1234.4) << QStringLiteral("~1,234");
        QTest::newRow("count of zero") << count << R(0.0) << QStringLiteral("~0");
        // 0.0123 * 1000 is 12.3; from ten on the number is whole, and below ten it has one digit,
        // as in the next row.
        QTest::newRow("per 1000 whole") << per1000 << R(0.0123) << QStringLiteral("12 per 1,000");
        QTest::newRow("per 1000 one digit") << per1000 << R(0.0042) << QStringLiteral("4.2 per 1,000");
        QTest::newRow("per 1000 zero") << per1000 << R(0.0) << QStringLiteral("0.0 per 1,000");
        // 9.99 is below ten, so it takes the one-digit form and then rounds to 10.0. The form is
        // picked before rounding.
        QTest::newRow("per 1000 below ten rounds to ten") << per1000 << R(0.00999) << QStringLiteral("10.0 per 1,000");
        QTest::newRow("one in") << oneIn << R(0.004) << QStringLiteral("1 in 250");
        QTest::newRow("one in grouped") << oneIn << R(0.00004) << QStringLiteral("1 in 25,000");
        // 1 / 0.75 is 1.33 and rounds to 1. A rate above one gives less than 1 and is still shown
        // as 1.
        QTest::newRow("one in at least one") << oneIn << R(0.75) << QStringLiteral("1 in 1");
        QTest::newRow("one in above one") << oneIn << R(2.0) << QStringLiteral("1 in 1");
        // The floor itself is excluded: a rate of exactly 0.000000001 already counts as none.
        // Zero, negative and NaN rates end the same way, which also keeps the division away from
        // zero.
        QTest::newRow("one in at the floor") << oneIn << R(0.000000001) << noneYet;
        QTest::newRow("one in of zero") << oneIn << R(0.0) << noneYet;
        QTest::newRow("one in negative") << oneIn << R(-0.5) << noneYet;
        QTest::newRow("one in not a number") << oneIn << R(std::numeric_limits<double>::quiet_NaN()) << noneYet;
        QTest::newRow("percent whole") << pct << R(0.123) << QStringLiteral("12%");
        QTest::newRow("percent one digit") << pct << R(0.0456) << QStringLiteral("4.6%");
        QTest::newRow("percent without grouping") << pct << R(12.34) << QStringLiteral("1234%");
        // -20 is less than ten, so negative percentages take the one-digit form whatever their
        // size.
        QTest::newRow("percent negative") << pct << R(-0.2) << QStringLiteral("-20.0%");
        QTest::newRow("percent below ten rounds to ten") << pct << R(0.0999) << QStringLiteral("10.0%");
        // Units match exactly. "Count" is not "count", so it falls through to the percentage, as
        // any unknown unit does: 0.5 becomes 50%.
        QTest::newRow("units are case-sensitive") << QStringLiteral("Count") << R(0.5) << QStringLiteral("50%");
        QTest::newRow("unknown unit is a percentage") << QStringLiteral("ratio") << R(0.05) << QStringLiteral("5.0%");
        QTest::newRow("infinite count") << count << R(std::numeric_limits<double>::infinity()) << dash;
        QTest::newRow("per 1000 too large") << per1000 << R(1e300) << dash;
        QTest::newRow("percent too large") << pct << R(1e300) << dash;
    }
    void stepRate()
    {
        QFETCH(QString, unit);
        QFETCH(std::optional<double>, rate);
        QFETCH(QString, text);
        QCOMPARE(formatStepRate(unit, rate), text);
    }

    void stepRateFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Only the computed number follows the locale. The "1,000" is fixed text and keeps its
        // English comma in German.
        QCOMPARE(formatStepRate(QStringLiteral("per1000"), 0.0042), QStringLiteral("4,2 per 1,000"));
        QCOMPARE(formatStepRate(QStringLiteral("oneIn"), 0.00004), QStringLiteral("1 in 25.000"));
        QCOMPARE(formatStepRate(QStringLiteral("pct"), 0.0456), QStringLiteral("4,6%"));
    }

    void days_data()
    {
        QTest::addColumn<std::optional<QString>>("day");
        QTest::addColumn<std::optional<DayParts>>("parts");
        using D = std::optional<QString>;
        using P = std::optional<DayParts>;
        QTest::newRow("plain day") << D(QStringLiteral("2025-03-07")) << P(DayParts { 2025, 3, 7 });
        // Only the first ten characters are read, so a time after the date makes no difference.
        QTest::newRow("time ignored") << D(QStringLiteral("2025-12-31T09:00:00Z")) << P(DayParts { 2025, 12, 31 });
        QTest::newRow("january") << D(QStringLiteral("2025-01-05")) << P(DayParts { 2025, 1, 5 });
        // The month must lie in 1 to 12, but the day is passed on unchecked, so callers can
        // receive a date that does not exist.
        QTest::newRow("day not checked") << D(QStringLiteral("2025-02-31")) << P(DayParts { 2025, 2, 31 });
        // The first ten characters are "2025--03-0". Splitting on dashes and dropping the empty
        // piece leaves 2025, 03 and 0, hence day 0.
        QTest::newRow("empty piece dropped") << D(QStringLiteral("2025--03-07")) << P(DayParts { 2025, 3, 0 });
        QTest::newRow("leading plus") << D(QStringLiteral("2025-+3-07")) << P(DayParts { 2025, 3, 7 });
        // Eight characters: the text is rejected for its length before its pieces matter.
        QTest::newRow("too short") << D(QStringLiteral("2025-3-7")) << P();
        QTest::newRow("month thirteen") << D(QStringLiteral("2025-13-01")) << P();
        QTest::newRow("month zero") << D(QStringLiteral("2025-00-01")) << P();
        QTest::newRow("not a number piece") << D(QStringLiteral("20x5-03-07")) << P();
        // Long enough with ten characters, but without dashes it is a single piece where three are
        // needed.
        QTest::newRow("no dashes") << D(QStringLiteral("2025030712")) << P();
        QTest::newRow("a word") << D(QStringLiteral("yesterday")) << P();
        QTest::newRow("empty") << D(QString()) << P();
        QTest::newRow("no text") << D() << P();
    }
    void days()
    {
        QFETCH(std::optional<QString>, day);
        QFETCH(std::optional<DayParts>, parts);
        QCOMPARE(dayParts(day), parts);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestOverviewTexts)
#include "tst_OverviewTexts.moc"
