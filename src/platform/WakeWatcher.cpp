/*
 * Emits woke() after the computer has slept, by one of two routes chosen once in the constructor.
 * With logind reachable, its signal arrives in prepareForSleep(); otherwise a 30-second timer runs
 * pollClocks(), which compares how far two clocks moved since the previous poll.
 */
#include "platform/WakeWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <ctime>

namespace velmora {

namespace {

std::chrono::milliseconds readClock(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace

WakeWatcher::WakeWatcher(QObject *parent) : WakeSource(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    const bool logind = bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
    // A failed subscription falls through to the timer as well, so finding logind is not enough to
    // skip it.
    if (logind
        && bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)))) {
        return;
    }
    startSuspendDetector();
}

// With 630 s of boot time against 30 s of monotonic time, the 600 s gap exceeds the default slack
// of 10 s and counts as a sleep. A gap equal to the slack does not.
bool WakeWatcher::suspendedBetween(std::chrono::milliseconds bootElapsed, std::chrono::milliseconds monotonicElapsed,
                                   std::chrono::milliseconds slack)
{
    return bootElapsed - monotonicElapsed > slack;
}

void WakeWatcher::prepareForSleep(bool sleeping)
{
    // logind sends true before the sleep and false after it.
    if (!sleeping)
        emit woke();
}

void WakeWatcher::startSuspendDetector()
{
    m_lastBoot = readClock(CLOCK_BOOTTIME);
    m_lastMonotonic = readClock(CLOCK_MONOTONIC);
    m_poll = new QTimer(this);
    m_poll->setInterval(std::chrono::seconds(30));
    connect(m_poll, &QTimer::timeout, this, &WakeWatcher::pollClocks);
    m_poll->start();
}

void WakeWatcher::pollClocks()
{
    const auto boot = readClock(CLOCK_BOOTTIME);
    const auto monotonic = readClock(CLOCK_MONOTONIC);
    const bool suspended = suspendedBetween(boot - m_lastBoot, monotonic - m_lastMonotonic);
    // Both baselines move at each poll, so one sleep is reported once and small gaps do not add
    // up.
    m_lastBoot = boot;
    m_lastMonotonic = monotonic;
    if (suspended)
        emit woke();
}

} // namespace velmora
