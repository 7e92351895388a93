/*
 * Turns account, app, key and sync state into the short texts, status colours and yes-or-no
 * answers that the settings panes show. The functions keep nothing between calls, and statusText
 * even takes the current time as an argument. Where several conditions hold at once, the order of
 * the tests decides which one is shown.
 */
#include "setup/SettingsPaneModel.h"

#include "app/StatusLine.h"
#include "platform/SystemInfo.h"
#include "service/RelativeTime.h"
#include "store/TextFormats.h"


#include <algorithm>

namespace velmora {

namespace AccountTexts {

QString displayName(const std::optional<MacAccount> &account, const std::optional<QString> &storedEmail)
{
    if (account && account->firstName)
        return *account->firstName;
    if (account && account->email)
        return *account->email;
    if (storedEmail)
        return *storedEmail;
    return QStringLiteral("Your account");
}

QString avatarLetter(const QString &displayName)
{
    if (displayName.isEmpty())
        return {};
    // A letter outside the basic plane is two code units; never split it.
    const qsizetype length = displayName.at(0).isHighSurrogate() && displayName.size() > 1 ? 2 : 1;
    return displayName.left(length).toUpper();
}

// The e-mail is added only beside a first name, because without one displayName already falls back
// to the e-mail and it would appear twice. The account's own address goes before the stored one.
// An unknown app count is left out, while a count of zero reads "0 apps".
QString detailLine(std::optional<qsizetype> apps, const std::optional<MacAccount> &account,
                   const std::optional<QString> &storedEmail)
{
    QStringList parts;
    if (apps)
        parts.append(QString::number(*apps) + (*apps == 1 ? QStringLiteral(" app") : QStringLiteral(" apps")));
    if (account && account->firstName) {
        if (const auto email = account->email ? account->email : storedEmail)
            parts.append(*email);
    }
    return parts.join(QStringLiteral(" · "));
}

// Only an alert that asks for a new sign-in selects the "signed out" wording; other alerts get the
// same text as no alert.
QString signInExplanation(const std::optional<StatusAlert> &alert)
{
    if (alert && alert->kind == StatusAlert::Kind::SignInAgain)
        return QStringLiteral("Velmora signed this ") + machineNoun() + QStringLiteral(" out. Sign in again to keep syncing.");
    return QStringLiteral("Sign in so this ") + machineNoun()
           + QStringLiteral(" knows which apps are yours. No password here: you approve it in your browser.");
}

} // namespace AccountTexts

namespace AppsTexts {

QString storefrontLine(const TrackedApp &app)
{
    return QStringLiteral("ID ") + QString::number(app.appStoreId) + QStringLiteral(" · ") + countryFlag(app.country)
        + QLatin1Char(' ') + app.country.toUpper() + QStringLiteral(" storefront");
}

qsizetype competitorCount(const QList<TrackedApp> &apps)
{
    return std::count_if(apps.begin(), apps.end(), [](const TrackedApp &app) { return app.isCompetitor; });
}

QString checkRanksTitle(bool syncing)
{
    return syncing ? QStringLiteral("Checking…") : QStringLiteral("Check ranks now");
}

} // namespace AppsTexts

namespace KeyTexts {

// A missing key is tested first, so an alert about a rejected key has no effect once there is no
// key to speak of. Alerts of other kinds leave the status at "Connected".
StatusDotSpec keyStatus(bool hasKey, const std::optional<StatusAlert> &alert)
{
    if (!hasKey)
        return { QStringLiteral("Not connected"), RDColor::muted };
    if (alert && alert->kind == StatusAlert::Kind::AppleRejected)
        return { QStringLiteral("Apple rejected the key"), RDColor::bad };
    return { QStringLiteral("Connected"), RDColor::good };
}

QString keyTitle(const std::optional<QString> &keyIdSuffix)
{
    return QStringLiteral("API key …") + keyIdSuffix.value_or(QString());
}

bool showsAnalyticsSwitch(const std::optional<KeyAccess> &access, const QStringList &appNames)
{
    // An unknown analytics value is an empty optional, which doesn't equal NeedsAdmin, so the
    // switch stays hidden until that state is known.
    return access && access->analytics == AnalyticsAccess::NeedsAdmin && !appNames.isEmpty();
}

QString checkTitle(bool busy, const QString &idle)
{
    return busy ? QStringLiteral("Checking with Apple…") : idle;
}

} // namespace KeyTexts

namespace SyncTexts {

// A running sync goes before the time of the last one, and its own progress text is used when
// there is one. The time is consulted only when no sync runs.
QString statusText(bool syncing, const std::optional<QString> &status, const std::optional<QDateTime> &lastSyncAt,
                   const QDateTime &now)
{
    if (syncing)
        return status.value_or(QStringLiteral("Syncing"));
    if (!lastSyncAt)
        return QStringLiteral("Not synced yet");
    return QStringLiteral("Synced ") + relativeTimeText(*lastSyncAt, now);
}

QString appVersionText(const std::optional<QString> &shortVersion, const std::optional<QString> &build)
{
    return shortVersion.value_or(QStringLiteral("?")) + QStringLiteral(" (") + build.value_or(QStringLiteral("?"))
        + QLatin1Char(')');
}

bool canStartSync(bool syncing, bool signedIn, bool hasKey)
{
    return !syncing && signedIn && hasKey;
}

} // namespace SyncTexts

} // namespace velmora
