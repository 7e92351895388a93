#pragma once

#include "pages/shared/overview/LifetimeData.h"
#include "pages/shared/overview/OverviewData.h"
#include "store/DashboardPeriod.h"
#include "store/StoreContext.h"

#include <memory>
#include <variant>

namespace velmora::overview {

// One period's decoded overview answer, as the store keeps it.
struct DashboardPayload
{
    struct Lifetime
    {
        QList<LifetimeEntry> entries;
        std::optional<overview::HomeFunnel> funnel;
        friend bool operator==(const Lifetime &, const Lifetime &) = default;
    };
    std::variant<OverviewData, Lifetime> value;

    const OverviewData *home() const { return std::get_if<OverviewData>(&value); }
    const Lifetime *lifetime() const { return std::get_if<Lifetime>(&value); }
    friend bool operator==(const DashboardPayload &, const DashboardPayload &) = default;
};

// The same answer: the same payload, or two decoded from equal figures.
bool sameAnswer(const std::shared_ptr<const DashboardPayload> &a, const std::shared_ptr<const DashboardPayload> &b);

// Pure; safe on any thread. None when the body fits neither form for the period.
std::optional<DashboardPayload> decodeOverview(const QByteArray &body, DashboardPeriod period);

// What MainStore needs to keep dashboards and run the app briefs (see StoreContext).
DashboardCodec overviewDashboardCodec();

} // namespace velmora::overview
