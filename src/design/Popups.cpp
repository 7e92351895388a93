#include "design/Popups.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace velmora {

QMenu *popUpMenu(QMenu *menu, QWidget *anchor, QPoint globalPos)
{
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    menu->setParent(anchor->window(), menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return menu;
}

void askToConfirm(QWidget *anchor, const Confirmation &question, QObject *context, std::function<void()> confirmed)
{
    auto *box = new QMessageBox(anchor->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(question.text);
    if (!question.detail.isEmpty())
        box->setInformativeText(question.detail);
    QPushButton *confirm = box->addButton(question.confirmLabel, QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    QObject::connect(box, &QDialog::finished, context, [box, confirm, confirmed = std::move(confirmed)] {
        if (box->clickedButton() == confirm && confirmed)
            confirmed();
    });
    box->open();
}

} // namespace velmora
