#pragma once

namespace velmora {

// The desktop's reduce-motion preference as the kit sees it: when on, hover effects change colour or
// fade but nothing slides. Off unless the application sets it.
bool reduceMotion();
void setReduceMotion(bool on);

// Duration of the kit's hover transitions, in milliseconds.
inline constexpr int kHoverAnimationMs = 150;

} // namespace velmora
