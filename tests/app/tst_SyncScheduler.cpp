/*
 * Runs the sync scheduler and the update gate on a fake clock, so that hours pass at once and
 * firing times can be compared exactly. RecordingWork supplies the callbacks the scheduler works
 * through and keeps their completions, which lets a test decide when a sync or a check run ends.
 * Most tests fix the random delay with a function of their own; one leaves it to the scheduler and
 * checks the range. The gate needs no more than the timers and an idle flag.
 */
#include "app/SyncScheduler.h"
#include "app/UpdateGate.h"
#include "platform/WakeWatcher.h"
#include "support/FakeTimers.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// Records every call the scheduler makes; a "sync" keeps running until the test ends it.
struct RecordingWork
{
    QList<std::chrono::milliseconds> staleTries; // when, on the fake clock, relative to the start
    int checkRuns = 0;
    bool syncRunning = false;
    std::vector<std::function<void()>> syncWaiters;
    // The completion of the latest check run. Until a test calls it, the scheduler must not plan
    // another run.
    std::function<void()> pendingChecks;
    FakeClock *clock = nullptr;
    std::chrono::steady_clock::time_point start;

    // The callbacks hold a pointer to this object, so it has to stay in place and outlive the
    // scheduler; the tests therefore declare it first.
    ScheduledWork work()
    {
        return {
            [this](double maxAge) {
                // Launch, wake and periodic tries all pass through here and must give the same age
                // limit.
                QCOMPARE(maxAge, 14'400.0);
                staleTries.append(std::chrono::duration_cast<std::chrono::milliseconds>(clock->monotonic() - start));
            },
            [this](std::function<void()> then) {
                if (syncRunning)
                    syncWaiters.push_back(std::move(then));
                else
                    then();
            },
            [this](std::function<void()> done) {
                ++checkRuns;
                pendingChecks = std::move(done);
            },
        };
    }
    void endSync()
    {
        syncRunning = false;
        // The flag is cleared and the list emptied before any waiter runs, so a waiter that asks
        // again is served at once and doesn't alter the list being walked.
        for (auto &waiter : std::exchange(syncWaiters, {}))
            waiter();
    }
};

} // namespace

class TestSyncScheduler : public QObject
{
    Q_OBJECT

private slots:
    void catchUpAfterLaunchAndWake()
    {
        FakeClock clock;
        FakeTimers timers(clock);
        WakeSource wake;
        RecordingWork work { {}, 0, false, {}, {}, &clock, clock.monotonic() };
        SyncScheduler scheduler(timers, [](std::chrono::milliseconds) { return 0ms; });
        scheduler.start(work.work(), &wake);

        // Stepping to one second before the due time and then onto it catches a firing that is too
        // early as well as one that is too late.
        timers.advance(29s);
        QVERIFY(work.staleTries.isEmpty());
        timers.advance(1s);
        QCOMPARE(work.staleTries, QList<std::chrono::milliseconds> { 30s });

        timers.advance(10min);
        // The wake comes at 10 min 30 s, so its catch-up is due 60 seconds later, at 11 min 30 s.
        emit wake.woke();
        timers.advance(59s);
        QCOMPARE(work.staleTries.size(), 1);
        timers.advance(1s);
        QCOMPARE(work.staleTries.last(), std::chrono::milliseconds(30s + 10min + 60s));

        // Stopping ends the wake catch-up too.
        scheduler.stop();
        emit wake.woke();
        timers.advance(2min);
        QCOMPARE(work.staleTries.size(), 2);
    }

