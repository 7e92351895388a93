#include "design/PaintedTargets.h"

#include "design/PaintedTargetsAccessible.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace velmora {

PaintedTargets::PaintedTargets(QWidget *host, Press press)
    : QObject(host), m_host(host), m_press(std::move(press)), m_hostFocus(host->focusPolicy())
{
    installPaintedTargetsAccessible();
    host->setMouseTracking(true);
    host->setFocusPolicy(m_hostFocus);
    host->installEventFilter(this);
}

void PaintedTargets::setTargets(std::vector<PaintedTarget> targets)
{
    if (targets == m_targets)
        return;
    // A focused control that left gives its place to the one that came after it.
    std::optional<QString> current = m_current;
    if (current && !std::any_of(targets.begin(), targets.end(), [&](const PaintedTarget &t) { return t.key == *current && t.pressable; })) {
        current.reset();
        const qsizetype was = indexOf(m_current);
        for (qsizetype i = std::max<qsizetype>(was, 0); i < qsizetype(targets.size()) && !current; ++i) {
            if (targets[std::size_t(i)].pressable)
                current = targets[std::size_t(i)].key;
        }
        for (qsizetype i = std::min<qsizetype>(was, qsizetype(targets.size())) - 1; i >= 0 && !current; --i) {
            if (targets[std::size_t(i)].pressable)
                current = targets[std::size_t(i)].key;
        }
    }
    m_targets = std::move(targets);
    const bool anyPressable = std::any_of(m_targets.begin(), m_targets.end(), [](const PaintedTarget &t) { return t.pressable; });
    m_host->setFocusPolicy(anyPressable ? Qt::StrongFocus : m_hostFocus);
    setCurrent(current);
    // What lies under the pointer may have moved.
    const PaintedTarget *under = m_host->underMouse() ? at(m_host->mapFromGlobal(QCursor::pos())) : nullptr;
    setHovered(under && under->pressable ? std::optional<QString>(under->key) : std::nullopt);
    emit changed();
}

const PaintedTarget *PaintedTargets::find(const QString &key) const
{
    const auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](const PaintedTarget &t) { return t.key == key; });
    return it == m_targets.end() ? nullptr : &*it;
}

const PaintedTarget *PaintedTargets::at(QPoint pos) const
{
    const auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](const PaintedTarget &t) { return t.rect.contains(pos); });
    return it == m_targets.end() ? nullptr : &*it;
}

qsizetype PaintedTargets::indexOf(const std::optional<QString> &key) const
{
    if (!key)
        return -1;
    const auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](const PaintedTarget &t) { return t.key == *key; });
    return it == m_targets.end() ? -1 : qsizetype(it - m_targets.begin());
}

std::optional<QString> PaintedTargets::focused() const
{
    return m_host->hasFocus() ? m_current : std::nullopt;
}

void PaintedTargets::focus(const QString &key)
{
    const PaintedTarget *target = find(key);
    if (!target || !target->pressable)
        return;
    setCurrent(key);
    m_ring = true;
    m_host->setFocus(Qt::OtherFocusReason);
}

void PaintedTargets::press(const QString &key)
{
    const PaintedTarget *target = find(key);
    if (!target || !target->pressable || !m_press)
        return;
    // The press may change the targets (and so the one referred to): it works on a copy.
    const PaintedTarget pressed = *target;
    m_press(pressed, m_host->mapToGlobal(pressed.rect.bottomLeft()));
}

void PaintedTargets::setHovered(const std::optional<QString> &key)
{
    if (key == m_hovered)
        return;
    m_hovered = key;
    if (key)
        m_host->setCursor(Qt::PointingHandCursor);
    else
        m_host->unsetCursor();
    emit changed();
}

void PaintedTargets::setCurrent(const std::optional<QString> &key)
{
    if (key == m_current)
        return;
    m_current = key;
    if (m_host->hasFocus())
        announcePaintedFocus(*this, indexOf(key));
    emit changed();
}

bool PaintedTargets::moveFocus(bool next)
{
    const qsizetype count = qsizetype(m_targets.size());
    qsizetype i = indexOf(m_current);
    for (i = i < 0 ? (next ? 0 : count - 1) : i + (next ? 1 : -1); i >= 0 && i < count; i += next ? 1 : -1) {
        if (m_targets[std::size_t(i)].pressable) {
            setCurrent(m_targets[std::size_t(i)].key);
            return true;
        }
    }
    return false;
}

bool PaintedTargets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const PaintedTarget *under = at(static_cast<QMouseEvent *>(event)->position().toPoint());
        setHovered(under && under->pressable ? std::optional<QString>(under->key) : std::nullopt);
        return false;
    }
    case QEvent::Leave:
        setHovered(std::nullopt);
        return false;
    case QEvent::MouseButtonPress: {
        // A click gives the focus to the control clicked, as it would to a button.
        const PaintedTarget *under = at(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (under && under->pressable)
            setCurrent(under->key);
        m_ring = false;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const PaintedTarget *under = at(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !under || !under->pressable)
            return false;
        press(under->key);
        return true;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason)
            m_ring = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                     || reason == Qt::OtherFocusReason;
        const bool tabbedIn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if ((tabbedIn && m_walk == Walk::tab) || indexOf(m_current) < 0) {
            m_current.reset();
            moveFocus(reason != Qt::BacktabFocusReason);
        }
        announcePaintedFocus(*this, indexOf(m_current));
        emit changed();
        return false;
    }
    case QEvent::FocusOut:
        emit changed();
        return false;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool backwards = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (backwards || key->key() == Qt::Key_Tab) {
            m_ring = true;
            emit changed();
            // Past the last control, or at once when the arrows walk, the focus leaves the host as usual.
            return m_walk == Walk::tab && moveFocus(!backwards);
        }
        if (m_walk == Walk::arrows) {
            const int code = key->key();
            if (code == Qt::Key_Left || code == Qt::Key_Up || code == Qt::Key_Right || code == Qt::Key_Down) {
                m_ring = true;
                emit changed();
                return moveFocus(code == Qt::Key_Right || code == Qt::Key_Down);
            }
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) && m_current) {
            press(*m_current);
            return true;
        }
        return false;
    }
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const PaintedTarget *under = at(help->pos());
        if (!under || under->toolTip.isEmpty())
            return false; // the host's own tips, if any
        QToolTip::showText(help->globalPos(), under->toolTip, m_host, under->rect);
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmora
