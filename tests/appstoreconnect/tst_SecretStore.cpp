#include "appstoreconnect/InMemorySecretStore.h"
#include "appstoreconnect/KeychainStore.h"
#include "support/TestMain.h"

#include <QTest>
#include <future>
#include <memory>
#include <qt6keychain/keychain.h>
#include <thread>

using namespace velmora;

Q_DECLARE_METATYPE(SecretKey)

namespace {

// Tests keep to their own service so that a run outside the throwaway keyring never touches real items.
const QString kTestService = QStringLiteral("com.quenwick.velmora.test");

} // namespace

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
        if (probe.error != QKeychain::NoError) {
            *skipReason = QStringLiteral("No Secret Service answers (%1); run under scripts/with-keyring.sh")
                              .arg(probe.errorString);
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
            QSKIP(qPrintable(skip));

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
            QSKIP(qPrintable(skip));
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
            QSKIP(qPrintable(skip));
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
            QSKIP("No D-Bus session bus: run under dbus-run-session with scripts/with-keyring.sh");
        KeychainStore keychain(kTestService);
        const auto planted = keychain.writeAccount(
            secretKeyAccount(SecretKey::PrivateKey), QByteArray("ok \xff\xfe bad", 9));
        if (planted.error != QKeychain::NoError)
            QSKIP(qPrintable(QStringLiteral("No Secret Service answers (%1)").arg(planted.errorString)));
        const auto read = keychain.read(SecretKey::PrivateKey);
        QVERIFY(read);
        QCOMPARE(*read, std::nullopt);
        QVERIFY(keychain.remove(SecretKey::PrivateKey));
    }
};

VELMORA_TEST_GUILESS_MAIN(SecretStoreTest)
#include "tst_SecretStore.moc"
