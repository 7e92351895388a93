/*
 * Turns a tone into a palette colour; neutral leaves the switch for the final return.
 */
#include "pages/shared/overview/ToneColour.h"

namespace velmora::overview {

DynamicColor toneColour(ToneText::Tone tone)
{
    switch (tone) {
    case ToneText::Tone::down:
        return RDColor::bad;
    case ToneText::Tone::up:
        return RDColor::good;
    case ToneText::Tone::neutral:
        break;
    }
    return RDColor::muted;
}

} // namespace velmora::overview
