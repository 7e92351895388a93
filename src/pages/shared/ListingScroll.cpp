/*
 * Collects the ids of tracked apps in list order, keeping any duplicates.
 */
#include "pages/shared/ListingScroll.h"

#include "store/TrackedApp.h"

namespace velmora::listing {

QStringList appIdsOf(const QList<TrackedApp> &apps)
{
    QStringList ids;
    for (const TrackedApp &app : apps)
        ids.append(app.id);
    return ids;
}

} // namespace velmora::listing
