/*
 * Checks that two ASCII letters in either case become a pair of regional indicator symbols, and
 * that other text comes back upper-cased with no flag. Each row puts one code through both
 * functions, so the yes/no answer and the shown text have to agree.
 */
#include "service/CountryFlag.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class tst_CountryFlag : public QObject
{
    Q_OBJECT

private slots:
    void flags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("hasFlag");
        QTest::addColumn<QString>("shown");

        // A letter maps to U+1F1E6 plus its distance from A: U is 20 further on, giving U+1F1FA,
        // and S is 18 further on, giving U+1F1F8.
        QTest::newRow("lower case") << QStringLiteral("us") << true << QStringLiteral("\U0001F1FA\U0001F1F8");
        QTest::newRow("upper case") << QStringLiteral("GB") << true << QStringLiteral("\U0001F1EC\U0001F1E7");
        QTest::newRow("mixed case, both ends of the alphabet") << QStringLiteral("aZ") << true << QStringLiteral("\U0001F1E6\U0001F1FF");
        QTest::newRow("unknown region still two letters") << QStringLiteral("xq") << true << QStringLiteral("\U0001F1FD\U0001F1F6");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("one letter") << QStringLiteral("u") << false << QStringLiteral("U");
        QTest::newRow("three letters") << QStringLiteral("usa") << false << QStringLiteral("USA");
        QTest::newRow("letter and digit") << QStringLiteral("u1") << false << QStringLiteral("U1");
        QTest::newRow("blank inside") << QStringLiteral("u ") << false << QStringLiteral("U ");
        // Upper-casing reaches beyond ASCII, so é is shown as É even though it earns no flag.
        QTest::newRow("letters outside A to Z") << QStringLiteral("\u00e9s") << false << QStringLiteral("\u00c9S");
        // Both upper-case to plain ASCII (I and S): only the code as given decides.
        QTest::newRow("dotless i") << QStringLiteral("\u0131t") << false << QStringLiteral("IT");
        QTest::newRow("long s") << QStringLiteral("\u017fe") << false << QStringLiteral("SE");
    }

    void flags()
    {
        QFETCH(QString, code);
        QFETCH(bool, hasFlag);
        QFETCH(QString, shown);
        QCOMPARE(hasCountryFlag(code), hasFlag);
        QCOMPARE(countryFlag(code), shown);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_CountryFlag)
#include "tst_CountryFlag.moc"
