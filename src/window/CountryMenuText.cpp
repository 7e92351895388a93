#include "window/CountryMenuText.h"

#include "service/CountryFlag.h"

#include <QLocale>

namespace velmora {

QString toolbarCountryName(const QString &code)
{
    const QString upper = code.toUpper();
    if (!hasCountryFlag(code))
        return upper;
    const QLocale::Territory territory = QLocale::codeToTerritory(upper);
    if (territory == QLocale::AnyTerritory)
        return upper;
    return QLocale::territoryToString(territory);
}

QString toolbarCountryLabel(const QString &code)
{
    return countryFlag(code) + QLatin1Char(' ') + code.toUpper();
}

} // namespace velmora
