/*
 * Turns numbers and days into display texts. The number formatters first answer a missing or
 * non-finite value with the dash, then take unsigned digits from localizedMagnitude and add the
 * sign themselves, because a value can round to zero. The day functions reduce instants to
 * zero-padded "yyyy-MM-dd" texts, whose text order is also date order, and relativePeriodLabel
 * relies on that for its comparisons.
 */
#include "store/TextFormats.h"

#include "service/DayStrings.h"

#include <array>
#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// Digits of |value| with up to maxDigits fraction digits (trailing zeros dropped), grouped and with
// the locale's separators. to_chars rounds the exact binary value, ties to even.
QString localizedMagnitude(double value, int maxDigits, const QLocale &locale)
{
    // The largest double has 309 integer digits; with the point and 17 fraction digits that makes
    // 327 characters, so the conversion fits and its error code needs no check.
    std::array<char, 400> buffer {};
    const int digits = std::clamp(maxDigits, 0, 17);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::fixed, digits);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    QString integer = text;
    QString fraction;
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0) {
        integer = text.left(dot);
        fraction = text.mid(dot + 1);
        // Trailing zeros go one by one: "1.50" keeps "5", while "3.00" ends with no fraction and
        // later gets no decimal point either.
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    QString grouped;
    const QString separator = (locale.numberOptions() & QLocale::OmitGroupSeparator) ? QString() : locale.groupSeparator();
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // Counts from the right: in "12346" three digits remain at index 2, so the separator goes
        // there, giving 12,346. The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += separator;
        grouped += integer.at(i);
    }
    if (!fraction.isEmpty())
        grouped += locale.decimalPoint() + fraction;
    // Shifts each ASCII digit by its distance from '0' onto the locale's own digits. A zero digit
    // of more than one UTF-16 unit cannot be shifted this way, so the ASCII digits stay.
    if (locale.zeroDigit() != QStringLiteral("0")) {
        const QString zero = locale.zeroDigit();
        QString native;
        for (QChar c : std::as_const(grouped))
            native += c.isDigit() && zero.size() == 1 ? QChar(zero.at(0).unicode() + (c.unicode() - u'0')) : c;
        grouped = native;
    }
    return grouped;
}

QString withSign(bool negative, const QString &magnitude, const QLocale &locale)
{
    return negative ? locale.negativeSign() + magnitude : magnitude;
}

} // namespace

QString rankGroupRawValue(RankGroup group)
{
    switch (group) {
    case RankGroup::Day:
        return QStringLiteral("day");
    case RankGroup::Week:
        return QStringLiteral("week");
    case RankGroup::Month:
        return QStringLiteral("month");
    }
    return {};
}

std::optional<RankGroup> rankGroupFromRawValue(QStringView raw)
{
    for (RankGroup group : { RankGroup::Day, RankGroup::Week, RankGroup::Month }) {
        if (raw == rankGroupRawValue(group))
            return group;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseUtcDayString(QStringView text)
{
    if (text.size() != 10)
        return std::nullopt;
    const std::optional<QDate> date = readDayStrict(text);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0), QTimeZone::utc());
}

std::optional<QString> dayStringInZone(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid() || !zone.isValid())
        return std::nullopt;
    const QDate local = date.toTimeZone(zone).date();
    if (!local.isValid())
        return std::nullopt;
    // The zero padding matters: without it "2024-9-01" would sort after "2024-10-01" in the text
    // comparisons below.
    return QString::asprintf("%04d-%02d-%02d", local.year(), local.month(), local.day());
}

QString utcDayString(const QDateTime &date)
{
    return dayStringInZone(date, QTimeZone::utc()).value_or(QString());
}

