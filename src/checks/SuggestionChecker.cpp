/*
 * Runs the suggestion checks by handing four steps to runPlannedChecks: ask for a plan, read one
 * prefix's hints, upload a batch and report progress. The shared runner decides when each step is
 * called, while this class supplies the service calls, the store request with its retry and the
 * wording. The runner's tally becomes the outcome, and its error is passed on as it is.
 */
#include "checks/SuggestionChecker.h"

#include "checks/CheckRetry.h"
#include "checks/PlannedCheckRun.h"
#include "platform/Log.h"

namespace velmora {

SuggestionChecker::SuggestionChecker(VelmoraAPI api, AppStoreSuggest suggest, Limits limits, Progress progress, Sleeper &sleeper)
    : m_api(std::move(api)), m_suggest(std::move(suggest)), m_limits(limits), m_progress(std::move(progress)), m_sleeper(sleeper)
{
}

VelmoraResult<SuggestionCheckOutcome> SuggestionChecker::run(std::stop_token stop)
{
    // The steps capture the stop token and this object by reference, so they must not outlive this
    // call.
    PlannedRunSteps<SuggestionWire> steps;
    steps.askPlan = [&] { return m_api.suggestionsPlan<SuggestionsPlan>(stop); };
    steps.check = [&](const PlannedPrefix &prefix) { return fetchWithRetry(prefix.query, prefix.storeFront, stop); };
    steps.upload = [&](const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped) {
        return upload(date, results, skipped, stop);
    };
    steps.progress = [this](qint64 number, qint64 total) {
        // Calling an empty std::function throws, so a checker made without a progress callback
        // skips the report.
        if (m_progress)
            m_progress(QStringLiteral("Checking search suggestions (%1 of %2)").arg(number).arg(total));
    };

    auto tally = runPlannedChecks(steps, { m_limits.uploadEvery, m_limits.maxRounds, m_limits.stopAfterRefusals }, m_sleeper, stop);
    if (!tally)
        return Unexpected(std::move(tally.error()));
    const SuggestionCheckOutcome outcome { tally->read, tally->skipped, tally->saved, tally->throttled };
    qCInfo(lcSuggestions).noquote() << QStringLiteral("Suggestions: %1 read, %2 skipped, %3 saved").arg(outcome.read).arg(outcome.skipped).arg(outcome.saved);
    return outcome;
}

SuggestionChecker::HintsResult SuggestionChecker::fetchWithRetry(const QString &prefix, qint64 storeFront, std::stop_token stop)
{
    auto terms = withOneRetry([&] { return m_suggest.hints(prefix, storeFront, stop); }, m_sleeper, m_limits.throttleWait, stop);
    if (terms)
        return std::move(*terms);
    // A failure becomes text rather than an error, so a prefix that was given up can be recorded
    // as skipped with its reason.
    return skipReason(terms.error(), QStringLiteral("couldn't read Apple's answer"));
}

VelmoraResult<qint64> SuggestionChecker::upload(const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped,
                                                std::stop_token stop)
{
    auto answer = m_api.sendSuggestions<SuggestionsResponse>(encodeSuggestionsBody(date, results, skipped), stop);
    if (!answer)
        return Unexpected(std::move(answer.error()));
    // This is the service's own count of what it saved, not the number of results sent.
    return answer->saved;
}

} // namespace velmora
