#pragma once
// Growth tiles for tests of the tile row: a funnel step's icon and colours, and a label and a value.

#include "design/FunnelStep.h"
#include "design/Tiles.h"

namespace velmora::test {

inline GrowthTile stepTile(const char *id, const char *label, const char *value, FunnelStep step)
{
    GrowthTile tile;
    tile.id = QString::fromLatin1(id);
    tile.label = QString::fromLatin1(label);
    tile.value = QString::fromLatin1(value);
    tile.symbol = funnelStepSymbol(step);
    tile.colour = funnelStepColor(step);
    tile.tint = funnelStepTint(step);
    return tile;
}

} // namespace velmora::test
