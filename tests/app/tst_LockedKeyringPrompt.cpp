#include "AppStateHarness.h"
#include "support/FakeSecretService.h"

#include "appstoreconnect/KeychainStore.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kPromptTestService = QStringLiteral("com.quenwick.velmora.test");

// How KeychainStore files a secret: the attributes it finds the item by, the text in base64.
SecretAttributes filedAs(SecretKey key)
{
    return { { QStringLiteral("user"), secretKeyAccount(key) }, { QStringLiteral("server"), kPromptTestService },
        { QStringLiteral("type"), QStringLiteral("base64") } };
}

void fileSecret(FakeSecretService &service, SecretKey key, const QString &value)
{
    service.addItem(filedAs(key), value.toUtf8().toBase64());
}

// A sign-in and a whole key.
void fileAccount(FakeSecretService &service)
{
    fileSecret(service, SecretKey::Token, QStringLiteral("tok-123"));
    fileSecret(service, SecretKey::IssuerId, kIssuer);
    fileSecret(service, SecretKey::KeyId, QStringLiteral("OLDKEY1234"));
    fileSecret(service, SecretKey::PrivateKey, QStringLiteral("old key text"));
    fileSecret(service, SecretKey::VendorNumber, QStringLiteral("85000000"));
}

bool loadSecrets(AppState &state)
{
    bool loaded = false;
    state.whenSecretsLoaded([&loaded] { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    while (!loaded && timer.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return loaded;
}

} // namespace

class TestLockedKeyringPrompt : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;

private slots:
    void initTestCase() { VELMORA_START_PRIVATE_BUS(m_bus); }

    // The launch reads four secrets of a locked keyring at once: the keyring prompts once, and what the
    // prompt decides answers all four. A service that leaves the bus with its prompt open has not
    // answered: that is no more a signed-out account than a locked keyring is.
    void oneUnlockPromptForTheLaunch_data()
    {
        QTest::addColumn<bool>("prompts");
        QTest::addColumn<FakeSecretService::PromptAnswer>("answer");
        QTest::addColumn<int>("promptsShown");
        QTest::addColumn<int>("status"); // KeyringStatus
        QTest::addColumn<bool>("outOfOrder");
        QTest::newRow("prompt dismissed") << true << FakeSecretService::PromptAnswer::Dismiss << 1 << int(KeyringStatus::Locked) << false;
        QTest::newRow("locked without a prompt") << false << FakeSecretService::PromptAnswer::Dismiss << 0 << int(KeyringStatus::Locked) << false;
        QTest::newRow("service gone with its prompt") << true << FakeSecretService::PromptAnswer::Leave << 1 << int(KeyringStatus::Silent) << false;
        QTest::newRow("gone, answered out of order") << true << FakeSecretService::PromptAnswer::Leave << 1 << int(KeyringStatus::Silent) << true;
        QTest::newRow("unlocked by the prompt") << true << FakeSecretService::PromptAnswer::Unlock << 1 << int(KeyringStatus::Open) << false;
        QTest::newRow("unlocked, answered out of order") << true << FakeSecretService::PromptAnswer::Unlock << 1 << int(KeyringStatus::Open) << true;
    }
    void oneUnlockPromptForTheLaunch()
    {
        QFETCH(bool, prompts);
        QFETCH(FakeSecretService::PromptAnswer, answer);
        QFETCH(int, promptsShown);
        QFETCH(int, status);
        QFETCH(bool, outOfOrder);
        const bool lockedAfter = status != int(KeyringStatus::Open);

        FakeSecretService service(m_bus.address());
        QVERIFY(service.answering());
        fileAccount(service);
        service.locked = true;
        service.outOfOrder = outOfOrder;
        service.unlockPrompts = prompts;
        service.promptAnswer = answer;

        KeychainStore keychain(kPromptTestService);
        AppStateHarness h;
        h.otherSecrets = &keychain;
        std::unique_ptr<AppState> state = h.make();
        QVERIFY(loadSecrets(*state));

        QCOMPARE(service.prompts, promptsShown);
        QCOMPARE(int(state->keyringStatus()), status);
        QCOMPARE(state->keyringLocked(), lockedAfter);
        QCOMPARE(state->signedIn(), !lockedAfter);
        QCOMPARE(state->hasKey(), !lockedAfter);
        QCOMPARE(service.items.size(), std::size_t(5)); // a locked keyring loses nothing
        if (!lockedAfter) {
            QCOMPARE(state->token(), std::optional(QStringLiteral("tok-123")));
            QCOMPARE(state->keyIdSuffix(), std::optional(QStringLiteral("1234")));
            QCOMPARE(state->vendorNumber(), std::optional(QStringLiteral("85000000")));
            return;
        }

        // Try again asks once more (of a service back on the bus), with one prompt again; unlocked now,
        // the account comes in.
        QVERIFY(service.comeBack());
        service.unlockPrompts = true;
        service.promptAnswer = FakeSecretService::PromptAnswer::Unlock;
        state->retryKeyring();
        QVERIFY(loadSecrets(*state));
        QCOMPARE(service.prompts, promptsShown + 1);
        QVERIFY(!state->keyringLocked());
        QVERIFY(state->isReady());
        QCOMPARE(state->vendorNumber(), std::optional(QStringLiteral("85000000")));
        // The sync that was due reads the keyring too: it ends before this service goes.
        QVERIFY(settle(*state));
        QCOMPARE(h.sync->runs.load(), 1);
        QCOMPARE(service.prompts, promptsShown + 1);
    }

    // Removing the key from a keyring locked since the launch asks it to unlock once: a keyring that
    // stays locked ends the removal there, keeps the key (here and in the keyring) and says it was not
    // removed; one that the prompt unlocks forgets the key and keeps the sign-in.
    void removingTheKeyFromAKeyringLockedSinceTheLaunch_data()
    {
        QTest::addColumn<bool>("prompts");
        QTest::addColumn<FakeSecretService::PromptAnswer>("answer");
        QTest::addColumn<int>("promptsShown");
        QTest::addColumn<int>("status"); // KeyringStatus
        QTest::newRow("prompt dismissed") << true << FakeSecretService::PromptAnswer::Dismiss << 1 << int(KeyringStatus::Locked);
        QTest::newRow("locked without a prompt") << false << FakeSecretService::PromptAnswer::Dismiss << 0 << int(KeyringStatus::Locked);
        QTest::newRow("service gone with its prompt") << true << FakeSecretService::PromptAnswer::Leave << 1 << int(KeyringStatus::Silent);
        QTest::newRow("unlocked by the prompt") << true << FakeSecretService::PromptAnswer::Unlock << 1 << int(KeyringStatus::Open);
    }
    void removingTheKeyFromAKeyringLockedSinceTheLaunch()
    {
        QFETCH(bool, prompts);
        QFETCH(FakeSecretService::PromptAnswer, answer);
        QFETCH(int, promptsShown);
        QFETCH(int, status);

        FakeSecretService service(m_bus.address());
        fileAccount(service);
        KeychainStore keychain(kPromptTestService);
        AppStateHarness h;
        h.otherSecrets = &keychain;
        h.settings.setValue(SettingKey::lastSuccessfulSync, h.clock.now()); // no sync reads the keyring
        std::unique_ptr<AppState> state = h.make();
        QVERIFY(loadSecrets(*state));
        QVERIFY(state->isReady());

        service.locked = true;
        service.unlockPrompts = prompts;
        service.promptAnswer = answer;
        state->removeKey();
        QVERIFY(!state->hasKey());
        QVERIFY(loadSecrets(*state));

        QCOMPARE(service.prompts, promptsShown);
        QCOMPARE(int(state->keyringStatus()), status);
        QVERIFY(state->signedIn());
        if (status == int(KeyringStatus::Open)) {
            QVERIFY(!state->hasKey());
            QCOMPARE(service.items.size(), std::size_t(1));
            QVERIFY(service.secretOf(filedAs(SecretKey::Token)));
            QVERIFY(!state->alert());
            return;
        }
        QCOMPARE(service.items.size(), std::size_t(5));
        QVERIFY(state->hasKey());
        QCOMPARE(state->keyIdSuffix(), std::optional(QStringLiteral("1234")));
        QCOMPARE(state->vendorNumber(), std::optional(QStringLiteral("85000000")));
        QCOMPARE(state->alert(), std::optional(StatusAlert::text(AppState::keyNotRemovedText(KeyringStatus(status)))));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLockedKeyringPrompt)
#include "tst_LockedKeyringPrompt.moc"