    void activitiesRepeatAfterTheirWorkEnds()
    {
        FakeClock clock;
        FakeTimers timers(clock);
        RecordingWork work { {}, 0, false, {}, {}, &clock, clock.monotonic() };
        std::chrono::milliseconds jitterAsked { 0 };
        SyncScheduler scheduler(timers, [&](std::chrono::milliseconds tolerance) {
            jitterAsked = tolerance;
            return 10min;
        });
        // The scheduler has to manage without a wake source, too.
        scheduler.start(work.work(), nullptr);
        QCOMPARE(jitterAsked, std::chrono::milliseconds(1h));
        timers.advance(30s); // the launch catch-up

        // Checks: every 3 h plus the random delay, planned again only when the run ended.
        timers.advance(3h + 10min - 30s);
        QCOMPARE(work.checkRuns, 1);
        // The clock reaches 7 h 10 min with the first run still open. Planning at the start of a
        // run instead of its end would have produced a second one by now.
        timers.advance(4h);
        QCOMPARE(work.checkRuns, 1);
        work.pendingChecks();
        timers.advance(3h + 10min);
        QCOMPARE(work.checkRuns, 2);
        work.pendingChecks();

        // Sync: every 6 h plus the delay (it fired at 6 h 10 min, next at 12 h 20 min; now is 10 h 20 min);
        // a running sync holds the next firing back until it ends.
        QCOMPARE(work.staleTries, (QList<std::chrono::milliseconds> { 30s, 6h + 10min }));
        work.syncRunning = true;
        const qsizetype before = work.staleTries.size();
        timers.advance(2h);
        QCOMPARE(work.staleTries.size(), before + 1);
        QCOMPARE(work.staleTries.last(), std::chrono::milliseconds(12h + 20min));
        // Now 24 h 20 min. Had the next try been planned without waiting for the sync, it would
        // have come at 18 h 30 min.
        timers.advance(12h);
        QCOMPARE(work.staleTries.size(), before + 1);
        work.endSync();
        timers.advance(6h + 10min);
        QCOMPARE(work.staleTries.size(), before + 2);
    }

    void randomDelayStaysWithinTolerance()
    {
        FakeClock clock;
        FakeTimers timers(clock);
        RecordingWork work { {}, 0, false, {}, {}, &clock, clock.monotonic() };
        SyncScheduler scheduler(timers);
        scheduler.start(work.work(), nullptr);
        // No delay function is given, so the scheduler draws its own; the bounds below hold for
        // any draw from zero to one hour.
        const auto delays = timers.pendingDelays(); // catch-up, checks, sync
        QCOMPARE(delays.size(), size_t(3));
        QCOMPARE(delays[0], std::chrono::milliseconds(30s));
        QVERIFY(delays[1] >= 3h && delays[1] <= 4h);
        QVERIFY(delays[2] >= 6h && delays[2] <= 7h);
    }

    void updateWaitsForIdle()
    {
        FakeClock clock;
        FakeTimers timers(clock);
        bool idle = false;
        int installs = 0;
        UpdateGate gate(timers, [&] { return idle; });

        QVERIFY(gate.updateReadyToInstall([&] { ++installs; }));
        QCOMPARE(installs, 0);
        QVERIFY(gate.retryPending());

        // A second offer replaces the install and starts no second retry.
        int replaced = 0;
        gate.updateReadyToInstall([&] { ++replaced; });
        QCOMPARE(timers.pendingCount(), 1);

        // The retry is due 300 seconds after the first offer. Idleness begins a second earlier
        // without the gate being told, so nothing may be installed until the retry looks.
        timers.advance(299s);
        idle = true;
        QCOMPARE(replaced, 0);
        timers.advance(1s);
        QCOMPARE(replaced, 1);
        QCOMPARE(installs, 0);
        QVERIFY(!gate.hasWaitingUpdate());
        QCOMPARE(timers.pendingCount(), 0);

        // Becoming idle (a window closed) installs at once and drops the pending retry.
        idle = false;
        gate.updateReadyToInstall([&] { ++installs; });
        idle = true;
        gate.installUpdateIfIdle();
        QCOMPARE(installs, 1);
        QCOMPARE(timers.pendingCount(), 0);
        // The install was used up by the call before, so asking again must not run it twice.
        gate.installUpdateIfIdle();
        QCOMPARE(installs, 1);
    }

    void suspendDetection()
    {
        QVERIFY(!WakeWatcher::suspendedBetween(30s, 30s));
        // Eight seconds of difference still pass as ordinary lateness; half an hour against 30
        // seconds doesn't.
        QVERIFY(!WakeWatcher::suspendedBetween(38s, 30s));
        QVERIFY(WakeWatcher::suspendedBetween(30min, 30s));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSyncScheduler)
#include "tst_SyncScheduler.moc"
