/*
 * Pins down how day texts are read, written, shifted and labelled, mostly through tables of input
 * and expected result. In the reading tables an invalid QDate stands for "no result", and the test
 * bodies turn it into a check on the returned optional. Two things tell the readers apart: whether
 * they cut the text to ten characters, and whether they want a real calendar day or let surplus
 * days and months roll over. Fixed UTC instants and the Los Angeles zone show where the choice of
 * zone changes the day.
 */
#include "service/DayStrings.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velmora;

namespace {

QDateTime utc(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc());
}

} // namespace

class TestDayStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void utcDayAndParseDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("utcDay"); // invalid: nothing
        QTest::addColumn<QDate>("parseDay");
        const QDate march5(2026, 3, 5);
        QTest::newRow("plain") << QStringLiteral("2026-03-05") << march5 << march5;
        // Uncut, the last piece is "05T10:00:00Z", which is no integer, so parseDay is left with
        // two numbers and gives nothing.
        QTest::newRow("timestamp: only the first ten characters count")
            << QStringLiteral("2026-03-05T10:00:00Z") << march5 << QDate();
        QTest::newRow("one-digit parts") << QStringLiteral("2026-3-5") << march5 << march5;
        // The cut to ten characters leaves "2026--03-0": day 0 of March.
        QTest::newRow("doubled separators") << QStringLiteral("2026--03-05") << QDate(2026, 2, 28) << march5;
        QTest::newRow("month text") << QStringLiteral("2026-03") << QDate() << QDate();
        // The cut leaves "2026-x-03-", which holds only two numbers, while the whole text still
        // holds 2026, 3 and 5.
        QTest::newRow("a piece that is not a number is skipped")
            << QStringLiteral("2026-x-03-05") << QDate() << march5;
        QTest::newRow("empty") << QString() << QDate() << QDate();
        QTest::newRow("month 13 rolls into the next year") << QStringLiteral("2026-13-01") << QDate(2027, 1, 1) << QDate(2027, 1, 1);
        QTest::newRow("day 0 is the last of the month before") << QStringLiteral("2026-03-00") << QDate(2026, 2, 28) << QDate(2026, 2, 28);
        // The cut leaves "2026-03-99". March, April and May have 92 days together, so day 99 of
        // March is 7 June. parseDay sees the whole piece, drops it as no integer and has too few
        // numbers left.
        QTest::newRow("a number too long for 64 bits is not a number")
            << QStringLiteral("2026-03-99999999999999999999") << QDate(2026, 6, 7) << QDate();
    }
    void utcDayAndParseDay()
    {
        QFETCH(QString, text);
        QFETCH(QDate, utcDay);
        QFETCH(QDate, parseDay);
        const auto fromUtc = velmora::utcDay(text);
        // Presence is compared first, so the optional is only dereferenced when it holds a value.
        QCOMPARE(fromUtc.has_value(), utcDay.isValid());
        if (fromUtc)
            QCOMPARE(*fromUtc, QDateTime(utcDay, QTime(0, 0), QTimeZone::utc()));
        const auto zone = losAngelesTimeZone();
        const auto fromZone = velmora::parseDay(text, zone);
        QCOMPARE(fromZone.has_value(), parseDay.isValid());
        // QDateTime equality compares instants, so midnight of the right day in the wrong zone
        // would fail here.
        if (fromZone)
            QCOMPARE(*fromZone, QDateTime(parseDay, QTime(0, 0), zone));
    }

    void monthLabel_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("label");
        QTest::newRow("March") << QStringLiteral("2026-03") << QStringLiteral("Mar 2026");
        // A month number out of range is held to the nearest end of the year, unlike in the day
        // readers, where month 13 becomes January of the next year.
        QTest::newRow("13 is December") << QStringLiteral("2026-13") << QStringLiteral("Dec 2026");
        QTest::newRow("00 is January") << QStringLiteral("2026-00") << QStringLiteral("Jan 2026");
        QTest::newRow("unreadable is January") << QStringLiteral("2026-xx") << QStringLiteral("Jan 2026");
        // addDays gives "2026-02-01", whose first seven characters are the month text that
        // monthLabel takes.
        QTest::newRow("from a shifted day") << addDays(utc(2026, 1, 31), 1).left(7) << QStringLiteral("Feb 2026");
    }
    void monthLabel()
    {
        QFETCH(QString, month);
        QFETCH(QString, label);
        QCOMPARE(velmora::monthLabel(month), label);
    }

    void shiftDay_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("shifted");
        QTest::newRow("over a month end") << QStringLiteral("2026-02-27") << 2 << QStringLiteral("2026-03-01");
        QTest::newRow("into a leap day") << QStringLiteral("2024-02-28") << 1 << QStringLiteral("2024-02-29");
        QTest::newRow("back over a year end") << QStringLiteral("2026-01-02") << -4 << QStringLiteral("2025-12-29");
        // Text that names no day comes back unchanged, so the result alone does not tell a caller
        // that nothing was shifted.
        QTest::newRow("not a day") << QStringLiteral("soon") << 3 << QStringLiteral("soon");
        // US clocks go forward on 8 March 2026, so the shift spans a 23-hour day in such a zone
        // and must still land two calendar days on.
        QTest::newRow("over the spring clock change") << QStringLiteral("2026-03-07") << 2 << QStringLiteral("2026-03-09");
    }
    void shiftDay()
    {
        QFETCH(QString, day);
        QFETCH(int, by);
        QFETCH(QString, shifted);
        QCOMPARE(velmora::shiftDay(day, by), shifted);
    }

    void daysBetween()
    {
        // The result is positive when the day text lies after the instant and negative when it
        // lies before.
        QCOMPARE(velmora::daysBetween(u"2026-03-05", utc(2026, 3, 1)), std::optional<qint64>(4));
        QCOMPARE(velmora::daysBetween(u"2026-03-05", utc(2026, 3, 9)), std::optional<qint64>(-4));
        // Whole days only: from noon the day is 3.5 days away.
        QCOMPARE(velmora::daysBetween(u"2026-03-05", utc(2026, 3, 1, 12)), std::optional<qint64>(3));
        // Unreadable text gives an empty optional, which callers can tell from a distance of 0.
        QCOMPARE(velmora::daysBetween(u"March", utc(2026, 3, 1)), std::nullopt);
    }

    void formatDayDependsOnTheZone()
    {
        // 05:00 UTC on 5 March is still 4 March in Los Angeles.
        const auto instant = utc(2026, 3, 5, 5);
        QCOMPARE(formatDay(instant, QTimeZone::utc()), QStringLiteral("2026-03-05"));
        QCOMPARE(formatDay(instant, losAngelesTimeZone()), QStringLiteral("2026-03-04"));
        // In summer the gap is seven hours.
        QCOMPARE(formatDay(utc(2026, 7, 5, 7), losAngelesTimeZone()), QStringLiteral("2026-07-05"));
        // Local midnight is at 07:00 UTC in summer, so 06:00 UTC is still 23:00 on 4 July there.
        QCOMPARE(formatDay(utc(2026, 7, 5, 6), losAngelesTimeZone()), QStringLiteral("2026-07-04"));
        QCOMPARE(formatDay(QDateTime(QDate(12026, 1, 2), QTime(0, 0), QTimeZone::utc()), QTimeZone::utc()),
            QStringLiteral("12026-01-02"));
    }

    void dayStringPadsEveryField_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QDate(2026, 3, 5) << QStringLiteral("2026-03-05");
        QTest::newRow("two-digit fields") << QDate(1999, 12, 31) << QStringLiteral("1999-12-31");
        QTest::newRow("a short year is padded") << QDate(7, 1, 2) << QStringLiteral("0007-01-02");
        QTest::newRow("the last four-digit year") << QDate(9999, 12, 31) << QStringLiteral("9999-12-31");
        // This text has eleven characters, so it does not survive a reader that stops at ten: the
        // "year 10000" row below reads it back as 9999-12-31.
        QTest::newRow("a longer year is written whole") << QDate(10000, 1, 1) << QStringLiteral("10000-01-01");
        // The minus sign takes one of the four places, so -44 is padded to "-044" and not to
        // "-0044".
        QTest::newRow("a year before the common era") << QDate(-44, 3, 15) << QStringLiteral("-044-03-15");
        // An invalid QDate reports 0 for year, month and day, so it is written as zeros and not as
        // an empty text.
        QTest::newRow("no date") << QDate() << QStringLiteral("0000-00-00");
    }
    void dayStringPadsEveryField()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(dayString(date), text);
    }

    void addDaysFormatsInUtc()
    {
        // One day after 23:00 on 31 December is 23:00 on 1 January; formatted in a zone ahead of
        // UTC it could already read as 2 January.
        QCOMPARE(addDays(utc(2026, 12, 31, 23), 1), QStringLiteral("2027-01-01"));
        QCOMPARE(addDays(utc(2026, 3, 1), -1), QStringLiteral("2026-02-28"));
    }

    // The two readings every reader of a day text is built on. Strict wants "yyyy-MM-dd" naming a real day;
    // lenient takes the integers between "-", skips any other piece and lets the calendar compose what
    // they name; the month form also takes two numbers. None reads past ten characters.
    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("strict");
        QTest::addColumn<QDate>("lenient");
        QTest::addColumn<QDate>("dayOrMonth");
        const QDate none;
        const QDate march5(2025, 3, 5);
        QTest::newRow("day") << u"2025-03-05"_s << march5 << march5 << march5;
        QTest::newRow("the first day of the clock") << u"1970-01-01"_s << QDate(1970, 1, 1) << QDate(1970, 1, 1)
                                                    << QDate(1970, 1, 1);
        QTest::newRow("year 9999") << u"9999-12-31"_s << QDate(9999, 12, 31) << QDate(9999, 12, 31) << QDate(9999, 12, 31);
        // The cut to ten characters leaves "10000-01-0": day 0 of January.
        QTest::newRow("year 10000") << u"10000-01-01"_s << none << QDate(9999, 12, 31) << QDate(9999, 12, 31);
        // QDate has no year 0, so the lenient readers find no day to compose either.
        QTest::newRow("year 0") << u"0000-01-01"_s << none << none << none;
        QTest::newRow("time after the day") << u"2025-03-05T18:30:00Z"_s << march5 << march5 << march5;
        QTest::newRow("garbage after the day") << u"2025-03-05abc"_s << march5 << march5 << march5;
        QTest::newRow("space after the day") << u"2025-03-05 "_s << march5 << march5 << march5;
        // " 2025" is no integer, which leaves 3 and 0: month 0 of the year 3.
        QTest::newRow("space before the day") << u" 2025-03-05"_s << none << none << QDate(2, 12, 1);
        QTest::newRow("leap day") << u"2024-02-29"_s << QDate(2024, 2, 29) << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("leap day of a common year") << u"2023-02-29"_s << none << QDate(2023, 3, 1) << QDate(2023, 3, 1);
        QTest::newRow("day past the month") << u"2025-02-30"_s << none << QDate(2025, 3, 2) << QDate(2025, 3, 2);
        QTest::newRow("month 13") << u"2025-13-01"_s << none << QDate(2026, 1, 1) << QDate(2026, 1, 1);
        QTest::newRow("month zero") << u"2025-00-01"_s << none << QDate(2024, 12, 1) << QDate(2024, 12, 1);
        QTest::newRow("no leading zeros") << u"2024-1-5"_s << none << QDate(2024, 1, 5) << QDate(2024, 1, 5);
        // The cut leaves "2024-1-5T0", and "5T0" is no integer. Two numbers remain, enough for the
        // month form only, which gives the first of the month.
        QTest::newRow("no leading zeros before a time") << u"2024-1-5T08:00"_s << none << none << QDate(2024, 1, 1);
        QTest::newRow("doubled hyphens within ten characters") << u"2025--3--5"_s << none << march5 << march5;
        // The cut leaves "2025--03--", so the day is lost; the row above fits into ten characters
        // and keeps it.
        QTest::newRow("doubled hyphens cut at ten characters") << u"2025--03--05"_s << none << none << QDate(2025, 3, 1);
        QTest::newRow("month only") << u"2025-03"_s << none << none << QDate(2025, 3, 1);
        QTest::newRow("year only") << u"2025"_s << none << none << none;
        QTest::newRow("empty") << QString() << none << none << none;
        QTest::newRow("a word") << u"yesterday"_s << none << none << none;
        QTest::newRow("sign") << u"2025-+3-05"_s << none << march5 << march5;
        // Numbers count by their order among the integers found, not by their place in the text:
        // with "xx" gone, 5 moves up from day to month.
        QTest::newRow("a piece that is no number is skipped") << u"2025-xx-05"_s << none << none << QDate(2025, 5, 1);
        // The lenient day reading wants exactly three numbers, while the month form takes the
        // first three and ignores the fourth.
        QTest::newRow("four numbers") << u"1-2-3-4-56"_s << none << none << QDate(1, 2, 3);
        // Only ASCII digits make an integer, so the year is skipped and 3 and 5 are read as May of
        // the year 3.
        QTest::newRow("other digits") << u"\u0662\u0660\u0662\u0665-03-05"_s << none << none << QDate(3, 5, 1);
        QTest::newRow("full-width digits") << u"\uFF12\uFF10\uFF12\uFF15-03-05"_s << none << none << QDate(3, 5, 1);
        // The emoji takes two UTF-16 units in a QString, so the text is exactly ten long and the
        // cut does not split it.
        QTest::newRow("emoji in a field") << u"2025-03-\U0001F600"_s << none << none << QDate(2025, 3, 1);
    }
    void readings()
    {
        QFETCH(QString, text);
        QFETCH(QDate, strict);
        QFETCH(QDate, lenient);
        QFETCH(QDate, dayOrMonth);
        // A missing result becomes a null QDate, which compares equal to the null dates in the
        // table.
        QCOMPARE(readDayStrict(text).value_or(QDate()), strict);
        QCOMPARE(readDayLenient(text).value_or(QDate()), lenient);
        QCOMPARE(readDayOrMonthLenient(text).value_or(QDate()), dayOrMonth);
        // The calendar helpers read the same way.
        QCOMPARE(utcDay(text).value_or(QDateTime()), lenient.isValid() ? QDateTime(lenient, QTime(0, 0), QTimeZone::utc()) : QDateTime());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDayStrings)
#include "tst_DayStrings.moc"
