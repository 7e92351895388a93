#include "service/TextTrim.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class tst_TextTrim : public QObject
{
    Q_OBJECT

private slots:
    void trimBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only blanks") << QStringLiteral(" \t\u00a0 ") << QString();
        QTest::newRow("spaces and tabs") << QStringLiteral(" \tABC123 \t") << QStringLiteral("ABC123");
        QTest::newRow("no-break and wide spaces")
            << QStringLiteral("\u00a0\u3000de\u2009") << QStringLiteral("de");
        QTest::newRow("inner blanks stay")
            << QStringLiteral("  fitness  app ") << QStringLiteral("fitness  app");
        QTest::newRow("line breaks stay") << QStringLiteral(" \nkey\r\n ") << QStringLiteral("\nkey\r\n");
        QTest::newRow("other vertical space stays") << QStringLiteral("\u000b\u000c\u0085x\u2028\u2029")
                                                    << QStringLiteral("\u000b\u000c\u0085x\u2028\u2029");
    }

    void trimBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(velmora::trimBlanks(text), trimmed);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_TextTrim)
#include "tst_TextTrim.moc"
