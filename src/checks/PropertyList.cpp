/*
 * Decodes a property list, XML or binary, into a JSONValue tree, or gives nothing if any part of
 * it is malformed. readPropertyList picks the reader by the leading bytes and uses it for a single
 * read. The XML reader moves forward through one stream whose position its methods share, while
 * the binary reader jumps between objects through an offset table. Both recurse into containers
 * with a depth limit, and both turn data and dates into strings, data as base64 text.
 */
#include "checks/PropertyList.h"

#include <QXmlStreamReader>

#include <cstring>

namespace velmora {

namespace {

// The top value has depth 0, so a value at depth 64 is still read and one at 65 fails the whole
// list. This bounds the recursion, and with it the stack, whatever the input holds.
constexpr int kMaxDepth = 64;

// The methods share one rule about the stream: readValue is entered on a value's start element
// and, on success, leaves the stream on the matching end element. nextElement relies on this to
// find the next sibling, or the end of the container.
class XmlPlistReader
{
public:
    explicit XmlPlistReader(const QByteArray &bytes) : m_xml(bytes) { }

    std::optional<JSONValue> read()
    {
        // A declaration, document type or comment ahead of the root is neither an element nor
        // text, so nextElement steps over it.
        if (!nextElement() || m_xml.name() != QLatin1String("plist"))
            return std::nullopt;
        // An empty plist element fails here, since its end element comes before any value.
        if (!nextElement())
            return std::nullopt;
        JSONValue value;
        if (!readValue(0, value))
            return std::nullopt;
        // Nothing but the closing </plist> may follow.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
                return std::nullopt;
        }
        // An XML error also makes atEnd() true, so the loop above may have stopped on one.
        if (m_xml.hasError())
            return std::nullopt;
        return value;
    }

private:
    // Moves to the next start element; false at an end element, the end of the document or an error.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isEndElement())
                return false;
            // Stray text also gives false, but leaves the stream on a characters token; readArray
            // and readDict tell it from a proper close with isEndElement().
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                return false;
        }
        return false;
    }

    std::optional<QString> text()
    {
        // A child element inside a text value raises a reader error, which the check below turns
        // into a failure.
        const QString value = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        return value;
    }

    // Out-parameters rather than optional returns: a recursive optional of the tree trips GCC's
    // maybe-uninitialized analysis.
    bool readValue(int depth, JSONValue &out)
    {
        if (depth > kMaxDepth)
            return false;
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict"))
            return readDict(depth, out);
        if (name == QLatin1String("array"))
            return readArray(depth, out);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            out = JSONValue(name == QLatin1String("true"));
            // Moves to the element's own end. Without this the next nextElement call would meet
            // that end and take it for the close of the surrounding container.
            m_xml.skipCurrentElement();
            return !m_xml.hasError();
        }
        const bool isData = name == QLatin1String("data");
        const bool isInteger = name == QLatin1String("integer");
        const bool isReal = name == QLatin1String("real");
        if (!isData && !isInteger && !isReal && name != QLatin1String("string") && name != QLatin1String("date"))
            return false;
        auto value = text();
        if (!value)
            return false;
        // Stays true for the text kinds. A number that is empty, badly written or out of range
        // clears it, and `out` must then not be used.
        bool ok = true;
        // Data keeps its base64 text with the white space dropped, so "AQ ID" over two lines or
        // with a gap becomes "AQID".
        if (isInteger)
            out = JSONValue(qint64(value->trimmed().toLongLong(&ok)));
        else if (isReal)
            out = JSONValue(value->trimmed().toDouble(&ok));
        else if (isData)
            out = JSONValue(value->simplified().remove(QLatin1Char(' ')));
        else
            out = JSONValue(*value);
        return ok;
    }

    bool readArray(int depth, JSONValue &out)
    {
        JSONValue::Array array;
        while (nextElement()) {
            JSONValue value;
            if (!readValue(depth + 1, value))
                return false;
            array.append(std::move(value));
        }
        // The loop also ends on stray text, an error or the end of the document; only an end
        // element means the array was closed.
        if (m_xml.hasError() || !m_xml.isEndElement())
            return false;
        out = JSONValue(std::move(array));
        return true;
    }

    bool readDict(int depth, JSONValue &out)
    {
        JSONValue::Object object;
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return false;
            auto key = text();
            // A key with no value after it meets the end of the dict here and fails the read.
            if (!key || !nextElement())
                return false;
            JSONValue value;
            if (!readValue(depth + 1, value))
                return false;
            object.insert(*key, std::move(value));
        }
        if (m_xml.hasError() || !m_xml.isEndElement())
            return false;
        out = JSONValue(std::move(object));
        return true;
    }

    QXmlStreamReader m_xml;
};

