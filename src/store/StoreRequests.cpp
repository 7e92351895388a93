/*
 * Gives each settings pane a fixed text and finds the pane again from it; the reverse lookup tries
 * the forward mapping, so every text is spelled in one place.
 */
#include "store/StoreRequests.h"

namespace velmora {

QString settingsPaneRawValue(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::Account:
        return QStringLiteral("account");
    case SettingsPane::Apps:
        return QStringLiteral("apps");
    case SettingsPane::AppStoreConnect:
        return QStringLiteral("appStoreConnect");
    case SettingsPane::Sync:
        return QStringLiteral("sync");
    case SettingsPane::Appearance:
        return QStringLiteral("appearance");
    case SettingsPane::Assistants:
        return QStringLiteral("assistants");
    case SettingsPane::Developer:
        return QStringLiteral("developer");
    }
    return {};
}

std::optional<SettingsPane> settingsPaneFromRawValue(QStringView raw)
{
    // Relies on the enumerators being consecutive with Developer last; a pane added after it would
    // not be found here.
    for (int i = 0; i <= static_cast<int>(SettingsPane::Developer); ++i) {
        const auto pane = static_cast<SettingsPane>(i);
        if (raw == settingsPaneRawValue(pane))
            return pane;
    }
    return std::nullopt;
}

} // namespace velmora
