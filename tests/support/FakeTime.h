#pragma once

#include "platform/Clock.h"
#include "platform/Sleeper.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace velmora::test {

// A clock that moves only when told to (or when a FakeSleeper it is tied to "sleeps").
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()))
        : m_wall(std::move(start))
    {
    }

    QDateTime now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_wall;
    }
    std::chrono::steady_clock::time_point monotonic() const override
    {
        std::lock_guard lock(m_mutex);
        return std::chrono::steady_clock::time_point(m_elapsed);
    }
    void advance(std::chrono::milliseconds by)
    {
        std::lock_guard lock(m_mutex);
        m_elapsed += by;
        m_wall = m_wall.addMSecs(by.count());
    }
    void setNow(const QDateTime &wall)
    {
        std::lock_guard lock(m_mutex);
        m_wall = wall;
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_wall;
    std::chrono::milliseconds m_elapsed { 1'000'000 };
};

// Records every wait instead of sleeping; advances a FakeClock by the wait when given one.
class FakeSleeper final : public Sleeper
{
public:
    explicit FakeSleeper(FakeClock *clock = nullptr) : m_clock(clock) { }

    bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_waits.push_back(duration);
        }
        if (m_onSleep)
            m_onSleep(duration);
        if (m_clock && duration.count() > 0)
            m_clock->advance(duration);
        return !stop.stop_requested();
    }

    std::vector<std::chrono::milliseconds> waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    // Called on every wait, on the sleeping thread (e.g. to request a stop mid-run).
    void setOnSleep(std::function<void(std::chrono::milliseconds)> callback) { m_onSleep = std::move(callback); }

private:
    FakeClock *m_clock;
    mutable std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_waits;
    std::function<void(std::chrono::milliseconds)> m_onSleep;
};

} // namespace velmora::test
