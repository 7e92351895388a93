#pragma once

#include "appstoreconnect/SecretStore.h"

#include <QHash>
#include <mutex>

namespace velmora {

// Secrets held in memory only, for test runs, so that no test ever touches the user's keychain.
class InMemorySecretStore final : public SecretStore
{
public:
    Expected<std::optional<QString>, KeychainError> read(SecretKey key) override;
    Expected<Done, KeychainError> write(const QString &value, SecretKey key) override;
    Expected<Done, KeychainError> remove(SecretKey key) override;

private:
    std::mutex m_mutex;
    QHash<SecretKey, QString> m_values;
};

} // namespace velmora
