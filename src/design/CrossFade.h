#pragma once

#include "design/MotionCurve.h"

#include <QPixmap>

#include <functional>

class QWidget;

namespace velmora {

// A change to a block of widgets shown as a cross-fade: the block's look from before the change lies
// over it and fades out, while the block itself already shows (and reports) its new state. The layer
// takes no clicks and removes itself when done.

// The block as it looks now; a null pixmap (no fade) while it is hidden or motion is reduced.
QPixmap crossFadeCapture(QWidget *block);
// Lays `before` over `block` (which may be a new widget taking the captured one's place) and fades it
// out along the motion. A fade still running on the block gives way to this one. Nothing for a null
// pixmap.
void crossFadeFrom(QWidget *block, const QPixmap &before, const MotionCurve &motion);
// Captures the part of the block on screen, makes the change, and fades that part from the captured look.
void crossFadeChange(QWidget *block, const MotionCurve &motion, const std::function<void()> &change);
// The fading layer over the block, if one is running (tests and nested blocks ask).
QWidget *crossFadeLayer(const QWidget *block);

} // namespace velmora
