#pragma once

#include "design/MotionCurve.h"

#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace velmora {

// A number a widget draws that glides to each new target along a motion. Only the drawing follows
// the glide: whatever the number stands for has changed already. While the widget is hidden (or
// motion is reduced) a new target is taken at once. A new target during a glide starts from where
// the glide is, so the last target is always where it ends.
class AnimatedValue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimatedValue)

public:
    // The owner is repainted at each step.
    AnimatedValue(QWidget *owner, MotionCurve motion, double initial = 0);

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isRunning() const;

    void setTarget(double target);
    // Takes the value at once, ending any glide.
    void jumpTo(double value);

signals:
    void valueChanged(double value);
    void finished();

private:
    void show(double value);

    QPointer<QWidget> m_owner;
    MotionCurve m_motion;
    double m_value;
    double m_target;
    QVariantAnimation *m_animation;
};

} // namespace velmora
