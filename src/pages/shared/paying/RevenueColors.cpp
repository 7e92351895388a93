/*
 * Maps a zero-based list position to a shade of the revenue gold, with a defined colour for any
 * position.
 */
#include "pages/shared/paying/RevenueColors.h"

#include <algorithm>
#include <array>

namespace velmora::paying {

DynamicColor planColor(std::size_t position)
{
    switch (position) {
    case 0:
        return revenueGold;
    case 1:
        return revenueGold.withAlpha(0.55);
    case 2:
        return revenueGold.withAlpha(0.3);
    default:
        return RDColor::ink.withAlpha(0.2);
    }
}

DynamicColor appShade(std::size_t position)
{
    // Clamped, so positions past the last opacity reuse it.
    return revenueGold.withAlpha(appShadeOpacities[std::min<std::size_t>(position, appShadeOpacities.size() - 1)]);
}

} // namespace velmora::paying
