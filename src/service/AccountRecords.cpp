/*
 * Builds account, key access and sign-in records from JSON, and writes key access back. Each
 * fromJson checks for an object first and returns a default record when that fails, so the
 * returned record alone does not tell bad input from good. Both directions of AnalyticsAccess rest
 * on one switch, which holds its spellings.
 */
#include "service/AccountRecords.h"

namespace velmora {

QString analyticsAccessRawValue(AnalyticsAccess access)
{
    switch (access) {
    case AnalyticsAccess::On:
        return QStringLiteral("on");
    case AnalyticsAccess::NeedsAdmin:
        return QStringLiteral("needs_admin");
    case AnalyticsAccess::Off:
        return QStringLiteral("off");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return {};
}

std::optional<AnalyticsAccess> analyticsAccessFromRawValue(QStringView raw)
{
    // Comparing against the writer's own output keeps the two directions in step. The match is
    // exact, so "On" finds nothing. A new enumerator must be added to this list as well as to the
    // switch.
    for (auto access : { AnalyticsAccess::On, AnalyticsAccess::NeedsAdmin, AnalyticsAccess::Off }) {
        if (raw == analyticsAccessRawValue(access))
            return access;
    }
    return std::nullopt;
}

KeyAccess KeyAccess::fromJson(const JsonReader &in)
{
    KeyAccess access;
    if (!in.expectObject())
        return access;
    access.sales = in["sales"].optional<bool>();
    access.reviews = in["reviews"].optional<bool>();
    const JsonReader analytics = in["analytics"];
    if (auto raw = analytics.optional<QString>()) {
        access.analytics = analyticsAccessFromRawValue(*raw);
        // Only a text that was read but not recognised is reported here; without a text, analytics
        // simply stays unset.
        if (!access.analytics)
            analytics.fail(QStringLiteral("is not one of \"on\", \"needs_admin\", \"off\""));
    }
    return access;
}

QJsonObject KeyAccess::toJson() const
{
    QJsonObject object;
    // Tests whether a value is present, not whether it is true: a known false is written as false,
    // while an unknown one leaves the key out.
    if (sales)
        object.insert(QStringLiteral("sales"), *sales);
    if (reviews)
        object.insert(QStringLiteral("reviews"), *reviews);
    if (analytics)
        object.insert(QStringLiteral("analytics"), analyticsAccessRawValue(*analytics));
    return object;
}

DeviceCode DeviceCode::fromJson(const JsonReader &in)
{
    DeviceCode code;
    if (!in.expectObject())
        return code;
    code.deviceCode = in["device_code"].required<QString>();
    code.userCode = in["user_code"].required<QString>();
    code.verificationUri = in["verification_uri"].required<QString>();
    // Read as optional, unlike its neighbours, so a user of the record must be ready to fall back
    // to verificationUri and userCode.
    code.verificationUriComplete = in["verification_uri_complete"].optional<QString>();
    code.expiresIn = in["expires_in"].required<qint64>();
    code.interval = in["interval"].required<qint64>();
    return code;
}

DeviceToken DeviceToken::fromJson(const JsonReader &in)
{
    DeviceToken token;
    if (!in.expectObject())
        return token;
    // The token is the one required field; the details around it may be unset.
    token.token = in["token"].required<QString>();
    token.email = in["email"].optional<QString>();
    token.deviceName = in["device_name"].optional<QString>();
    token.scopes = in["scopes"].optional<QStringList>();
    return token;
}

MacAccount MacAccount::fromJson(const JsonReader &in)
{
    MacAccount account;
    if (!in.expectObject())
        return account;
    account.firstName = in["firstName"].optional<QString>();
    account.email = in["email"].optional<QString>();
    return account;
}

} // namespace velmora
