/*
 * Reads the service's day texts and writes them as labels, or finds the day between two of them.
 * Each function starts from rankDayParts, except the month lookup, and a text that can't be read
 * is handed back instead of raising an error. Labels work on the bare numbers, while the midpoint
 * needs real calendar dates.
 */
#include "pages/rankings/RankDays.h"

#include "service/DayStrings.h"

#include <QDate>

#include <array>
#include <utility>

namespace velmora::rankings {

std::optional<RankDayParts> rankDayParts(const QString &text)
{
    const std::optional<DayNumbers> numbers = readDayParts(text);
    // The numbers are range-checked before the casts, since a value too large for int would
    // otherwise be changed silently into another year or day.
    if (!numbers || !std::in_range<int>(numbers->year)
        || !std::in_range<int>(numbers->day))
        return std::nullopt;
    return RankDayParts { int(numbers->year), int(numbers->month), int(numbers->day) };
}

QString monthAbbreviation(int month)
{
    static const std::array<const char *, 12> names { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // Guards the array index below; any other month gives an empty string.
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[size_t(month - 1)]);
}

QString rankDayLabel(const QString &day)
{
    const std::optional<RankDayParts> parts = rankDayParts(day);
    if (!parts)
        return day;
    return monthAbbreviation(parts->month) + QLatin1Char(' ') + QString::number(parts->day);
}

QString dayLabelWithYear(const QString &day)
{
    const std::optional<RankDayParts> parts = rankDayParts(day);
    if (!parts)
        return day;
    return rankDayLabel(day) + QStringLiteral(", ") + QString::number(parts->year);
}

QString midpointDay(const QString &first, const QString &second)
{
    const std::optional<RankDayParts> a = rankDayParts(first);
    const std::optional<RankDayParts> b = rankDayParts(second);
    if (!a || !b)
        return second;
    const std::optional<QDate> from = composeDay({ a->year, a->month, a->day });
    const std::optional<QDate> to = composeDay({ b->year, b->month, b->day });
    if (!from || !to)
        return second;
    // Integer division drops the fraction toward zero, in either direction: March 1 to March 8 is
    // 7 days, so 3 are added and the result is March 4; March 8 back to March 1 gives March 5.
    const QDate middle = from->addDays(from->daysTo(*to) / 2);
    if (!middle.isValid())
        return second;
    // Zero padding keeps the result in the fixed-width form, whatever form the inputs had.
    return QString::asprintf("%04d-%02d-%02d", middle.year(), middle.month(), middle.day());
}

} // namespace velmora::rankings
