#pragma once

#include "design/Palette.h"

#include <vector>

// The gold of the revenue pages (the paying step's colour) and its pale tint.
namespace velmora::paying {

inline constexpr DynamicColor revenueGold = dynamicColor(0xB98900, 0xFFCC33);
inline constexpr DynamicColor revenueGoldSoft = dynamicColor(0xFFF6D6, 0x3A3319);
// The third text style of the tables: captions under a cell, empty or zero values.
inline constexpr DynamicColor tertiaryText = RDColor::muted;

// The colour of the plan at `position` among the paying plans: three shades of gold, then a faint ink.
DynamicColor planColor(std::size_t position);
// The shade of the app at `position` on a page of several apps.
DynamicColor appShade(std::size_t position);

} // namespace velmora::paying
