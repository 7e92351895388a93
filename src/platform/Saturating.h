#pragma once

#include <cstdint>
#include <limits>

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

} // namespace velmora
