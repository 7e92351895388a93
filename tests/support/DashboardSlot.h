#pragma once

#include "pages/shared/overview/DashboardPayload.h"
#include "store/MainStore.h"
#include "store/StoreContext.h"

#include <QTest>

#include <memory>

namespace velmora::test {

// A dashboard codec that puts every answer of one period in the same place, the way an allocator
// hands a freed block out again: each install gives the store a new payload at the old address.
struct DashboardSlot
{
    DashboardPeriod period = DashboardPeriod::Month;
    std::shared_ptr<overview::DashboardPayload> payload = std::make_shared<overview::DashboardPayload>();

    // The store's codec: the slot for the period, the pages' own decoding for the others.
    DashboardCodec codec() const
    {
        DashboardCodec codec = overview::overviewDashboardCodec();
        codec.decode = [payload = payload, period = period, decode = codec.decode](const QByteArray &bytes, DashboardPeriod asked)
            -> std::shared_ptr<const overview::DashboardPayload> {
            if (asked != period)
                return decode(bytes, asked);
            return std::shared_ptr<const overview::DashboardPayload>(payload, payload.get());
        };
        return codec;
    }

    // Decodes the answer into the slot (on this thread, so nothing reads it meanwhile) and has the
    // store install it; true once the store holds it.
    bool install(MainStore &store, const QByteArray &bytes)
    {
        const std::optional<overview::DashboardPayload> decoded = overview::decodeOverview(bytes, period);
        if (!decoded)
            return false;
        *payload = *decoded;
        const quint64 before = store.dashboardTicket(period);
        (void)store.installDashboard(period, bytes);
        return QTest::qWaitFor([&] { return store.dashboardTicket(period) != before; }, 10000);
    }
};

} // namespace velmora::test
