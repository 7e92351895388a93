/*
 * Moves a number from its current value to a target with a QVariantAnimation and repaints the
 * owner widget on the way. setTarget either starts a glide or hands over to jumpTo. Both lead to
 * show, the one place that stores a new value, asks the owner to repaint and emits valueChanged.
 */
#include "design/AnimatedValue.h"

#include <QVariantAnimation>
#include <QWidget>

namespace velmora {

AnimatedValue::AnimatedValue(QWidget *owner, MotionCurve motion, double initial)
    : QObject(owner), m_owner(owner), m_motion(std::move(motion)), m_value(initial), m_target(initial),
      m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(m_motion.durationMs);
    m_animation->setEasingCurve(m_motion.easing);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Setting the start or end value can make Qt report a value while the animation is
        // stopped; only values of a running glide may be shown.
        if (m_animation->state() == QAbstractAnimation::Running)
            show(value.toDouble());
    });
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        // Lands on the exact target first, so a listener to finished() reads the final value.
        show(m_target);
        emit finished();
    });
}

bool AnimatedValue::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void AnimatedValue::setTarget(double target)
{
    // The same target during a glide passes this check and restarts the glide from the current
    // value with the full duration.
    if (target == m_target && !isRunning()) {
        show(target);
        return;
    }
    m_target = target;
    if (!m_owner || !m_owner->isVisible() || reduceMotion() || m_motion.durationMs <= 0) {
        jumpTo(target);
        return;
    }
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
}

void AnimatedValue::jumpTo(double value)
{
    const bool wasRunning = isRunning();
    m_animation->stop();
    m_target = value;
    show(value);
    // QAbstractAnimation::stop() does not emit finished() when a glide is cut short, so the end is
    // reported here.
    if (wasRunning)
        emit finished();
}

void AnimatedValue::show(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (m_owner)
        m_owner->update();
    emit valueChanged(value);
}

} // namespace velmora
