/*
 * Reduces the customer records of one period window to sums, counts, a median and display labels.
 * The ChurnMath methods read the `range` held in the struct and change nothing, so they can be
 * called in any order. The free functions take their records as arguments, which lets other cards
 * apply the same arithmetic to other customer lists. Missing data shrinks a result or yields none.
 */
#include "pages/shared/paying/ChurnMath.h"

#include "design/TextFormat.h"

#include <QHash>

#include <algorithm>

namespace velmora::paying {

namespace {

double monthlySum(const std::vector<RevCustomer> &customers)
{
    double sum = 0;
    for (const RevCustomer &customer : customers)
        sum += customer.monthly.value_or(0.0);
    return sum;
}

} // namespace

double ChurnMath::lostMonthlyRevenue() const
{
    return monthlySum(range.churned);
}

double ChurnMath::newMonthlyRevenue() const
{
    return monthlySum(range.newCustomers);
}

qint64 ChurnMath::startedSubscriptionsCount() const
{
    return std::count_if(range.newCustomers.begin(), range.newCustomers.end(), [](const RevCustomer &c) {
        return c.subscription.value_or(true) && c.status != QLatin1String("one_time");
    });
}

std::optional<double> monthsPaid(const RevCustomer &customer)
{
    if (!customer.firstPaidOn || !customer.endedOn)
        return std::nullopt;
    const std::optional<QDateTime> first = parseDayString(*customer.firstPaidOn);
    const std::optional<QDateTime> ended = parseDayString(*customer.endedOn);
    if (!first || !ended)
        return std::nullopt;
    // The result keeps its sign, so an end before the first payment gives a negative number. 91
    // days are 7,862,400 seconds, which gives about 2.99.
    return double(first->secsTo(*ended)) / kSecondsPerMonth;
}

std::optional<double> ChurnMath::paidDurationMedian() const
{
    std::vector<double> months;
    for (const RevCustomer &customer : range.churned) {
        if (const std::optional<double> paid = monthsPaid(customer))
            months.push_back(*paid);
    }
    // Customers without two readable days were skipped above, so the median may rest on fewer
    // people than have churned, and is none when nobody is left.
    return lowerMedian(std::move(months));
}

std::optional<double> lowerMedian(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // The empty case has to return first, because size() - 1 is unsigned and would wrap. For 1, 2,
    // 5, 9 the index is 3 / 2 = 1, giving 2.
    return values[(values.size() - 1) / 2];
}

Tally tallyCustomers(const std::vector<RevCustomer> &customers, const std::function<QString(const RevCustomer &)> &labelOf)
{
    Tally tally;
    // Maps each label to its index in the tally. The indices hold only while entries are appended,
    // so the sort must wait until the loop is done.
    QHash<QString, std::size_t> slot;
    for (const RevCustomer &customer : customers) {
        const QString label = labelOf(customer);
        const auto found = slot.constFind(label);
        if (found != slot.constEnd()) {
            ++tally[*found].second;
        } else {
            slot.insert(label, tally.size());
            tally.emplace_back(label, 1);
        }
    }
    std::stable_sort(tally.begin(), tally.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return tally;
}

QString periodPhrase(OverviewPeriod period)
{
    if (period == OverviewPeriod::all)
        return QStringLiteral("since launch");
    return QStringLiteral("in the ") + overviewPeriodTitle(period).toLower();
}

QString foundThroughLabel(const RevCustomer &customer)
{
    static const QString links = QStringLiteral("Links and posts");
    static const QString unknown = QStringLiteral("Unknown");
    // A referrer decides the group before the source is looked at, even when the source says
    // "search".
    if (customer.referrer)
        return links;
    if (!customer.source)
        return unknown;
    const QString &source = *customer.source;
    if (source == QLatin1String("app_referrer") || source == QLatin1String("web_referrer"))
        return links;
    // foundThroughInsight compares against this exact text to keep its capitals, so both spellings
    // must change together.
    if (source == QLatin1String("search"))
        return QStringLiteral("App Store search");
    if (source == QLatin1String("browse"))
        return QStringLiteral("Browse and charts");
    return unknown;
}

} // namespace velmora::paying
