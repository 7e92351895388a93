#include "Mutator.h"

#include "JsonSpans.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <array>
#include <functional>
#include <optional>
#include <random>

namespace velmora::mutation {

namespace {

using Random = std::mt19937_64;

// Numbers at the edges of what a double and a 64-bit integer hold, and their neighbours.
constexpr std::array kExtremeNumbers {
    "1e400", "-1e400", "1e-400", "1e308", "-1e308", "9223372036854775807", "9223372036854775808",
    "-9223372036854775808", "-9223372036854775809", "9223372036854775806", "18446744073709551616",
    "9.3e18", "-9.3e18", "2147483648", "-2147483649", "4294967296", "-0", "0", "0.5", "-1",
    "1.7976931348623157e308", "-1.7976931348623157e308",
};

// Numbers at the edges alone, for turning every count of an answer into one of them.
constexpr std::array kEdgeNumbers {
    "1e308", "-1e308", "1.7976931348623157e308", "9223372036854775807", "-9223372036854775808",
};

// Breaks that start a new line or paragraph wherever text is laid out: JSON escapes of a line feed, a
// carriage return and line feed, a vertical tab and form feed, and the Unicode line and paragraph separators.
constexpr std::array kLineBreaks {
    "\\n", "\\r\\n", "\\u000b\\u000c", "\\u2028", "\\u2029", "\\u0085",
};

// Days far from today: before any real one, and forty years on.
constexpr std::array kFarDays {
    "\"1970-01-01\"", "\"2066-06-30\"", "\"0001-01-01\"", "\"9999-12-31\"",
};

// A value of every kind, for swapping one kind for another.
constexpr std::array kOtherValues {
    "null", "true", "false", "0", "-7", "2.5", "\"\"", "\"7\"", "\"2026-02-30\"", "{}", "[]",
    "[null]", "[1,\"a\",{}]", "{\"id\":1}",
};

std::size_t pick(Random &random, std::size_t count)
{
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

QByteArray replaced(const QByteArray &text, const JsonSpan &span, const QByteArray &with)
{
    return text.left(span.begin) + with + text.mid(span.end);
}

QByteArray nested(Random &random)
{
    constexpr qsizetype kDepth = 10000;
    switch (pick(random, 3)) {
    case 0:
        return QByteArray(kDepth, '[') + QByteArray(kDepth, ']');
    case 1:
        return QByteArray(kDepth, '['); // never closed
    default: {
        QByteArray objects;
        for (qsizetype i = 0; i < kDepth; ++i)
            objects += "{\"a\":";
        return objects + "1" + QByteArray(kDepth, '}');
    }
    }
}

QByteArray hugeString(Random &random)
{
    constexpr qsizetype kBytes = 1 << 20;
    QByteArray body;
    switch (pick(random, 3)) {
    case 0:
        body = QByteArray(kBytes, 'a');
        break;
    case 1:
        body = QByteArray("\\u00e9&<b>x</b>\\n").repeated(kBytes / 20);
        break;
    default:
        body = QByteArray("\xf0\x9f\x87\xba\xf0\x9f\x87\xb8 ").repeated(kBytes / 9); // flags and spaces
        break;
    }
    return '"' + body + '"';
}

// A member (key and value) removed with the comma that joined it to its neighbour.
QByteArray withoutMember(const QByteArray &text, const JsonSpan &member)
{
    qsizetype from = member.keyBegin;
    qsizetype to = member.end;
    qsizetype after = to;
    while (after < text.size() && text.at(after) == ' ')
        ++after;
    if (after < text.size() && text.at(after) == ',')
        to = after + 1;
    else {
        qsizetype before = from - 1;
        while (before >= 0 && text.at(before) == ' ')
            --before;
        if (before >= 0 && text.at(before) == ',')
            from = before;
    }
    return text.left(from) + text.mid(to);
}

// One change to a text the scanner reads; false when the text offers nothing for this change.
using Change = std::function<bool(QByteArray &, const QList<JsonSpan> &, Random &)>;

struct NamedChange
{
    const char *name;
    Change change;
};

QList<int> spansWhere(const QList<JsonSpan> &spans, const std::function<bool(const JsonSpan &)> &keep)
{
    QList<int> kept;
    for (int i = 0; i < spans.size(); ++i) {
        if (keep(spans.at(i)))
            kept.append(i);
    }
    return kept;
}

bool swapOne(QByteArray &text, const QList<JsonSpan> &spans, Random &random,
             const std::function<bool(const JsonSpan &)> &where, const std::function<QByteArray(Random &)> &with)
{
    const QList<int> candidates = spansWhere(spans, where);
    if (candidates.isEmpty())
        return false;
    text = replaced(text, spans.at(candidates.at(int(pick(random, candidates.size())))), with(random));
    return true;
}

bool anyValue(const JsonSpan &span)
{
    return span.parent >= 0;
}

// A string value that holds a day ("yyyy-MM-dd", or a time that starts with one).
bool isDayString(const QByteArray &text, const JsonSpan &span)
{
    if (span.kind != JsonKind::string || span.end - span.begin < 12)
        return false;
    const QByteArray day = text.mid(span.begin + 1, 10);
    for (int i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? day.at(i) != '-' : (day.at(i) < '0' || day.at(i) > '9'))
            return false;
    }
    return true;
}

// The key of an object member, without its quotes.
QByteArray memberKey(const QByteArray &text, const JsonSpan &member)
{
    const qsizetype open = text.indexOf('"', member.keyBegin);
    const qsizetype close = text.indexOf('"', open + 1);
    return text.mid(open + 1, close - open - 1);
}

// Where an id member of a list's element sits: the list and the member's path within the element
// ("id", "app.appStoreId"), for a string or number member named as an id ("id", "appId", "app_id") of an
// element, or of an object that is a member of an element; none for any other value.
std::optional<QPair<int, QByteArray>> idPlace(const QByteArray &text, const QList<JsonSpan> &spans, const JsonSpan &member)
{
    if (member.keyBegin < 0 || (member.kind != JsonKind::string && member.kind != JsonKind::number))
        return std::nullopt;
    const QByteArray key = memberKey(text, member);
    if (key != "id" && !key.endsWith("Id") && !key.endsWith("_id"))
        return std::nullopt;
    const JsonSpan &object = spans.at(member.parent);
    if (object.parent < 0)
        return std::nullopt;
    if (spans.at(object.parent).kind == JsonKind::array)
        return QPair<int, QByteArray> { object.parent, key };
    const JsonSpan &element = spans.at(object.parent);
    if (object.keyBegin < 0 || element.parent < 0 || spans.at(element.parent).kind != JsonKind::array)
        return std::nullopt;
    return QPair<int, QByteArray> { element.parent, memberKey(text, object) + '.' + key };
}

// Every value the predicate keeps replaced, from the end so the earlier spans stay where they are.
bool replaceEvery(QByteArray &text, const QList<JsonSpan> &spans, const std::function<bool(const JsonSpan &)> &where,
                  const std::function<QByteArray(const JsonSpan &)> &with)
{
    bool any = false;
    for (qsizetype i = spans.size() - 1; i >= 0; --i) {
        if (where(spans.at(i))) {
            text = replaced(text, spans.at(i), with(spans.at(i)));
            any = true;
        }
    }
    return any;
}

const QList<NamedChange> &structuralChanges()
{
    static const QList<NamedChange> changes {
        { "type swap",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              return swapOne(text, spans, random, anyValue,
                             [](Random &r) { return QByteArray(kOtherValues.at(pick(r, kOtherValues.size()))); });
          } },
        { "null",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              return swapOne(text, spans, random, anyValue, [](Random &) { return QByteArray("null"); });
          } },
        { "extreme number",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              return swapOne(text, spans, random, [](const JsonSpan &s) { return s.kind == JsonKind::number; },
                             [](Random &r) { return QByteArray(kExtremeNumbers.at(pick(r, kExtremeNumbers.size()))); });
          } },
        { "every number extreme",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QByteArray number(kExtremeNumbers.at(pick(random, kExtremeNumbers.size())));
              return replaceEvery(text, spans, [](const JsonSpan &s) { return s.kind == JsonKind::number; },
                                  [&](const JsonSpan &) { return number; });
          } },
        { "huge string",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              return swapOne(text, spans, random, [](const JsonSpan &s) { return s.kind == JsonKind::string; }, hugeString);
          } },
        { "deep nesting", [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              return swapOne(text, spans, random, anyValue, nested);
          } },
        { "removed key",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QList<int> members = spansWhere(spans, [](const JsonSpan &s) { return s.keyBegin >= 0; });
              if (members.isEmpty())
                  return false;
              text = withoutMember(text, spans.at(members.at(int(pick(random, members.size())))));
              return true;
          } },
        { "duplicate key",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QList<int> members = spansWhere(spans, [](const JsonSpan &s) { return s.keyBegin >= 0; });
              if (members.isEmpty())
                  return false;
              const JsonSpan &member = spans.at(members.at(int(pick(random, members.size()))));
              const QByteArray key = text.mid(member.keyBegin, member.begin - member.keyBegin); // "key":
              // The same member again, or the key with a value of another kind, before or after it.
              const QByteArray again = pick(random, 2) == 0 ? text.mid(member.keyBegin, member.end - member.keyBegin)
                                                            : key + kOtherValues.at(pick(random, kOtherValues.size()));
              if (pick(random, 2) == 0)
                  text = text.left(member.end) + ',' + again + text.mid(member.end);
              else
                  text = text.left(member.keyBegin) + again + ',' + text.mid(member.keyBegin);
              return true;
          } },
        { "repeated element",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QList<int> elements = spansWhere(spans, [&](const JsonSpan &s) {
                  return s.parent >= 0 && spans.at(s.parent).kind == JsonKind::array;
              });
              if (elements.isEmpty())
                  return false;
              const JsonSpan &element = spans.at(elements.at(int(pick(random, elements.size()))));
              const QByteArray copy = text.mid(element.begin, element.end - element.begin);
              text = text.left(element.end) + QByteArray(',' + copy).repeated(1 + int(pick(random, 50))) + text.mid(element.end);
              return true;
          } },
    };
    return changes;
}

