#include "appstoreconnect/InMemorySecretStore.h"

namespace velmora {

Expected<std::optional<QString>, KeychainError> InMemorySecretStore::read(SecretKey key)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::optional<QString> {};
    return std::optional<QString> { *found };
}

Expected<Done, KeychainError> InMemorySecretStore::write(const QString &value, SecretKey key)
{
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    return Done {};
}

Expected<Done, KeychainError> InMemorySecretStore::remove(SecretKey key)
{
    std::lock_guard lock(m_mutex);
    m_values.remove(key);
    return Done {};
}

} // namespace velmora
