#pragma once

#include "app/StatusAlert.h"
#include "design/Palette.h"
#include "service/AccountRecords.h"
#include "store/TrackedApp.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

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
// The icon address, only when the text is a valid URL.
std::optional<QUrl> iconURL(const std::optional<QString> &iconUrl);
QString checkRanksTitle(bool syncing);
bool checkRanksEnabled(bool syncing, bool signedIn, bool hasKey);

} // namespace AppsTexts

// A short coloured status beside a card title.
struct StatusDotSpec
{
    QString text;
    DynamicColor color;

    friend bool operator==(const StatusDotSpec &, const StatusDotSpec &) = default;
};

// A key file as the picker handed it over: the file's name and its text, empty when the file could not
// be used as text (not a regular file, unreadable, 10,000 bytes or more, not UTF-8).
struct KeyFileChoice
{
    QString name;
    QString text;

    friend bool operator==(const KeyFileChoice &, const KeyFileChoice &) = default;
};

namespace KeyTexts {

StatusDotSpec keyStatus(bool hasKey, const std::optional<StatusAlert> &alert);
QString keyTitle(const std::optional<QString> &keyIdSuffix);
// The first "AuthKey_" followed by 8 to 12 upper-case letters or digits and ".p8" in the name.
std::optional<QString> keyIdFromFileName(const QString &fileName);
// The analytics switch shows while the key only lacks the one-time Admin step and sees some app.
bool showsAnalyticsSwitch(const std::optional<KeyAccess> &access, const QStringList &appNames);
// Reads at most 10,000 bytes, and only from a regular file, so a device or fifo cannot hang the panel.
KeyFileChoice readKeyFile(const QString &path);
// Why a chosen file's text cannot be the App Store Connect key; nothing when it can.
std::optional<QString> keyTextProblem(const QString &text);
// The title of a check button while it runs or not.
QString checkTitle(bool busy, const QString &idle);

inline constexpr qint64 kKeyFileLimit = 10000;

} // namespace KeyTexts

namespace SyncTexts {

QString statusText(bool syncing, const std::optional<QString> &status, const std::optional<QDateTime> &lastSyncAt,
                   const QDateTime &now);
// "1.4 (52)"; a missing part reads "?".
QString appVersionText(const std::optional<QString> &shortVersion, const std::optional<QString> &build);
bool syncNowEnabled(bool syncing, bool signedIn, bool hasKey);

} // namespace SyncTexts

} // namespace velmora
