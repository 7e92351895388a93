/*
 * Shows a widget's change as its old picture fading away over its new state. Capture grabs the
 * visible part of the block; crossFadeFrom lays that pixmap over the block as a child widget,
 * whose animation lowers its opacity from 1 to 0 and then deletes it. The capture has to come
 * before the change and the layer after it, the order crossFadeChange keeps.
 */
#include "design/CrossFade.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace velmora {

namespace {

const char *const kCrossFadeLayerName = "crossFadeLayer";

class CrossFadeLayer final : public QWidget
{
public:
    CrossFadeLayer(QWidget *block, const QPixmap &before, QPoint at, const MotionCurve &motion)
        : QWidget(block), m_before(before), m_fade(new QVariantAnimation(this))
    {
        setObjectName(QLatin1String(kCrossFadeLayerName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The size is in logical pixels: a 200 by 100 grab at device pixel ratio 2 covers 100 by
        // 50.
        setGeometry(QRect(at, before.deviceIndependentSize().toSize()));
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(0.0);
        m_fade->setDuration(std::max(1, motion.durationMs));
        m_fade->setEasingCurve(motion.easing);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = std::clamp(value.toDouble(), 0.0, 1.0);
            update();
        });
        connect(m_fade, &QAbstractAnimation::finished, this, [this] {
            hide();
            deleteLater();
        });
        raise();
        show();
        m_fade->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(QPointF(0, 0), m_before);
    }

private:
    QPixmap m_before;
    double m_opacity = 1.0;
    QVariantAnimation *m_fade;
};

bool fades(const QWidget *block)
{
    return block && block->isVisible() && !reduceMotion() && block->width() > 0 && block->height() > 0;
}

// The part of `block` on screen: its rectangle clipped by every widget it sits in, up to its window.
QRect shownRect(const QWidget *block)
{
    QRect shown = block->rect();
    for (const QWidget *outer = block->parentWidget(); outer && !shown.isEmpty(); outer = outer->parentWidget()) {
        // The outer widget's rectangle is put in the block's coordinates before clipping. For a
        // block 1000 tall at y = -300 in a parent 400 tall, that rectangle starts at 300, leaving
        // rows 300 to 699.
        shown &= QRect(block->mapFrom(outer, QPoint(0, 0)), outer->size());
        if (outer->isWindow())
            break;
    }
    return shown;
}

} // namespace

CrossFadeShot crossFadeCapture(QWidget *block)
{
    if (!fades(block))
        return {};
    const QRect shown = shownRect(block);
    if (shown.isEmpty())
        return {};
    // A running fade is part of the look: grab paints it with the block.
    return { block->grab(shown), shown.topLeft() };
}

QWidget *crossFadeLayer(const QWidget *block)
{
    if (!block)
        return nullptr;
    for (QWidget *child : block->findChildren<QWidget *>(QLatin1String(kCrossFadeLayerName), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            return child;
    }
    return nullptr;
}

void crossFadeFrom(QWidget *block, const CrossFadeShot &before, const MotionCurve &motion)
{
    if (!block || before.isNull())
        return;
    // Hiding is what ends the loop: crossFadeLayer skips hidden layers, while deleteLater leaves
    // the old one a child until the event loop runs.
    while (QWidget *old = crossFadeLayer(block)) {
        old->hide();
        old->deleteLater();
    }
    new CrossFadeLayer(block, before.look, before.at, motion);
}

void crossFadeChange(QWidget *block, const MotionCurve &motion, const std::function<void()> &change)
{
    // Only what is on screen fades: the rest of the block shows its new look when it scrolls in.
    const CrossFadeShot before = crossFadeCapture(block);
    // change() may delete the block, so the guard is checked before a layer is made on it.
    const QPointer<QWidget> guard(block);
    change();
    if (guard)
        crossFadeFrom(guard, before, motion);
}

} // namespace velmora
