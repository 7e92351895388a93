#pragma once

#include "platform/Expected.h"

#include <QString>
#include <array>
#include <functional>
#include <future>
#include <optional>

namespace velmora {

// The secrets the application keeps. The account name of each (secretKeyAccount) is what the secret
// store files it under, so it must never change once shipped.
enum class SecretKey { IssuerId, KeyId, VendorNumber, PrivateKey, Token };

inline constexpr std::array<SecretKey, 5> kAllSecretKeys { SecretKey::IssuerId, SecretKey::KeyId,
    SecretKey::VendorNumber, SecretKey::PrivateKey, SecretKey::Token };

QString secretKeyAccount(SecretKey key);
std::optional<SecretKey> secretKeyFromAccount(QStringView account);

// A failure of the system's secret store. `status` is the backend's own code; description() is for logs
// and error details, never carrying the secret itself.
struct KeychainError
{
    qint32 status = 0;
    QString message; // the backend's text for the status; empty when it has none

    QString description() const;
    friend bool operator==(const KeychainError &, const KeychainError &) = default;
};

using SecretRead = Expected<std::optional<QString>, KeychainError>;

// Where the five secrets live. Implementations may be called from any thread.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The stored text, or nothing when the secret is not stored.
    virtual SecretRead read(SecretKey key) = 0;
    // The same read, started now and waited for with get(). A store that reads on a thread of its own
    // starts at once, so that the caller's work overlaps the read; this one reads before it returns.
    // `done`, when given, runs once the result is in the future, on whichever thread read it.
    virtual std::future<SecretRead> readLater(SecretKey key, std::function<void()> done);
    // Stores the text, replacing any earlier value of that secret.
    virtual Expected<Done, KeychainError> write(const QString &value, SecretKey key) = 0;
    // Removes the secret; removing one that is not stored succeeds.
    virtual Expected<Done, KeychainError> remove(SecretKey key) = 0;
};

} // namespace velmora
