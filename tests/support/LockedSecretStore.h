#pragma once

#include "appstoreconnect/InMemorySecretStore.h"

#include <atomic>

namespace velmora::test {

// Secrets in memory behind a keyring that can be locked: while it is, every call fails with `status`
// (by default as one whose unlock prompt was dismissed), and what it holds stays as it was.
class LockedSecretStore final : public SecretStore
{
public:
    SecretRead read(SecretKey key) override
    {
        ++reads;
        if (locked)
            return Unexpected(heldBack());
        return inner.read(key);
    }
    SecretWrite write(const QString &value, SecretKey key) override
    {
        if (locked)
            return Unexpected(heldBack());
        return inner.write(value, key);
    }
    SecretWrite remove(SecretKey key) override
    {
        if (locked)
            return Unexpected(heldBack());
        return inner.remove(key);
    }

    std::optional<QString> stored(SecretKey key) { return inner.read(key).valueOr(std::nullopt); }

    InMemorySecretStore inner;
    std::atomic<bool> locked { false };
    std::atomic<int> reads { 0 };
    std::atomic<qint32> status { KeychainError::kDismissed };

private:
    KeychainError heldBack() const { return KeychainError { status, QStringLiteral("The keyring held the secret back.") }; }
};

} // namespace velmora::test
