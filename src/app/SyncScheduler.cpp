/*
 * Drives two repeating activities and single catch-up tries from one-shot timers. Each activity is
 * a loop: planning starts a timer, its firing hands out the work, and the report that the work
 * ended plans the next timer. Stopping is final, because m_started stays set and m_stopped blocks
 * further planning, so a later start() cannot revive the loops.
 */
#include "app/SyncScheduler.h"

#include "app/Timers.h"
#include "platform/WakeWatcher.h"

#include <QPointer>
#include <QRandomGenerator>

namespace velmora {

namespace {

std::chrono::milliseconds randomWithin(std::chrono::milliseconds tolerance)
{
    if (tolerance.count() <= 0)
        return std::chrono::milliseconds(0);
    // bounded() leaves out its upper limit, so one is added to make the full tolerance reachable:
    // 3,600,000 ms gives 0 to 3,600,000.
    return std::chrono::milliseconds(QRandomGenerator::global()->bounded(qint64(tolerance.count()) + 1));
}

} // namespace

SyncScheduler::SyncScheduler(Timers &timers, Jitter jitter, QObject *parent)
    : QObject(parent), m_timers(timers), m_jitter(jitter ? std::move(jitter) : Jitter(randomWithin))
{
}

SyncScheduler::~SyncScheduler()
{
    stop();
    // stop() leaves the catch-up tries running, but their callbacks use this object, so they must
    // not outlive it.
    for (quint64 id : std::as_const(m_catchUps))
        m_timers.cancel(id);
}

void SyncScheduler::start(ScheduledWork work, WakeSource *wake)
{
    if (m_started)
        return;
    m_started = true;
    m_work = std::move(work);
    planSync();
    planChecks();
    if (wake) {
        m_wake = wake;
        connect(wake, &WakeSource::woke, this, [this] { catchUpAfter(kWakeCatchUp); });
    }
    catchUpAfter(kLaunchCatchUp);
}

void SyncScheduler::stop()
{
    m_stopped = true;
    if (m_syncTimer)
        m_timers.cancel(*std::exchange(m_syncTimer, std::nullopt));
    if (m_checksTimer)
        m_timers.cancel(*std::exchange(m_checksTimer, std::nullopt));
    if (m_wake)
        disconnect(m_wake, nullptr, this, nullptr);
    m_wake = nullptr;
}

void SyncScheduler::planSync()
{
    if (m_stopped)
        return;
    // With the default jitter the wait is 21,600 s plus 0 to 3,600 s, that is, six to seven hours.
    m_syncTimer = m_timers.start(kSyncInterval + m_jitter(kTolerance), [this] {
        m_syncTimer.reset();
        fireSync();
    });
}

void SyncScheduler::planChecks()
{
    if (m_stopped)
        return;
    m_checksTimer = m_timers.start(kChecksInterval + m_jitter(kTolerance), [this] {
        m_checksTimer.reset();
        fireChecks();
    });
}

void SyncScheduler::fireSync()
{
    // This has to come before whenSyncEnds(), which calls back at once when no sync runs; in the
    // other order the next firing would be planned without waiting for this sync.
    m_work.syncIfStale(kMaxAge);
    QPointer<SyncScheduler> self(this);
    m_work.whenSyncEnds([self] {
        if (self)
            self->planSync();
    });
}

void SyncScheduler::fireChecks()
{
    // The checks may end after this object is gone; the guarded pointer is then null and nothing
    // is planned.
    QPointer<SyncScheduler> self(this);
    m_work.runChecks([self] {
        if (self)
            self->planChecks();
    });
}

void SyncScheduler::catchUpAfter(std::chrono::milliseconds delay)
{
    // The callback needs its own id, which start() returns only after taking the callback, so the
    // two share a value that is filled in afterwards.
    auto id = std::make_shared<quint64>(0);
    *id = m_timers.start(delay, [this, id] {
        m_catchUps.removeOne(*id);
        m_work.syncIfStale(kMaxAge);
    });
    m_catchUps.append(*id);
}

} // namespace velmora
