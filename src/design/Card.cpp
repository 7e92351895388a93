/*
 * Paints a rounded panel behind the widgets that callers add to its content layout.
 */
#include "design/Card.h"

#include "design/CardPainter.h"
#include "design/TopColumnLayout.h"

#include <QPainter>

namespace velmora {

Card::Card(qreal padding, qreal radius, QWidget *parent) : QWidget(parent), m_layout(new TopColumnLayout(this)), m_radius(radius)
{
    // The panel is painted inside the widget to leave room for its shadow, so the content is inset
    // by that margin as well as the padding.
    const int m = qRound(padding) + kCardShadowMargin;
    m_layout->setContentsMargins(m, m, m, m);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, cardPanelRect(rect()), restingCardLook(m_radius));
}

} // namespace velmora
