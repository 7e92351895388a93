#pragma once
// Waiting in tests and benchmarks for work whose answers come back through the event loop, as they do in
// the application. Every wait has a limit, so a lost answer fails a test instead of hanging it.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>

namespace velmora::test {

// Runs the event loop until the future is done or `ms` have passed; true when it is done.
template<class T>
bool waitFor(const QFuture<T> &future, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!future.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return future.isFinished();
}

// Runs the event loop for `ms`.
inline void spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace velmora::test
