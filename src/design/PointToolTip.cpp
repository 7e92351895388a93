/*
 * Turns one help event into a shown or a hidden tooltip, depending on whether there is text.
 */
#include "design/PointToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace velmora {

bool answerPointToolTip(QWidget *widget, QHelpEvent *help, const QString &text)
{
    if (!text.isEmpty()) {
        QToolTip::showText(help->globalPos(), text, widget);
        return true;
    }
    // Otherwise the tip of a neighbouring part could stay up.
    QToolTip::hideText();
    help->ignore();
    return true;
}

} // namespace velmora
