#pragma once

class QWidget;

namespace velmora {

// Lets `widget` grow or shrink from `fromHeight` to the height its layout now asks for, along that
// spring. The widget's content has already changed; only its shown height follows, and once the spring
// settles the widget sizes freely again. Nothing moves while the widget is hidden, when the heights are
// equal or when motion is reduced. A new call stops a running one and starts from where it stood.
void springHeightFrom(QWidget *widget, int fromHeight, double response, double damping);

} // namespace velmora
