/*
 * Draws a keyboard focus ring inside a control's box, either straight from a control's own
 * painting or through a see-through widget laid on top. The overlay works in one of two ways:
 * setTarget makes it a sibling that copies the target's geometry, while whileFocused makes it a
 * child of the control, shown by that control's focus. Both ways learn of changes through an event
 * filter on the watched widget, which lets the events go on to it.
 */
#include "design/FocusRing.h"

#include "design/Palette.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace velmora {

namespace {
constexpr qreal kRingOnSurfaceWidth = 2;
// On a fill the ring is the colour of the control's text, inset from the edge.
constexpr DynamicColor kRingOnFill = fixedColor(0xFFFFFF).withAlpha(0.85);
constexpr qreal kRingOnFillWidth = 1.5;
constexpr qreal kRingOnFillInset = 2;
} // namespace

bool showsFocusRing(const QWidget *widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter &painter, const QRectF &box, qreal radius, FocusRingOn on)
{
    const bool fill = on == FocusRingOn::fill;
    const qreal width = fill ? kRingOnFillWidth : kRingOnSurfaceWidth;
    // A stroke is centred on its path, so half its width is added to keep it inside the box. On a
    // surface the inset is 1 and the line covers 0 to 2 from the edge; on a fill it is 2 + 0.75 =
    // 2.75 and the line covers 2 to 3.5.
    const qreal inset = (fill ? kRingOnFillInset : 0) + width / 2;
    const qreal corner = std::max<qreal>(0, radius - inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill ? kRingOnFill.color() : RDColor::accent.color(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), corner, corner);
    painter.restore();
}

FocusRingOverlay::FocusRingOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRingOverlay::setTarget(QWidget *target, qreal radius, FocusRingOn on, int inset)
{
    if (target == m_target && radius == m_radius && on == m_on && inset == m_inset) {
        // Even with nothing changed the ring is placed and raised again, so it lies above siblings
        // added since.
        follow();
        return;
    }
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    m_radius = radius;
    m_on = on;
    m_inset = inset;
    if (m_target)
        m_target->installEventFilter(this);
    follow();
    update();
}

FocusRingOverlay *FocusRingOverlay::whileFocused(QWidget *control, qreal radius)
{
    auto *ring = new FocusRingOverlay(control);
    ring->m_radius = radius;
    ring->m_control = control;
    control->installEventFilter(ring);
    return ring;
}

namespace {

// Makes a control's ring when the control first takes the focus and hands it that focus.
class RingOnFirstFocus final : public QObject
{
public:
    RingOnFirstFocus(QWidget *control, qreal radius) : QObject(control), m_radius(radius) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *control = static_cast<QWidget *>(watched);
        // Held as a QObject because eventFilter is public there and protected in the overlay.
        QObject *ring = FocusRingOverlay::whileFocused(control, m_radius);
        // The ring's filter was installed while this event was already being delivered, so the
        // event is passed on by hand; without it the first focus would show no ring.
        ring->eventFilter(control, event);
        // This object is still running its own filter, so it is deleted later; removing the filter
        // now keeps a second focus from making a second ring.
        deleteLater();
        control->removeEventFilter(this);
        return false;
    }

private:
    qreal m_radius;
};

} // namespace

void FocusRingOverlay::onceFocused(QWidget *control, qreal radius)
{
    new RingOnFirstFocus(control, radius);
}

void FocusRingOverlay::dialogButtonsWhileFocused(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        whileFocused(button, 4);
}

void FocusRingOverlay::follow()
{
    QWidget *target = m_target;
    if (!target || !target->parentWidget() || target->isHidden()) {
        hide();
        return;
    }
    // The target's geometry is in its parent's coordinates, so the ring needs the same parent.
    // setParent hides a widget, which the show() below undoes.
    if (parentWidget() != target->parentWidget()) {
        setParent(target->parentWidget());
    }
    setGeometry(target->geometry().adjusted(m_inset, m_inset, -m_inset, -m_inset));
    show();
    raise();
}

bool FocusRingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
    } else if (watched == m_control) {
        // The ring of a control that holds the focus itself: shown while it does, over all of it.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut || event->type() == QEvent::Resize) {
            setGeometry(m_control->rect());
            setVisible(m_control->hasFocus());
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRingOverlay::paintEvent(QPaintEvent *)
{
    // Focus taken by the mouse also makes this ring visible, but it then paints nothing. A ring
    // placed by setTarget has no such test and paints whenever it is shown.
    if (m_control && !showsFocusRing(m_control))
        return;
    QPainter painter(this);
    paintFocusRing(painter, QRectF(rect()), m_radius, m_on);
}

} // namespace velmora
