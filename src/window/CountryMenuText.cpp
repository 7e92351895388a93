#include "window/CountryMenuText.h"

#include "service/CountryFlag.h"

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
    return countryFlag(code);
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
