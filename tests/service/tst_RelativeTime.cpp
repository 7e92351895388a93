/*
 * Checks the wording for the distance between two moments, past and future. Each table row gives a
 * number of seconds before a fixed kNow, and the test passes both moments in, so results do not
 * depend on when it runs.
 */
#include "service/RelativeTime.h"
#include "support/TestMain.h"

#include <QTest>
#include <QTimeZone>

using namespace velmora;

namespace {

// UTC has no clock changes, so 86400 seconds earlier is the same time on the previous day.
const QDateTime kNow(QDate(2026, 3, 11), QTime(15, 0), QTimeZone::utc());

} // namespace

class tst_RelativeTime : public QObject
{
    Q_OBJECT

private slots:
    void relativeTimeText_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");

        QTest::newRow("now") << qint64(0) << QStringLiteral("now");
        QTest::newRow("one second") << qint64(1) << QStringLiteral("1 second ago");
        QTest::newRow("seconds") << qint64(42) << QStringLiteral("42 seconds ago");
        QTest::newRow("one minute") << qint64(60) << QStringLiteral("1 minute ago");
        // 10859 seconds are 3 hours and 59 seconds, and the remainder is dropped rather than
        // shown.
        QTest::newRow("hours") << qint64(3 * 3600 + 59) << QStringLiteral("3 hours ago");
        QTest::newRow("two hours") << qint64(7200) << QStringLiteral("2 hours ago");
        QTest::newRow("yesterday") << qint64(30 * 3600) << QStringLiteral("yesterday");
        QTest::newRow("days") << qint64(3 * 86400) << QStringLiteral("3 days ago");
        QTest::newRow("last week") << qint64(8 * 86400) << QStringLiteral("last week");
        // 29 days hold 4 whole weeks with one day over. One day later the wording moves on to
        // months.
        QTest::newRow("weeks up to a month") << qint64(29 * 86400) << QStringLiteral("4 weeks ago");
        QTest::newRow("last month at 30 days") << qint64(30 * 86400) << QStringLiteral("last month");
        QTest::newRow("months") << qint64(70 * 86400) << QStringLiteral("2 months ago");
        // 364 days hold 12 whole spans of 30 days, so "12 months ago" appears just before years
        // take over.
        QTest::newRow("months up to a year") << qint64(364 * 86400) << QStringLiteral("12 months ago");
        QTest::newRow("last year") << qint64(400 * 86400) << QStringLiteral("last year");
        QTest::newRow("years") << qint64(3 * 365 * 86400) << QStringLiteral("3 years ago");
        // Negative counts lie in the future: the test negates them again, so -7200 becomes kNow
        // plus two hours.
        QTest::newRow("future") << qint64(-2 * 3600) << QStringLiteral("in 2 hours");
        QTest::newRow("tomorrow") << qint64(-86400) << QStringLiteral("tomorrow");
        QTest::newRow("next week") << qint64(-8 * 86400) << QStringLiteral("next week");
        QTest::newRow("in a few seconds") << qint64(-5) << QStringLiteral("in 5 seconds");
    }
    void relativeTimeText()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QCOMPARE(velmora::relativeTimeText(kNow.addSecs(-secondsAgo), kNow), text);
    }

    void underASecondIsNow()
    {
        // Rounding 900 ms to the nearest second would give "1 second ago". Fractions are cut
        // toward zero in both directions.
        QCOMPARE(velmora::relativeTimeText(kNow.addMSecs(-900), kNow), QStringLiteral("now"));
        QCOMPARE(velmora::relativeTimeText(kNow.addMSecs(900), kNow), QStringLiteral("now"));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_RelativeTime)
#include "tst_RelativeTime.moc"
