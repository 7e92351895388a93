#pragma once

#include "app/KeyringCalls.h"
#include "app/StatusAlert.h"
#include "service/AccountRecords.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// What the account bar reads of the application state and the store.
struct SyncFacts
{
    bool syncing = false;
    std::optional<QString> status; // progress of the running sync
    bool refreshing = false;
    std::optional<StatusAlert> alert;
    std::optional<QDateTime> lastSyncAt;
    KeyringStatus keyringStatus = KeyringStatus::Open; // held back: no sync runs until the keyring opens

    bool keyringLocked() const { return keyringStatus != KeyringStatus::Open; }
};

// The sentence of the sync button's tip and accessible name.
QString syncStatusText(const SyncFacts &facts, const QDateTime &now);

enum class SyncSymbolState { busy, alert, hover, idle };
SyncSymbolState syncSymbolState(const SyncFacts &facts, bool overSync);
QString syncSymbolName(SyncSymbolState state);
// A click on the sync button: the settings when the user must act, else a refresh.
bool syncClickOpensSettings(const SyncFacts &facts);
// A click on the sync button asks a locked keyring to unlock once more (what the settings do not need).
bool syncClickRetriesKeyring(const SyncFacts &facts);

// The first present of the first name, the account's e-mail, the stored e-mail and "Account"; an
// empty text counts as present.
QString accountDisplayName(const std::optional<QString> &firstName, const std::optional<QString> &accountEmail,
                           const std::optional<QString> &storedEmail);
QString accountInitial(const QString &displayName);

} // namespace velmora
