#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// The money side of a period as the service sends it under "money".
struct OverviewMoney
{
    // Earnings day by day: values[i] belongs to the day `from` plus i days.
    struct Daily
    {
        QString from;
        QList<double> values;
        static Daily fromJson(const JsonReader &in);
        friend bool operator==(const Daily &, const Daily &) = default;
    };

    QString from;
    QString to;
    double proceeds = 0;
    std::optional<double> before;
    std::optional<double> last30;
    double mrr = 0;
    qint64 paying = 0;
    qint64 inTrial = 0;
    std::optional<Daily> daily;

    static OverviewMoney fromJson(const JsonReader &in);
    friend bool operator==(const OverviewMoney &, const OverviewMoney &) = default;
};

// "$1,235" from 1,000 up (whole dollars, grouped), "$12.30" below; the minus sign follows the dollar
// sign. "–" for an amount that is not finite or too large for whole dollars.
QString formatDollars(double amount);

} // namespace velmora::overview
