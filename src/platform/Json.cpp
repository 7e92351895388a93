#include "platform/Json.h"

#include "platform/LibraryOnFirstUse.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVarLengthArray>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

namespace {

namespace dom = simdjson::dom;

// The fast parser's library, loaded with the first text parsed rather than with the process, so that a
// launch that reads no answer yet (the tray alone) does not map it. Its header's inline code reaches the
// library through these functions only, defined below to hand on to the library's own.
struct FastJsonLibrary
{
    simdjson::internal::atomic_ptr<const simdjson::implementation> &(*activeImplementation)() = nullptr;
    double (*fromChars)(const char *) = nullptr;
    double (*fromCharsUpTo)(const char *, const char *) = nullptr;

    bool resolve(const LibraryResolver &find)
    {
        return find(activeImplementation, "_ZN8simdjson25get_active_implementationEv")
            && find(fromChars, "_ZN8simdjson8internal10from_charsEPKc")
            && find(fromCharsUpTo, "_ZN8simdjson8internal10from_charsEPKcS2_");
    }
};

// The loaded library, or null when it cannot be loaded: then Qt's parser reads every text.
const FastJsonLibrary *fastJsonLibrary()
{
    return loadOnFirstUse<FastJsonLibrary>("simdjson", VELMORA_SIMDJSON_SONAME_VERSION);
}

// An element's value of a type its type() has told. The element's conversion operators would check the
// type again and name a wrong one through the library's table of error texts, which is not loaded at start.
template<class T>
T domValue(dom::element element)
{
    return element.get<T>().value_unsafe();
}

// The parser keeps its buffers between decodes of one thread; each decode's elements live in a
// document of their own, since readers may outlive the decode that made them.
dom::parser &threadJsonParser()
{
    thread_local dom::parser parser;
    return parser;
}

// One finished document is kept per thread for the next decode, and the parser keeps its buffers,
// unless they grew for a text longer than this: a document takes about ten times its text's length,
// the parser four, and a pool's threads would each hold them after one large answer.
constexpr std::size_t keptJsonDocumentBytes = std::size_t(256) << 10;
thread_local std::unique_ptr<dom::document> spareJsonDocument;

bool jsonDoubleIsInteger(double value, qint64 *integer)
{
    // [-2^63, 2^63): the doubles that convert to qint64 exactly when whole.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0) || std::trunc(value) != value)
        return false;
    *integer = qint64(value);
    return true;
}

QJsonValue qtJsonValue(dom::element element)
{
    switch (element.type()) {
    case dom::element_type::OBJECT: {
        QJsonObject object;
        for (const dom::key_value_pair field : domValue<dom::object>(element))
            object.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())), qtJsonValue(field.value));
        return object;
    }
    case dom::element_type::ARRAY: {
        QJsonArray array;
        for (const dom::element value : domValue<dom::array>(element))
            array.append(qtJsonValue(value));
        return array;
    }
    case dom::element_type::INT64:
        return QJsonValue(qint64(domValue<int64_t>(element)));
    case dom::element_type::UINT64:
        return QJsonValue(double(domValue<uint64_t>(element)));
    case dom::element_type::DOUBLE: {
        // Qt keeps a whole number that fits 64 bits as an integer.
        const double value = domValue<double>(element);
        qint64 integer = 0;
        return jsonDoubleIsInteger(value, &integer) ? QJsonValue(integer) : QJsonValue(value);
    }
    case dom::element_type::STRING: {
        const std::string_view text = domValue<std::string_view>(element);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case dom::element_type::BOOL:
        return domValue<bool>(element);
    case dom::element_type::NULL_VALUE:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

} // namespace

struct JsonReader::Parsed
{
    std::unique_ptr<dom::document> document;
    // The member names of the last object read member by member, by position. Maps inside many objects
    // (a rank per date in every row) repeat their keys in the same order: those are converted once and
    // share one buffer.
    std::vector<std::pair<std::string_view, QString>> recentNames;

