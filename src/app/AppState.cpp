/*
 * Holds the account's state in memory and fills it from two stores: the settings, read at once,
 * and the keyring, whose answer arrives in a callback. A reload takes both, and steps that need
 * the secrets queue until the keyring's answer is in. Sign-in and sign-out write the store and
 * then reload. Changing the service address stores it and signs out. Two counters, one of secret
 * reads and one of sign-outs, let a late callback see that it was overtaken and leave the state
 * alone.
 */
#include "app/AppState.h"

#include "app/AppStateRuns.h"
#include "app/AppStateWorkers.h"
#include "app/LaunchAtLogin.h"
#include "app/SyncScheduler.h"
#include "appstoreconnect/SecretStore.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Loopback.h"
#include "platform/Settings.h"
#include "service/DayStrings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace velmora {

AppState::AppState(Config config, QObject *parent) : QObject(parent), m_config(std::move(config))
{
    // Work the config supplies is kept; only empty functions get the defaults.
    if (!m_config.syncWork)
        m_config.syncWork = defaultSyncWork();
    if (!m_config.checkWork)
        m_config.checkWork = defaultCheckWork();
    if (!m_config.checkKey)
        m_config.checkKey = [](AppleClient &client, const std::optional<QString> &vendor, const QList<qint64> &ids,
                                const QString &today, std::stop_token stop) { return checkKey(client, vendor, ids, today, stop); };
    if (!m_config.ensureAnalytics)
        m_config.ensureAnalytics = [](AppleClient &client, const QList<qint64> &ids, std::stop_token stop) {
            return ensureAnalyticsRequests(client, ids, stop);
        };
    m_baseURL = loadBaseURL(m_config.settings);
    m_showDeveloper = m_config.settings.boolean(SettingKey::showDeveloper);
    m_keyring = std::make_unique<KeyringCalls>(m_config.secrets, m_config.keyringTimeLimit, m_config.timers);
    connect(m_keyring.get(), &KeyringCalls::waitingChanged, this, [this] {
        std::optional<QString> notice;
        // Overdue is asked before waiting, so its text wins when both hold; when neither does, the
        // notice is cleared.
        if (m_keyring->overdue())
            notice = keyringSilentText();
        else if (m_keyring->waiting())
            notice = keyringWaitingText();
        assign(m_keyringNotice, notice, &AppState::keyringNoticeChanged);
    });
    // Comes last because it reads through m_keyring and the settings, and its answer may reach the
    // handler connected above.
    reload();
}

// Every run is asked to stop before any is joined, so they wind down side by side; joining first
// would block until a run ended by itself.
AppState::~AppState()
{
    if (m_syncRun)
        m_syncRun->stop.request_stop();
    if (m_checkRun)
        m_checkRun->stop.request_stop();
    if (m_keyJob)
        m_keyJob->stop.request_stop();
    m_workers.clear(); // joins
}

void AppState::reapWorker(quint64 id)
{
    m_workers.erase(id);
}

void AppState::setShowDeveloper(bool show)
{
    assign(m_showDeveloper, show, &AppState::showDeveloperChanged);
}

std::optional<QString> AppState::keyringNotice() const
{
    return m_keyringNotice;
}

QString AppState::keyringWaitingText()
{
    return QStringLiteral("Waiting for the keyring…");
}

QString AppState::keyringSilentText()
{
    return QStringLiteral("The keyring didn't answer. Unlock it and try again.");
}

QString AppState::keyringLockedText()
{
    return QStringLiteral("Your keyring is locked. Unlock it to sync.");
}

// Meant for a removal that failed: any status but Silent, Open included, gets the locked text.
QString AppState::keyNotRemovedText(KeyringStatus status)
{
    if (status == KeyringStatus::Silent)
        return QStringLiteral("The key wasn't removed: the keyring didn't answer. Remove it again once the keyring answers.");
    return QStringLiteral("The key wasn't removed: your keyring stayed locked. Unlock it and remove the key again.");
}

