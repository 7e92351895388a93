#include "checks/SuggestionChecker.h"

#include "checks/CheckRetry.h"
#include "platform/Log.h"

#include <QSet>

namespace velmora {

namespace {

QString prefixKey(const QString &prefix, const QString &country)
{
    return prefix.toLower() + QLatin1Char('|') + country.toLower();
}

void logSummary(const SuggestionCheckOutcome &outcome)
{
    qCInfo(lcSuggestions).noquote() << QStringLiteral("Suggestions: %1 read, %2 skipped, %3 saved").arg(outcome.read).arg(outcome.skipped).arg(outcome.saved);
}

} // namespace

SuggestionChecker::SuggestionChecker(VelmoraAPI api, AppStoreSuggest suggest, Limits limits, Progress progress, Sleeper &sleeper)
    : m_api(std::move(api)), m_suggest(std::move(suggest)), m_limits(limits), m_progress(std::move(progress)), m_sleeper(sleeper)
{
}

VelmoraResult<SuggestionCheckOutcome> SuggestionChecker::run(std::stop_token stop)
{
    SuggestionCheckOutcome outcome;
    QSet<QString> seen;
    int refusedInARow = 0;
    int plansWorked = 0;
    if (stop.stop_requested())
        return Unexpected(VelmoraFailure::cancelled());

    while (true) {
        auto plan = m_api.suggestionsPlan<SuggestionsPlan>(stop);
        if (!plan)
            return Unexpected(std::move(plan.error()));

        QList<PlannedPrefix> fresh;
        for (const PlannedPrefix &prefix : plan->prefixes) {
            if (!seen.contains(prefixKey(prefix.prefix, prefix.country)))
                fresh.append(prefix);
        }
        if (fresh.isEmpty()) {
            logSummary(outcome);
            return outcome;
        }

        const qint64 total = outcome.read + outcome.skipped + fresh.size() + plan->remaining;
        const std::chrono::milliseconds pace(std::max<qint64>(0, plan->paceMs));
        QList<SuggestionUpload> results;
        QList<SkippedPrefix> skipped;
        for (const PlannedPrefix &prefix : fresh) {
            if (stop.stop_requested())
                return Unexpected(VelmoraFailure::cancelled());
            seen.insert(prefixKey(prefix.prefix, prefix.country));
            const qint64 done = outcome.read + outcome.skipped;
            if (m_progress)
                m_progress(QStringLiteral("Checking search suggestions (%1 of %2)").arg(done + 1).arg(total));
            if (done > 0 && !m_sleeper.sleepFor(pace, stop))
                return Unexpected(VelmoraFailure::cancelled());

            const HintsResult result = fetchWithRetry(prefix.prefix, prefix.storeFront, stop);
            if (const auto *terms = std::get_if<QStringList>(&result)) {
                ++outcome.read;
                results.append({ prefix.prefix, prefix.country, *terms });
                refusedInARow = 0;
            } else {
                ++outcome.skipped;
                skipped.append({ prefix.prefix, prefix.country, std::get<QString>(result) });
                ++refusedInARow;
            }
            if (results.size() + skipped.size() >= m_limits.uploadEvery) {
                auto saved = upload(plan->date, results, skipped, stop);
                if (!saved)
                    return Unexpected(std::move(saved.error()));
                outcome.saved += *saved;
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
            outcome.saved += *saved;
        }
        if (outcome.throttled || ++plansWorked >= m_limits.maxRounds) {
            logSummary(outcome);
            return outcome;
        }
        if (stop.stop_requested())
            return Unexpected(VelmoraFailure::cancelled());
    }
}

SuggestionChecker::HintsResult SuggestionChecker::fetchWithRetry(const QString &prefix, qint64 storeFront, std::stop_token stop)
{
    auto terms = withOneRetry([&] { return m_suggest.hints(prefix, storeFront, stop); }, m_sleeper, m_limits.throttleWait, stop);
    if (terms)
        return std::move(*terms);
    return skipReason(terms.error(), QStringLiteral("couldn't read Apple's answer"));
}

VelmoraResult<qint64> SuggestionChecker::upload(const QString &date, QList<SuggestionUpload> &results, QList<SkippedPrefix> &skipped,
                                                std::stop_token stop)
{
    const QByteArray body = encodeSuggestionsBody(date, results, skipped);
    results.clear();
    skipped.clear();
    auto answer = m_api.sendSuggestions<SuggestionsResponse>(body, stop);
    if (!answer)
        return Unexpected(std::move(answer.error()));
    return answer->saved;
}

} // namespace velmora
