#pragma once

#include "platform/Expected.h"
#include "platform/Json.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace velmora {

// A JSON tree for documents that pass through without a model of their own: action arguments and
// answers, App Store Connect documents, App Store lookup results. Copies share storage until changed.
class JSONValue
{
public:
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;
    enum class Kind { Bool, Int, Double, String, Array, Object, Null };

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) { }
    JSONValue(bool value) : m_data(value) { }
    JSONValue(int value) : m_data(qint64(value)) { }
    JSONValue(qint64 value) : m_data(value) { }
    JSONValue(double value) : m_data(value) { }
    JSONValue(const QString &value) : m_data(value) { }
    JSONValue(const char16_t *value) : m_data(QString::fromUtf16(value)) { }
    JSONValue(Array value) : m_data(std::move(value)) { }
    JSONValue(Object value) : m_data(std::move(value)) { }

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    std::optional<bool> toBool() const;
    std::optional<qint64> toInt() const;
    std::optional<double> toDouble() const; // a double only: an int is not converted
    std::optional<QString> toString() const;
    const Array *array() const { return std::get_if<Array>(&m_data); }
    const Object *object() const { return std::get_if<Object>(&m_data); }

    // The member's value when this is an object that has the key; absent in every other case.
    std::optional<JSONValue> operator[](const QString &key) const;

    // Reads any JSON value: null, true/false (never a number), a number that is a whole 64-bit
    // integer as Int, any other number as Double, strings, arrays and objects.
    static JSONValue fromQJsonValue(const QJsonValue &value);
    static JSONValue fromJson(const JsonReader &in);
    static Expected<JSONValue, JsonError> parse(const QByteArray &bytes);

    QJsonValue toQJsonValue() const;
    QByteArray toJson() const; // sorted keys, slashes unescaped

    // Same kind with equal payloads: Int 1 differs from Double 1.0; NaN equals nothing; strings compare
    // after canonical (NFC) normalisation.
    friend bool operator==(const JSONValue &a, const JSONValue &b);

private:
    std::variant<bool, qint64, double, QString, Array, Object, std::monostate> m_data { std::monostate {} };
};

} // namespace velmora
