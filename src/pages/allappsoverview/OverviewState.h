#pragma once

#include "pages/shared/overview/DashboardPayload.h"

#include "store/TrackedApp.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora::allappsoverview {

using overview::DashboardPayload;

// The one thing the Overview's main area shows.
enum class OverviewState { noApps, loading, failed, sinceLaunch, incomplete, ready };

// haveAppsDocument: the tracked apps have loaded once.
OverviewState overviewState(bool haveAppsDocument, bool haveOwnApps, const DashboardPayload *payload, bool haveError);

// "Overview · 3 apps"
QString allAppsSubtitle(qsizetype apps);
// The icons of the top bar's stacked mark: the first two apps in order, an app whose icon address is
// missing or not a valid URL giving an absent entry.
QList<std::optional<QUrl>> topBarIconUrls(const QList<TrackedApp> &apps);

// What a load that ended with no payload for its period shows: the apps error for the week when there
// is one, else that the answer no longer fits this version.
QString missingPayloadMessage(DashboardPeriod period, const std::optional<QString> &appsError);

} // namespace velmora::allappsoverview
