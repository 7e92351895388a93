/*
 * Turns the payload's figures into the period and the short texts that the ratings cards share.
 * Absent values and numbers that cannot be formatted become a dash, so callers can join the
 * results into sentences without checking them.
 */
#include "pages/ratings/RatingsTexts.h"

#include "design/TextFormat.h"
#include "service/CountryFlag.h"
#include "store/TextFormats.h"

#include <algorithm>
#include <cmath>

namespace velmora::ratings {

PeriodRange periodRangeOf(const Payload &payload)
{
    if (payload.range)
        return *payload.range;
    PeriodRange range;
    range.period = QStringLiteral("month");
    range.bucket = QStringLiteral("week");
    range.added = payload.added30;
    range.downloads = payload.downloads90;
    range.per1kDownloads = payload.per1kDownloads;
    range.points = payload.weeks;
    for (const RatingsCountryRating &country : payload.countries)
        range.countries.push_back(RatingsCountryAdd{country.country, country.count, country.average});
    return range;
}

QString ratingsAverageText(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return text::dash;
    // Wholeness is judged on the unrounded value, so 4 gives "4.0" but 3.999 gives "4.00".
    const int digits = std::trunc(*value) == *value ? 1 : 2;
    return localeDecimalText(*value, digits, digits).value_or(text::dash);
}

QString starsAverageText(std::optional<double> value)
{
    if (!value)
        return text::dash;
    const std::optional<QString> number = localeDecimalText(*value, 0, 1);
    return number ? *number + QStringLiteral("★") : text::dash;
}

QString ratingsCountryName(const QString &code)
{
    return regionName(code);
}

QString ratingsPeriodPhrase(OverviewPeriod period)
{
    if (period == OverviewPeriod::all)
        return QStringLiteral("so far");
    // The title is lower-cased because it lands in the middle of a sentence; the whole history has
    // its own words above as it would not fit this pattern.
    return QStringLiteral("in the ") + overviewPeriodTitle(period).toLower();
}

QString ratingsCountText(std::optional<std::int64_t> value)
{
    return value ? groupedIntegerText(*value) : text::dash;
}

int filledStars(double value)
{
    if (!std::isfinite(value))
        return 0;
    const std::optional<std::int64_t> whole = roundedWhole(value);
    // Clamping happens on the 64-bit value, before the cast, so a huge average cannot overflow
    // int.
    return whole ? int(std::clamp<std::int64_t>(*whole, 0, 5)) : 0;
}

} // namespace velmora::ratings
