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
        if (secretKeyAccount(key) == account)
            return key;
    }
    return std::nullopt;
}

std::future<SecretRead> SecretStore::readLater(SecretKey key, std::function<void()> done)
{
    std::promise<SecretRead> read;
    read.set_value(this->read(key));
    if (done)
        done();
    return read.get_future();
}

QString KeychainError::description() const
{
    return QStringLiteral("Keychain error %1: %2")
        .arg(status)
        .arg(message.isEmpty() ? QStringLiteral("unknown") : message);
}

} // namespace velmora
