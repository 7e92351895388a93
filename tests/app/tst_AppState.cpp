#include "AppStateHarness.h"
#include "support/HeldSecretStore.h"

#include "app/LaunchAtLogin.h"
#include "appstoreconnect/KeyInputValidation.h"
#include "platform/XdgAutostart.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// Every change signal of the state, counted together.
struct ChangeCounter
{
    explicit ChangeCounter(AppState &state)
    {
        const QMetaObject *meta = state.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name().endsWith("Changed"))
                spies.emplace_back(std::make_unique<QSignalSpy>(&state, method));
        }
    }
    int total() const
    {
        int sum = 0;
        for (const auto &spy : spies)
            sum += int(spy->count());
        return sum;
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

SyncOutcome outcomeWith(QList<qint64> ids, QStringList names)
{
    SyncOutcome outcome;
    outcome.access.sales = true;
    outcome.access.analytics = AnalyticsAccess::NeedsAdmin;
    outcome.problems = { QStringLiteral("Switch on analytics.") };
    outcome.appIds = std::move(ids);
    outcome.appNames = std::move(names);
    outcome.localIssues = { QStringLiteral("Reviews of First will be fetched next time.") };
    outcome.itemsSent = 12;
    return outcome;
}

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    void freshInstallStartsEmpty()
    {
        AppStateHarness h;
        h.settings.remove(SettingKey::baseURL);
        auto state = h.make();
        QVERIFY(!state->signedIn());
        QVERIFY(!state->hasKey());
        QVERIFY(!state->access());
        QVERIFY(state->appNames().isEmpty());
        QVERIFY(!state->lastSyncAt());
        QVERIFY(!state->showDeveloper());
        QCOMPARE(state->baseURL(), VelmoraAPI::defaultBaseUrl());
    }

    void reloadDerivesKeyPresence_data()
    {
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<QString>("suffix");

        QTest::newRow("key id only") << QStringList { QStringLiteral("asc.key_id=ABCDEFGH12") } << false << QStringLiteral("GH12");
        QTest::newRow("private key only") << QStringList { QStringLiteral("asc.private_key=pem") } << false << QString();
        QTest::newRow("both, no issuer") << QStringList { QStringLiteral("asc.key_id=ABCDEFGH12"), QStringLiteral("asc.private_key=pem") }
                                         << true << QStringLiteral("GH12");
        QTest::newRow("short key id") << QStringList { QStringLiteral("asc.key_id=ABC"), QStringLiteral("asc.private_key=pem") } << true
                                      << QStringLiteral("ABC");
    }
    void reloadDerivesKeyPresence()
    {
        QFETCH(QStringList, secrets);
        QFETCH(bool, hasKey);
        QFETCH(QString, suffix);
        AppStateHarness h;
        for (const QString &entry : secrets) {
            const QString account = entry.section(QLatin1Char('='), 0, 0);
            (void)h.secrets.inner.write(entry.section(QLatin1Char('='), 1), *secretKeyFromAccount(account));
        }
        auto state = h.make();
        QCOMPARE(state->hasKey(), hasKey);
        QCOMPARE(state->keyIdSuffix().value_or(QString()), suffix);
    }

    void unreadableSecretsCountAsAbsent()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        h.secrets.failReads = { SecretKey::Token, SecretKey::PrivateKey };
        auto state = h.make();
        QVERIFY(!state->signedIn());
        QVERIFY(!state->hasKey());
        QCOMPARE(state->keyIdSuffix(), std::optional<QString>(QStringLiteral("1234")));
    }

    void secretsTakenInWhenTheyArrive()
    {
        AppStateHarness h;
        h.settings.setValue(SettingKey::accountEmail, QStringLiteral("dev@example.com"));
        HeldSecretStore held;
        (void)held.inner.write(QStringLiteral("tok-123"), SecretKey::Token);
        (void)held.inner.write(QStringLiteral("OLDKEY1234"), SecretKey::KeyId);
        (void)held.inner.write(QStringLiteral("old key text"), SecretKey::PrivateKey);
        h.otherSecrets = &held;
        auto state = h.make();
        // Settings are in at once; the secrets read as absent until they arrive, on the state's own thread.
        QCOMPARE(state->email(), std::optional<QString>(QStringLiteral("dev@example.com")));
        QVERIFY(!state->signedIn());
        int finished = 0;
        state->whenSecretsLoaded([&] {
            ++finished;
            QVERIFY(state->isReady());
        });
        QCoreApplication::processEvents();
        QCOMPARE(finished, 0);

        // A reload before they arrive reads afresh: the older reads change nothing when they come.
        (void)held.inner.write(QStringLiteral("tok-newer"), SecretKey::Token);
        state->reload();
        QSignalSpy tokens(state.get(), &AppState::tokenChanged);
        held.release();
        QTRY_COMPARE(finished, 1);
        QCOMPARE(state->token(), std::optional<QString>(QStringLiteral("tok-newer")));
        QCOMPARE(state->keyIdSuffix(), std::optional<QString>(QStringLiteral("1234")));
        QTRY_COMPARE(held.waiting(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(tokens.count(), 1);
        QCOMPARE(finished, 1); // each step runs once
        state->whenSecretsLoaded([&] { ++finished; });
        QCOMPARE(finished, 2); // in already: at once
        QCOMPARE(held.mainThreadCalls(), 0);
    }

    void storedAccessAndLists()
    {
        AppStateHarness h;
        h.settings.setValue(SettingKey::lastAccess, QByteArray("not json"));
        h.settings.setValue(SettingKey::appNames, 42);
        auto state = h.make();
        QVERIFY(!state->access());
        QVERIFY(state->appNames().isEmpty());

        KeyAccess access;
        access.reviews = true;
        state->recordAccess(access, {}, {});
        QCOMPARE(h.settings.value(SettingKey::appNames).toStringList(), QStringList());
        QVERIFY(h.settings.contains(SettingKey::appIds));
        QVERIFY(h.settings.contains(SettingKey::lastProblems));

        // Without stored data the last known access stays.
        h.settings.remove(SettingKey::lastAccess);
        state->reload();
        QCOMPARE(state->access(), std::optional<KeyAccess>(access));

        // A fresh state reads back what was recorded.
        state->recordAccess(access, { QStringLiteral("Fix it.") }, { { 7, QStringLiteral("Seven") } });
        auto again = h.make();
        QCOMPARE(again->access(), std::optional<KeyAccess>(access));
        QCOMPARE(again->appNames(), QStringList { QStringLiteral("Seven") });
        QCOMPARE(again->problems(), QStringList { QStringLiteral("Fix it.") });
        QCOMPARE(h.settings.integerList(SettingKey::appIds), QList<qint64> { 7 });
    }

    void equalWritesWakeNoObserver()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        KeyAccess access;
        access.sales = true;
        state->recordAccess(access, { QStringLiteral("A problem.") }, { { 1, QStringLiteral("One") } });
        state->setShowDeveloper(true);

        ChangeCounter changes(*state);
        state->reload();
        state->recordAccess(access, { QStringLiteral("A problem.") }, { { 1, QStringLiteral("One") } });
        state->setShowDeveloper(true);
        state->setBaseURL(state->baseURL());
        QCOMPARE(changes.total(), 0);

        state->setShowDeveloper(false);
        QCOMPARE(changes.total(), 1);
    }

    void serviceAddress_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("used");

        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("https") << QVariant(QStringLiteral("https://staging.velmora.example/")) << true;
        QTest::newRow("https with path") << QVariant(QStringLiteral("https://example.com/velmora/")) << true;
        QTest::newRow("http loopback") << QVariant(QStringLiteral("http://127.0.0.1:3000/")) << true;
        QTest::newRow("http localhost") << QVariant(QStringLiteral("http://localhost:3000/")) << true;
        QTest::newRow("http ipv6 loopback") << QVariant(QStringLiteral("http://[::1]:3000/")) << true;
        QTest::newRow("http elsewhere") << QVariant(QStringLiteral("http://velmora.example/")) << false;
        QTest::newRow("http lookalike") << QVariant(QStringLiteral("http://127.0.0.1.evil.example/")) << false;
        QTest::newRow("ftp") << QVariant(QStringLiteral("ftp://files.example/")) << false;
        QTest::newRow("no scheme") << QVariant(QStringLiteral("velmora.example")) << false;
        QTest::newRow("not text") << QVariant(12) << false;
    }
    void serviceAddress()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, used);
        MemorySettings settings;
        if (stored.isValid())
            settings.setValue(SettingKey::baseURL, stored);
        const QUrl effective = AppState::loadBaseURL(settings);
        QCOMPARE(effective, used ? QUrl(stored.toString()) : VelmoraAPI::defaultBaseUrl());
        QCOMPARE(settings.contains(SettingKey::baseURL), stored.isValid()); // never rewritten
    }

    void changingServiceAddress_data()
    {
        QTest::addColumn<QString>("before"); // stored override, empty for none
        QTest::addColumn<QString>("chosen"); // empty: the built-in address (nothing given)
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<bool>("signsOut");

        const QString other = QStringLiteral("https://other.example/");
        const QString builtIn = VelmoraAPI::defaultBaseUrl().toString();
        QTest::newRow("override to built-in") << other << QString() << QString() << true;
        QTest::newRow("override kept") << other << other << other << false;
        QTest::newRow("built-in named explicitly") << QString() << builtIn << QString() << false;
        QTest::newRow("new override") << QString() << other << other << true;
        QTest::newRow("ftp stored, not used") << QString() << QStringLiteral("ftp://other.example/")
                                              << QStringLiteral("ftp://other.example/") << false;
        QTest::newRow("plain http elsewhere not used") << QString() << QStringLiteral("http://other.example/")
                                                       << QStringLiteral("http://other.example/") << false;
        QTest::newRow("ftp replaces override") << other << QStringLiteral("ftp://other.example/")
                                               << QStringLiteral("ftp://other.example/") << true;
    }
    void changingServiceAddress()
    {
        QFETCH(QString, before);
        QFETCH(QString, chosen);
        QFETCH(QString, storedAfter);
        QFETCH(bool, signsOut);
        AppStateHarness h;
        h.settings.remove(SettingKey::baseURL);
        if (!before.isEmpty())
            h.settings.setValue(SettingKey::baseURL, before);
        h.settings.setValue(SettingKey::accountEmail, QStringLiteral("me@example.com"));
        h.signIn();
        auto state = h.make();
        QVERIFY(state->signedIn());

        state->setBaseURL(chosen.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(chosen)));
        QCOMPARE(h.settings.string(SettingKey::baseURL).value_or(QString()), storedAfter);
        QCOMPARE(state->baseURL(), AppState::loadBaseURL(h.settings));
        QCOMPARE(state->signedIn(), !signsOut);
        QCOMPARE(h.viewCacheClears, signsOut ? 1 : 0);
        QCOMPARE(h.settings.contains(SettingKey::accountEmail), !signsOut);
    }

    void savingTheSignIn()
    {
        AppStateHarness h;
        h.settings.setValue(SettingKey::accountEmail, QStringLiteral("old@example.com"));
        auto state = h.make();
        DeviceToken token;
        token.token = QStringLiteral("fresh");
        state->saveSignIn(token);
        QVERIFY(state->signedIn());
        QVERIFY(!h.settings.contains(SettingKey::accountEmail));
        QVERIFY(!state->isSyncRunning()); // no key yet, so no sync
        QCOMPARE(h.sync->runs.load(), 0);

        token.email = QStringLiteral("me@example.com");
        h.storeKey();
        state->saveSignIn(token);
        QCOMPARE(state->email(), token.email);
        QVERIFY(settle(*state));
        QCOMPARE(h.sync->runs.load(), 1);
    }

    void savingTheSignInClearsOnlyItsAlert()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        DeviceToken token;
        token.token = QStringLiteral("fresh");

        h.sync->fail(SyncFailure(SyncError::appleRejected()));
        state->startSync();
        QVERIFY(settle(*state));
        h.sync->fail(SyncFailure(SyncError::server(QStringLiteral("Down."))));
        state->saveSignIn(token); // starts a sync too, which fails with its own sentence
        QVERIFY(settle(*state));
        QCOMPARE(state->alert(), std::optional<StatusAlert>(StatusAlert::text(QStringLiteral("Down."))));

        h.sync->fail(SyncFailure(SyncError::signedOut()));
        state->startSync();
        QVERIFY(settle(*state));
        QCOMPARE(state->alert(), std::optional<StatusAlert>(StatusAlert::signInAgain()));
        h.sync->answer = SyncOutcome {};
        state->saveSignIn(token);
        QVERIFY(state->alert() != std::optional<StatusAlert>(StatusAlert::signInAgain()));
        QVERIFY(settle(*state));
    }

    void failedSignInSaveRaisesAlert()
    {
        AppStateHarness h;
        h.storeKey();
        h.secrets.failWrites = { SecretKey::Token };
        auto state = h.make();
        DeviceToken token;
        token.token = QStringLiteral("fresh");
        token.email = QStringLiteral("me@example.com");
        state->saveSignIn(token);
        QCOMPARE(state->alert(), std::optional<StatusAlert>(StatusAlert::text(QStringLiteral("Couldn't save the sign-in to your keyring."))));
        QVERIFY(!state->signedIn());
        QVERIFY(!h.settings.contains(SettingKey::accountEmail));
        QVERIFY(!state->isSyncRunning());
    }

    // --- Sync runs ---

    void staleSyncDecision_data()
    {
        QTest::addColumn<QString>("alert"); // "", "message", "signInAgain", "appleRejected"
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<qint64>("secondsSinceSync"); // -1: never synced
        QTest::addColumn<bool>("starts");

        QTest::newRow("14,399 s") << QString() << true << true << qint64(14'399) << false;
        QTest::newRow("14,400 s") << QString() << true << true << qint64(14'400) << true;
        QTest::newRow("5 h") << QString() << true << true << qint64(18'000) << true;
        QTest::newRow("never synced") << QString() << true << true << qint64(-1) << true;
        QTest::newRow("last sync in the future") << QString() << true << true << qint64(-3'600 * 24) << false;
        QTest::newRow("a message does not block") << QStringLiteral("message") << true << true << qint64(-1) << true;
        QTest::newRow("sign in again blocks") << QStringLiteral("signInAgain") << true << true << qint64(-1) << false;
        QTest::newRow("apple rejected blocks") << QStringLiteral("appleRejected") << true << true << qint64(-1) << false;
        QTest::newRow("signed out") << QString() << false << true << qint64(-1) << false;
        QTest::newRow("no key") << QString() << true << false << qint64(-1) << false;
    }
    void staleSyncDecision()
    {
        QFETCH(QString, alert);
        QFETCH(bool, signedIn);
        QFETCH(bool, hasKey);
        QFETCH(qint64, secondsSinceSync);
        QFETCH(bool, starts);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();

        // The alerts come the way they come in use: from a failed sync.
        if (!alert.isEmpty()) {
            h.sync->fail(alert == QLatin1String("message") ? SyncFailure(SyncError::server(QStringLiteral("Down.")))
                : alert == QLatin1String("signInAgain")        ? SyncFailure(SyncError::signedOut())
                                                                : SyncFailure(SyncError::appleRejected()));
            state->startSync();
            QVERIFY(settle(*state));
            QVERIFY(state->alert());
            h.signIn();
            state->reload();
        }
        if (!signedIn)
            (void)h.secrets.inner.remove(SecretKey::Token);
        if (!hasKey)
            (void)h.secrets.inner.remove(SecretKey::PrivateKey);
        if (secondsSinceSync != -1 || true) {
            if (secondsSinceSync == -1 || secondsSinceSync < -1)
                h.settings.remove(SettingKey::lastSuccessfulSync);
            if (secondsSinceSync != -1)
                h.settings.setValue(SettingKey::lastSuccessfulSync, h.clock.now().addSecs(-secondsSinceSync));
        }
        state->reload();
        const int before = h.sync->runs.load();
        h.sync->fail(SyncFailure(SyncError::server(QStringLiteral("Again."))));
        state->syncIfStale(14'400);
        QCOMPARE(state->isSyncRunning(), starts);
        QVERIFY(settle(*state));
        QCOMPARE(h.sync->runs.load() - before, starts ? 1 : 0);
    }

    void syncFailures_data()
    {
        QTest::addColumn<int>("failure"); // SyncError::Kind, or -1 unexpected, -2 cancelled
        QTest::addColumn<QString>("alert"); // "" none, "signInAgain", "appleRejected", or a message
        QTest::addColumn<bool>("signedInAfter");
        QTest::addColumn<bool>("checksRun");

        QTest::newRow("server") << int(SyncError::Kind::Server) << QStringLiteral("The service said no.") << true << true;
        QTest::newRow("apple") << int(SyncError::Kind::Apple) << QStringLiteral("Apple said no.") << true << true;
        QTest::newRow("signed out") << int(SyncError::Kind::SignedOut) << QStringLiteral("signInAgain") << false << false;
        QTest::newRow("apple rejected") << int(SyncError::Kind::AppleRejected) << QStringLiteral("appleRejected") << true << true;
        QTest::newRow("cannot see apps") << int(SyncError::Kind::CannotSeeApps)
                                         << QStringLiteral("This key can't see your apps. Give it the Sales role in App Store Connect.")
                                         << true << true;
        QTest::newRow("unexpected") << -1 << QStringLiteral("Sync stopped: The plan did not decode.") << true << true;
        QTest::newRow("cancelled") << -2 << QString() << true << true;
    }
    void syncFailures()
    {
        QFETCH(int, failure);
        QFETCH(QString, alert);
        QFETCH(bool, signedInAfter);
        QFETCH(bool, checksRun);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        const QDateTime earlier = h.clock.now().addDays(-2);
        h.settings.setValue(SettingKey::lastSuccessfulSync, earlier);
        h.settings.setValue(SettingKey::accountEmail, QStringLiteral("me@example.com"));
        auto state = h.make();

        switch (failure) {
        case -1:
            h.sync->fail(SyncFailure::unexpected(QStringLiteral("The plan did not decode.")));
            break;
        case -2:
            h.sync->fail(SyncFailure::cancelled());
            break;
        case int(SyncError::Kind::Server):
            h.sync->fail(SyncFailure(SyncError::server(alert)));
            break;
        case int(SyncError::Kind::Apple):
            h.sync->fail(SyncFailure(SyncError::apple(alert)));
            break;
        default:
            h.sync->fail(SyncFailure(SyncError { SyncError::Kind(failure), {} }));
        }
        state->startSync();
        QVERIFY(settle(*state));

        const std::optional<StatusAlert> expected = alert.isEmpty()          ? std::nullopt
            : alert == QLatin1String("signInAgain")                          ? std::optional(StatusAlert::signInAgain())
            : alert == QLatin1String("appleRejected")                        ? std::optional(StatusAlert::appleRejected())
                                                                             : std::optional(StatusAlert::text(alert));
        QCOMPARE(state->alert(), expected);
        QCOMPARE(state->signedIn(), signedInAfter);
        QCOMPARE(h.settings.contains(SettingKey::accountEmail), signedInAfter);
        QCOMPARE(h.viewCacheClears, signedInAfter ? 0 : 1);
        QCOMPARE(h.checks->ranStages().size(), checksRun ? 3 : 0);
        QCOMPARE(state->lastSyncAt(), std::optional<QDateTime>(earlier));
        QVERIFY(!state->sentDataAt() || checksRun);
        QVERIFY(!state->syncing());
        QVERIFY(!state->status());
    }

    void successfulSyncRecordsItsOutcome()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        h.sync->fail(SyncFailure(SyncError::appleRejected()));
        state->startSync();
        QVERIFY(settle(*state));
        QCOMPARE(state->alert(), std::optional<StatusAlert>(StatusAlert::appleRejected()));

        h.checks->stages.clear();
        h.sync->answer = outcomeWith({ 11, 22, 33 }, { QStringLiteral("Eleven"), QStringLiteral("Twenty-two") });
        h.checks->failures.clear();
        QSignalSpy syncing(state.get(), &AppState::syncingChanged);
        state->startSync();
        state->startSync(); // the running sync continues; no second one
        QVERIFY(settle(*state));
        QCOMPARE(h.sync->runs.load(), 2);
        QCOMPARE(syncing.count(), 2);

        QVERIFY(!state->alert());
        QCOMPARE(state->appNames(), (QStringList { QStringLiteral("Eleven"), QStringLiteral("Twenty-two") }));
        QCOMPARE(h.settings.integerList(SettingKey::appIds), (QList<qint64> { 11, 22 }));
        QCOMPARE(state->localIssues(), QStringList { QStringLiteral("Reviews of First will be fetched next time.") });
        QVERIFY(state->lastSyncAt());
        QCOMPARE(h.settings.date(SettingKey::lastSuccessfulSync), state->lastSyncAt());
        // The check run that follows the sync moves sentDataAt on; the fake clock does not move.
        QCOMPARE(state->sentDataAt(), state->lastSyncAt());
        QCOMPARE(h.checks->ranStages().size(), 3);

        // What the engine was given.
        std::lock_guard lock(h.sync->mutex);
        QCOMPARE(h.sync->lastJob->vendor, std::optional<QString>(QStringLiteral("85000000")));
        QCOMPARE(h.sync->lastJob->credentials.keyId, QStringLiteral("OLDKEY1234"));
        QCOMPARE(h.sync->lastJob->api.token(), std::optional<QString>(QStringLiteral("tok-123")));
        QCOMPARE(h.sync->lastJob->today, QStringLiteral("2026-03-05"));
    }

    void syncWithoutCompleteKeyEndsAtOnce()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        (void)h.secrets.inner.remove(SecretKey::IssuerId);
        auto state = h.make();
        QVERIFY(state->hasKey());
        QSignalSpy syncing(state.get(), &AppState::syncingChanged);
        QSignalSpy ended(state.get(), &AppState::syncEnded);
        state->startSync();
        QVERIFY(settle(*state));
        QCOMPARE(syncing.count(), 0);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(h.sync->runs.load(), 0);
        QVERIFY(h.checks->ranStages().isEmpty());
        QVERIFY(!state->isSyncRunning());
    }

    void cancelledSyncs()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        h.sync->waitForStop = true;

        state->startSync();
        QTRY_COMPARE(h.sync->runs.load(), 1);
        state->removeKey();
        QVERIFY(settle(*state));
        QVERIFY(!state->alert());
        QVERIFY(state->signedIn());
        QCOMPARE(h.checks->ranStages().size(), 3); // still signed in: the day's checks still run

        h.storeKey();
        state->reload();
        h.checks->stages.clear();
        state->startSync();
        QTRY_COMPARE(h.sync->runs.load(), 2);
        state->signOut();
        QVERIFY(settle(*state));
        QVERIFY(!state->alert());
        QVERIFY(h.checks->ranStages().isEmpty());
    }

    void syncProgressShowsInStatus()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        h.sync->progressTexts = { QStringLiteral("Getting the plan"), QStringLiteral("Checking your key") };
        h.sync->waitForStop = true;
        h.checks->progressTexts = { QStringLiteral("Checking ranks (1 of 2)") };
        QSignalSpy status(state.get(), &AppState::statusChanged);
        state->startSync();
        QTRY_COMPARE(state->status(), std::optional<QString>(QStringLiteral("Checking your key")));

        // A check run during the sync leaves the sync's text alone.
        state->startChecks(state->makeAPI());
        QTRY_COMPARE(h.checks->ranStages().size(), 3);
        QTRY_VERIFY(!state->isCheckRunning());
        QCOMPARE(state->status(), std::optional<QString>(QStringLiteral("Checking your key")));
        state->removeKey();
        QVERIFY(settle(*state));
        QVERIFY(!state->status());
    }

    // --- Check runs ---

    void checkStagesUseTheStateAppStore()
    {
        for (const std::optional<QUrl> &base : { std::optional<QUrl>(), std::optional<QUrl>(QUrl(QStringLiteral("http://127.0.0.1:3000/appstore"))) }) {
            AppStateHarness h;
            h.signIn();
            h.storeKey();
            h.appStoreBase = base;
            auto state = h.make();
            state->startChecks(state->makeAPI());
            QVERIFY(settle(*state));
            QCOMPARE(h.checks->ranStages().size(), 3);
            std::lock_guard lock(h.checks->mutex);
            QCOMPARE(h.checks->appStoreBases, QList<std::optional<QUrl>>(3, base));
        }
    }

    void checkRunStages_data()
    {
        QTest::addColumn<int>("failingStage");
        QTest::addColumn<QString>("failure"); // "unauthorized", "cancelled", "other"
        QTest::addColumn<int>("stagesRun");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<bool>("sentData");

        QTest::newRow("all succeed") << -1 << QString() << 3 << false << true;
        QTest::newRow("ranks 401") << int(CheckStage::Ranks) << QStringLiteral("unauthorized") << 1 << true << false;
        QTest::newRow("ranks cancelled") << int(CheckStage::Ranks) << QStringLiteral("cancelled") << 1 << false << false;
        QTest::newRow("ranks fail") << int(CheckStage::Ranks) << QStringLiteral("other") << 3 << false << true;
        // The lookups still start after a refused token, in the stopped run, and end at once.
        QTest::newRow("suggestions 401") << int(CheckStage::Suggestions) << QStringLiteral("unauthorized") << 3 << true << true;
        QTest::newRow("suggestions cancelled") << int(CheckStage::Suggestions) << QStringLiteral("cancelled") << 2 << false << false;
        QTest::newRow("suggestions fail") << int(CheckStage::Suggestions) << QStringLiteral("other") << 3 << false << true;
        QTest::newRow("lookups 401") << int(CheckStage::Lookups) << QStringLiteral("unauthorized") << 3 << true << true;
        QTest::newRow("lookups cancelled") << int(CheckStage::Lookups) << QStringLiteral("cancelled") << 3 << false << true;
        QTest::newRow("lookups fail") << int(CheckStage::Lookups) << QStringLiteral("other") << 3 << false << true;
    }
    void checkRunStages()
    {
        QFETCH(int, failingStage);
        QFETCH(QString, failure);
        QFETCH(int, stagesRun);
        QFETCH(bool, signedOut);
        QFETCH(bool, sentData);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        if (failingStage >= 0) {
            h.checks->failures.emplace(CheckStage(failingStage),
                failure == QLatin1String("unauthorized") ? VelmoraFailure(VelmoraError::unauthorized())
                : failure == QLatin1String("cancelled")  ? VelmoraFailure::cancelled()
                                                         : VelmoraFailure(VelmoraError::http(500, QStringLiteral("boom"))));
        }
        h.checks->progressTexts = { QStringLiteral("Checking ranks (1 of 3)") };
        auto state = h.make();
        bool done = false;
        state->runChecks([&done] { done = true; });
        QVERIFY(state->isCheckRunning());
        QVERIFY(settle(*state));
        QVERIFY(done);
        QCOMPARE(h.checks->ranStages().size(), stagesRun);
        QCOMPARE(state->signedIn(), !signedOut);
        QCOMPARE(state->alert(), signedOut ? std::optional<StatusAlert>(StatusAlert::signInAgain()) : std::nullopt);
        QCOMPARE(state->sentDataAt().has_value(), sentData);
        QVERIFY(!state->status());
    }

    void checkRunGuards_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("runs");

        QTest::newRow("ready") << QStringLiteral("ready") << true;
        QTest::newRow("signed out") << QStringLiteral("signedOut") << false;
        QTest::newRow("no key") << QStringLiteral("noKey") << false;
        // The token read at the last reload is used: a keyring locked since holds nothing up.
        QTest::newRow("keyring locked after the token was read") << QStringLiteral("tokenUnreadable") << true;
        QTest::newRow("sync running") << QStringLiteral("syncing") << false;
        QTest::newRow("sign in again") << QStringLiteral("signInAgain") << false;
        QTest::newRow("apple rejected") << QStringLiteral("appleRejected") << true;
        QTest::newRow("a message") << QStringLiteral("message") << true;
    }
    void checkRunGuards()
    {
        QFETCH(QString, situation);
        QFETCH(bool, runs);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        if (situation == QLatin1String("signInAgain") || situation == QLatin1String("appleRejected")
            || situation == QLatin1String("message")) {
            h.sync->fail(situation == QLatin1String("signInAgain") ? SyncFailure(SyncError::signedOut())
                : situation == QLatin1String("message")                ? SyncFailure(SyncError::server(QStringLiteral("Down.")))
                                                                       : SyncFailure(SyncError::appleRejected()));
            state->startSync();
            QVERIFY(settle(*state));
            h.signIn();
            state->reload();
        }
        if (situation == QLatin1String("signedOut"))
            state->signOut();
        if (situation == QLatin1String("noKey"))
            state->removeKey();
        if (situation == QLatin1String("tokenUnreadable"))
            h.secrets.failReads = { SecretKey::Token };
        if (situation == QLatin1String("syncing")) {
            h.sync->waitForStop = true;
            state->startSync();
        }
        h.checks->stages.clear();
        bool done = false;
        state->runChecks([&done] { done = true; });
        QCOMPARE(state->isCheckRunning(), runs);
        QCOMPARE(done, !runs);
        if (situation == QLatin1String("syncing"))
            state->removeKey();
        QVERIFY(settle(*state));
        h.checks->stages.removeAll(CheckStage::Ranks); // the stages after the cancelled sync are not this call's
        QCOMPARE(done, true);
    }

    void secondCheckRunReturnsAtOnce()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        int firstDone = 0;
        int secondDone = 0;
        state->startChecks(state->makeAPI(), [&] { ++firstDone; });
        state->startChecks(state->makeAPI(), [&] { ++secondDone; });
        QCOMPARE(secondDone, 1);
        QCOMPARE(firstDone, 0);
        QVERIFY(settle(*state));
        QCOMPARE(firstDone, 1);
        QCOMPARE(h.checks->ranStages().size(), 3);
    }

    // --- The App Store Connect key ---

    void savingAKey_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("plan"); // "", "401", "500", "garbage"
        QTest::addColumn<QString>("check"); // "", "cannotSee", "rejected", "unreachable", "vendorRejected", "nothing",
                                            // "reviewsOnly", "needsAdmin"
        QTest::addColumn<QString>("answer"); // "" for success

        const QString ok;
        QTest::newRow("valid") << kIssuer << kKeyText << QStringLiteral("85000000") << true << ok << ok << ok;
        QTest::newRow("bad issuer") << QStringLiteral("nope") << kKeyText << ok << true << ok << ok
                                    << KeyInputValidation::check(QStringLiteral("nope"), QStringLiteral("abcdefgh12"), {}).error().message;
        QTest::newRow("not a key file") << kIssuer << QStringLiteral("hello") << ok << true << ok << ok
                                        << QStringLiteral("That isn't the .p8 file. Download the key from App Store Connect and choose that file.");
        QTest::newRow("not a P-256 key") << kIssuer << QStringLiteral("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----")
                                         << ok << true << ok << ok
                                         << QStringLiteral("That file isn't an App Store Connect key. Choose the .p8 file App Store Connect gave you.");
        QTest::newRow("signed out") << kIssuer << kKeyText << ok << false << ok << ok
                                    << QStringLiteral("Sign in to Velmora first, so we know which apps are yours.");
        QTest::newRow("token refused") << kIssuer << kKeyText << ok << true << QStringLiteral("401") << ok
                                       << QStringLiteral("Velmora signed this computer out. Sign in again.");
        QTest::newRow("service error") << kIssuer << kKeyText << ok << true << QStringLiteral("500") << ok
                                       << QStringLiteral("Maintenance until noon.");
        QTest::newRow("plan unreadable") << kIssuer << kKeyText << ok << true << QStringLiteral("garbage") << ok
                                         << QStringLiteral("Couldn't reach Velmora.");
        QTest::newRow("cannot see apps") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("cannotSee")
                                         << QStringLiteral("This key can't see your apps. Give it the Sales role in App Store Connect.");
        QTest::newRow("apple refuses") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("rejected")
                                       << QStringLiteral("Apple didn't accept this key. Check that the issuer ID and key ID belong to this .p8 file and that the key hasn't been revoked.");
        QTest::newRow("apple unreachable") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("unreachable")
                                           << QStringLiteral("Couldn't reach App Store Connect just now. Try again in a minute.");
        QTest::newRow("typed vendor refused") << kIssuer << kKeyText << QStringLiteral("85000000") << true << ok
                                              << QStringLiteral("vendorRejected")
                                              << QStringLiteral("App Store Connect doesn't know vendor number 85000000. It's at the top of Payments and Financial Reports.");
        QTest::newRow("vendor refused, none typed") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("vendorRejected") << ok;
        QTest::newRow("reads nothing") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("nothing")
                                       << QStringLiteral("This key signs in but can't read Sales reports, analytics or reviews. Give it the Sales role (and Customer Support for reviews) in App Store Connect.");
        QTest::newRow("reviews only") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("reviewsOnly") << ok;
        QTest::newRow("analytics needs admin only") << kIssuer << kKeyText << ok << true << ok << QStringLiteral("needsAdmin") << ok;
    }
    void savingAKey()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, keyText);
        QFETCH(QString, vendor);
        QFETCH(bool, signedIn);
        QFETCH(QString, plan);
        QFETCH(QString, check);
        QFETCH(QString, answer);
        AppStateHarness h;
        if (signedIn)
            h.signIn();
        if (!plan.isEmpty())
            h.server.clearRoutes();
        if (plan == QLatin1String("401"))
            h.server.on("GET", "/api/v1/asc/plan", FakeReply::json(R"({"error":"bad token"})", 401));
        else if (plan == QLatin1String("500"))
            h.server.on("GET", "/api/v1/asc/plan", FakeReply::json(R"({"error":"Maintenance until noon."})", 500));
        else if (plan == QLatin1String("garbage"))
            h.server.on("GET", "/api/v1/asc/plan", FakeReply::json(R"({"apps":"many"})"));
        h.keyCheckAnswer = [check]() -> Expected<KeyCheckResult, KeyCheckFailure> {
            if (check == QLatin1String("cannotSee"))
                return Unexpected(KeyCheckFailure(KeyCheckError::CannotSeeApps));
            if (check == QLatin1String("rejected"))
                return Unexpected(KeyCheckFailure(KeyCheckError::AppleRejected));
            if (check == QLatin1String("unreachable"))
                return Unexpected(KeyCheckFailure(AppleFailure(AppleError { 0, QStringLiteral("offline") })));
            KeyCheckResult result;
            result.matched = { ASCApp { 111, QStringLiteral("First"), {}, {} } };
            if (check == QLatin1String("reviewsOnly")) {
                result.access.sales = false;
                result.access.reviews = true;
            } else if (check == QLatin1String("needsAdmin")) {
                result.access.analytics = AnalyticsAccess::NeedsAdmin;
            } else if (check == QLatin1String("nothing")) {
                result.access = { false, false, AnalyticsAccess::Off };
            } else {
                result.access.sales = true;
            }
            result.vendorRejected = check == QLatin1String("vendorRejected");
            return result;
        };
        auto state = h.make();
        // The sync the saved key starts may record its own app names before the answer is read here.
        QList<QStringList> namesSeen;
        QObject::connect(state.get(), &AppState::appNamesChanged, state.get(), [&] { namesSeen.append(state->appNames()); });
        const auto result = await(state->saveKey(issuer, QStringLiteral(" abcdefgh12 "), vendor, QStringLiteral("\n") + keyText + QStringLiteral("\n")));
        QVERIFY(result);
        QCOMPARE(result->value_or(QString()), answer);

        const bool earlyFailure = !answer.isEmpty() && plan.isEmpty() && check.isEmpty();
        QCOMPARE(h.keyChecks.load(), (earlyFailure || !plan.isEmpty()) ? 0 : 1);
        if (!signedIn)
            QVERIFY(h.server.requests().isEmpty());
        if (answer.isEmpty()) {
            QCOMPARE(h.secrets.peek(SecretKey::KeyId), std::optional<QString>(QStringLiteral("ABCDEFGH12")));
            QCOMPARE(h.secrets.peek(SecretKey::PrivateKey), std::optional<QString>(kKeyText));
            QCOMPARE(h.secrets.peek(SecretKey::VendorNumber), vendor.isEmpty() ? std::nullopt : std::optional<QString>(vendor));
            QVERIFY(state->hasKey());
            QVERIFY(namesSeen.contains(QStringList { QStringLiteral("First") }));
            QVERIFY(settle(*state));
            QCOMPARE(h.sync->runs.load(), 1);
        } else {
            for (SecretKey key : { SecretKey::IssuerId, SecretKey::KeyId, SecretKey::VendorNumber, SecretKey::PrivateKey })
                QVERIFY(!h.secrets.peek(key));
            QVERIFY(!state->hasKey());
            QVERIFY(!state->access());
            QCOMPARE(h.sync->runs.load(), 0);
        }
        QCOMPARE(state->signedIn(), signedIn && plan != QLatin1String("401"));
        if (plan == QLatin1String("401"))
            QCOMPARE(state->alert(), std::optional<StatusAlert>(StatusAlert::signInAgain()));
    }

    void failedWriteBringsTheOldKeyBack_data()
    {
        QTest::addColumn<int>("failingSecret");
        QTest::newRow("issuer") << int(SecretKey::IssuerId);
        QTest::newRow("vendor") << int(SecretKey::VendorNumber);
        QTest::newRow("private key") << int(SecretKey::PrivateKey);
    }
    void failedWriteBringsTheOldKeyBack()
    {
        QFETCH(int, failingSecret);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        h.secrets.failWrites = { SecretKey(failingSecret) };
        const auto result = await(state->saveKey(kIssuer, QStringLiteral("NEWKEY5678"), QStringLiteral("86000000"), kKeyText));
        QVERIFY(result);
        QCOMPARE(*result, std::optional<QString>(QStringLiteral("Couldn't save the key to your keyring.")));
        QCOMPARE(h.secrets.peek(SecretKey::KeyId), std::optional<QString>(QStringLiteral("OLDKEY1234")));
        QCOMPARE(h.secrets.peek(SecretKey::PrivateKey), std::optional<QString>(QStringLiteral("old key text")));
        QCOMPARE(h.secrets.peek(SecretKey::VendorNumber), std::optional<QString>(QStringLiteral("85000000")));
        QCOMPARE(state->keyIdSuffix(), std::optional<QString>(QStringLiteral("1234")));
        QVERIFY(!state->access());
        QCOMPARE(h.sync->runs.load(), 0);
    }

    void savingClearsOnlyTheRejectedAlertAndReplacesTheVendor()
    {
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        h.sync->fail(SyncFailure(SyncError::appleRejected()));
        state->startSync();
        QVERIFY(settle(*state));
        h.sync->answer = SyncOutcome {};
        h.sync->waitForStop = true; // keep the next sync from clearing the alert itself
        const auto result = await(state->saveKey(kIssuer, QStringLiteral("NEWKEY5678"), QStringLiteral("  "), kKeyText));
        QVERIFY(result && !*result);
        QVERIFY(!state->alert());
        QVERIFY(!h.secrets.peek(SecretKey::VendorNumber));
        QVERIFY(!state->vendorNumber());
        state->signOut();
        QVERIFY(settle(*state));
    }

    void keyOperationsRunOneAtATime()
    {
        AppStateHarness h;
        h.signIn();
        std::atomic<int> inside { 0 };
        std::atomic<int> overlaps { 0 };
        h.keyCheckAnswer = [&]() -> Expected<KeyCheckResult, KeyCheckFailure> {
            if (++inside > 1)
                ++overlaps;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            --inside;
            KeyCheckResult result;
            result.access.sales = true;
            return result;
        };
        auto state = h.make();
        auto first = state->saveKey(kIssuer, QStringLiteral("FIRSTKEY12"), QString(), kKeyText);
        auto second = state->saveKey(kIssuer, QStringLiteral("SECONDKEY1"), QString(), kKeyText);
        QVERIFY(await(second));
        QVERIFY(first.isFinished());
        QCOMPARE(overlaps.load(), 0);
        QCOMPARE(h.keyChecks.load(), 2);
        QCOMPARE(h.secrets.peek(SecretKey::KeyId), std::optional<QString>(QStringLiteral("SECONDKEY1")));
        QVERIFY(settle(*state));
    }

    void removingTheKey()
    {
        AppStateHarness h;
        h.signIn();
        h.settings.setValue(SettingKey::lastSuccessfulSync, h.clock.now());
        std::atomic<bool> release { false };
        h.keyCheckAnswer = [&]() -> Expected<KeyCheckResult, KeyCheckFailure> {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            KeyCheckResult result;
            result.access.sales = true;
            return result;
        };
        auto state = h.make();
        auto pending = state->saveKey(kIssuer, QStringLiteral("NEWKEY5678"), QString(), kKeyText);
        QTRY_COMPARE(h.keyChecks.load(), 1);
        state->removeKey();
        release = true;
        const auto answer = await(pending);
        QVERIFY(answer && *answer); // not reported as saved
        QTest::qWait(50); // the abandoned check's answer arrives and must change nothing
        QVERIFY(!h.secrets.peek(SecretKey::KeyId));
        QVERIFY(!state->hasKey());
        QVERIFY(state->signedIn());
        QVERIFY(state->lastSyncAt());
        QVERIFY(!h.settings.contains(SettingKey::appIds));
    }

    void recheckingTheKey()
    {
        AppStateHarness h;
        h.signIn();
        auto state = h.make();
        QCOMPARE(await(state->recheckKey()), std::optional(std::optional<QString>(QStringLiteral("Add your App Store Connect key first."))));

        h.storeKey();
        state->reload();
        h.keyCheckAnswer = [] {
            KeyCheckResult result;
            result.access.sales = false;
            result.vendorRejected = true;
            result.problems = { QStringLiteral("App Store Connect doesn't know vendor number 85000000.") };
            return Expected<KeyCheckResult, KeyCheckFailure>(result);
        };
        const auto answer = await(state->recheckKey());
        QVERIFY(answer);
        QCOMPARE(answer->value_or(QStringLiteral("none")), QStringLiteral("none"));
        QCOMPARE(state->problems(), QStringList { QStringLiteral("App Store Connect doesn't know vendor number 85000000.") });
        QVERIFY(!state->isSyncRunning());
    }

    void switchingOnAnalytics_data()
    {
        QTest::addColumn<QString>("keyId");
        QTest::addColumn<bool>("issuerStored");
        QTest::addColumn<bool>("appIdsStored");
        QTest::addColumn<int>("appleStatus"); // 0: success, -1: unreachable
        QTest::addColumn<QString>("answer");

        QTest::newRow("lower-case ten") << QStringLiteral(" abcde12345 ") << true << true << 0 << QString();
        QTest::newRow("thirteen characters") << QStringLiteral("ABCDE12345678") << true << true << 0
                                             << QStringLiteral("That key ID isn't right. It's 10 letters and numbers, in the .p8 file's name.");
        QTest::newRow("no issuer") << QStringLiteral("ABCDE12345") << false << true << 0 << QStringLiteral("Add your App Store Connect key first.");
        QTest::newRow("no apps") << QStringLiteral("ABCDE12345") << true << false << 0
                                 << QStringLiteral("None of the apps you track in Velmora are in this App Store Connect account yet.");
        QTest::newRow("not admin") << QStringLiteral("ABCDE12345") << true << true << 403
                                   << QStringLiteral("This key can't switch on analytics. It needs the Admin role. You can revoke it right after.");
        QTest::newRow("refused") << QStringLiteral("ABCDE12345") << true << true << 401
                                 << QStringLiteral("Apple didn't accept this key. Check that the issuer ID and key ID belong to this .p8 file and that the key hasn't been revoked.");
        QTest::newRow("unreachable") << QStringLiteral("ABCDE12345") << true << true << -1
                                     << QStringLiteral("Couldn't reach App Store Connect just now. Try again in a minute.");
    }
    void switchingOnAnalytics()
    {
        QFETCH(QString, keyId);
        QFETCH(bool, issuerStored);
        QFETCH(bool, appIdsStored);
        QFETCH(int, appleStatus);
        QFETCH(QString, answer);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        if (!issuerStored)
            (void)h.secrets.inner.remove(SecretKey::IssuerId);
        if (appIdsStored)
            h.settings.setValue(SettingKey::appIds, QVariantList { 111, 222 });
        h.analyticsAnswer = [appleStatus]() -> AppleResult<Done> {
            if (appleStatus == 0)
                return Done {};
            if (appleStatus == -1)
                return Unexpected(AppleFailure(Cancelled {}));
            return Unexpected(AppleFailure(AppleError { appleStatus, {} }));
        };
        auto state = h.make();
        const auto result = await(state->switchOnAnalytics(keyId, kKeyText));
        QVERIFY(result);
        QCOMPARE(result->value_or(QString()), answer);
        QVERIFY(settle(*state));
        QCOMPARE(h.keyChecks.load(), answer.isEmpty() ? 1 : 0); // the re-check follows a success
        QCOMPARE(h.sync->runs.load(), answer.isEmpty() ? 1 : 0);
        QCOMPARE(h.secrets.peek(SecretKey::KeyId), std::optional<QString>(QStringLiteral("OLDKEY1234"))); // never stored
    }

    void storedCredentialsNeedAllThree()
    {
        AppStateHarness h;
        h.storeKey();
        (void)h.secrets.inner.remove(SecretKey::IssuerId);
        auto state = h.make();
        std::optional<std::optional<AppleCredentials>> read;
        state->readCredentials([&](std::optional<AppleCredentials> credentials) { read = std::move(credentials); });
        QTRY_VERIFY(read.has_value());
        QVERIFY(!*read);
        const auto none = await(state->makeAppleClient());
        QVERIFY(none && !*none);
        (void)h.secrets.inner.write(kIssuer, SecretKey::IssuerId);
        const auto client = await(state->makeAppleClient());
        QVERIFY(client && *client);
    }

    void launchAtLoginConfiguredOnce()
    {
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        XdgAutostart entry(dir.path() + QStringLiteral("/config"), home + QStringLiteral("/.local/bin/velmora"));
        LaunchAtLogin installed(entry, entry.registeredProgram().isEmpty() ? home + QStringLiteral("/.local/bin/velmora") : QString(), home);
        XdgAutostart elsewhereEntry(dir.path() + QStringLiteral("/config"), dir.path() + QStringLiteral("/build/velmora"));
        LaunchAtLogin elsewhere(elsewhereEntry, dir.path() + QStringLiteral("/build/velmora"), home);

        AppStateHarness h;
        h.launchAtLogin = &elsewhere;
        auto notInstalled = h.make();
        notInstalled->configureLaunchAtLoginOnce();
        QVERIFY(!h.settings.contains(SettingKey::launchAtLoginConfigured));
        QVERIFY(!entry.isEnabled());

        h.launchAtLogin = &installed;
        auto state = h.make();
        state->configureLaunchAtLoginOnce();
        QVERIFY(h.settings.boolean(SettingKey::launchAtLoginConfigured));
        QVERIFY(entry.isEnabled());

        // Once configured, a later call leaves a switched-off entry alone.
        QVERIFY(entry.disable());
        state->configureLaunchAtLoginOnce();
        QVERIFY(!entry.isEnabled());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestAppState)
#include "tst_AppState.moc"
