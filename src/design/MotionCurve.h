#pragma once

#include "design/Motion.h"

#include <QEasingCurve>

namespace velmora {

// How a change moves on screen: how long it takes and the curve it follows from start (0) to end (1).
struct MotionCurve
{
    int durationMs = 0;
    QEasingCurve easing;
};

// Quick at first, slowing into its end: the cubic Bézier through (0, 0), (0.58, 1) and (1, 1).
MotionCurve easeOutMotion(int durationMs = kHoverAnimationMs);

// Slow into its start and out of its end: the cubic Bézier through (0, 0), (0.42, 0), (0.58, 1) and (1, 1).
MotionCurve easeInOutMotion(int durationMs);
// A spring let go at rest: `responseSeconds` is the period of its undamped swing, `dampingFraction` 1
// settles without overshoot and less overshoots a little. The motion lasts until the spring is within
// a thousandth of its end, and ends exactly there.
MotionCurve springMotion(double responseSeconds, double dampingFraction);

// The spring's position (0 where it starts, 1 its end) `seconds` after it is let go.
double springPosition(double responseSeconds, double dampingFraction, double seconds);

// The spring the pages use when something is put on a chart or a group is picked.
inline MotionCurve pageSpring()
{
    return springMotion(0.5, 0.85);
}

} // namespace velmora
