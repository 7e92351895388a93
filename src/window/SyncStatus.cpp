/*
 * Turns the sync facts into what the sync button says, shows and does on a click, and gives the
 * account's name and initial. The functions keep no state and take the time as an argument. Text
 * and symbol both rank a running sync or refresh above an alert, and an alert above a locked
 * keyring.
 */
#include "window/SyncStatus.h"

#include "app/AppState.h"
#include "app/StatusLine.h"
#include "service/RelativeTime.h"

namespace velmora {

QString syncStatusText(const SyncFacts &facts, const QDateTime &now)
{
    if (facts.syncing)
        return facts.status.value_or(QStringLiteral("Syncing App Store Connect"));
    if (facts.refreshing)
        return QStringLiteral("Loading the latest");
    // The dereference needs keyringHeldText to have a text for a status other than Open.
    if (!facts.alert && facts.keyringLocked())
        return *AppState::keyringHeldText(facts.keyringStatus);
    if (!facts.alert) {
        if (!facts.lastSyncAt)
            return QStringLiteral("Not synced yet");
        return QStringLiteral("Synced ") + relativeTimeText(*facts.lastSyncAt, now);
    }
    // Just the alert is copied, so statusLine sees defaults for the rest.
    StatusFacts status;
    status.alert = facts.alert;
    return statusLine(status, now);
}

SyncSymbolState syncSymbolState(const SyncFacts &facts, bool overSync)
{
    const bool busy = facts.syncing || facts.refreshing;
    if (busy)
        return SyncSymbolState::busy;
    if (facts.alert || facts.keyringLocked())
        return SyncSymbolState::alert;
    // Hover replaces the idle symbol alone, so pointing at the button hides neither work nor an
    // alert.
    return overSync ? SyncSymbolState::hover : SyncSymbolState::idle;
}

QString syncSymbolName(SyncSymbolState state)
{
    switch (state) {
    case SyncSymbolState::busy: return QStringLiteral("arrow.triangle.2.circlepath");
    case SyncSymbolState::alert: return QStringLiteral("exclamationmark.triangle");
    case SyncSymbolState::hover: return QStringLiteral("arrow.clockwise");
    case SyncSymbolState::idle: return QStringLiteral("checkmark.circle");
    }
    return {};
}

bool syncClickOpensSettings(const SyncFacts &facts)
{
    return facts.alert
        && (facts.alert->kind == StatusAlert::Kind::SignInAgain || facts.alert->kind == StatusAlert::Kind::AppleRejected);
}

bool syncClickRetriesKeyring(const SyncFacts &facts)
{
    // When both apply, the settings win.
    return facts.keyringLocked() && !syncClickOpensSettings(facts);
}

QString accountDisplayName(const std::optional<QString> &firstName, const std::optional<QString> &accountEmail,
                           const std::optional<QString> &storedEmail)
{
    if (firstName)
        return *firstName;
    if (accountEmail)
        return *accountEmail;
    if (storedEmail)
        return *storedEmail;
    return QStringLiteral("Account");
}

QString accountInitial(const QString &displayName)
{
    if (displayName.isEmpty())
        return {};
    // A whole character, so a name that starts outside the basic plane keeps its first letter intact.
    const qsizetype length = displayName.at(0).isHighSurrogate() && displayName.size() > 1 ? 2 : 1;
    return displayName.left(length).toUpper();
}

} // namespace velmora
