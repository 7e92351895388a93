#pragma once

#include "checks/AppStoreSearch.h"
#include "checks/RankRecords.h"
#include "platform/Clock.h"
#include "platform/Sleeper.h"
#include "service/VelmoraAPI.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <stop_token>
#include <variant>

namespace velmora {

struct RankCheckOutcome
{
    qint64 searched = 0;
    qint64 skipped = 0;
    qint64 ranksSaved = 0;
    bool throttled = false;

    friend bool operator==(const RankCheckOutcome &, const RankCheckOutcome &) = default;
};

// One run of rank checks: plan after plan from the service, each planned search run against the App
// Store at the plan's pace, results uploaded in batches. Made for one run on a worker thread.
class RankChecker final
{
public:
    struct Limits
    {
        int uploadEvery = 50; // pending results plus skips that trigger an upload
        int maxRounds = 25; // most plans worked in one run
        std::chrono::milliseconds throttleWait { std::chrono::seconds(60) }; // before retrying a refused search
        int stopAfterRefusals = 3; // skipped searches in a row that end the run
    };
    using Progress = std::function<void(QString)>;
    // The ordered ids of one search, or the reason it was given up.
    using SearchResult = std::variant<QList<qint64>, QString>;

    RankChecker(VelmoraAPI api, AppStoreSearch search, Limits limits, Progress progress, Sleeper &sleeper, const Clock &clock);

    // Fails with the service's error, a plan that does not decode, or cancellation (stop requested,
    // or a pacing wait cut short).
    VelmoraResult<RankCheckOutcome> run(std::stop_token stop = {});

    SearchResult checkOne(const QString &term, qint64 storeFront, std::stop_token stop);

private:
    VelmoraResult<qint64> upload(const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped,
                                 std::stop_token stop);

    VelmoraAPI m_api;
    AppStoreSearch m_search;
    Limits m_limits;
    Progress m_progress;
    Sleeper &m_sleeper;
    const Clock &m_clock;
};

} // namespace velmora
