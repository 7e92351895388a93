/*
 * Starts, steps and ends the two kinds of background run: a sync, and a check run of three stages.
 * The object in m_syncRun or m_checkRun marks its run as under way, and its id lets a late
 * callback find that the run is gone. Jobs run on worker threads through onWorker, and their
 * results are handled back on this object's thread. A sync that ends signed in goes on to the
 * checks, whatever its result. Both kinds write m_status, where a sync takes precedence.
 */
#include "app/AppState.h"

#include "app/AppStateRuns.h"
#include "app/AppStateWorkers.h"
#include "platform/Settings.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace velmora {

namespace {

// Sync and check runs share one sequence, which starts at 1. The counter has no lock, so calls
// must stay on one thread.
quint64 nextRunId()
{
    static quint64 counter = 0;
    return ++counter;
}

// The text is a printf format with exactly one %s, which runCheckStage fills with the redacted
// error.
const char *stageFailureFormat(CheckStage stage)
{
    switch (stage) {
    case CheckStage::Ranks:
        return "Rank checks failed: %s";
    case CheckStage::Suggestions:
        return "Suggestion checks failed: %s";
    case CheckStage::Lookups:
        break;
    }
    return "Lookups failed: %s";
}

} // namespace

// --- Sync runs ---

void AppState::startSync()
{
    if (m_syncRun || keyringLocked())
        return;
    // Stored before the read, because the keyring may answer inside the call and the callback
    // looks for the run.
    m_syncRun = std::make_unique<SyncRun>();
    m_syncRun->id = nextRunId();
    // The run is under way while the key is read: another start joins it, a stop ends it on arrival.
    const quint64 runId = m_syncRun->id;
    m_keyring->read({ SecretKey::IssuerId, SecretKey::KeyId, SecretKey::PrivateKey, SecretKey::Token },
        [this, runId](const KeyringCalls::Reads &reads) {
            if (!m_syncRun || m_syncRun->id != runId)
                return;
            if (const KeyringStatus held = KeyringCalls::statusOf(reads); held != KeyringStatus::Open) {
                assign(m_keyringStatus, held, &AppState::keyringLockedChanged);
                return finishSync();
            }
            const std::optional<AppleCredentials> credentials = credentialsIn(reads);
            const std::optional<QString> token = KeyringCalls::valueOf(reads, SecretKey::Token);
            // A missing secret, or a stop asked for during the read, ends the run before a worker
            // starts; waiters are still called.
            if (!credentials || !token || m_syncRun->stop.stop_requested())
                return finishSync();
            runSync(*credentials, *token);
        });
}

