#include "AppStateHarness.h"
#include "support/FakeTimers.h"

#include "app/KeyringCalls.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

#include <deque>

using namespace velmora;
using namespace velmora::test;

namespace {

// A keyring that answers when the test says, newest call first unless told otherwise, and does what
// a call asks only when it answers it: calls that reach it together may be done in any order.
class OutOfOrderSecretStore final : public SecretStore
{
public:
    SecretRead read(SecretKey key) override { return inner.read(key); }
    SecretWrite write(const QString &value, SecretKey key) override { return inner.write(value, key); }
    SecretWrite remove(SecretKey key) override { return inner.remove(key); }

    void readThen(SecretKey key, std::function<void(SecretRead)> done) override
    {
        m_calls.push_back([this, key, done] { done(inner.read(key)); });
    }
    void writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done) override
    {
        m_calls.push_back([this, value, key, done] { done(inner.write(value, key)); });
    }
    void removeThen(SecretKey key, std::function<void(SecretWrite)> done) override
    {
        m_calls.push_back([this, key, done] { done(inner.remove(key)); });
    }

    int waiting() const { return int(m_calls.size()); }
    // Answers the newest call; false when none waits.
    bool answerNewest()
    {
        if (m_calls.empty())
            return false;
        std::function<void()> call = std::move(m_calls.back());
        m_calls.pop_back();
        call();
        return true;
    }
    void answerAll()
    {
        while (answerNewest()) { }
    }

    std::optional<QString> stored(SecretKey key) { return inner.read(key).valueOr(std::nullopt); }

    InMemorySecretStore inner;

private:
    std::deque<std::function<void()>> m_calls;
};

constexpr std::chrono::milliseconds kOrderTimeLimit { 10'000 };

// Turns the event loop until `done` holds, for at most ten seconds.
bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

class TestKeyringOrder : public QObject
{
    Q_OBJECT

private slots:
    // Calls about one secret reach the keyring one after another, in the order they were made; calls
    // about different secrets go out together.
    void oneSecretsCallsRunInOrder()
    {
        OutOfOrderSecretStore store;
        FakeClock clock;
        FakeTimers timers(clock);
        KeyringCalls calls(store, kOrderTimeLimit, &timers);
        QStringList finished;
        calls.change({ { SecretKey::Token, QStringLiteral("first") } }, [&](const SecretWrite &) { finished << QStringLiteral("write"); });
        calls.change({ { SecretKey::Token, std::nullopt } }, [&](const SecretWrite &) { finished << QStringLiteral("remove"); });
        calls.read({ SecretKey::Token, SecretKey::KeyId }, [&](const KeyringCalls::Reads &reads) {
            finished << QStringLiteral("read %1").arg(KeyringCalls::valueOf(reads, SecretKey::Token).value_or(QStringLiteral("none")));
        });
        QCOMPARE(store.waiting(), 2); // the write, and the read of the other secret
        store.answerAll();
        QCOMPARE(finished, (QStringList { QStringLiteral("write"), QStringLiteral("remove"), QStringLiteral("read none") }));
        QCOMPARE(store.stored(SecretKey::Token), std::nullopt);
        QVERIFY(!calls.waiting());
    }

    // Signing out while the sign-in is still being written leaves nothing stored, in the keyring or
    // in the settings, whatever order the keyring would answer in.
    void aSignOutDuringTheSignInsSaveWins()
    {
        AppStateHarness h;
        OutOfOrderSecretStore store;
        FakeTimers timers(h.clock);
        h.otherSecrets = &store;
        h.timers = &timers;
        std::unique_ptr<AppState> state = h.make();
        store.answerAll();

        state->saveSignIn(DeviceToken { QStringLiteral("tok-456"), QStringLiteral("dev@example.com") });
        state->signOut();
        store.answerAll();
        QCOMPARE(store.stored(SecretKey::Token), std::nullopt);
        QVERIFY(!h.settings.contains(SettingKey::accountEmail));
        QVERIFY(!state->signedIn());
        QCOMPARE(state->email(), std::nullopt);
        QCOMPARE(state->token(), std::nullopt);
        QCOMPARE(state->alert(), std::nullopt);
    }

    // Removing the key while a save is writing it: the removal, asked after the writes, wins.
    void aKeyRemovalDuringItsSaveWins()
    {
        AppStateHarness h;
        OutOfOrderSecretStore store;
        FakeTimers timers(h.clock);
        h.otherSecrets = &store;
        h.timers = &timers;
        (void)store.inner.write(QStringLiteral("tok-123"), SecretKey::Token);
        std::unique_ptr<AppState> state = h.make();
        store.answerAll();
        QFuture<std::optional<QString>> saved = state->saveKey(kIssuer, QStringLiteral("NEWKEY9876"), QString(), kKeyText);
        // Up to the first write: the key check runs on a worker, then the old key is read.
        QVERIFY(spinUntil([&] {
            if (!store.stored(SecretKey::IssuerId))
                store.answerNewest();
            return store.stored(SecretKey::IssuerId).has_value();
        }));
        QCOMPARE(store.waiting(), 1); // the next part of the key is being written
        state->removeKey();
        store.answerAll();
        QVERIFY(spinUntil([&] {
            store.answerAll();
            return saved.isFinished() && !state->keyringNotice();
        }));
        for (SecretKey key : { SecretKey::IssuerId, SecretKey::KeyId, SecretKey::VendorNumber, SecretKey::PrivateKey })
            QCOMPARE(store.stored(key), std::nullopt);
        QVERIFY(!state->hasKey());
        QCOMPARE(store.stored(SecretKey::Token), std::optional(QStringLiteral("tok-123")));
    }

    // The time limit counts for each call at the keyring on its own: a chain of slow calls that each
    // answer in time never says the keyring is silent, and one that does not answer does.
    void theTimeLimitIsEachCallsOwn()
    {
        OutOfOrderSecretStore store;
        FakeClock clock;
        FakeTimers timers(clock);
        KeyringCalls calls(store, kOrderTimeLimit, &timers);
        bool done = false;
        calls.change({ { SecretKey::IssuerId, QStringLiteral("i") }, { SecretKey::KeyId, QStringLiteral("k") },
                         { SecretKey::PrivateKey, QStringLiteral("p") } },
            [&](const SecretWrite &written) { done = bool(written); });
        for (int step = 0; step < 3; ++step) {
            timers.advance(kOrderTimeLimit - std::chrono::milliseconds(1));
            QVERIFY(calls.waiting());
            QVERIFY(!calls.overdue());
            QVERIFY(store.answerNewest());
        }
        QVERIFY(done);
        QVERIFY(!calls.waiting());

        calls.change({ { SecretKey::Token, QStringLiteral("t") } }, [](const SecretWrite &) { });
        timers.advance(kOrderTimeLimit);
        QVERIFY(calls.overdue());
        QVERIFY(store.answerNewest());
        QVERIFY(!calls.overdue());
        QVERIFY(!calls.waiting());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestKeyringOrder)
#include "tst_KeyringOrder.moc"
