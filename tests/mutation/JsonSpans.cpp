/*
 * Turns a JSON text into a flat list of spans by recursive descent, in one pass. value() records a
 * span and hands over to string(), members() or elements(), and the last two call value() again
 * for what they hold. They share the position m_at and return false at the first thing they cannot
 * read, which makes scan() drop all the spans.
 */
#include "JsonSpans.h"

#include <cstring>

namespace velmora::mutation {

namespace {

// Bounds the recursion, and so the stack. The top value is at depth 0, so depth 256 is still read
// and 257 fails the whole text.
constexpr int kDeepest = 256;

class SpanScanner
{
public:
    explicit SpanScanner(const QByteArray &text) : m_text(text) { }

    QList<JsonSpan> scan()
    {
        if (!value(-1, -1, 0))
            return {};
        skipSpace();
        // Only white space may follow the top value: "{} x" gives an empty list.
        return m_at == m_text.size() ? m_spans : QList<JsonSpan> {};
    }

private:
    char peek() const { return m_at < m_text.size() ? m_text.at(m_at) : '\0'; }

    void skipSpace()
    {
        // strchr also finds the null that ends its set, so a null byte in the text has to be ruled
        // out separately.
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text.at(m_at)) && m_text.at(m_at) != '\0')
            ++m_at;
    }

    bool string()
    {
        if (peek() != '"')
            return false;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char c = m_text.at(m_at);
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++m_at;
            else if (c == '"') {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    bool members(int self, int depth)
    {
        ++m_at;
        skipSpace();
        if (peek() == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            const qsizetype key = m_at;
            if (!string())
                return false;
            skipSpace();
            if (peek() != ':')
                return false;
            ++m_at;
            if (!value(self, key, depth + 1))
                return false;
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != '}')
                return false;
            ++m_at;
            return true;
        }
    }

    bool elements(int self, int depth)
    {
        ++m_at;
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            if (!value(self, -1, depth + 1))
                return false;
            skipSpace();
            // A comma demands another value: in "[1,]" value() meets the bracket, reads nothing
            // and the scan fails.
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != ']')
                return false;
            ++m_at;
            return true;
        }
    }

    bool value(int parent, qsizetype key, int depth)
    {
        if (depth > kDeepest)
            return false;
        skipSpace();
        // Added before its children, which gives document order and lets them name it as parent.
        // It is reached by index later because appending may move the list. In {"a":1} the object
        // is [0, 7) with parent -1, and the number is [5, 6) with keyBegin 1 and parent 0.
        const int self = int(m_spans.size());
        m_spans.append(JsonSpan { m_at, m_at, JsonKind::literal, key, parent });
        const char c = peek();
        bool read = false;
        JsonKind kind = JsonKind::literal;
        if (c == '{') {
            kind = JsonKind::object;
            read = members(self, depth);
        } else if (c == '[') {
            kind = JsonKind::array;
            read = elements(self, depth);
        } else if (c == '"') {
            kind = JsonKind::string;
            read = string();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            kind = JsonKind::number;
            while (m_at < m_text.size() && std::strchr("+-0123456789.eE", m_text.at(m_at)) && m_text.at(m_at) != '\0')
                ++m_at;
            read = true;
        } else if (c >= 'a' && c <= 'z') {
            while (peek() >= 'a' && peek() <= 'z')
                ++m_at;
            read = true;
        }
        m_spans[self].end = m_at;
        m_spans[self].kind = kind;
        return read;
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
    QList<JsonSpan> m_spans;
};

} // namespace

QList<JsonSpan> jsonSpans(const QByteArray &text)
{
    return SpanScanner(text).scan();
}

} // namespace velmora::mutation
