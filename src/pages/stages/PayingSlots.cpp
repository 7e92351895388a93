/*
 * Supplies the two subscriber sections of the paying stage and the data they show. The makers
 * reuse or create a section widget, while the other functions walk the page's app ids, look each
 * up in the revenue table and gather its mix, customers or range. Two checks then tell whether a
 * merged result has anything to show.
 */
#include "pages/stages/PayingSlots.h"

#include "design/RankSummaries.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/PayingTimelineSection.h"
#include "platform/Saturating.h"

namespace velmora::stages {

PayingSlots payingSlots()
{
    PayingSlots makers;
    makers.customerMix = [](QWidget *kept, const PayingMixInput &input) -> QWidget * {
        // The cast gives null both for no kept widget and for one of another type; either way a
        // new section is made, without a parent.
        auto *section = qobject_cast<paying::CustomerMixSection *>(kept);
        if (!section)
            section = new paying::CustomerMixSection;
        section->setInput(input);
        return section;
    };
    makers.timeline = [](QWidget *kept, const PayingTimelineInput &input) -> QWidget * {
        if (auto *section = qobject_cast<paying::PayingTimelineSection *>(kept)) {
            section->setInput(input);
            return section;
        }
        return new paying::PayingTimelineSection(input);
    };
    return makers;
}

std::optional<RevMix> payingMix(const QStringList &appIds, const QHash<QString, RevenueData> &revenue)
{
    std::vector<std::pair<QString, RevMix>> pairs;
    // Walks the ids, not the hash, because QHash has no dependable order.
    for (const QString &id : appIds) {
        const auto found = revenue.constFind(id);
        if (found != revenue.cend())
            pairs.emplace_back(id, found->mix ? *found->mix : RevMix::fromCustomers(*found));
    }
    return RevMix::merged(pairs);
}

std::vector<RevCustomer> payingCustomers(const QStringList &appIds, const QHash<QString, RevenueData> &revenue)
{
    std::vector<RevCustomer> customers;
    for (const QString &id : appIds) {
        const auto found = revenue.constFind(id);
        // Lists are joined as they are, so a customer present under two apps appears twice.
        if (found != revenue.cend())
            customers.insert(customers.end(), found->customers.cbegin(), found->customers.cend());
    }
    return customers;
}

std::optional<RevRange> payingRange(const QStringList &appIds, const QHash<QString, RevenueData> &revenue)
{
    std::vector<std::pair<QString, RevRange>> pairs;
    for (const QString &id : appIds) {
        const auto found = revenue.constFind(id);
        if (found != revenue.cend() && found->range)
            pairs.emplace_back(id, *found->range);
    }
    return RevRange::merged(pairs);
}

bool showsPayingMix(const std::optional<RevMix> &mix)
{
    if (!mix)
        return false;
    // Plain signed addition would be undefined on overflow, hence the nested sums. A mix with all
    // four counts at 0 is not shown.
    const std::int64_t count = saturatedSum(saturatedSum(mix->trial.count, mix->monthly.count), saturatedSum(mix->annual.count, mix->oneTime.count));
    return count > 0;
}

bool showsPayingTimeline(const std::optional<RevRange> &range)
{
    // The order matters: range and events are each tested before being dereferenced.
    return range && range->events && !range->events->empty();
}

} // namespace velmora::stages
