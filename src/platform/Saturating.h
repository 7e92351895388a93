#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace velmora {

// Arithmetic on the service's 64-bit counts that stops at the ends instead of wrapping: counts arrive
// unchecked, and a wrapped sum would read as a plausible wrong number.

inline std::int64_t saturatedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

inline std::int64_t saturatedDifference(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return difference;
}

// −INT64_MIN does not exist; it reads as INT64_MAX.
inline std::int64_t saturatedNegation(std::int64_t value)
{
    return saturatedDifference(0, value);
}

inline std::int64_t saturatedMagnitude(std::int64_t value)
{
    return value < 0 ? saturatedNegation(value) : value;
}

// A double as a whole 64-bit count, its fraction dropped toward zero; none when it is not a number or
// lies outside [-2^63, 2^63) (1e400 arrives as infinity), where the conversion itself is undefined.
inline std::optional<std::int64_t> truncatedInt64(double value)
{
    const double whole = std::trunc(value);
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// The same, stopping at the ends instead: a figure too large for a count reads as the largest one.
// Not a number has no side to stop at and reads as none.
inline std::optional<std::int64_t> saturatedInt64(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

} // namespace velmora
