#pragma once

#include "appstoreconnect/AppleClient.h"

#include <QProcessEnvironment>
#include <QUrl>

#include <optional>

namespace velmora {

// Where the App Store and App Store Connect requests go. A developer points them at local fakes with
// VELMORA_APPSTORE_URL and VELMORA_APPSTORECONNECT_URL, read once at start. Nothing of it is stored,
// so an installation always talks to the real hosts once the variables are gone.
struct DeveloperAddresses
{
    static inline const QString appStoreVariable = QStringLiteral("VELMORA_APPSTORE_URL");
    static inline const QString appStoreConnectVariable = QStringLiteral("VELMORA_APPSTORECONNECT_URL");

    std::optional<QUrl> appStore; // stands in for every App Store host; none: the App Store itself
    QUrl appStoreConnect = AppleClientSettings::defaultApiRoot();

    // A value is used only under the service address's rule (https, or http to this computer); an
    // unusable one is ignored like an unset one, with a warning.
    static DeveloperAddresses fromEnvironment(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};

} // namespace velmora
