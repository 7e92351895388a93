#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The panes of the settings overlay; the raw value is the case name.
enum class SettingsPane { Account, Apps, AppStoreConnect, Sync, Appearance, Assistants, Developer };

QString settingsPaneRawValue(SettingsPane pane);
std::optional<SettingsPane> settingsPaneFromRawValue(QStringView raw);

// A keyword whose deep dive the rankings page of the app is asked to open.
struct PendingSearch
{
    QString appId;
    QString keywordId;

    friend bool operator==(const PendingSearch &, const PendingSearch &) = default;
};

} // namespace velmora
