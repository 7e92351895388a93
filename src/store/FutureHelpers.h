#pragma once

#include <QAbstractEventDispatcher>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThread>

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
// place of future.then(...) everywhere: Qt 6.4 asserts on a continuation whose context died, and a
// continuation attached while a worker finishes the future can run twice there (the attaching thread
// runs it because the future has just finished, and then stores it, so the worker runs the spent copy
// again).
//
// So nothing here attaches a Qt continuation: a future watcher, a child of context, hears the future end
// through the events Qt posts to it under the future's own lock. Destroying context destroys the
// watcher, and fn with what it holds, so promises held by fn end as cancelled instead of hanging; a
// cancelled future releases fn without running it. Called on another thread than context's, the
// watcher is made over there.
//
// fn never runs inside this call, nor inside the call that finishes the future: it runs from the event
// loop of context's thread, in the same order however fast the work was.
template<class T, class F>
void continueOn(QFuture<T> future, QObject *context, F fn)
{
    QThread *const home = context->thread();
    if (home != QThread::currentThread()) {
        QPointer<QObject> guard(context);
        if (QObject *dispatcher = QAbstractEventDispatcher::instance(home)) {
            QMetaObject::invokeMethod(
                dispatcher,
                [future = std::move(future), guard, fn = std::move(fn)]() mutable {
                    if (guard)
                        continueOn(std::move(future), guard.data(), std::move(fn));
                },
                Qt::QueuedConnection);
        }
        return;
    }
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, fn = std::move(fn)]() mutable {
        // fn may destroy context, and with it a child that is still delivering this signal.
        watcher->setParent(nullptr);
        watcher->deleteLater();
        F run = std::move(fn);
        const QFuture<T> done = watcher->future();
        if (done.isCanceled())
            return;
        if constexpr (std::is_void_v<T>)
            run();
        else if (done.resultCount() > 0)
            run(done.result());
    });
    watcher->setFuture(std::move(future));
}

} // namespace velmora
