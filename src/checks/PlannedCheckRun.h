#pragma once

#include "checks/PlanPace.h"
#include "checks/PlannedQuery.h"
#include "platform/Saturating.h"
#include "platform/Sleeper.h"
#include "service/VelmoraAPI.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stop_token>
#include <variant>

namespace velmora {

// What one run of planned checks did: queries read, queries given up, the service's count of what it
// kept, and whether the run ended on refusals in a row.
struct PlannedRunTally
{
    qint64 read = 0;
    qint64 skipped = 0;
    qint64 saved = 0;
    bool throttled = false;
};

struct PlannedRunLimits
{
    int uploadEvery = 50; // pending results plus skips that trigger an upload
    int maxRounds = 10; // most plans worked in one run
    int stopAfterRefusals = 3; // skipped queries in a row that end the run
};

// The checker's part in a run; everything else (pacing, batching, when to stop) is the run's.
template<class Wire>
struct PlannedRunSteps
{
    using Answer = std::variant<typename Wire::Found, QString>; // what the store gave, or why it was given up

    std::function<VelmoraResult<QueryPlan<Wire>>()> askPlan;
    std::function<Answer(const PlannedQuery<Wire> &)> check;
    // Sends one batch and answers the service's count of what it kept.
    std::function<VelmoraResult<qint64>(const QString &date, const QList<QueryResult<Wire>> &, const QList<SkippedQuery<Wire>> &)> upload;
    std::function<void(qint64 number, qint64 total)> progress;
};

// Works plan after plan: each query not yet met in this run is checked at the plan's pace (no wait
// before the run's first), results and skips go up in batches, and the run ends when a plan brings
// nothing new, after `maxRounds` plans, or once `stopAfterRefusals` queries in a row were given up,
// counted across plans. Fails with a service or decoding error, or cancellation (stop requested, or a
// pacing wait cut short); what was pending then is dropped.
template<class Wire>
VelmoraResult<PlannedRunTally> runPlannedChecks(const PlannedRunSteps<Wire> &steps, PlannedRunLimits limits, Sleeper &sleeper, std::stop_token stop)
{
    // The key is a QString: left to `auto`, the string builder would outlive the lower-cased texts it refers to.
    const auto key = [](const PlannedQuery<Wire> &query) -> QString { return query.query.toLower() + QLatin1Char('|') + query.country.toLower(); };
    PlannedRunTally tally;
    QSet<QString> seen;
    int refusedInARow = 0;
    int plansWorked = 0;
    if (stop.stop_requested())
        return Unexpected(VelmoraFailure::cancelled());

    while (true) {
        auto plan = steps.askPlan();
        if (!plan)
            return Unexpected(std::move(plan.error()));

        // Only queries met in earlier plans are left out: one listed twice in this plan is checked twice.
        QList<PlannedQuery<Wire>> fresh;
        for (const PlannedQuery<Wire> &query : plan->queries) {
            if (!seen.contains(key(query)))
                fresh.append(query);
        }
        if (fresh.isEmpty())
            return tally;

        // The service's counts are outside input: a remaining count near the 64-bit edge caps the total.
        const qint64 total = saturatedSum(tally.read + tally.skipped + fresh.size(), std::max<qint64>(0, plan->remaining));
        const std::chrono::milliseconds pace = planPace(plan->paceMs);
        QList<QueryResult<Wire>> results;
        QList<SkippedQuery<Wire>> skipped;
        const auto send = [&]() -> VelmoraResult<Done> {
            auto saved = steps.upload(plan->date, results, skipped);
            results.clear();
            skipped.clear();
            if (!saved)
                return Unexpected(std::move(saved.error()));
            tally.saved = saturatedSum(tally.saved, *saved);
            return Done {};
        };
        for (const PlannedQuery<Wire> &query : fresh) {
            if (stop.stop_requested())
                return Unexpected(VelmoraFailure::cancelled());
            seen.insert(key(query));
            const qint64 done = tally.read + tally.skipped;
            if (steps.progress)
                steps.progress(done + 1, total);
            if (done > 0 && !sleeper.sleepFor(pace, stop))
                return Unexpected(VelmoraFailure::cancelled());

            auto answer = steps.check(query);
            if (auto *found = std::get_if<typename Wire::Found>(&answer)) {
                ++tally.read;
                results.append({ query.query, query.country, std::move(*found) });
                refusedInARow = 0;
            } else {
                ++tally.skipped;
                skipped.append({ query.query, query.country, std::get<QString>(answer) });
                ++refusedInARow;
            }
            if (results.size() + skipped.size() >= limits.uploadEvery) {
                if (auto sent = send(); !sent)
                    return Unexpected(std::move(sent.error()));
            }
            if (refusedInARow >= limits.stopAfterRefusals) {
                tally.throttled = true;
                break;
            }
        }
        if (!results.isEmpty() || !skipped.isEmpty()) {
            if (auto sent = send(); !sent)
                return Unexpected(std::move(sent.error()));
        }
        if (tally.throttled || ++plansWorked >= limits.maxRounds)
            return tally;
        if (stop.stop_requested())
            return Unexpected(VelmoraFailure::cancelled());
    }
}

} // namespace velmora
