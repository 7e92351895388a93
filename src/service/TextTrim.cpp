/*
 * Trims, counts and cuts text without splitting what a reader sees as one character. Counting,
 * cutting and word normalizing step along the grapheme boundaries of QTextBoundaryFinder, while
 * trimBlanks can look at single UTF-16 units. Positions are UTF-16 offsets throughout, so they go
 * straight into mid and left.
 */
#include "service/TextTrim.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace velmora {

namespace {

// Where each character (grapheme cluster) ends.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 past the end, which stops the loop, so empty text has no ends. An
    // "e", a combining accent and an "x" give 2 and 3.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    return ends;
}

// A character is trimmed from a word's edge when it starts with punctuation, a symbol or a blank.
bool isWordEdge(QStringView character)
{
    // Read as a full code point, because the halves of a surrogate pair have a category of their
    // own and an emoji would not be seen as a symbol. What follows the first code point does not
    // matter.
    const char32_t first = character.toUcs4().value(0);
    switch (QChar::category(first)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Separator_Space:
        return true;
    default:
        // A tab is a control character by category, so the separator case above misses it.
        return first == U'\t';
    }
}

} // namespace

QString trimBlanks(const QString &text)
{
    const auto isBlank
        = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString firstCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype seen = 0; seen < count; ++seen) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out before count characters were seen, so nothing is cut.
        if (next <= 0)
            return text;
        end = next;
    }
    return text.left(end);
}

QString normalizedWord(const QString &word)
{
    const QList<qsizetype> ends = characterEnds(word);
    qsizetype first = 0; // index into ends of the first character kept
    qsizetype last = ends.size(); // one past the last character kept
    // Character i runs from the end of the one before it to ends[i]. For "(Hi!)" the ends are 1 to
    // 5; first stops at 1 and last at 3, so mid(1, 2) takes "Hi" and the result is "hi".
    const auto start = [&](qsizetype i) { return i == 0 ? qsizetype(0) : ends.at(i - 1); };
    const auto character = [&](qsizetype i) { return QStringView(word).mid(start(i), ends.at(i) - start(i)); };
    while (first < last && isWordEdge(character(first)))
        ++first;
    while (last > first && isWordEdge(character(last - 1)))
        --last;
    // Covers an empty word and one made up of edges alone; with an empty word, ends.at(last - 1)
    // below would be out of range.
    if (first == last)
        return QString();
    return word.mid(start(first), ends.at(last - 1) - start(first)).toLower();
}

} // namespace velmora