// Shapes an answer may take that cost the most where they are not expected: the first payloads of every
// page take one each, so that even the short pass meets them all.
const QList<NamedChange> &edgeShapes()
{
    static const QList<NamedChange> shapes {
        { "line breaks in every text",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QByteArray brk(kLineBreaks.at(pick(random, kLineBreaks.size())));
              // After the opening quote and before the closing one, where no escape is split.
              return replaceEvery(text, spans, [](const JsonSpan &s) { return s.kind == JsonKind::string; }, [&](const JsonSpan &s) -> QByteArray {
                  const QByteArray body = text.mid(s.begin + 1, s.end - s.begin - 2);
                  return '"' + brk + body + brk + brk + '"';
              });
          } },
        { "element 2000 times",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              // An element with an id, where there is one: keyed lists meet the same key 2,000 times.
              QList<int> elements = spansWhere(spans, [&](const JsonSpan &s) {
                  return s.kind == JsonKind::object && s.parent >= 0 && spans.at(s.parent).kind == JsonKind::array
                      && text.mid(s.begin, s.end - s.begin).contains("\"id\"");
              });
              if (elements.isEmpty()) {
                  elements = spansWhere(spans, [&](const JsonSpan &s) { return s.parent >= 0 && spans.at(s.parent).kind == JsonKind::array; });
              }
              if (elements.isEmpty())
                  return false;
              const JsonSpan &element = spans.at(elements.at(int(pick(random, elements.size()))));
              const QByteArray copy = text.mid(element.begin, element.end - element.begin);
              text = text.left(element.end) + QByteArray(',' + copy).repeated(1999) + text.mid(element.end);
              return true;
          } },
        { "ids repeated in every list",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &) {
              // In every list of objects, each id member ("id", "appId", "app.appStoreId", ...) takes the
              // value the list's first element with it has: every keyed list meets one id for all its
              // entries, which otherwise differ.
              const QByteArray original = text;
              QHash<QPair<int, QByteArray>, QByteArray> firstValue;
              QList<QPair<int, QByteArray>> repeated; // (span, value it takes)
              for (int i = 0; i < spans.size(); ++i) {
                  const auto place = idPlace(original, spans, spans.at(i));
                  if (!place)
                      continue;
                  const QByteArray value = original.mid(spans.at(i).begin, spans.at(i).end - spans.at(i).begin);
                  const auto found = firstValue.constFind(*place);
                  if (found == firstValue.cend())
                      firstValue.insert(*place, value);
                  else if (*found != value)
                      repeated.append({ i, *found });
              }
              for (qsizetype i = repeated.size() - 1; i >= 0; --i)
                  text = replaced(text, spans.at(repeated.at(i).first), repeated.at(i).second);
              return !repeated.isEmpty();
          } },
        { "far-off days",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QList<int> days = spansWhere(spans, [&](const JsonSpan &s) { return isDayString(text, s); });
              if (days.isEmpty())
                  return false;
              // One far-off day among real ones, or every day far off.
              const QByteArray day(kFarDays.at(pick(random, kFarDays.size())));
              if (pick(random, 2) == 0) {
                  text = replaced(text, spans.at(days.at(int(pick(random, days.size())))), day);
                  return true;
              }
              return replaceEvery(text, spans, [&](const JsonSpan &s) { return isDayString(text, s); }, [&](const JsonSpan &) { return day; });
          } },
        { "every number at an edge",
          [](QByteArray &text, const QList<JsonSpan> &spans, Random &random) {
              const QByteArray number(kEdgeNumbers.at(pick(random, kEdgeNumbers.size())));
              return replaceEvery(text, spans, [](const JsonSpan &s) { return s.kind == JsonKind::number; },
                                  [&](const JsonSpan &) { return number; });
          } },
    };
    return shapes;
}

