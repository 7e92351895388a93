#pragma once

#include <QAccessible>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velmora {

// One control that a widget paints itself in place of a child widget: where it lies, what assistive
// tools call it and what the pointer shows over it.
struct PaintedTarget
{
    QString key; // names what the control acts on, so that hover and focus follow it to a new input
    QRect rect;
    QString name; // the accessible name
    QString toolTip; // already made safe for a tooltip (plainToolTip)
    QAccessible::Role role = QAccessible::Button;
    bool pressable = true; // false: a named picture (an app's icon), with its tooltip but no focus or press
    QString value; // the figure the control shows, for assistive tools (empty when it shows none)
    friend bool operator==(const PaintedTarget &, const PaintedTarget &) = default;
};

// What the child widgets of a painted grid or table used to give, for a host widget that paints many
// small links and buttons: the pointing hand over a pressable control, a press on click, a keyboard
// focus that Tab and Shift+Tab (or the arrow keys) walk through the controls, Return and Space to
// press the focused control, tooltips, and one accessible child per control. The host paints every
// control and asks hovered() and focused() how; it repaints on changed().
class PaintedTargets final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaintedTargets)

public:
    // `at` is where a menu the press opens belongs, in global coordinates: under the control, or at the
    // pointer for a click.
    using Press = std::function<void(const PaintedTarget &target, QPoint at)>;

    PaintedTargets(QWidget *host, Press press);

    // How the keyboard walks the controls: Tab and Shift+Tab go through them (a few links among other
    // widgets), or the host is one Tab stop and the arrow keys go through them (a chart of many parts),
    // coming back to the control last focused.
    enum class Walk { tab, arrows };
    void setWalk(Walk walk) { m_walk = walk; }

    // Keeps the hovered and the focused key while they are still there; a focused control that left
    // hands the focus to the control now at its place. Without a pressable control the host keeps the
    // focus policy it had when the targets were made (a button whose parts are painted names).
    void setTargets(std::vector<PaintedTarget> targets);
    const std::vector<PaintedTarget> &targets() const { return m_targets; }
    const PaintedTarget *find(const QString &key) const;
    // The control under a point (host coordinates), the first listed where several overlap.
    const PaintedTarget *at(QPoint pos) const;

    std::optional<QString> hovered() const { return m_hovered; }
    // The current control while the host has the keyboard focus.
    std::optional<QString> focused() const;
    // The control to draw with a focus ring: the focused one when the focus came from the keyboard (Tab,
    // a shortcut) or was given to it, not when a click or a window coming up gave it.
    std::optional<QString> focusRing() const { return m_ring ? focused() : std::nullopt; }
    // Gives the host the keyboard focus on the control.
    void focus(const QString &key);
    // What a click or Return on the control does.
    void press(const QString &key);

    QWidget *host() const { return m_host; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool moveFocus(bool next);
    void setHovered(const std::optional<QString> &key);
    void setCurrent(const std::optional<QString> &key);
    qsizetype indexOf(const std::optional<QString> &key) const;

    QWidget *m_host;
    Press m_press;
    std::vector<PaintedTarget> m_targets;
    std::optional<QString> m_hovered;
    std::optional<QString> m_current; // the focus among the controls, kept while the host is unfocused
    bool m_ring = false;
    Walk m_walk = Walk::tab;
    Qt::FocusPolicy m_hostFocus;
};

} // namespace velmora
