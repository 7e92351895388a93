/*
 * Moves a widget's shown height to what its content asks for by sampling a spring on each
 * animation tick. The goal is measured once at the start, so content that changes during the run
 * needs another call. A running spring is found as a named direct child and replaced.
 */
#include "design/HeightSpring.h"

#include "design/Motion.h"
#include "design/MotionCurve.h"

#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

QString heightSpringName()
{
    return QStringLiteral("heightSpring");
}

// Content whose height depends on its width, such as wrapped text, is measured at the widget's
// present width.
int heightSpringGoal(const QWidget *widget)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : widget->sizeHint().height();
}

} // namespace

void springHeightFrom(QWidget *widget, int fromHeight, double response, double damping)
{
    if (!widget)
        return;
    if (QObject *running = widget->findChild<QVariantAnimation *>(heightSpringName(), Qt::FindDirectChildrenOnly)) {
        fromHeight = widget->height();
        delete running;
    }
    const auto release = [widget] {
        widget->setMinimumHeight(0);
        widget->setMaximumHeight(QWIDGETSIZE_MAX);
    };
    const int duration = springMotion(response, damping).durationMs;
    if (!widget->isVisible() || reduceMotion() || duration <= 0) {
        release();
        return;
    }
    // Must come before the equal-height return, or a widget whose spring was just deleted would
    // stay fixed at its last height.
    release();
    const int goal = heightSpringGoal(widget);
    if (goal == fromHeight)
        return;
    widget->setFixedHeight(fromHeight);
    auto *spring = new QVariantAnimation(widget);
    spring->setObjectName(heightSpringName());
    spring->setDuration(duration);
    spring->setStartValue(0.0);
    spring->setEndValue(double(duration));
    QObject::connect(spring, &QVariantAnimation::valueChanged, widget,
                     [widget, fromHeight, goal, response, damping](const QVariant &elapsed) {
                         // The animation value is elapsed milliseconds, turned into seconds here.
                         // From 100 to 200, a position of 0.5 shows 150 and an overshoot to 1.05
                         // shows 205.
                         const double t = springPosition(response, damping, elapsed.toDouble() / 1000.0);
                         widget->setFixedHeight(std::max(0, int(std::lround(fromHeight + (goal - fromHeight) * t))));
                     });
    QObject::connect(spring, &QVariantAnimation::finished, widget, [widget, spring, release] {
        release();
        spring->deleteLater();
    });
    spring->start();
}

} // namespace velmora
