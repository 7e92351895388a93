#pragma once

#include <QAbstractEventDispatcher>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <memory>

namespace velmora {

// A promise that several continuations can hold; a QFuture of Qt 6.4 takes only one continuation, so
// every caller gets a future of its own, made from one of these.
template<class T>
std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template<class T>
void fulfil(QPromise<T> &promise, T value)
{
    promise.addResult(std::move(value));
    promise.finish();
}

inline QFuture<void> readyFuture()
{
    return QtFuture::makeReadyFuture();
}

template<class T>
QFuture<T> readyFuture(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

// Runs fn with the future's result on context's thread, unless context is gone by then. Use it in
// place of future.then(context, fn) wherever the context may be destroyed before the future ends (a
// page or widget waiting for the store): Qt 6.4 asserts on a continuation whose context died.
//
// A future may end on a worker while context is being destroyed on its own thread, so the worker never
// touches context itself: it only reads the guard (an atomic weak reference) and posts to the event
// dispatcher of context's thread, which outlives it; the guard is checked again over there. A dropped
// continuation releases what fn holds, so promises held by fn end as cancelled instead of hanging.
//
// fn never runs inside this call: a future that has already ended (a ready one, or a pool task that
// beat us to it) is posted like one ending on a worker, so the caller sees the same order however fast
// the work was.
template<class T, class F>
void continueOn(QFuture<T> future, QObject *context, F fn)
{
    QPointer<QObject> guard(context);
    QThread *const home = context->thread();
    auto attaching = std::make_shared<std::atomic<bool>>(true);
    future.then(QtFuture::Launch::Sync, [guard, home, attaching, fn = std::move(fn)](QFuture<T> done) mutable {
        if (!guard || done.isCanceled())
            return;
        auto run = [guard, fn = std::move(fn), done]() mutable {
            if (!guard)
                return;
            if constexpr (std::is_void_v<T>)
                fn();
            else if (done.resultCount() > 0)
                fn(done.result());
        };
        if (home == QThread::currentThread() && !*attaching)
            run();
        else if (QObject *dispatcher = QAbstractEventDispatcher::instance(home))
            QMetaObject::invokeMethod(dispatcher, std::move(run), Qt::QueuedConnection);
    });
    *attaching = false;
}

} // namespace velmora
