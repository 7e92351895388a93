#pragma once

#include "appstoreconnect/InMemorySecretStore.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::test {

// Secrets in memory behind a keyring that does not answer until the test lets it, like a locked one
// waiting for its unlock prompt. The *Then() calls answer on threads of the store's own, in the order
// they were made, while the gate is open: release() opens it, hold() closes it again. A plain call from
// a worker waits for the gate too; one from the main thread would freeze the test, so it is counted
// instead (mainThreadCalls()) and goes through.
class HeldSecretStore final : public SecretStore
{
public:
    ~HeldSecretStore() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true; // what is still asked gets its answer before the store goes
            m_answerer.request_stop();
        }
        m_work.notify_all();
        if (m_answerer.joinable())
            m_answerer.join();
    }

    SecretRead read(SecretKey key) override
    {
        waitUnlessMain();
        return inner.read(key);
    }
    SecretWrite write(const QString &value, SecretKey key) override
    {
        waitUnlessMain();
        return inner.write(value, key);
    }
    SecretWrite remove(SecretKey key) override
    {
        waitUnlessMain();
        return inner.remove(key);
    }

    void readThen(SecretKey key, std::function<void(SecretRead)> done) override
    {
        later([this, key, done = std::move(done)] { done(inner.read(key)); });
    }
    void writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done) override
    {
        later([this, value, key, done = std::move(done)] { done(inner.write(value, key)); });
    }
    void removeThen(SecretKey key, std::function<void(SecretWrite)> done) override
    {
        later([this, key, done = std::move(done)] { done(inner.remove(key)); });
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_work.notify_all();
    }
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    // Calls made but not answered yet.
    int waiting()
    {
        std::lock_guard lock(m_mutex);
        return int(m_queue.size()) + m_answering;
    }
    int mainThreadCalls() const { return m_mainThreadCalls; }

    InMemorySecretStore inner;

private:
    void waitUnlessMain()
    {
        QCoreApplication *application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread())
            ++m_mainThreadCalls;
        else {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [this] { return m_open; });
        }
    }

    void later(std::function<void()> answer)
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(answer));
        if (!m_answerer.joinable())
            m_answerer = std::jthread([this](std::stop_token stop) { answerAll(stop); });
        m_work.notify_all();
    }

    void answerAll(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_work.wait(lock, [&] { return stop.stop_requested() || (m_open && !m_queue.empty()); });
            if (m_queue.empty())
                return;
            std::function<void()> answer = std::move(m_queue.front());
            m_queue.erase(m_queue.begin());
            ++m_answering;
            lock.unlock();
            answer();
            lock.lock();
            --m_answering;
        }
    }

    bool m_open = false;
    std::atomic<int> m_mainThreadCalls { 0 };
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::vector<std::function<void()>> m_queue;
    int m_answering = 0;
    std::jthread m_answerer;
};

} // namespace velmora::test