void damageBytes(QByteArray &text, Random &random, QString &kind)
{
    if (text.isEmpty())
        return;
    if (pick(random, 2) == 0) {
        const int flips = 1 + int(pick(random, 4));
        for (int i = 0; i < flips; ++i)
            text[qsizetype(pick(random, std::size_t(text.size())))] ^= char(1u << pick(random, 8));
        kind += QStringLiteral(" + bit flip");
    } else {
        text.truncate(qsizetype(pick(random, std::size_t(text.size()))));
        kind += QStringLiteral(" + truncation");
    }
}

} // namespace

Mutant mutate(const QByteArray &sample, std::uint64_t seed, std::uint64_t index)
{
    std::seed_seq sequence { std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(index), std::uint32_t(index >> 32) };
    Random random(sequence);
    Mutant mutant { sample, {} };
    if (index < std::uint64_t(edgeShapes().size())) {
        const NamedChange &shape = edgeShapes().at(qsizetype(index));
        const QList<JsonSpan> spans = jsonSpans(mutant.bytes);
        if (!spans.isEmpty() && shape.change(mutant.bytes, spans, random)) {
            mutant.kind = QString::fromLatin1(shape.name);
            return mutant;
        }
    }
    const QList<NamedChange> &changes = structuralChanges();
    const int wanted = pick(random, 3) == 0 ? 2 : 1;
    for (int made = 0, tries = 0; made < wanted && tries < 8; ++tries) {
        const QList<JsonSpan> spans = jsonSpans(mutant.bytes);
        if (spans.isEmpty())
            break;
        const NamedChange &change = changes.at(qsizetype(pick(random, std::size_t(changes.size()))));
        if (!change.change(mutant.bytes, spans, random))
            continue;
        mutant.kind += (mutant.kind.isEmpty() ? QString() : QStringLiteral(" + ")) + QString::fromLatin1(change.name);
        ++made;
    }
    if (mutant.kind.isEmpty() || pick(random, 4) == 0)
        damageBytes(mutant.bytes, random, mutant.kind);
    if (mutant.kind.startsWith(QStringLiteral(" + ")))
        mutant.kind.remove(0, 3);
    return mutant;
}

QByteArray grown(const QByteArray &sample, int copies)
{
    const QList<JsonSpan> spans = jsonSpans(sample);
    QList<int> elementCounts(spans.size(), 0);
    for (const JsonSpan &span : spans) {
        if (span.parent >= 0 && spans.at(span.parent).kind == JsonKind::array)
            ++elementCounts[span.parent];
    }
    int longest = -1;
    for (int i = 0; i < spans.size(); ++i) {
        if (elementCounts.at(i) > 0 && (longest < 0 || elementCounts.at(i) > elementCounts.at(longest)))
            longest = i;
    }
    if (longest < 0)
        return sample;
    QList<QByteArray> elements;
    for (int i = longest + 1; i < spans.size() && spans.at(i).begin < spans.at(longest).end; ++i) {
        if (spans.at(i).parent == longest)
            elements.append(sample.mid(spans.at(i).begin, spans.at(i).end - spans.at(i).begin));
    }
    QByteArray list = "[";
    for (int i = 0; i < copies; ++i) {
        if (i)
            list += ',';
        list += elements.at(i % elements.size());
    }
    list += ']';
    return replaced(sample, spans.at(longest), list);
}

} // namespace velmora::mutation
