#include "design/DistinctKey.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

class tst_DistinctKeys : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("all different") << QStringList { u"a"_s, u"b"_s } << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("one repeated") << QStringList { u"a"_s, u"a"_s, u"a"_s } << QStringList { u"a"_s, u"a#2"_s, u"a#3"_s };
        QTest::newRow("interleaved") << QStringList { u"a"_s, u"b"_s, u"a"_s, u"b"_s }
                                     << QStringList { u"a"_s, u"b"_s, u"a#2"_s, u"b#2"_s };
        // An id that looks like a suffix the helper would hand out is not handed out twice.
        QTest::newRow("id shaped like a suffix, before") << QStringList { u"a#2"_s, u"a"_s, u"a"_s }
                                                         << QStringList { u"a#2"_s, u"a"_s, u"a#3"_s };
        QTest::newRow("id shaped like a suffix, after") << QStringList { u"a"_s, u"a"_s, u"a#2"_s }
                                                        << QStringList { u"a"_s, u"a#2"_s, u"a#2#2"_s };
        QTest::newRow("empty id") << QStringList { QString(), QString() } << QStringList { QString(), u"#2"_s };
    }
    void keys()
    {
        QFETCH(QStringList, ids);
        QTEST(distinctKeys(ids), "keys");
    }

    // A list that repeats one id thousands of times still gives every entry a key of its own.
    void manyRepeats()
    {
        QStringList ids;
        for (int i = 0; i < 2000; ++i)
            ids << u"same"_s << QString::number(i % 7);
        const QStringList keys = distinctKeys(ids);
        QCOMPARE(keys.size(), ids.size());
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        QCOMPARE(keys.at(2 * 1999), u"same#2000"_s);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_DistinctKeys)
#include "tst_DistinctKeys.moc"
