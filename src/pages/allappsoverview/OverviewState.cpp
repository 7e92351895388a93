/*
 * Picks the view state from what has been loaded, and prepares the small texts and icon addresses
 * around it.
 */
#include "pages/allappsoverview/OverviewState.h"

namespace velmora::allappsoverview {

using overview::DashboardPayload;

OverviewState overviewState(bool haveAppsDocument, bool haveOwnApps, const DashboardPayload *payload, bool haveError)
{
    // Having no apps wins over any payload or error, but only once the apps document is there;
    // before that, an empty list may just mean it hasn't loaded.
    if (haveAppsDocument && !haveOwnApps)
        return OverviewState::noApps;
    if (!payload)
        return haveError ? OverviewState::failed : OverviewState::loading;
    if (payload->lifetime())
        return OverviewState::sinceLaunch;
    // A payload without lifetime records must have a home part here.
    return payload->home()->home ? OverviewState::ready : OverviewState::incomplete;
}

QString allAppsSubtitle(qsizetype apps)
{
    return QStringLiteral("Overview \u00B7 ") + QString::number(apps) + (apps == 1 ? QStringLiteral(" app") : QStringLiteral(" apps"));
}

QList<std::optional<QUrl>> topBarIconUrls(const QList<TrackedApp> &apps)
{
    QList<std::optional<QUrl>> urls;
    for (qsizetype i = 0; i < std::min<qsizetype>(apps.size(), 2); ++i) {
        // An absent or malformed address keeps its place as an empty entry, so the result matches
        // the first two apps by position.
        const QUrl url(apps.at(i).iconUrl.value_or(QString()), QUrl::StrictMode);
        urls.append(url.isValid() && !url.isEmpty() ? std::optional<QUrl>(url) : std::nullopt);
    }
    return urls;
}

QString missingPayloadMessage(DashboardPeriod period, const std::optional<QString> &appsError)
{
    if (period == DashboardPeriod::Week && appsError)
        return *appsError;
    return QStringLiteral("This view changed on the server. Update Velmora to see it.");
}

} // namespace velmora::allappsoverview
