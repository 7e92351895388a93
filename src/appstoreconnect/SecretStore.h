#pragma once

#include "platform/Expected.h"

#include <QString>
#include <array>
#include <functional>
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
    // The statuses of a keyring that stayed locked (its unlock prompt was dismissed, or it offered none)
    // and of one that did not answer (no service, no reply in time, gone while it prompted). What it
    // holds is still there; it only could not be read now.
    static constexpr qint32 kDismissed = 3;
    static constexpr qint32 kLocked = 4;
    static constexpr qint32 kUnavailable = 5;

    qint32 status = 0;
    QString message; // the backend's text for the status; empty when it has none

    QString description() const;
    friend bool operator==(const KeychainError &, const KeychainError &) = default;
};

using SecretRead = Expected<std::optional<QString>, KeychainError>;
using SecretWrite = Expected<Done, KeychainError>;

// Where the five secrets live. Implementations may be called from any thread.
//
// The plain calls wait for their answer, which a locked keyring may hold back for as long as its unlock
// prompt stays open: they are for worker threads and tests. The main thread uses the *Then() calls,
// whose answer arrives through `done` on whichever thread has it, once; a store that answers at once
// (these defaults) calls `done` before returning.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The stored text, or nothing when the secret is not stored.
    virtual SecretRead read(SecretKey key) = 0;
    // Stores the text, replacing any earlier value of that secret.
    virtual SecretWrite write(const QString &value, SecretKey key) = 0;
    // Removes the secret; removing one that is not stored succeeds.
    virtual SecretWrite remove(SecretKey key) = 0;

    virtual void readThen(SecretKey key, std::function<void(SecretRead)> done);
    virtual void writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done);
    virtual void removeThen(SecretKey key, std::function<void(SecretWrite)> done);
};

} // namespace velmora
