#pragma once

#include <QPointer>
#include <QWidget>

class QPainter;

namespace velmora {

// Where a focus ring is drawn: on a control that stands on the page (a line in the accent colour at
// its edge), or on a filled control (a light line just inside the fill, which the accent would not show on).
enum class FocusRingOn { surface, fill };

// True while `widget` holds the focus and the focus in its window last moved by the keyboard (Tab,
// Backtab or a shortcut): a control that a window focuses on opening shows no ring until then.
bool showsFocusRing(const QWidget *widget);

// The keyboard focus ring of a control whose rounded box is `box`. The ring stays inside the box, so a
// focused control takes no more room than any other.
void paintFocusRing(QPainter &painter, const QRectF &box, qreal radius, FocusRingOn on = FocusRingOn::surface);

// A focus ring laid over a control drawn by someone else (a style-drawn tool button), or over the
// current item of a composite control that is one Tab stop. It follows the target's place and size and
// lets the pointer through.
class FocusRingOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusRingOverlay)

public:
    explicit FocusRingOverlay(QWidget *parent = nullptr);
    // Rings `target`, `inset` inside its edge (none: hides the ring). The overlay moves into the
    // target's parent.
    void setTarget(QWidget *target, qreal radius, FocusRingOn on = FocusRingOn::surface, int inset = 0);
    QWidget *target() const { return m_target; }
    // Rings `control` while it holds the keyboard focus.
    static FocusRingOverlay *whileFocused(QWidget *control, qreal radius);
    // The same, the overlay made when `control` first takes the focus: for the many controls of a view
    // that seldom take it themselves (a grid that takes their keys), which need no ring widget each.
    static void onceFocused(QWidget *control, qreal radius);
    // Rings each push button `dialog` holds while it has the focus: the style marks a dialog's default
    // button as it marks a focused one, so the focus could not be told from the default.
    static void dialogButtonsWhileFocused(QWidget *dialog);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    QWidget *m_control = nullptr; // the parent, when the ring shows its focus
    qreal m_radius = 0;
    int m_inset = 0;
    FocusRingOn m_on = FocusRingOn::surface;
};

} // namespace velmora
