#pragma once

#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/PayingTimelineSection.h"

namespace velmora::test {

// The timeline's chip of one kind of customer; none when the timeline has no such chip.
inline paying::PayKindChip *timelineChip(paying::PayingTimelineSection *timeline, CustomerKind kind)
{
    for (paying::PayKindChip *chip : timeline->chips()) {
        if (chip->kind() == kind)
            return chip;
    }
    return nullptr;
}

// The mix's tile of one kind of customer; none when the mix has no such tile.
inline paying::MixKindTile *mixTile(paying::CustomerMixSection *mix, CustomerKind kind)
{
    for (paying::MixKindTile *tile : mix->tiles()) {
        if (tile->kind() == kind)
            return tile;
    }
    return nullptr;
}

} // namespace velmora::test
