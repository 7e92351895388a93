#include "design/MotionCurve.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

namespace velmora {

namespace {

constexpr double kSpringSettled = 0.001;
constexpr double kSpringLongest = 10.0; // seconds; a spring too soft to settle sooner is cut here
// Qt's Bézier easing holds at most 10 pieces: its evaluator reserves room for 10 and writes past the
// end for more, without a check.
constexpr int kSpringSegments = 10;
constexpr std::size_t kSpringsKept = 32;

MotionCurve springMotionOf(double responseSeconds, double dampingFraction);

double springVelocity(double response, double damping, double seconds)
{
    constexpr double h = 1e-5;
    return (springPosition(response, damping, seconds + h) - springPosition(response, damping, std::max(0.0, seconds - h)))
        / (seconds + h - std::max(0.0, seconds - h));
}

double springSettleSeconds(double response, double damping)
{
    // The last millisecond at which the spring is still visibly away from its end.
    double last = 0;
    for (int ms = 0; ms <= int(kSpringLongest * 1000); ++ms) {
        const double t = ms / 1000.0;
        if (std::abs(1 - springPosition(response, damping, t)) > kSpringSettled)
            last = t;
    }
    return std::clamp(last + 0.001, 0.001, kSpringLongest);
}

} // namespace

MotionCurve easeOutMotion(int durationMs)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return {durationMs, curve};
}

MotionCurve easeInOutMotion(int durationMs)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return {durationMs, curve};
}

double springPosition(double responseSeconds, double dampingFraction, double seconds)
{
    if (!(responseSeconds > 0) || !std::isfinite(responseSeconds) || !(seconds > 0))
        return seconds > 0 ? 1.0 : 0.0;
    const double omega = 2 * std::numbers::pi / responseSeconds;
    const double zeta = std::isfinite(dampingFraction) ? std::max(dampingFraction, 0.0) : 1.0;
    const double t = seconds;
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

MotionCurve springMotion(double responseSeconds, double dampingFraction)
{
    // Finding where a spring settles samples every millisecond of its swing, which costs more than
    // building a page; the pages use a handful of springs, each worked out once.
    if (!std::isfinite(responseSeconds) || !std::isfinite(dampingFraction))
        return springMotionOf(responseSeconds, dampingFraction);
    static std::mutex lock;
    static std::map<std::pair<double, double>, MotionCurve> made;
    const std::pair key(responseSeconds, dampingFraction);
    const std::scoped_lock locked(lock);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    if (made.size() >= kSpringsKept)
        made.clear();
    return made.emplace(key, springMotionOf(responseSeconds, dampingFraction)).first->second;
}

namespace {

MotionCurve springMotionOf(double responseSeconds, double dampingFraction)
{
    const double total = springSettleSeconds(responseSeconds, dampingFraction);
    // The spring as cubic pieces matching its position and speed at each joint; QEasingCurve takes
    // only such a spline, not a curve with parameters of its own.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The pieces are shorter early on, where the spring bends most.
    const auto joint = [](int i) { return std::pow(double(i) / kSpringSegments, 1.5); };
    for (int i = 0; i < kSpringSegments; ++i) {
        const bool last = i + 1 == kSpringSegments;
        const double p0 = joint(i);
        const double p1 = last ? 1.0 : joint(i + 1);
        const double x0 = springPosition(responseSeconds, dampingFraction, p0 * total);
        const double x1 = last ? 1.0 : springPosition(responseSeconds, dampingFraction, p1 * total);
        const double v0 = springVelocity(responseSeconds, dampingFraction, p0 * total) * total;
        const double v1 = last ? 0.0 : springVelocity(responseSeconds, dampingFraction, p1 * total) * total;
        const double h = p1 - p0;
        curve.addCubicBezierSegment(QPointF(p0 + h / 3, x0 + v0 * h / 3), QPointF(p1 - h / 3, x1 - v1 * h / 3), QPointF(p1, x1));
    }
    return {int(std::lround(total * 1000)), curve};
}

} // namespace

} // namespace velmora
