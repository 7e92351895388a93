/*
 * Checks how address overrides are read from environment variables: which values replace a
 * built-in address and which leave it in place. Qt Test runs overrides() once for each row of
 * overrides_data(), matching the two by name. Each run fills a fresh QProcessEnvironment, so
 * nothing is set in the environment of the test process itself.
 */
#include "app/DeveloperAddresses.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class TestDeveloperAddresses : public QObject
{
    Q_OBJECT

private slots:
    // Both variables follow one rule; each row is tried on each of them, the other left unset.
    void overrides_data()
    {
        QTest::addColumn<QString>("value"); // null: unset
        QTest::addColumn<QString>("used"); // empty: the real hosts stay

        QTest::newRow("unset") << QString() << QString();
        // Empty but not null, so unlike the row above the variable is present.
        QTest::newRow("empty") << QStringLiteral("") << QString();
        QTest::newRow("blank") << QStringLiteral("  ") << QString();
        QTest::newRow("loopback http") << QStringLiteral("http://127.0.0.1:3000/appstore")
                                       << QStringLiteral("http://127.0.0.1:3000/appstore");
        // The outer blanks go, while the trailing slash must survive.
        QTest::newRow("localhost http, blanks around") << QStringLiteral(" http://localhost:3000/appstoreconnect/ ")
                                                       << QStringLiteral("http://localhost:3000/appstoreconnect/");
        QTest::newRow("ipv6 loopback http") << QStringLiteral("http://[::1]:3000/x") << QStringLiteral("http://[::1]:3000/x");
        QTest::newRow("https elsewhere") << QStringLiteral("https://fake.example/store") << QStringLiteral("https://fake.example/store");
        QTest::newRow("http elsewhere") << QStringLiteral("http://fake.example/store") << QString();
        QTest::newRow("http to a look-alike host") << QStringLiteral("http://127.0.0.1.fake.example/") << QString();
        QTest::newRow("http to a private address") << QStringLiteral("http://192.168.1.2:3000/") << QString();
        QTest::newRow("no host") << QStringLiteral("http:///appstore") << QString();
        QTest::newRow("file") << QStringLiteral("file:///tmp/appstore") << QString();
        QTest::newRow("ftp to loopback") << QStringLiteral("ftp://127.0.0.1/") << QString();
        QTest::newRow("not an address") << QStringLiteral("127.0.0.1:3000") << QString();
        // The port is beyond 65535, which QUrl treats as invalid.
        QTest::newRow("malformed") << QStringLiteral("http://127.0.0.1:99999999/") << QString();
    }

    void overrides()
    {
        QFETCH(QString, value);
        QFETCH(QString, used);
        const DeveloperAddresses builtIn;
        // With no override this address is an empty optional, whereas appStoreConnect is a plain
        // QUrl compared with its default below.
        QVERIFY(!builtIn.appStore);

        for (const QString &variable : { DeveloperAddresses::appStoreVariable, DeveloperAddresses::appStoreConnectVariable }) {
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("VELMORA_UNRELATED_URL"), QStringLiteral("http://127.0.0.1:1/"));
            // Testing isNull() rather than isEmpty() keeps the "empty" row distinct from "unset".
            if (!value.isNull())
                environment.insert(variable, value);
            const DeveloperAddresses addresses = DeveloperAddresses::fromEnvironment(environment);
            const bool store = variable == DeveloperAddresses::appStoreVariable;

            // The explicit optional gives both branches a common type; QUrl and nullopt have none.
            const std::optional<QUrl> storeExpected = store && !used.isEmpty() ? std::optional<QUrl>(QUrl(used)) : std::nullopt;
            QCOMPARE(addresses.appStore, storeExpected);
            const QUrl connectExpected = !store && !used.isEmpty() ? QUrl(used) : builtIn.appStoreConnect;
            QCOMPARE(addresses.appStoreConnect, connectExpected);
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDeveloperAddresses)
#include "tst_DeveloperAddresses.moc"
