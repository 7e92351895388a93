#pragma once

#include "app/StatusAlert.h"
#include "design/Palette.h"
#include "service/AccountRecords.h"
#include "store/TrackedApp.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// What the account pane shows, from the view store's account and the state's stored e-mail.
namespace AccountTexts {

// The first present of first name, account e-mail, stored e-mail and "Your account"; an empty text
// counts as present.
QString displayName(const std::optional<MacAccount> &account, const std::optional<QString> &storedEmail);
// The first character of the name, upper-cased; empty for an empty name.
QString avatarLetter(const QString &displayName);
// "<n> app(s)" and, only when the account has a first name, the e-mail, joined by " · ".
QString detailLine(std::optional<qsizetype> apps, const std::optional<MacAccount> &account,
                   const std::optional<QString> &storedEmail);
QString signInExplanation(const std::optional<StatusAlert> &alert);

} // namespace AccountTexts

namespace AppsTexts {

// "ID 123 · <flag> US storefront"
QString storefrontLine(const TrackedApp &app);
qsizetype competitorCount(const QList<TrackedApp> &apps);
QString checkRanksTitle(bool syncing);

} // namespace AppsTexts

// A short coloured status beside a card title.
struct StatusDotSpec
{
    QString text;
    DynamicColor color;

    friend bool operator==(const StatusDotSpec &, const StatusDotSpec &) = default;
};

namespace KeyTexts {

StatusDotSpec keyStatus(bool hasKey, const std::optional<StatusAlert> &alert);
QString keyTitle(const std::optional<QString> &keyIdSuffix);
// The analytics switch shows while the key only lacks the one-time Admin step and sees some app.
bool showsAnalyticsSwitch(const std::optional<KeyAccess> &access, const QStringList &appNames);
// The title of a check button while it runs or not.
QString checkTitle(bool busy, const QString &idle);

} // namespace KeyTexts

namespace SyncTexts {

QString statusText(bool syncing, const std::optional<QString> &status, const std::optional<QDateTime> &lastSyncAt,
                   const QDateTime &now);
// "1.4 (52)"; a missing part reads "?".
QString appVersionText(const std::optional<QString> &shortVersion, const std::optional<QString> &build);
// Whether "Sync now" and "Check ranks now" can start a sync.
bool canStartSync(bool syncing, bool signedIn, bool hasKey);

} // namespace SyncTexts

} // namespace velmora
