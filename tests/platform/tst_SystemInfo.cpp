#include "platform/SystemInfo.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class TestSystemInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prettyHostnameFromMachineInfo_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("double quoted") << QByteArray("PRETTY_HOSTNAME=\"Ann's Laptop\"\nCHASSIS=laptop\n")
                                       << QStringLiteral("Ann's Laptop");
        QTest::newRow("single quoted") << QByteArray("CHASSIS=laptop\nPRETTY_HOSTNAME='Studio \"B\"'\n")
                                       << QStringLiteral("Studio \"B\"");
        QTest::newRow("bare word") << QByteArray("PRETTY_HOSTNAME=workbench") << QStringLiteral("workbench");
        QTest::newRow("escaped quote") << QByteArray("PRETTY_HOSTNAME=\"The \\\"Big\\\" One\"")
                                       << QStringLiteral("The \"Big\" One");
        QTest::newRow("UTF-8") << QByteArray("PRETTY_HOSTNAME=\"Jos\xc3\xa9's Mac\"") << QStringLiteral("Jos\u00e9's Mac");
        QTest::newRow("not set") << QByteArray("CHASSIS=desktop\n") << QString();
        QTest::newRow("empty value") << QByteArray("PRETTY_HOSTNAME=\n") << QString();
        QTest::newRow("other key that ends the same") << QByteArray("NOT_PRETTY_HOSTNAME=x\n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
    }
    void prettyHostnameFromMachineInfo()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QCOMPARE(velmora::prettyHostnameFromMachineInfo(contents), expected);
    }

    // Texts name the machine the way its own system does; a Linux build never speaks of a Mac.
    void textsNameThisMachine()
    {
#ifdef Q_OS_MACOS
        QCOMPARE(machineNoun(), QStringLiteral("Mac"));
        QCOMPARE(applicationTitle(), QStringLiteral("Velmora for Mac"));
#else
        QCOMPARE(machineNoun(), QStringLiteral("computer"));
        QCOMPARE(applicationTitle(), QStringLiteral("Velmora"));
#endif
    }

    void systemNameIsOneNonEmptyLine()
    {
        const QString name = systemNameAndVersion();
        QVERIFY(!name.isEmpty());
        QVERIFY(!name.contains(u'\n'));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_SystemInfo.moc"