std::optional<QString> AppState::keyringHeldText(KeyringStatus status)
{
    switch (status) {
    case KeyringStatus::Open:
        break;
    case KeyringStatus::Locked:
        return keyringLockedText();
    case KeyringStatus::Silent:
        return keyringSilentText();
    }
    return std::nullopt;
}

// The reload marks the secrets pending before the step is handed over, so the step judges the lock
// by the new answer and not by the one that led to the retry.
void AppState::retryKeyring()
{
    reload();
    whenSecretsLoaded([this] {
        if (!keyringLocked())
            syncIfStale(SyncScheduler::kMaxAge);
    });
}

// The day can differ from the local or UTC one: at 05:00 UTC on 15 June it is 22:00 on 14 June in
// Los Angeles, and the 14th is returned.
QString AppState::todayInLosAngeles() const
{
    return formatDay(m_config.clock.now(), losAngelesTimeZone());
}

void AppState::reload()
{
    reloadSettings();
    // Numbers this read. If two reloads follow each other as reads 1 and 2, the answer to 1 finds
    // the counter at 2 and returns; only the answer to 2 is applied and releases the queued steps.
    const quint64 reads = ++m_secretReads;
    m_secretsPending = true;
    // The issuer id is left out, as takeSecrets keeps nothing from it.
    m_keyring->read({ SecretKey::Token, SecretKey::KeyId, SecretKey::PrivateKey, SecretKey::VendorNumber },
        [this, reads](const KeyringCalls::Reads &secrets) {
            if (reads != m_secretReads)
                return; // a later reload reads what changed since
            // A locked or silent keyring still holds what it held: nothing is taken for signed out or removed.
            const KeyringStatus status = KeyringCalls::statusOf(secrets);
            if (status == KeyringStatus::Open)
                takeSecrets(secrets);
            assign(m_keyringStatus, status, &AppState::keyringLockedChanged);
            // Cleared only after the secrets and the status are in place, and before the queue
            // runs, since runAfterSecrets does nothing while a read is pending.
            m_secretsPending = false;
            runAfterSecrets();
        });
}

// Makes the answer of a read under way count as outdated. The state then stays pending until
// another reload is answered, so a caller has to see to that reload or the queued steps never run.
void AppState::dropSecretReads()
{
    ++m_secretReads;
    m_secretsPending = true;
}

// With no read pending the step runs inside this call; otherwise it runs later, from the read's
// callback.
void AppState::whenSecretsLoaded(std::function<void()> then)
{
    if (!m_secretsPending)
        return then();
    m_afterSecrets.push_back(std::move(then));
}

void AppState::runAfterSecrets()
{
    // A step may ask for more (or read the secrets again): each runs once, in order.
    while (!m_afterSecrets.empty() && !m_secretsPending) {
        // Moved out and erased before it runs, because the step may append to this same list. If
        // it reloads, the pending flag ends the loop and the remaining steps wait for the next
        // answer.
        std::function<void()> then = std::move(m_afterSecrets.front());
        m_afterSecrets.erase(m_afterSecrets.begin());
        then();
    }
}

// All three parts or nothing: one missing or unreadable value gives no credentials.
std::optional<AppleCredentials> AppState::credentialsIn(const KeyringCalls::Reads &reads)
{
    const std::optional<QString> issuerId = KeyringCalls::valueOf(reads, SecretKey::IssuerId);
    const std::optional<QString> keyId = KeyringCalls::valueOf(reads, SecretKey::KeyId);
    const std::optional<QString> privateKey = KeyringCalls::valueOf(reads, SecretKey::PrivateKey);
    if (!issuerId || !keyId || !privateKey)
        return std::nullopt;
    return AppleCredentials { *issuerId, *keyId, *privateKey };
}

