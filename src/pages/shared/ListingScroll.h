/*
 * Declares a helper that turns tracked apps into their ids.
 */
#pragma once

#include <QStringList>

namespace velmora {
struct TrackedApp;
}

namespace velmora::listing {

QStringList appIdsOf(const QList<TrackedApp> &apps);

} // namespace velmora::listing
