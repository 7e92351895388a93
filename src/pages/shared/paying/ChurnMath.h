#pragma once

#include "pages/shared/paying/RevenueData.h"
#include "store/OverviewPeriod.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The arithmetic of one period window that the revenue, churn and customer-mix cards share.
namespace velmora::paying {

// Seconds of an average month (30.44 days).
inline constexpr double kSecondsPerMonth = 2'630'016.0;

struct ChurnMath
{
    RevRange range;
    RevenueData::Recurring recurring;

    // Monthly worth of the customers who stopped (or started); a customer without one adds 0.
    double lostMonthlyRevenue() const;
    double newMonthlyRevenue() const;
    // New customers that took a subscription: not one-time buyers, subscription flag true or absent.
    qint64 startedSubscriptionsCount() const;
    // How many months the customers who stopped had paid: the lower median.
    std::optional<double> paidDurationMedian() const;
};

// Months from the first payment to the end, unrounded; none when either day is missing or unreadable.
std::optional<double> monthsPaid(const RevCustomer &customer);

// The element at (n − 1) / 2 of the sorted values: the lower of the two middle ones for an even count.
std::optional<double> lowerMedian(std::vector<double> values);

using Tally = std::vector<std::pair<QString, qint64>>;
// One (label, count) per distinct label, most first; equal counts in the order the labels first occur.
Tally tallyCustomers(const std::vector<RevCustomer> &customers, const std::function<QString(const RevCustomer &)> &labelOf);

// "since launch", or "in the last 30 days" and the like.
QString periodPhrase(OverviewPeriod period);
// The broad group a customer came through: links and posts, search, browse or unknown.
QString foundThroughLabel(const RevCustomer &customer);

} // namespace velmora::paying