void AppState::takeSecrets(const KeyringCalls::Reads &reads)
{
    // An unreadable secret counts as absent.
    const auto value = [&reads](SecretKey key) { return KeyringCalls::valueOf(reads, key); };
    assign(m_token, value(SecretKey::Token), &AppState::tokenChanged);
    assign(m_signedIn, m_token.has_value(), &AppState::signedInChanged);
    const std::optional<QString> keyId = value(SecretKey::KeyId);
    const std::optional<QString> privateKey = value(SecretKey::PrivateKey);
    // A key counts only with both its id and its private part, though the suffix below needs the
    // id alone.
    assign(m_hasKey, keyId.has_value() && privateKey.has_value(), &AppState::hasKeyChanged);
    // For the id "AB12CD34EF" this keeps "34EF"; an id of four characters or fewer is kept whole.
    assign(m_keyIdSuffix, keyId ? std::optional<QString>(keyId->right(4)) : std::nullopt, &AppState::keyIdSuffixChanged);
    assign(m_vendorNumber, value(SecretKey::VendorNumber), &AppState::vendorNumberChanged);
}

void AppState::reloadSettings()
{
    assign(m_email, m_config.settings.string(SettingKey::accountEmail), &AppState::emailChanged);
    // Without a stored entry the access in memory stays as it is; an entry that can't be decoded
    // clears it.
    if (m_config.settings.contains(SettingKey::lastAccess)) {
        std::optional<KeyAccess> decoded;
        if (const std::optional<QByteArray> data = m_config.settings.data(SettingKey::lastAccess)) {
            if (auto access = decodeJson<KeyAccess>(*data))
                decoded = *access;
        }
        assign(m_access, decoded, &AppState::accessChanged);
    }
    assign(m_appNames, m_config.settings.stringList(SettingKey::appNames), &AppState::appNamesChanged);
    assign(m_problems, m_config.settings.stringList(SettingKey::lastProblems), &AppState::problemsChanged);
    assign(m_lastSyncAt, m_config.settings.date(SettingKey::lastSuccessfulSync), &AppState::lastSyncAtChanged);
}

bool AppState::isUsableServiceAddress(const QUrl &url)
{
    // Plain http only reaches the local development service: a token never crosses a network in the clear.
    return isSecureOrLoopback(url);
}

// The stored address is checked on each load, and one that fails gives way to the default. Strict
// parsing leaves a malformed address invalid, where Qt's tolerant mode would try to repair it.
QUrl AppState::loadBaseURL(const Settings &settings)
{
    if (const std::optional<QString> stored = settings.string(SettingKey::baseURL)) {
        const QUrl url(*stored, QUrl::StrictMode);
        if (isUsableServiceAddress(url))
            return url;
    }
    return VelmoraAPI::defaultBaseUrl();
}

void AppState::recordAccess(const KeyAccess &access, const QStringList &problems,
                            const QList<std::pair<qint64, QString>> &apps)
{
    QStringList names;
    QVariantList ids;
    // Names and ids are filled in one pass, so the same index in both stored lists means the same
    // app.
    for (const auto &[id, name] : apps) {
        names.append(name);
        ids.append(id);
    }
    assign(m_access, std::optional<KeyAccess>(access), &AppState::accessChanged);
    assign(m_problems, problems, &AppState::problemsChanged);
    assign(m_appNames, names, &AppState::appNamesChanged);

    m_config.settings.setValue(SettingKey::lastAccess, QJsonDocument(access.toJson()).toJson(QJsonDocument::Compact));
    m_config.settings.setValue(SettingKey::lastProblems, problems);
    m_config.settings.setValue(SettingKey::appNames, names);
    m_config.settings.setValue(SettingKey::appIds, ids);
}

