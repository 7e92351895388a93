/*
 * Turns the build macro into an optional, where an empty macro gives none.
 */
#include "app/BuildNumber.h"

namespace velmora {

std::optional<QString> buildNumber()
{
    constexpr char kBuild[] = VELMORA_BUILD_NUMBER;
    if (kBuild[0] == '\0')
        return std::nullopt;
    return QString::fromLatin1(kBuild);
}

} // namespace velmora
