/*
 * Checks how dollar amounts and percentages are written in US English and in German. Each row
 * names a locale, the function to call, a value and the exact text expected. The functions take no
 * locale argument, so the test sets the default locale before calling them and cleanup() puts the
 * C locale back after each row.
 */
#include "design/MoneyText.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace velmora;

// The kit's money and percent texts in English and German. English must read exactly as the pages have
// always printed it; German puts the symbol and the percent sign where German writing puts them.
class MoneyTextTest final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind"); // "amount", "fixed0", "fixed2", "percent"
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QString us = QStringLiteral("en_US");
        const QString de = QStringLiteral("de_DE");
        const double inf = std::numeric_limits<double>::infinity();

        QTest::newRow("en cents") << us << "amount" << 78.29 << "$78.29";
        // 99.996 is below 100, so it is given cents and only then rounded. Rounding first would
        // give $100 without cents.
        QTest::newRow("en cents chosen before rounding") << us << "amount" << 99.996 << "$100.00";
        QTest::newRow("en whole dollars from 100, grouped") << us << "amount" << 1234.0 << "$1,234";
        // Exactly halfway, so it goes to the even neighbour 1234 and not up to 1235. The 99.5
        // further down goes to 100 by the same rule.
        QTest::newRow("en whole dollars half to even") << us << "amount" << 1234.5 << "$1,234";
        QTest::newRow("en refund below 100") << us << "amount" << -12.5 << "-$12.50";
        // The size without the sign decides about the cents: -150 drops them as 150 would, while
        // -12.5 keeps them.
        QTest::newRow("en refund from 100, no brackets") << us << "amount" << -150.0 << "-$150";
        // Negative zero must not show a minus sign.
        QTest::newRow("en negative zero") << us << "amount" << -0.0 << "$0.00";
        // Infinity has no amount to print, so an en dash stands alone, without a dollar sign.
        QTest::newRow("en not finite") << us << "amount" << inf << "\u2013";
        QTest::newRow("en fixed two digits") << us << "fixed2" << 1234.5 << "$1,234.50";
        QTest::newRow("en fixed no digits") << us << "fixed0" << 99.5 << "$100";
        QTest::newRow("en percent") << us << "percent" << 20.0 << "20%";
        QTest::newRow("en negative percent") << us << "percent" << -3.0 << "-3%";

        // The no-break space keeps the symbol on the same line as the number.
        QTest::newRow("de cents") << de << "amount" << 78.29 << "78,29\u00A0$";
        QTest::newRow("de grouped") << de << "amount" << 1234.0 << "1.234\u00A0$";
        QTest::newRow("de refund") << de << "amount" << -12.5 << "-12,50\u00A0$";
        QTest::newRow("de fixed two digits") << de << "fixed2" << 1234.5 << "1.234,50\u00A0$";
        QTest::newRow("de not finite") << de << "fixed2" << -inf << "\u2013";
        QTest::newRow("de percent") << de << "percent" << 20.0 << "20\u00A0%";
        QTest::newRow("de negative percent") << de << "percent" << -3.0 << "-3\u00A0%";
    }

    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Must come before the calls below, and also before QLocale(), which copies the default
        // and writes the percent's digits. The cast to a whole number drops any fraction, so
        // percent rows need whole values.
        QLocale::setDefault(QLocale(locale));
        // A percent is handed over already written in the locale's digits and minus.
        const QString shown = kind == QLatin1String("amount") ? dollarAmountText(value)
            : kind == QLatin1String("fixed0")                 ? dollarText(value, 0)
            : kind == QLatin1String("fixed2")                 ? dollarText(value, 2)
                                                              : percentAround(QLocale().toString(qlonglong(value)));
        QCOMPARE(shown, text);
    }
};

VELMORA_TEST_GUILESS_MAIN(MoneyTextTest)
#include "tst_MoneyText.moc"
