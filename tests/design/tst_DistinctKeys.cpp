/*
 * Checks two ways of making keys that must not collide. distinctKeys turns a list of ids into keys
 * of the same count and order, adding a numbered suffix to repeats; partsKey turns several parts
 * into one key that still tells where each part ends. The tables hold inputs on which a simpler
 * scheme would give the same key twice.
 */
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
        // The first entry keeps its id unchanged; suffixes start at 2, so the number tells which
        // occurrence it is.
        QTest::newRow("one repeated") << QStringList { u"a"_s, u"a"_s, u"a"_s } << QStringList { u"a"_s, u"a#2"_s, u"a#3"_s };
        // Each id has its own count: the second "b" is "b#2", whatever came between.
        QTest::newRow("interleaved") << QStringList { u"a"_s, u"b"_s, u"a"_s, u"b"_s }
                                     << QStringList { u"a"_s, u"b"_s, u"a#2"_s, u"b#2"_s };
        // An id that looks like a suffix the helper would hand out is not handed out twice.
        QTest::newRow("id shaped like a suffix, before") << QStringList { u"a#2"_s, u"a"_s, u"a"_s }
                                                         << QStringList { u"a#2"_s, u"a"_s, u"a#3"_s };
        // The second "a" has already taken "a#2", so the real id "a#2" counts as a repeat and gets
        // a suffix of its own.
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
        // Each turn adds two entries, "same" and a digit from 0 to 6, giving 4000 entries with
        // "same" at the even indexes.
        QStringList ids;
        for (int i = 0; i < 2000; ++i)
            ids << u"same"_s << QString::number(i % 7);
        const QStringList keys = distinctKeys(ids);
        QCOMPARE(keys.size(), ids.size());
        // A set drops duplicates, so equal sizes mean that no key occurs twice.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        // Index 3998 holds the 2000th "same", so its suffix is 2000: the count has no gaps.
        QCOMPARE(keys.at(2 * 1999), u"same#2000"_s);
    }

    // Lists of parts that join to the same text under any one separator still give different keys.
    void partsKeysOfDifferentPartsDiffer_data()
    {
        QTest::addColumn<QStringList>("one");
        QTest::addColumn<QStringList>("other");
        // Joined with a hyphen, both sides would read "a-b-c".
        QTest::newRow("separator moves between parts") << QStringList { u"a-b"_s, u"c"_s } << QStringList { u"a"_s, u"b-c"_s };
        QTest::newRow("part reads like a length") << QStringList { u"1:a"_s, u""_s } << QStringList { u""_s, u"a"_s };
        // Both sides run together to the same eleven letters; only the lengths, 10 and 1 against
        // 11 and 0, tell them apart.
        QTest::newRow("lengths of two digits") << QStringList { u"abcdefghij"_s, u"k"_s } << QStringList { u"abcdefghijk"_s, u""_s };
        QTest::newRow("empty part moves") << QStringList { u""_s, u"ab"_s } << QStringList { u"ab"_s, u""_s };
        // A control character meant for separating fields can still occur inside a part, so it is
        // no way out either.
        const QChar unit(0x1f);
        QTest::newRow("unit separator inside") << QStringList { u"a"_s + unit + u"b"_s, u"c"_s } << QStringList { u"a"_s, u"b"_s + unit + u"c"_s };
    }
    void partsKeysOfDifferentPartsDiffer()
    {
        QFETCH(QStringList, one);
        QFETCH(QStringList, other);
        // Reads exactly two parts from each side, so every row must supply two. Only the
        // difference is checked, which leaves the key's format free to change.
        QVERIFY(partsKey({ one.at(0), one.at(1) }) != partsKey({ other.at(0), other.at(1) }));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_DistinctKeys)
#include "tst_DistinctKeys.moc"
