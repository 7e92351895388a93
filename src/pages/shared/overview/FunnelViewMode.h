#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// How the funnel card shows its period: the snapshot funnel or the tiles over time. The page keeps
// the raw value under "funnelViewMode" in its settings ("snapshot" when unset).
enum class FunnelViewMode { snapshot, overTime };

const QList<FunnelViewMode> &allFunnelViewModes();
QString funnelViewModeRawValue(FunnelViewMode mode);
QString funnelViewModeTitle(FunnelViewMode mode); // "Over time"
std::optional<FunnelViewMode> funnelViewModeFromRaw(QStringView raw);
// The header's trailing content shows unless the stored value is exactly the over-time mode.
bool showsSnapshotTrailing(QStringView stored);

} // namespace velmora::overview
