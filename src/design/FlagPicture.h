#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace velmora {

// Flags drawn from pictures made once per flag, font, height and colour. A colour emoji is read from its
// font's compressed bitmap every time a text holding it is measured or drawn, so a table or grid that
// shows a flag on every row pays more for its flags than for the rest of its text.

// The flag's advance in `font`, measured once while it is in use (the widths kept are bounded).
qreal flagWidth(const QString &flag, const QFont &font);

// The flag as one line of text in `font` and `colour` draws it, left and vertically centred in a
// picture as wide as the flag (plus two) and `height` tall.
QPixmap flagPicture(const QString &flag, const QFont &font, int height, qreal pixelRatio, const QColor &colour);

// Draws the flag where a one-line text starting at `line.left()`, vertically centred in `line`, would
// draw it; glyphs land on the whole pixel at or before their position, and so does the picture.
void drawFlag(QPainter &painter, const QRectF &line, const QString &flag, const QFont &font, const QColor &colour);

} // namespace velmora
