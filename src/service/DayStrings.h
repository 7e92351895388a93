#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// Days travel as "yyyy-MM-dd" and months as "yyyy-MM". These helpers read and write them with the
// Gregorian calendar in a stated time zone, so one day string means the same day everywhere.
// Numbers outside the usual ranges are composed leniently (month 13 is January of the next year,
// day 0 the last day of the month before). None of them fails.
namespace velmora {

// 00:00 UTC of the day readDayLenient reads.
std::optional<QDateTime> utcDay(QStringView text);
// Whole days from start to 00:00 UTC of the day (negative when the day is earlier).
std::optional<qint64> daysBetween(QStringView day, const QDateTime &start);
// The UTC day string of date shifted by days.
QString addDays(const QDateTime &date, qint64 days);
// "Mar 2026" for "2026-03"; an unreadable month counts as January.
QString monthLabel(QStringView month);
// 00:00 in the zone of the day the lenient numbers of the whole text name (no cut to ten characters).
std::optional<QDateTime> parseDay(QStringView text, const QTimeZone &zone);
// The day string of the date ("yyyy-MM-dd"; a year past four digits is written whole).
QString dayString(const QDate &date);
// The day string of the instant in the zone.
QString formatDay(const QDateTime &date, const QTimeZone &zone);
// The day string days later (earlier when negative); the text itself when it does not parse.
QString shiftDay(QStringView day, qint64 days);

QTimeZone losAngelesTimeZone();

// The two readings of a day text that every other reader is built on. Both look at its first ten
// characters only, so a time after the day ("2025-03-05T10:00:00Z") is ignored.
// Strict: exactly "yyyy-MM-dd" (ASCII digits) naming a real calendar day.
std::optional<QDate> readDayStrict(QStringView text);

// Lenient: the pieces between "-" (empty ones dropped) that are decimal integers (an optional sign,
// ASCII digits, 64 bits) are the numbers, in order; any other piece is skipped. Exactly three numbers
// are a year, a month and a day, taken as they are ("2025-3-5", "2025--3--5", "2025-02-30").
struct DayNumbers
{
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
};
std::optional<DayNumbers> readDayNumbers(QStringView text);
// Parts without a calendar: the lenient numbers when the month lies in 1 to 12; the year and the day
// are taken as sent ("2025-02-30" is day 30 of February, "2025--03-07" day 0 of March).
std::optional<DayNumbers> readDayParts(QStringView text);
// The date the calendar composes of the numbers: a day or month past its range runs on ("2025-02-30" is
// 2 March, month 13 January of the next year); nothing only outside the calendar's range.
std::optional<QDate> composeDay(const DayNumbers &numbers);
// composeDay of readDayNumbers.
std::optional<QDate> readDayLenient(QStringView text);
// As lenient, and two numbers ("2025-03") read as the first day of that month; of more than three
// numbers the first three count.
std::optional<QDate> readDayOrMonthLenient(QStringView text);

} // namespace velmora
