#include "checks/RankChecker.h"

#include "checks/CheckRetry.h"
#include "checks/PlannedCheckRun.h"
#include "platform/Log.h"
#include "service/DayStrings.h"

#include <QTimeZone>

namespace velmora {

RankChecker::RankChecker(VelmoraAPI api, AppStoreSearch search, Limits limits, Progress progress, Sleeper &sleeper, const Clock &clock)
    : m_api(std::move(api))
    , m_search(std::move(search))
    , m_limits(limits)
    , m_progress(std::move(progress))
    , m_sleeper(sleeper)
    , m_clock(clock)
{
}

VelmoraResult<RankCheckOutcome> RankChecker::run(std::stop_token stop)
{
    PlannedRunSteps<RankWire> steps;
    steps.askPlan = [&] {
        // The local calendar day, worked out anew for every plan: a run across midnight asks with the new day.
        return m_api.ranksPlan<RanksPlan>(formatDay(m_clock.now(), QTimeZone::systemTimeZone()), stop);
    };
    // The country is only the service's label for the search: the store front alone goes to the store.
    steps.check = [&](const PlannedSearch &search) { return checkOne(search.query, search.storeFront, stop); };
    steps.upload = [&](const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped) {
        return upload(date, results, skipped, stop);
    };
    steps.progress = [this](qint64 number, qint64 total) {
        if (m_progress)
            m_progress(QStringLiteral("Checking ranks (%1 of %2)").arg(number).arg(total));
    };

    auto tally = runPlannedChecks(steps, { m_limits.uploadEvery, m_limits.maxRounds, m_limits.stopAfterRefusals }, m_sleeper, stop);
    if (!tally)
        return Unexpected(std::move(tally.error()));
    const RankCheckOutcome outcome { tally->read, tally->skipped, tally->saved, tally->throttled };
    qCInfo(lcRanks).noquote() << QStringLiteral("Rank checks: %1 searched, %2 skipped, %3 ranks saved")
                                         .arg(outcome.searched)
                                         .arg(outcome.skipped)
                                         .arg(outcome.ranksSaved);
    return outcome;
}

RankChecker::SearchResult RankChecker::checkOne(const QString &term, qint64 storeFront, std::stop_token stop)
{
    auto ids = withOneRetry([&] { return m_search.orderedIds(term, storeFront, stop); }, m_sleeper, m_limits.throttleWait, stop);
    if (ids)
        return std::move(*ids);
    // The rank checks have no wording of their own for an unreadable answer.
    return skipReason(ids.error(), unreachableReason());
}

VelmoraResult<qint64> RankChecker::upload(const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped,
                                          std::stop_token stop)
{
    auto answer = m_api.sendRanks<RanksResponse>(encodeRanksBody(date, results, skipped), stop);
    if (!answer)
        return Unexpected(std::move(answer.error()));
    return answer->ranks;
}

} // namespace velmora
