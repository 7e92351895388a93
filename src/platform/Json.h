#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Why a document could not be read: the path of the failing member ("$.apps[2].id") and what was
// wrong with it.
struct JsonError
{
    QString path;
    QString message;

    QString text() const { return path.isEmpty() ? message : path + QStringLiteral(": ") + message; }
};

class JsonReader;

// How a type is read from JSON. Specialised below for the JSON scalars, QList, std::vector, QMap and
// std::optional; a record type provides `static T fromJson(const JsonReader &)` and reports what is
// wrong through the reader (required members, JsonReader::fail).
template<class T>
struct JsonRead;

template<class T>
concept HasFromJson = requires(const JsonReader &in) {
    { T::fromJson(in) } -> std::convertible_to<T>;
};

// A cursor over one JSON value being decoded, with the path that leads to it. Reads follow fixed rules:
// - required<T>(): missing, null or of the wrong kind fails the whole decode;
// - optional<T>(): missing or null gives nothing; present but of the wrong kind fails;
// - lenient<T>(): any failure gives nothing and leaves the decode untouched;
// - arrays fail whole: one bad element fails the array;
// - integers must be whole and fit 64 bits (12.0 reads as 12, 12.5 does not).
// The first failure is kept; later reads still return values (defaults) so decoders read straight on.
class JsonReader
{
public:
    // Reads a value already held by Qt.
    explicit JsonReader(const QJsonValue &value);
    // Parses JSON text for reading (any value at the top level, scalars included). Text the fast parser
    // refuses gets the Qt parser's verdict, so what is accepted and the error text stay the same.
    static Expected<JsonReader, JsonError> parse(const QByteArray &bytes);
    JsonReader(const JsonReader &other);
    JsonReader &operator=(const JsonReader &other);
    ~JsonReader();

    JsonReader operator[](QStringView key) const;
    JsonReader operator[](QLatin1StringView key) const;
    JsonReader operator[](const char *key) const { return (*this)[QLatin1StringView(key)]; }
    JsonReader at(qsizetype index) const;

    // The value as Qt holds it, converted on first use when the text went through the fast parser.
    const QJsonValue &raw() const;
    // "$.apps[2].id"; spelled out only when asked, so reads that succeed never build it.
    QString path() const;
    bool isMissing() const { return m_kind == Kind::missing; }
    bool isNull() const { return m_kind == Kind::null; }
    bool isAbsent() const { return isMissing() || isNull(); }
    bool isObject() const { return m_kind == Kind::object; }
    bool isArray() const { return m_kind == Kind::array; }
    qsizetype size() const; // elements of an array, members of an object, else 0
    QStringList keys() const; // members of an object, sorted
    // Calls `visit(key, member)` once for each member of an object, in the text's order; a key that
    // repeats is visited once, with its last value (the one operator[] reads). Nothing for other kinds.
    // One pass over the members, where looking each key up would walk the object again.
    void forEachMember(const std::function<void(const QString &key, const JsonReader &member)> &visit) const;

    template<class T>
    T required() const
    {
        if (isAbsent()) {
            fail(isMissing() ? QStringLiteral("is missing") : QStringLiteral("is null"));
            return T {};
        }
        return readAs<T>().value_or(T {});
    }

    template<class T>
    std::optional<T> optional() const
    {
        if (isAbsent())
            return std::nullopt;
        return readAs<T>();
    }

    // optional<T>() with a default for the absent case.
    template<class T>
    T optional(T fallback) const
    {
        auto value = optional<T>();
        return value ? std::move(*value) : std::move(fallback);
    }

    template<class T>
    std::optional<T> lenient() const
    {
        if (isAbsent())
            return std::nullopt;
        const int before = m_sink->count;
        auto value = readAs<T>();
        if (m_sink->count == before)
            return value;
        forgetFailuresSince(before);
        return std::nullopt;
    }

    // Reads this value as T whatever it is (null and missing included), recording any failure.
    template<class T>
    std::optional<T> readAs() const
    {
        const int before = m_sink->count;
        std::optional<T> value = [this]() -> std::optional<T> {
            if constexpr (HasFromJson<T>)
                return T::fromJson(*this);
            else
                return JsonRead<T>::read(*this);
        }();
        if (m_sink->count != before)
            return std::nullopt;
        return value;
    }

    // Records a failure at this value's path (the first failure of a decode is the one reported).
    void fail(const QString &message) const;
    // Records "expected an object" and returns false unless this is an object.
    bool expectObject() const;
    bool expectArray() const;

    bool failed() const { return m_sink->count > 0; }
    std::optional<JsonError> error() const { return m_sink->first; }

private:
    template<class>
    friend struct JsonRead;
    enum class Kind : char { missing, null, boolean, number, string, array, object };
    // A parsed element of the fast parser, kept as its bytes so that this header does without the
    // parser's own (the element is two words and trivially copyable).
    struct Element
    {
        alignas(8) std::byte bytes[16];
    };
    // The text the fast parser read, owned by the decode's state.
    struct Parsed;

