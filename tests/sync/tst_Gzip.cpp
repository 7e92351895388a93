/*
 * Checks gzip packing and unpacking in memory, against real streams made by gzipCompress. Round
 * trips prove that the bytes survive, broken and oversized streams must be refused, and a
 * requested stop must end the check. gzipDecompress and gzipIsWhole are given the same input, so
 * their verdicts can't drift apart.
 */
#include "support/TestMain.h"
#include "sync/Gzip.h"

#include <QTest>

using namespace velmora;

class TestGzip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("report text") << QByteArray("Provider\tSKU\tUnits\nAPPLE\tPAL1\t3\n");
        QByteArray large(300'000, '\0');
        // Varied bytes keep the packed stream long, which a run of zeros would not.
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char((i * 2654435761u) >> 13);
        QTest::newRow("several inflate chunks") << large;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray packed = gzipCompress(plain);
        QVERIFY(packed.startsWith("\x1f\x8b")); // the gzip magic, not a bare zlib stream
        // An empty result and a refusal differ here: the "empty" row needs an optional that holds
        // an empty array.
        QCOMPARE(gzipDecompress(packed), std::optional(plain));
    }

    void refusesBrokenOrOversizedInput_data()
    {
        const QByteArray packed = gzipCompress(QByteArray(1000, 'x'));
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("cap equal to the size") << packed << qint64(1000) << true;
        QTest::newRow("one byte over the cap") << packed << qint64(999) << false;
        // Only the trailer's last four bytes, the length field, are missing; the packed data
        // itself is complete.
        QTest::newRow("cut short") << packed.chopped(4) << qint64(1 << 20) << false;
        QTest::newRow("trailing bytes") << packed + "junk" << qint64(1 << 20) << false;
        QTest::newRow("not gzip") << QByteArray("Provider\tSKU") << qint64(1 << 20) << false;
        QTest::newRow("nothing") << QByteArray() << qint64(1 << 20) << false;
        // 64 MiB of zeros in about 64 KiB.
        const QByteArray bomb = gzipCompress(QByteArray(64 << 20, '\0'));
        QTest::newRow("bomb over the cap") << bomb << qint64(1 << 20) << false;
        QTest::newRow("bomb within the cap") << bomb << qint64(64 << 20) << true;
    }
    void refusesBrokenOrOversizedInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxBytes);
        QFETCH(bool, accepted);
        QCOMPARE(gzipDecompress(bytes, maxBytes).has_value(), accepted);
        // Checking alone must reach the same verdict as unpacking, cap included.
        QCOMPARE(gzipIsWhole(bytes, maxBytes), accepted);
    }

    // A stop ends the check of a whole stream, with a refusal.
    void checkEndsOnStop()
    {
        const QByteArray bomb = gzipCompress(QByteArray(64 << 20, '\0'));
        std::stop_source source;
        // The same bytes and cap pass before the stop, so the later refusal can only come from the
        // stop.
        QVERIFY(gzipIsWhole(bomb, qint64(64) << 20, source.get_token()));
        source.request_stop();
        QVERIFY(!gzipIsWhole(bomb, qint64(64) << 20, source.get_token()));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestGzip)
#include "tst_Gzip.moc"
