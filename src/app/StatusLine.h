#pragma once

#include "app/KeyringCalls.h"
#include "app/StatusAlert.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

class AppState;

// The parts of the application state that the status item shows.
struct StatusFacts
{
    std::optional<StatusAlert> alert;
    bool syncing = false;
    std::optional<QString> status;
    bool signedIn = false;
    bool hasKey = false;
    std::optional<QDateTime> lastSyncAt;
    std::optional<QString> keyring; // what the keyring's silence holds up, while it does
    KeyringStatus keyringStatus = KeyringStatus::Open; // whether the keyring held the secrets back

    bool keyringLocked() const { return keyringStatus != KeyringStatus::Open; }

    static StatusFacts of(const AppState &state);
};

// One sentence about what the application does or what the user must do; an alert wins over
// everything, then a wait for the keyring, then a keyring that held the secrets back, then a running sync, then other
// progress, then what is missing.
QString statusLine(const StatusFacts &facts, const QDateTime &now);

enum class TrayIcon { Application, Syncing, Alert };
// A running sync wins over an alert or a locked keyring for the icon (the text says which).
TrayIcon trayIcon(const StatusFacts &facts);
// The symbol names the design kit knows for the two states; none for the application's own image.
std::optional<QString> statusSymbolName(const StatusFacts &facts);
QString trayToolTip(const StatusFacts &facts, const QDateTime &now);

enum class MenuAction { None, Open, SyncNow, RetryKeyring, Settings, Help, Privacy, Quit };

struct MenuRow
{
    bool separator = false;
    QString title;
    QString shortcut; // a key sequence in portable text, e.g. "Ctrl+,"
    MenuAction action = MenuAction::None;
    bool enabled = false;

    friend bool operator==(const MenuRow &, const MenuRow &) = default;
};

// The keys the menu shows for "Settings…" and "Quit Velmora"; the main window answers them as well.
QString settingsShortcut();
QString quitShortcut();

// The status item's menu, built anew each time it opens.
QList<MenuRow> statusMenu(const StatusFacts &facts, const QDateTime &now);

} // namespace velmora
