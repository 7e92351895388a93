#pragma once

#include "checks/AppStoreFailure.h"
#include "checks/AppStoreLookup.h"
#include "checks/AppStoreSuggest.h"
#include "checks/LookupRecords.h"
#include "platform/Sleeper.h"
#include "service/VelmoraAPI.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace velmora {

struct LookupOutcome
{
    qint64 apps = 0;
    qint64 rivals = 0;
    qint64 ratings = 0;
    qint64 demand = 0;
    qint64 skipped = 0;
    bool throttled = false;

    friend bool operator==(const LookupOutcome &, const LookupOutcome &) = default;
};

// The lookups job: one plan from the service, then app details, rivals, ratings per country and search
// demand read from the public App Store, uploaded in bodies of at most 25 reads or about 3 MB. Store
// failures never end the job; three counted reads failing in a row stop the reading. Made for one run
// on a worker thread.
class LookupChecker final
{
public:
    struct Limits
    {
        int uploadEvery = 25; // reads per upload
        qint64 maxBodyBytes = 3'000'000; // an encoded body this long is sent at once
        std::chrono::milliseconds throttleWait { std::chrono::seconds(60) };
        int stopAfterRefusals = 3;
    };
    using Progress = std::function<void(QString)>;
    static constexpr std::chrono::milliseconds kStartPace { 1500 };
    static constexpr int kReviewsPerFullPage = 50;
    static constexpr int kMaxReviewPages = 10;

    LookupChecker(VelmoraAPI api, AppStoreLookup apple, AppStoreSuggest suggest, Limits limits, Progress progress, Sleeper &sleeper);

    // Fails with the plan request's or an upload's error, or cancellation.
    VelmoraResult<LookupOutcome> run(std::stop_token stop = {});

private:
    enum class ReadKind { Counted, Optional };

    template<class T>
    using Read = VelmoraResult<std::optional<T>>;

    template<class X>
    struct ValueOf;
    template<class T, class E>
    struct ValueOf<Expected<T, E>>
    {
        using type = T;
    };

    // One App Store read with pacing and the single retry; empty when the read failed for good.
    template<class Send>
    auto storeRead(ReadKind kind, Send &&send, std::stop_token stop) -> Read<typename ValueOf<decltype(send())>::type>;

    Read<AppUpload> readApp(const PlannedApp &app, std::stop_token stop);
    Read<DemandUpload> probeDemand(const PlannedDemand &demand, std::stop_token stop);
    VelmoraResult<Done> flushIfDue(std::stop_token stop);
    VelmoraResult<Done> sendPending(std::stop_token stop);
    VelmoraResult<Done> upload(const LookupsBody &body, std::stop_token stop);

    VelmoraAPI m_api;
    AppStoreLookup m_apple;
    AppStoreSuggest m_suggest;
    Limits m_limits;
    Progress m_progress;
    Sleeper &m_sleeper;

    LookupsBody m_body;
    LookupOutcome m_outcome;
    int m_refusedInARow = 0;
    std::chrono::milliseconds m_pace { kStartPace };
    qint64 m_requests = 0;
};

} // namespace velmora
