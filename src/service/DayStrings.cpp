/*
 * Reads day and month texts into numbers or dates and writes dates back as day strings. The
 * lenient readers go through one tokenizer that picks out the integer pieces, and composeDay then
 * turns the numbers into a calendar date, carrying excess months and days. The strict reader
 * stands apart and checks fixed positions. Shifting works by parsing to a UTC midnight, adding
 * days and formatting again.
 */
#include "service/DayStrings.h"

#include <QStringTokenizer>

#include <array>
#include <limits>

namespace velmora {

namespace {

// A decimal integer with an optional sign and nothing else; overflow is not an integer.
std::optional<qint64> readInteger(QStringView piece)
{
    qsizetype i = 0;
    bool negative = false;
    if (!piece.isEmpty() && (piece[0] == u'+' || piece[0] == u'-')) {
        negative = piece[0] == u'-';
        i = 1;
    }
    // An empty piece or a lone sign has no digits and is not a number.
    if (i == piece.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tested before multiplying, so the product cannot overflow. With value 922337203685477580
        // a digit 7 still fits, while 8 lowers the limit to 922337203685477579 and is refused. The
        // magnitude never passes the qint64 maximum, so the negation below cannot overflow either.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The pieces between "-" that are integers: how many there are and the first three of them, read
// without a list, as pages read hundreds of days per model.
struct IntegerPieces
{
    std::array<qint64, 3> first {};
    qsizetype count = 0;
};

IntegerPieces integerPieces(QStringView text)
{
    IntegerPieces pieces;
    // The minus sign is the separator here, so no piece carries one and these numbers are never
    // negative; a leading "+" can still occur.
    for (const QStringView piece : qTokenize(text, u'-', Qt::SkipEmptyParts)) {
        if (const auto value = readInteger(piece)) {
            if (pieces.count < qsizetype(pieces.first.size()))
                pieces.first[std::size_t(pieces.count)] = *value;
            // Counts on past the three stored values, so that callers can tell exactly three
            // numbers from more.
            ++pieces.count;
        }
    }
    return pieces;
}

std::optional<DayNumbers> threeNumbers(QStringView text)
{
    const IntegerPieces pieces = integerPieces(text);
    if (pieces.count != 3)
        return std::nullopt;
    return DayNumbers { pieces.first[0], pieces.first[1], pieces.first[2] };
}

// Division rounded down, for a positive or negative dividend. C++ truncates toward zero, so -1 /
// 12 is 0 there; the correction makes it -1, which a month before January needs to reach the
// previous year.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

QString dayString(const QDate &date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Pages write hundreds of days per model; printf-style formatting costs several times this.
    if (year < 0 || year > 9999)
        return QString::asprintf("%04d-%02d-%02d", year, month, day);
    // Keeps the last decimal digit only: for 2026, year / 10 is 202 and gives "2".
    const auto digit = [](int value) { return char16_t(u'0' + value % 10); };
    const char16_t text[10] = { digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'-',
                                digit(month / 10), digit(month), u'-', digit(day / 10), digit(day) };
    // The array has no terminator, so the length must be passed. QChar is a single UTF-16 unit,
    // which is what allows the cast.
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

std::optional<QDateTime> utcDay(QStringView text)
{
    const auto date = readDayLenient(text);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0), QTimeZone::utc());
}

std::optional<qint64> daysBetween(QStringView day, const QDateTime &start)
{
    const auto date = utcDay(day);
    if (!date)
        return std::nullopt;
    // UTC has no daylight saving: whole days are whole multiples of 86,400 s, truncated toward zero.
    return start.secsTo(*date) / 86400;
}

QString addDays(const QDateTime &date, qint64 days)
{
    QDateTime shifted = date.toUTC().addDays(days);
    // A shift out of the range QDateTime can hold falls back to the unshifted UTC day.
    if (!shifted.isValid())
        shifted = date.toUTC();
    return dayString(shifted.date());
}

QString monthLabel(QStringView month)
{
    static const std::array<const char16_t *, 12> names = { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
    const auto number = readInteger(month.right(2)).value_or(1);
    // Keeps the index inside the table: month 13 shows as Dec and month 0 as Jan.
    const auto index = std::clamp<qint64>(number - 1, 0, 11);
    return QString::fromUtf16(names[size_t(index)]) + u' ' + month.left(4);
}

std::optional<QDateTime> parseDay(QStringView text, const QTimeZone &zone)
{
    // The whole text, not its first ten characters: "2026-x-03-05" is 5 March here.
    const auto numbers = threeNumbers(text);
    const auto date = numbers ? composeDay(*numbers) : std::nullopt;
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0), zone);
}

QString formatDay(const QDateTime &date, const QTimeZone &zone)
{
    return dayString(date.toTimeZone(zone).date());
}

QString shiftDay(QStringView day, qint64 days)
{
    // Parsing and formatting both use UTC, so no daylight-saving change can move the result to a
    // neighbouring day.
    const QTimeZone utc(QTimeZone::utc());
    const auto date = parseDay(day, utc);
    if (!date)
        return day.toString();
    return formatDay(date->addDays(days), utc);
}

QTimeZone losAngelesTimeZone()
{
    return QTimeZone(QByteArrayLiteral("America/Los_Angeles"));
}

std::optional<QDate> readDayStrict(QStringView text)
{
    const QStringView head = text.left(10);
    // The size test comes first, as the index accesses after it need all ten characters.
    if (head.size() != 10 || head[4] != u'-' || head[7] != u'-')
        return std::nullopt;
    // Digits are checked one by one because toInt alone would also accept a sign, as in "+3".
    for (const int i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
        if (head[i] < u'0' || head[i] > u'9')
            return std::nullopt;
    }
    const QDate date(head.left(4).toInt(), head.mid(5, 2).toInt(), head.mid(8, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<DayNumbers> readDayNumbers(QStringView text)
{
    return threeNumbers(text.left(10));
}

std::optional<DayNumbers> readDayParts(QStringView text)
{
    const auto numbers = readDayNumbers(text);
    if (!numbers || numbers->month < 1 || numbers->month > 12)
        return std::nullopt;
    return numbers;
}

std::optional<QDate> composeDay(const DayNumbers &numbers)
{
    // Limits the input so that the month and day arithmetic stays within 64 bits and the year fits
    // the int that QDate takes.
    constexpr qint64 bound = 1'000'000;
    const auto [year, month, day] = numbers;
    if (year < -bound || year > bound || month < -bound * 12 || month > bound * 12 || day < -bound * 400
        || day > bound * 400)
        return std::nullopt;
    const qint64 months = month - 1;
    // Month 13 gives months = 12, so one year is added and the month becomes 1. Month 0 gives
    // months = -1, so a year is taken off and the month becomes 12.
    const qint64 normalizedYear = year + floorDiv(months, 12);
    const int normalizedMonth = int(months - floorDiv(months, 12) * 12) + 1;
    const QDate first(int(normalizedYear), normalizedMonth, 1);
    if (!first.isValid())
        return std::nullopt;
    // Days are counted from the first of the month: for "2025-02-30", 29 days after 1 February is
    // 2 March.
    const QDate date = first.addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> readDayLenient(QStringView text)
{
    const auto numbers = readDayNumbers(text);
    return numbers ? composeDay(*numbers) : std::nullopt;
}

std::optional<QDate> readDayOrMonthLenient(QStringView text)
{
    const IntegerPieces pieces = integerPieces(text.left(10));
    if (pieces.count < 2)
        return std::nullopt;
    // The count decides whether the third slot was filled; with two numbers it still holds its
    // initial 0, which would mean the last day of the month before.
    return composeDay({ pieces.first[0], pieces.first[1], pieces.count > 2 ? pieces.first[2] : 1 });
}

} // namespace velmora
