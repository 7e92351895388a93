#include "platform/SecretService.h"
#include "support/FakeSecretService.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const SecretAttributes kItem { { QStringLiteral("user"), QStringLiteral("velmora.token") },
    { QStringLiteral("server"), QStringLiteral("com.quenwick.velmora.test") } };

// Turns the event loop until the client's answer is in.
template<class Answer>
std::optional<Answer> awaitAnswer(const std::function<void(std::function<void(Answer)>)> &ask)
{
    std::optional<Answer> answer;
    ask([&answer](Answer got) { answer = std::move(got); });
    QElapsedTimer timer;
    timer.start();
    while (!answer && timer.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return answer;
}

std::optional<SecretService::Found> lookUp(SecretService &client, const SecretAttributes &attributes = kItem)
{
    return awaitAnswer<SecretService::Found>(
        [&](std::function<void(SecretService::Found)> done) { client.lookup(attributes, std::move(done)); });
}

std::optional<SecretService::Changed> storeIn(SecretService &client, const QByteArray &secret)
{
    return awaitAnswer<SecretService::Changed>([&](std::function<void(SecretService::Changed)> done) {
        client.store(QStringLiteral("Velmora (velmora.token)"), kItem, secret, std::move(done));
    });
}

int callsTo(const FakeSecretService &service, const QString &method)
{
    return int(service.calls.count(method));
}

} // namespace

class TestSecretService : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;

