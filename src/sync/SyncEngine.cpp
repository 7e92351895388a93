/*
 * Drives one sync from the plan to the outcome and turns failures of the service and of Apple into
 * a SyncFailure. run() first fills the state the rounds share (visible apps, access, report
 * requests, and a batcher sized for the envelope), so it must do that before syncRounds(). Each
 * step hands back Done or a failure, and the first failure ends the run. A requested stop takes
 * precedence when a failure is worded, because an interrupted request can look like a network
 * error.
 */
#include "sync/SyncEngine.h"

#include "platform/SystemInfo.h"
#include "sync/UploadEnvelope.h"

namespace velmora {

// The batcher starts with no envelope overhead, since the apps and access are unknown until the
// key check; run() replaces it. It reads m_limits, which is declared before it, because the
// parameter has already been moved from.
SyncEngine::SyncEngine(VelmoraAPI api, AppleClient &apple, std::optional<QString> vendor, QString today, Limits limits,
    Progress progress, Sleeper &sleeper)
    : m_api(std::move(api))
    , m_apple(apple)
    , m_vendor(std::move(vendor))
    , m_today(std::move(today))
    , m_limits(std::move(limits))
    , m_progress(std::move(progress))
    , m_sleeper(sleeper)
    , m_batcher(m_limits.maxBodyBytes, m_limits.maxItems, 0)
{
}

// Prefers the service's own text for an HTTP error; without one, a status of 503 gives "Velmora
// answered 503." BadResponse leaves the switch for the last sentence.
QString SyncEngine::serviceErrorMessage(const VelmoraError &error)
{
    switch (error.kind) {
    case VelmoraError::Kind::Http:
        if (!error.message.isEmpty())
            return error.message;
        return QStringLiteral("Velmora answered ") + QString::number(error.status) + QLatin1Char('.');
    case VelmoraError::Kind::Unreachable:
        return QStringLiteral("Couldn't reach Velmora. Check your internet connection.");
    case VelmoraError::Kind::Unauthorized:
        return QStringLiteral("Velmora signed this ") + machineNoun() + QStringLiteral(" out.");
    case VelmoraError::Kind::TooLarge:
        return QStringLiteral("Velmora turned down an upload as too big.");
    case VelmoraError::Kind::BadResponse:
        break;
    }
    return QStringLiteral("Velmora sent an answer this version doesn't understand.");
}

Expected<SyncOutcome, SyncFailure> SyncEngine::run(std::stop_token stop)
{
    if (m_ran)
        return Unexpected(SyncFailure::unexpected(QStringLiteral("This sync engine has already run.")));
    // Set before any work, so a run that failed can't be repeated either: the caches and the
    // fetched and blocked sets belong to a single run.
    m_ran = true;
    m_stop = std::move(stop);

    report(QStringLiteral("Getting the plan"));
    auto plan = m_api.ascPlan(m_stop);
    if (!plan)
        return Unexpected(fromService(plan.error()));

    report(QStringLiteral("Checking your key"));
    QList<qint64> planIds;
    for (const PlanApp &app : plan->apps)
        planIds.append(app.appStoreId);
    auto check = checkKey(m_apple, m_vendor, planIds, m_today, m_stop);
    if (!check) {
        // Comes before the error is examined, since a stop during the check can look like a
        // failure to reach Apple.
        if (const std::optional<SyncFailure> stop = stopped())
            return Unexpected(*stop);
        if (const auto *verdict = std::get_if<KeyCheckError>(&check.error())) {
            return Unexpected(SyncFailure(*verdict == KeyCheckError::AppleRejected ? SyncError::appleRejected()
                                                                                   : SyncError::cannotSeeApps()));
        }
        const AppleFailure &failure = std::get<AppleFailure>(check.error());
        if (const AppleError *error = appleErrorOf(failure)) {
            if (error->status == 401)
                return Unexpected(SyncFailure(SyncError::appleRejected()));
            return Unexpected(SyncFailure(
                SyncError::apple(QStringLiteral("Couldn't reach App Store Connect just now. Try again in a minute."))));
        }
        return Unexpected(fromApple(failure));
    }

    m_uploadApps = check->uploadApps();
    m_access = check->access;
    m_problems = check->problems;
    m_requestsByApp = check->requests;
    QSet<qint64> keyApps;
    for (const ASCApp &app : check->ascApps)
        keyApps.insert(app.id);
    // Keeps the plan's apps that the key can also see, in plan order and without duplicates: a
    // plan of 1, 2, 2, 3 with a key for 2 and 3 gives 2, 3.
    QSet<qint64> visible;
    for (const PlanApp &app : plan->apps) {
        if (keyApps.contains(app.appStoreId) && !visible.contains(app.appStoreId)) {
            visible.insert(app.appStoreId);
            m_visibleApps.append(app);
        }
    }
    // The envelope's size is now known and is passed on, so that batches leave room for it within
    // maxBodyBytes.
    m_batcher = UploadBatcher(m_limits.maxBodyBytes, m_limits.maxItems,
        UploadEnvelope::overhead(m_uploadApps, m_access, m_problems));

    SyncPlan current = std::move(*plan);
    int rounds = 0;
    if (auto done = syncRounds(current, rounds); !done)
        return Unexpected(done.error());

    report(QStringLiteral("Finishing up"));
    // Uses the dates of the plan syncRounds() left in `current`, which may be newer than the first
    // one.
    auto summary = finishSubscriptionSummary(current.subscriptionSummary.dates);
    if (!summary)
        return Unexpected(summary.error());
    QList<QByteArray> finalItems;
    if (*summary)
        finalItems.append(std::move(**summary));
    // Sent even when there is no summary and the list is empty, because this is the upload that
    // carries the finish flag.
    if (auto sent = sendItems(finalItems, true); !sent)
        return Unexpected(sent.error());

    SyncOutcome outcome;
    // Read after the rounds, as the analytics step may have lowered the access or added problems.
    outcome.access = m_access;
    outcome.problems = m_problems;
    for (const PlanApp &app : std::as_const(m_visibleApps)) {
        outcome.appNames.append(app.name);
        outcome.appIds.append(app.appStoreId);
    }
    outcome.localIssues = m_localIssues;
    outcome.saved = m_saved;
    outcome.itemsSent = m_itemsSent;
    outcome.requestsSent = m_requestsSent;
    outcome.rounds = rounds;
    return outcome;
}

// Runs rounds while the previous one produced items, each with the plan the last upload brought back
// (or the same plan again). Leaves in `current` the plan the finishing step works with.
SyncEngine::Step SyncEngine::syncRounds(SyncPlan &current, int &rounds)
{
    rounds = 0;
    // Reaching maxRounds is no error: the loop just ends and the finishing step follows.
    for (int round = 0; round < m_limits.maxRounds; ++round) {
        if (const std::optional<SyncFailure> stop = stopped())
            return Unexpected(*stop);
        m_produced = 0;
        m_latestPlan.reset();

        if (auto done = syncSalesReports(SalesReportKind::Sales, current.sales.dates); !done)
            return done;
        if (auto done = syncSalesReports(SalesReportKind::Subscriber, current.subscriber.dates); !done)
            return done;
        if (auto done = syncAnalytics(current); !done)
            return done;
        if (auto done = syncReviews(current); !done)
            return done;
        // Sends the partly filled batch before the round is judged, so that a plan brought back by
        // this upload can serve the next round.
        if (!m_batcher.isEmpty()) {
            if (auto done = sendItems(m_batcher.takeAll(), false); !done)
                return done;
        }

        // Counts the round that produces nothing as well: two productive rounds and an empty one
        // give 3.
        rounds = round + 1;
        if (m_produced == 0)
            break;
        // Without a new plan the same one runs again, and m_fetched keeps finished analytics
        // instances from being downloaded twice.
        if (m_latestPlan)
            current = std::move(*m_latestPlan);
        m_latestPlan.reset();
    }
    return Done {};
}

std::optional<SyncFailure> SyncEngine::stopped() const
{
    if (m_stop.stop_requested())
        return SyncFailure::cancelled();
    return std::nullopt;
}

const AppleError *SyncEngine::appleErrorToWord(const AppleFailure &failure) const
{
    return stopped() ? nullptr : appleErrorOf(failure);
}

// Only a lost sign-in and errors the service client can classify become a SyncError; anything else
// is passed on as a description.
SyncFailure SyncEngine::fromService(const VelmoraFailure &failure) const
{
    // A stop that interrupted a transfer can surface as a transport failure; it is still a stop.
    if (failure.isCancelled() || stopped())
        return SyncFailure::cancelled();
    if (const VelmoraError *error = failure.serviceError()) {
        if (error->kind == VelmoraError::Kind::Unauthorized)
            return SyncError::signedOut();
        return SyncError::server(serviceErrorMessage(*error));
    }
    return SyncFailure::unexpected(failure.describe());
}

// Doesn't word Apple's errors for the user: a failure that is no stop becomes an unexpected one
// with its description.
SyncFailure SyncEngine::fromApple(const AppleFailure &failure) const
{
    if (isCancelled(failure) || stopped())
        return SyncFailure::cancelled();
    return SyncFailure::unexpected(describeFailure(failure));
}

void SyncEngine::report(const QString &text) const
{
    // Calling an empty std::function would throw, so a missing callback is allowed here.
    if (m_progress)
        m_progress(text);
}

// Rounds can meet the same trouble repeatedly; the user gets each sentence once, in order of first
// appearance.
void SyncEngine::addOnce(QStringList &list, const QString &sentence)
{
    if (!list.contains(sentence))
        list.append(sentence);
}

} // namespace velmora
