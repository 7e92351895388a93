#pragma once

#include "design/Palette.h"

#include <QPalette>

class QAbstractButton;
class QAction;
class QWidget;

namespace velmora {

// Keeps a palette role of a widget that Qt paints (a label's text, a field's text, a button's text) at a
// kit colour: resolved now and again on every appearance switch, so a widget built once follows the
// theme without a stylesheet. The colour holds in every colour group (a disabled widget too); setting a
// role again replaces its colour.
void setWidgetColour(QWidget *widget, QPalette::ColorRole role, DynamicColor colour, double opacity = 1.0);

// Sets a button's or an action's icon to a symbol in a kit colour, drawn again on every appearance
// switch. Setting it again replaces the symbol and the colour.
void setSymbolIcon(QAbstractButton *button, const QString &symbol, qreal pixelSize, DynamicColor colour);
void setSymbolIcon(QAction *action, const QString &symbol, qreal pixelSize, DynamicColor colour);

} // namespace velmora
