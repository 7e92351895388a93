/*
 * Builds clickable rows whose content is a layout of child widgets, plus the one-line labels that
 * can fill them. Geometry queries go to the installed layout, while hover and chevron flags only
 * change what the row paints behind its children. Each flag change therefore requests a repaint.
 */
#include "pages/allappsoverview/AllAppsSections.h"

#include "design/CardButton.h"
#include "design/FocusRing.h"
#include "design/PlainButton.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

namespace velmora::allappsoverview {

TextLabel *oneLineLabel(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setLines(TextLabel::Lines::one);
    return label;
}

AllAppsRowButton::AllAppsRowButton(QWidget *parent) : QAbstractButton(parent)
{
    nameByShownTexts(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Over the row's icon and text, which reach its edges.
    FocusRingOverlay::whileFocused(this, 6);
}

QSize AllAppsRowButton::sizeHint() const
{
    // Without a layout the size is invalid, which Qt reads as no recommendation.
    return layout() ? layout()->sizeHint() : QSize();
}

QSize AllAppsRowButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

bool AllAppsRowButton::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int AllAppsRowButton::heightForWidth(int width) const
{
    // The result is -1 without a layout, Qt's value for a height that does not depend on width.
    return layout() ? layout()->totalHeightForWidth(width) : -1;
}

void AllAppsRowButton::setChevron(bool shown)
{
    m_chevron = shown;
    update();
}

void AllAppsRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_hovered)
        painter.fillRect(rect(), RDColor::ink.color(0.03));
    // Takes the rightmost 10 pixels at full height: a row 200 wide draws it from x 190 to 200.
    // Children paint later and would cover it.
    if (m_chevron)
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(width() - 10, 0, 10, height()), 9, RDColor::muted.color());
}

void AllAppsRowButton::keyPressEvent(QKeyEvent *event)
{
    // Unhandled keys must reach the base class, which provides the Space key click.
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void AllAppsRowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AllAppsRowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace velmora::allappsoverview
