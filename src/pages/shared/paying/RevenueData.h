#pragma once

#include "pages/shared/paying/RevMix.h"
#include "pages/shared/paying/RevRange.h"
#include "pages/shared/paying/RevenueRecords.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// The "revenue" view of one app: money since launch and lately, subscriptions now, the breakdowns, the
// customers, and the window of the asked period. `range` and `mix` are lenient: a broken block is
// dropped, never the payload.
struct RevenueData
{
    struct Totals
    {
        double last30 = 0, prev30 = 0, allTime = 0, allTimeSales = 0, paidPurchases = 0;
        std::optional<QString> firstPaidOn;
        static Totals fromJson(const JsonReader &in);
        friend bool operator==(const Totals &, const Totals &) = default;
    };
    struct Recurring
    {
        double monthly = 0;
        qint64 paying = 0, inTrial = 0, billingRetry = 0;
        static Recurring fromJson(const JsonReader &in);
        friend bool operator==(const Recurring &, const Recurring &) = default;
    };

    QString homeCountry;
    Totals totals;
    Recurring recurring;
    std::vector<RevPlan> plans;
    std::vector<RevSource> sources;
    std::optional<double> per1000;
    std::vector<RevCountry> countries;
    RevTrials trials;
    std::vector<RevCustomer> customers;
    std::vector<RevGiveaway> giveaways;
    std::vector<RevMonth> months;
    std::vector<RevRelease> releases;
    std::optional<RevRange> range;
    std::optional<RevMix> mix;

    // The payload with every record that describes people carrying `appId`.
    RevenueData taggedWithApp(const QString &appId) const;
    // The mix the payload sent, else the one its customers give.
    RevMix mixOrFromCustomers() const;

    // Several apps' payloads as one, in page order.
    static RevenueData merged(const std::vector<std::pair<QString, RevenueData>> &pairs);
    // The same over payloads held elsewhere, so that thousands of customers are copied once, into the
    // merged list.
    static RevenueData merged(const std::vector<std::pair<QString, const RevenueData *>> &pairs);

    static RevenueData fromJson(const JsonReader &in);
    friend bool operator==(const RevenueData &, const RevenueData &) = default;
};

} // namespace velmora
