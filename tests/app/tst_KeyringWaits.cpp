/*
 * Runs the app state on a keyring that keeps its answers back, and checks that the event loop goes
 * on turning, that the wait is reported, and that late answers finish the work once. HeldKeyring
 * joins the state to the held store and to fake timers and lets the start-up reads through; a test
 * then waits for it to be ready and quiet, holds the keyring, acts, checks, and in most cases
 * releases it. Two kinds of time are in play: the keyring's time limit moves with
 * timers.advance(), while a real QTimer counts turns of the loop. The failed write has a store of
 * its own, wrapped around a held one.
 */
#include "AppStateHarness.h"
#include "support/FakeTimers.h"
#include "support/HeldSecretStore.h"

#include "app/StatusLine.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;

namespace {

// Walked on the fake clock through timers.advance(), so reaching the limit costs the test no real
// ten seconds.
constexpr std::chrono::milliseconds kTimeLimit { 10'000 };

enum class Action { StartSync, SaveKey, RemoveKey, SignOut, SignIn, Reload };

} // namespace

// The macro specialises a Qt template and must stand at global scope, so the unnamed namespace is
// closed before it and opened again after it. The registration lets the enum travel through a test
// data column.
Q_DECLARE_METATYPE(Action)

namespace {

// A state on a keyring that answers only when the test lets it, with a timer that counts the turns of
// the event loop meanwhile. The state starts signed in with a key, taken in while the keyring answered.
struct HeldKeyring
{
    // Declared first because timers is built on its clock. Members are destroyed in reverse order,
    // so the state goes before the timers, the store and the harness it was made with.
    AppStateHarness h;
    HeldSecretStore held;
    FakeTimers timers { h.clock };
    std::unique_ptr<AppState> state;
    QTimer ticking;
    int ticks = 0;

    // The secrets are written to the inner store directly, past the holding, so they are in place
    // before the state first reads them.
    HeldKeyring()
    {
        (void)held.inner.write(QStringLiteral("tok-123"), SecretKey::Token);
        (void)held.inner.write(kIssuer, SecretKey::IssuerId);
        (void)held.inner.write(QStringLiteral("OLDKEY1234"), SecretKey::KeyId);
        (void)held.inner.write(QStringLiteral("old key text"), SecretKey::PrivateKey);
        // The harness must know the store, the timers and the limit before make() builds the state
        // from it.
        h.otherSecrets = &held;
        h.timers = &timers;
        h.keyringTimeLimit = kTimeLimit;
        // Released before the state is made, so that its first reads are answered; a test calls
        // hold() itself once the state is ready.
        held.release();
        state = h.make();
        QObject::connect(&ticking, &QTimer::timeout, &ticking, [this] { ++ticks; });
        // A real timer: it fires when the event loop turns, so a call that blocked the main thread
        // would stop the count.
        ticking.start(5);
    }

    // Every call answered, and every chain of calls at its end.
    bool quiet() { return held.waiting() == 0 && !state->keyringNotice(); }

    // Reads the inner store, so it works while the keyring is held and adds no waiting call. A
    // failed read looks the same as a missing secret.
    std::optional<QString> stored(SecretKey key) { return held.inner.read(key).valueOr(std::nullopt); }

