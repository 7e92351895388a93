/*
 * Turns short JSON texts into JSONValue objects and back, and pins the kind each literal gets,
 * what fails to parse, how keyed lookup answers and when two values are equal. Qt Test runs the
 * private slots one by one, and a slot ending in _data fills the table for its namesake. The slots
 * share no state. Several of them rest on parse and operator== together, so a break in either can
 * show up in more than one place.
 */
#include "service/JSONValue.h"
#include "support/TestMain.h"

#include <QTest>

using velmora::JSONValue;

class TestJSONValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesEachKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::newRow("true") << QByteArray("true") << int(JSONValue::Kind::Bool);
        QTest::newRow("7") << QByteArray("7") << int(JSONValue::Kind::Int);
        QTest::newRow("7.5") << QByteArray("7.5") << int(JSONValue::Kind::Double);
        QTest::newRow("text") << QByteArray("\"seven\"") << int(JSONValue::Kind::String);
        QTest::newRow("null") << QByteArray("null") << int(JSONValue::Kind::Null);
        QTest::newRow("empty array") << QByteArray("[]") << int(JSONValue::Kind::Array);
        QTest::newRow("empty object") << QByteArray("{}") << int(JSONValue::Kind::Object);
        // These three rows mark where integers end: 9223372036854775807 still fits qint64, one
        // more does not and becomes a Double, while the lower limit stays an Int because the
        // signed range reaches one further below zero.
        QTest::newRow("int64 max") << QByteArray("9223372036854775807") << int(JSONValue::Kind::Int);
        QTest::newRow("int64 max + 1") << QByteArray("9223372036854775808") << int(JSONValue::Kind::Double);
        QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << int(JSONValue::Kind::Int);
    }
    void decodesEachKind()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        const auto value = JSONValue::parse(json);
        QVERIFY(value.hasValue());
        QCOMPARE(int(value->kind()), kind);
    }

    void int64BoundaryKeepsItsValue()
    {
        QCOMPARE(JSONValue::parse("9223372036854775807")->toInt(), std::optional<qint64>(9223372036854775807LL));
        // The value is 2 to the power 63, which a double holds exactly, so comparing without a
        // tolerance is sound here.
        QCOMPARE(JSONValue::parse("9223372036854775808")->toDouble(), std::optional<double>(9223372036854775808.0));
    }

    void notJsonFails()
    {
        const auto value = JSONValue::parse("{\"a\":");
        QVERIFY(!value.hasValue());
        QCOMPARE(value.error().message, QStringLiteral("Not JSON"));
        // A literal cut short fails, and so does a second value after a complete first one: parse
        // has to account for the whole input.
        QVERIFY(!JSONValue::parse("tru").hasValue());
        QVERIFY(!JSONValue::parse("1 2").hasValue());
    }

    void nestedDocumentDecodesElementByElement()
    {
        const auto value = JSONValue::parse(R"([true, 1, "x", {"a": [null]}])");
        QVERIFY(value.hasValue());
        const JSONValue expected(JSONValue::Array { true, 1, u"x",
            JSONValue(JSONValue::Object { { QStringLiteral("a"), JSONValue(JSONValue::Array { nullptr }) } }) });
        QVERIFY(*value == expected);
    }

    void roundTripsThroughEncoding()
    {
        const QByteArray json = R"({"z":{"b":[1,2.5,"a/b",null,false]},"a":-3,"u":"é"})";
        const auto value = JSONValue::parse(json);
        QVERIFY(value.hasValue());
        const QByteArray encoded = value->toJson();
        // The keys go in as z, a, u and come out as a, u, z, while array order, the plain slash
        // and the unescaped é stay as they were.
        QCOMPARE(encoded, QByteArray(R"({"a":-3,"u":"é","z":{"b":[1,2.5,"a/b",null,false]}})"));
        QVERIFY(*JSONValue::parse(encoded) == *value);
    }

    void keyedLookupIsAbsentExceptOnObjectMembers()
    {
        const auto object = *JSONValue::parse(R"({"name":"Velmora"})");
        QVERIFY(object[QStringLiteral("name")] == std::optional<JSONValue>(JSONValue(u"Velmora")));
        QVERIFY(!object[QStringLiteral("missing")]);
        // The string "name" equals the key itself, yet still yields nothing, since only an object
        // has members to look up.
        for (const char *json : { "[1]", "\"name\"", "null", "{}" })
            QVERIFY2(!(*JSONValue::parse(json))[QStringLiteral("name")], json);
    }

    void equality()
    {
        // Kind is part of equality, so the Int 1 differs from the Double 1.0 although the numbers
        // match.
        QVERIFY(!(JSONValue(1) == JSONValue(1.0)));
        QVERIFY(!(JSONValue() == JSONValue(JSONValue::Object {})));
        QVERIFY(JSONValue(0.0) == JSONValue(-0.0));
        // NaN is unequal to itself, as with plain doubles, so a value holding one never equals its
        // own copy.
        QVERIFY(!(JSONValue(std::nan("")) == JSONValue(std::nan(""))));
        QVERIFY(*JSONValue::parse(R"({"a":1,"b":2})") == *JSONValue::parse(R"({"b":2,"a":1})"));
        // "é" precomposed and as e + combining acute are canonically equivalent.
        QVERIFY(JSONValue(QStringLiteral("caf\u00e9")) == JSONValue(QStringLiteral("cafe\u0301")));
        QVERIFY(!(*JSONValue::parse("[1,2]") == *JSONValue::parse("[2,1]")));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestJSONValue)
#include "tst_JSONValue.moc"
