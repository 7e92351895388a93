#include "checks/RankChecker.h"

#include "checks/CheckRetry.h"
#include "platform/Log.h"
#include "service/DayStrings.h"

#include <QSet>
#include <QTimeZone>

namespace velmora {

namespace {

QString searchKey(const QString &term, const QString &country)
{
    return term.toLower() + QLatin1Char('|') + country.toLower();
}

void logSummary(const RankCheckOutcome &outcome)
{
    qCInfo(lcRanks).noquote() << QStringLiteral("Rank checks: %1 searched, %2 skipped, %3 ranks saved")
                                         .arg(outcome.searched)
                                         .arg(outcome.skipped)
                                         .arg(outcome.ranksSaved);
}

} // namespace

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
    RankCheckOutcome outcome;
    QSet<QString> seen;
    int refusedInARow = 0;
    int plansWorked = 0;
    if (stop.stop_requested())
        return Unexpected(VelmoraFailure::cancelled());

    while (true) {
        // The local calendar day, worked out anew for every plan: a run across midnight asks with the new day.
        const QString day = formatDay(m_clock.now(), QTimeZone::systemTimeZone());
        auto plan = m_api.ranksPlan<RanksPlan>(day, stop);
        if (!plan)
            return Unexpected(std::move(plan.error()));

        QList<PlannedSearch> fresh;
        for (const PlannedSearch &search : plan->searches) {
            if (!seen.contains(searchKey(search.term, search.country)))
                fresh.append(search);
        }
        if (fresh.isEmpty()) {
            logSummary(outcome);
            return outcome;
        }

        const qint64 total = outcome.searched + outcome.skipped + fresh.size() + plan->remaining;
        const std::chrono::milliseconds pace(std::max<qint64>(0, plan->paceMs));
        QList<SearchResultUpload> results;
        QList<SkippedSearch> skipped;
        for (const PlannedSearch &search : fresh) {
            if (stop.stop_requested())
                return Unexpected(VelmoraFailure::cancelled());
            seen.insert(searchKey(search.term, search.country));
            const qint64 done = outcome.searched + outcome.skipped;
            if (m_progress)
                m_progress(QStringLiteral("Checking ranks (%1 of %2)").arg(done + 1).arg(total));
            if (done > 0 && !m_sleeper.sleepFor(pace, stop))
                return Unexpected(VelmoraFailure::cancelled());

            const SearchResult result = checkOne(search.term, search.storeFront, stop);
            if (const auto *ids = std::get_if<QList<qint64>>(&result)) {
                ++outcome.searched;
                results.append({ search.term, search.country, *ids });
                refusedInARow = 0;
            } else {
                ++outcome.skipped;
                skipped.append({ search.term, search.country, std::get<QString>(result) });
                ++refusedInARow;
            }
            if (results.size() + skipped.size() >= m_limits.uploadEvery) {
                auto saved = upload(plan->date, results, skipped, stop);
                if (!saved)
                    return Unexpected(std::move(saved.error()));
                outcome.ranksSaved += *saved;
            }
            if (refusedInARow >= m_limits.stopAfterRefusals) {
                outcome.throttled = true;
                break;
            }
        }
        if (!results.isEmpty() || !skipped.isEmpty()) {
            auto saved = upload(plan->date, results, skipped, stop);
            if (!saved)
                return Unexpected(std::move(saved.error()));
            outcome.ranksSaved += *saved;
        }
        if (outcome.throttled) {
            logSummary(outcome);
            return outcome;
        }
        if (++plansWorked >= m_limits.maxRounds) {
            logSummary(outcome);
            return outcome;
        }
        if (stop.stop_requested())
            return Unexpected(VelmoraFailure::cancelled());
    }
}

RankChecker::SearchResult RankChecker::checkOne(const QString &term, qint64 storeFront, std::stop_token stop)
{
    auto ids = withOneRetry([&] { return m_search.orderedIds(term, storeFront, stop); }, m_sleeper, m_limits.throttleWait, stop);
    if (ids)
        return std::move(*ids);
    // The rank checks have no wording of their own for an unreadable answer.
    return skipReason(ids.error(), unreachableReason());
}

VelmoraResult<qint64> RankChecker::upload(const QString &date, QList<SearchResultUpload> &results, QList<SkippedSearch> &skipped, std::stop_token stop)
{
    const QByteArray body = encodeRanksBody(date, results, skipped);
    results.clear();
    skipped.clear();
    auto answer = m_api.sendRanks<RanksResponse>(body, stop);
    if (!answer)
        return Unexpected(std::move(answer.error()));
    return answer->ranks;
}

} // namespace velmora
