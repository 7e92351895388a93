#pragma once

#include <QAccessible>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace velmora {

// Where a control stands in a painted grid: row -1 holds the columns' headers.
struct PaintedCell
{
    int row = 0;
    int column = 0;
    friend bool operator==(const PaintedCell &, const PaintedCell &) = default;
};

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
    bool selected = false;
    std::optional<bool> checked; // none: the control does not check
    QStringList menu; // the entries of its context menu, in order ("" for a divider)
    std::optional<PaintedCell> cell; // its place when the host is a grid: every cell is reached by the keys
    QWidget *in = nullptr; // the child widget `rect` lies in (a pane of the host); none: the host itself
    friend bool operator==(const PaintedTarget &, const PaintedTarget &) = default;

    // Whether the keyboard cursor stops on it.
    bool reachable() const { return pressable || cell.has_value(); }
};

// What the child widgets of a painted grid or table used to give, for a host widget that paints many
// small links and buttons: the pointing hand over a pressable control, a press on click, a keyboard
// cursor that Tab and Shift+Tab (or the arrow keys) walk through the controls, Return and Space to
// press the control at the cursor, the Menu key and Shift+F10 to open its context menu, tooltips, and
// one accessible child per control (a table of them for a grid). The host paints every control and asks
// hovered() and focused() how, or has paintFocusRing() draw the ring; it repaints on changed().
class PaintedTargets final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaintedTargets)

public:
    // `at` is where a menu the press opens belongs, in global coordinates: under the control, or at the
    // pointer for a click.
    using Press = std::function<void(const PaintedTarget &target, QPoint at)>;
    // What picking an entry of a control's context menu does.
    using Pick = std::function<void(const PaintedTarget &target, const QString &entry)>;

    PaintedTargets(QWidget *host, Press press);

    // How the keyboard walks the controls: Tab and Shift+Tab go through them (a few links among other
    // widgets), or the host is one Tab stop and the arrow keys go through them (a chart of many parts),
    // coming back to the control last focused. In a grid the host is one Tab stop too; the arrows move
    // by row and column, Home and End to the row's ends and Page Up and Page Down by a screenful of rows.
    enum class Walk { tab, arrows, grid };
    void setWalk(Walk walk) { m_walk = walk; }
    void setPick(Pick pick) { m_pick = std::move(pick); }
    // The host is made of child widgets that draw its controls (the panes of a grid): assistive tools
    // see the controls only.
    void hideChildWidgets() { m_childWidgetsHidden = true; }
    bool childWidgetsHidden() const { return m_childWidgetsHidden; }

    // Keeps the hovered and the focused key while they are still there; a focused control that left
    // hands the focus to the control now at its place. Without a reachable control the host keeps the
    // focus policy it had when the targets were made (a button whose parts are painted names).
    void setTargets(std::vector<PaintedTarget> targets);
    // The same for a host with many controls: `make` runs when something first needs them (the pointer,
    // the keyboard, an assistive tool, a caller), or at once while the host is in use, so that feeding a
    // host no one is using costs nothing. `reachable` says whether any control will be reachable, which
    // the host's focus policy (and so the Tab order) needs before they are made.
    using Make = std::function<std::vector<PaintedTarget>()>;
    void setTargetsLater(Make make, bool reachable);
    const std::vector<PaintedTarget> &targets() const
    {
        makePending();
        return m_targets;
    }
    const PaintedTarget *find(const QString &key) const;
    qsizetype indexOf(const QString &key) const;
    // The control under a point (host coordinates), the first listed where several overlap.
    const PaintedTarget *at(QPoint pos) const;
    // The control at a place of the grid, and the grid's rows (the headers left out) and columns.
    const PaintedTarget *atCell(PaintedCell cell) const;
    bool isGrid() const
    {
        makePending();
        return !m_byCell.isEmpty();
    }
    int gridRows() const
    {
        makePending();
        return m_lastRow + 1;
    }
    int gridColumns() const
    {
        makePending();
        return m_lastColumn + 1;
    }
    // The target's rectangle in the host's coordinates, and on the screen.
    QRect hostRect(const PaintedTarget &target) const;
    QRect globalRect(const PaintedTarget &target) const;

    std::optional<QString> hovered() const { return m_hovered; }
    // The control at the cursor while the host has the keyboard focus.
    std::optional<QString> focused() const;
    // The cursor, kept while the host is unfocused.
    std::optional<QString> current() const { return m_current; }
    // The control to draw with a focus ring: the focused one when the focus came from the keyboard (Tab,
    // a shortcut) or was given to it, not when a click or a window coming up gave it.
    std::optional<QString> focusRing() const { return m_ring ? focused() : std::nullopt; }
    // Draws the ring on the control that has it, when that control lies in `in` (none: the host); the
    // painter paints on `in`.
    void paintFocusRing(QPainter &painter, const QWidget *in = nullptr, qreal radius = 4) const;
    // Gives the host the keyboard focus on the control.
    void focus(const QString &key);
    // What a click or Return on the control does.
    void press(const QString &key);
    // Opens the control's context menu at `globalPos`, or under the control without one.
    void openMenu(const QString &key, std::optional<QPoint> globalPos = std::nullopt);
    // Does what the entry of the control's context menu does.
    void pick(const QString &key, const QString &entry);

    QWidget *host() const { return m_host; }

signals:
    void changed();
    // The cursor moved to the control: a host that scrolls brings it into view.
    void cursorMoved(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the targets that setTargetsLater left for later.
    void makePending() const;
    bool moveFocus(bool next);
    bool moveTo(qsizetype index);
    bool moveInGrid(int rows, int columns);
    bool moveToRowEnd(bool last);
    int pageRows() const;
    bool keyPress(const class QKeyEvent &key);
    void setHovered(const std::optional<QString> &key);
    void setCurrent(const std::optional<QString> &key);
    qsizetype indexOf(const std::optional<QString> &key) const;

    QWidget *m_host;
    Press m_press;
    Pick m_pick;
    Make m_pending;
    std::vector<PaintedTarget> m_targets;
    QHash<QString, qsizetype> m_byKey;
    QHash<qint64, qsizetype> m_byCell;
    int m_firstRow = 0;
    int m_lastRow = -1;
    int m_lastColumn = -1;
    std::optional<QString> m_hovered;
    std::optional<QString> m_current; // the focus among the controls, kept while the host is unfocused
    bool m_ring = false;
    bool m_childWidgetsHidden = false;
    Walk m_walk = Walk::tab;
    Qt::FocusPolicy m_hostFocus;
};

// Scrolls every scroll area that holds `widget` (a card's sideways area, the page) so that `rect`, in
// the widget's coordinates, comes into view.
void showInScrollAreas(QWidget *widget, const QRect &rect);

} // namespace velmora
