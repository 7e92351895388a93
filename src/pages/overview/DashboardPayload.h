#pragma once

#include "pages/overview/OverviewData.h"
#include "store/DashboardPeriod.h"
#include "store/StoreContext.h"

#include <variant>

namespace velmora::overview {

// One app's all-time record in the lifetime answer.
struct LifetimeEntry
{
    using App = AppRecord<IconKey::snake>;
    App app;
    // The since-launch record, read by the lifetime card's own decoder.
    std::optional<QJsonObject> lifetime;

    const QString &id() const { return app.id; }
    static LifetimeEntry fromJson(const JsonReader &in);
};

// What the overview answer of the period "all" is when it carries no home block.
struct LifetimePayload
{
    QList<LifetimeEntry> lifetime;
    std::optional<home::HomeFunnel> funnel; // lenient
    static LifetimePayload fromJson(const JsonReader &in);
};

// One period's decoded overview answer, as the store keeps it.
struct DashboardPayload
{
    struct Lifetime
    {
        QList<LifetimeEntry> entries;
        std::optional<home::HomeFunnel> funnel;
    };
    std::variant<OverviewData, Lifetime> value;

    const OverviewData *home() const { return std::get_if<OverviewData>(&value); }
    const Lifetime *lifetime() const { return std::get_if<Lifetime>(&value); }
};

// Pure; safe on any thread. None when the body fits neither form for the period.
std::optional<DashboardPayload> decodeOverview(const QByteArray &body, DashboardPeriod period);

// What MainStore needs to keep dashboards and run the app briefs (see StoreContext).
DashboardCodec overviewDashboardCodec();

} // namespace velmora::overview
