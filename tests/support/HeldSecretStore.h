#pragma once

#include "appstoreconnect/InMemorySecretStore.h"

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::test {

// Secrets in memory whose readLater() reads arrive on threads of the store's own, like the system
// store's, and only once the test lets them through with release().
class HeldSecretStore final : public SecretStore
{
public:
    ~HeldSecretStore() override
    {
        release();
        m_readers.clear(); // joins
    }

    SecretRead read(SecretKey key) override { return inner.read(key); }
    std::future<SecretRead> readLater(SecretKey key, std::function<void()> done) override
    {
        auto read = std::make_shared<std::promise<SecretRead>>();
        std::future<SecretRead> result = read->get_future();
        m_readers.emplace_back([this, key, read, done = std::move(done)] {
            m_gate.wait();
            read->set_value(inner.read(key));
            if (done)
                done();
        });
        return result;
    }
    Expected<Done, KeychainError> write(const QString &value, SecretKey key) override
    {
        return inner.write(value, key);
    }
    Expected<Done, KeychainError> remove(SecretKey key) override { return inner.remove(key); }

    void release()
    {
        std::call_once(m_released, [this] { m_open.set_value(); });
    }

    InMemorySecretStore inner;

private:
    std::promise<void> m_open;
    std::shared_future<void> m_gate = m_open.get_future().share();
    std::once_flag m_released;
    std::vector<std::jthread> m_readers;
};

} // namespace velmora::test
