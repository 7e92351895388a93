#pragma once

#include "design/AppIdentity.h" // shortAppName: the short form of an app name, shared with the design kit

#include <QString>

#include <array>
#include <optional>

namespace velmora::overview {

// The house texts of the service's counts, step rates and days. Numbers follow the current locale;
// the suffixes and month names do not. Whole numbers are rounded half away from zero, fraction digits
// half to even.

// 12,345 -> "12.3k"; 1,234,567 -> "1,235k"; below 10,000 (negatives too) the grouped whole number.
QString formatCompactCount(double value);

// A funnel step's rate in the unit the service names: "count" -> "~1,234", "per1000" -> "4.2 per 1,000",
// "oneIn" -> "1 in 250", anything else a percentage. No rate reads "None yet".
QString formatStepRate(const QString &unit, std::optional<double> rate);

struct DayParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const DayParts &, const DayParts &) = default;
};

// Year, month and day of the first ten characters of a service day ("2025-03-07..."). Only the month
// is checked (1 to 12): the service's day texts are labels, not dates to validate.
std::optional<DayParts> dayParts(const std::optional<QString> &day);

// "Jan" … "Dec" whatever the locale; months outside 1 to 12 are clamped.
QString monthAbbreviation(int month);

} // namespace velmora::overview
