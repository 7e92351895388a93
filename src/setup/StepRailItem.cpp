/*
 * Draws one step of the rail by hand and works as a button. setLook() stores what to show and asks
 * for a new layout or just a repaint, and paintEvent() draws the circle, the caption and the focus
 * ring from the stored look. The size hints and the painting share the same constants and caption
 * font, so they have to change together.
 */
#include "setup/StepRailItem.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/Symbols.h"

#include <QFontMetrics>
#include <QPainter>

namespace velmora {

namespace {

constexpr int kTop = 4;
constexpr int kGap = 6;
constexpr int kBottom = 4;

QFont captionFont(QFont::Weight weight = QFont::Normal)
{
    return uiFont(10, weight);
}

} // namespace

StepRailItem::StepRailItem(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StepRailItem::setLook(const Look &look)
{
    if (look == m_look)
        return;
    const bool titleChanged = look.title != m_look.title;
    m_look = look;
    // The button's text is what a reader or a test finds it by; the painting below is the look.
    setText(look.title);
    // Of the look, only the title feeds sizeHint(); a new number or state needs no more than a
    // repaint.
    if (titleChanged)
        updateGeometry();
    update();
}

// Centred across the item: at a width of 100 the circle starts at x = 37.
QRectF StepRailItem::circleRect() const
{
    return QRectF((width() - kCircle) / 2.0, kTop, kCircle, kCircle);
}

QSize StepRailItem::sizeHint() const
{
    const QFontMetrics caption(captionFont());
    // The height is 4 + 26 + 6 + 4 = 40 plus the caption's line, so a line of 13 makes it 53.
    return { std::max(kCircle, caption.horizontalAdvance(m_look.title)) + 8, kTop + kCircle + kGap + caption.height() + kBottom };
}

QSize StepRailItem::minimumSizeHint() const
{
    // Leaves the title out of the width, so the item can shrink to 34; the painting then elides
    // the title.
    return { kCircle + 8, sizeHint().height() };
}

void StepRailItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    // Current is tested first, so a finished step that is open again looks current and shows its
    // number, not the checkmark.
    const QColor fill = m_look.current     ? BrandColor::purple.color()
                        : m_look.completed ? BrandColor::ube.color(0.18)
                                           : RDColor::secondary.color(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (m_look.completed && !m_look.current) {
        drawSymbol(painter, QStringLiteral("checkmark"), circle, 14, BrandColor::ube.color());
    } else {
        painter.setFont(captionFont(QFont::DemiBold));
        painter.setPen(m_look.current ? QColor(Qt::white) : RDColor::secondary.color());
        painter.drawText(circle, Qt::AlignCenter, QString::number(m_look.number));
    }

    const QFont font = captionFont();
    const QFontMetrics metrics(font);
    // The circle ends at y = 30, so the caption starts at 36, the offset that sizeHint() allows
    // for.
    const QRectF line(0, circle.bottom() + kGap, width(), metrics.height());
    painter.setFont(font);
    painter.setPen(m_look.current ? RDColor::ink.color() : RDColor::secondary.color());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, metrics.elidedText(m_look.title, Qt::ElideRight, width()));

    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 8);
}

} // namespace velmora
