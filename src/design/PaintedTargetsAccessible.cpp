#include "design/PaintedTargetsAccessible.h"

#include "design/PaintedTargets.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace {

// One painted control, found again by its key on every question: a control whose key left is invalid.
class PaintedTargetAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PaintedTargetAccessible(PaintedTargets *targets, QString key) : m_targets(targets), m_key(std::move(key)) { }

    bool isValid() const override { return m_targets && m_targets->find(m_key); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_targets ? m_targets->host()->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_targets ? QAccessible::queryAccessibleInterface(m_targets->host()) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text kind) const override
    {
        const PaintedTarget *target = this->target();
        if (!target)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return target->name;
        case QAccessible::Description:
            return target->toolTip;
        case QAccessible::Value:
            return target->value;
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const PaintedTarget *target = this->target();
        return target ? QRect(m_targets->host()->mapToGlobal(target->rect.topLeft()), target->rect.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        const PaintedTarget *target = this->target();
        return target ? target->role : QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const PaintedTarget *target = this->target();
        if (!target) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_targets->host()->isVisible();
        state.focusable = target->pressable;
        state.focused = m_targets->focused() == m_key;
        state.hotTracked = m_targets->hovered() == m_key;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        const PaintedTarget *target = this->target();
        if (type == QAccessible::ActionInterface && target && target->pressable)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return { pressAction(), setFocusAction() }; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (!m_targets)
            return;
        if (action == pressAction())
            m_targets->press(m_key);
        else if (action == setFocusAction())
            m_targets->focus(m_key);
    }

private:
    const PaintedTarget *target() const { return m_targets ? m_targets->find(m_key) : nullptr; }

    QPointer<PaintedTargets> m_targets;
    QString m_key;
};

// The host: its child widgets first, then its painted controls. A host that is a button itself (a row
// whose parts are painted) stays a button that assistive tools can press.
class PaintedHostAccessible final : public QAccessibleWidget
{
public:
    PaintedHostAccessible(QWidget *host, PaintedTargets *targets)
        : QAccessibleWidget(host, qobject_cast<QAbstractButton *>(host) ? QAccessible::Button : QAccessible::Client), m_targets(targets)
    {
    }

    ~PaintedHostAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_made))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return widgetChildren() + int(targetCount()); }

    QAccessibleInterface *child(int index) const override
    {
        const int widgets = widgetChildren();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        if (!m_targets || index - widgets >= int(targetCount()))
            return nullptr;
        return targetInterface(m_targets->targets()[std::size_t(index - widgets)].key);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int widgets = widgetChildren();
        for (int i = 0; i < int(targetCount()); ++i) {
            const auto made = m_made.constFind(m_targets->targets()[std::size_t(i)].key);
            if (made != m_made.cend() && QAccessible::accessibleInterface(*made) == child)
                return widgets + i;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (m_targets) {
            if (const PaintedTarget *target = m_targets->at(widget()->mapFromGlobal(QPoint(x, y))))
                return targetInterface(target->key);
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface *focusChild() const override
    {
        if (m_targets) {
            if (const std::optional<QString> focused = m_targets->focused())
                return targetInterface(*focused);
        }
        return QAccessibleWidget::focusChild();
    }

    int widgetChildren() const { return QAccessibleWidget::childCount(); }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (button())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && button())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return qobject_cast<QAbstractButton *>(widget()); }

    std::size_t targetCount() const { return m_targets ? m_targets->targets().size() : 0; }

    QAccessibleInterface *targetInterface(const QString &key) const
    {
        auto made = m_made.constFind(key);
        if (made == m_made.cend()) {
            forgetLeftTargets();
            made = m_made.insert(key, QAccessible::registerAccessibleInterface(new PaintedTargetAccessible(m_targets, key)));
        }
        return QAccessible::accessibleInterface(*made);
    }

    // A host that lives on while its controls come and go (a list fed in place) lets go of the
    // registrations of controls that left, once they outnumber the ones it holds.
    void forgetLeftTargets() const
    {
        if (!m_targets || m_made.size() < 2 * qsizetype(targetCount()) + 16)
            return;
        QSet<QString> present;
        for (const PaintedTarget &target : m_targets->targets())
            present.insert(target.key);
        for (auto it = m_made.begin(); it != m_made.end();) {
            if (present.contains(it.key())) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(*it);
            it = m_made.erase(it);
        }
    }

    QPointer<PaintedTargets> m_targets;
    mutable QHash<QString, QAccessible::Id> m_made;
};

QAccessibleInterface *paintedHostAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    auto *targets = widget->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly);
    return targets ? new PaintedHostAccessible(widget, targets) : nullptr;
}

} // namespace

void installPaintedTargetsAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(paintedHostAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void announcePaintedFocus(const PaintedTargets &targets, qsizetype index)
{
    if (index < 0 || !QAccessible::isActive())
        return;
    auto *host = dynamic_cast<PaintedHostAccessible *>(QAccessible::queryAccessibleInterface(targets.host()));
    if (!host)
        return;
    QAccessibleEvent event(targets.host(), QAccessible::Focus);
    event.setChild(host->widgetChildren() + int(index));
    QAccessible::updateAccessibility(&event);
}

} // namespace velmora
