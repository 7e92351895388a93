#include "AppStateHarness.h"
#include "support/FakeSecretService.h"

#include "appstoreconnect/KeychainStore.h"
#include "support/TestMain.h"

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

} // namespace

class TestLockedKeyringPrompt : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;

private slots:
    void initTestCase() { VELMORA_START_PRIVATE_BUS(m_bus); }

    // The launch reads four secrets of a locked keyring at once: the keyring prompts once, and what the
    // prompt decides answers all four.
    void oneUnlockPromptForTheLaunch_data()
    {
        QTest::addColumn<bool>("prompts");
        QTest::addColumn<FakeSecretService::PromptAnswer>("answer");
        QTest::addColumn<int>("promptsShown");
        QTest::addColumn<bool>("lockedAfter");
        QTest::newRow("prompt dismissed") << true << FakeSecretService::PromptAnswer::Dismiss << 1 << true;
        QTest::newRow("locked without a prompt") << false << FakeSecretService::PromptAnswer::Dismiss << 0 << true;
        QTest::newRow("unlocked by the prompt") << true << FakeSecretService::PromptAnswer::Unlock << 1 << false;
    }
    void oneUnlockPromptForTheLaunch()
    {
        QFETCH(bool, prompts);
        QFETCH(FakeSecretService::PromptAnswer, answer);
        QFETCH(int, promptsShown);
        QFETCH(bool, lockedAfter);

        FakeSecretService service(m_bus.address());
        QVERIFY(service.answering());
        fileSecret(service, SecretKey::Token, QStringLiteral("tok-123"));
        fileSecret(service, SecretKey::IssuerId, kIssuer);
        fileSecret(service, SecretKey::KeyId, QStringLiteral("OLDKEY1234"));
        fileSecret(service, SecretKey::PrivateKey, QStringLiteral("old key text"));
        fileSecret(service, SecretKey::VendorNumber, QStringLiteral("85000000"));
        service.locked = true;
        service.unlockPrompts = prompts;
        service.promptAnswer = answer;

        KeychainStore keychain(kPromptTestService);
        AppStateHarness h;
        h.otherSecrets = &keychain;
        std::unique_ptr<AppState> state = h.make();
        bool loaded = false;
        state->whenSecretsLoaded([&loaded] { loaded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 20'000);

        QCOMPARE(service.prompts, promptsShown);
        QCOMPARE(state->keyringLocked(), lockedAfter);
        QCOMPARE(state->signedIn(), !lockedAfter);
        QCOMPARE(state->hasKey(), !lockedAfter);
        QCOMPARE(service.items.size(), std::size_t(5)); // a locked keyring loses nothing
        if (!lockedAfter) {
            QCOMPARE(state->vendorNumber(), std::optional(QStringLiteral("85000000")));
            return;
        }

        // Try again asks once more, with one prompt again; unlocked now, the account comes in.
        service.unlockPrompts = true;
        service.promptAnswer = FakeSecretService::PromptAnswer::Unlock;
        loaded = false;
        state->retryKeyring();
        state->whenSecretsLoaded([&loaded] { loaded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 20'000);
        QCOMPARE(service.prompts, promptsShown + 1);
        QVERIFY(!state->keyringLocked());
        QVERIFY(state->isReady());
        QCOMPARE(state->vendorNumber(), std::optional(QStringLiteral("85000000")));
        // The sync that was due reads the keyring too: it ends before this service goes.
        QVERIFY(settle(*state));
        QCOMPARE(h.sync->runs.load(), 1);
        QCOMPARE(service.prompts, promptsShown + 1);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLockedKeyringPrompt)
#include "tst_LockedKeyringPrompt.moc"