// Without an installed launcher nothing is recorded, so a later call can still do the set-up.
void AppState::configureLaunchAtLoginOnce()
{
    LaunchAtLogin *launch = m_config.launchAtLogin;
    if (!launch || !launch->isInstalled())
        return;
    if (m_config.settings.boolean(SettingKey::launchAtLoginConfigured))
        return;
    // Recorded before the attempt: a failed registration is logged and not tried again, and a user
    // who turns the setting off later isn't overruled.
    m_config.settings.setValue(SettingKey::launchAtLoginConfigured, true);
    if (auto enabled = launch->setEnabled(true, m_config.settings); !enabled)
        qCInfo(lcApp) << "Open at login not registered:" << enabled.error().detail;
}

// Nothing in memory changes until the keyring has taken the token; the reload then brings it in. A
// failed write raises an alert and leaves the stored e-mail alone.
void AppState::saveSignIn(const DeviceToken &token)
{
    const std::optional<QString> email = token.email;
    const quint64 signOuts = m_signOuts;
    m_keyring->change({ { SecretKey::Token, token.token } }, [this, email, signOuts](const SecretWrite &written) {
        // Signed out while it was written: the removal, asked after this write, runs after it and
        // reads the secrets again; the e-mail stays forgotten.
        if (signOuts != m_signOuts)
            return;
        if (!written) {
            assign(m_alert, std::optional<StatusAlert>(StatusAlert::text(QStringLiteral("Couldn't save the sign-in to your keyring."))),
                   &AppState::alertChanged);
            qCCritical(lcApp, "Saving token failed: %s", qUtf8Printable(written.error().description()));
            return;
        }
        // A token without an e-mail removes the stored one, so an earlier account's address
        // doesn't stay beside the new sign-in.
        if (email)
            m_config.settings.setValue(SettingKey::accountEmail, *email);
        else
            m_config.settings.remove(SettingKey::accountEmail);
        if (m_alert && m_alert->kind == StatusAlert::Kind::SignInAgain)
            assign(m_alert, std::optional<StatusAlert>(), &AppState::alertChanged);
        reload();
        // The sync has to wait for the reload, since m_signedIn and m_hasKey are set from its
        // answer. Signed in without a key, nothing starts.
        whenSecretsLoaded([this] {
            if (m_signedIn && m_hasKey)
                startSync();
        });
    });
}

// The runs are asked to stop but not waited for, and memory is cleared before the keyring is asked
// to forget the token.
void AppState::signOut()
{
    ++m_signOuts;
    if (m_syncRun)
        m_syncRun->stop.request_stop();
    if (m_checkRun)
        m_checkRun->stop.request_stop();
    // The token leaves memory at once, so that nothing sends it while the store forgets it.
    dropSecretReads();
    assign(m_token, std::optional<QString>(), &AppState::tokenChanged);
    assign(m_signedIn, false, &AppState::signedInChanged);
    if (m_config.clearViewCache)
        m_config.clearViewCache();
    m_config.settings.remove(SettingKey::accountEmail);
    reloadSettings();
    // Reloads whatever the outcome, as this ends the pending state that dropSecretReads began.
    m_keyring->change({ { SecretKey::Token, std::nullopt } }, [this](const SecretWrite &) { reload(); });
}

// The default address is stored as no entry at all. The result is read back through loadBaseURL,
// so an address it refuses counts as the default, and an unchanged one returns before the
// sign-out.
void AppState::setBaseURL(const std::optional<QUrl> &url)
{
    if (url && *url != VelmoraAPI::defaultBaseUrl())
        m_config.settings.setValue(SettingKey::baseURL, url->toString(QUrl::FullyEncoded));
    else
        m_config.settings.remove(SettingKey::baseURL);
    const QUrl effective = loadBaseURL(m_config.settings);
    if (effective == m_baseURL)
        return;
    assign(m_baseURL, effective, &AppState::baseURLChanged);
    signOut(); // a token belongs to the service that issued it
}

// Built from the address and token held at the time of the call; signed out, the token passed on
// is empty.
VelmoraAPI AppState::makeAPI() const
{
    return VelmoraAPI(m_baseURL, m_token, m_config.transport, m_config.clientHeader);
}

} // namespace velmora
