#pragma once

#include <QString>

namespace velmora {

// The English region name of a two-letter code (A-Z, either case), or the upper-cased code when it is not
// one or the locale has no name for it.
QString toolbarCountryName(const QString &code);
QString toolbarCountryLabel(const QString &code); // flag, blank, upper-cased code

} // namespace velmora
