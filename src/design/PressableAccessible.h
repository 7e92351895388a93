#pragma once

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace velmora {

// A button as assistive tools read it, whose press action clicks it. Kinds of button that read more
// (a name from their texts, a selected state) build on it.
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QAbstractButton *button, QAccessible::Role role) : QAccessibleWidget(button, role) { }

    QStringList actionNames() const override { return QStringList { pressAction() } + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<QAbstractButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

} // namespace velmora
