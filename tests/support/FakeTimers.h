/*
 * Lets a test run timer-driven code with no real waiting. start() stores a callback with its due
 * time on the shared FakeClock, and advance() steps that clock from one due time to the next,
 * running callbacks on the calling thread. The clock locks its own state, but the pending map has
 * no lock, so use it from one thread.
 */
#pragma once

#include "app/Timers.h"
#include "support/FakeTime.h"

#include <map>

namespace velmora::test {

// Timers that fire only when the test moves a FakeClock forward with advance(). Callbacks run in
// the order of their due times, each with the clock set to its own due time.
class FakeTimers final : public Timers
{
public:
    explicit FakeTimers(FakeClock &clock) : m_clock(clock) { }

    Id start(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        const Id id = m_next++;
        m_pending.emplace(id, Pending { m_clock.monotonic() + delay, std::move(callback) });
        return id;
    }
    void cancel(Id id) override { m_pending.erase(id); }

    void advance(std::chrono::milliseconds by)
    {
        const auto target = m_clock.monotonic() + by;
        // The search starts over after each callback, since a callback may start or cancel timers.
        // One that restarts itself every 10 ms runs three times in advance(30).
        for (;;) {
            auto earliest = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                // The strict comparison lets the lower id, started earlier, win when due times are
                // equal.
                if (it->second.due <= target && (earliest == m_pending.end() || it->second.due < earliest->second.due))
                    earliest = it;
            }
            if (earliest == m_pending.end())
                break;
            const auto due = earliest->second.due;
            // Taken out of the map before it runs, so the callback can cancel its own id or start
            // timers without invalidating anything in use here.
            std::function<void()> callback = std::move(earliest->second.callback);
            m_pending.erase(earliest);
            // A timer can be overdue already if the test moved the clock directly; it then runs
            // without the clock going back.
            if (due > m_clock.monotonic())
                m_clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(due - m_clock.monotonic()));
            callback();
        }
        if (target > m_clock.monotonic())
            m_clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(target - m_clock.monotonic()));
    }

    int pendingCount() const { return int(m_pending.size()); }
    // How long until each pending timer fires, soonest first.
    std::vector<std::chrono::milliseconds> pendingDelays() const
    {
        std::vector<std::chrono::milliseconds> delays;
        for (const auto &[id, pending] : m_pending)
            delays.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(pending.due - m_clock.monotonic()));
        std::sort(delays.begin(), delays.end());
        return delays;
    }

private:
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        std::function<void()> callback;
    };
    FakeClock &m_clock;
    std::map<Id, Pending> m_pending;
    Id m_next = 1;
};

} // namespace velmora::test
