#pragma once

#include <QString>

namespace velmora {

// Whether the code is two letters A–Z, in either case: the only codes that have a flag.
bool hasCountryFlag(const QString &code);

// The flag of a two-letter code as its pair of regional indicator symbols ("us" and "US" alike). Any
// other code shows as its upper-cased text, so that a malformed code never turns into stray symbols.
QString countryFlag(const QString &code);

// The English region name of a two-letter code (A-Z, either case), or the upper-cased code when it is
// not one or the locale has no name for it.
QString regionName(const QString &code);

// Lower-cased with accents taken off, so that a typed "turk" finds "Türkiye".
QString foldedForSearch(const QString &text);

} // namespace velmora
