#pragma once

class QWidget;

namespace velmora {

// How far a spring released at 0 towards 1 has come after `seconds`. `response` is the period in
// seconds of its undamped swing, `damping` the fraction of critical damping (below 1 it overshoots a
// little before it settles).
double springProgress(double seconds, double response, double damping);
// How long such a spring takes to come within a thousandth of its goal, in milliseconds.
int springSettleMs(double response, double damping);

// Lets `widget` grow or shrink from `fromHeight` to the height its layout now asks for, along that
// spring. The widget's content has already changed; only its shown height follows, and once the spring
// settles the widget sizes freely again. Nothing moves while the widget is hidden, when the heights are
// equal or when motion is reduced. A new call stops a running one and starts from where it stood.
void springHeightFrom(QWidget *widget, int fromHeight, double response, double damping);

} // namespace velmora
