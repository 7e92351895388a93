#include "platform/HeapTuning.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace std::chrono_literals;

class TestHeapTuning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pages retired one after another make one trim once they stop; a page retired after that trim makes
    // another. Nothing is left to come once a trim is made.
    void aBurstOfRequestsTrimsOnce()
    {
        int trims = 0;
        HeapTrimWhenQuiet trim(10ms, [&trims] { ++trims; });
        QVERIFY(!trim.pending());
        trim.request();
        trim.request();
        trim.request();
        QVERIFY(trim.pending());
        QCOMPARE(trims, 0); // not while the requests come
        QTRY_VERIFY(!trim.pending());
        QCOMPARE(trims, 1);

        trim.request();
        QTRY_VERIFY(!trim.pending());
        QCOMPARE(trims, 2);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestHeapTuning)
#include "tst_HeapTuning.moc"
