#pragma once

#include "store/TrackedApp.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// The apps a page's app filter shows, in page order: all of them without a filter, else the one it
// names (none when it names no app of the page).
QList<TrackedApp> filteredApps(const QList<TrackedApp> &apps, const std::optional<QString> &filter);

// The filter as a page shows it: one naming an app the page no longer has reads as all apps (the pick
// is kept by the page and comes back with the app).
std::optional<QString> shownAppFilter(const QList<TrackedApp> &apps, const std::optional<QString> &filter);

} // namespace velmora