    QString name(std::size_t position, std::string_view bytes)
    {
        if (position >= recentNames.size())
            recentNames.resize(position + 1);
        auto &[seen, text] = recentNames[position];
        if (seen.data() == nullptr || seen != bytes) {
            seen = bytes;
            text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        return text;
    }
    ~Parsed()
    {
        if (!spareJsonDocument && document->capacity() <= keptJsonDocumentBytes)
            spareJsonDocument = std::move(document);
    }
};

namespace {

dom::element asDomElement(const std::byte (&bytes)[16])
{
    static_assert(sizeof(dom::element) == 16 && std::is_trivially_copyable_v<dom::element>);
    dom::element element;
    std::memcpy(static_cast<void *>(&element), bytes, sizeof element);
    return element;
}

template<class T>
void storeDomBytes(std::byte (&bytes)[16], const T &value)
{
    static_assert(sizeof(T) == 16 && std::is_trivially_copyable_v<T>);
    std::memcpy(bytes, static_cast<const void *>(&value), sizeof value);
}

} // namespace

JsonReader::JsonReader(const QJsonValue &value)
    : m_sink(new Sink)
    , m_value(value)
{
    ++m_sink->readers;
    takeContainer();
}

JsonReader::JsonReader(QJsonValue value, Sink *sink, Sink::Step step)
    : m_sink(sink)
    , m_step(qsizetype(sink->steps.size()))
    , m_value(std::move(value))
{
    ++m_sink->readers;
    m_sink->steps.push_back(step);
    takeContainer();
}

JsonReader::JsonReader(Element element, Parsed *parsed)
    : m_sink(new Sink)
    , m_fast(true)
    , m_element(element)
{
    m_sink->parsed = parsed;
    ++m_sink->readers;
    takeContainer();
}

JsonReader::JsonReader(Element element, bool present, Sink *sink, Sink::Step step)
    : m_sink(sink)
    , m_step(qsizetype(sink->steps.size()))
    , m_fast(true)
    , m_element(element)
{
    ++m_sink->readers;
    m_sink->steps.push_back(step);
    if (present)
        takeContainer();
    else
        m_value = QJsonValue(QJsonValue::Undefined);
}

JsonReader::JsonReader(const JsonReader &other)
    : m_sink(other.m_sink)
    , m_step(other.m_step)
    , m_kind(other.m_kind)
    , m_fast(other.m_fast)
    , m_rawReady(other.m_rawReady)
    , m_element(other.m_element)
    , m_cursorIndex(other.m_cursorIndex)
    , m_cursor(other.m_cursor)
    , m_value(other.m_value)
    , m_object(other.m_object)
    , m_array(other.m_array)
{
    ++m_sink->readers;
    if (m_step >= 0)
        ++m_sink->steps[std::size_t(m_step)].holders;
}

JsonReader &JsonReader::operator=(const JsonReader &other)
{
    JsonReader copy(other);
    std::swap(m_sink, copy.m_sink);
    std::swap(m_step, copy.m_step);
    std::swap(m_kind, copy.m_kind);
    std::swap(m_fast, copy.m_fast);
    std::swap(m_rawReady, copy.m_rawReady);
    std::swap(m_element, copy.m_element);
    std::swap(m_cursorIndex, copy.m_cursorIndex);
    std::swap(m_cursor, copy.m_cursor);
    std::swap(m_value, copy.m_value);
    std::swap(m_object, copy.m_object);
    std::swap(m_array, copy.m_array);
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
        release(sink);
}

void JsonReader::release(Sink *sink)
{
    delete sink->parsed;
    delete sink;
}

void JsonReader::takeContainer()
{
    if (m_fast) {
        switch (asDomElement(m_element.bytes).type()) {
        case dom::element_type::OBJECT:
            m_kind = Kind::object;
            break;
        case dom::element_type::ARRAY:
            m_kind = Kind::array;
            break;
        case dom::element_type::INT64:
        case dom::element_type::UINT64:
        case dom::element_type::DOUBLE:
            m_kind = Kind::number;
            break;
        case dom::element_type::STRING:
            m_kind = Kind::string;
            break;
        case dom::element_type::BOOL:
            m_kind = Kind::boolean;
            break;
        case dom::element_type::NULL_VALUE:
            m_kind = Kind::null;
            break;
        }
        return;
    }
    switch (m_value.type()) {
    case QJsonValue::Object:
        m_kind = Kind::object;
        m_object.emplace(m_value.toObject());
        break;
    case QJsonValue::Array:
        m_kind = Kind::array;
        m_array.emplace(m_value.toArray());
        break;
    case QJsonValue::Null:
        m_kind = Kind::null;
        break;
    case QJsonValue::Bool:
        m_kind = Kind::boolean;
        break;
    case QJsonValue::Double:
        m_kind = Kind::number;
        break;
    case QJsonValue::String:
        m_kind = Kind::string;
        break;
    case QJsonValue::Undefined:
        m_kind = Kind::missing;
        break;
    }
}

const QJsonValue &JsonReader::raw() const
{
    if (m_fast && !m_rawReady) {
        m_value = isMissing() ? QJsonValue(QJsonValue::Undefined) : qtJsonValue(asDomElement(m_element.bytes));
        m_rawReady = true;
    }
    return m_value;
}

// Looks a member up by its UTF-8 name. Qt keeps the last of members that share a name, so the last
// one is found here too.
JsonReader JsonReader::memberUtf8(const char *key, qsizetype length, Sink::Step step) const
{
    Element found {};
    bool present = false;
    if (isObject()) {
        const std::string_view name(key, std::size_t(length));
        const auto object = domValue<dom::object>(asDomElement(m_element.bytes));
        for (auto it = object.begin(), end = object.end(); it != end; ++it) {
            if (it.key_equals(name)) {
                storeDomBytes(found.bytes, it.value());
                present = true;
            }
        }
    }
    return JsonReader(found, present, m_sink, step);
}

JsonReader JsonReader::operator[](QStringView key) const
{
    const qsizetype start = m_sink->utf16Names.size();
    m_sink->utf16Names.append(key);
    const Sink::Step step { m_step, start, key.size(), 1, Sink::Step::utf16Name };
    if (m_fast) {
        const QByteArray name = key.toUtf8();
        return memberUtf8(name.constData(), name.size(), step);
    }
    QJsonValue member = m_object ? m_object->value(key) : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(member), m_sink, step);
}

