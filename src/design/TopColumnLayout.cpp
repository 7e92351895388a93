/*
 * Lays its items out in a rect cut to their height for the given width, unless the column expands
 * vertically.
 */
#include "design/TopColumnLayout.h"

namespace velmora {

void TopColumnLayout::setGeometry(const QRect &rect)
{
    if (expandingDirections() & Qt::Vertical) {
        QVBoxLayout::setGeometry(rect);
        return;
    }
    const int height = hasHeightForWidth() ? heightForWidth(rect.width()) : sizeHint().height();
    QVBoxLayout::setGeometry(QRect(rect.topLeft(), QSize(rect.width(), height)));
}

} // namespace velmora
