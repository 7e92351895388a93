/*
 * Turns rates, changes, counts and days into short display strings, and combines series of numbers
 * that may have gaps. Missing, non-finite or oversized input becomes nullopt or a dash, depending
 * on the function. Change texts are built in layers: the value is rounded, its sign becomes an
 * arrow, and its magnitude is formatted apart. The functions keep no state and read the default
 * locale when called, so text already made does not follow a later locale change.
 */
#include "design/TextFormat.h"

#include "service/DayStrings.h"

#include <QDate>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

const QString kSame = QStringLiteral("Same");

// 2^63 is exactly representable; anything at or beyond it would overflow the conversion.
constexpr double kInt64Bound = 9223372036854775808.0;

// Knows no neutral case: callers deal with zero before asking for an arrow.
QString arrowFor(bool rising)
{
    return rising ? text::up : text::down;
}

// Needed by changeText, whose line ends in a space when the suffix is empty.
QString stripBlanks(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(s.at(begin)))
        ++begin;
    while (end > begin && blank(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

// Works modulo 2^64: -5 converts to 2^64 - 5, and subtracting that from 0 gives 5.
std::uint64_t magnitude(std::int64_t value)
{
    // Negating INT64_MIN is undefined; the unsigned form is not.
    return value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
}

QString groupedMagnitude(std::uint64_t value)
{
    return QLocale().toString(static_cast<qulonglong>(value));
}

} // namespace

QString plainIntegerText(std::int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

QString groupedIntegerText(std::int64_t value)
{
    return QLocale().toString(static_cast<qlonglong>(value));
}

std::optional<std::int64_t> roundedWhole(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::round(value);
    // Tested after rounding, as that is the value converted. The bounds differ because -2^63 fits
    // in 64 bits and 2^63 does not.
    if (r >= kInt64Bound || r < -kInt64Bound)
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::optional<QString> localeDecimalText(double value, int minDigits, int maxDigits)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // to_chars rounds the exact binary value; ties (0.125) go to even like the platform formatter.
    char buffer[400];
    // The largest double has 309 whole digits, so the buffer leaves room for a sign, a point and
    // 89 decimals; asking for more can end in the error branch. to_chars ignores the locale, which
    // is why separators are added below.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, maxDigits);
    if (ec != std::errc())
        return std::nullopt;
    std::string digits(buffer, end);
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    std::string whole = digits;
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        fraction = digits.substr(dot + 1);
    }
    // With 1 to 2 digits, "0.50" becomes "0.5", while "3.00" stops at "3.0".
    while (int(fraction.size()) > minDigits && fraction.back() == '0')
        fraction.pop_back();

    const QLocale locale;
    QString out;
    if (negative)
        out += locale.negativeSign();
    const QString group = (locale.numberOptions() & QLocale::OmitGroupSeparator) ? QString() : locale.groupSeparator();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 is split before
        // the 2 and the 5. The test on i keeps 123 from starting with one.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += group;
        out += QLatin1Char(whole[i]);
    }
    if (!fraction.empty()) {
        out += locale.decimalPoint();
        out += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    }
    return out;
}

QString wholeNumberText(double value)
{
    const std::optional<std::int64_t> whole = roundedWhole(value);
    return whole ? groupedIntegerText(*whole) : text::dash;
}

QString percentText(std::optional<double> fraction)
{
    if (!fraction || !std::isfinite(*fraction))
        return text::dash;
    const double p = *fraction * 100.0;
    if (p == 0.0)
        return QStringLiteral("0%");
    // Larger shares get fewer digits: 0.1234 prints as 12%, 0.0512 as 5.1% and 0.00456 as 0.46%,
    // with the locale's decimal sign.
    if (p >= 10.0) {
        const std::optional<std::int64_t> whole = roundedWhole(p);
        return whole ? plainIntegerText(*whole) + QLatin1Char('%') : text::dash;
    }
    const std::optional<QString> decimal = p < 1.0 ? localeDecimalText(p, 1, 2) : localeDecimalText(p, 1, 1);
    return decimal ? *decimal + QLatin1Char('%') : text::dash;
}

