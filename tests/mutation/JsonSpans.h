#pragma once

#include <QByteArray>
#include <QList>

namespace velmora::mutation {

enum class JsonKind { object, array, string, number, literal };

// Where one value sits in a JSON text: [begin, end) of its bytes; for a member of an object also where
// its key starts, so the member can be removed or repeated whole.
struct JsonSpan
{
    qsizetype begin = 0;
    qsizetype end = 0;
    JsonKind kind = JsonKind::literal;
    qsizetype keyBegin = -1; // -1: not an object member
    int parent = -1; // index of the enclosing object or array; -1 for the top value
};

// Every value of the text in document order, or none when the text is not JSON (or nests deeper than
// the samples ever do). Meant for the development service's samples, not as a validating parser.
QList<JsonSpan> jsonSpans(const QByteArray &text);

} // namespace velmora::mutation
