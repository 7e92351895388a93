/*
 * Turns two-letter region codes into flag symbols and English region names, and folds text for
 * accent-blind search. Flags and names share one ASCII check made on the raw code. When that check
 * or the region lookup fails, the caller gets the upper-cased input back.
 */
#include "service/CountryFlag.h"

#include <QLocale>

#include <algorithm>

namespace velmora {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

bool hasCountryFlag(const QString &code)
{
    // Tested on the code as given: upper-casing first would let letters such as "ı" or "ſ" pass as I or S.
    return code.size() == 2 && std::all_of(code.cbegin(), code.cend(), isAsciiLetter);
}

QString countryFlag(const QString &code)
{
    const QString upper = code.toUpper();
    if (!hasCountryFlag(code))
        return upper;
    QString flag;
    for (const QChar letter : upper) {
        // Regional indicators run in alphabet order from A, so "U" (offset 20) gives U+1F1FA. Each
        // needs two UTF-16 units, hence the UCS-4 conversion.
        const char32_t indicator = char32_t(0x1F1E6 + (letter.unicode() - u'A'));
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

QString regionName(const QString &code)
{
    const QString upper = code.toUpper();
    if (!hasCountryFlag(code))
        return upper;
    const QLocale::Territory territory = QLocale::codeToTerritory(upper);
    if (territory == QLocale::AnyTerritory)
        return upper;
    return QLocale::territoryToString(territory);
}

QString foldedForSearch(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    // Decomposition split "ü" into "u" and a combining mark; dropping the mark leaves "u".
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

} // namespace velmora
