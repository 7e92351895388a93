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

// 00:00 UTC of the day in the first ten characters of the text.
std::optional<QDateTime> utcDay(QStringView text);
// Whole days from start to 00:00 UTC of the day (negative when the day is earlier).
std::optional<qint64> daysBetween(QStringView day, const QDateTime &start);
// The UTC day string of date shifted by days.
QString addDays(const QDateTime &date, qint64 days);
// "Mar 2026" for "2026-03"; an unreadable month counts as January.
QString monthLabel(QStringView month);
// 00:00 in the zone of the day named by the whole text.
std::optional<QDateTime> parseDay(QStringView text, const QTimeZone &zone);
// The day string of the date ("yyyy-MM-dd"; a year past four digits is written whole).
QString dayString(const QDate &date);
// The day string of the instant in the zone.
QString formatDay(const QDateTime &date, const QTimeZone &zone);
// The day string days later (earlier when negative); the text itself when it does not parse.
QString shiftDay(QStringView day, qint64 days);

QTimeZone losAngelesTimeZone();

// The two readers of a day text for display, both looking at its first ten characters only, so a time
// after the day ("2025-03-05T10:00:00Z") is ignored; neither rolls an impossible date over.
// Strict: exactly "yyyy-MM-dd" (ASCII digits) naming a real calendar day.
std::optional<QDate> readDayStrict(QStringView text);
// Lenient: three whole numbers between "-" ("2025-3-5", "2025--3--5"), no sign, no other characters
// in a field; the date must exist.
std::optional<QDate> readDayLenient(QStringView text);
// As lenient, and a month ("2025-03") reads as its first day.
std::optional<QDate> readDayOrMonthLenient(QStringView text);

} // namespace velmora
