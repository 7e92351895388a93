#pragma once

#include <QString>

namespace velmora {

// Trims blanks (tabs and space separators, the no-break space among them) from both ends; line breaks
// and other vertical space stay, so text the user or a peer broke over lines keeps its breaks.
QString trimBlanks(const QString &text);

// Characters as a reader counts them (grapheme clusters): an accent and its letter, a flag or an
// emoji with its modifiers is one.
qsizetype characterCount(const QString &text);
// The first `count` characters (as characterCount counts them), so a cut never splits an accent from
// its letter or an emoji in two; the whole text when it is no longer.
QString firstCharacters(const QString &text, qsizetype count);

// A word lower-cased, with punctuation, symbols and blanks trimmed from both ends. Whole characters are
// trimmed, so an emoji stuck to a word ("Focus🔥") goes with its modifiers and joiners, and a letter
// with its accents stays whole.
QString normalizedWord(const QString &word);

} // namespace velmora
