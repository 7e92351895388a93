#include "platform/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVarLengthArray>

#include <cmath>
#include <limits>

namespace velmora {

JsonReader::JsonReader(const QJsonValue &value)
    : m_value(value)
    , m_sink(new Sink)
{
    ++m_sink->readers;
    takeContainer();
}

JsonReader::JsonReader(QJsonValue value, Sink *sink, Sink::Step step)
    : m_value(std::move(value))
    , m_sink(sink)
    , m_step(qsizetype(sink->steps.size()))
{
    ++m_sink->readers;
    m_sink->steps.push_back(step);
    takeContainer();
}

JsonReader::JsonReader(const JsonReader &other)
    : m_value(other.m_value)
    , m_object(other.m_object)
    , m_array(other.m_array)
    , m_sink(other.m_sink)
    , m_step(other.m_step)
{
    ++m_sink->readers;
    if (m_step >= 0)
        ++m_sink->steps[std::size_t(m_step)].holders;
}

JsonReader &JsonReader::operator=(const JsonReader &other)
{
    JsonReader copy(other);
    std::swap(m_value, copy.m_value);
    std::swap(m_object, copy.m_object);
    std::swap(m_array, copy.m_array);
    std::swap(m_sink, copy.m_sink);
    std::swap(m_step, copy.m_step);
    return *this;
}

JsonReader::~JsonReader()
{
    Sink *sink = m_sink;
    if (m_step >= 0) {
        --sink->steps[std::size_t(m_step)].holders;
        while (!sink->steps.empty() && sink->steps.back().holders == 0) {
            const Sink::Step &top = sink->steps.back();
            if (top.kind == Sink::Step::latin1Name)
                sink->latin1Names.resize(std::size_t(top.index));
            else if (top.kind == Sink::Step::utf16Name)
                sink->utf16Names.truncate(top.index);
            sink->steps.pop_back();
        }
    }
    if (--sink->readers == 0)
        delete sink;
}

void JsonReader::takeContainer()
{
    switch (m_value.type()) {
    case QJsonValue::Object:
        m_object.emplace(m_value.toObject());
        break;
    case QJsonValue::Array:
        m_array.emplace(m_value.toArray());
        break;
    default:
        break;
    }
}

JsonReader JsonReader::operator[](QStringView key) const
{
    const qsizetype start = m_sink->utf16Names.size();
    m_sink->utf16Names.append(key);
    QJsonValue member = m_object ? m_object->value(key) : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(member), m_sink, { m_step, start, key.size(), 1, Sink::Step::utf16Name });
}

JsonReader JsonReader::operator[](QLatin1StringView key) const
{
    const qsizetype start = qsizetype(m_sink->latin1Names.size());
    m_sink->latin1Names.append(key.data(), std::size_t(key.size()));
    QJsonValue member = m_object ? m_object->value(key) : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(member), m_sink, { m_step, start, key.size(), 1, Sink::Step::latin1Name });
}

JsonReader JsonReader::at(qsizetype index) const
{
    QJsonValue element = m_array && index >= 0 && index < m_array->size() ? m_array->at(index)
                                                                          : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(element), m_sink, { m_step, index, 0, 1, Sink::Step::element });
}

QString JsonReader::path() const
{
    QVarLengthArray<const Sink::Step *, 16> chain;
    for (qsizetype step = m_step; step >= 0; step = m_sink->steps[std::size_t(step)].parent)
        chain.append(&m_sink->steps[std::size_t(step)]);
    QString path = QStringLiteral("$");
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const Sink::Step &step = **it;
        switch (step.kind) {
        case Sink::Step::element:
            path += u'[' + QString::number(step.index) + u']';
            break;
        case Sink::Step::latin1Name:
            path += u'.' + QLatin1StringView(m_sink->latin1Names.data() + step.index, step.nameLength);
            break;
        case Sink::Step::utf16Name:
            path += u'.' + QStringView(m_sink->utf16Names).mid(step.index, step.nameLength);
            break;
        }
    }
    return path;
}

qsizetype JsonReader::size() const
{
    if (m_array)
        return m_array->size();
    if (m_object)
        return m_object->size();
    return 0;
}

QStringList JsonReader::keys() const
{
    return m_object ? m_object->keys() : QStringList {};
}

void JsonReader::forgetFailuresSince(int before) const
{
    m_sink->count = before;
    if (before == 0)
        m_sink->first.reset();
}

void JsonReader::fail(const QString &message) const
{
    if (m_sink->count++ == 0)
        m_sink->first = JsonError { path(), message };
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
    const QJsonValue &raw = in.raw();
    if (!raw.isDouble()) {
        in.fail(QStringLiteral("expected a number"));
        return std::nullopt;
    }
    // Qt gives the integer when the number is whole and fits 64 bits, else the default: 0 is only
    // ambiguous for a value that is itself zero.
    const qint64 whole = raw.toInteger(0);
    const double value = raw.toDouble();
    if (whole != 0 || value == 0)
        return whole;
    if (!std::isfinite(value) || std::trunc(value) != value)
        in.fail(QStringLiteral("expected a whole number"));
    else
        in.fail(QStringLiteral("expected a number that fits 64 bits"));
    return std::nullopt;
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
