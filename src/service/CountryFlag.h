#pragma once

#include <QString>

namespace velmora {

// Whether the code is two letters A–Z, in either case: the only codes that have a flag.
bool hasCountryFlag(const QString &code);

// The flag of a two-letter code as its pair of regional indicator symbols ("us" and "US" alike). Any
// other code shows as its upper-cased text, so that a malformed code never turns into stray symbols.
QString countryFlag(const QString &code);

} // namespace velmora
