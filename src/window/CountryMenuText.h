#pragma once

#include <QString>

namespace velmora {

// The flag of a two-letter code (regional indicator letters); any other code gives its upper-cased text.
QString toolbarCountryFlag(const QString &code);
// The English region name of the upper-cased code, or the upper-cased code when the locale has none.
QString toolbarCountryName(const QString &code);
QString toolbarCountryLabel(const QString &code); // flag, blank, upper-cased code

} // namespace velmora
