#include "platform/SystemInfo.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>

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

    // Each file counts once over all its mappings, unnamed mappings count together, a path keeps its
    // spaces, and the largest part comes first.
    void residentPartsSumByMappedFile()
    {
        const QByteArray smaps = "5600-5602 r--p 00000000 fe:00 247498                     /usr/bin/prog\n"
                                 "Size:                  8 kB\n"
                                 "Rss:                   8 kB\n"
                                 "Pss:                   8 kB\n"
                                 "VmFlags: rd mr mw me dw sd\n"
                                 "5602-5610 r-xp 00002000 fe:00 247498                     /usr/bin/prog\n"
                                 "Rss:                  40 kB\n"
                                 "7f00-7f10 rw-p 00000000 00:00 0 \n"
                                 "Rss:                  12 kB\n"
                                 "7f10-7f20 rw-p 00000000 00:00 0\n"
                                 "Rss:                   4 kB\n"
                                 "7f20-7f30 r--p 00000000 fe:00 99      /usr/share/fonts/My Font.ttf\n"
                                 "Rss:                 100 kB\n"
                                 "7f30-7f40 rw-p 00000000 00:00 0                          [heap]\n"
                                 "Rss:                  16 kB\n"
                                 "SwapPss:               0 kB\n";
        const QList<ResidentPart> parts = residentParts(smaps);
        QCOMPARE(parts.size(), 4);
        const QList<std::pair<QString, qint64>> expected {
            { QStringLiteral("/usr/share/fonts/My Font.ttf"), 100 },
            { QStringLiteral("/usr/bin/prog"), 48 },
            { QStringLiteral("[anonymous]"), 16 },
            { QStringLiteral("[heap]"), 16 },
        };
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts.at(i).name, expected.at(i).first);
            QCOMPARE(parts.at(i).kilobytes, expected.at(i).second);
        }
    }

    // This process's own figure: the parts add up to its resident memory give or take what changed
    // between the two reads, and its own program is among them.
    void residentPartsOfThisProcess()
    {
        const std::optional<qint64> total = residentKilobytes();
        const QList<ResidentPart> parts = residentParts();
        QVERIFY(total.has_value());
        qint64 sum = 0;
        for (const ResidentPart &part : parts)
            sum += part.kilobytes;
        QVERIFY2(qAbs(sum - *total) < *total / 10, qPrintable(QStringLiteral("%1 of %2 kB").arg(sum).arg(*total)));
        const QString program = QCoreApplication::applicationFilePath();
        QVERIFY(std::any_of(parts.cbegin(), parts.cend(), [&](const ResidentPart &part) { return part.name == program; }));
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
