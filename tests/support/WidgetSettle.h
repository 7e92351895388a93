#pragma once

#include "store/LoadingState.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace velmora::test {

namespace detail {

// Counts what tells that the widgets are still being laid out: a layout asked for, a widget resized or
// moved.
class LayoutActivity final : public QObject
{
public:
    LayoutActivity() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutActivity() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(LayoutActivity)

    int seen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Resize:
        case QEvent::Move:
            if (watched->isWidgetType())
                ++seen;
            break;
        default:
            break;
        }
        return false;
    }
};

// An animation that ends by itself (a fold, a fade, a spring) and has not yet: a busy bar's runs forever.
inline bool animating(const QWidget *root)
{
    const QList<QAbstractAnimation *> animations = root->findChildren<QAbstractAnimation *>();
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *animation) {
        return animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0;
    });
}

} // namespace detail

// Whether a part of `root` still waits for its answer: a page fed by the store rather than by a loader
// of its own shows that only by its loading state.
inline bool showsLoading(const QWidget *root)
{
    const QList<LoadingState *> states = root->findChildren<LoadingState *>();
    return std::any_of(states.cbegin(), states.cend(), [](const LoadingState *state) { return state->isVisible(); });
}

// Brings the widgets under `root` to rest, however slowly the machine runs: delivers the posted events
// (layout requests, nested layouts a turn after their parents, what answers and clicks queued, deferred
// deletes) turn after turn, and waits out every animation under the root that ends by itself, until a
// whole turn lays out, resizes and moves no widget. What a test reads afterwards is what the user would
// see once the window stood still. False when that did not come within `timeoutMs`.
inline bool settleWidgets(QWidget *root, int timeoutMs = 60000)
{
    const QPointer<QWidget> watched(root);
    detail::LayoutActivity activity;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!watched)
            return true;
        activity.seen = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!watched)
            return true;
        if (detail::animating(watched)) {
            // The animation's timer is what moves it on.
            QTest::qWait(10);
            continue;
        }
        if (activity.seen == 0)
            return true;
    }
    return false;
}

} // namespace velmora::test
