#pragma once

#include <QString>

namespace velmora::overview {

// A change line and how it reads: down in the bad colour, up in the good one, neutral muted.
struct ToneText
{
    enum class Tone { down = 0, up = 1, neutral = 2 };
    QString text;
    Tone tone = Tone::neutral;
    friend bool operator==(const ToneText &, const ToneText &) = default;
};

} // namespace velmora::overview
