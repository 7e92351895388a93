/*
 * Narrows a list of apps by an optional id; shownAppFilter turns an id the list lacks, for which
 * filteredApps gives an empty list, into no filter.
 */
#include "store/AppFilter.h"

namespace velmora {

QList<TrackedApp> filteredApps(const QList<TrackedApp> &apps, const std::optional<QString> &filter)
{
    if (!filter)
        return apps;
    QList<TrackedApp> shown;
    for (const TrackedApp &app : apps) {
        // The scan doesn't stop at a match, so entries sharing the id are all kept.
        if (app.id == *filter)
            shown.append(app);
    }
    return shown;
}

std::optional<QString> shownAppFilter(const QList<TrackedApp> &apps, const std::optional<QString> &filter)
{
    if (filter && appIdsOf(apps).contains(*filter))
        return filter;
    return std::nullopt;
}

} // namespace velmora
