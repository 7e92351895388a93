#include "platform/Loopback.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class TestLoopback : public QObject
{
    Q_OBJECT

private slots:
    // Each address as a person would type it into a URL; the rule reads the host QUrl takes from it.
    void plainHttpOnlyToThisMachine_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("127.0.0.1") << QStringLiteral("http://127.0.0.1:3000/x") << true;
        QTest::newRow("127.255.255.254") << QStringLiteral("http://127.255.255.254/") << true;
        QTest::newRow("localhost") << QStringLiteral("http://localhost:3000/") << true;
        QTest::newRow("LOCALHOST") << QStringLiteral("http://LOCALHOST/") << true;
        QTest::newRow("[::1]") << QStringLiteral("http://[::1]:3000/") << true;
        QTest::newRow("[0:0:0:0:0:0:0:1]") << QStringLiteral("http://[0:0:0:0:0:0:0:1]/") << true;
        QTest::newRow("https anywhere") << QStringLiteral("https://example.com/") << true;
        QTest::newRow("127.evil.com") << QStringLiteral("http://127.evil.com/") << false;
        QTest::newRow("127.0.0.1.nip.io") << QStringLiteral("http://127.0.0.1.nip.io/") << false;
        QTest::newRow("localhost.") << QStringLiteral("http://localhost./") << false;
        QTest::newRow("localhost.example.com") << QStringLiteral("http://localhost.example.com/") << false;
        // QUrl reads these short and octal forms as the address 127.0.0.1, and that is what is requested.
        QTest::newRow("0x7f.1 as QUrl reads it") << QStringLiteral("http://0x7f.1/") << true;
        QTest::newRow("127.1 as QUrl reads it") << QStringLiteral("http://127.1/") << true;
        QTest::newRow("0177.0.0.1 as QUrl reads it") << QStringLiteral("http://0177.0.0.1/") << true;
        QTest::newRow("0x7e.1 as QUrl reads it") << QStringLiteral("http://0x7e.1/") << false;
        QTest::newRow("127.0.0.256") << QStringLiteral("http://127.0.0.256/") << false;
        QTest::newRow("127.0.0.-1") << QStringLiteral("http://127.0.0.-1/") << false;
        QTest::newRow("127.0.0.1 with an empty part") << QStringLiteral("http://127.0..1/") << false;
        QTest::newRow("128.0.0.1") << QStringLiteral("http://128.0.0.1/") << false;
        QTest::newRow("10.0.0.1") << QStringLiteral("http://10.0.0.1/") << false;
        QTest::newRow("[::ffff:127.0.0.1]") << QStringLiteral("http://[::ffff:127.0.0.1]/") << false;
        QTest::newRow("[::2]") << QStringLiteral("http://[::2]/") << false;
        QTest::newRow("ftp to loopback") << QStringLiteral("ftp://127.0.0.1/") << false;
        QTest::newRow("no host") << QStringLiteral("http:///x") << false;
    }

    void plainHttpOnlyToThisMachine()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(isSecureOrLoopback(QUrl(url, QUrl::StrictMode)), allowed);
    }

    void hostsAsTheyStand_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("::1") << QStringLiteral("::1") << true;
        QTest::newRow("[::1] with brackets") << QStringLiteral("[::1]") << false;
        QTest::newRow("0x7f.1") << QStringLiteral("0x7f.1") << false;
        QTest::newRow("127.1") << QStringLiteral("127.1") << false;
        QTest::newRow("0177.0.0.1") << QStringLiteral("0177.0.0.1") << false;
        QTest::newRow("127.evil.com") << QStringLiteral("127.evil.com") << false;
        QTest::newRow("localhost.") << QStringLiteral("localhost.") << false;
        QTest::newRow("127.0.0.1 with a space") << QStringLiteral("127.0.0.1 ") << false;
        QTest::newRow("+127.0.0.1") << QStringLiteral("+127.0.0.1") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void hostsAsTheyStand()
    {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(isLoopbackHost(host), loopback);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLoopback)
#include "tst_Loopback.moc"
