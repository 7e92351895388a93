/*
 * Joins flag and code into one label; "us" is shown as "US".
 */
#include "window/CountryMenuText.h"

#include "service/CountryFlag.h"

namespace velmora {

QString toolbarCountryLabel(const QString &code)
{
    return countryFlag(code) + QLatin1Char(' ') + code.toUpper();
}

} // namespace velmora
