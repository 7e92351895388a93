#include "platform/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>

#include <cmath>
#include <limits>

namespace velmora {

JsonReader::JsonReader(const QJsonValue &value)
    : JsonReader(value, QStringLiteral("$"), std::make_shared<Sink>())
{
}

JsonReader::JsonReader(QJsonValue value, QString path, std::shared_ptr<Sink> sink)
    : m_value(std::move(value))
    , m_path(std::move(path))
    , m_sink(std::move(sink))
{
}

JsonReader JsonReader::operator[](QStringView key) const
{
    QJsonValue member = m_value.isObject() ? m_value.toObject().value(key) : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(member), m_path + u'.' + key, m_sink);
}

JsonReader JsonReader::at(qsizetype index) const
{
    QJsonValue element = m_value.isArray() ? m_value.toArray().at(index) : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(element), m_path + u'[' + QString::number(index) + u']', m_sink);
}

qsizetype JsonReader::size() const
{
    if (m_value.isArray())
        return m_value.toArray().size();
    if (m_value.isObject())
        return m_value.toObject().size();
    return 0;
}

QStringList JsonReader::keys() const
{
    return m_value.isObject() ? m_value.toObject().keys() : QStringList {};
}

void JsonReader::fail(const QString &message) const
{
    if (m_sink->count++ == 0)
        m_sink->first = JsonError { m_path, message };
}

bool JsonReader::expectObject() const
{
    if (m_value.isObject())
        return true;
    fail(QStringLiteral("expected an object"));
    return false;
}

bool JsonReader::expectArray() const
{
    if (m_value.isArray())
        return true;
    fail(QStringLiteral("expected an array"));
    return false;
}

std::optional<bool> JsonRead<bool>::read(const JsonReader &in)
{
    if (!in.raw().isBool()) {
        in.fail(QStringLiteral("expected true or false"));
        return std::nullopt;
    }
    return in.raw().toBool();
}

std::optional<qint64> JsonRead<qint64>::read(const JsonReader &in)
{
    if (!in.raw().isDouble()) {
        in.fail(QStringLiteral("expected a number"));
        return std::nullopt;
    }
    // Qt keeps integers that fit 64 bits exactly; anything else arrives as a double.
    const QVariant number = in.raw().toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double value = number.toDouble();
    if (!std::isfinite(value) || std::trunc(value) != value) {
        in.fail(QStringLiteral("expected a whole number"));
        return std::nullopt;
    }
    // 2^63 itself does not fit; -2^63 does.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit || value < -limit) {
        in.fail(QStringLiteral("expected a number that fits 64 bits"));
        return std::nullopt;
    }
    return static_cast<qint64>(value);
}

std::optional<int> JsonRead<int>::read(const JsonReader &in)
{
    const auto wide = JsonRead<qint64>::read(in);
    if (!wide)
        return std::nullopt;
    if (*wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max()) {
        in.fail(QStringLiteral("expected a number that fits 32 bits"));
        return std::nullopt;
    }
    return int(*wide);
}

std::optional<double> JsonRead<double>::read(const JsonReader &in)
{
    if (!in.raw().isDouble()) {
        in.fail(QStringLiteral("expected a number"));
        return std::nullopt;
    }
    return in.raw().toDouble();
}

std::optional<QString> JsonRead<QString>::read(const JsonReader &in)
{
    if (!in.raw().isString()) {
        in.fail(QStringLiteral("expected a string"));
        return std::nullopt;
    }
    return in.raw().toString();
}

std::optional<QJsonObject> JsonRead<QJsonObject>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    return in.raw().toObject();
}

std::optional<QJsonArray> JsonRead<QJsonArray>::read(const JsonReader &in)
{
    if (!in.expectArray())
        return std::nullopt;
    return in.raw().toArray();
}

namespace {

qsizetype firstNonSpace(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return i;
    }
    return -1;
}

} // namespace

Expected<QJsonValue, JsonError> parseJson(const QByteArray &bytes)
{
    const auto start = firstNonSpace(bytes);
    if (start < 0)
        return Unexpected(JsonError { QStringLiteral("$"), QStringLiteral("is empty") });

    QJsonParseError error {};
    const char first = bytes.at(start);
    if (first == '{' || first == '[') {
        const auto document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            return Unexpected(JsonError { QStringLiteral("$"),
                error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset) });
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }

    // QJsonDocument holds only objects and arrays: read a scalar as the one element of an array.
    const auto document = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return Unexpected(JsonError { QStringLiteral("$"), QStringLiteral("is not JSON") });
    return document.array().at(0);
}

QByteArray encodeJson(const QJsonValue &value)
{
    // QJsonObject keeps its keys sorted and Qt never escapes "/", so the compact form is already the
    // canonical one.
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined())
        return "null";
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace velmora
