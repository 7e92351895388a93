#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>

class QObject;
class QPainter;

namespace velmora {

// A small picture drawn once and copied after that, for pieces that lists and grids paint many times
// over (icons, flags, rows of stars). Kept in Qt's pixmap cache, which bounds it by the pictures'
// pixels (cacheBudget::kPictures), under `key`:
// the key must name everything the drawing depends on (size, pixel ratio, colours). `draw` paints in
// device-independent pixels on a transparent picture `size` large. GUI thread only.
QPixmap cachedPicture(const QString &key, QSizeF size, qreal pixelRatio, const std::function<void(QPainter &)> &draw);

// Keeps a picture made by other means than drawing (an app icon converted from its image) in Qt's pixmap
// cache under `key`, as one of the pictures drawn since the last page was retired, so that it leaves with
// that page as a drawn one does (dropPicturesWith). GUI thread only.
void keepPicture(const QString &key, const QPixmap &picture);

// Draws at `rect` a picture of its size that `draw` paints from the picture's own origin, painted once per
// `name`, size, the painter's pixel ratio and `colours`: for a piece whose look is its size and a few colours.
void drawCachedPicture(QPainter &painter, const QRect &rect, const QString &name, std::initializer_list<QColor> colours,
                       const std::function<void(QPainter &)> &draw);

// The pictures drawn so far belong to `page`, which is being retired: when it is destroyed they leave the
// cache, except those drawn again in the meantime (a picture the next page shares is drawn once more).
void dropPicturesWith(QObject *page);

} // namespace velmora