// The binary form ("bplist00"): a trailer at the end points to an offset table, which points to objects.
class BinaryPlistReader
{
public:
    explicit BinaryPlistReader(const QByteArray &bytes) : m_data(bytes) { }

    std::optional<JSONValue> read()
    {
        // The least possible size is the 8-byte header plus the 32-byte trailer.
        if (m_data.size() < 8 + 32 || !m_data.startsWith("bplist00"))
            return std::nullopt;
        const qsizetype trailer = m_data.size() - 32;
        // Trailer fields by offset: 6 is the width of a table entry, 7 the width of an object
        // reference, 8 the object count, 16 the index of the top object and 24 the start of the
        // table.
        m_offsetSize = uchar(m_data[trailer + 6]);
        m_refSize = uchar(m_data[trailer + 7]);
        const auto count = be(trailer + 8, 8);
        const auto top = be(trailer + 16, 8);
        const auto tableOffset = be(trailer + 24, 8);
        if (!count || !top || !tableOffset || m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return std::nullopt;
        // The count is bounded by the file size first, so multiplying it by the entry width cannot
        // overflow. The table must end at or before the trailer: with 100 bytes the trailer starts
        // at 68, so a table at 60 has room for 8 one-byte entries and a ninth is refused.
        if (*count > quint64(m_data.size()) || *top >= *count || *tableOffset > quint64(trailer)
            || *count * m_offsetSize > quint64(trailer) - *tableOffset)
            return std::nullopt;
        m_count = *count;
        m_table = qsizetype(*tableOffset);
        return object(*top, 0);
    }

private:
    std::optional<quint64> be(qsizetype at, int size) const
    {
        // Callers may pass sizes and positions taken from the file; a range outside the data or
        // wider than 8 bytes gives nothing.
        if (at < 0 || size < 1 || size > 8 || at + size > m_data.size())
            return std::nullopt;
        quint64 value = 0;
        // The most significant byte comes first: 0x01 0x02 gives 258.
        for (int i = 0; i < size; ++i)
            value = (value << 8) | uchar(m_data[at + i]);
        return value;
    }

    // The length that follows a marker's low nibble: the nibble itself, or an integer object after it.
    std::optional<std::pair<quint64, qsizetype>> length(qsizetype at, int nibble) const
    {
        // The second member of the pair is where the contents start. A marker 0x5f followed by
        // 0x10 0x14 has a one-byte length of 20, with contents at `at` + 3.
        if (nibble != 0x0f)
            return std::pair<quint64, qsizetype>(quint64(nibble), at + 1);
        if (at + 1 >= m_data.size() || (uchar(m_data[at + 1]) & 0xf0) != 0x10)
            return std::nullopt;
        const int size = 1 << (uchar(m_data[at + 1]) & 0x0f);
        auto value = be(at + 2, size);
        // Keeping the length within the file size also keeps the callers' later products, by 2 and
        // by the reference width, from overflowing.
        if (!value || *value > quint64(m_data.size()))
            return std::nullopt;
        return std::pair<quint64, qsizetype>(*value, at + 2 + size);
    }

    std::optional<JSONValue> object(quint64 ref, int depth) const
    {
        // Objects may be shared or even refer to themselves: a budget of visits keeps that finite.
        if (ref >= m_count || depth > kMaxDepth || ++m_visits > kMaxVisits)
            return std::nullopt;
        // `ref` is an index into the table, not a position: with two-byte entries, reference 3 is
        // read at m_table + 6.
        const auto offset = be(m_table + qsizetype(ref) * m_offsetSize, m_offsetSize);
        if (!offset || *offset >= quint64(m_data.size()))
            return std::nullopt;
        const qsizetype at = qsizetype(*offset);
        const int marker = uchar(m_data[at]);
        const int type = marker >> 4;
        const int nibble = marker & 0x0f;
        switch (type) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return JSONValue(marker == 0x09);
            if (marker == 0x00)
                return JSONValue();
            return std::nullopt;
        case 0x1: {
            // The nibble is a power of two, so 3 means 8 bytes. Shorter integers are filled with
            // zeros and stay positive, a one-byte 0xff being 255; only the 8-byte form can turn
            // negative in the cast.
            const int size = 1 << nibble;
            auto value = be(at + 1, size);
            if (!value || size > 8)
                return std::nullopt;
            return JSONValue(qint64(*value));
        }
        case 0x2: {
            const int size = 1 << nibble;
            auto bits = be(at + 1, size);
            if (!bits || (size != 4 && size != 8))
                return std::nullopt;
            // The bits are copied, not converted: a cast from the integer would give its numeric
            // value instead of the float it encodes.
            if (size == 4) {
                const auto word = quint32(*bits);
                float f;
                std::memcpy(&f, &word, 4);
                return JSONValue(double(f));
            }
            double d;
            const quint64 word = *bits;
            std::memcpy(&d, &word, 8);
            return JSONValue(d);
        }
        case 0x3: {
            auto bits = be(at + 1, 8);
            if (!bits)
                return std::nullopt;
            double d;
            const quint64 word = *bits;
            std::memcpy(&d, &word, 8);
            // A date is stored as a double and becomes text rounded to a whole number, so 1.6
            // gives "2"; the XML reader keeps a date's text as written.
            return JSONValue(QString::number(d, 'f', 0));
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            auto len = length(at, nibble);
            if (!len)
                return std::nullopt;
            // For type 6 the length counts UTF-16 units, so a length of 5 takes 10 bytes.
            const quint64 bytes = type == 0x6 ? len->first * 2 : len->first;
            // The contents start no later than the end of the data, so the subtraction cannot go
            // below zero before the cast.
            if (bytes > quint64(m_data.size() - len->second))
                return std::nullopt;
            // Every visit of a shared object is a copy in the tree: a small list can point at one large
            // string many times over, so the copies together have a budget.
            m_decodedBytes += bytes;
            if (m_decodedBytes > kMaxDecodedBytes)
                return std::nullopt;
            const QByteArray raw = m_data.mid(len->second, qsizetype(bytes));
            if (type == 0x4)
                return JSONValue(QString::fromLatin1(raw.toBase64()));
            if (type == 0x5)
                return JSONValue(QString::fromLatin1(raw));
            QString text;
            text.reserve(qsizetype(len->first));
            for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
                text.append(QChar(char16_t((uchar(raw[i]) << 8) | uchar(raw[i + 1]))));
            return JSONValue(text);
        }
        case 0xA:
        case 0xD: {
            auto len = length(at, nibble);
            if (!len)
                return std::nullopt;
            const quint64 refs = type == 0xD ? len->first * 2 : len->first;
            // Checked once for the whole list, so each reference read in the loops below lies
            // within the data.
            if (refs * m_refSize > quint64(m_data.size() - len->second))
                return std::nullopt;
            auto refAt = [&](quint64 i) { return be(len->second + qsizetype(i) * m_refSize, m_refSize); };
            if (type == 0xA) {
                JSONValue::Array array;
                for (quint64 i = 0; i < len->first; ++i) {
                    auto r = refAt(i);
                    auto value = r ? object(*r, depth + 1) : std::nullopt;
                    // One unreadable child fails the container and so the whole list; no partial
                    // tree is returned.
                    if (!value)
                        return std::nullopt;
                    array.append(std::move(*value));
                }
                return JSONValue(std::move(array));
            }
            JSONValue::Object dict;
            for (quint64 i = 0; i < len->first; ++i) {
                auto keyRef = refAt(i);
                // All key references come first, then all value references: with 2 entries, keys
                // are at 0 and 1 and their values at 2 and 3.
                auto valueRef = refAt(len->first + i);
                auto key = keyRef ? object(*keyRef, depth + 1) : std::nullopt;
                auto value = valueRef ? object(*valueRef, depth + 1) : std::nullopt;
                if (!key || !value || !key->toString())
                    return std::nullopt;
                dict.insert(*key->toString(), std::move(*value));
            }
            return JSONValue(std::move(dict));
        }
        default:
            return std::nullopt;
        }
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    qsizetype m_table = 0;
    // Mutable because object() is const. Neither this nor the byte count is reset, so the budgets
    // cover one read() per reader.
    mutable int m_visits = 0;
    mutable quint64 m_decodedBytes = 0;
    static constexpr int kMaxVisits = 200000;
    // Counts bytes as they lie in the file, before base64 or widening to UTF-16 makes them larger
    // in memory.
    static constexpr quint64 kMaxDecodedBytes = 32ULL * 1024 * 1024;
};

} // namespace

std::optional<JSONValue> readPropertyList(const QByteArray &bytes)
{
    // Any "bplist" prefix goes to the binary reader, so another version such as "bplist01" is
    // refused there and not tried as XML.
    if (bytes.startsWith("bplist"))
        return BinaryPlistReader(bytes).read();
    return XmlPlistReader(bytes).read();
}

} // namespace velmora
