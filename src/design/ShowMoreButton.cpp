/*
 * Toggles a long list between a cut-short and a full view, and works out how many entries each
 * view has. The checked flag drives the button: a change of it emits toggled, which runs showState
 * to swap the label and turn the chevron. While the animation runs, each of its steps writes
 * m_turn and asks for a repaint. The size hint and the painting add up the same text, gap and
 * chevron widths, so a change to one belongs in the other too.
 */
#include "design/ShowMoreButton.h"

#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/Motion.h"
#include "design/Palette.h"
#include "design/Symbols.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>

namespace velmora {

namespace {
constexpr qreal kShowMoreChevron = 12;
constexpr qreal kShowMoreGap = 4;
// Close to a spring of half a second with a little damping; the list itself moves with the caller.
constexpr int kShowMoreTurnMs = 450;
} // namespace

QString showMoreText(bool showAll, qint64 total)
{
    return showAll ? QStringLiteral("Show fewer") : QStringLiteral("Show all ") + QString::number(total);
}

qint64 shownEntryCount(qint64 total, qint64 limit, bool showAll)
{
    // Negative totals and limits count as 0. With a limit of 8, a total of 30 gives 8 and a total
    // of 5 gives 5.
    const qint64 all = std::max<qint64>(0, total);
    return showAll ? all : std::min(all, std::max<qint64>(0, limit));
}

bool needsShowMore(qint64 total, qint64 limit)
{
    // Strictly more: 8 entries under a limit of 8 are all shown already, so there is nothing to
    // toggle.
    return total > std::max<qint64>(0, limit);
}

ShowMoreButton::ShowMoreButton(qint64 total, QWidget *parent)
    : QAbstractButton(parent), m_total(total), m_animation(new QVariantAnimation(this))
{
    setCheckable(true);
    setFont(uiFont(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached with Tab, never focused by a click: its ring then only shows for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    linkPointer(this);
    setText(showMoreText(false, m_total));
    m_animation->setDuration(kShowMoreTurnMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turn = value.toReal();
        update();
    });
    // Bound to toggled, not clicked, so setChecked() from the caller updates the label and chevron
    // as well.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { showState(on); });
}

void ShowMoreButton::setTotal(qint64 total)
{
    m_total = total;
    setText(showMoreText(isChecked(), m_total));
    updateGeometry();
}

void ShowMoreButton::showState(bool showAll)
{
    setText(showMoreText(showAll, m_total));
    updateGeometry();
    const qreal target = showAll ? 180 : 0;
    // A flip in mid-turn goes on from the angle on screen: collapsing at 120 degrees turns back
    // from 120, not from 180.
    m_animation->stop();
    if (reduceMotion() || !isVisible()) {
        m_turn = target;
        update();
        return;
    }
    m_animation->setStartValue(m_turn);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize ShowMoreButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    const qreal width = fm.horizontalAdvance(text()) + kShowMoreGap + kShowMoreChevron;
    return QSize(qCeil(width), qCeil(std::max(fm.height(), kShowMoreChevron)) + 8);
}

void ShowMoreButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = RDColor::secondary.color();
    const QFontMetricsF fm(font());
    const qreal textWidth = fm.horizontalAdvance(text());
    // Text, gap and chevron are centred as one block: in a width of 300, a text of 84 makes a
    // block of 100 that starts at 100.
    const qreal left = (width() - (textWidth + kShowMoreGap + kShowMoreChevron)) / 2;
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(QRectF(left, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());

    const QRectF chevron(left + textWidth + kShowMoreGap, (height() - kShowMoreChevron) / 2, kShowMoreChevron,
                         kShowMoreChevron);
    if (showsFocusRing(this)) {
        // Around the text and chevron only: the button itself is as wide as its column.
        const QRectF content(left, 0, chevron.right() - left, height());
        // The ring reaches 8 past the content on both sides, but is cut to the button, since
        // nothing outside the widget gets painted.
        paintFocusRing(painter, content.adjusted(-8, 0, 8, 0).intersected(QRectF(rect())), 7);
    }
    // The origin moves to the chevron's centre, so the rotation spins it in place; the symbol's
    // rectangle is shifted back to lie around that origin.
    painter.translate(chevron.center());
    painter.rotate(m_turn);
    drawSymbol(painter, QStringLiteral("chevron.down"), chevron.translated(-chevron.center()), kShowMoreChevron, colour);
}

} // namespace velmora
