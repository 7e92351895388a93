#include "window/CountryMenuText.h"

#include <QLocale>

namespace velmora {

namespace {

bool isTwoLetters(const QString &code)
{
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](QChar c) {
               return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
           });
}

} // namespace

QString toolbarCountryFlag(const QString &code)
{
    const QString upper = code.toUpper();
    if (!isTwoLetters(upper))
        return upper;
    QString flag;
    for (QChar letter : upper) {
        const char32_t indicator = 0x1F1E6 + (letter.unicode() - u'A');
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

QString toolbarCountryName(const QString &code)
{
    const QString upper = code.toUpper();
    if (!isTwoLetters(upper))
        return upper;
    const QLocale::Territory territory = QLocale::codeToTerritory(upper);
    if (territory == QLocale::AnyTerritory)
        return upper;
    return QLocale::territoryToString(territory);
}

QString toolbarCountryLabel(const QString &code)
{
    return toolbarCountryFlag(code) + QLatin1Char(' ') + code.toUpper();
}

} // namespace velmora
