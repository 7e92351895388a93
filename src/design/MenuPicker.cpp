/*
 * Shows the current entry on a button and offers all choices as checkable actions in a popup menu.
 * fillMenu builds the actions from the entries; showCurrent then pairs the two by position, so it
 * has to run after every refill. A pick only emits its value: m_current, and with it the button's
 * words, waits for the caller to pass the new value to setInput.
 */
#include "design/MenuPicker.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

constexpr qreal kPickerPadding = 10;
constexpr qreal kPickerChevron = 12;

} // namespace

MenuPicker::MenuPicker(const QString &label, std::vector<MenuPickerEntry> entries, const std::optional<QString> &current,
                       const QString &fallback, QWidget *parent)
    : MenuPicker(Input{label, std::move(entries), current, fallback}, parent)
{
}

// The group is created as a child of the menu, so m_menu must stay declared before m_group.
MenuPicker::MenuPicker(const Input &input, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(input.label)
    , m_entries(input.entries)
    , m_current(input.current)
    , m_fallback(input.fallback)
    , m_menu(new QMenu(this))
    , m_group(new QActionGroup(m_menu))
{
    setAccessibleName(m_label);
    setFont(uiFont(12.5, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached with Tab, never focused by a click: its ring then only shows for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    m_group->setExclusive(true);
    fillMenu();
    showCurrent();
    connect(this, &QAbstractButton::clicked, this, [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });
}

void MenuPicker::setInput(const Input &input)
{
    if (input == Input{m_label, m_entries, m_current, m_fallback})
        return;
    if (input.label != m_label) {
        m_label = input.label;
        setAccessibleName(m_label);
    }
    // Compared before m_entries is overwritten. When only the label, current value or fallback
    // changed, the existing actions are kept.
    const bool refill = input.entries != m_entries;
    m_entries = input.entries;
    m_current = input.current;
    m_fallback = input.fallback;
    if (refill)
        fillMenu();
    showCurrent();
}

void MenuPicker::fillMenu()
{
    // The menu itself stays, so one that is open stays open with the new choices.
    m_menu->clear();
    for (const MenuPickerEntry &entry : m_entries) {
        if (entry.divider) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(plainButtonText(entry.text));
        action->setCheckable(true);
        action->setActionGroup(m_group);
        // The lambda keeps its own copy, so it does not depend on m_entries, which setInput
        // replaces.
        const std::optional<QString> value = entry.value;
        // triggered comes from a user's choice and not from setChecked, so showCurrent reports no
        // pick.
        connect(action, &QAction::triggered, this, [this, value] { emit picked(value); });
    }
}

void MenuPicker::showCurrent()
{
    QString shown = m_fallback;
    bool any = false;
    const QList<QAction *> actions = m_group->actions();
    qsizetype at = 0;
    // Dividers have no action in the group, so the action index moves on for choices only: in A,
    // divider, B, the entry B is at 2 and its action at 1. An entry without a value matches an
    // empty current value. If several entries match, the last one is checked and shown.
    for (const MenuPickerEntry &entry : m_entries) {
        if (entry.divider)
            continue;
        QAction *action = actions.value(at++);
        if (action && entry.value == m_current) {
            action->setChecked(true);
            shown = entry.text;
            any = true;
        }
    }
    // No entry matched, so a check left from an earlier value is taken off here; otherwise the
    // menu would contradict the fallback on the button.
    if (QAction *checked = m_group->checkedAction(); checked && !any)
        checked->setChecked(false);
    setShownText(shown);
}

void MenuPicker::setShownText(const QString &shown)
{
    // Holds until showCurrent next runs, which puts the entry's text or the fallback back.
    m_shown = shown;
    setText(plainButtonText(shown));
    updateGeometry();
    update();
}

QSize MenuPicker::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The fixed parts add up to 38, so a text 60.2 wide gives 99 after rounding up. paintEvent
    // takes the same 38 off the width for its text, so the two must change together.
    return QSize(int(std::ceil(kPickerPadding + metrics.horizontalAdvance(m_shown) + 6 + kPickerChevron + kPickerPadding)),
                 int(std::ceil(metrics.height() + 10)));
}

void MenuPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the one-pixel border falls on whole pixels instead of blurring
    // over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 7, 7);
    painter.fillPath(path, (isDown() ? RDColor::border : RDColor::card).color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(path);
    const QColor ink = RDColor::ink.color();
    const QRectF textRect(kPickerPadding, 0, width() - 2 * kPickerPadding - kPickerChevron - 6, height());
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font()).elidedText(m_shown, Qt::ElideRight, textRect.width()));
    drawSymbol(painter, QStringLiteral("chevron.up.chevron.down"),
               QRectF(width() - kPickerPadding - kPickerChevron, 0, kPickerChevron, height()), 12, RDColor::secondary.color());
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 7.5);
}

} // namespace velmora
