/*
 * Reads the money figures and their daily series from JSON and turns amounts into dollar text.
 * Input that is not an object yields a default value with zero figures and empty optionals.
 */
#include "pages/shared/overview/OverviewMoney.h"

#include "design/TextFormat.h"

#include <cmath>

namespace velmora::overview {

OverviewMoney::Daily OverviewMoney::Daily::fromJson(const JsonReader &in)
{
    Daily daily;
    if (!in.expectObject())
        return daily;
    daily.from = in["from"].required<QString>();
    daily.values = in["values"].required<QList<double>>();
    return daily;
}

OverviewMoney OverviewMoney::fromJson(const JsonReader &in)
{
    OverviewMoney money;
    if (!in.expectObject())
        return money;
    money.from = in["from"].required<QString>();
    money.to = in["to"].required<QString>();
    money.proceeds = in["proceeds"].required<double>();
    // The earlier figures and the daily series may be absent; as optionals they stay distinct from
    // a real zero.
    money.before = in["before"].optional<double>();
    money.last30 = in["last30"].optional<double>();
    money.mrr = in["mrr"].required<double>();
    money.paying = in["paying"].required<qint64>();
    money.inTrial = in["inTrial"].required<qint64>();
    money.daily = in["daily"].optional<Daily>();
    return money;
}

QString formatDollars(double amount)
{
    if (!std::isfinite(amount))
        return text::dash;
    const QString dollar = QStringLiteral("$");
    // The magnitude decides, so -1500 is shown in whole dollars too. When no whole number can be
    // had, the dash stands alone without a dollar sign.
    if (std::fabs(amount) >= 1000) {
        const auto whole = roundedWhole(amount);
        return whole ? dollar + groupedIntegerText(*whole) : text::dash;
    }
    return dollar + localeDecimalText(amount, 2, 2).value_or(text::dash);
}

} // namespace velmora::overview
