#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace velmora {

// A small picture drawn once and copied after that, for pieces that lists and grids paint many times
// over (icons, flags, rows of stars). Kept in Qt's pixmap cache, which bounds its size, under `key`:
// the key must name everything the drawing depends on (size, pixel ratio, colours). `draw` paints in
// device-independent pixels on a transparent picture `size` large. GUI thread only.
QPixmap cachedPicture(const QString &key, QSizeF size, qreal pixelRatio, const std::function<void(QPainter &)> &draw);

} // namespace velmora
