/*
 * Maps secrets to the account names they are stored under and back, and supplies the callback
 * forms for stores that answer at once. Those defaults run the blocking virtual call on the
 * calling thread and pass its result on, so `done` has returned before they do. A store whose
 * answer can take long has to override them, as KeychainStore does.
 */
#include "appstoreconnect/SecretStore.h"

namespace velmora {

QString secretKeyAccount(SecretKey key)
{
    switch (key) {
    case SecretKey::IssuerId:
        return QStringLiteral("asc.issuer_id");
    case SecretKey::KeyId:
        return QStringLiteral("asc.key_id");
    case SecretKey::VendorNumber:
        return QStringLiteral("asc.vendor_number");
    case SecretKey::PrivateKey:
        return QStringLiteral("asc.private_key");
    case SecretKey::Token:
        return QStringLiteral("velmora.token");
    }
    return {};
}

std::optional<SecretKey> secretKeyFromAccount(QStringView account)
{
    for (SecretKey key : kAllSecretKeys) {
        // Comparing against secretKeyAccount() keeps both directions in step. The match is exact,
        // case included, and a key left out of kAllSecretKeys would not be found here.
        if (secretKeyAccount(key) == account)
            return key;
    }
    return std::nullopt;
}

void SecretStore::readThen(SecretKey key, std::function<void(SecretRead)> done)
{
    done(read(key));
}

void SecretStore::writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done)
{
    done(write(value, key));
}

void SecretStore::removeThen(SecretKey key, std::function<void(SecretWrite)> done)
{
    done(remove(key));
}

QString KeychainError::description() const
{
    return QStringLiteral("Keychain error %1: %2")
        .arg(status)
        .arg(message.isEmpty() ? QStringLiteral("unknown") : message);
}

} // namespace velmora
