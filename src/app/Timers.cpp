/*
 * Runs callbacks once after a delay, with a table that maps each pending id to its QTimer. Firing
 * and cancelling both take the id out of the table, so whichever comes second finds nothing to do.
 */
#include "app/Timers.h"

#include <QTimer>

namespace velmora {

QtTimers::QtTimers(QObject *parent) : QObject(parent) { }

QtTimers::~QtTimers() = default;

Timers::Id QtTimers::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const Id id = m_next++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(delay >= std::chrono::seconds(10) ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
    // QTimer takes int milliseconds; longer waits than ~24 days never occur here, but clamp anyway.
    timer->setInterval(int(std::min<qint64>(delay.count(), std::numeric_limits<int>::max())));
    connect(timer, &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        // The timer is still emitting its signal here, so it is deleted later rather than now. The
        // id goes first, so that the callback may start or cancel timers.
        if (QObject *done = m_timers.take(id))
            done->deleteLater();
        callback();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void QtTimers::cancel(Id id)
{
    if (QObject *timer = m_timers.take(id))
        delete timer;
}

} // namespace velmora
