#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace velmora {

class Timers;
class WakeSource;

// What the scheduler asks of the application state. Each call may decide to do nothing.
struct ScheduledWork
{
    std::function<void(double maxAgeSeconds)> syncIfStale;
    // Calls `then` when no sync runs (at once when none runs now).
    std::function<void(std::function<void()> then)> whenSyncEnds;
    // Runs the App Store check run if it may, and calls `done` when it ended (or did not start).
    std::function<void(std::function<void()> done)> runChecks;
};

// The background schedule: a sync activity every six hours and a checks activity every three, each
// with up to an hour of random delay, plus a try 30 s after launch and 60 s after each wake.
// An activity's next firing is planned only once its work has ended, so firings never pile up.
class SyncScheduler final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SyncScheduler)
public:
    static constexpr std::chrono::seconds kSyncInterval { 21'600 };
    static constexpr std::chrono::seconds kChecksInterval { 10'800 };
    static constexpr std::chrono::seconds kTolerance { 3'600 };
    static constexpr std::chrono::seconds kLaunchCatchUp { 30 };
    static constexpr std::chrono::seconds kWakeCatchUp { 60 };
    static constexpr double kMaxAge = 14'400;

    // The random part of each delay, given the tolerance; by default anywhere within it.
    using Jitter = std::function<std::chrono::milliseconds(std::chrono::milliseconds tolerance)>;

    explicit SyncScheduler(Timers &timers, Jitter jitter = {}, QObject *parent = nullptr);
    ~SyncScheduler() override;

    void start(ScheduledWork work, WakeSource *wake);
    // Ends both activities and stops listening for wakes; catch-up tries already planned still run.
    void stop();

    bool isStarted() const { return m_started; }

private:
    void planSync();
    void planChecks();
    void fireSync();
    void fireChecks();
    void catchUpAfter(std::chrono::milliseconds delay);

    Timers &m_timers;
    Jitter m_jitter;
    ScheduledWork m_work;
    WakeSource *m_wake = nullptr;
    std::optional<quint64> m_syncTimer;
    std::optional<quint64> m_checksTimer;
    QList<quint64> m_catchUps;
    bool m_started = false;
    bool m_stopped = false;
};

} // namespace velmora