JsonReader JsonReader::operator[](QLatin1StringView key) const
{
    const qsizetype start = qsizetype(m_sink->latin1Names.size());
    m_sink->latin1Names.append(key.data(), std::size_t(key.size()));
    const Sink::Step step { m_step, start, key.size(), 1, Sink::Step::latin1Name };
    if (m_fast) {
        const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii)
            return memberUtf8(key.data(), key.size(), step);
        const QByteArray name = QString(key).toUtf8();
        return memberUtf8(name.constData(), name.size(), step);
    }
    QJsonValue member = m_object ? m_object->value(key) : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(member), m_sink, step);
}

JsonReader JsonReader::at(qsizetype index) const
{
    const Sink::Step step { m_step, index, 0, 1, Sink::Step::element };
    if (m_fast) {
        if (!isArray() || index < 0 || index >= size())
            return JsonReader(Element {}, false, m_sink, step);
        const auto array = domValue<dom::array>(asDomElement(m_element.bytes));
        dom::array::iterator it = array.begin();
        qsizetype at = 0;
        if (m_cursorIndex >= 0 && m_cursorIndex <= index) {
            static_assert(sizeof(it) == 16 && std::is_trivially_copyable_v<dom::array::iterator>);
            std::memcpy(static_cast<void *>(&it), m_cursor.bytes, sizeof it);
            at = m_cursorIndex;
        }
        for (; at < index; ++at)
            ++it;
        storeDomBytes(m_cursor.bytes, it);
        m_cursorIndex = index;
        Element element {};
        storeDomBytes(element.bytes, *it);
        return JsonReader(element, true, m_sink, step);
    }
    QJsonValue element = m_array && index >= 0 && index < m_array->size() ? m_array->at(index)
                                                                          : QJsonValue(QJsonValue::Undefined);
    return JsonReader(std::move(element), m_sink, step);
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
    if (m_fast) {
        if (isArray()) {
            const auto array = domValue<dom::array>(asDomElement(m_element.bytes));
            const std::size_t count = array.size();
            // The parser's count stops at 0xFFFFFF.
            return count < 0xFFFFFF ? qsizetype(count) : qsizetype(std::distance(array.begin(), array.end()));
        }
        if (isObject())
            return keys().size(); // members that share a name count once, as Qt keeps them
        return 0;
    }
    if (m_array)
        return m_array->size();
    if (m_object)
        return m_object->size();
    return 0;
}