std::optional<ChangeResult> pointChangeText(std::optional<double> compared, std::optional<double> reference)
{
    if (!compared || !reference || !std::isfinite(*compared) || !std::isfinite(*reference))
        return std::nullopt;
    // Both inputs are fractions, so 0.12 against 0.10 is a change of 2 points, not of 20 percent.
    const double diff = (*compared - *reference) * 100.0;
    const double m = std::fabs(diff);
    // Two finite inputs can still overflow when subtracted or scaled.
    if (!std::isfinite(m))
        return std::nullopt;
    // Smaller differences would print as 0.0 beside an arrow, so they count as no change.
    if (m < 0.05)
        return ChangeResult{kSame, std::nullopt};
    QString number;
    if (m >= 10.0) {
        const std::optional<std::int64_t> whole = roundedWhole(m);
        if (!whole)
            return std::nullopt;
        number = groupedIntegerText(*whole);
    } else {
        number = localeDecimalText(m, 1, 1).value_or(text::dash);
    }
    const bool singular = number == QLatin1String("1") || number == QLatin1String("1.0");
    const QString unit = singular ? QStringLiteral("pt") : QStringLiteral("pts");
    return ChangeResult{arrowFor(diff > 0) + QLatin1Char(' ') + number + QLatin1Char(' ') + unit, diff > 0};
}

QString percentMagnitudeText(std::int64_t percent)
{
    const std::uint64_t m = magnitude(percent);
    if (m <= 999)
        return QString::number(static_cast<qulonglong>(m)) + QLatin1Char('%');
    // A rise comes on top of the original amount, hence the added 1: up 1000 percent is 11 times
    // as much and prints as 11x.
    const std::optional<std::int64_t> multiplier = roundedWhole(double(m) / 100.0 + 1.0);
    return multiplier ? groupedIntegerText(*multiplier) + QLatin1Char('x') : text::dash;
}

std::optional<QString> percentChangeText(std::optional<std::int64_t> percent)
{
    if (!percent || *percent == 0)
        return std::nullopt;
    return arrowFor(*percent > 0) + QLatin1Char(' ') + percentMagnitudeText(*percent);
}

std::optional<ChangeResult> changeText(std::optional<double> fraction, const QString &suffix, bool upIsGood)
{
    if (!fraction || !std::isfinite(*fraction))
        return std::nullopt;
    // Rounding comes before the sign is looked at, so a change of 0.004 (0.4 percent) is reported
    // as the same, without an arrow.
    const std::optional<std::int64_t> pct = roundedWhole(*fraction * 100.0);
    if (!pct)
        return std::nullopt;
    if (*pct != 0) {
        const QString line = arrowFor(*pct > 0) + QLatin1Char(' ') + percentMagnitudeText(*pct) + QLatin1Char(' ') + suffix;
        // The tone depends on upIsGood, the arrow does not: a fall in something better kept low
        // points down and is good.
        return ChangeResult{stripBlanks(line), upIsGood ? *pct > 0 : *pct < 0};
    }
    if (suffix.isEmpty())
        return ChangeResult{kSame, std::nullopt};
    QString rest = suffix;
    // "vs last week" thus reads "Same as last week".
    rest.remove(QStringLiteral("vs "));
    return ChangeResult{QStringLiteral("Same as ") + rest, std::nullopt};
}

// Unlike changeText, this keeps the suffix as given even for zero: "vs last week" yields "Same vs
// last week".
ChangeResult countChangeText(std::int64_t difference, const QString &suffix, bool upIsGood)
{
    const QString tail = suffix.isEmpty() ? QString() : QLatin1Char(' ') + suffix;
    if (difference == 0)
        return ChangeResult{kSame + tail, std::nullopt};
    return ChangeResult{arrowFor(difference > 0) + QLatin1Char(' ') + groupedMagnitude(magnitude(difference)) + tail,
                        upIsGood ? difference > 0 : difference < 0};
}

