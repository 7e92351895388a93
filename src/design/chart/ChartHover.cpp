/*
 * Turns a pixel into a date or an index through the inverse of a scale, and finds the date closest
 * to another.
 */
#include "design/chart/ChartHover.h"

#include <cmath>

namespace velmora::chart {

std::optional<QDateTime> nearestDate(const QList<QDateTime> &candidates, const QDateTime &target)
{
    if (!target.isValid())
        return std::nullopt;
    std::optional<QDateTime> best;
    qint64 bestDistance = 0;
    const qint64 goal = target.toMSecsSinceEpoch();
    for (const QDateTime &candidate : candidates) {
        const qint64 distance = std::llabs(candidate.toMSecsSinceEpoch() - goal);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

QDateTime hoverDateAt(double pixel, const DateScale &scale, TimeUnit unit)
{
    const QDateTime raw = scale.invert(pixel);
    const QDateTime next = addUnits(raw, unit);
    // Without a valid end the bin has no length to halve, so the date stays unshifted.
    if (!next.isValid())
        return raw;
    // With a unit of one day, 18:00 moves back twelve hours to 06:00.
    const qint64 half = (next.toMSecsSinceEpoch() - raw.toMSecsSinceEpoch()) / 2;
    return raw.addMSecs(-half);
}

std::optional<int> nearestIndex(double pixel, const LinearScale &scale, int count)
{
    if (count <= 0)
        return std::nullopt;
    const double position = scale.invert(pixel);
    // NaN would pass through the clamp and has no defined conversion to int.
    if (!std::isfinite(position))
        return 0;
    // With four positions, 3.6 rounds to 4 and is clamped to 3.
    const double clamped = std::clamp(std::round(position), 0.0, double(count - 1));
    return int(clamped);
}

} // namespace velmora::chart
