#include "appstoreconnect/InMemorySecretStore.h"
#include "appstoreconnect/KeychainStore.h"
#include "platform/SecretService.h"
#include "support/TestMain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <future>
#include <memory>
#include <thread>

using namespace velmora;

Q_DECLARE_METATYPE(SecretKey)

namespace {

// Tests keep to their own service so that a run outside the throwaway keyring never touches real items.
const QString kTestService = QStringLiteral("com.quenwick.velmora.test");

struct ToolRun
{
    int exitCode = -1;
    QByteArray output;
};

// libsecret's own command line client, which files and finds items as the Qt keychain library did.
ToolRun secretTool(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000))
        return {};
    return { tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardOutput() };
}

QStringList itemAttributes(const QString &account)
{
    return { QStringLiteral("user"), account, QStringLiteral("server"), kTestService };
}

QDBusMessage callSecrets(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("/org/freedesktop/secrets"), interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// Unlocks gnome-keyring's login collection without a prompt, with the throwaway keyring's password.
bool unlockWithPassword(const QDBusObjectPath &collection, const QByteArray &password)
{
    qDBusRegisterMetaType<SecretServiceValue>();
    const QDBusMessage opened = callSecrets(QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("OpenSession"), { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    if (opened.type() != QDBusMessage::ReplyMessage)
        return false;
    const auto session = qdbus_cast<QDBusObjectPath>(opened.arguments().value(1));
    const QDBusMessage unlocked = callSecrets(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("UnlockWithMasterPassword"),
        { QVariant::fromValue(collection),
            QVariant::fromValue(SecretServiceValue { session, {}, password, QStringLiteral("text/plain") }) });
    return unlocked.type() == QDBusMessage::ReplyMessage;
}

} // namespace

// The real keyring not answering: a skip on a developer's machine, a failure under CI, where the test
// command starts the throwaway keyring and a keyring that cannot start is a broken build.
#define VELMORA_KEYRING_MISSING(reason)                                                                          \
    do {                                                                                                 \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
            QFAIL(reason);                                                                               \
        QSKIP(reason);                                                                                   \
    } while (false)

class SecretStoreTest : public QObject
{
    Q_OBJECT

private:
    // The store a row names, or a skip reason when the Secret Service does not answer.
    std::unique_ptr<SecretStore> store(QString *skipReason)
    {
        const QByteArray kind = QTest::currentDataTag();
        if (kind.startsWith("in memory"))
            return std::make_unique<InMemorySecretStore>();
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            *skipReason = QStringLiteral(
                "No D-Bus session bus: run under dbus-run-session with scripts/with-keyring.sh");
            return nullptr;
        }
        auto keychain = std::make_unique<KeychainStore>(kTestService);
        const auto probe = keychain->writeAccount(QStringLiteral("velmora-test-probe"), "probe");
        if (!probe) {
            *skipReason = QStringLiteral("No Secret Service answers (%1); run under scripts/with-keyring.sh")
                              .arg(probe.error().description());
            return nullptr;
        }
        keychain->removeAccount(QStringLiteral("velmora-test-probe"));
        for (SecretKey key : kAllSecretKeys)
            keychain->remove(key);
        return keychain;
    }

    void addStoreRows()
    {
        QTest::addColumn<SecretKey>("key");
        for (SecretKey key : kAllSecretKeys) {
            for (const char *kind : { "in memory", "keychain" }) {
                QTest::addRow("%s %s", kind, qPrintable(secretKeyAccount(key))) << key;
            }
        }
    }

    void addOneRowPerStore()
    {
        QTest::addColumn<SecretKey>("key"); // unused
        QTest::newRow("in memory") << SecretKey::Token;
        QTest::newRow("keychain") << SecretKey::Token;
    }

private slots:
    void accountNames()
    {
        const QStringList expected { QStringLiteral("asc.issuer_id"), QStringLiteral("asc.key_id"),
            QStringLiteral("asc.vendor_number"), QStringLiteral("asc.private_key"),
            QStringLiteral("velmora.token") };
        QStringList names;
        for (SecretKey key : kAllSecretKeys) {
            names.append(secretKeyAccount(key));
            QCOMPARE(secretKeyFromAccount(secretKeyAccount(key)), std::optional(key));
        }
        QCOMPARE(names, expected);
        QCOMPARE(secretKeyFromAccount(u"asc.KEY_ID"), std::nullopt);
        QCOMPARE(secretKeyFromAccount(u"backend-probe"), std::nullopt);
        QCOMPARE(KeychainStore::defaultService(), QStringLiteral("com.quenwick.velmora"));
        QCOMPARE((KeychainError { 5, QString() }).description(), QStringLiteral("Keychain error 5: unknown"));
    }

    void roundTrip_data() { addStoreRows(); }
    void roundTrip()
    {
        QFETCH(SecretKey, key);
        QString skip;
        auto secrets = store(&skip);
        if (!secrets)
            VELMORA_KEYRING_MISSING(qPrintable(skip));

        QCOMPARE(secrets->read(key).value(), std::nullopt);
        QVERIFY(secrets->remove(key)); // absent: still a success

        QVERIFY(secrets->write(QStringLiteral("first"), key));
        QCOMPARE(secrets->read(key).value(), std::optional(QStringLiteral("first")));
        const QString pem
            = QStringLiteral("-----BEGIN PRIVATE KEY-----\nMIGHAgEA\n-----END PRIVATE KEY-----\n ünïcødé 🔑");
        QVERIFY(secrets->write(pem, key));
        QCOMPARE(secrets->read(key).value(), std::optional(pem));

        // Empty is a value, not an absence.
        QVERIFY(secrets->write(QString(), key));
        const auto empty = secrets->read(key);
        QVERIFY(empty);
        QVERIFY(empty->has_value());
        QCOMPARE(**empty, QString());

        QVERIFY(secrets->remove(key));
        QCOMPARE(secrets->read(key).value(), std::nullopt);
        QVERIFY(secrets->remove(key));
    }

    void secretsAreSeparate_data() { addOneRowPerStore(); }
    void secretsAreSeparate()
    {
        QString skip;
        auto secrets = store(&skip);
        if (!secrets)
            VELMORA_KEYRING_MISSING(qPrintable(skip));
        for (SecretKey key : kAllSecretKeys)
            QVERIFY(secrets->write(QStringLiteral("value of ") + secretKeyAccount(key), key));
        QVERIFY(secrets->remove(SecretKey::KeyId));
        for (SecretKey key : kAllSecretKeys) {
            const auto expected = key == SecretKey::KeyId
                ? std::nullopt
                : std::optional(QString(QStringLiteral("value of ") + secretKeyAccount(key)));
            QCOMPARE(secrets->read(key).value(), expected);
        }
        // From a worker thread too: the keychain store waits for its own thread, not an event loop here.
        std::optional<QString> fromWorker;
        std::thread worker([&] { fromWorker = secrets->read(SecretKey::Token).valueOr(std::nullopt); });
        worker.join();
        QCOMPARE(fromWorker, std::optional(QStringLiteral("value of velmora.token")));
        for (SecretKey key : kAllSecretKeys)
            QVERIFY(secrets->remove(key));
    }

    void readsStartedTogether_data() { addOneRowPerStore(); }
    void readsStartedTogether()
    {
        QString skip;
        auto secrets = store(&skip);
        if (!secrets)
            VELMORA_KEYRING_MISSING(qPrintable(skip));
        // Written and removed the same way, without waiting for any answer before the next call.
        std::vector<std::future<SecretWrite>> writes;
        const auto answered = [&writes] {
            auto written = std::make_shared<std::promise<SecretWrite>>();
            writes.push_back(written->get_future());
            return [written](SecretWrite answer) { written->set_value(std::move(answer)); };
        };
        for (SecretKey key : kAllSecretKeys) {
            if (key != SecretKey::VendorNumber)
                secrets->writeThen(QStringLiteral("value of ") + secretKeyAccount(key), key, answered());
        }
        for (std::future<SecretWrite> &written : writes)
            QVERIFY(written.get());
        std::vector<std::future<SecretRead>> reads;
        for (SecretKey key : kAllSecretKeys) {
            auto read = std::make_shared<std::promise<SecretRead>>();
            reads.push_back(read->get_future());
            secrets->readThen(key, [read](SecretRead answer) { read->set_value(std::move(answer)); });
        }
        // Waited for out of order, each brings its own secret; the missing one reads as nothing.
        for (std::size_t i = reads.size(); i-- > 0;) {
            const SecretKey key = kAllSecretKeys[i];
            const auto expected = key == SecretKey::VendorNumber
                ? std::nullopt
                : std::optional(QString(QStringLiteral("value of ") + secretKeyAccount(key)));
            QCOMPARE(reads[i].get().value(), expected);
        }
        writes.clear();
        for (SecretKey key : kAllSecretKeys)
            secrets->removeThen(key, answered());
        for (std::future<SecretWrite> &removed : writes)
            QVERIFY(removed.get());
        for (SecretKey key : kAllSecretKeys)
            QCOMPARE(secrets->read(key).value(), std::nullopt);
    }

    void invalidUtf8ReadsAsNothing()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            VELMORA_KEYRING_MISSING("No D-Bus session bus: run under dbus-run-session with scripts/with-keyring.sh");
        KeychainStore keychain(kTestService);
        const auto planted = keychain.writeAccount(
            secretKeyAccount(SecretKey::PrivateKey), QByteArray("ok \xff\xfe bad", 9));
        if (!planted)
            VELMORA_KEYRING_MISSING(qPrintable(QStringLiteral("No Secret Service answers (%1)").arg(planted.error().description())));
        const auto read = keychain.read(SecretKey::PrivateKey);
        QVERIFY(read);
        QCOMPARE(*read, std::nullopt);
        QVERIFY(keychain.remove(SecretKey::PrivateKey));
    }

    // The store files its items as the Qt keychain library did, so the secrets of earlier versions
    // are found, updated in place and removed; a new item gets the secret's own label.
    void itemsAreThoseOfTheKeychainLibrary()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            VELMORA_KEYRING_MISSING("No D-Bus session bus: run under dbus-run-session with scripts/with-keyring.sh");
        if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
            QSKIP("secret-tool (libsecret-tools) is not installed");
        KeychainStore keychain(kTestService);
        const QString keyId = secretKeyAccount(SecretKey::KeyId);
        const QStringList keyIdItem = itemAttributes(keyId) + QStringList { QStringLiteral("type"), QStringLiteral("base64") };
        const auto cleanup = qScopeGuard([&] {
            for (SecretKey key : kAllSecretKeys)
                keychain.remove(key);
        });

        // As an earlier version left it: labelled with the service, the text in base64.
        const ToolRun planted = secretTool(QStringList { QStringLiteral("store"), QStringLiteral("--label=") + kTestService }
                + keyIdItem + QStringList { QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain") },
            QByteArray("KEY-ÄÖ-1").toBase64());
        if (planted.exitCode != 0)
            VELMORA_KEYRING_MISSING("secret-tool could not store an item");
        QCOMPARE(keychain.read(SecretKey::KeyId).value(), std::optional(QStringLiteral("KEY-ÄÖ-1")));

        QVERIFY(keychain.write(QStringLiteral("KEY-2"), SecretKey::KeyId));
        QCOMPARE(secretTool(QStringList { QStringLiteral("lookup") } + keyIdItem).output, QByteArray("KEY-2").toBase64());
        const QByteArray listed = secretTool(QStringList { QStringLiteral("search"), QStringLiteral("--all") } + itemAttributes(keyId)).output;
        QCOMPARE(listed.count("\nlabel = "), 1); // one item, kept with its label
        QVERIFY2(listed.contains(QByteArray("\nlabel = " + kTestService.toUtf8() + "\n")), listed.constData());

        QVERIFY(keychain.write(QStringLiteral("tok"), SecretKey::Token));
        const QByteArray token = secretTool(QStringList { QStringLiteral("search"), QStringLiteral("--all") }
            + itemAttributes(secretKeyAccount(SecretKey::Token))).output;
        QVERIFY2(token.contains("\nlabel = Velmora (velmora.token)\n"), token.constData());
        QVERIFY2(token.contains("\nschema = org.qt.keychain\n"), token.constData());

        QVERIFY(keychain.remove(SecretKey::KeyId));
        QCOMPARE(secretTool(QStringList { QStringLiteral("lookup") } + itemAttributes(keyId)).exitCode, 1);
        QCOMPARE(keychain.read(SecretKey::KeyId).value(), std::nullopt);
    }

    // A keyring that stays locked (here: its unlock prompt cannot show and is dismissed) is a failure
    // to read, not a secret that is not stored: a launch must not take it for a signed-out account.
    void aLockedKeyringIsAFailureNotAnAbsence()
    {
        const QByteArray password = qgetenv("VELMORA_TEST_KEYRING_PASSWORD");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || password.isEmpty())
            VELMORA_KEYRING_MISSING("Needs the throwaway keyring of scripts/with-keyring.sh");
        if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            QSKIP("The keyring's unlock prompt could show on this display and wait for an answer");
        KeychainStore keychain(kTestService);
        if (!keychain.write(QStringLiteral("the token"), SecretKey::Token))
            VELMORA_KEYRING_MISSING("No Secret Service answers");
        const QDBusMessage alias = callSecrets(QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("ReadAlias"), { QStringLiteral("default") });
        const auto collection = qdbus_cast<QDBusObjectPath>(alias.arguments().value(0));
        const QDBusMessage locked = callSecrets(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
            { QVariant::fromValue(QList<QDBusObjectPath> { collection }) });
        QCOMPARE(locked.type(), QDBusMessage::ReplyMessage);
        bool unlocked = false;
        const auto unlock = qScopeGuard([&] {
            if (!unlocked && !unlockWithPassword(collection, password))
                qFatal("could not unlock the throwaway keyring again");
        });

        // Asked as the application asks, from the main thread while its event loop runs: the prompt's
        // answer comes through that loop.
        std::optional<SecretRead> read;
        keychain.readThen(SecretKey::Token, [&read](SecretRead answer) { read = std::move(answer); });
        QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000);
        QVERIFY(!*read);
        QVERIFY2(read->error().status == 3 || read->error().status == 4, qPrintable(read->error().description()));
        std::optional<SecretWrite> written;
        keychain.writeThen(QStringLiteral("another"), SecretKey::Token, [&written](SecretWrite answer) { written = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 10000);
        QVERIFY(!*written);

        QVERIFY(unlockWithPassword(collection, password));
        unlocked = true;
        QCOMPARE(keychain.read(SecretKey::Token).value(), std::optional(QStringLiteral("the token")));
        QVERIFY(keychain.remove(SecretKey::Token));
    }
};

VELMORA_TEST_GUILESS_MAIN(SecretStoreTest)
#include "tst_SecretStore.moc"
