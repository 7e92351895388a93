#include "platform/Sleeper.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

#include <limits>
#include <thread>

using namespace velmora;
using namespace std::chrono_literals;

class TestSleeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stop ends the wait at once, also one too long to count in nanoseconds from now.
    void aStopEndsTheWait_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::newRow("a minute") << qint64(60000);
        QTest::newRow("endless") << std::numeric_limits<qint64>::max();
    }
    void aStopEndsTheWait()
    {
        QFETCH(qint64, ms);
        RealSleeper sleeper;
        std::stop_source stop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(100ms);
            stop.request_stop();
        });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!sleeper.sleepFor(std::chrono::milliseconds(ms), stop.get_token()));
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
