#pragma once

#include "design/MotionCurve.h"

#include <QPixmap>
#include <QPoint>

#include <functional>

class QWidget;

namespace velmora {

// A change to a block of widgets shown as a cross-fade: the block's look from before the change lies
// over it and fades out, while the block itself already shows (and reports) its new state. The layer
// takes no clicks and removes itself when done.

// How the part of a block on screen looked, and where that part sits in the block.
struct CrossFadeShot
{
    QPixmap look;
    QPoint at;
    bool isNull() const { return look.isNull(); }
};

// The part of the block on screen as it looks now: its rectangle clipped by every widget it sits in, a
// scroll area's viewport among them, so a block far taller than the window costs no more than the
// window. A null shot (no fade) while the block is hidden, off screen or motion is reduced.
CrossFadeShot crossFadeCapture(QWidget *block);
// Lays `before` over `block` (which may be a new widget taking the captured one's place) where it was
// taken, and fades it out along the motion. A fade still running on the block gives way to this one.
// Nothing for a null shot.
void crossFadeFrom(QWidget *block, const CrossFadeShot &before, const MotionCurve &motion);
// Captures the part of the block on screen, makes the change, and fades that part from the captured look.
void crossFadeChange(QWidget *block, const MotionCurve &motion, const std::function<void()> &change);
// The fading layer over the block, if one is running (tests and nested blocks ask).
QWidget *crossFadeLayer(const QWidget *block);

} // namespace velmora