// Only the plus has to be added, since negative numbers bring their own minus; zero stays bare.
QString signedCountText(std::int64_t value)
{
    return value > 0 ? QLatin1Char('+') + plainIntegerText(value) : plainIntegerText(value);
}

// Positive means up, so pass the places gained, not the new rank minus the old.
std::optional<QString> rankMoveText(std::int64_t places)
{
    if (places == 0)
        return std::nullopt;
    return arrowFor(places > 0) + QLatin1Char(' ') + QString::number(static_cast<qulonglong>(magnitude(places)));
}

std::optional<QDateTime> parseDayString(QStringView day)
{
    const std::optional<QDate> date = readDayOrMonthLenient(day);
    if (!date)
        return std::nullopt;
    // Where a clock change skips midnight, this is the first moment that exists on that day.
    return date->startOfDay();
}

bool isWithinDays(const std::optional<QString> &day, int days, const QDateTime &now)
{
    if (!day)
        return false;
    const std::optional<QDate> date = readDayStrict(*day);
    if (!date)
        return false;
    const qint64 elapsed = QDateTime(*date, QTime(0, 0), QTimeZone::utc()).secsTo(now);
    // With days = 1 the limit is 172800 seconds: a day stays fresh for 48 hours from its UTC
    // midnight and not at the 48th itself. A day still to come gives a negative elapsed time and
    // counts as fresh.
    return elapsed < (qint64(days) + 1) * 86400;
}

bool isWithinDays(const std::optional<QString> &day, int days)
{
    return isWithinDays(day, days, QDateTime::currentDateTimeUtc());
}

// Gaps are skipped, but when no value is present the result is nullopt, which keeps "no data"
// apart from a sum of 0.
std::optional<double> sumPresent(const std::vector<std::optional<double>> &values)
{
    std::optional<double> sum;
    for (const std::optional<double> &v : values) {
        if (v)
            sum = sum.value_or(0.0) + *v;
    }
    return sum;
}

std::optional<double> sumIfComplete(const std::vector<std::optional<double>> &values)
{
    // Without this an empty list would pass as complete, with a sum of 0.
    if (values.empty())
        return std::nullopt;
    double sum = 0.0;
    for (const std::optional<double> &v : values) {
        if (!v)
            return std::nullopt;
        sum += *v;
    }
    return sum;
}

// Series are lined up at their last elements, so they must all end at the same point in time. For
// example, 1, 2, 3 and 10, 20 give 1, 12, 23. A slot where no series has a value stays empty.
std::vector<std::optional<double>> sumAligned(const std::vector<std::vector<std::optional<double>>> &series)
{
    std::size_t n = 0;
    for (const auto &s : series)
        n = std::max(n, s.size());
    std::vector<std::optional<double>> result(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto &s : series) {
            const std::size_t offset = n - s.size();
            // A shorter series has not begun yet; this also keeps the unsigned index from
            // wrapping.
            if (i < offset)
                continue;
            if (const std::optional<double> &v = s[i - offset])
                result[i] = result[i].value_or(0.0) + *v;
        }
    }
    return result;
}

std::optional<double> weightedMean(const std::vector<std::pair<std::optional<double>, double>> &pairs)
{
    double weighted = 0.0;
    double total = 0.0;
    bool any = false;
    for (const auto &[value, weight] : pairs) {
        // Written as a negation so that a NaN weight is dropped along with zero and negative ones.
        // A missing value takes its weight with it: 0.5 at weight 1, a gap at 9 and 0.2 at 2 give
        // 0.9 / 3 = 0.3.
        if (!value || !(weight > 0.0))
            continue;
        weighted += *value * weight;
        total += weight;
        any = true;
    }
    if (!any || !(total > 0.0))
        return std::nullopt;
    return weighted / total;
}

} // namespace velmora