    // State shared by every reader of one decode: the failures, and the steps (member names, element
    // indexes) that lead from the root to each live reader. A path is spelled out only for the failure
    // that gets reported. Readers come and go in stack order, so the steps are a stack too: a step is
    // dropped once no reader holds it and nothing above it is left. A decode runs on one thread, so
    // none of this is atomic.
    struct Sink
    {
        struct Step
        {
            enum Kind : char { element, latin1Name, utf16Name };
            qsizetype parent; // index into steps, or -1 for the root
            qsizetype index; // element index, or where the name starts in its buffer
            qsizetype nameLength;
            int holders;
            Kind kind;
        };
        int readers = 0;
        int count = 0;
        std::optional<JsonError> first;
        std::vector<Step> steps;
        std::string latin1Names;
        QString utf16Names;
        // Set when the readers walk the fast parser's elements rather than QJsonValues.
        Parsed *parsed = nullptr;
    };
    JsonReader(QJsonValue value, Sink *sink, Sink::Step step);
    JsonReader(Element element, bool present, Sink *sink, Sink::Step step);
    JsonReader(Element element, Parsed *parsed);
    template<class Key>
    JsonReader member(Key key) const;
    JsonReader memberUtf8(const char *key, qsizetype length, Sink::Step step) const;
    void takeContainer();
    // Drops failures recorded after the count was `before` (a lenient read that did not work out).
    void forgetFailuresSince(int before) const;
    static void release(Sink *sink);

    Sink *m_sink;
    qsizetype m_step = -1;
    Kind m_kind = Kind::missing;
    bool m_fast = false;
    mutable bool m_rawReady = false;
    Element m_element {};
    // Where the last element read from this array was, so reading the elements in order walks the
    // array once.
    mutable qsizetype m_cursorIndex = -1;
    mutable Element m_cursor {};
    // The value (Qt path), or raw()'s conversion once made (fast path).
    mutable QJsonValue m_value;
    // The value as an object or array, taken once rather than for every member or element read.
    std::optional<QJsonObject> m_object;
    std::optional<QJsonArray> m_array;
};

template<>
struct JsonRead<bool>
{
    static std::optional<bool> read(const JsonReader &in);
};
template<>
struct JsonRead<qint64>
{
    static std::optional<qint64> read(const JsonReader &in);
};
template<>
struct JsonRead<int>
{
    static std::optional<int> read(const JsonReader &in);
};
template<>
struct JsonRead<double>
{
    static std::optional<double> read(const JsonReader &in);
};
template<>
struct JsonRead<QString>
{
    static std::optional<QString> read(const JsonReader &in);
};
template<>
struct JsonRead<QJsonValue>
{
    static std::optional<QJsonValue> read(const JsonReader &in) { return in.raw(); }
};
template<>
struct JsonRead<QJsonObject>
{
    static std::optional<QJsonObject> read(const JsonReader &in);
};
template<>
struct JsonRead<QJsonArray>
{
    static std::optional<QJsonArray> read(const JsonReader &in);
};

// Null elements inside an array or map read as nothing.
template<class T>
struct JsonRead<std::optional<T>>
{
    static std::optional<std::optional<T>> read(const JsonReader &in)
    {
        if (in.isAbsent())
            return std::optional<T> {};
        auto value = in.readAs<T>();
        if (!value)
            return std::nullopt;
        return std::optional<T> { std::move(*value) };
    }
};

template<class T>
struct JsonRead<QList<T>>
{
    static std::optional<QList<T>> read(const JsonReader &in)
    {
        if (!in.expectArray())
            return std::nullopt;
        QList<T> list;
        const qsizetype count = in.size();
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            auto element = in.at(i).readAs<T>();
            if (!element)
                return std::nullopt;
            list.append(std::move(*element));
        }
        return list;
    }
};

template<class T>
struct JsonRead<std::vector<T>>
{
    static std::optional<std::vector<T>> read(const JsonReader &in)
    {
        auto list = JsonRead<QList<T>>::read(in);
        if (!list)
            return std::nullopt;
        return std::vector<T>(std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
    }
};

template<class T>
struct JsonRead<QMap<QString, T>>
{
    static std::optional<QMap<QString, T>> read(const JsonReader &in)
    {
        if (!in.expectObject())
            return std::nullopt;
        QMap<QString, T> map;
        bool failed = false;
        in.forEachMember([&map, &failed](const QString &key, const JsonReader &member) {
            if (failed)
                return;
            auto element = member.template readAs<T>();
            if (!element) {
                failed = true;
                return;
            }
            map.insert(key, std::move(*element));
        });
        if (failed)
            return std::nullopt;
        return map;
    }
};

// Parses JSON text. Any value is accepted at the top level, scalars included.
Expected<QJsonValue, JsonError> parseJson(const QByteArray &bytes);

// Compact JSON with sorted keys and unescaped slashes (also for a scalar at the top level).
// Trims the spare room of text that grew as it arrived (up to its own size again) to the few bytes past
// the end that let JsonReader::parse read it in place. For answers that are kept.
void keepJsonReadingRoom(QByteArray &bytes);

QByteArray encodeJson(const QJsonValue &value);

template<class T>
Expected<T, JsonError> decodeJsonWith(const JsonReader &in)
{
    auto decoded = in.readAs<T>();
    if (!decoded || in.failed())
        return Unexpected(in.error().value_or(JsonError { QStringLiteral("$"), QStringLiteral("cannot be read") }));
    return std::move(*decoded);
}

template<class T>
Expected<T, JsonError> decodeJson(const QJsonValue &value)
{
    return decodeJsonWith<T>(JsonReader(value));
}

template<class T>
Expected<T, JsonError> decodeJson(const QByteArray &bytes)
{
    auto in = JsonReader::parse(bytes);
    if (!in)
        return Unexpected(in.error());
    return decodeJsonWith<T>(*in);
}

} // namespace velmora
