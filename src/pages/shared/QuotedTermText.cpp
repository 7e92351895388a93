/*
 * Splits a sentence into plain and quoted parts and hands them to TermText for painting.
 */
#include "pages/shared/QuotedTermText.h"

#include <QFont>

namespace velmora {

QList<TermText::Part> quotedTermParts(const QString &sentence)
{
    static const QChar opening(0x201C);
    static const QChar closing(0x201D);
    QList<TermText::Part> parts;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = sentence.indexOf(opening, from);
        if (open < 0)
            break;
        const qsizetype close = sentence.indexOf(closing, open + 1);
        // from has not moved past the unmatched quote, so the tail added after the loop still
        // contains it.
        if (close < 0)
            break;
        if (open > from)
            parts.append({sentence.mid(from, open - from), false, std::nullopt, std::nullopt});
        // In "Try “a” now" the quotes sit at 4 and 6: the parts are "Try ", the term "a" and, from
        // position 7, " now".
        parts.append({sentence.mid(open + 1, close - open - 1), true, std::nullopt, std::nullopt});
        from = close + 1;
    }
    if (from < sentence.size())
        parts.append({sentence.mid(from), false, std::nullopt, std::nullopt});
    return parts;
}

MarkupLabel *quotedTermText(const QString &sentence, double size, QWidget *parent)
{
    return TermText::painted(quotedTermParts(sentence), false, size, QFont::Normal, parent);
}

} // namespace velmora
