#pragma once

#include "design/Palette.h"

#include <QPalette>

class QWidget;

namespace velmora {

// Keeps a palette role of a widget that Qt paints (a label's text, a field's text, a button's text) at a
// kit colour: resolved now and again on every appearance switch, so a widget built once follows the
// theme without a stylesheet. The colour holds in every colour group (a disabled widget too); setting a
// role again replaces its colour.
void setWidgetColour(QWidget *widget, QPalette::ColorRole role, DynamicColor colour, double opacity = 1.0);

} // namespace velmora
