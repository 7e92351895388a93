#pragma once

#include "app/KeyringCalls.h"
#include "app/StatusAlert.h"
#include "appstoreconnect/AppleClient.h"
#include "appstoreconnect/AppleCredentials.h"
#include "appstoreconnect/KeyCheck.h"
#include "appstoreconnect/SecretStore.h"
#include "service/AccountRecords.h"
#include "service/VelmoraAPI.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

namespace velmora {

class Clock;
class HttpTransport;
class LaunchAtLogin;
class SecretStore;
class Settings;
class Sleeper;
class SyncWork;
class CheckWork;
class Timers;

// The application-wide state that windows, the status item and the scheduler watch: the account, the
// stored key and what it may read, the last sync and the progress of running work. Lives on the main
// thread; every property has its own change signal, which fires only when the value really changes.
//
// Syncs, check runs and key checks run on worker threads and report back through queued calls, and
// the secret store is asked without waiting (KeyringCalls), so nothing here blocks the user interface.
// What waits for the keyring goes on when its answer comes, however late; keyringNotice() says that the
// keyring is being waited for. Signing out and removing the key only ask the running work to stop; each
// run clears its own handle when it ends.
class AppState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppState)
public:
    // How the App Store Connect key is checked and analytics switched on; tests put fakes here.
    using KeyChecker = std::function<Expected<KeyCheckResult, KeyCheckFailure>(AppleClient &client,
        const std::optional<QString> &vendorNumber, const QList<qint64> &trackedAppIds, const QString &today,
        std::stop_token stop)>;
    using AnalyticsSwitch = std::function<AppleResult<Done>(AppleClient &client, const QList<qint64> &appIds,
        std::stop_token stop)>;

    struct Config
    {
        SecretStore &secrets;
        Settings &settings;
        HttpTransport &transport; // shared by every client this state builds
        const Clock &clock;
        Sleeper &sleeper;
        QString clientHeader;
        // Deletes every cached server view on disk (the view store's cache); called on sign-out.
        std::function<void()> clearViewCache;
        LaunchAtLogin *launchAtLogin = nullptr;
        QUrl appleApiRoot = AppleClientSettings::defaultApiRoot();
        KeyChecker checkKey; // empty: the real check
        AnalyticsSwitch ensureAnalytics; // empty: the real requests
        // The sync engine and the three checkers, built per run; empty: the real ones.
        std::shared_ptr<SyncWork> syncWork;
        std::shared_ptr<CheckWork> checkWork;
        // One host standing in for every App Store host (a local fake); none: the App Store itself.
        std::optional<QUrl> appStoreBase;
        // How long the keyring may take before keyringNotice() says it didn't answer, and the timers
        // that count it (none: timers of the state's own).
        std::chrono::milliseconds keyringTimeLimit = std::chrono::seconds(15);
        Timers *timers = nullptr;
    };

    explicit AppState(Config config, QObject *parent = nullptr);
    ~AppState() override;

    // --- Observed state ---
    bool signedIn() const { return m_signedIn; }
    const std::optional<QString> &email() const { return m_email; }
    bool hasKey() const { return m_hasKey; }
    const std::optional<QString> &keyIdSuffix() const { return m_keyIdSuffix; }
    const std::optional<QString> &vendorNumber() const { return m_vendorNumber; }
    const std::optional<KeyAccess> &access() const { return m_access; }
    const QStringList &appNames() const { return m_appNames; }
    const QStringList &problems() const { return m_problems; }
    const QStringList &localIssues() const { return m_localIssues; }
    const std::optional<QDateTime> &lastSyncAt() const { return m_lastSyncAt; }
    const std::optional<QDateTime> &sentDataAt() const { return m_sentDataAt; }
    bool syncing() const { return m_syncing; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<StatusAlert> &alert() const { return m_alert; }
    bool showDeveloper() const { return m_showDeveloper; }
    const QUrl &baseURL() const { return m_baseURL; }
    // The service token as of the last reload, kept in memory for the view store so that no view
    // fetch waits for the secret store; never persisted anywhere else.
    const std::optional<QString> &token() const { return m_token; }
    // Signed in and a key stored.
    bool isReady() const { return m_signedIn && m_hasKey; }
    // The keyring held the secrets back when they were last read or changed: it stayed locked (its
    // unlock prompt was dismissed, or it has none) or it did not answer. The sign-in and the key are
    // unknown rather than absent, and they keep the values they had. No sync or check run starts until
    // a read gets through. keyringLockedChanged() follows the status.
    bool keyringLocked() const { return m_keyringStatus != KeyringStatus::Open; }
    KeyringStatus keyringStatus() const { return m_keyringStatus; }
    static QString keyringLockedText();
    // What a keyring that holds the secrets back tells the user; none for an open one.
    static std::optional<QString> keyringHeldText(KeyringStatus status);
    // Reads the secrets once more, which asks the keyring to unlock once more; once they are in, a sync
    // starts when it is due, as it would have at launch.
    void retryKeyring();
    // While the secret store is asked: that it is waited for, and once it has taken longer than the time
    // limit, that it didn't answer. None when nothing waits for it.
    std::optional<QString> keyringNotice() const;
    static QString keyringWaitingText();
    static QString keyringSilentText();

    void setShowDeveloper(bool show);

    Settings &settings() const { return m_config.settings; }
    SecretStore &secrets() const { return m_config.secrets; }
    const Clock &clock() const { return m_config.clock; }
    HttpTransport &transport() const { return m_config.transport; }
    // The host standing in for every App Store host; none: the App Store itself.
    const std::optional<QUrl> &appStoreBase() const { return m_config.appStoreBase; }
    const QString &clientHeader() const { return m_config.clientHeader; }
    LaunchAtLogin *launchAtLogin() const { return m_config.launchAtLogin; }

    // --- Persistence ---
    // Reads the settings at once and the secrets from the store; the secrets are taken in when they
    // arrive (at once from a store that answers at once). The constructor does the same. Until then the
    // sign-in, the key and the vendor number keep their earlier values (absent at first).
    void reload();
    // Runs `then` once the latest secret reads are in: at once when they are, else when they arrive.
    void whenSecretsLoaded(std::function<void()> then);
    // The service address in effect: a stored override that is https, or http to this computer;
    // otherwise the built-in address.
    static QUrl loadBaseURL(const Settings &settings);
    static bool isUsableServiceAddress(const QUrl &url);
    void recordAccess(const KeyAccess &access, const QStringList &problems, const QList<std::pair<qint64, QString>> &apps);
    void configureLaunchAtLoginOnce();

    // --- Account and service address ---
    void saveSignIn(const DeviceToken &token);
    void signOut();
    void setBaseURL(const std::optional<QUrl> &url);
    // A client on the service address and the token this state holds, as the view store uses them:
    // callers are on the main thread, which must not wait on the secret store.
    VelmoraAPI makeAPI() const;

    // --- Sync runs ---
    void startSync();
    void syncIfStale(double maxAgeSeconds);
    bool isSyncRunning() const { return m_syncRun != nullptr; }
    // Calls `then` once no sync runs (at once when none runs now).
    void whenSyncEnds(std::function<void()> then);

    // --- App Store check runs ---
    // The checks activity's entry: runs the three stages when allowed; `done` runs when it ended.
    void runChecks(std::function<void()> done = {});
    void startChecks(const VelmoraAPI &api, std::function<void()> done = {});
    bool isCheckRunning() const { return m_checkRun != nullptr; }

    // --- App Store Connect key ---
    // Each answers nothing on success or one sentence for the user. Two of them never run at once: a
    // later call waits for the earlier one.
    // The stored key, read from the store; `then` gets it here, none when a part is missing.
    void readCredentials(std::function<void(std::optional<AppleCredentials>)> then);
    // An App Store Connect client on the stored key, once that has been read; null without a key.
    QFuture<std::shared_ptr<AppleClient>> makeAppleClient();
    QFuture<std::optional<QString>> saveKey(const QString &issuerId, const QString &keyId, const QString &vendorNumber,
        const QString &keyText);
    QFuture<std::optional<QString>> recheckKey();
    QFuture<std::optional<QString>> switchOnAnalytics(const QString &adminKeyId, const QString &adminKeyText);
    // Forgets the key at once; when the keyring holds the removal back the key comes back and the alert
    // says it was not removed (keyNotRemovedText). `done`, when given, gets that sentence, or nothing
    // once the keyring has forgotten the key.
    void removeKey(std::function<void(std::optional<QString>)> done = {});
    static QString keyNotRemovedText(KeyringStatus status);

    // Today as the sync and key checks count days (America/Los_Angeles).
    QString todayInLosAngeles() const;

signals:
    void signedInChanged();
    void tokenChanged();
    void emailChanged();
    void hasKeyChanged();
    void keyIdSuffixChanged();
    void vendorNumberChanged();
    void accessChanged();
    void appNamesChanged();
    void problemsChanged();
    void localIssuesChanged();
    void lastSyncAtChanged();
    void sentDataAtChanged();
    void syncingChanged();
    void statusChanged();
    void alertChanged();
    void showDeveloperChanged();
    void baseURLChanged();
    void keyringNoticeChanged();
    void keyringLockedChanged();
    // A sync run ended (on every path); the scheduler waits for it.
    void syncEnded();

private:
    struct SyncRun;
    struct CheckRun;
    struct KeyJob;

    template<class T>
    void assign(T &field, T value, void (AppState::*changed)());

    static std::optional<AppleCredentials> credentialsIn(const KeyringCalls::Reads &reads);
    void takeSecrets(const KeyringCalls::Reads &reads);
    // Reads still on their way bring what the store held before a change this state is making now:
    // they are dropped, and what waits for the secrets waits for the reload after the change.
    void dropSecretReads();
    void runAfterSecrets();
    void reloadSettings();

    // Sync
    void runSync(const AppleCredentials &credentials, const QString &token);
    void finishSync();

    // Checks
    void runCheckStage(int stage);
    void endCheckRun();
    void showCheckProgress(const QString &text);

    // Key operations
    using KeyStep = std::function<void(const std::shared_ptr<KeyJob> &job)>;
    QFuture<std::optional<QString>> enqueueKeyJob(KeyStep begin);
    void startNextKeyJob();
    void finishKeyJob(const std::shared_ptr<KeyJob> &job, std::optional<QString> answer);
    void runKeyCheck(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials,
        const std::optional<QString> &vendorNumber,
        std::function<void(Expected<KeyCheckResult, QString>)> then);
    void recheckWithin(const std::shared_ptr<KeyJob> &job, std::function<void(std::optional<QString>)> then);
    void recheckWith(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials,
        std::function<void(std::optional<QString>)> then);
    void switchOnWith(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials);
    void continueSaveKey(const std::shared_ptr<KeyJob> &job, const AppleCredentials &credentials,
        const std::optional<QString> &vendorNumber, const KeyCheckResult &result);
    void storeKey(const std::shared_ptr<KeyJob> &job, std::vector<KeyringCalls::Change> next,
        std::vector<KeyringCalls::Change> previous, const KeyCheckResult &result);
    // Runs `work` on a worker thread and `then` with its result back on this thread.
    template<class Work, class Then>
    void onWorker(std::stop_token stop, Work work, Then then);
    void reapWorker(quint64 id);

    Config m_config;
    std::unique_ptr<KeyringCalls> m_keyring;
    std::optional<QString> m_keyringNotice;
    KeyringStatus m_keyringStatus = KeyringStatus::Open;
    quint64 m_signOuts = 0; // a sign-in's save that a sign-out followed leaves nothing behind

    std::optional<QString> m_token;
    bool m_signedIn = false;
    std::optional<QString> m_email;
    bool m_hasKey = false;
    std::optional<QString> m_keyIdSuffix;
    std::optional<QString> m_vendorNumber;
    std::optional<KeyAccess> m_access;
    QStringList m_appNames;
    QStringList m_problems;
    QStringList m_localIssues;
    std::optional<QDateTime> m_lastSyncAt;
    std::optional<QDateTime> m_sentDataAt;
    bool m_syncing = false;
    std::optional<QString> m_status;
    std::optional<StatusAlert> m_alert;
    bool m_showDeveloper = false;
    quint64 m_secretReads = 0; // the latest reload's number; an earlier one's answer is dropped
    bool m_secretsPending = false;
    std::vector<std::function<void()>> m_afterSecrets;
    QUrl m_baseURL;

    std::unique_ptr<SyncRun> m_syncRun;
    std::unique_ptr<CheckRun> m_checkRun;
    std::shared_ptr<KeyJob> m_keyJob;
    std::deque<std::shared_ptr<KeyJob>> m_waitingKeyJobs;
    std::vector<std::function<void()>> m_syncWaiters;
    std::map<quint64, std::jthread> m_workers;
    quint64 m_nextWorker = 1;
};

// Defined here so that every file of the class instantiates it: an optimised build inlines the uses in
// AppState.cpp and would leave the other files without a definition to link.
template<class T>
void AppState::assign(T &field, T value, void (AppState::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*changed)();
}

} // namespace velmora