private slots:
    void initTestCase() { VELMORA_START_PRIVATE_BUS(m_bus); }

    // A secret crosses the bus encrypted when the service offers it, and in the plain transfer when it
    // does not; either way the service holds the secret itself, and a second store replaces it.
    void storesAndFindsOverEitherTransfer_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<int>("sessionsAsked");
        QTest::newRow("encrypted") << true << 1;
        QTest::newRow("plain when encryption isn't offered") << false << 2;
    }
    void storesAndFindsOverEitherTransfer()
    {
        QFETCH(bool, encrypted);
        QFETCH(int, sessionsAsked);
        FakeSecretService service(m_bus.address());
        QVERIFY(service.answering());
        service.offersEncryption = encrypted;
        SecretService client;

        const auto stored = storeIn(client, "s3cret ünï");
        QVERIFY(stored && *stored);
        QCOMPARE(service.secretOf(kItem), std::optional(QByteArray("s3cret ünï")));
        QCOMPARE(service.items.begin()->second.label, QStringLiteral("Velmora (velmora.token)"));
        const auto found = lookUp(client);
        QVERIFY(found && *found);
        QCOMPARE(**found, std::optional(QByteArray("s3cret ünï")));

        QVERIFY(*storeIn(client, "second"));
        QCOMPARE(service.items.size(), std::size_t(1));
        QCOMPARE(service.secretOf(kItem), std::optional(QByteArray("second")));
        QCOMPARE(callsTo(service, QStringLiteral("OpenSession")), sessionsAsked);

        const auto missing = lookUp(client, { { QStringLiteral("user"), QStringLiteral("nobody") } });
        QVERIFY(missing && *missing);
        QCOMPARE(**missing, std::nullopt);
    }

    // A service that forgot the session (it restarted) gets one new session, not more.
    void aForgottenSessionIsOpenedOnceMore_data()
    {
        QTest::addColumn<int>("forgotten");
        QTest::addColumn<bool>("found");
        QTest::newRow("forgotten once") << 1 << true;
        QTest::newRow("forgotten again") << 2 << false;
    }
    void aForgottenSessionIsOpenedOnceMore()
    {
        QFETCH(int, forgotten);
        QFETCH(bool, found);
        FakeSecretService service(m_bus.address());
        service.addItem(kItem, "kept");
        SecretService client;
        QVERIFY(*lookUp(client)); // the session is open
        service.forgetSessions = forgotten;
        const auto answer = lookUp(client);
        QVERIFY(answer);
        QCOMPARE(bool(*answer), found);
        if (found)
            QCOMPARE(**answer, std::optional(QByteArray("kept")));
        else
            QCOMPARE(answer->error().name, QStringLiteral("org.freedesktop.Secret.Error.NoSession"));
        QCOMPARE(callsTo(service, QStringLiteral("OpenSession")), 2);
    }

    // Without a default collection the first store makes one, through the service's prompt; a
    // dismissed prompt stores nothing and says so.
    void noDefaultCollection_data()
    {
        QTest::addColumn<FakeSecretService::PromptAnswer>("answer");
        QTest::newRow("made by its prompt") << FakeSecretService::PromptAnswer::Unlock;
        QTest::newRow("prompt dismissed") << FakeSecretService::PromptAnswer::Dismiss;
    }
    void noDefaultCollection()
    {
        QFETCH(FakeSecretService::PromptAnswer, answer);
        FakeSecretService service(m_bus.address());
        service.hasDefaultCollection = false;
        service.promptAnswer = answer;
        SecretService client;
        const auto stored = storeIn(client, "new");
        QVERIFY(stored);
        QCOMPARE(callsTo(service, QStringLiteral("CreateCollection")), 1);
        QCOMPARE(service.prompts, 1);
        if (answer == FakeSecretService::PromptAnswer::Unlock) {
            QVERIFY(*stored);
            QCOMPARE(service.secretOf(kItem), std::optional(QByteArray("new")));
        } else {
            QVERIFY(!*stored);
            QCOMPARE(stored->error().code, SecretServiceError::Dismissed);
            QVERIFY(service.items.empty());
        }
    }

    // A locked item is unlocked through one prompt; when it stays locked (dismissed, or a service that
    // offers no prompt) the answer says so and is never "not stored".
    void lockedItems_data()
    {
        QTest::addColumn<bool>("prompts");
        QTest::addColumn<FakeSecretService::PromptAnswer>("answer");
        QTest::addColumn<int>("code"); // 0: found
        QTest::addColumn<bool>("outOfOrder");
        QTest::newRow("unlocked by its prompt") << true << FakeSecretService::PromptAnswer::Unlock << 0 << false;
        QTest::newRow("unlocked, answered out of order") << true << FakeSecretService::PromptAnswer::Unlock << 0 << true;
        QTest::newRow("prompt dismissed") << true << FakeSecretService::PromptAnswer::Dismiss << int(SecretServiceError::Dismissed) << false;
        QTest::newRow("dismissed, answered out of order") << true << FakeSecretService::PromptAnswer::Dismiss << int(SecretServiceError::Dismissed) << true;
        QTest::newRow("no prompt offered") << false << FakeSecretService::PromptAnswer::Unlock << int(SecretServiceError::Locked) << false;
    }
    void lockedItems()
    {
        QFETCH(bool, prompts);
        QFETCH(FakeSecretService::PromptAnswer, answer);
        QFETCH(int, code);
        QFETCH(bool, outOfOrder);
        FakeSecretService service(m_bus.address());
        service.addItem(kItem, "behind the lock");
        service.locked = true;
        service.outOfOrder = outOfOrder;
        service.unlockPrompts = prompts;
        service.promptAnswer = answer;
        SecretService client;

        const auto found = lookUp(client);
        QVERIFY(found);
        QCOMPARE(service.prompts, prompts ? 1 : 0);
        if (code == 0) {
            QVERIFY(*found);
            QCOMPARE(**found, std::optional(QByteArray("behind the lock")));
            return;
        }
        QVERIFY(!*found);
        QCOMPARE(int(found->error().code), code);
        const auto stored = storeIn(client, "over it");
        QVERIFY(stored && !*stored);
        QCOMPARE(service.secretOf(kItem), std::optional(QByteArray("behind the lock")));
    }

    // A service that leaves the bus while its unlock prompt is open never answers that prompt: every
    // request waiting on it hears that the service is unavailable, and once a service holds the name
    // again the next request opens a session with it at once and goes through.
    void aServiceGoneDuringItsPromptFailsWhatWaitsOnIt_data()
    {
        QTest::addColumn<bool>("outOfOrder");
        QTest::newRow("answered in order") << false;
        QTest::newRow("answered out of order") << true;
    }
    void aServiceGoneDuringItsPromptFailsWhatWaitsOnIt()
    {
        QFETCH(bool, outOfOrder);
        FakeSecretService service(m_bus.address());
        service.addItem(kItem, "behind the lock");
        service.outOfOrder = outOfOrder;
        SecretService client;
        QVERIFY(*lookUp(client)); // the session is open
        service.locked = true;
        service.promptAnswer = FakeSecretService::PromptAnswer::Leave;

        std::optional<SecretService::Found> first;
        std::optional<SecretService::Found> second;
        std::optional<SecretService::Changed> stored;
        client.lookup(kItem, [&first](SecretService::Found found) { first = std::move(found); });
        client.lookup(kItem, [&second](SecretService::Found found) { second = std::move(found); });
        client.store(QStringLiteral("Velmora (velmora.token)"), kItem, "over it",
            [&stored](SecretService::Changed changed) { stored = std::move(changed); });
        QTRY_VERIFY_WITH_TIMEOUT(first && second && stored, 20'000);
        QCOMPARE(service.prompts, 1);
        QVERIFY(!service.answering());
        QVERIFY(!*first && !*second && !*stored);
        for (const SecretServiceError &error : { first->error(), second->error(), stored->error() })
            QCOMPARE(error.code, SecretServiceError::Unavailable);

        QVERIFY(service.comeBack());
        service.locked = false;
        const auto found = lookUp(client);
        QVERIFY(found && *found);
        QCOMPARE(**found, std::optional(QByteArray("behind the lock")));
        QCOMPARE(service.secretOf(kItem), std::optional(QByteArray("behind the lock")));
        // The session of the service that left is not tried on the one that came back.
        QCOMPARE(callsTo(service, QStringLiteral("GetSecrets")), 2);
        QCOMPARE(callsTo(service, QStringLiteral("OpenSession")), 2);
    }

    void nobodyOwnsTheName()
    {
        SecretService client;
        const auto found = lookUp(client);
        QVERIFY(found && !*found);
        QCOMPARE(found->error().code, SecretServiceError::Unavailable);
        const auto stored = storeIn(client, "x");
        QVERIFY(stored && !*stored);
        QCOMPARE(stored->error().code, SecretServiceError::Unavailable);
    }

    // A service that takes a call and never answers: the call ends at its time limit and says so.
    void aHungServiceTimesOut()
    {
        FakeSecretService service(m_bus.address());
        service.silent = true;
        SecretService client(std::chrono::milliseconds(300));
        const auto found = lookUp(client);
        QVERIFY(found && !*found);
        QCOMPARE(found->error().code, SecretServiceError::Unavailable);
        QCOMPARE(found->error().message, QStringLiteral("The Secret Service didn't answer in time."));
        QVERIFY(service.calls.contains(QStringLiteral("OpenSession")));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSecretService)
#include "tst_SecretService.moc"
