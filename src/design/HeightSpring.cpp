#include "design/HeightSpring.h"

#include "design/Motion.h"

#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

QString heightSpringName()
{
    return QStringLiteral("heightSpring");
}

int heightSpringGoal(const QWidget *widget)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : widget->sizeHint().height();
}

} // namespace

double springProgress(double seconds, double response, double damping)
{
    if (seconds <= 0.0)
        return 0.0;
    if (response <= 0.0)
        return 1.0;
    const double w0 = 2.0 * std::numbers::pi / response;
    const double zeta = std::max(0.0, damping);
    if (zeta < 1.0) {
        const double wd = w0 * std::sqrt(1.0 - zeta * zeta);
        return 1.0
            - std::exp(-zeta * w0 * seconds)
            * (std::cos(wd * seconds) + zeta * w0 / wd * std::sin(wd * seconds));
    }
    if (zeta == 1.0)
        return 1.0 - std::exp(-w0 * seconds) * (1.0 + w0 * seconds);
    const double root = std::sqrt(zeta * zeta - 1.0);
    const double r1 = -w0 * (zeta - root);
    const double r2 = -w0 * (zeta + root);
    return 1.0 - (r2 * std::exp(r1 * seconds) - r1 * std::exp(r2 * seconds)) / (r2 - r1);
}

int springSettleMs(double response, double damping)
{
    if (response <= 0.0)
        return 0;
    const double w0 = 2.0 * std::numbers::pi / response;
    const double zeta = std::max(0.05, damping);
    // The slowest decay sets the pace: ζω₀ below critical damping, the slower real root above it. Well
    // past that pace the spring is surely settled; walk back from there to its last millisecond outside.
    const double rate = zeta <= 1.0 ? zeta * w0 : w0 * (zeta - std::sqrt(zeta * zeta - 1.0));
    const int horizon = int(std::ceil(std::log(1e6) / rate * 1000.0));
    int ms = horizon;
    while (ms > 0 && std::abs(springProgress((ms - 1) / 1000.0, response, damping) - 1.0) < 0.001)
        --ms;
    return ms;
}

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
    const int duration = springSettleMs(response, damping);
    if (!widget->isVisible() || reduceMotion() || duration <= 0) {
        release();
        return;
    }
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
                         const double t = springProgress(elapsed.toDouble() / 1000.0, response, damping);
                         widget->setFixedHeight(std::max(0, int(std::lround(fromHeight + (goal - fromHeight) * t))));
                     });
    QObject::connect(spring, &QVariantAnimation::finished, widget, [widget, spring, release] {
        release();
        spring->deleteLater();
    });
    spring->start();
}

} // namespace velmora
