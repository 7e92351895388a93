/*
 * Presents a button's picked state to assistive tools. The first button constructed registers a
 * factory, which gives a pickable button an interface that reads the state on demand, while
 * setPicked announces each change to tools that are listening.
 */
#include "design/PickButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace velmora {

namespace {

class PickButtonAccessible final : public QAccessibleWidget
{
public:
    explicit PickButtonAccessible(PickButton *button) : QAccessibleWidget(button, QAccessible::Button) { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = button()->isPicked();
        return state;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            button()->click();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    PickButton *button() const { return static_cast<PickButton *>(widget()); }
};

QAccessibleInterface *pickButtonAccessible(const QString &, QObject *object)
{
    // Null leaves the object to Qt's other accessibility factories, so a button that cannot be
    // picked gets no selectable state.
    if (auto *button = qobject_cast<PickButton *>(object); button && button->isPickable())
        return new PickButtonAccessible(button);
    return nullptr;
}

} // namespace

PickButton::PickButton(bool pickable, QWidget *parent)
    : QAbstractButton(parent)
    , m_pickable(pickable)
{
    // The static's initialiser registers the factory once per process, however many buttons are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(pickButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void PickButton::setPicked(bool picked)
{
    if (picked == m_picked)
        return;
    m_picked = picked;
    if (m_pickable && QAccessible::isActive()) {
        // These flags name what changed, not its new value, so selected is set on unpicking too. A
        // tool reads the value through state(), which is why m_picked is assigned first.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace velmora
