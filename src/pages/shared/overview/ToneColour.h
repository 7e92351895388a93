#pragma once

#include "design/Palette.h"
#include "pages/shared/overview/ToneText.h"

namespace velmora::overview {

// Down in the bad colour, up in the good one, neutral muted.
DynamicColor toneColour(ToneText::Tone tone);

} // namespace velmora::overview
