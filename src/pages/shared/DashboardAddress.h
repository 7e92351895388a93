#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// The service's web dashboard under the base address ("<base>/dashboard"), without query or fragment.
QUrl dashboardAddress(const QUrl &baseURL);
// One app's page of the web dashboard; the app id is a single percent-encoded path segment whatever it
// holds, and `tab` (when given) becomes the query "tab=<tab>".
QUrl appDashboardAddress(const QUrl &baseURL, const QString &appId, const std::optional<QString> &tab);

} // namespace velmora
