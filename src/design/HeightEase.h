#pragma once

#include "design/MotionCurve.h"

#include <functional>

class QWidget;

namespace velmora {

// Takes `widget`'s shown height from `fromHeight` to `toHeight` along `curve`, then calls `done` and
// lets the widget size freely again. With motion reduced, a hidden widget, equal heights or no duration
// it calls `done` at once. A new call stops a running one without its `done` and starts from where the
// widget stood.
void easeHeight(QWidget *widget, int fromHeight, int toHeight, const MotionCurve &curve, std::function<void()> done = {});

// Whether `widget` is in the middle of an easeHeight.
bool isEasingHeight(const QWidget *widget);

} // namespace velmora