// Needs m_syncRun to be set. The job only points at the transport, sleeper and clock in m_config,
// so they must outlive the worker.
void AppState::runSync(const AppleCredentials &credentials, const QString &token)
{
    assign(m_syncing, true, &AppState::syncingChanged);
    assign(m_status, std::optional<QString>(QStringLiteral("Starting")), &AppState::statusChanged);

    const quint64 runId = m_syncRun->id;
    SyncJob job {
        VelmoraAPI(m_baseURL, token, m_config.transport, m_config.clientHeader),
        credentials,
        m_vendorNumber,
        todayInLosAngeles(),
        [this, runId](QString text) {
            QMetaObject::invokeMethod(
                this,
                [this, runId, text] {
                    // Only the run that sent it may write: a late text never outlives its run.
                    if (m_syncRun && m_syncRun->id == runId)
                        assign(m_status, std::optional<QString>(text), &AppState::statusChanged);
                },
                Qt::QueuedConnection);
        },
        &m_config.transport,
        &m_config.sleeper,
        &m_config.clock,
        m_config.appleApiRoot,
    };
    const VelmoraAPI api = job.api;
    std::shared_ptr<SyncWork> work = m_config.syncWork;
    onWorker(
        m_syncRun->stop.get_token(), [work, job](std::stop_token stop) { return work->run(job, stop); },
        [this, api](Expected<SyncOutcome, SyncFailure> result) {
            if (result) {
                const SyncOutcome &outcome = *result;
                QList<std::pair<qint64, QString>> apps;
                // The shorter list sets the count: 5 ids with 3 names give 3 pairs, and nothing is
                // read past an end.
                for (qsizetype i = 0; i < std::min(outcome.appIds.size(), outcome.appNames.size()); ++i)
                    apps.append({ outcome.appIds.at(i), outcome.appNames.at(i) });
                recordAccess(outcome.access, outcome.problems, apps);
                assign(m_localIssues, outcome.localIssues, &AppState::localIssuesChanged);
                const QDateTime now = m_config.clock.now();
                assign(m_lastSyncAt, std::optional<QDateTime>(now), &AppState::lastSyncAtChanged);
                m_config.settings.setValue(SettingKey::lastSuccessfulSync, now);
                assign(m_sentDataAt, std::optional<QDateTime>(now), &AppState::sentDataAtChanged);
                assign(m_alert, std::optional<StatusAlert>(), &AppState::alertChanged);
                qCInfo(lcApp, "Sync done: %lld items in %lld requests, %lld rounds", qlonglong(outcome.itemsSent),
                       qlonglong(outcome.requestsSent), qlonglong(outcome.rounds));
            } else if (const SyncError *error = result.error().syncError()) {
                switch (error->kind) {
                case SyncError::Kind::Server:
                case SyncError::Kind::Apple:
                    assign(m_alert, std::optional<StatusAlert>(StatusAlert::text(error->message)), &AppState::alertChanged);
                    break;
                case SyncError::Kind::SignedOut:
                    signOut();
                    assign(m_alert, std::optional<StatusAlert>(StatusAlert::signInAgain()), &AppState::alertChanged);
                    break;
                case SyncError::Kind::AppleRejected:
                    assign(m_alert, std::optional<StatusAlert>(StatusAlert::appleRejected()), &AppState::alertChanged);
                    break;
                case SyncError::Kind::CannotSeeApps:
                    assign(m_alert,
                           std::optional<StatusAlert>(StatusAlert::text(
                               QStringLiteral("This key can't see your apps. Give it the Sales role in App Store Connect."))),
                           &AppState::alertChanged);
                    break;
                }
            } else if (!result.error().isCancelled()) {
                // Reached for failures that are neither a SyncError nor a cancellation. A
                // cancelled sync sets no alert and logs nothing here.
                const QString *description = result.error().unexpectedDescription();
                // A peer's words may be in it; what it quoted back of our requests stays out of sight.
                const QString text = redactedForLog(description ? *description : result.error().describe());
                assign(m_alert, std::optional<StatusAlert>(StatusAlert::text(QStringLiteral("Sync stopped: ") + text)),
                       &AppState::alertChanged);
                qCCritical(lcApp, "Sync failed: %s", qUtf8Printable(text));
            }
            // Read before finishSync, whose listeners and waiters may change the state. The checks
            // start after it because showCheckProgress writes nothing while m_syncing is set.
            const bool stillSignedIn = m_signedIn;
            finishSync();
            if (stillSignedIn)
                startChecks(api);
        });
}

// Also ends a run that never reached the worker. The run is reset before the signal and the
// waiters, so one that calls startSync finds no old run in its way.
void AppState::finishSync()
{
    assign(m_syncing, false, &AppState::syncingChanged);
    assign(m_status, std::optional<QString>(), &AppState::statusChanged);
    m_syncRun.reset();
    emit syncEnded();
    // The list is emptied before the walk, so a waiter that waits for another sync joins a fresh
    // list and does not change this one.
    for (const std::function<void()> &waiter : std::exchange(m_syncWaiters, {}))
        waiter();
}

// Calls back once, however the sync ends. With no run it does so before returning.
void AppState::whenSyncEnds(std::function<void()> then)
{
    if (!m_syncRun) {
        then();
        return;
    }
    m_syncWaiters.push_back(std::move(then));
}

void AppState::syncIfStale(double maxAgeSeconds)
{
    if (!m_signedIn || !m_hasKey || keyringLocked())
        return;
    if (m_alert && (m_alert->kind == StatusAlert::Kind::AppleRejected || m_alert->kind == StatusAlert::Kind::SignInAgain))
        return;
    if (!m_lastSyncAt) {
        startSync();
        return;
    }
    // With a limit of 3600, a sync 3,000,000 ms ago is 3000 s old and is left alone; at exactly
    // 3600 s a new one starts. A last sync in the future gives a negative age.
    const double age = double(m_lastSyncAt->msecsTo(m_config.clock.now())) / 1000.0;
    if (maxAgeSeconds > age)
        return;
    startSync();
}