    // The event loop goes on turning for a few ticks while the keyring keeps its answer.
    bool turnsWhileHeld()
    {
        const int from = ticks;
        QElapsedTimer waited;
        waited.start();
        // Goes on until both hold: three more ticks and a call waiting at the keyring. With ticks
        // at 40 it needs 43, and longer if the action has other work to do before its first
        // keyring call. Ten real seconds end the loop in any case, which is why both conditions
        // are tested again below.
        while ((ticks < from + 3 || held.waiting() == 0) && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return ticks >= from + 3 && held.waiting() > 0;
    }

    QString trayLine() const { return statusLine(StatusFacts::of(*state), h.clock.now()); }
};

} // namespace

class TestKeyringWaits : public QObject
{
    Q_OBJECT

private slots:
    void waitsWithoutBlocking_data()
    {
        // The column name must match the variable named in QFETCH.
        QTest::addColumn<Action>("action");
        QTest::newRow("a sync reads the key and the token") << Action::StartSync;
        QTest::newRow("saving a key reads the old one and writes the new") << Action::SaveKey;
        QTest::newRow("removing the key") << Action::RemoveKey;
        QTest::newRow("signing out") << Action::SignOut;
        QTest::newRow("signing in") << Action::SignIn;
        QTest::newRow("reloading") << Action::Reload;
    }
    void waitsWithoutBlocking()
    {
        QFETCH(Action, action);
        HeldKeyring k;
        // Start-up has to be over before the hold; otherwise its own reads would be held and taken
        // for calls of the action under test.
        QTRY_VERIFY(k.state->isReady() && k.quiet());
        k.held.hold();

        // Filled by the SaveKey case alone, and awaited there alone.
        QFuture<std::optional<QString>> saved;
        switch (action) {
        case Action::StartSync:
            k.state->startSync();
            break;
        case Action::SaveKey:
            saved = k.state->saveKey(kIssuer, QStringLiteral("NEWKEY9876"), QString(), kKeyText);
            break;
        case Action::RemoveKey:
            k.state->removeKey();
            QVERIFY(!k.state->hasKey()); // gone from the window at once
            break;
        case Action::SignOut:
            k.state->signOut();
            QVERIFY(!k.state->signedIn());
            QCOMPARE(k.state->token(), std::nullopt); // nothing sends it while the keyring forgets it
            break;
        case Action::SignIn:
            // The state starts signed in, so it is signed out first with the keyring answering.
            // Once that removal is done, the call held next belongs to the new sign-in.
            k.state->signOut();
            k.held.release();
            QTRY_VERIFY(k.quiet());
            k.held.hold();
            k.state->saveSignIn(DeviceToken { QStringLiteral("tok-456"), QStringLiteral("dev@example.com") });
            break;
        case Action::Reload:
            (void)k.held.inner.write(QStringLiteral("NEWKEY9876"), SecretKey::KeyId);
            // The key ID was changed in the store behind the state's back, so the reload has
            // something new to find.
            k.state->reload();
            break;
        }

        // Held: the event loop turns, nothing is lost or done twice, and the wait is said.
        QVERIFY(k.turnsWhileHeld());
        QCOMPARE(k.state->keyringNotice(), std::optional(AppState::keyringWaitingText()));
        QCOMPARE(k.trayLine(), AppState::keyringWaitingText());
        // No sync may run before the keyring has answered, not even for the action that asked for
        // one.
        QCOMPARE(k.h.sync->runs.load(), 0);
        // One millisecond short of the limit, at 9,999 ms, the text is still the waiting one; the
        // next millisecond makes 10,000 and turns it into the silent one.
        k.timers.advance(kTimeLimit - std::chrono::milliseconds(1));
        QCOMPARE(k.state->keyringNotice(), std::optional(AppState::keyringWaitingText()));
        k.timers.advance(std::chrono::milliseconds(1));
        QCOMPARE(k.state->keyringNotice(), std::optional(AppState::keyringSilentText()));
        QCOMPARE(k.trayLine(), AppState::keyringSilentText());
        QCOMPARE(StatusFacts::of(*k.state).keyring, std::optional(AppState::keyringSilentText()));
        // Passing the limit changes the text but does not drop the call: one must still be waiting
        // for the late answer.
        QVERIFY(k.turnsWhileHeld());

        // The late answer finishes the work once.
        k.held.release();
        QTRY_VERIFY(k.quiet());
        QVERIFY(settle(*k.state));
        switch (action) {
        case Action::StartSync:
            QCOMPARE(k.h.sync->runs.load(), 1);
            QCOMPARE(k.h.sync->lastJob->credentials.keyId, QStringLiteral("OLDKEY1234"));
            break;
        case Action::SaveKey:
            // The outer optional is empty when the future gave no answer, and the inner one when
            // the save had no error. The replacement text keeps a missing answer from passing as a
            // success.
            QCOMPARE(await(saved).value_or(QStringLiteral("no answer")), std::optional<QString>());
            QCOMPARE(k.stored(SecretKey::KeyId), std::optional<QString>(QStringLiteral("NEWKEY9876")));
            QCOMPARE(k.state->keyIdSuffix(), std::optional<QString>(QStringLiteral("9876")));
            QCOMPARE(k.h.sync->runs.load(), 1); // the first sync on the new key
            break;
        case Action::RemoveKey:
            for (SecretKey key : { SecretKey::IssuerId, SecretKey::KeyId, SecretKey::PrivateKey })
                QCOMPARE(k.stored(key), std::nullopt);
            QCOMPARE(k.stored(SecretKey::Token), std::optional<QString>(QStringLiteral("tok-123")));
            QVERIFY(!k.state->hasKey());
            QVERIFY(k.state->signedIn());
            break;
        case Action::SignOut:
            QCOMPARE(k.stored(SecretKey::Token), std::nullopt);
            QVERIFY(!k.state->signedIn());
            QVERIFY(k.state->hasKey());
            break;
        case Action::SignIn:
            QCOMPARE(k.stored(SecretKey::Token), std::optional<QString>(QStringLiteral("tok-456")));
            QCOMPARE(k.state->token(), std::optional<QString>(QStringLiteral("tok-456")));
            QCOMPARE(k.h.sync->runs.load(), 1); // signed in with a key: the sync follows
            break;
        case Action::Reload:
            QCOMPARE(k.state->keyIdSuffix(), std::optional<QString>(QStringLiteral("9876")));
            QCOMPARE(k.h.sync->runs.load(), 0);
            break;
        }
        // One more turn of the loop, so that a second run still queued would show in the count
        // below.
        QCoreApplication::processEvents();
        QCOMPARE(k.h.sync->runs.load(), action == Action::StartSync || action == Action::SaveKey || action == Action::SignIn ? 1 : 0);
        QCOMPARE(k.held.mainThreadCalls(), 0);
    }

