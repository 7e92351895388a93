/*
 * Checks how a batcher groups byte items into uploads bounded by body size and item count. The
 * data-driven test adds items one at a time and keeps its own list of them, then matches each
 * returned batch, and what stays held, against consecutive slices of that list, so a lost,
 * repeated or reordered item fails. An item that triggers a flush is not part of the returned
 * batch; it starts the next one. The other test empties a batcher with takeAll and adds to it
 * again.
 */
#include "support/TestMain.h"
#include "sync/UploadBatcher.h"

#include <QTest>

using velmora::UploadBatcher;

class TestUploadBatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row adds items of the given sizes; `batches` holds, per add, the size of the batch returned
    // (0 when none).
    void flushesWhenFull_data()
    {
        // Row values are streamed in the order of these columns and must have exactly their types,
        // which is why plain numbers are wrapped in qint64.
        QTest::addColumn<qint64>("maxBody");
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<qint64>("overhead");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("batches");
        QTest::addColumn<int>("held");

        QList<int> fortyOne(41, 10);
        QList<int> fortyFirstFlushes(41, 0);
        fortyFirstFlushes.last() = 40;
        QTest::newRow("40th kept, 41st flushes") << qint64(3'000'000) << 40 << qint64(4096) << fortyOne
                                                 << fortyFirstFlushes << 1;
        QTest::newRow("40 items stay held") << qint64(3'000'000) << 40 << qint64(4096) << QList<int>(40, 10)
                                            << QList<int>(40, 0) << 40;
        // overhead 100 + held 10 + new 10 + one comma = 121
        QTest::newRow("estimate equal to the maximum is full")
            << qint64(121) << 40 << qint64(100) << QList<int> { 10, 10 } << QList<int> { 0, 1 } << 1;
        QTest::newRow("estimate one below the maximum is kept")
            << qint64(122) << 40 << qint64(100) << QList<int> { 10, 10 } << QList<int> { 0, 0 } << 2;
        // The second add gives 100 + 10 + 10 + 1 = 121 and is kept; the third gives 100 + 20 + 10
        // + two commas = 132, which reaches the maximum.
        QTest::newRow("commas count: third item")
            << qint64(132) << 40 << qint64(100) << QList<int> { 10, 10, 10 } << QList<int> { 0, 0, 2 } << 1;
        // Nothing is held when the 500 bytes arrive, so there is no batch to return; the next add
        // gives 500 + 1 + 1 = 502 and sends the big item off.
        QTest::newRow("oversized first item is kept, then travels alone")
            << qint64(100) << 40 << qint64(0) << QList<int> { 500, 1 } << QList<int> { 0, 1 } << 1;
        QTest::newRow("oversized item after others flushes them and waits")
            << qint64(1000) << 40 << qint64(0) << QList<int> { 10, 5000, 10 } << QList<int> { 0, 1, 1 } << 1;
        QTest::newRow("one item per batch") << qint64(3'000'000) << 1 << qint64(0) << QList<int> { 1, 2, 3 }
                                            << QList<int> { 0, 1, 1 } << 1;
    }
    void flushesWhenFull()
    {
        QFETCH(qint64, maxBody);
        QFETCH(int, maxItems);
        QFETCH(qint64, overhead);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, batches);
        QFETCH(int, held);

        UploadBatcher batcher(maxBody, maxItems, overhead);
        QList<QByteArray> added;
        qsizetype flushedUpTo = 0;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            // Neighbouring items get different letters, so swapping two of them fails the
            // comparison even when their sizes are equal.
            QByteArray item(sizes.at(i), char('a' + i % 26));
            added.append(item);
            const auto batch = batcher.add(item);
            QCOMPARE(batch ? int(batch->size()) : 0, batches.at(i));
            if (batch) {
                // The batch is exactly the items held before, in order.
                QCOMPARE(*batch, added.mid(flushedUpTo, batch->size()));
                flushedUpTo += batch->size();
            }
        }
        QCOMPARE(int(batcher.items().size()), held);
        QCOMPARE(batcher.items(), added.mid(flushedUpTo));
        qint64 bytes = 0;
        for (const QByteArray &item : batcher.items())
            bytes += item.size();
        QCOMPARE(batcher.itemBytes(), bytes);
    }

    void takeAllEmptiesTheBatcher()
    {
        UploadBatcher batcher(3'000'000, 40, 0);
        batcher.add("{\"a\":1}");
        batcher.add("{\"b\":2}");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(batcher.takeAll(), (QList<QByteArray> { "{\"a\":1}", "{\"b\":2}" }));
        QVERIFY(batcher.isEmpty());
        QCOMPARE(batcher.itemBytes(), 0);
        QVERIFY(!batcher.add("{\"c\":3}"));
        QCOMPARE(batcher.itemBytes(), 7);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestUploadBatcher)
#include "tst_UploadBatcher.moc"
