/*
 * Animates a widget's height by pinning it to a new fixed height on each tick. The running
 * animation is a named direct child of the widget, and looking for that child is how both
 * functions tell whether an ease is under way. Starting, skipping and finishing each reset the
 * height limits to 0 and QWIDGETSIZE_MAX, so limits a caller had set do not survive.
 */
#include "design/HeightEase.h"

#include "design/Motion.h"

#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace velmora {

namespace {

QString heightEaseName()
{
    return QStringLiteral("heightEase");
}

void releaseHeight(QWidget *widget)
{
    widget->setMinimumHeight(0);
    widget->setMaximumHeight(QWIDGETSIZE_MAX);
}

} // namespace

void easeHeight(QWidget *widget, int fromHeight, int toHeight, const MotionCurve &curve, std::function<void()> done)
{
    if (!widget)
        return;
    if (QObject *running = widget->findChild<QVariantAnimation *>(heightEaseName(), Qt::FindDirectChildrenOnly)) {
        fromHeight = widget->height();
        delete running;
    }
    releaseHeight(widget);
    if (!widget->isVisible() || reduceMotion() || curve.durationMs <= 0 || fromHeight == toHeight) {
        if (done)
            done();
        return;
    }
    widget->setFixedHeight(std::max(0, fromHeight));
    auto *ease = new QVariantAnimation(widget);
    ease->setObjectName(heightEaseName());
    ease->setDuration(curve.durationMs);
    ease->setEasingCurve(curve.easing);
    ease->setStartValue(double(fromHeight));
    ease->setEndValue(double(toHeight));
    QObject::connect(ease, &QVariantAnimation::valueChanged, widget, [widget](const QVariant &height) {
        // A curve may overshoot its end: easing from 40 to 0, a value of -3.2 rounds to -3 and is
        // held at 0.
        widget->setFixedHeight(std::max(0, int(std::lround(height.toDouble()))));
    });
    QObject::connect(ease, &QVariantAnimation::finished, widget, [widget, ease, done = std::move(done)] {
        // Released before `done` runs, so a new ease begun there keeps the height it fixes.
        releaseHeight(widget);
        ease->deleteLater();
        // Renamed so that a call from `done` does not find this finished one.
        ease->setObjectName(QString());
        if (done)
            done();
    });
    ease->start();
}

bool isEasingHeight(const QWidget *widget)
{
    return widget && widget->findChild<QVariantAnimation *>(heightEaseName(), Qt::FindDirectChildrenOnly);
}

} // namespace velmora
