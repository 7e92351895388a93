#pragma once

#include <QObject>

#include <chrono>

class QTimer;

namespace velmora {

// Tells when the computer wakes from sleep. The base class only carries the signal, so that tests
// (and other platforms) can emit it themselves.
class WakeSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void woke();
};

// Listens to logind's PrepareForSleep on the system bus; where that bus or logind is missing, a
// timer compares the boot-time clock (which counts suspended time) with the monotonic clock (which
// does not) and reports a wake when they drifted apart.
class WakeWatcher final : public WakeSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WakeWatcher)
public:
    explicit WakeWatcher(QObject *parent = nullptr);

    // True when the boot-time clock ran ahead of the monotonic clock by more than the slack.
    static bool suspendedBetween(std::chrono::milliseconds bootElapsed, std::chrono::milliseconds monotonicElapsed,
                                 std::chrono::milliseconds slack = std::chrono::seconds(10));

private slots:
    void prepareForSleep(bool sleeping);

private:
    void startSuspendDetector();
    void pollClocks();

    QTimer *m_poll = nullptr;
    std::chrono::milliseconds m_lastBoot { 0 };
    std::chrono::milliseconds m_lastMonotonic { 0 };
};

} // namespace velmora
