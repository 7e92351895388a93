/*
 * Picks a funnel step's bar fill through a switch without a default label.
 */
#include "pages/shared/overview/StepBarColor.h"

namespace velmora::overview {

std::uint32_t stepBarColor(FunnelStep step)
{
    switch (step) {
    case FunnelStep::posts:
        return 0x0B8794;
    case FunnelStep::impressions:
        return 0x2F6FE4;
    case FunnelStep::pageViews:
        return 0xA43FC2;
    case FunnelStep::downloads:
        return 0xD63B72;
    case FunnelStep::retained:
        return 0xC9601C;
    // Leaves the switch for the final return, which also serves values not listed.
    case FunnelStep::paying:
        break;
    }
    return 0xB37800;
}

} // namespace velmora::overview
