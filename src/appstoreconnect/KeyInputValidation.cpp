#include "appstoreconnect/KeyInputValidation.h"

#include <QRegularExpression>

namespace velmora::KeyInputValidation {

namespace {

bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression expression(QString::fromLatin1(pattern));
    return expression.match(text).hasMatch();
}

ValidationError failure(ValidationError::Field field, const char *message)
{
    return ValidationError { QString::fromUtf8(message), field };
}

} // namespace

Expected<Checked, ValidationError> check(
    const QString &issuerId, const QString &keyId, const QString &vendorNumber)
{
    using Field = ValidationError::Field;
    const QString issuer = issuerId.trimmed().toLower();
    const QString key = keyId.trimmed().toUpper();
    const QString vendor = vendorNumber.trimmed();

    if (issuer.isEmpty())
        return Unexpected(failure(Field::IssuerId,
            "Enter your issuer ID. It's above the list of keys in App Store Connect, under Integrations."));
    if (!matches(issuer, "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
        return Unexpected(failure(Field::IssuerId,
            "That issuer ID isn't complete. It's 36 characters in five groups (8-4-4-4-12). Copy it from "
            "above "
            "the list of keys in App Store Connect."));
    if (key.isEmpty())
        return Unexpected(failure(Field::KeyId,
            "Enter the key ID. It's in the key's row in App Store Connect and in the .p8 file's name."));
    if (!matches(key, "^[A-Z0-9]{8,12}$"))
        return Unexpected(failure(Field::KeyId,
            "That key ID isn't right. It's 10 letters and numbers, in the key's row and in the .p8 file's "
            "name."));

    std::optional<QString> vendorResult;
    if (!vendor.isEmpty()) {
        if (!matches(vendor, "^[0-9]{5,12}$"))
            return Unexpected(failure(Field::VendorNumber,
                "The vendor number is only digits. It's at the top of Payments and Financial Reports."));
        vendorResult = vendor;
    }
    return Checked { issuer, key, vendorResult };
}

bool isPrivateKeyText(const QString &text)
{
    if (text.toUtf8().size() >= 10'000)
        return false;
    static const QRegularExpression block(
        QStringLiteral("-----BEGIN PRIVATE KEY-----.+-----END PRIVATE KEY-----"),
        QRegularExpression::DotMatchesEverythingOption);
    return block.match(text).hasMatch();
}

} // namespace velmora::KeyInputValidation