    // The keyring is never released here, so checks that needed an answer from it could not
    // finish.
    void checksNeedNoKeyringAnswer()
    {
        HeldKeyring k;
        QTRY_VERIFY(k.state->isReady() && k.quiet());
        k.held.hold();
        int done = 0;
        k.state->runChecks([&] { ++done; });
        QTRY_COMPARE(done, 1);
        QCOMPARE(k.h.checks->ranStages().size(), 3);
        QCOMPARE(k.held.waiting(), 0);
        QCOMPARE(k.state->keyringNotice(), std::nullopt);
        QCOMPARE(k.held.mainThreadCalls(), 0);
    }

    // The stop must win over work that is still waiting: neither the save nor the sync may come to
    // life when the answers arrive.
    void stopsWhileWaitingEndTheirWork()
    {
        HeldKeyring k;
        QTRY_VERIFY(k.state->isReady() && k.quiet());
        k.held.hold();

        // A key save waiting for the old key, then the key removed: the removal wins.
        QFuture<std::optional<QString>> saved = k.state->saveKey(kIssuer, QStringLiteral("NEWKEY9876"), QString(), kKeyText);
        QVERIFY(k.turnsWhileHeld());
        // A sync waiting for its key, then signed out: the key arrives to a run that has stopped.
        k.state->startSync();
        k.state->startSync(); // joins the one waiting
        k.state->removeKey();
        // Awaited while the keyring is still held: the removal itself must end the save with this
        // message, not a later answer.
        QCOMPARE(await(saved), std::optional<std::optional<QString>>(QStringLiteral("The key was removed before the check finished.")));
        k.state->signOut();

        k.held.release();
        QTRY_VERIFY(k.quiet());
        QVERIFY(settle(*k.state));
        QCOMPARE(k.h.sync->runs.load(), 0);
        // Covers the token too, since the sign-out followed the key removal.
        for (SecretKey key : kAllSecretKeys)
            QCOMPARE(k.stored(key), std::nullopt);
        QVERIFY(!k.state->signedIn());
        QVERIFY(!k.state->hasKey());
    }

    void failedWriteOnALateAnswerPutsTheOldKeyBack()
    {
        // The new key's third part fails after the keyring kept the writes waiting.
        struct FailingStore final : SecretStore
        {
            HeldSecretStore held;
            SecretRead read(SecretKey key) override { return held.read(key); }
            SecretWrite write(const QString &value, SecretKey key) override { return held.write(value, key); }
            SecretWrite remove(SecretKey key) override { return held.remove(key); }
            void readThen(SecretKey key, std::function<void(SecretRead)> done) override { held.readThen(key, std::move(done)); }
            void writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done) override
            {
                // Matches the value as well as the key, so that putting back the old key text can
                // succeed. The failing write is sent as a held read: it waits like the other
                // calls, then answers with an error whatever the read found.
                if (key == SecretKey::PrivateKey && value == kKeyText)
                    return held.readThen(key, [done](const SecretRead &) { done(Unexpected(KeychainError { 1, QStringLiteral("locked") })); });
                held.writeThen(value, key, std::move(done));
            }
            void removeThen(SecretKey key, std::function<void(SecretWrite)> done) override { held.removeThen(key, std::move(done)); }
        } store;
        AppStateHarness h;
        h.otherSecrets = &store;
        (void)store.held.inner.write(QStringLiteral("tok-123"), SecretKey::Token);
        (void)store.held.inner.write(kIssuer, SecretKey::IssuerId);
        (void)store.held.inner.write(QStringLiteral("OLDKEY1234"), SecretKey::KeyId);
        (void)store.held.inner.write(QStringLiteral("old key text"), SecretKey::PrivateKey);
        store.held.release();
        auto state = h.make();
        QTRY_VERIFY(state->isReady() && store.held.waiting() == 0 && !state->keyringNotice());
        store.held.hold();
        // The old key had no vendor number, so putting the old key back means removing this one
        // again, not restoring a value.
        QFuture<std::optional<QString>> saved = state->saveKey(kIssuer, QStringLiteral("NEWKEY9876"), QStringLiteral("85000000"), kKeyText);
        QTRY_VERIFY(store.held.waiting() > 0);
        store.held.release();
        QCOMPARE(await(saved), std::optional<std::optional<QString>>(QStringLiteral("Couldn't save the key to your keyring.")));
        QTRY_VERIFY(store.held.waiting() == 0 && !state->keyringNotice());
        // The state must show the old key again, OLDKEY1234 with the suffix 1234, in step with
        // what the store holds.
        QCOMPARE(state->keyIdSuffix(), std::optional<QString>(QStringLiteral("1234")));
        QCOMPARE(store.held.inner.read(SecretKey::KeyId).value(), std::optional<QString>(QStringLiteral("OLDKEY1234")));
        QCOMPARE(store.held.inner.read(SecretKey::VendorNumber).value(), std::nullopt);
        QCOMPARE(h.sync->runs.load(), 0);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included here, after the class.
VELMORA_TEST_GUILESS_MAIN(TestKeyringWaits)
#include "tst_KeyringWaits.moc"
