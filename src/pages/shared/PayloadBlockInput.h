#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The usual input of a block drawn from a page's payload: which copy of the payload (a count the page
// moves on with every payload that differs from the last), the period, and the app filter and metric
// when the block follows them.
struct PayloadBlockInput
{
    quint64 revision = 0;
    QString period;
    std::optional<QString> filter;
    QString metric;
    friend bool operator==(const PayloadBlockInput &, const PayloadBlockInput &) = default;
};

} // namespace velmora
