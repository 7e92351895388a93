#pragma once

#include "platform/Json.h"

#include <QString>

#include <optional>

namespace velmora {

// One paying-customer event of a period window: a trial began, a customer paid, renewed, switched,
// stopped or was refunded.
struct RevEvent
{
    QString type;
    QString date;
    QString kind;
    std::optional<QString> from;
    QString plan;
    QString country;
    std::optional<QString> source;
    std::optional<QString> referrer;
    std::optional<double> usd;
    std::optional<qint64> count;
    std::optional<qint64> payments;
    std::optional<QString> appId;

    static RevEvent fromJson(const JsonReader &in);
    friend bool operator==(const RevEvent &, const RevEvent &) = default;
};

} // namespace velmora
