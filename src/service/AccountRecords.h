#pragma once

#include "platform/Json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// Whether the App Store Connect key can read App Analytics reports. Coded as its raw string:
// "on", "needs_admin", "off" (exact, case-sensitive).
enum class AnalyticsAccess { On, NeedsAdmin, Off };

QString analyticsAccessRawValue(AnalyticsAccess access);
std::optional<AnalyticsAccess> analyticsAccessFromRawValue(QStringView raw);

// What the stored key may read. An absent field means no key check has decided it yet; absent differs
// from both true and false, so an equal value really is "nothing changed".
struct KeyAccess
{
    std::optional<bool> sales;
    std::optional<bool> reviews;
    std::optional<AnalyticsAccess> analytics;

    bool isEmpty() const { return !sales && !reviews && !analytics; }

    // An "analytics" text that is none of the raw values fails the whole record.
    static KeyAccess fromJson(const JsonReader &in);
    // Absent fields leave their key out: the empty access is {}.
    QJsonObject toJson() const;

    friend bool operator==(const KeyAccess &, const KeyAccess &) = default;
};

// The answer of the device-code request. The numbers are kept as sent (zero and negative included);
// the sign-in flow applies its own floor.
struct DeviceCode
{
    QString deviceCode; // sent back with every poll, never shown
    QString userCode; // shown to the user to compare with the browser page
    QString verificationUri;
    std::optional<QString> verificationUriComplete; // the page with the code filled in
    qint64 expiresIn = 0; // seconds
    qint64 interval = 0; // seconds between polls

    static DeviceCode fromJson(const JsonReader &in);
};

// An approved sign-in: the body of a 200 answer of the token poll.
struct DeviceToken
{
    QString token; // the bearer token for every later request; a secret
    std::optional<QString> email;
    std::optional<QString> deviceName;
    std::optional<QStringList> scopes;

    static DeviceToken fromJson(const JsonReader &in);
};

// The outcome of one token poll. Never coded as JSON.
struct TokenPoll
{
    enum class Kind { Approved, Pending, SlowDown, Denied, Expired };

    Kind kind = Kind::Pending;
    std::optional<DeviceToken> token; // present exactly when approved

    static TokenPoll approved(DeviceToken token) { return TokenPoll { Kind::Approved, std::move(token) }; }
    static TokenPoll pending() { return TokenPoll { Kind::Pending, std::nullopt }; }
    static TokenPoll slowDown() { return TokenPoll { Kind::SlowDown, std::nullopt }; }
    static TokenPoll denied() { return TokenPoll { Kind::Denied, std::nullopt }; }
    static TokenPoll expired() { return TokenPoll { Kind::Expired, std::nullopt }; }
};

// The signed-in account, from the "account" object of the Mac overview (camel-case keys).
struct MacAccount
{
    std::optional<QString> firstName;
    std::optional<QString> email;

    static MacAccount fromJson(const JsonReader &in);

    friend bool operator==(const MacAccount &, const MacAccount &) = default;
};

} // namespace velmora
