/*
 * Builds menus and confirmation boxes that can outlive the widget that asked for them. PopupMenu
 * owns its QMenu only until popUp or takeInto gives it away, so entries go in first and the
 * builder is not used afterwards. Both a menu entry and a confirmation's answer are connected with
 * the owner as context, so Qt drops the call once the owner is destroyed.
 */
#include "design/Popups.h"

#include "design/FocusRing.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace velmora {

PopupMenu::PopupMenu(QWidget &owner) : m_owner(owner), m_menu(std::make_unique<QMenu>()) { }

// Defined here because the unique_ptr's deleter needs the complete QMenu type.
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
    // Setting a parent without flags would clear the popup window type and embed the menu in the
    // window, so its own flags are passed along.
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

void setConfirmationDetail(QMessageBox &box, const QString &detail)
{
    box.setInformativeText(detail);
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label)
        return;
    // The informative text has a label of its own, which guesses rich text unless told.
    label->setTextFormat(Qt::PlainText);
    // As wide as a desktop's message box reads comfortably.
    constexpr int kReadingWidth = 360;
    const QMargins margins = label->contentsMargins();
    const int oneLine = label->fontMetrics().horizontalAdvance(detail) + margins.left() + margins.right() + 2 * label->margin() + 1;
    const int fewestLines = label->heightForWidth(std::min(oneLine, kReadingWidth));
    // Rounded up: a detail 800 pixels wide needs 3 lines of 360, so the search starts at a width
    // of 267. One that is 200 wide stays on one line and keeps that width.
    const int lines = (oneLine + kReadingWidth - 1) / kReadingWidth;
    // From an even share of the text per line, widened until the text takes no more lines than at the
    // reading width: words do not break where the share would.
    int width = std::min(kReadingWidth, (oneLine + lines - 1) / lines);
    while (width < kReadingWidth && label->heightForWidth(width) > fewestLines)
        width += 2;
    // Steps of two can overshoot, from 359 to 361, hence the second clamp.
    label->setMinimumWidth(std::min(width, kReadingWidth));
}

void askToConfirm(QWidget &owner, const Confirmation &question, std::function<void()> confirmed)
{
    auto *box = new QMessageBox(owner.window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(question.text);
    if (!question.detail.isEmpty())
        setConfirmationDetail(*box, question.detail);
    QPushButton *confirm = box->addButton(question.confirmLabel, QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    FocusRingOverlay::dialogButtonsWhileFocused(box);
    // Cancel, Escape or closing the box leaves another clicked button than confirm, so nothing
    // runs. An empty callback is skipped as well.
    QObject::connect(box, &QDialog::finished, &owner, [box, confirm, confirmed = std::move(confirmed)] {
        if (box->clickedButton() == confirm && confirmed)
            confirmed();
    });
    box->open();
}

} // namespace velmora