std::optional<QString> relativePeriodLabel(const QString &day, RankGroup group, const QDateTime &now,
                                           const QTimeZone &zone)
{
    if (day.size() < 10)
        return std::nullopt;
    const QString key = day.left(10);
    const auto today = dayStringInZone(now, zone);
    if (!today)
        return std::nullopt;
    switch (group) {
    case RankGroup::Day: {
        // A day after today also reads "Today": service days are UTC, which can already be one day
        // ahead of the zone.
        if (key >= *today)
            return QStringLiteral("Today");
        const QDateTime local = now.toTimeZone(zone);
        // Steps back one calendar day in local time rather than 24 hours, so a day made shorter or
        // longer by a clock change is still followed by the right yesterday.
        const auto yesterday = dayStringInZone(local.addDays(-1), zone);
        if (yesterday && key == *yesterday)
            return QStringLiteral("Yesterday");
        return std::nullopt;
    }
    case RankGroup::Week: {
        const auto start = parseUtcDayString(key);
        if (!start)
            return std::nullopt;
        // The key is taken as the first day of the week, and 604800 s are 7 days. A week starting
        // 2024-03-04 reads "This week" through 03-10 and "Last week" through 03-17, where the
        // 14-day limit below ends it.
        if (*today < utcDayString(start->addSecs(604800)))
            return QStringLiteral("This week");
        if (*today < utcDayString(start->addSecs(1209600)))
            return QStringLiteral("Last week");
        return std::nullopt;
    }
    case RankGroup::Month: {
        const QString month = key.left(7);
        if (month >= today->left(7))
            return QStringLiteral("This month");
        // addMonths falls back to the last day of a shorter month, so 31 March leads to the end of
        // February and no month is skipped.
        const auto previous = dayStringInZone(now.toTimeZone(zone).addMonths(-1), zone);
        if (previous && previous->left(7) == month)
            return QStringLiteral("Last month");
        return std::nullopt;
    }
    }
    return std::nullopt;
}

QString formatWholeNumber(std::optional<double> value, const QLocale &locale)
{
    // Values outside the 64-bit range or not finite are not counts; they read as missing.
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 9.2e18)
        return kMissingText;
    // Rounding first makes halves go away from zero; localizedMagnitude alone would take 2.5 to 2.
    // A value of -0.4 becomes negative zero, which is not below 0, so it shows no minus sign.
    const double rounded = std::round(*value);
    return withSign(rounded < 0, localizedMagnitude(rounded, 0, locale), locale);
}

QString formatPercent(std::optional<double> value, int maxDigits, const QLocale &locale)
{
    if (!value || !std::isfinite(*value))
        return kMissingText;
    const double percent = *value * 100.0;
    const QString magnitude = localizedMagnitude(percent, maxDigits, locale);
    // Drops the minus sign when the digits round to zero: -0.0004 with 1 digit is -0.04 percent,
    // whose magnitude reads "0", so the text is "0%" and not "-0%".
    const bool negative = percent < 0 && magnitude != localizedMagnitude(0.0, maxDigits, locale);
    return withSign(negative, magnitude, locale) + locale.percent();
}

QString formatDecimal(std::optional<double> value, int maxDigits, const QLocale &locale)
{
    if (!value || !std::isfinite(*value))
        return kMissingText;
    const QString magnitude = localizedMagnitude(*value, maxDigits, locale);
    // As in formatPercent, a value that rounds to zero loses its sign: -0.04 with 1 digit reads
    // "0".
    const bool negative = *value < 0 && magnitude != localizedMagnitude(0.0, maxDigits, locale);
    return withSign(negative, magnitude, locale);
}

QString formatSignedNumber(double value, int maxDigits, const QLocale &locale)
{
    if (!std::isfinite(value))
        return kMissingText;
    const QString magnitude = localizedMagnitude(value, maxDigits, locale);
    // Both signs here are fixed characters, not the locale's as in withSign.
    if (value > 0)
        return QLatin1Char('+') + magnitude;
    if (value < 0)
        return QStringLiteral("\u2212") + magnitude;
    return magnitude;
}

} // namespace velmora
