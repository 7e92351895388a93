#include "design/PlainButton.h"

#include "design/CardButton.h"
#include "design/FocusRing.h"
#include "design/LinkPointer.h"

#include <QKeyEvent>

namespace velmora {

bool isReturnKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool pressOnReturn(QAbstractButton *button, const QKeyEvent *event)
{
    if (!isReturnKey(event))
        return false;
    button->click();
    return true;
}

PlainButton::PlainButton(qreal ringRadius, QWidget *parent)
    : QAbstractButton(parent)
{
    nameByShownTexts(this);
    // What it shows decides its size, as a plain widget's content would.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::TabFocus);
    linkPointer(this);
    // Drawn above the content, which covers the whole button.
    FocusRingOverlay::whileFocused(this, ringRadius);
}

void PlainButton::paintEvent(QPaintEvent *)
{
}

void PlainButton::keyPressEvent(QKeyEvent *event)
{
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace velmora
