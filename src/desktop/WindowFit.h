#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Sizes a window so that it fits the screen it is on, title bar included, however small or scaled that
// screen is.
namespace velmora {

// The room a window's contents have on a screen: the screen's available area less the window's frame
// (title bar and borders).
QSize roomFor(const QRect &available, const QMargins &frame);

// `wanted`, cut down in each direction that does not fit `room`; never below zero.
QSize fittedSize(const QSize &wanted, const QSize &room);

// A window frame moved, and if need be shrunk, the least that puts it wholly inside `available`.
QRect keptInside(const QRect &frame, const QRect &available);

} // namespace velmora
