#pragma once

// The worker-thread helper of AppState, shared by the files that implement its operations.

#include "app/AppState.h"

#include <QMetaObject>
#include <QPromise>

#include <type_traits>

namespace velmora {

struct AppState::SyncRun
{
    quint64 id = 0;
    std::stop_source stop;
};

struct AppState::CheckRun
{
    quint64 id = 0;
    std::stop_source stop;
    VelmoraAPI api;
    std::function<void()> done;
};

struct AppState::KeyJob
{
    std::stop_source stop;
    std::shared_ptr<QPromise<std::optional<QString>>> promise;
    KeyStep begin;
};

template<class Work, class Then>
void AppState::onWorker(std::stop_token stop, Work work, Then then)
{
    using Result = std::invoke_result_t<Work &, std::stop_token>;
    const quint64 id = m_nextWorker++;
    // The worker touches nothing of this object but the queued call; the destructor stops and joins
    // every worker before the object goes away, so the call never outlives it.
    m_workers.emplace(id, std::jthread([this, id, stop, work = std::move(work), then = std::move(then)]() mutable {
        auto result = std::make_shared<Result>(work(stop));
        QMetaObject::invokeMethod(
            this,
            [this, id, result, then]() mutable {
                reapWorker(id);
                then(std::move(*result));
            },
            Qt::QueuedConnection);
    }));
}

} // namespace velmora
