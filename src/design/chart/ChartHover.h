#pragma once

#include "design/chart/ChartScale.h"

#include <QDateTime>
#include <QList>

#include <optional>

// Turning a pointer position back into the data it stands over.
namespace velmora::chart {

// The candidate with the smallest absolute time difference to `target`; on a tie the earlier
// candidate in the list stays. None for an empty list or an invalid target.
std::optional<QDateTime> nearestDate(const QList<QDateTime> &candidates, const QDateTime &target);

// The date a pointer at `pixel` stands for on a binned time axis. Points sit in the middle of their
// bins, so half a bin is taken off: the pointer over a bin's middle gives that bin's own date, and
// snapping changes bins exactly at their edges.
QDateTime hoverDateAt(double pixel, const DateScale &scale, TimeUnit unit);

// The index of the nearest of `count` positions 0 ... count - 1 on `scale`, clamped to the ends; none
// when there are no positions.
std::optional<int> nearestIndex(double pixel, const LinearScale &scale, int count);

} // namespace velmora::chart
