#pragma once

#include "appstoreconnect/AppleCredentials.h"
#include "service/VelmoraAPI.h"
#include "sync/SyncError.h"
#include "sync/SyncOutcome.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace velmora {

class Clock;
class HttpTransport;
class Sleeper;

// What one sync run is given. Built on the main thread, used on the worker thread.
struct SyncJob
{
    VelmoraAPI api;
    AppleCredentials credentials;
    std::optional<QString> vendor;
    QString today; // "yyyy-MM-dd" in Los Angeles
    std::function<void(QString)> progress; // callable from the worker thread
    HttpTransport *transport = nullptr;
    Sleeper *sleeper = nullptr;
    const Clock *clock = nullptr;
    QUrl appleApiRoot;
};

// Runs one whole sync on the calling (worker) thread.
class SyncWork
{
public:
    virtual ~SyncWork() = default;
    virtual Expected<SyncOutcome, SyncFailure> run(const SyncJob &job, std::stop_token stop) = 0;
};

enum class CheckStage { Ranks, Suggestions, Lookups };

struct CheckJob
{
    CheckStage stage = CheckStage::Ranks;
    VelmoraAPI api;
    std::function<void(QString)> progress; // callable from the worker thread
    HttpTransport *transport = nullptr;
    Sleeper *sleeper = nullptr;
    const Clock *clock = nullptr;
    std::optional<QUrl> appStoreBase; // none: the App Store's own hosts
};

// Runs one stage of a check run on the calling (worker) thread. The stage's own outcome is not kept;
// only how it failed matters to the run.
class CheckWork
{
public:
    virtual ~CheckWork() = default;
    virtual Expected<Done, VelmoraFailure> run(const CheckJob &job, std::stop_token stop) = 0;
};

// The sync engine and the App Store checkers with the limits the application runs them with.
std::shared_ptr<SyncWork> defaultSyncWork();
std::shared_ptr<CheckWork> defaultCheckWork();

} // namespace velmora
