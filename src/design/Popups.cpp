#include "design/Popups.h"

#include "design/FocusRing.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace velmora {

PopupMenu::PopupMenu(QWidget &owner) : m_owner(owner), m_menu(std::make_unique<QMenu>()) { }

PopupMenu::~PopupMenu() = default;

QAction *PopupMenu::addAction(const QString &text, std::function<void()> run)
{
    return m_menu->addAction(text, &m_owner, std::move(run));
}

void PopupMenu::addSeparator()
{
    m_menu->addSeparator();
}

void PopupMenu::addSection(const QString &text)
{
    m_menu->addSection(text);
}

QMenu *PopupMenu::popUp(QPoint globalPos)
{
    if (m_menu->actions().isEmpty()) {
        m_menu.reset();
        return nullptr;
    }
    QMenu *menu = m_menu.release();
    menu->setParent(m_owner.window(), menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return menu;
}

QMenu *PopupMenu::takeInto(QWidget *parent)
{
    QMenu *menu = m_menu.release();
    menu->setParent(parent, menu->windowFlags());
    return menu;
}

void askToConfirm(QWidget &owner, const Confirmation &question, std::function<void()> confirmed)
{
    auto *box = new QMessageBox(owner.window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(question.text);
    if (!question.detail.isEmpty()) {
        // The informative text has a label of its own, which guesses rich text unless told.
        box->setInformativeText(question.detail);
        if (auto *detail = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            detail->setTextFormat(Qt::PlainText);
    }
    QPushButton *confirm = box->addButton(question.confirmLabel, QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    FocusRingOverlay::dialogButtonsWhileFocused(box);
    QObject::connect(box, &QDialog::finished, &owner, [box, confirm, confirmed = std::move(confirmed)] {
        if (box->clickedButton() == confirm && confirmed)
            confirmed();
    });
    box->open();
}

} // namespace velmora
