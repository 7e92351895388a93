/*
 * Pins down what is tied to each overview period: its title, its length in days and the phrase for
 * the window before it. One test compares these against a table of expected values, row by row.
 * The other walks the list of periods and needs no table, so it also covers a value that has no
 * row yet. Both call plain functions and share no state.
 */
#include "store/OverviewPeriod.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

// The period words every page takes from one place.
class tst_OverviewPeriod : public QObject
{
    Q_OBJECT

private slots:
    void phrases_data()
    {
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QString>("title");
        // An empty optional means no fixed length, as in the "all" row; it is not the same as 0
        // days.
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<std::optional<QString>>("before");
        using Days = std::optional<int>;
        using Before = std::optional<QString>;
        QTest::newRow("week") << OverviewPeriod::week << QStringLiteral("Last 7 days") << Days(7)
                              << Before(QStringLiteral("the 7 days before"));
        QTest::newRow("month") << OverviewPeriod::month << QStringLiteral("Last 30 days") << Days(30)
                               << Before(QStringLiteral("the 30 days before"));
        QTest::newRow("quarter") << OverviewPeriod::quarter << QStringLiteral("Last 3 months") << Days(90)
                                 << Before(QStringLiteral("the 3 months before"));
        // A year and all time have no earlier window that the pages compare with.
        QTest::newRow("year") << OverviewPeriod::year << QStringLiteral("Last 12 months") << Days(365) << Before();
        QTest::newRow("all") << OverviewPeriod::all << QStringLiteral("Since launch") << Days() << Before();
    }
    void phrases()
    {
        QFETCH(OverviewPeriod, period);
        QTEST(overviewPeriodTitle(period), "title");
        QTEST(overviewPeriodDays(period), "days");
        QTEST(overviewPeriodBeforePhrase(period), "before");
    }

    void everyPeriodHasItsWords()
    {
        // The count matches the five rows above, so adding a period fails here until the number is
        // raised.
        QCOMPARE(allOverviewPeriods().size(), 5);
        for (OverviewPeriod period : allOverviewPeriods()) {
            QVERIFY(!overviewPeriodTitle(period).isEmpty());
            QCOMPARE(overviewPeriodFromRaw(overviewPeriodRawValue(period)), std::optional<OverviewPeriod>(period));
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_OverviewPeriod)
#include "tst_OverviewPeriod.moc"
