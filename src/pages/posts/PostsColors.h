#pragma once

#include "design/Palette.h"

// The Posts page's own light and dark pairs, beside the palette.
namespace velmora::posts::PostsColor {

// A clear verdict: a greener text than the palette's good in the dark, on a soft green.
inline constexpr DynamicColor verdictText = dynamicColor(0x178A49, 0x5FD08F);
inline constexpr DynamicColor verdictFill = dynamicColor(0xEAF6EF, 0x16332A);

} // namespace velmora::posts::PostsColor
