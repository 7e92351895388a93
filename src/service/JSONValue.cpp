/*
 * Converts between Qt's JSON values and a variant-based tree, and gives typed access to its nodes.
 * Reading and writing both recurse through arrays and objects, so a whole document is converted in
 * one call. Parsing goes from bytes to a Qt value to the tree, and encoding takes the same path
 * backwards. The accessors never convert between kinds; a mismatch gives an absent result.
 */
#include "service/JSONValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>

namespace velmora {

std::optional<bool> JSONValue::toBool() const
{
    if (const auto *value = std::get_if<bool>(&m_data))
        return *value;
    return std::nullopt;
}

std::optional<qint64> JSONValue::toInt() const
{
    // Matches the Int alternative alone, so a Double holding 1.0 is absent here. Callers that
    // accept either kind of number must ask for both.
    if (const auto *value = std::get_if<qint64>(&m_data))
        return *value;
    return std::nullopt;
}

std::optional<double> JSONValue::toDouble() const
{
    if (const auto *value = std::get_if<double>(&m_data))
        return *value;
    return std::nullopt;
}

std::optional<QString> JSONValue::toString() const
{
    if (const auto *value = std::get_if<QString>(&m_data))
        return *value;
    return std::nullopt;
}

std::optional<JSONValue> JSONValue::operator[](const QString &key) const
{
    // The pointer is null for every kind but Object, so a lookup on an array or a string ends as
    // absent. A key that is present with a null value gives a null JSONValue, which differs from
    // absent.
    if (const auto *members = object()) {
        const auto found = members->constFind(key);
        if (found != members->cend())
            return *found;
    }
    return std::nullopt;
}

JSONValue JSONValue::fromQJsonValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return JSONValue(value.toBool());
    case QJsonValue::Double: {
        // Qt stores a number as a 64-bit integer exactly when it is written as one that fits.
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return JSONValue(number.toLongLong());
        return JSONValue(number.toDouble());
    }
    case QJsonValue::String:
        return JSONValue(value.toString());
    case QJsonValue::Array: {
        const QJsonArray source = value.toArray();
        Array elements;
        elements.reserve(source.size());
        for (const auto &element : source)
            elements.append(fromQJsonValue(element));
        return JSONValue(std::move(elements));
    }
    case QJsonValue::Object: {
        const QJsonObject source = value.toObject();
        // The map keeps its keys sorted, so the member order of the source document is not
        // preserved.
        Object members;
        for (auto it = source.begin(); it != source.end(); ++it)
            members.insert(it.key(), fromQJsonValue(it.value()));
        return JSONValue(std::move(members));
    }
    case QJsonValue::Null:
    // Undefined becomes null like a real JSON null, so the difference is lost from here on.
    case QJsonValue::Undefined:
        break;
    }
    return JSONValue();
}

JSONValue JSONValue::fromJson(const JsonReader &in)
{
    // Separates a value that is missing from one that is an explicit null: the first is reported
    // as a failure, the second is read as an ordinary null. The null returned after the failure
    // only fills the return type.
    if (in.isMissing()) {
        in.fail(QStringLiteral("Not JSON"));
        return {};
    }
    return fromQJsonValue(in.raw());
}

Expected<JSONValue, JsonError> JSONValue::parse(const QByteArray &bytes)
{
    auto parsed = parseJson(bytes);
    // Keeps the path of the parser's error but replaces its text, so that this failure reads the
    // same as the one in fromJson.
    if (!parsed)
        return Unexpected(JsonError { parsed.error().path, QStringLiteral("Not JSON") });
    return fromQJsonValue(*parsed);
}

QJsonValue JSONValue::toQJsonValue() const
{
    // The kind is the variant's index cast to the enum, so the enumerators must stay in the order
    // of the variant's alternatives. Were they to drift apart, std::get would throw
    // std::bad_variant_access.
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_data);
    case Kind::Int:
        return std::get<qint64>(m_data);
    case Kind::Double:
        return std::get<double>(m_data);
    case Kind::String:
        return std::get<QString>(m_data);
    case Kind::Array: {
        QJsonArray elements;
        for (const auto &element : std::get<Array>(m_data))
            elements.append(element.toQJsonValue());
        return elements;
    }
    case Kind::Object: {
        QJsonObject members;
        const auto &source = std::get<Object>(m_data);
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            members.insert(it.key(), it.value().toQJsonValue());
        return members;
    }
    case Kind::Null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

QByteArray JSONValue::toJson() const
{
    return encodeJson(toQJsonValue());
}

bool operator==(const JSONValue &a, const JSONValue &b)
{
    // Needed before the switch, which looks at the kind of the first value only; std::get on the
    // second relies on both being the same. It also makes Int 1 and Double 1.0 unequal.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case JSONValue::Kind::Bool:
        return std::get<bool>(a.m_data) == std::get<bool>(b.m_data);
    case JSONValue::Kind::Int:
        return std::get<qint64>(a.m_data) == std::get<qint64>(b.m_data);
    case JSONValue::Kind::Double:
        return std::get<double>(a.m_data) == std::get<double>(b.m_data);
    case JSONValue::Kind::String: {
        const auto &x = std::get<QString>(a.m_data);
        const auto &y = std::get<QString>(b.m_data);
        // Identical text is settled by the first comparison, without the cost of normalising.
        // Otherwise "é" as one code point equals "e" followed by a combining acute accent.
        return x == y || x.normalized(QString::NormalizationForm_C) == y.normalized(QString::NormalizationForm_C);
    }
    case JSONValue::Kind::Array:
        // Compares element by element through this same operator, so order counts and nested
        // strings are normalised too.
        return std::get<JSONValue::Array>(a.m_data) == std::get<JSONValue::Array>(b.m_data);
    case JSONValue::Kind::Object:
        // Member values go through this operator, but keys are compared as plain strings: two keys
        // that differ only in normalisation make the objects unequal.
        return std::get<JSONValue::Object>(a.m_data) == std::get<JSONValue::Object>(b.m_data);
    case JSONValue::Kind::Null:
        return true;
    }
    return false;
}

} // namespace velmora
