/*
 * Reads the two address overrides from the environment and checks each one before use.
 */
#include "app/DeveloperAddresses.h"

#include "app/AppState.h"
#include "platform/Log.h"

namespace velmora {

namespace {

std::optional<QUrl> overrideFrom(const QProcessEnvironment &environment, const QString &variable)
{
    // Trimming first makes a variable of blanks count as unset, without a warning.
    const QString text = environment.value(variable).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!AppState::isUsableServiceAddress(url)) {
        qCWarning(lcApp).noquote() << variable << "is ignored: it must be an https address, or http to this computer";
        return std::nullopt;
    }
    qCInfo(lcApp).noquote() << variable << "in effect:" << url.toDisplayString();
    return url;
}

} // namespace

DeveloperAddresses DeveloperAddresses::fromEnvironment(const QProcessEnvironment &environment)
{
    DeveloperAddresses addresses;
    addresses.appStore = overrideFrom(environment, appStoreVariable);
    // The App Store Connect address falls back to the member's default, while appStore stays empty
    // when there is no usable override.
    addresses.appStoreConnect = overrideFrom(environment, appStoreConnectVariable).value_or(addresses.appStoreConnect);
    return addresses;
}

} // namespace velmora
