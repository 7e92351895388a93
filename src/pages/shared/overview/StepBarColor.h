#pragma once

#include "design/FunnelStep.h"

#include <cstdint>

namespace velmora::overview {

// The fixed fill of a funnel step's bar (white text sits on it in both appearances); the base of the
// per-app segments.
std::uint32_t stepBarColor(FunnelStep step);

} // namespace velmora::overview
