#include "platform/Json.h"
#include "platform/SystemInfo.h"
#include "support/TestMain.h"

#include <QTest>

#include <algorithm>

using namespace velmora;

namespace {

struct Inner
{
    qint64 id = 0;
    static Inner fromJson(const JsonReader &in)
    {
        Inner inner;
        if (!in.expectObject())
            return inner;
        inner.id = in["id"].required<qint64>();
        return inner;
    }
};

struct Record
{
    QString name;
    std::optional<int> count;
    std::optional<QString> note;
    QList<Inner> items;
    std::optional<QList<qint64>> loose;
    static Record fromJson(const JsonReader &in)
    {
        Record record;
        if (!in.expectObject())
            return record;
        record.name = in["name"].required<QString>();
        record.count = in["count"].optional<int>();
        record.note = in["note"].lenient<QString>();
        record.items = in["items"].optional<QList<Inner>>(QList<Inner> {});
        record.loose = in["loose"].lenient<QList<qint64>>();
        return record;
    }
};

} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fast parser's library is not linked but loaded by the first parse (first here, before any other
    // test parses); were it not found, every text would go through Qt's parser.
    void theFirstParseLoadsTheFastParser()
    {
        const auto mapped = [] {
            const QList<ResidentPart> parts = residentParts();
            return std::any_of(parts.begin(), parts.end(),
                               [](const ResidentPart &part) { return part.name.contains(QLatin1String("/libsimdjson.so")); });
        };
        QVERIFY(!mapped());
        const auto parsed = JsonReader::parse(R"({"a":[1,2.5,"x"]})");
        QVERIFY(parsed.hasValue());
        QCOMPARE((*parsed)["a"].at(1).required<double>(), 2.5);
        QVERIFY(mapped());
    }

    void integers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");
        QTest::newRow("whole") << QByteArray("12") << true << qint64(12);
        QTest::newRow("zero") << QByteArray("0") << true << qint64(0);
        QTest::newRow("negative zero") << QByteArray("-0.0") << true << qint64(0);
        QTest::newRow("tiny fraction") << QByteArray("1e-300") << false << qint64(0);
        QTest::newRow("whole written with a point") << QByteArray("12.0") << true << qint64(12);
        QTest::newRow("exponent") << QByteArray("1e3") << true << qint64(1000);
        QTest::newRow("fraction") << QByteArray("12.5") << false << qint64(0);
        QTest::newRow("int64 max") << QByteArray("9223372036854775807") << true << qint64(9223372036854775807LL);
        QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << true << qint64(-9223372036854775807LL - 1);
        QTest::newRow("past int64") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("huge") << QByteArray("1e300") << false << qint64(0);
        QTest::newRow("past uint64") << QByteArray("18446744073709551616") << false << qint64(0);
        QTest::newRow("whole double at int64 min") << QByteArray("-9223372036854775808.0") << true << qint64(-9223372036854775807LL - 1);
        QTest::newRow("text") << QByteArray("\"12\"") << false << qint64(0);
        QTest::newRow("bool") << QByteArray("true") << false << qint64(0);
    }
    void integers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        const auto decoded = decodeJson<qint64>(json);
        QCOMPARE(decoded.hasValue(), ok);
        if (ok)
            QCOMPARE(*decoded, value);
        else
            QCOMPARE(decoded.error().path, QStringLiteral("$"));
    }

    void doublesTakeEveryNumber_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << QByteArray("12") << 12.0;
        QTest::newRow("past int64") << QByteArray("18446744073709551615") << 18446744073709551615.0;
        QTest::newRow("past uint64") << QByteArray("18446744073709551616") << 18446744073709551616.0;
        QTest::newRow("huge") << QByteArray("1e300") << 1e300;
        QTest::newRow("fraction") << QByteArray("-0.125") << -0.125;
    }
    void doublesTakeEveryNumber()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, value);
        const auto decoded = decodeJson<double>(json);
        QVERIFY(decoded.hasValue());
        QCOMPARE(*decoded, value);
    }

    // Text is read by the fast parser, or by Qt where the fast parser refuses it; either way a reader
    // sees what Qt's own parse gives, and refused text fails with Qt's words.
    void parsedTextReadsAsQtParsesIt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("object") << QByteArray(R"({"b":[1,2.5,-3e2,"x\u00e9\n\ud83d\ude00"],"a":{"c":null,"d":true}})");
        QTest::newRow("whole numbers written as doubles") << QByteArray("[3.0,1e3,-0.0,1e18,0.1]");
        QTest::newRow("integers past 64 bits") << QByteArray("[9223372036854775808,18446744073709551616,-9223372036854775809]");
        QTest::newRow("members that share a name") << QByteArray(R"({"a":1,"b":2,"a":3})");
        QTest::newRow("unknown escape") << QByteArray(R"(["\q"])");
        QTest::newRow("control character in a string") << QByteArray("[\"a\tb\"]");
        QTest::newRow("lone surrogate") << QByteArray(R"(["\ud800"])");
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\"]");
        QTest::newRow("trailing garbage") << QByteArray("{\"a\":1} x");
        QTest::newRow("trailing comma") << QByteArray("[1,2,]");
        QTest::newRow("number out of range") << QByteArray("[1e400]");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("only spaces") << QByteArray(" \n ");
        QTest::newRow("top-level string") << QByteArray(" \"a/b\" ");
        QTest::newRow("top-level scalars in a row") << QByteArray("1 2");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[1]");
        QByteArray deep;
        for (int i = 0; i < 1024; ++i)
            deep += "{\"a\":";
        deep += '1' + QByteArray(1024, '}');
        QTest::newRow("deep nesting") << deep;
    }
    void parsedTextReadsAsQtParsesIt()
    {
        QFETCH(QByteArray, json);
        const auto expected = parseJson(json);
        const auto read = decodeJson<QJsonValue>(json);
        QCOMPARE(read.hasValue(), expected.hasValue());
        if (!expected) {
            QCOMPARE(read.error().text(), expected.error().text());
            return;
        }
        QCOMPARE(*read, *expected);
        QCOMPARE(encodeJson(*read), encodeJson(*expected));
    }

    void membersThatShareANameReadAsTheLast()
    {
        const auto in = JsonReader::parse(R"({"a":1,"b":2,"a":3})");
        QVERIFY(in.hasValue());
        QCOMPARE((*in)["a"].required<qint64>(), 3);
        QCOMPARE(in->size(), 2);
        QCOMPARE(in->keys(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
        const auto map = decodeJson<QMap<QString, qint64>>(QByteArray(R"({"a":1,"a":3})"));
        QVERIFY(map.hasValue());
        QCOMPARE(map->size(), 1);
        QCOMPARE(map->value(QStringLiteral("a")), 3);
    }

    void intMustFit32Bits()
    {
        QVERIFY(decodeJson<int>(QByteArray("2147483647")).hasValue());
        QVERIFY(!decodeJson<int>(QByteArray("2147483648")).hasValue());
    }

    void topLevelScalars()
    {
        QCOMPARE(*decodeJson<QString>(QByteArray(" \"a/b\" ")), QStringLiteral("a/b"));
        QCOMPARE(*decodeJson<bool>(QByteArray("false")), false);
        QCOMPARE(*decodeJson<double>(QByteArray("2.5")), 2.5);
        QVERIFY(parseJson("null")->isNull());
        QVERIFY(!parseJson("").hasValue());
        QVERIFY(!parseJson("1,2").hasValue());
        QVERIFY(!parseJson("{\"a\":1} x").hasValue());
    }

    void recordRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failingPath"); // empty: decodes

        QTest::newRow("all present") << QByteArray(R"({"name":"a","count":3,"note":"n","items":[{"id":1}]})") << QString();
        QTest::newRow("optional missing or null") << QByteArray(R"({"name":"a","count":null})") << QString();
        QTest::newRow("required missing") << QByteArray(R"({"count":3})") << QStringLiteral("$.name");
        QTest::newRow("required null") << QByteArray(R"({"name":null})") << QStringLiteral("$.name");
        QTest::newRow("required wrong type") << QByteArray(R"({"name":5})") << QStringLiteral("$.name");
        QTest::newRow("optional wrong type fails") << QByteArray(R"({"name":"a","count":"3"})") << QStringLiteral("$.count");
        QTest::newRow("optional fraction fails") << QByteArray(R"({"name":"a","count":3.5})") << QStringLiteral("$.count");
        QTest::newRow("lenient wrong type is absent") << QByteArray(R"({"name":"a","note":7})") << QString();
        QTest::newRow("lenient array with a bad element is absent") << QByteArray(R"({"name":"a","loose":[1,"x"]})") << QString();
        QTest::newRow("one bad element fails the array") << QByteArray(R"({"name":"a","items":[{"id":1},{"id":"2"}]})") << QStringLiteral("$.items[1].id");
        QTest::newRow("element of the wrong kind") << QByteArray(R"({"name":"a","items":[{"id":1},3]})") << QStringLiteral("$.items[1]");
        QTest::newRow("not an object") << QByteArray(R"([1])") << QStringLiteral("$");
        QTest::newRow("failure after a lenient miss") << QByteArray(R"({"name":"a","note":7,"items":[{"id":"x"}]})") << QStringLiteral("$.items[0].id");
        QTest::newRow("lenient miss after a failure") << QByteArray(R"({"count":"3","note":7})") << QStringLiteral("$.name");
        QTest::newRow("unknown members are ignored") << QByteArray(R"({"name":"a","extra":{"x":[1]}})") << QString();
    }
    void recordRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failingPath);
        const auto decoded = decodeJson<Record>(json);
        if (failingPath.isEmpty()) {
            QVERIFY2(decoded.hasValue(), qPrintable(decoded.hasValue() ? QString() : decoded.error().text()));
        } else {
            QVERIFY(!decoded.hasValue());
            QCOMPARE(decoded.error().path, failingPath);
        }
    }

    void lenientAndOptionalValues()
    {
        const auto decoded = decodeJson<Record>(QByteArray(R"({"name":"a","note":7,"loose":[4,5]})"));
        QVERIFY(decoded.hasValue());
        QCOMPARE(decoded->note, std::nullopt);
        QCOMPARE(decoded->count, std::nullopt);
        QCOMPARE(decoded->loose, std::optional<QList<qint64>>(QList<qint64> { 4, 5 }));
        QVERIFY(decoded->items.isEmpty());
    }

    void nullElementsReadAsNothingWhenAllowed()
    {
        const auto values = decodeJson<QList<std::optional<qint64>>>(QByteArray("[1,null,3]"));
        QVERIFY(values.hasValue());
        QCOMPARE(values->size(), 3);
        QCOMPARE(values->at(1), std::nullopt);
        QVERIFY(!decodeJson<QList<qint64>>(QByteArray("[1,null,3]")).hasValue());
    }

    void maps()
    {
        const auto map = decodeJson<QMap<QString, qint64>>(QByteArray(R"({"b":2,"a":1})"));
        QVERIFY(map.hasValue());
        QCOMPARE(map->keys(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
        const auto bad = decodeJson<QMap<QString, qint64>>(QByteArray(R"({"a":1,"b":"x"})"));
        QCOMPARE(bad.error().path, QStringLiteral("$.b"));
        // A repeated key reads as its last value, as a member read does; the value it replaces is never
        // read, so it cannot fail the map.
        const auto repeated = decodeJson<QMap<QString, qint64>>(QByteArray(R"({"a":"x","b":2,"a":3})"));
        QVERIFY(repeated.hasValue());
        QCOMPARE(*repeated, (QMap<QString, qint64> { { QStringLiteral("a"), 3 }, { QStringLiteral("b"), 2 } }));
        // Nested maps, from text and from values Qt holds, name the member that failed.
        const QByteArray nested = R"({"m":{"ké":{"x":1},"z":{"y":"no"}}})";
        const auto fast = decodeJson<QMap<QString, QMap<QString, QMap<QString, qint64>>>>(nested);
        QCOMPARE(fast.error().path, QStringLiteral("$.m.z.y"));
        const JsonReader held(*parseJson(nested));
        using Maps = QMap<QString, QMap<QString, qint64>>;
        QVERIFY(!held["m"].readAs<Maps>());
        QCOMPARE(held.error()->path, QStringLiteral("$.m.z.y"));
        const auto good = decodeJson<QMap<QString, QMap<QString, qint64>>>(QByteArray(R"({"ké":{"x":1}})"));
        QCOMPARE(good->value(QStringLiteral("ké")).value(QStringLiteral("x")), 1);
        // Keys of inner and outer maps at the same places, some repeating between the inner maps: each
        // map gets its own keys as written.
        const auto shared = decodeJson<Maps>(QByteArray(R"({"a":{"x":1,"y":2},"b":{"x":3,"z":4},"c":{"b":5}})"));
        QVERIFY(shared.hasValue());
        QCOMPARE(*shared, (Maps { { QStringLiteral("a"), { { QStringLiteral("x"), 1 }, { QStringLiteral("y"), 2 } } },
                                  { QStringLiteral("b"), { { QStringLiteral("x"), 3 }, { QStringLiteral("z"), 4 } } },
                                  { QStringLiteral("c"), { { QStringLiteral("b"), 5 } } } }));
    }

    // Readers are kept, copied and reassigned after the readers that led to them are gone; each keeps
    // its own path, and the first failure is reported at the path of the reader that failed.
    void pathsOfReadersThatOutliveTheirParents()
    {
        const QJsonValue value = *parseJson(R"({"a":{"b":[1,{"c":"x"}]},"d":{"e":1}})");
        const JsonReader root(value);
        const JsonReader c = root["a"]["b"].at(1)["c"];
        JsonReader copy = root["d"];
        {
            const JsonReader e = copy["e"];
            QCOMPARE(e.path(), QStringLiteral("$.d.e"));
        }
        copy = root[u"a"];
        QCOMPARE(root["a"]["zz"].path(), QStringLiteral("$.a.zz"));
        QCOMPARE(copy.path(), QStringLiteral("$.a"));
        QCOMPARE(c.path(), QStringLiteral("$.a.b[1].c"));
        QCOMPARE(c.required<qint64>(), 0);
        QCOMPARE(copy["b"].at(0).required<qint64>(), 1);
        QCOMPARE(root.error()->path, QStringLiteral("$.a.b[1].c"));

        const JsonReader orphan = JsonReader(value)["d"]["e"];
        QCOMPARE(orphan.path(), QStringLiteral("$.d.e"));
        QCOMPARE(orphan.required<qint64>(), 1);
        QVERIFY(!orphan.failed());
    }

    // The same for readers of parsed text, whose elements live as long as any reader of the decode;
    // elements are read in any order, and raw blocks are taken from any of them.
    void readersOfParsedTextOutliveTheirRoot()
    {
        std::optional<JsonReader> list;
        {
            const auto root = JsonReader::parse(R"({"a":{"list":[10,{"b":"x"},30]}})");
            QVERIFY(root.hasValue());
            list.emplace((*root)["a"]["list"]);
        }
        QCOMPARE(list->size(), 3);
        QCOMPARE(list->at(2).required<qint64>(), 30);
        QCOMPARE(list->at(0).required<qint64>(), 10);
        QCOMPARE(list->at(1)[u"b"].required<QString>(), QStringLiteral("x"));
        QVERIFY(list->at(3).isMissing());
        QCOMPARE(list->at(1).raw(), QJsonValue(QJsonObject { { QStringLiteral("b"), QStringLiteral("x") } }));
        QCOMPARE(list->raw().toArray().size(), 3);
        QVERIFY(list->at(1)["c"].raw().isUndefined());
        QCOMPARE(list->at(1).required<qint64>(), 0);
        QCOMPARE(list->error()->path, QStringLiteral("$.a.list[1]"));
    }

    // An answer that grew as it arrived keeps only the room a parse reads in; a text past the kept
    // parser's size, read while the reader of a smaller one lives, leaves both readable and the next
    // parse of the thread sound.
    void keptAnswersAndLargeTexts()
    {
        QByteArray grown;
        QByteArray expected;
        for (int i = 0; i < 40000; ++i) {
            const QByteArray piece = i == 0 ? QByteArray("[") : QByteArray(",");
            grown.append(piece + QByteArray::number(i));
            expected.append(piece + QByteArray::number(i));
        }
        grown.append(']');
        expected.append(']');
        QVERIFY(grown.capacity() - grown.size() > 1100); // grown piece by piece
        keepJsonReadingRoom(grown);
        QCOMPARE(grown, expected);
        QVERIFY(grown.capacity() - grown.size() >= 64);
        QVERIFY(grown.capacity() - grown.size() <= 128);

        const auto small = JsonReader::parse(R"({"a":[1,2]})");
        QVERIFY(small.hasValue());
        QByteArray large = "[" + QByteArray(300 * 1024, ' ') + "1,2,3]";
        const auto big = JsonReader::parse(large);
        QVERIFY(big.hasValue());
        QCOMPARE(big->size(), 3);
        QCOMPARE((*small)["a"].at(1).required<qint64>(), 2);
        const auto read = JsonReader::parse(grown);
        QVERIFY(read.hasValue());
        QCOMPARE(read->size(), 40000);
        QCOMPARE(read->at(39999).required<qint64>(), 39999);
        QCOMPARE(big->at(2).required<qint64>(), 3);
    }

    void encoderSortsKeysAndLeavesSlashes()
    {
        QJsonObject object;
        object.insert(QStringLiteral("z"), QStringLiteral("https://a.example/b"));
        object.insert(QStringLiteral("a"), QJsonArray { 1, 2.5, QJsonValue::Null });
        object.insert(QStringLiteral("m"), QJsonObject { { QStringLiteral("y"), true }, { QStringLiteral("b"), false } });
        const QByteArray expected = "{\"a\":[1,2.5,null],\"m\":{\"b\":false,\"y\":true},\"z\":\"https:/" "/a.example/b\"}";
        QCOMPARE(encodeJson(object), expected);
        QCOMPARE(encodeJson(QJsonValue(QStringLiteral("a/b"))), QByteArray(R"("a/b")"));
        QCOMPARE(encodeJson(QJsonValue(7)), QByteArray("7"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestJson)
#include "tst_Json.moc"
