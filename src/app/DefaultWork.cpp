/*
 * Connects the job structs to the real sync engine and the App Store checkers. Each run builds its
 * clients and its engine or checker on the worker's stack from the job, so these objects carry
 * nothing over to the next run. AppState needs only the SyncWork and CheckWork interfaces.
 */
#include "app/AppStateRuns.h"

#include "appstoreconnect/AppleClient.h"
#include "checks/LookupChecker.h"
#include "checks/RankChecker.h"
#include "checks/SuggestionChecker.h"
#include "platform/Log.h"
#include "sync/SyncEngine.h"

namespace velmora {

namespace {

class EngineSyncWork final : public SyncWork
{
public:
    // The job's transport, sleeper and clock must be set: they are dereferenced here, and their
    // default is null.
    Expected<SyncOutcome, SyncFailure> run(const SyncJob &job, std::stop_token stop) override
    {
        AppleClientSettings settings = AppleClientSettings::forSync();
        settings.apiRoot = job.appleApiRoot;
        AppleClient apple(job.credentials, *job.transport, *job.sleeper, *job.clock, settings);
        SyncEngine::Limits limits; // 3,000,000 bytes, 40 items, 2,000,000-byte files, 40 rounds, 2/5/15 s
        SyncEngine engine(job.api, apple, job.vendor, job.today, limits, job.progress, *job.sleeper);
        return engine.run(stop);
    }
};

// Reduces a checker's result to what a check run asks about: the outcome is dropped, the error is
// moved through.
template<class Outcome>
Expected<Done, VelmoraFailure> stageResult(VelmoraResult<Outcome> result)
{
    if (!result)
        return Unexpected(std::move(result.error()));
    return Done {};
}

class CheckersWork final : public CheckWork
{
public:
    Expected<Done, VelmoraFailure> run(const CheckJob &job, std::stop_token stop) override
    {
        HttpTransport &transport = *job.transport;
        const QUrl searchBase = job.appStoreBase.value_or(AppStoreSearch::defaultBase());
        const QUrl suggestBase = job.appStoreBase.value_or(AppStoreSuggest::defaultBase());
        AppStoreLookup::Bases lookupBases;
        // An override takes the place of both lookup bases; without one they keep their own
        // defaults.
        if (job.appStoreBase)
            lookupBases = { *job.appStoreBase, *job.appStoreBase };
        switch (job.stage) {
        case CheckStage::Ranks: {
            RankChecker::Limits limits;
            // Ranks get 25 rounds where suggestions get 10; both share the upload step of 50, the
            // 60-second wait and the stop after 3 refusals.
            limits.uploadEvery = 50;
            limits.maxRounds = 25;
            limits.throttleWait = std::chrono::seconds(60);
            limits.stopAfterRefusals = 3;
            RankChecker checker(job.api, AppStoreSearch(transport, searchBase), limits, job.progress, *job.sleeper, *job.clock);
            return stageResult(checker.run(stop));
        }
        case CheckStage::Suggestions: {
            SuggestionChecker::Limits limits;
            limits.uploadEvery = 50;
            limits.maxRounds = 10;
            limits.throttleWait = std::chrono::seconds(60);
            limits.stopAfterRefusals = 3;
            SuggestionChecker checker(job.api, AppStoreSuggest(transport, suggestBase), limits, job.progress, *job.sleeper);
            return stageResult(checker.run(stop));
        }
        case CheckStage::Lookups:
            // Lookups leave the switch for the code below, which also gives the function a return
            // on its last path.
            break;
        }
        LookupChecker::Limits limits;
        limits.uploadEvery = 25;
        limits.maxBodyBytes = 3'000'000;
        limits.throttleWait = std::chrono::seconds(60);
        limits.stopAfterRefusals = 3;
        LookupChecker checker(job.api, AppStoreLookup(transport, lookupBases), AppStoreSuggest(transport, suggestBase), limits, job.progress, *job.sleeper);
        return stageResult(checker.run(stop));
    }
};

} // namespace

std::shared_ptr<SyncWork> defaultSyncWork()
{
    return std::make_shared<EngineSyncWork>();
}

std::shared_ptr<CheckWork> defaultCheckWork()
{
    return std::make_shared<CheckersWork>();
}

} // namespace velmora
