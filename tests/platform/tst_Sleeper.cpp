#include "platform/Sleeper.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

using namespace velmora;
using namespace std::chrono_literals;

class TestSleeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStopEndsTheWait()
    {
        RealSleeper sleeper;
        std::stop_source stop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(100ms);
            stop.request_stop();
        });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!sleeper.sleepFor(60s, stop.get_token()));
        stopper.join();
        QVERIFY(timer.elapsed() < 10000);
    }

    // A wait too long to count in nanoseconds from now still waits, and a stop still ends it.
    void aStopEndsAnEndlessWait()
    {
        RealSleeper sleeper;
        std::stop_source stop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(100ms);
            stop.request_stop();
        });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!sleeper.sleepFor(std::chrono::milliseconds::max(), stop.get_token()));
        stopper.join();
        QVERIFY(timer.elapsed() < 10000);
    }

    void aWaitWithoutStopCompletes()
    {
        RealSleeper sleeper;
        QVERIFY(sleeper.sleepFor(10ms, {}));
        QVERIFY(sleeper.sleepFor(0ms, {}));
        std::stop_source stopped;
        stopped.request_stop();
        QVERIFY(!sleeper.sleepFor(0ms, stopped.get_token()));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSleeper)
#include "tst_Sleeper.moc"