// --- App Store check runs ---

void AppState::runChecks(std::function<void()> done)
{
    // The early returns below still call done, before runChecks itself returns, so no caller is
    // left waiting.
    const auto finish = [&done] {
        if (done)
            done();
    };
    // A running sync is reason enough to skip, since it starts the checks itself when it ends
    // signed in. A rejected Apple key is not, because a check job carries no Apple credentials.
    if (!m_signedIn || !m_hasKey || keyringLocked() || m_syncRun || (m_alert && m_alert->kind == StatusAlert::Kind::SignInAgain)) {
        finish();
        return;
    }
    // The token as of the last reload: a check run never waits for the secret store.
    if (!m_token) {
        finish();
        return;
    }
    startChecks(makeAPI(), std::move(done));
}

void AppState::startChecks(const VelmoraAPI &api, std::function<void()> done)
{
    // A second request does not wait for the run in progress: its done is called at once.
    if (m_checkRun) {
        if (done)
            done();
        return;
    }
    m_checkRun = std::make_unique<CheckRun>(CheckRun { nextRunId(), {}, api, std::move(done) });
    runCheckStage(int(CheckStage::Ranks));
}

// A check run can overlap a sync, as startSync does not look at m_checkRun. The sync's text then
// stands and this one is dropped.
void AppState::showCheckProgress(const QString &text)
{
    if (!m_syncing)
        assign(m_status, std::optional<QString>(text), &AppState::statusChanged);
}

// Runs one stage on a worker; the result handler calls this again for the next. Needs m_checkRun
// to be set.
void AppState::runCheckStage(int stageNumber)
{
    const auto stage = CheckStage(stageNumber);
    const quint64 runId = m_checkRun->id;
    CheckJob job {
        stage,
        m_checkRun->api,
        [this, runId](QString text) {
            QMetaObject::invokeMethod(
                this,
                [this, runId, text] {
                    if (m_checkRun && m_checkRun->id == runId)
                        showCheckProgress(text);
                },
                Qt::QueuedConnection);
        },
        &m_config.transport,
        &m_config.sleeper,
        &m_config.clock,
        m_config.appStoreBase,
    };
    std::shared_ptr<CheckWork> work = m_config.checkWork;
    // The token belongs to the run, not the stage, so one stop request also reaches the stages
    // after it.
    onWorker(
        m_checkRun->stop.get_token(), [work, job](std::stop_token stop) { return work->run(job, stop); },
        [this, stage](Expected<Done, VelmoraFailure> result) {
            bool refused = false;
            bool cancelled = false;
            if (!result) {
                refused = result.error().is(VelmoraError::Kind::Unauthorized);
                cancelled = result.error().isCancelled();
                if (refused) {
                    signOut();
                    assign(m_alert, std::optional<StatusAlert>(StatusAlert::signInAgain()), &AppState::alertChanged);
                } else if (!cancelled) {
                    qCCritical(lcApp, stageFailureFormat(stage), qUtf8Printable(redactedForLog(result.error().describe())));
                }
            }
            switch (stage) {
            case CheckStage::Ranks:
                // An ordinary failure is only logged above and does not hold back the next stage.
                if (refused || cancelled)
                    return endCheckRun();
                return runCheckStage(int(CheckStage::Suggestions));
            case CheckStage::Suggestions:
                if (cancelled)
                    return endCheckRun();
                return runCheckStage(int(CheckStage::Lookups));
            case CheckStage::Lookups:
                // The service's views may have changed since they were cached, whatever the lookups did.
                assign(m_sentDataAt, std::optional<QDateTime>(m_config.clock.now()), &AppState::sentDataAtChanged);
                return endCheckRun();
            }
        });
}

void AppState::endCheckRun()
{
    // During a sync the status line holds the sync's text and must stay.
    if (!m_syncing)
        assign(m_status, std::optional<QString>(), &AppState::statusChanged);
    // Taken out before the run is destroyed and called after, so that done may start another check
    // run.
    std::function<void()> done = std::move(m_checkRun->done);
    m_checkRun.reset();
    if (done)
        done();
}

} // namespace velmora
