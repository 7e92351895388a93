/*
 * Checks how numbers, changes, counts and days become short display texts, and how series with
 * gaps are added up and averaged. Many tests are tables: a _data slot fills the rows, then the
 * slot of the same name runs once per row and compares the result with a literal. A result that
 * cannot be given is expected as an en dash or as an empty optional, depending on the function.
 * The default locale is the state the tests share, so rows that depend on separators name a locale
 * and set it before the call.
 */
#include "design/TextFormat.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace velmora;

using OptDouble = std::optional<double>;
using OptChange = std::optional<ChangeResult>;
// Makes the optionals known to the meta-type system, which carries the values of QTest columns.
Q_DECLARE_METATYPE(OptDouble)
Q_DECLARE_METATYPE(OptChange)

namespace {
// Both arrows include the space after them, so U and D are given only the text that follows it.
const QString up = QStringLiteral("\u25B2 ");
const QString down = QStringLiteral("\u25BC ");
const QString dash = QStringLiteral("\u2013");

QString U(const char *rest)
{
    return up + QString::fromUtf8(rest);
}

QString D(const char *rest)
{
    return down + QString::fromUtf8(rest);
}

// The flag has three states: true for a good change, false for a bad one, nullopt when there is no
// change to judge.
ChangeResult change(const QString &text, std::optional<bool> good)
{
    return ChangeResult{text, good};
}

// A fixed instant in UTC, so the day limits tested with it do not hang on the clock of the
// machine.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::utc());
}
} // namespace

class TestTextFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each slot and each data row; without it a de_DE row would leave its separators
    // to tests that set no locale, such as changeText.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void decimalsRoundHalfToEven_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("minDigits");
        QTest::addColumn<int>("maxDigits");
        QTest::addColumn<QString>("expected");
        // 0.125, 12.25 and 0.375 are exact in binary, so these are true ties and go to the even
        // digit: 0.12, 12.2 and 0.38.
        QTest::newRow("0.125 to two digits") << "en_US" << 0.125 << 1 << 2 << "0.12";
        QTest::newRow("12.25 to one digit") << "en_US" << 12.25 << 1 << 1 << "12.2";
        QTest::newRow("0.375 to two digits") << "en_US" << 0.375 << 1 << 2 << "0.38";
        QTest::newRow("trailing zeros dropped to the minimum") << "en_US" << 0.5 << 1 << 2 << "0.5";
        QTest::newRow("grouped") << "en_US" << 12345.5 << 1 << 1 << "12,345.5";
        QTest::newRow("negative") << "en_US" << -5.0 << 1 << 1 << "-5.0";
        QTest::newRow("de decimal comma") << "de_DE" << 0.125 << 1 << 2 << "0,12";
        QTest::newRow("de grouping") << "de_DE" << 12345.25 << 1 << 1 << "12.345,2";
    }
    void decimalsRoundHalfToEven()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, minDigits);
        QFETCH(int, maxDigits);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        // The marker keeps a missing result apart from an empty text and shows up in the failure
        // message.
        QCOMPARE(localeDecimalText(value, minDigits, maxDigits).value_or(QStringLiteral("<none>")), expected);
    }

    void roundedWholeIsHalfAwayFromZeroAndBounded()
    {
        // Ties move away from zero here, unlike in localeDecimalText: 2.5 gives 3, where half to
        // even would give 2.
        QCOMPARE(roundedWhole(2.5), std::optional<std::int64_t>(3));
        QCOMPARE(roundedWhole(-2.5), std::optional<std::int64_t>(-3));
        QCOMPARE(roundedWhole(12.49), std::optional<std::int64_t>(12));
        // Just past the 64-bit limit of about 9.22e18, where casting the double would be
        // undefined, so no value comes back.
        QVERIFY(!roundedWhole(9.3e18));
        QVERIFY(!roundedWhole(-9.3e18));
        QVERIFY(!roundedWhole(std::numeric_limits<double>::quiet_NaN()));
        QCOMPARE(wholeNumberText(1e30), dash);
    }

    void percentText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<OptDouble>("value");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US");
        QTest::newRow("absent") << en << OptDouble() << dash;
        QTest::newRow("NaN") << en << OptDouble(std::nan("")) << dash;
        QTest::newRow("infinite") << en << OptDouble(std::numeric_limits<double>::infinity()) << dash;
        QTest::newRow("zero") << en << OptDouble(0.0) << "0%";
        QTest::newRow("negative zero") << en << OptDouble(-0.0) << "0%";
        // Only a true zero goes without decimals: 0.00001 is 0.001 percent, which rounds to zero
        // at two digits but keeps one decimal.
        QTest::newRow("tiny") << en << OptDouble(0.00001) << "0.0%";
        QTest::newRow("0.0049") << en << OptDouble(0.0049) << "0.49%";
        QTest::newRow("0.005") << en << OptDouble(0.005) << "0.5%";
        QTest::newRow("0.045") << en << OptDouble(0.045) << "4.5%";
        QTest::newRow("0.099") << en << OptDouble(0.099) << "9.9%";
        // The number of decimals is chosen before rounding: 9.95 is still under ten, so it gets
        // one digit and becomes 10.0, while ten itself gets none.
        QTest::newRow("just under ten rounds up") << en << OptDouble(0.0995) << "10.0%";
        QTest::newRow("ten has no fraction") << en << OptDouble(0.1) << "10%";
        QTest::newRow("0.1234") << en << OptDouble(0.1234) << "12%";
        // Whole percents round half away from zero, so 12.5 becomes 13; half to even would give
        // 12.
        QTest::newRow("0.125 rounds away") << en << OptDouble(0.125) << "13%";
        QTest::newRow("no grouping above ten") << en << OptDouble(12.345) << "1235%";
        // The limit of ten is held against the signed value, so negatives stay in the one-decimal
        // form even at -50.0%.
        QTest::newRow("negative") << en << OptDouble(-0.05) << "-5.0%";
        QTest::newRow("negative half") << en << OptDouble(-0.5) << "-50.0%";
        QTest::newRow("beyond 64 bits") << en << OptDouble(1e20) << dash;
        QTest::newRow("de small") << "de_DE" << OptDouble(0.0049) << "0,49%";
        QTest::newRow("de one digit") << "de_DE" << OptDouble(0.045) << "4,5%";
        QTest::newRow("de whole") << "de_DE" << OptDouble(12.345) << "1235%";
    }
    void percentText()
    {
        QFETCH(QString, locale);
        QFETCH(OptDouble, value);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        // The slot has the same name as the function it tests, so without the qualifier the call
        // would find the slot itself.
        QCOMPARE(velmora::percentText(value), expected);
    }

    void pointChangeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<OptDouble>("compared");
        QTest::addColumn<OptDouble>("reference");
        QTest::addColumn<OptChange>("expected");
        const QString en = QStringLiteral("en_US");
        QTest::newRow("absent") << en << OptDouble() << OptDouble(0.3) << OptChange();
        QTest::newRow("NaN") << en << OptDouble(std::nan("")) << OptDouble(0.3) << OptChange();
        // 0.3004 against 0.3 is 0.04 points, which would print as 0.0, so it counts as no change.
        // The next row's 0.05 points already shows as 0.1.
        QTest::newRow("under a twentieth") << en << OptDouble(0.3004) << OptDouble(0.3)
                                           << OptChange(change(QStringLiteral("Same"), std::nullopt));
        QTest::newRow("a twentieth") << en << OptDouble(0.3005) << OptDouble(0.3) << OptChange(change(U("0.1 pts"), true));
        QTest::newRow("singular") << en << OptDouble(0.31) << OptDouble(0.30) << OptChange(change(U("1.0 pt"), true));
        QTest::newRow("1.2") << en << OptDouble(0.5123) << OptDouble(0.5) << OptChange(change(U("1.2 pts"), true));
        // In doubles 0.9 - 0.8 comes out slightly below 0.1, so this takes the one-decimal form
        // for under ten points and prints 10.0, not 10.
        QTest::newRow("just under ten") << en << OptDouble(0.9) << OptDouble(0.8) << OptChange(change(U("10.0 pts"), true));
        QTest::newRow("whole") << en << OptDouble(0.25) << OptDouble(0.1) << OptChange(change(U("15 pts"), true));
        // A fall of 15.3 points loses its decimals: here the size decides the form, not the signed
        // value as in percentText.
        QTest::newRow("fall") << en << OptDouble(0.2) << OptDouble(0.353) << OptChange(change(D("15 pts"), false));
        QTest::newRow("de decimal comma") << "de_DE" << OptDouble(0.5123) << OptDouble(0.5)
                                          << OptChange(change(U("1,2 pts"), true));
    }
    void pointChangeText()
    {
        QFETCH(QString, locale);
        QFETCH(OptDouble, compared);
        QFETCH(OptDouble, reference);
        QFETCH(OptChange, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(velmora::pointChangeText(compared, reference), expected);
    }

    void percentMagnitudeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US");
        QTest::newRow("35") << en << qint64(35) << "35%";
        QTest::newRow("-35") << en << qint64(-35) << "35%";
        QTest::newRow("999 stays a percent") << en << qint64(999) << "999%";
        // From 1000 on, the text tells how many times the start was reached: a rise of 1000% adds
        // ten times the start to the start itself, so 1000 / 100 + 1 = 11.
        QTest::newRow("1000 is a multiplier") << en << qint64(1000) << "11x";
        QTest::newRow("1049") << en << qint64(1049) << "11x";
        // 10.5 + 1 = 11.5 rounds to 12, while 1049 gives 11.49 and stays at 11.
        QTest::newRow("1050 rounds up") << en << qint64(1050) << "12x";
        QTest::newRow("-2500") << en << qint64(-2500) << "26x";
        QTest::newRow("grouped multiplier") << en << qint64(123400) << "1,235x";
        QTest::newRow("de grouped multiplier") << "de_DE" << qint64(123400) << "1.235x";
        QTest::newRow("de percent never grouped") << "de_DE" << qint64(999) << "999%";
    }
    void percentMagnitudeText()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, percent);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(velmora::percentMagnitudeText(percent), expected);
    }

    void mostNegativePercentHasNoUndefinedNegation()
    {
        // The lowest 64-bit value has no positive counterpart in its type, so plain negation would
        // overflow. Its magnitude, 9223372036854775808, is one more than the type can hold.
        const QString text = velmora::percentMagnitudeText(std::numeric_limits<std::int64_t>::min());
        QVERIFY2(text.endsWith(QLatin1Char('x')), qPrintable(text));
        QCOMPARE(rankMoveText(std::numeric_limits<std::int64_t>::min()), D("9223372036854775808"));
    }

    void percentChangeText()
    {
        QCOMPARE(velmora::percentChangeText(std::nullopt), std::optional<QString>());
        // Zero gives no text at all, just like an unknown change; changeText says "Same" instead.
        QCOMPARE(velmora::percentChangeText(0), std::optional<QString>());
        QCOMPARE(velmora::percentChangeText(12), std::optional<QString>(U("12%")));
        QCOMPARE(velmora::percentChangeText(-5), std::optional<QString>(D("5%")));
        QCOMPARE(velmora::percentChangeText(2500), std::optional<QString>(U("26x")));
    }

    void changeText_data()
    {
        QTest::addColumn<OptDouble>("value");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("upIsGood");
        QTest::addColumn<OptChange>("expected");
        const QString week = QStringLiteral("vs the week before");
        QTest::newRow("rise") << OptDouble(0.123) << week << true << OptChange(change(U("12% vs the week before"), true));
        // -0.4 percent rounds to 0, so there is no arrow and no verdict, and the "vs" that opens
        // the suffix turns into "as".
        QTest::newRow("same with suffix") << OptDouble(-0.004) << week << true
                                          << OptChange(change(QStringLiteral("Same as the week before"), std::nullopt));
        QTest::newRow("same without suffix") << OptDouble(0.0049) << QString() << true
                                             << OptChange(change(QStringLiteral("Same"), std::nullopt));
        // -0.5 percent rounds away from zero to -1 and so is a fall, while 0.49 in the row above
        // still counts as the same.
        QTest::newRow("half rounds away") << OptDouble(-0.005) << QString() << true << OptChange(change(D("1%"), false));
        // The arrow follows the sign and the verdict follows upIsGood, so a rise can be bad.
        QTest::newRow("rise is bad") << OptDouble(0.1234) << QString() << false << OptChange(change(U("12%"), false));
        // 1250 percent gives 12.5 + 1 = 13.5, rounded to 14.
        QTest::newRow("multiplier") << OptDouble(12.5) << QString() << true << OptChange(change(U("14x"), true));
        QTest::newRow("suffix without vs") << OptDouble(0.0) << QStringLiteral("last month") << true
                                           << OptChange(change(QStringLiteral("Same as last month"), std::nullopt));
        QTest::newRow("blank suffix trimmed") << OptDouble(0.2) << QStringLiteral(" \t") << true
                                              << OptChange(change(U("20%"), true));
        QTest::newRow("absent") << OptDouble() << week << true << OptChange();
        QTest::newRow("infinite") << OptDouble(std::numeric_limits<double>::infinity()) << week << true << OptChange();
        QTest::newRow("beyond 64 bits") << OptDouble(1e30) << week << true << OptChange();
    }
    void changeText()
    {
        QFETCH(OptDouble, value);
        QFETCH(QString, suffix);
        QFETCH(bool, upIsGood);
        QFETCH(OptChange, expected);
        QCOMPARE(velmora::changeText(value, suffix, upIsGood), expected);
    }

    void countsAndMoves()
    {
        QCOMPARE(countChangeText(1234, QString(), true), change(U("1,234"), true));
        QCOMPARE(countChangeText(-3, QStringLiteral("S"), true), change(D("3 S"), false));
        QCOMPARE(countChangeText(4, QStringLiteral("stopped"), false), change(U("4 stopped"), false));
        // Unlike changeText, a zero count keeps its suffix as given, "vs" included.
        QCOMPARE(countChangeText(0, QStringLiteral("vs last week"), true),
                 change(QStringLiteral("Same vs last week"), std::nullopt));
        QCOMPARE(signedCountText(3), QStringLiteral("+3"));
        QCOMPARE(signedCountText(0), QStringLiteral("0"));
        QCOMPARE(signedCountText(-2), QStringLiteral("-2"));
        // Signed counts and rank moves are not grouped, while countChangeText groups its
        // thousands.
        QCOMPARE(signedCountText(12345), QStringLiteral("+12345"));
        QCOMPARE(rankMoveText(0), std::optional<QString>());
        QCOMPARE(rankMoveText(3), std::optional<QString>(U("3")));
        QCOMPARE(rankMoveText(-1200), std::optional<QString>(D("1200")));
        // Grouping follows the default locale at the time of the call; init puts en_US back before
        // the next test.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(countChangeText(1234, QString(), true), change(U("1.234"), true));
    }

    void parseDayString_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("day") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("month form") << "2024-03" << QDate(2024, 3, 1);
        // The day is taken as written: the UTC time is dropped, not converted, so it stays 5 March
        // in any local zone.
        QTest::newRow("timestamp") << "2024-03-05T22:10:00Z" << QDate(2024, 3, 5);
        QTest::newRow("year alone") << "2024" << QDate();
        // With "xx" skipped, 2024 and 05 are left, so 05 moves up to be the month and the missing
        // day becomes 1.
        QTest::newRow("a piece that is no number is skipped") << "2024-xx-05" << QDate(2024, 5, 1);
        // February 2024 has 29 days, so the 30th lies one past its end, on 1 March.
        QTest::newRow("day past the month runs on") << "2024-02-30" << QDate(2024, 3, 1);
        QTest::newRow("month 13 runs on") << "2024-13-01" << QDate(2025, 1, 1);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDayString()
    {
        QFETCH(QString, day);
        QFETCH(QDate, expected);
        const std::optional<QDateTime> parsed = velmora::parseDayString(day);
        // A row that expects no result carries an invalid QDate, which stands for the empty
        // optional.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed) {
            QCOMPARE(parsed->date(), expected);
            QCOMPARE(parsed->time(), QTime(0, 0));
            QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
        }
    }

    void isWithinDays_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("fresh");
        const QString day = QStringLiteral("2024-03-05");
        // The limit is the midnight that ends the last allowed day, itself excluded: with 2 days,
        // 5 March is fresh through 7 March 23:59:59 and no longer at 8 March 00:00.
        QTest::newRow("same day, last second") << day << 0 << utc(2024, 3, 5, 23, 59, 59) << true;
        QTest::newRow("next midnight") << day << 0 << utc(2024, 3, 6) << false;
        QTest::newRow("two days, third day") << day << 2 << utc(2024, 3, 7, 23, 59, 59) << true;
        QTest::newRow("two days, fourth day") << day << 2 << utc(2024, 3, 8) << false;
        // There is only an upper limit, so a day still to come counts as fresh.
        QTest::newRow("future") << day << 0 << utc(2024, 1, 1) << true;
        // Stricter than parseDayString, which skips a piece that is no number: an unpadded or
        // partly unreadable day is not fresh, even with four days of room.
        QTest::newRow("short text") << "2024-3-5" << 4 << utc(2024, 3, 5) << false;
        QTest::newRow("unreadable") << "2024-03-xx" << 4 << utc(2024, 3, 5) << false;
    }
    void isWithinDays()
    {
        QFETCH(QString, day);
        QFETCH(int, days);
        QFETCH(QDateTime, now);
        QFETCH(bool, fresh);
        QCOMPARE(velmora::isWithinDays(day, days, now), fresh);
    }

    void folds()
    {
        // Nothing to add gives no value rather than 0, so a real total of zero stays distinct from
        // an unknown one.
        QCOMPARE(sumPresent({}), OptDouble());
        QCOMPARE(sumPresent({std::nullopt, std::nullopt}), OptDouble());
        QCOMPARE(sumPresent({1.0, std::nullopt, 2.5}), OptDouble(3.5));
        QCOMPARE(sumIfComplete({}), OptDouble());
        // One gap voids this sum, where sumPresent would return 1.0.
        QCOMPARE(sumIfComplete({1.0, std::nullopt}), OptDouble());
        QCOMPARE(sumIfComplete({1.0, 2.0}), OptDouble(3.0));

        using Series = std::vector<OptDouble>;
        // Series are lined up at their ends, not their starts: 10 falls on 2 and the gap on 3,
        // which gives 1, 12, 3.
        QCOMPARE(sumAligned({Series{1.0, 2.0, 3.0}, Series{10.0, std::nullopt}}), (Series{1.0, 12.0, 3.0}));
        QCOMPARE(sumAligned({Series{1.0, 2.0, 3.0}, Series{5.0}}), (Series{1.0, 2.0, 8.0}));
        // A position stays empty only when no series has a value there; the last one adds 1.0 and
        // a gap, so it is 1.0.
        QCOMPARE(sumAligned({Series{std::nullopt, 1.0}, Series{std::nullopt}}), (Series{std::nullopt, 1.0}));
        QCOMPARE(sumAligned({}), Series{});
        QCOMPARE(sumAligned({Series{}, Series{}}), Series{});

        // (4 * 10 + 5 * 30) / (10 + 30) = 190 / 40 = 4.75. The absent value's weight of 100 must
        // stay out of the divisor too, or the mean would drop to about 1.36.
        QCOMPARE(weightedMean({{4.0, 10}, {5.0, 30}, {std::nullopt, 100}, {3.0, 0}}), OptDouble(4.75));
        // A negative weight must not count: -15 / -3 would otherwise pass for a mean of 5.
        QCOMPARE(weightedMean({{4.0, 0}, {5.0, -3}}), OptDouble());
        QCOMPARE(weightedMean({}), OptDouble());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestTextFormat)
#include "tst_TextFormat.moc"
