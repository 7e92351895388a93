/*
 * Sets the pointing-hand cursor on a widget and ignores a null one.
 */
#include "design/LinkPointer.h"

#include <QWidget>

namespace velmora {

void linkPointer(QWidget *widget)
{
    if (widget)
        widget->setCursor(Qt::PointingHandCursor);
}

} // namespace velmora
