#pragma once

#include "app/AppState.h"
#include "app/AppStateRuns.h"
#include "platform/Settings.h"
#include "appstoreconnect/InMemorySecretStore.h"
#include "platform/CurlTransport.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/LockedSecretStore.h"

#include <QSet>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace velmora::test {

// A secret store whose reads or writes of chosen secrets fail, like a locked keyring.
class FlakySecretStore final : public SecretStore
{
public:
    Expected<std::optional<QString>, KeychainError> read(SecretKey key) override
    {
        if (failReads.contains(key))
            return Unexpected(KeychainError { -25308, QStringLiteral("locked") });
        return inner.read(key);
    }
    Expected<Done, KeychainError> write(const QString &value, SecretKey key) override
    {
        if (failWrites.contains(key))
            return Unexpected(KeychainError { -25308, QStringLiteral("locked") });
        return inner.write(value, key);
    }
    Expected<Done, KeychainError> remove(SecretKey key) override { return inner.remove(key); }

    std::optional<QString> peek(SecretKey key) { return inner.read(key).valueOr(std::nullopt); }

    InMemorySecretStore inner;
    QSet<SecretKey> failReads;
    QSet<SecretKey> failWrites;
};

// A sync that answers what the test scripted, or waits for its stop when told to.
class ScriptedSyncWork final : public SyncWork
{
public:
    Expected<SyncOutcome, SyncFailure> run(const SyncJob &job, std::stop_token stop) override
    {
        ++runs;
        {
            std::lock_guard lock(mutex);
            lastJob = job;
        }
        for (const QString &text : progressTexts)
            job.progress(text);
        if (waitForStop) {
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return Unexpected(SyncFailure::cancelled());
        }
        return answer;
    }

    void fail(SyncFailure failure) { answer = Unexpected(std::move(failure)); }

    std::atomic<int> runs { 0 };
    bool waitForStop = false;
    QStringList progressTexts;
    Expected<SyncOutcome, SyncFailure> answer = SyncOutcome {};
    std::mutex mutex;
    std::optional<SyncJob> lastJob;
};

// The three stages of a check run, each answering as scripted; a stage asked to run after a stop
// ends as cancelled, like the real checkers' first request.
class ScriptedCheckWork final : public CheckWork
{
public:
    Expected<Done, VelmoraFailure> run(const CheckJob &job, std::stop_token stop) override
    {
        {
            std::lock_guard lock(mutex);
            stages.append(job.stage);
            appStoreBases.append(job.appStoreBase);
        }
        for (const QString &text : progressTexts)
            job.progress(text);
        if (stop.stop_requested())
            return Unexpected(VelmoraFailure::cancelled());
        if (auto it = failures.find(job.stage); it != failures.end())
            return Unexpected(it->second);
        return Done {};
    }

    QList<CheckStage> ranStages()
    {
        std::lock_guard lock(mutex);
        return stages;
    }

    std::mutex mutex;
    QList<CheckStage> stages;
    QList<std::optional<QUrl>> appStoreBases;
    std::map<CheckStage, VelmoraFailure> failures;
    QStringList progressTexts;
};

inline const QString kIssuer = QStringLiteral("69a6de70-03db-47e3-e053-5b8c7c11a4d1");
inline const QString kKeyText = QStringLiteral(
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgFlEiAfL0q4GRhRZ7\n"
    "5Mu+RJ3QVXQW33a/OvHN2VYC+g+hRANCAARTLQTCWVzSI6lfDmEt0aMqQ/4Llw9n\n"
    "8DWgCMH11w9DAvFs02x82d1ja67O8XZhGBeMKh4iq4+CIyesga1FOXKg\n"
    "-----END PRIVATE KEY-----");

