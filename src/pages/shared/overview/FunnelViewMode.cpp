/*
 * Maps the funnel's two view modes to their stored values and titles, and back again from a stored
 * value.
 */
#include "pages/shared/overview/FunnelViewMode.h"

namespace velmora::overview {

const QList<FunnelViewMode> &allFunnelViewModes()
{
    static const QList<FunnelViewMode> modes{FunnelViewMode::snapshot, FunnelViewMode::overTime};
    return modes;
}

QString funnelViewModeRawValue(FunnelViewMode mode)
{
    return mode == FunnelViewMode::overTime ? QStringLiteral("overTime") : QStringLiteral("snapshot");
}

QString funnelViewModeTitle(FunnelViewMode mode)
{
    return mode == FunnelViewMode::overTime ? QStringLiteral("Over time") : QStringLiteral("Snapshot");
}

std::optional<FunnelViewMode> funnelViewModeFromRaw(QStringView raw)
{
    // Comparing against funnelViewModeRawValue keeps reading and writing in step; the match is
    // exact, including case.
    for (const FunnelViewMode mode : allFunnelViewModes()) {
        if (raw == funnelViewModeRawValue(mode))
            return mode;
    }
    return std::nullopt;
}

bool showsSnapshotTrailing(QStringView stored)
{
    // An empty or unknown value gives nullopt, which differs from overTime, so the trailing
    // content shows.
    return funnelViewModeFromRaw(stored) != FunnelViewMode::overTime;
}

} // namespace velmora::overview
