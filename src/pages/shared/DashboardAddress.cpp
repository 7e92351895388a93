/*
 * Builds dashboard addresses by extending the path of a base address, which may end in a slash or
 * not.
 */
#include "pages/shared/DashboardAddress.h"

namespace velmora {

QUrl dashboardAddress(const QUrl &baseURL)
{
    QUrl dashboard = baseURL;
    QString path = dashboard.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    dashboard.setPath(path + QStringLiteral("dashboard"));
    dashboard.setQuery(QString());
    dashboard.setFragment(QString());
    return dashboard;
}

QUrl appDashboardAddress(const QUrl &baseURL, const QString &appId, const std::optional<QString> &tab)
{
    const QUrl dashboard = dashboardAddress(baseURL);
    QUrl url = dashboard;
    // An id "a/b" becomes "a%2Fb" and stays one segment. Strict mode takes the path as already
    // encoded; the default mode would turn "%" into "%25".
    url.setPath(dashboard.path(QUrl::FullyEncoded) + QStringLiteral("/apps/") + QString::fromLatin1(QUrl::toPercentEncoding(appId)),
                QUrl::StrictMode);
    if (tab)
        url.setQuery(QStringLiteral("tab=") + QString::fromLatin1(QUrl::toPercentEncoding(*tab)), QUrl::StrictMode);
    return url;
}

} // namespace velmora
