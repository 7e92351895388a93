/*
 * Paints the kit's buttons by hand from the state that QAbstractButton keeps (down, enabled,
 * focus), each measured in sizeHint with the font it is painted in. In the ink capsule, one number
 * from 0 to 1 follows the pointer and sets the button's width, the room left for its title, and
 * the arrow's place and opacity. The call-to-action widget wraps such a capsule in a row and
 * passes its click on.
 */
#include "design/Buttons.h"

#include "design/CapsuleTag.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/LinkPointer.h"
#include "design/Motion.h"
#include "design/Palette.h"
#include "design/Symbols.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace velmora {

namespace {
// Together these widen the capsule by 15 points at full progress. sizeHint adds that room and
// paintEvent takes it from the title, so both must use the same sum.
constexpr qreal kArrowSize = 11;
constexpr int kArrowGap = 4;
} // namespace

PrimaryButton::PrimaryButton(const QString &text, QWidget *parent, Look look)
    : QAbstractButton(parent)
    , m_look(look)
{
    setText(text);
    setFont(uiFont(m_look.fontSize, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PrimaryButton::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 2 * m_look.padding.width(), fm.height() + 2 * m_look.padding.height());
}

qreal PrimaryButton::fillOpacity(bool enabled, bool pressed)
{
    if (!enabled)
        return 0.45;
    return pressed ? 0.8 : 1.0;
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only the fill fades with the state; the title below is painted in full white.
    painter.setBrush(m_look.fill.color(fillOpacity(isEnabled(), isDown())));
    painter.drawRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    if (hasFocus()) // also when the guide puts the focus here: Return presses it
        paintFocusRing(painter, QRectF(rect()), m_look.radius, FocusRingOn::fill);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

InkPrimaryButton::InkPrimaryButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent), m_animation(new QVariantAnimation(this))
{
    setText(text);
    setFont(uiFont(12.5, QFont::Bold));
    // Its whole title where the line has room; in a narrower one it gives way and the title ends in an
    // ellipsis.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Reached with Tab, never focused by a click: its ring then only shows for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    linkPointer(this);
    m_animation->setDuration(kHoverAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each step changes sizeHint, so the layout has to be told as well as the paint: without
    // updateGeometry the arrow would take its room from the title.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_arrow = v.toReal();
        updateGeometry();
        update();
    });
}

QSize InkPrimaryButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int arrow = m_arrow > 0 ? qRound((kArrowSize + kArrowGap) * m_arrow) : 0;
    // The 30 covers the 14 points that paintEvent insets at each end, and 2 to spare. Halfway
    // through the animation the arrow adds qRound(7.5), which is 8.
    return QSize(fm.horizontalAdvance(text()) + 30 + arrow, fm.height() + 14);
}

QSize InkPrimaryButton::minimumSizeHint() const
{
    // A title of up to about thirty characters stays whole, so rows and tile rows make room for it; a
    // longer one (outside text) gives way and is cut.
    const QSize ideal = sizeHint();
    // With an average character of 7 points the cap is 240: a button ideally 180 wide may not
    // shrink at all, one ideally 300 wide may shrink to 240.
    return QSize(std::min(ideal.width(), QFontMetrics(font()).averageCharWidth() * 30 + 30), ideal.height());
}

void InkPrimaryButton::setLit(bool lit)
{
    m_lit = lit;
    update();
}

void InkPrimaryButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    animateArrow(true);
}

void InkPrimaryButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    animateArrow(false);
}

void InkPrimaryButton::animateArrow(bool shown)
{
    // Starts from the progress reached so far, so a pointer that leaves at 0.6 runs the arrow from
    // 0.6 back to 0 without a jump.
    m_animation->stop();
    m_animation->setStartValue(m_arrow);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

void InkPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.85);
    const QRectF capsule(rect());
    paintCapsule(painter, capsule, BrandColor::yellow.color());
    // Alpha 38 of 255 is about 0.15. It goes on before the title, which is therefore not veiled.
    if (m_lit)
        paintCapsule(painter, capsule, QColor(255, 255, 255, 38));
    const QColor ink = BrandColor::ink.color();
    const QRectF content = capsule.adjusted(14, 0, -14, 0);
    painter.setPen(ink);
    drawLineText(painter, content.adjusted(0, 0, -(kArrowSize + kArrowGap) * m_arrow, 0), Qt::AlignLeft | Qt::AlignVCenter, text(), font());
    if (m_arrow > 0) {
        // At progress 0.5 the arrow is half opaque and 2 points left of its final place; with
        // reduce motion it stays in place and only fades.
        const qreal slide = reduceMotion() ? 0.0 : -4.0 * (1.0 - m_arrow);
        QColor arrowColour = ink;
        arrowColour.setAlphaF(float(m_arrow));
        const QRectF arrowRect(content.right() - kArrowSize + slide, content.top(), kArrowSize, content.height());
        drawSymbol(painter, QStringLiteral("arrow.right"), arrowRect, kArrowSize + 2, arrowColour);
    }
    if (showsFocusRing(this)) {
        // Undoes the pressed opacity, so that the ring is as strong on a held button.
        painter.setOpacity(1);
        paintFocusRing(painter, capsule, capsule.height() / 2);
    }
}

RDLink::RDLink(const QString &title, QWidget *parent) : QAbstractButton(parent)
{
    setText(title);
    setFont(uiFont(12.5, QFont::DemiBold));
    linkPointer(this);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RDLink::sizeHint() const
{
    const QFontMetrics fm(font());
    // No padding: the text starts at the link's left edge, and the 2 spare points fall at its
    // right.
    return QSize(fm.horizontalAdvance(text()) + 2, fm.height());
}

void RDLink::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(RDColor::accent.color(isDown() ? 0.7 : 1.0));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 4);
}

DoThisButton::DoThisButton(const QString &title, QWidget *parent) : QWidget(parent), m_button(new InkPrimaryButton(title, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button);
    // The stretch takes the rest of the row, which keeps the capsule at the left at its ideal
    // width.
    row->addStretch(1);
    connect(m_button, &QAbstractButton::clicked, this, &DoThisButton::clicked);
}

void DoThisButton::setTitle(const QString &title)
{
    m_button->setText(title);
}

} // namespace velmora