QStringList JsonReader::keys() const
{
    if (m_fast) {
        if (!isObject())
            return {};
        QStringList keys;
        for (const dom::key_value_pair field : domValue<dom::object>(asDomElement(m_element.bytes)))
            keys.append(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())));
        keys.sort();
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }
    return m_object ? m_object->keys() : QStringList {};
}

void JsonReader::forEachMember(const std::function<void(const QString &key, const JsonReader &member)> &visit) const
{
    if (!isObject())
        return;
    const auto stepFor = [this](const QString &key) {
        const qsizetype start = m_sink->utf16Names.size();
        m_sink->utf16Names.append(key);
        return Sink::Step { m_step, start, key.size(), 1, Sink::Step::utf16Name };
    };
    if (!m_fast) {
        // Qt's objects hold each key once.
        for (auto it = m_object->constBegin(); it != m_object->constEnd(); ++it) {
            const QString key = it.key();
            visit(key, JsonReader(it.value(), m_sink, stepFor(key)));
        }
        return;
    }
    const auto object = domValue<dom::object>(asDomElement(m_element.bytes));
    std::vector<std::string_view> names;
    names.reserve(object.size());
    for (const dom::key_value_pair field : object)
        names.push_back(field.key);
    // A repeated key is rare: only then is each member checked for a later one of the same name. Keys in
    // ascending order (as most writers put them) cannot repeat, which one pass tells.
    bool repeats = false;
    if (std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) != names.end()) {
        std::vector<std::string_view> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }
    std::size_t index = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++index) {
        if (repeats && std::find(names.begin() + std::ptrdiff_t(index) + 1, names.end(), names[index]) != names.end())
            continue;
        const QString key = m_sink->parsed->name(index, names[index]);
        Element element {};
        storeDomBytes(element.bytes, it.value());
        visit(key, JsonReader(element, true, m_sink, stepFor(key)));
    }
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
    if (isObject())
        return true;
    fail(QStringLiteral("expected an object"));
    return false;
}

bool JsonReader::expectArray() const
{
    if (isArray())
        return true;
    fail(QStringLiteral("expected an array"));
    return false;
}

std::optional<bool> JsonRead<bool>::read(const JsonReader &in)
{
    if (in.m_kind != JsonReader::Kind::boolean) {
        in.fail(QStringLiteral("expected true or false"));
        return std::nullopt;
    }
    return in.m_fast ? domValue<bool>(asDomElement(in.m_element.bytes)) : in.m_value.toBool();
}

std::optional<qint64> JsonRead<qint64>::read(const JsonReader &in)
{
    if (in.m_kind != JsonReader::Kind::number) {
        in.fail(QStringLiteral("expected a number"));
        return std::nullopt;
    }
    double value = 0;
    if (in.m_fast) {
        const dom::element element = asDomElement(in.m_element.bytes);
        switch (element.type()) {
        case dom::element_type::INT64:
            return qint64(domValue<int64_t>(element));
        case dom::element_type::UINT64: // only what is past qint64
            in.fail(QStringLiteral("expected a number that fits 64 bits"));
            return std::nullopt;
        default:
            value = domValue<double>(element);
            break;
        }
        qint64 whole = 0;
        if (jsonDoubleIsInteger(value, &whole))
            return whole;
    } else {
        // Qt gives the integer when the number is whole and fits 64 bits, else the default: 0 is only
        // ambiguous for a value that is itself zero.
        const qint64 whole = in.m_value.toInteger(0);
        value = in.m_value.toDouble();
        if (whole != 0 || value == 0)
            return whole;
    }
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
    if (in.m_kind != JsonReader::Kind::number) {
        in.fail(QStringLiteral("expected a number"));
        return std::nullopt;
    }
    if (!in.m_fast)
        return in.m_value.toDouble();
    const dom::element element = asDomElement(in.m_element.bytes);
    switch (element.type()) {
    case dom::element_type::INT64:
        return double(domValue<int64_t>(element));
    case dom::element_type::UINT64:
        return double(domValue<uint64_t>(element));
    default: {
        // Qt holds -0.0 as the integer 0.
        const double value = domValue<double>(element);
        return value == 0 ? 0.0 : value;
    }
    }
}

