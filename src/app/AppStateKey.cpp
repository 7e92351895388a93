/*
 * Runs the operations on the stored App Store Connect key: checking and saving a new one,
 * re-checking it, switching on analytics with a second key, and removing it. Saving, re-checking
 * and switching on go through a queue in which one job is current at a time; a job moves from
 * keyring reads to a worker thread and back, and finishKeyJob settles its promise and starts the
 * next. Because these steps are asynchronous, callbacks compare m_keyJob with their own job before
 * acting. Removal stays outside the queue: it takes the current and waiting jobs away, and that
 * comparison then stops their late answers.
 */
#include "app/AppState.h"

#include "app/AppStateWorkers.h"
#include "platform/Settings.h"
#include "appstoreconnect/AppleJWT.h"
#include "appstoreconnect/KeyInputValidation.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "sync/SyncEngine.h"

#include <QRegularExpression>

namespace velmora {

namespace {

const QString kAppleRefused = QStringLiteral(
    "Apple didn't accept this key. Check that the issuer ID and key ID belong to this .p8 file and that the key hasn't been revoked.");
const QString kAppleUnreachable = QStringLiteral("Couldn't reach App Store Connect just now. Try again in a minute.");
const QString kNoKeyYet = QStringLiteral("Add your App Store Connect key first.");
// The answer removeKey gives to the jobs it abandons, whether they were running or still waiting.
const QString kKeyRemoved = QStringLiteral("The key was removed before the check finished.");

// Reduces the matched apps to the id and name pairs that recordAccess takes, in the order the
// check found them.
QList<std::pair<qint64, QString>> matchedApps(const KeyCheckResult &result)
{
    QList<std::pair<qint64, QString>> apps;
    for (const ASCApp &app : result.matched)
        apps.append({ app.id, app.name });
    return apps;
}

// Decides whether a key is too weak to be worth storing. NeedsAdmin counts as something, because
// switchOnAnalytics can still turn analytics on with another key: sales and reviews both false
// with NeedsAdmin gives false here, so the key is saved. Any other analytics value except On,
// without sales or reviews, gives true and continueSaveKey refuses the key.
bool allowsNothing(const KeyAccess &access)
{
    return access.sales != true && access.reviews != true && access.analytics != AnalyticsAccess::On
        && access.analytics != AnalyticsAccess::NeedsAdmin;
}

} // namespace

// Asks for the three parts a client needs in one read; the vendor number isn't among them. This
// goes straight to the keyring and not through the job queue, so a caller inside a key job must
// check afterwards that its job is still the current one.
void AppState::readCredentials(std::function<void(std::optional<AppleCredentials>)> then)
{
    m_keyring->read({ SecretKey::IssuerId, SecretKey::KeyId, SecretKey::PrivateKey },
        [then = std::move(then)](const KeyringCalls::Reads &reads) { then(credentialsIn(reads)); });
}

// Builds the client in the callback of the keyring read, so the future may be finished already on
// return if the store answers at once. A missing key is an ordinary result, a null pointer, and
// not a cancelled future, so callers have to test the pointer.
QFuture<std::shared_ptr<AppleClient>> AppState::makeAppleClient()
{
    // A promise the store never answers ends as cancelled when the state goes.
    auto promise = std::make_shared<QPromise<std::shared_ptr<AppleClient>>>();
    promise->start();
    QFuture<std::shared_ptr<AppleClient>> future = promise->future();
    readCredentials([this, promise](const std::optional<AppleCredentials> &credentials) {
        std::shared_ptr<AppleClient> client;
        if (credentials) {
            AppleClientSettings settings = AppleClientSettings::forABTests();
            settings.apiRoot = m_config.appleApiRoot;
            client = std::make_shared<AppleClient>(*credentials, m_config.transport, m_config.sleeper, m_config.clock, settings);
        }
        promise->addResult(std::move(client));
        promise->finish();
    });
    return future;
}

// --- The queue that keeps key operations one at a time ---

QFuture<std::optional<QString>> AppState::enqueueKeyJob(KeyStep begin)
{
    // The job is shared because the queue, m_keyJob and the callbacks of its steps hold it at
    // different times; a callback that arrives after a removal still needs it for the comparison
    // with m_keyJob.
    auto job = std::make_shared<KeyJob>();
    job->promise = std::make_shared<QPromise<std::optional<QString>>>();
    job->begin = std::move(begin);
    job->promise->start();
    // Taken before the job can start, since a job may finish inside this very call: saving a
    // malformed key ID on an empty queue returns a future that already holds its answer.
    QFuture<std::optional<QString>> future = job->promise->future();
    m_waitingKeyJobs.push_back(job);
    if (!m_keyJob)
        startNextKeyJob();
    return future;
}

// Makes the oldest waiting job current and runs its first step. Both enqueueKeyJob and
// finishKeyJob call it, and it does nothing while a job is current, which is what keeps the
// operations one at a time.
void AppState::startNextKeyJob()
{
    if (m_keyJob || m_waitingKeyJobs.empty())
        return;
    m_keyJob = m_waitingKeyJobs.front();
    m_waitingKeyJobs.pop_front();
    // A copy of its own, because begin may finish the job before it returns. finishKeyJob then
    // resets m_keyJob, and a reference to that member would turn null in the middle of the step.
    const std::shared_ptr<KeyJob> job = m_keyJob;
    job->begin(job);
}

// The regular end of a job, on success and on failure alike. Each path through a job that is still
// current must reach it once, or the jobs behind it never start.
void AppState::finishKeyJob(const std::shared_ptr<KeyJob> &job, std::optional<QString> answer)
{
    if (m_keyJob != job)
        return; // superseded by a removal of the key
    // Cleared before the promise is settled, since a continuation on the future may run right
    // there and queue another job. That job finds the slot free and the oldest waiting job starts;
    // the startNextKeyJob call below then sees a current job and leaves it alone.
    m_keyJob.reset();
    job->promise->addResult(std::move(answer));
    job->promise->finish();
    startNextKeyJob();
}

// Fetches the sync plan from the service for the tracked app ids, then tests the key against App
// Store Connect for those apps, both on a worker thread. `then` runs back on the main thread with
// the result or a sentence for the user. For a job that was replaced or stopped `then` isn't
// called at all, so callers can't rely on it for cleaning up.
void AppState::runKeyCheck(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials,
                           const std::optional<QString> &vendorNumber,
                           std::function<void(Expected<KeyCheckResult, QString>)> then)
{
    // What the worker hands back. Exactly one of the two is set: a plan that can't be fetched ends
    // the work before the key is tried, and the callback relies on this when it reads `check`
    // without testing it.
    struct Outcome
    {
        std::optional<VelmoraFailure> planFailure;
        std::optional<Expected<KeyCheckResult, KeyCheckFailure>> check;
    };
    // Everything the worker needs is gathered here on the main thread. The worker lambda copies
    // these locals; naming m_config inside it would capture `this` and read the state from another
    // thread. The pointers refer to objects owned outside this state, which have to outlive the
    // worker.
    const VelmoraAPI api = makeAPI();
    const QString today = todayInLosAngeles();
    AppleClientSettings settings = AppleClientSettings::forKeyCheck();
    settings.apiRoot = m_config.appleApiRoot;
    HttpTransport *transport = &m_config.transport;
    Sleeper *sleeper = &m_config.sleeper;
    const Clock *clock = &m_config.clock;
    const KeyChecker checker = m_config.checkKey;

    onWorker(
        job->stop.get_token(),
        [=](std::stop_token stop) {
            Outcome outcome;
            VelmoraResult<SyncPlan> plan = api.ascPlan(stop);
            if (!plan) {
                outcome.planFailure = plan.error();
                return outcome;
            }
            QList<qint64> tracked;
            for (const PlanApp &app : plan->apps)
                tracked.append(app.appStoreId);
            AppleClient client(credentials, *transport, *sleeper, *clock, settings);
            outcome.check = checker(client, vendorNumber, tracked, today, stop);
            return outcome;
        },
        [this, job, then](Outcome outcome) {
            // Tested before anything else, so that an abandoned check neither signs the user out
            // nor changes the alert. removeKey has by then answered the promise of a job it took
            // away.
            if (m_keyJob != job || job->stop.stop_requested())
                return;
            if (outcome.planFailure) {
                const VelmoraFailure &failure = *outcome.planFailure;
                // The service refused the token, which says nothing about the Apple key. The state
                // signs out and raises the sign-in alert, and the job still gets its own sentence
                // to finish with.
                if (failure.is(VelmoraError::Kind::Unauthorized)) {
                    signOut();
                    assign(m_alert, std::optional<StatusAlert>(StatusAlert::signInAgain()), &AppState::alertChanged);
                    return then(Unexpected(QStringLiteral("Velmora signed this ") + machineNoun() + QStringLiteral(" out. Sign in again.")));
                }
                if (const VelmoraError *error = failure.serviceError())
                    return then(Unexpected(SyncEngine::serviceErrorMessage(*error)));
                return then(Unexpected(QStringLiteral("Couldn't reach Velmora.")));
            }
            const Expected<KeyCheckResult, KeyCheckFailure> &check = *outcome.check;
            if (check)
                return then(*check);
            // The failure is a variant. A KeyCheckError is a verdict on the key itself, and each
            // verdict other than CannotSeeApps reads as a refusal; whatever else the variant holds
            // falls through to the message that asks the user to try again.
            if (const KeyCheckError *verdict = std::get_if<KeyCheckError>(&check.error())) {
                if (*verdict == KeyCheckError::CannotSeeApps)
                    return then(Unexpected(QStringLiteral("This key can't see your apps. Give it the Sales role in App Store Connect.")));
                return then(Unexpected(kAppleRefused));
            }
            return then(Unexpected(kAppleUnreachable));
        });
}

// --- Saving, re-checking and removing the key ---

QFuture<std::optional<QString>> AppState::saveKey(const QString &issuerId, const QString &keyId,
                                                  const QString &vendorNumber, const QString &keyText)
{
    // The inputs are copied into the step because it may run much later, after the jobs ahead of
    // it. For the same reason the sign-in is tested inside the step: what counts is the state when
    // the job begins, not when the user pressed save.
    return enqueueKeyJob([this, issuerId, keyId, vendorNumber, keyText](const std::shared_ptr<KeyJob> &job) {
        // The tests that need no network come first, so a typing error or a wrong file is answered
        // without a request. From here on the values in `checked` and the trimmed key text are
        // used, not the raw arguments.
        const auto checked = KeyInputValidation::check(issuerId, keyId, vendorNumber);
        if (!checked)
            return finishKeyJob(job, checked.error().message);
        const QString trimmedKey = keyText.trimmed();
        if (!KeyInputValidation::isPrivateKeyText(trimmedKey))
            return finishKeyJob(job, QStringLiteral("That isn't the .p8 file. Download the key from App Store Connect and choose that file."));
        if (!AppleJWT::checkPrivateKey(trimmedKey))
            return finishKeyJob(job, QStringLiteral("That file isn't an App Store Connect key. Choose the .p8 file App Store Connect gave you."));
        if (!m_signedIn)
            return finishKeyJob(job, QStringLiteral("Sign in to Velmora first, so we know which apps are yours."));

        const AppleCredentials credentials { checked->issuerId, checked->keyId, trimmedKey };
        const std::optional<QString> vendor = checked->vendorNumber;
        runKeyCheck(job, credentials, vendor, [this, job, credentials, vendor](Expected<KeyCheckResult, QString> result) {
            if (!result)
                return finishKeyJob(job, result.error());
            continueSaveKey(job, credentials, vendor, *result);
        });
    });
}

// Runs once Apple has accepted the key and decides whether it's worth storing. Nothing has been
// written so far, so a refusal here leaves the previous key as it was.
void AppState::continueSaveKey(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials,
                               const std::optional<QString> &vendorNumber, const KeyCheckResult &result)
{
    // A rejection matters only if a number was entered, and the message below dereferences it. The
    // field is optional, so saving without one goes on.
    if (vendorNumber && result.vendorRejected)
        return finishKeyJob(job, QStringLiteral("App Store Connect doesn't know vendor number ") + *vendorNumber
                                     + QStringLiteral(". It's at the top of Payments and Financial Reports."));
    if (allowsNothing(result.access))
        return finishKeyJob(job, QStringLiteral("This key signs in but can't read Sales reports, analytics or reviews. "
                                                "Give it the Sales role (and Customer Support for reviews) in App Store Connect."));

    // The previous key goes back if any write fails, so a half-written key never replaces a working one.
    const std::vector<SecretKey> order { SecretKey::IssuerId, SecretKey::KeyId, SecretKey::VendorNumber, SecretKey::PrivateKey };
    // All four parts are listed even if no vendor number was given: an empty value removes the
    // entry, so the number belonging to an earlier key doesn't stay beside the new one.
    const std::vector<KeyringCalls::Change> next {
        { SecretKey::IssuerId, credentials.issuerId },
        { SecretKey::KeyId, credentials.keyId },
        { SecretKey::VendorNumber, vendorNumber },
        { SecretKey::PrivateKey, credentials.privateKeyPEM },
    };
    m_keyring->read(order, [this, job, order, next, result](const KeyringCalls::Reads &reads) {
        if (m_keyJob != job)
            return; // the key was removed meanwhile
        std::vector<KeyringCalls::Change> previous;
        for (SecretKey key : order) {
            // Every old part must be readable before the first write, because storeKey needs them
            // to undo a failed save. One failed read ends the job with the store unchanged.
            const SecretRead &read = reads.at(key);
            if (!read) {
                qCCritical(lcApp, "Saving key failed: %s", qUtf8Printable(read.error().description()));
                return finishKeyJob(job, QStringLiteral("Couldn't save the key to your keyring."));
            }
            // A part the store didn't have is kept as an empty value, so putting it back removes
            // what was newly written. On a first save all four are empty and undoing the save
            // leaves no key.
            previous.emplace_back(key, *read);
        }
        storeKey(job, next, std::move(previous), result);
    });
}

// Writes the new parts, and on success records what the check found, reloads and starts a sync. On
// failure it writes `previous` back and reloads, so the state shows what the store really holds.
void AppState::storeKey(const std::shared_ptr<KeyJob> &job, std::vector<KeyringCalls::Change> next,
                        std::vector<KeyringCalls::Change> previous, const KeyCheckResult &result)
{
    m_keyring->change(std::move(next), [this, job, previous, result](const SecretWrite &written) {
        if (m_keyJob != job)
            return; // removed while it was written: the removal, asked for after these writes, wins
        if (!written) {
            qCCritical(lcApp, "Saving key failed: %s", qUtf8Printable(written.error().description()));
            // Each part of the previous key goes back, whichever of them fails.
            m_keyring->changeEach(previous, [this](const SecretWrite &) { reload(); });
            return finishKeyJob(job, QStringLiteral("Couldn't save the key to your keyring."));
        }
        recordAccess(result.access, result.problems, matchedApps(result));
        // This key has just passed Apple's check, so an alert about a rejected key no longer
        // applies. Alerts of other kinds are left standing.
        if (m_alert && m_alert->kind == StatusAlert::Kind::AppleRejected)
            assign(m_alert, std::optional<StatusAlert>(), &AppState::alertChanged);
        reload();
        // The sync has to wait for the reload, which brings the new key into this state; before
        // that, m_hasKey may still be false. The job finishes last, so its caller hears of success
        // only once the sync has been asked for.
        whenSecretsLoaded([this, job] {
            configureLaunchAtLoginOnce();
            startSync();
            finishKeyJob(job, std::nullopt);
        });
    });
}

QFuture<std::optional<QString>> AppState::recheckKey()
{
    return enqueueKeyJob([this](const std::shared_ptr<KeyJob> &job) {
        recheckWithin(job, [this, job](std::optional<QString> answer) { finishKeyJob(job, std::move(answer)); });
    });
}

// The re-check as a step inside a job that is already running, shared by recheckKey and
// switchOnWith. Waiting for recheckKey from within a job would never end, since that call queues a
// new job behind the one that waits. `then` has to finish the job itself.
void AppState::recheckWithin(const std::shared_ptr<KeyJob> &job, std::function<void(std::optional<QString>)> then)
{
    readCredentials([this, job, then](const std::optional<AppleCredentials> &credentials) {
        if (m_keyJob != job)
            return;
        if (!credentials)
            return then(kNoKeyYet);
        recheckWith(job, *credentials, then);
    });
}

void AppState::recheckWith(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials,
                           std::function<void(std::optional<QString>)> then)
{
    // Uses the vendor number held in memory, as readCredentials doesn't bring it. A failed check
    // leaves the recorded access untouched, so a network error doesn't wipe what was known about
    // the key.
    runKeyCheck(job, credentials, m_vendorNumber, [this, then](Expected<KeyCheckResult, QString> result) {
        if (!result)
            return then(result.error());
        recordAccess(result->access, result->problems, matchedApps(*result));
        if (m_alert && m_alert->kind == StatusAlert::Kind::AppleRejected)
            assign(m_alert, std::optional<StatusAlert>(), &AppState::alertChanged);
        then(std::nullopt);
    });
}

// Stops the work that uses the key, answers the key jobs, clears what was learned about the key
// and then asks the keyring to forget it. The visible state changes before the keyring answers, so
// the callback has to either confirm it with a reload or put the old values back.
void AppState::removeKey(std::function<void(std::optional<QString>)> done)
{
    if (m_syncRun)
        m_syncRun->stop.request_stop();
    if (m_checkRun)
        m_checkRun->stop.request_stop();
    // A key check still running would otherwise store the key again after it was removed.
    std::deque<std::shared_ptr<KeyJob>> abandoned = std::exchange(m_waitingKeyJobs, {});
    if (m_keyJob) {
        m_keyJob->stop.request_stop();
        // The current job goes ahead of the waiting ones, so the promises settle in the order the
        // jobs were queued. The members are emptied before any promise is answered, so a job
        // queued from a continuation isn't swept up with the old ones.
        abandoned.push_front(std::exchange(m_keyJob, nullptr));
    }
    for (const std::shared_ptr<KeyJob> &job : abandoned) {
        job->promise->addResult(std::optional<QString>(kKeyRemoved));
        job->promise->finish();
    }

    for (const QString &key : { SettingKey::lastAccess, SettingKey::lastProblems, SettingKey::appNames, SettingKey::appIds })
        m_config.settings.remove(key);
    assign(m_access, std::optional<KeyAccess>(), &AppState::accessChanged);
    assign(m_problems, QStringList(), &AppState::problemsChanged);
    assign(m_appNames, QStringList(), &AppState::appNamesChanged);
    // The key leaves this state at once; the store forgets each part, whichever of them fails, and
    // the state reads them again once every removal has answered. A keyring that holds a removal back
    // (locked, or not answering) keeps the key: the rest is not asked, which would only prompt again,
    // and the key comes back here, with a word that it stayed.
    const bool hadKey = m_hasKey;
    // Copied before the assignments below clear them; a removal that the keyring holds back is
    // undone from these copies.
    const std::optional<QString> keyIdSuffix = m_keyIdSuffix;
    const std::optional<QString> vendorNumber = m_vendorNumber;
    dropSecretReads();
    // Taken after the drop, so an equal number in the callback means that no reload has started
    // since and the copies are still the newest values this state knows.
    const quint64 reads = m_secretReads;
    assign(m_hasKey, false, &AppState::hasKeyChanged);
    assign(m_keyIdSuffix, std::optional<QString>(), &AppState::keyIdSuffixChanged);
    assign(m_vendorNumber, std::optional<QString>(), &AppState::vendorNumberChanged);
    m_keyring->changeEach({ { SecretKey::IssuerId, std::nullopt }, { SecretKey::KeyId, std::nullopt },
                              { SecretKey::VendorNumber, std::nullopt }, { SecretKey::PrivateKey, std::nullopt } },
        [this, reads, hadKey, keyIdSuffix, vendorNumber, done](const SecretWrite &removed) {
            const KeyringStatus held = KeyringCalls::statusOf(removed);
            if (held == KeyringStatus::Open) {
                reload();
                if (done)
                    done(std::nullopt);
                return;
            }
            qCWarning(lcKeychain) << "Removing the key failed:" << removed.error().description();
            const QString notRemoved = keyNotRemovedText(held);
            assign(m_alert, std::optional<StatusAlert>(StatusAlert::text(notRemoved)), &AppState::alertChanged);
            if (reads == m_secretReads) { // else a later reload reads what the keyring holds
                assign(m_hasKey, hadKey, &AppState::hasKeyChanged);
                assign(m_keyIdSuffix, keyIdSuffix, &AppState::keyIdSuffixChanged);
                assign(m_vendorNumber, vendorNumber, &AppState::vendorNumberChanged);
                assign(m_keyringStatus, held, &AppState::keyringLockedChanged);
                // No reload follows on this path, so the wait that began with dropSecretReads has
                // to end here. Otherwise the callbacks waiting for the secrets would stay queued
                // until some later reload.
                m_secretsPending = false;
            }
            if (done)
                done(notRemoved);
            runAfterSecrets();
        });
}

// Uses a separate Admin key for this one request. Its ID and text go only into the credentials for
// the worker and aren't written to the keyring; the issuer ID comes from the stored key, so a key
// must have been saved before.
QFuture<std::optional<QString>> AppState::switchOnAnalytics(const QString &adminKeyId, const QString &adminKeyText)
{
    return enqueueKeyJob([this, adminKeyId, adminKeyText](const std::shared_ptr<KeyJob> &job) {
        // Trimmed and put in upper case before matching, so " ab12cd34ef " becomes "AB12CD34EF"
        // and passes. The pattern takes 8 to 12 characters, a little more than the message
        // describes.
        const QString keyId = adminKeyId.trimmed().toUpper();
        static const QRegularExpression keyIdPattern(QStringLiteral("^[A-Z0-9]{8,12}$"));
        if (!keyIdPattern.match(keyId).hasMatch())
            return finishKeyJob(job, QStringLiteral("That key ID isn't right. It's 10 letters and numbers, in the .p8 file's name."));
        const QString keyText = adminKeyText.trimmed();
        if (!KeyInputValidation::isPrivateKeyText(keyText) || !AppleJWT::checkPrivateKey(keyText))
            return finishKeyJob(job, QStringLiteral("That isn't the .p8 file. Download the Admin key and choose that file."));
        m_keyring->read({ SecretKey::IssuerId }, [this, job, keyId, keyText](const KeyringCalls::Reads &reads) {
            if (m_keyJob != job)
                return;
            const std::optional<QString> issuerId = KeyringCalls::valueOf(reads, SecretKey::IssuerId);
            if (!issuerId)
                return finishKeyJob(job, kNoKeyYet);
            switchOnWith(job, AppleCredentials { *issuerId, keyId, keyText });
        });
    });
}

void AppState::switchOnWith(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials)
{
    // The app ids come from the settings, not from a new request. removeKey deletes this entry,
    // and with an empty list there is nothing to switch on, so the job ends before any call to
    // Apple.
    const QList<qint64> appIds = m_config.settings.integerList(SettingKey::appIds);
    if (appIds.isEmpty())
        return finishKeyJob(job, QStringLiteral("None of the apps you track in Velmora are in this App Store Connect account yet."));

    AppleClientSettings settings = AppleClientSettings::forKeyCheck();
    settings.apiRoot = m_config.appleApiRoot;
    HttpTransport *transport = &m_config.transport;
    Sleeper *sleeper = &m_config.sleeper;
    const Clock *clock = &m_config.clock;
    const AnalyticsSwitch ensure = m_config.ensureAnalytics;
    onWorker(
        job->stop.get_token(),
        [=](std::stop_token stop) {
            AppleClient client(credentials, *transport, *sleeper, *clock, settings);
            return ensure(client, appIds, stop);
        },
        [this, job](AppleResult<Done> result) {
            if (m_keyJob != job || job->stop.stop_requested())
                return;
            if (!result) {
                // The status separates a valid key without the needed role (403) from a key Apple
                // doesn't accept (401). Other failures, including those without a response, get
                // the message to try again.
                const int status = appleStatusOf(result.error());
                if (status == 403)
                    return finishKeyJob(job, QStringLiteral("This key can't switch on analytics. It needs the Admin role. You can revoke it right after."));
                if (status == 401)
                    return finishKeyJob(job, kAppleRefused);
                return finishKeyJob(job, kAppleUnreachable);
            }
            // Runs the check with the stored key, not the Admin key, so that the recorded access
            // reflects the change. Its answer is ignored on purpose: analytics are already
            // switched on, and a failed re-check doesn't turn that into an error for the user.
            recheckWithin(job, [this, job](std::optional<QString>) {
                startSync();
                finishKeyJob(job, std::nullopt);
            });
        });
}

} // namespace velmora
