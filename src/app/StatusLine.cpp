/*
 * Turns a snapshot of the application state into what the status item shows: a sentence, an icon,
 * a tooltip and a menu. The functions that build these take the facts, and the current time where
 * a text needs it, as arguments. The menu's first row and the tooltip reuse the one sentence,
 * while the icon ranks the facts in an order of its own.
 */
#include "app/StatusLine.h"

#include "app/AppState.h"
#include "service/RelativeTime.h"

namespace velmora {

StatusFacts StatusFacts::of(const AppState &state)
{
    // The values are matched to the members of StatusFacts by position, so both orders must change
    // together; signedIn and hasKey swapped would still compile.
    return { state.alert(), state.syncing(), state.status(), state.signedIn(), state.hasKey(), state.lastSyncAt(),
        state.keyringNotice(), state.keyringStatus() };
}

QString statusLine(const StatusFacts &facts, const QDateTime &now)
{
    if (facts.alert) {
        switch (facts.alert->kind) {
        case StatusAlert::Kind::SignInAgain:
            return QStringLiteral("Signed out. Open Settings to sign in again");
        case StatusAlert::Kind::AppleRejected:
            return QStringLiteral("Apple didn't accept your key");
        case StatusAlert::Kind::Message:
            return facts.alert->message;
        }
    }
    if (facts.keyring)
        return *facts.keyring;
    if (const std::optional<QString> held = AppState::keyringHeldText(facts.keyringStatus))
        return *held;
    if (facts.syncing)
        return facts.status.value_or(QStringLiteral("Syncing"));
    // Progress text can be set while no sync runs, and it then hides the hints about a missing
    // sign-in or key below.
    if (facts.status)
        return *facts.status;
    // From here on the first missing step is named: signed out and without a key reads "Not signed
    // in", and the key is mentioned only after signing in.
    if (!facts.signedIn)
        return QStringLiteral("Not signed in");
    if (!facts.hasKey)
        return QStringLiteral("Add your App Store Connect key to start");
    if (!facts.lastSyncAt)
        return QStringLiteral("Not synced yet");
    return QStringLiteral("Synced ") + relativeTimeText(*facts.lastSyncAt, now);
}

TrayIcon trayIcon(const StatusFacts &facts)
{
    if (facts.syncing)
        return TrayIcon::Syncing;
    if (facts.alert || facts.keyringLocked())
        return TrayIcon::Alert;
    return TrayIcon::Application;
}

std::optional<QString> statusSymbolName(const StatusFacts &facts)
{
    // Going through trayIcon() keeps the symbol in step with the icon: a sync running during an
    // alert gives the arrows, not the triangle.
    switch (trayIcon(facts)) {
    case TrayIcon::Syncing:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case TrayIcon::Alert:
        return QStringLiteral("exclamationmark.triangle");
    case TrayIcon::Application:
        break;
    }
    return std::nullopt;
}

QString trayToolTip(const StatusFacts &facts, const QDateTime &now)
{
    // The sentence appears only for an alert or keyring trouble. A signed-out application without
    // either keeps the plain name here, although statusLine() reads "Not signed in".
    return facts.alert || facts.keyring || facts.keyringLocked() ? statusLine(facts, now) : QStringLiteral("Velmora");
}

QString settingsShortcut()
{
    return QStringLiteral("Ctrl+,");
}

QString quitShortcut()
{
    return QStringLiteral("Ctrl+Q");
}

QList<MenuRow> statusMenu(const StatusFacts &facts, const QDateTime &now)
{
    const MenuRow separator { true, {}, {}, MenuAction::None, false };
    // The sentence is a disabled row without an action, so it can be read but not chosen.
    QList<MenuRow> rows { { false, statusLine(facts, now), {}, MenuAction::None, false } };
    // Asks the keyring to unlock once more; taken away while that is being asked.
    if (facts.keyringLocked())
        rows.append({ false, QStringLiteral("Try again"), {}, MenuAction::RetryKeyring, !facts.keyring });
    // keyringLocked() is true for Silent as well as Locked, so either one disables "Sync now",
    // even when signed in with a key.
    const bool canSync = facts.signedIn && facts.hasKey && !facts.syncing && !facts.keyringLocked();
    // These nine rows are there in every state, and only "Sync now" changes whether it is enabled.
    // With the sentence the menu has ten rows, or eleven with "Try again".
    rows += {
        separator,
        { false, QStringLiteral("Open Velmora"), {}, MenuAction::Open, true },
        { false, QStringLiteral("Sync now"), {}, MenuAction::SyncNow, canSync },
        { false, QStringLiteral("Settings…"), settingsShortcut(), MenuAction::Settings, true },
        separator,
        { false, QStringLiteral("Help and Support"), {}, MenuAction::Help, true },
        { false, QStringLiteral("Privacy Policy"), {}, MenuAction::Privacy, true },
        separator,
        { false, QStringLiteral("Quit Velmora"), quitShortcut(), MenuAction::Quit, true },
    };
    return rows;
}

} // namespace velmora