struct AppStateHarness
{
    FlakySecretStore secrets;
    SecretStore *otherSecrets = nullptr; // in place of `secrets` when set
    MemorySettings settings;
    FakeClock clock;
    FakeSleeper sleeper { &clock };
    CurlTransport transport;
    FakeServer server;
    std::shared_ptr<ScriptedSyncWork> sync = std::make_shared<ScriptedSyncWork>();
    std::shared_ptr<ScriptedCheckWork> checks = std::make_shared<ScriptedCheckWork>();
    Timers *timers = nullptr; // the keyring's time limit runs on these when set
    std::chrono::milliseconds keyringTimeLimit { 20'000 };
    std::atomic<int> keyChecks { 0 };
    std::function<Expected<KeyCheckResult, KeyCheckFailure>()> keyCheckAnswer = [] {
        KeyCheckResult result;
        result.access.sales = true;
        return Expected<KeyCheckResult, KeyCheckFailure>(result);
    };
    std::function<AppleResult<Done>()> analyticsAnswer = [] { return AppleResult<Done>(Done {}); };
    int viewCacheClears = 0;
    LaunchAtLogin *launchAtLogin = nullptr;
    std::optional<QUrl> appStoreBase;

    AppStateHarness()
    {
        settings.setValue(SettingKey::baseURL, server.url().toString());
        server.on("GET", "/api/v1/asc/plan",
                  FakeReply::json(R"({"apps":[{"id":"a1","app_store_id":111,"name":"First"}]})"));
    }

    std::unique_ptr<AppState> make()
    {
        AppState::Config config {
            otherSecrets ? *otherSecrets : secrets,
            settings,
            transport,
            clock,
            sleeper,
            QStringLiteral("1.0 (1); Linux"),
            [this] { ++viewCacheClears; },
            launchAtLogin,
            server.url(),
            [this](AppleClient &, const std::optional<QString> &, const QList<qint64> &, const QString &, std::stop_token) {
                ++keyChecks;
                return keyCheckAnswer();
            },
            [this](AppleClient &, const QList<qint64> &, std::stop_token) { return analyticsAnswer(); },
            sync,
            checks,
            appStoreBase,
        };
        config.timers = timers;
        config.keyringTimeLimit = keyringTimeLimit;
        return std::make_unique<AppState>(std::move(config));
    }

    void signIn() { (void)secrets.inner.write(QStringLiteral("tok-123"), SecretKey::Token); }
    void storeKey()
    {
        (void)secrets.inner.write(kIssuer, SecretKey::IssuerId);
        (void)secrets.inner.write(QStringLiteral("OLDKEY1234"), SecretKey::KeyId);
        (void)secrets.inner.write(QStringLiteral("old key text"), SecretKey::PrivateKey);
        (void)secrets.inner.write(QStringLiteral("85000000"), SecretKey::VendorNumber);
    }
};

// A state on a keyring holding `stored`, locked (or not) when the state starts and reads it; locked, it
// answers with `status`.
struct LockedKeyringState
{
    AppStateHarness h;
    LockedSecretStore keyring;
    std::unique_ptr<AppState> state;

    explicit LockedKeyringState(bool lockedAtStart, const std::map<SecretKey, QString> &stored = {})
        : LockedKeyringState(lockedAtStart, KeychainError::kDismissed, stored)
    { }
    LockedKeyringState(bool lockedAtStart, qint32 status, const std::map<SecretKey, QString> &stored)
    {
        for (const auto &[key, value] : stored)
            (void)keyring.inner.write(value, key);
        keyring.locked = lockedAtStart;
        keyring.status = status;
        h.otherSecrets = &keyring;
        state = h.make();
    }
};

// Waits (spinning the event loop) until the state has no sync and no check run going.
inline bool settle(const AppState &state)
{
    QElapsedTimer timer;
    timer.start();
    while ((state.isSyncRunning() || state.isCheckRunning()) && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return !state.isSyncRunning() && !state.isCheckRunning();
}

template<class T>
inline std::optional<T> await(QFuture<T> future)
{
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!future.isFinished() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

} // namespace velmora::test
