#pragma once

#include <QFont>

namespace velmora {

// DejaVu Sans: its default digits have equal widths, which the headline figures and value columns
// rely on (Qt 6.4 cannot switch OpenType features per text).
QString uiFontFamily();
QString monoFontFamily();

// Sets the application font (the icon font loads on first use); call once after the QApplication exists.
void installDesignFonts();

// The kit's sizes are in points of the dashboard's design grid, drawn as device-independent pixels.
QFont uiFont(qreal size, QFont::Weight weight = QFont::Normal, qreal tracking = 0.0, bool mono = false);

} // namespace velmora