std::optional<QString> JsonRead<QString>::read(const JsonReader &in)
{
    if (in.m_kind != JsonReader::Kind::string) {
        in.fail(QStringLiteral("expected a string"));
        return std::nullopt;
    }
    if (!in.m_fast)
        return in.m_value.toString();
    const auto text = domValue<std::string_view>(asDomElement(in.m_element.bytes));
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<QJsonObject> JsonRead<QJsonObject>::read(const JsonReader &in)
{
    if (!in.expectObject())
        return std::nullopt;
    return in.m_fast ? in.raw().toObject() : *in.m_object;
}

std::optional<QJsonArray> JsonRead<QJsonArray>::read(const JsonReader &in)
{
    if (!in.expectArray())
        return std::nullopt;
    return in.m_fast ? in.raw().toArray() : *in.m_array;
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

namespace {

Expected<JsonReader, JsonError> parseWithQt(const QByteArray &bytes)
{
    auto value = parseJson(bytes);
    if (!value)
        return Unexpected(value.error());
    return JsonReader(*value);
}

} // namespace

Expected<JsonReader, JsonError> JsonReader::parse(const QByteArray &bytes)
{
    if (!fastJsonLibrary())
        return parseWithQt(bytes);
    auto parsed = std::make_unique<Parsed>();
    parsed->document = spareJsonDocument ? std::move(spareJsonDocument) : std::make_unique<dom::document>();
    // The parser reads whole blocks past the end: a buffer with room to spare is read in place.
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    dom::element root;
    dom::parser &parser = threadJsonParser();
    const auto error = parser.parse_into_document(*parsed->document, bytes.constData(), std::size_t(bytes.size()), !padded)
                           .get(root);
    // The document holds what was read; the parser's buffers are needed again only by the next parse.
    if (parser.capacity() > keptJsonDocumentBytes)
        parser = dom::parser();
    if (!error) {
        Element element {};
        storeDomBytes(element.bytes, root);
        return JsonReader(element, parsed.release());
    }
    // The fast parser refuses a few things Qt reads (numbers past 64 bits, unknown escapes, control
    // characters in strings, deeper nesting) and every error is worded by Qt: let Qt decide.
    return parseWithQt(bytes);
}


void keepJsonReadingRoom(QByteArray &bytes)
{
    const auto room = qsizetype(simdjson::SIMDJSON_PADDING);
    const qsizetype size = bytes.size();
    if (bytes.capacity() - size <= room + 1024)
        return;
    QByteArray trimmed(size + room, Qt::Uninitialized);
    std::memcpy(trimmed.data(), bytes.constData(), std::size_t(size));
    trimmed.resize(size); // the room stays allocated
    bytes = std::move(trimmed);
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

// The functions of the fast parser's library that its header's inline code calls, for the library loaded
// on first use. Hidden, so that the library's own calls of them stay within the library. Only a parse
// reaches them, and a parse only starts once the library is loaded.
namespace simdjson {
__attribute__((visibility("hidden"))) internal::atomic_ptr<const implementation> &get_active_implementation()
{
    return velmora::fastJsonLibrary()->activeImplementation();
}
namespace internal {
__attribute__((visibility("hidden"))) double from_chars(const char *first) noexcept
{
    return velmora::fastJsonLibrary()->fromChars(first);
}
__attribute__((visibility("hidden"))) double from_chars(const char *first, const char *end) noexcept
{
    return velmora::fastJsonLibrary()->fromCharsUpTo(first, end);
}
} // namespace internal
} // namespace simdjson
