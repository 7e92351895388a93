#include "app/StatusLine.h"

#include "app/AppState.h"

#include <cmath>

namespace velmora {

namespace {

struct Unit
{
    qint64 seconds;
    const char *singular;
    const char *plural;
    const char *past; // the named word for one unit ago, or nullptr
    const char *future;
};

constexpr Unit kUnits[] = {
    { 365 * 86'400, "year", "years", "last year", "next year" },
    { 30 * 86'400, "month", "months", "last month", "next month" },
    { 7 * 86'400, "week", "weeks", "last week", "next week" },
    { 86'400, "day", "days", "yesterday", "tomorrow" },
    { 3'600, "hour", "hours", nullptr, nullptr },
    { 60, "minute", "minutes", nullptr, nullptr },
    { 1, "second", "seconds", nullptr, nullptr },
};

} // namespace

StatusFacts StatusFacts::of(const AppState &state)
{
    return { state.alert(), state.syncing(), state.status(), state.signedIn(), state.hasKey(), state.lastSyncAt(),
        state.keyringNotice() };
}

QString relativeTime(const QDateTime &when, const QDateTime &now)
{
    const qint64 difference = when.secsTo(now); // positive: in the past
    const qint64 magnitude = std::llabs(difference);
    if (magnitude == 0)
        return QStringLiteral("now");
    for (const Unit &unit : kUnits) {
        if (magnitude < unit.seconds)
            continue;
        const qint64 count = magnitude / unit.seconds;
        if (count == 1 && unit.past)
            return QLatin1String(difference > 0 ? unit.past : unit.future);
        const QString amount = QString::number(count) + QLatin1Char(' ')
            + QLatin1String(count == 1 ? unit.singular : unit.plural);
        return difference > 0 ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    }
    return QStringLiteral("now");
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
    if (facts.syncing)
        return facts.status.value_or(QStringLiteral("Syncing"));
    if (facts.status)
        return *facts.status;
    if (!facts.signedIn)
        return QStringLiteral("Not signed in");
    if (!facts.hasKey)
        return QStringLiteral("Add your App Store Connect key to start");
    if (!facts.lastSyncAt)
        return QStringLiteral("Not synced yet");
    return QStringLiteral("Synced ") + relativeTime(*facts.lastSyncAt, now);
}

TrayIcon trayIcon(const StatusFacts &facts)
{
    if (facts.syncing)
        return TrayIcon::Syncing;
    if (facts.alert)
        return TrayIcon::Alert;
    return TrayIcon::Application;
}

std::optional<QString> statusSymbolName(const StatusFacts &facts)
{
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
    return facts.alert || facts.keyring ? statusLine(facts, now) : QStringLiteral("Velmora");
}

QList<MenuRow> statusMenu(const StatusFacts &facts, const QDateTime &now)
{
    const MenuRow separator { true, {}, {}, MenuAction::None, false };
    return {
        { false, statusLine(facts, now), {}, MenuAction::None, false },
        separator,
        { false, QStringLiteral("Open Velmora"), {}, MenuAction::Open, true },
        { false, QStringLiteral("Sync now"), {}, MenuAction::SyncNow, facts.signedIn && facts.hasKey && !facts.syncing },
        { false, QStringLiteral("Settings…"), QStringLiteral("Ctrl+,"), MenuAction::Settings, true },
        separator,
        { false, QStringLiteral("Help and Support"), {}, MenuAction::Help, true },
        { false, QStringLiteral("Privacy Policy"), {}, MenuAction::Privacy, true },
        separator,
        { false, QStringLiteral("Quit Velmora"), QStringLiteral("Ctrl+Q"), MenuAction::Quit, true },
    };
}

} // namespace velmora
