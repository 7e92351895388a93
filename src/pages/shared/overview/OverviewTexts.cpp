#include "pages/shared/overview/OverviewTexts.h"

#include "design/TextFormat.h"
#include "service/DayStrings.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::overview {

namespace {

const QString kNoneYet = QStringLiteral("None yet");

// A number too large for a whole 64-bit value, or not finite, has no text of its own; the service
// sends finite values, so a dash only keeps odd input from showing nonsense.
std::optional<QString> groupedWhole(double value)
{
    const auto whole = roundedWhole(value);
    return whole ? std::optional<QString>(groupedIntegerText(*whole)) : std::nullopt;
}

// The number, then a fixed suffix; a dash alone when the number has no text.
QString withSuffix(const std::optional<QString> &number, QLatin1String suffix)
{
    return number ? *number + suffix : text::dash;
}

} // namespace

QString formatCompactCount(double value)
{
    if (!std::isfinite(value))
        return text::dash;
    // The band is chosen by the value itself: 9,999.5 is below 10,000 and reads "10,000", not "10k".
    if (value < 10000)
        return groupedWhole(value).value_or(text::dash);
    const double thousands = value / 1000.0;
    if (value < 100000)
        return withSuffix(localeDecimalText(thousands, 0, 1), QLatin1String("k"));
    return withSuffix(groupedWhole(thousands), QLatin1String("k"));
}

QString formatStepRate(const QString &unit, std::optional<double> rate)
{
    if (!rate)
        return kNoneYet;
    const double r = *rate;
    if (!std::isfinite(r) && unit != QLatin1String("oneIn"))
        return text::dash;
    if (unit == QLatin1String("count")) {
        const auto number = groupedWhole(r);
        return number ? QLatin1Char('~') + *number : text::dash;
    }
    if (unit == QLatin1String("per1000")) {
        const double v = r * 1000.0;
        return withSuffix(v >= 10 ? groupedWhole(v) : localeDecimalText(v, 1, 1), QLatin1String(" per 1,000"));
    }
    if (unit == QLatin1String("oneIn")) {
        if (!(r > 1e-9))
            return kNoneYet;
        const auto n = roundedWhole(1.0 / r);
        if (!n)
            return text::dash;
        return QStringLiteral("1 in ") + groupedIntegerText(std::max<std::int64_t>(*n, 1));
    }
    const double v = r * 100.0;
    if (v >= 10) {
        const auto whole = roundedWhole(v);
        return withSuffix(whole ? std::optional<QString>(plainIntegerText(*whole)) : std::nullopt, QLatin1String("%"));
    }
    return withSuffix(localeDecimalText(v, 1, 1), QLatin1String("%"));
}

std::optional<DayParts> dayParts(const std::optional<QString> &day)
{
    if (!day || day->size() < 10)
        return std::nullopt;
    const std::optional<DayNumbers> parts = readDayParts(*day);
    if (!parts)
        return std::nullopt;
    // Three pieces in ten characters leave at most eight digits to any one of them.
    return DayParts { int(parts->year), int(parts->month), int(parts->day) };
}

QString monthAbbreviation(int month)
{
    static const std::array<const char *, 12> months { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return QLatin1String(months.at(std::size_t(std::clamp(month, 1, 12) - 1)));
}

} // namespace velmora::overview
