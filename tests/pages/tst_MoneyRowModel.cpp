/*
 * Checks the functions that turn a block of money figures into what a row shows: dollar texts,
 * captions with a tone, bars, the scale above them, the bar under the pointer and the labels at
 * the ends. Most tests come in pairs, where the `_data` function fills a table and QTest runs the
 * body once for each of its rows. The texts follow the process-wide default locale, so the tests
 * that check number formats set it before they call. barsAndScale checks the steps of the chart on
 * small inputs, while barsOfABlock goes from a whole block to its bars.
 */
#include "pages/shared/overview/MoneyRowModel.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::overview;
using Tone = ToneText::Tone;
using OptTone = std::optional<ToneText>;
using OptDouble = std::optional<double>;

// The macro has to stand at global scope, outside the unnamed namespace below. It makes the
// optional caption a type that a QTest column can carry, empty value included.
Q_DECLARE_METATYPE(OptTone)
Q_DECLARE_METATYPE(velmora::overview::OverviewMoney)
#include "support/OptionalInt64MetaType.h"

namespace {

// Builds a block with fixed dates and the three amounts under test. A `before` of nullopt means
// there is nothing to compare with, which gives other captions than a `before` of 0. The other
// fields are left alone, so a test that needs subscriber counts or daily values adds them itself.
OverviewMoney money(double proceeds, OptDouble before, OptDouble last30 = std::nullopt)
{
    OverviewMoney m;
    m.from = QStringLiteral("2026-02-01");
    m.to = QStringLiteral("2026-02-28");
    m.proceeds = proceeds;
    m.before = before;
    m.last30 = last30;
    return m;
}

// Returns the optional rather than the bare ToneText, so a row can hold either this or an empty
// OptTone(). The text goes through fromUtf8 because the captions hold signs outside ASCII, such as
// ▲ and ·.
OptTone tone(const char *text, Tone t)
{
    return ToneText { QString::fromUtf8(text), t };
}

} // namespace

class TestMoneyRowModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this once, after the last test function. The default locale outlives the test
    // that set it, so without this the last one chosen would stay in force.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void dollars_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        const QString us = QStringLiteral("en_US");
        const QString de = QStringLiteral("de_DE");
        // Cents are shown below a thousand and dropped from 1000.0 on; these two rows hold both
        // sides of that limit.
        QTest::newRow("under a thousand keeps cents") << us << 999.99 << QStringLiteral("$999.99");
        QTest::newRow("a thousand drops cents") << us << 1000.0 << QStringLiteral("$1,000");
        QTest::newRow("minus after the sign") << us << -1000.0 << QStringLiteral("$-1,000");
        // A tie in whole dollars moves away from zero on both sides: 2500.5 gives 2,501 and
        // -2500.5 gives -2,501. Rounding half to even would give 2,500 for both.
        QTest::newRow("whole dollars half away from zero") << us << 2500.5 << QStringLiteral("$2,501");
        QTest::newRow("negative half away from zero") << us << -2500.5 << QStringLiteral("$-2,501");
        QTest::newRow("small negative") << us << -5.25 << QStringLiteral("$-5.25");
        QTest::newRow("zero") << us << 0.0 << QStringLiteral("$0.00");
        // 0.125 is exact in binary, so this is a true tie between 12 and 13 cents, and the even 12
        // wins. Cents and whole dollars therefore round ties by different rules.
        QTest::newRow("cents half to even") << us << 0.125 << QStringLiteral("$0.12");
        // An amount that is too large or not finite shows an en dash, with no dollar sign before
        // it.
        QTest::newRow("too large") << us << 1e300 << QStringLiteral("\u2013");
        QTest::newRow("not finite") << us << std::numeric_limits<double>::infinity() << QStringLiteral("\u2013");
        // The dot here groups thousands and is no decimal point: 1234.5 is past the thousand, so
        // it loses its cents, rounds up to 1235 and is written 1.235.
        QTest::newRow("german grouping") << de << 1234.5 << QStringLiteral("$1.235");
        QTest::newRow("german cents") << de << 12.3 << QStringLiteral("$12,30");
        QTest::newRow("german negative") << de << -1000.0 << QStringLiteral("$-1.000");
    }
    void dollars()
    {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, text);
        // Has to come before formatDollars, which is given no locale and so takes the separators
        // from the default.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(formatDollars(amount), text);
    }

    void earned_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<OverviewMoney>("block");
        QTest::addColumn<int>("period");
        QTest::addColumn<OptTone>("caption");
        const QString us = QStringLiteral("en_US");
        const int month = int(OverviewPeriod::month);
        // With a `before` of 0 there is no percentage to work out, since it would divide by zero.
        // The caption then depends only on whether something was earned: 0 reads as the same, 5 as
        // up from $0.
        QTest::newRow("before zero, nothing earned") << us << money(0, 0) << month << tone("Same as before", Tone::neutral);
        QTest::newRow("before zero, some earned") << us << money(5, 0) << month << tone("Up from $0", Tone::up);
        // The change is (100.4 - 100) / 100 = 0.4%, which rounds to 0, so the caption says "Same"
        // with a neutral tone instead of "▲ 0%".
        QTest::newRow("rounds to same") << us << money(100.4, 100) << month << tone("Same · was $100.00", Tone::neutral);
        QTest::newRow("up, grouped percent") << us << money(250, 100) << month << tone("▲ 150% · was $100.00", Tone::up);
        // The percentage is of the earlier amount: (325 - 25) / 25 = 12, so 1,200%. It is grouped
        // by the locale, as the German row below shows with 1.200%.
        QTest::newRow("up over a thousand percent") << us << money(325, 25) << month << tone("▲ 1,200% · was $25.00", Tone::up);
        // (1000 - 2000) / 2000 is -50%, but the text has no minus: the arrow and the tone carry
        // the direction.
        QTest::newRow("down, whole dollars") << us << money(1000, 2000) << month << tone("▼ 50% · was $2,000", Tone::down);
        QTest::newRow("german") << QStringLiteral("de_DE") << money(325, 25) << month << tone("▲ 1.200% · was $25,00", Tone::up);
        // For a year the `before` of 100 is ignored, though a month with the same amounts reads "▲
        // 150%". The caption falls back to what the last 30 days brought.
        QTest::newRow("year compares nothing") << us << money(250, 100, 40) << int(OverviewPeriod::year)
                                               << tone("+$40.00 in 30 days", Tone::neutral);
        // With no comparison for this period and no last30 figure there is nothing to say, so the
        // result is an empty optional and not a ToneText with empty text.
        QTest::newRow("all without last30") << us << money(250, 100) << int(OverviewPeriod::all) << OptTone();
        QTest::newRow("no before, last30 zero") << us << money(250, std::nullopt, 0) << month
                                                << tone("Nothing new in 30 days", Tone::neutral);
        // 1e300 / 1e-300 overflows a double to infinity. The caption is then a lone dash in a
        // neutral tone, although the amount did go up.
        QTest::newRow("too large a change") << us << money(1e300, 1e-300) << month << tone("\u2013", Tone::neutral);
    }
    void earned()
    {
        QFETCH(QString, locale);
        QFETCH(OverviewMoney, block);
        QFETCH(int, period);
        QFETCH(OptTone, caption);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(earnedCaption(block, OverviewPeriod(period)), caption);
    }

    void captions()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OverviewMoney m = money(0, std::nullopt);
        m.paying = 1204;
        m.inTrial = 37;
        QCOMPARE(mrrCaption(m), QStringLiteral("1,204 paying \u00B7 37 in trial"));
        // With nobody in trial the second half goes away together with its separating dot, so no
        // "0 in trial" is shown.
        m.inTrial = 0;
        QCOMPARE(mrrCaption(m), QStringLiteral("1,204 paying"));
        QCOMPARE(last30Text(412.5), QStringLiteral("+$412.50 in 30 days"));
        QCOMPARE(earnedLabel(OverviewPeriod::quarter), QStringLiteral("Earned, 3 months"));
        QCOMPARE(earnedLabel(OverviewPeriod::all), QStringLiteral("Earned since launch"));
    }

    // `k` is how many days the period starts after the series does, and `n` is the length of the
    // series. The result is `k` held between 0 and `n`, with a missing `k` counted as 0.
    void firstIndex_data()
    {
        QTest::addColumn<std::optional<qint64>>("k");
        QTest::addColumn<qsizetype>("n");
        QTest::addColumn<qsizetype>("first");
        using K = std::optional<qint64>;
        QTest::newRow("series starts with the period") << K(0) << qsizetype(60) << qsizetype(0);
        QTest::newRow("thirty days earlier") << K(30) << qsizetype(60) << qsizetype(30);
        QTest::newRow("series starts later") << K(-5) << qsizetype(60) << qsizetype(0);
        // The result may equal `n`, one past the last value: 90 becomes 60, which leaves an empty
        // range. Callers must not read the value at that index unchecked.
        QTest::newRow("period past the series") << K(90) << qsizetype(60) << qsizetype(60);
        QTest::newRow("no start") << K() << qsizetype(60) << qsizetype(0);
        QTest::newRow("empty series") << K(3) << qsizetype(0) << qsizetype(0);
    }
    void firstIndex()
    {
        QFETCH(std::optional<qint64>, k);
        QFETCH(qsizetype, n);
        QFETCH(qsizetype, first);
        QCOMPARE(moneyFirstIndex(k, n), first);
    }

    void barsAndScale()
    {
        const QList<double> values { 1, 2, 3, 4, 5 };
        // The last two numbers of a bucket are a half-open range of indexes into `values`. Jan
        // takes indexes 0 and 1, so 1 + 2 = 3; Feb starts at index 2 and sums 3 + 4 + 5 = 12.
        const QList<MoneyBucket> buckets { { QStringLiteral("2026-01"), QStringLiteral("Jan"), 0, 2 },
                                           { QStringLiteral("2026-02"), QStringLiteral("Feb"), 2, 9 } };
        const auto bars = moneyBarsOf(values, buckets);
        QCOMPARE(bars.size(), qsizetype(2));
        QCOMPARE(bars.at(0).value, 3.0);
        QCOMPARE(bars.at(1).value, 12.0); // a range past the series stops at its end

        QList<MoneyBar> twelve(12, MoneyBar { QStringLiteral("2026-01"), QString(), 50 });
        // For a year the reference is the average of the block's own proceeds, 1200 / 12 bars =
        // 100, and the `before` of 10 plays no part.
        QCOMPARE(moneyReference(money(1200, 10), OverviewPeriod::year, 12), 100.0);
        // For a month it is the earlier amount spread over the bars, 300 / 30 = 10. Without a
        // `before`, as in the next check, there is no reference.
        QCOMPARE(moneyReference(money(1200, 300), OverviewPeriod::month, 30), 10.0);
        QCOMPARE(moneyReference(money(1200, std::nullopt), OverviewPeriod::month, 30), std::optional<double>());
        // The top is 12% above the larger of the tallest bar and the reference: 100 * 1.12 = 112
        // here, and 50 * 1.12 = 56 when there is no reference.
        QCOMPARE(moneyYTop(twelve, 100.0), 112.0);
        // When all bars are 0 and there is no reference, the scale is built on 1, so its height
        // never becomes 0 here.
        QCOMPARE(moneyYTop(QList<MoneyBar>(3, MoneyBar { QString(), QString(), 0 }), std::nullopt), 1.12);
        QCOMPARE(moneyYTop(twelve, std::nullopt), 56.0);
    }

    // Where the bars start in the series, and how the period cuts them.
    void barsOfABlock_data()
    {
        QTest::addColumn<QString>("blockFrom");
        QTest::addColumn<int>("period");
        QTest::addColumn<qsizetype>("bars");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<double>("firstValue");
        const int month = int(OverviewPeriod::month);
        // The series: 60 days from 2026-01-01 (to March 1), value i + 1 on day i.
        QTest::newRow("series starts with the period") << QStringLiteral("2026-01-01") << month << qsizetype(60)
                                                       << QStringLiteral("2026-01-01") << 1.0;
        // January 31 lies 30 days after the series start, so the bars begin at index 30, whose
        // value is 31, and 60 - 30 = 30 bars remain.
        QTest::newRow("thirty days earlier: from the 31st value") << QStringLiteral("2026-01-31") << month << qsizetype(30)
                                                                  << QStringLiteral("2026-01-31") << 31.0;
        QTest::newRow("series starts after the period") << QStringLiteral("2025-12-01") << month << qsizetype(60)
                                                        << QStringLiteral("2026-01-01") << 1.0;
        // March 15 is 73 days after the series start, past its 60 values, so the start stops at 60
        // and no bar is left. The last two cells are not compared in this case.
        QTest::newRow("period past the series: no bars") << QStringLiteral("2026-03-15") << month << qsizetype(0) << QString() << 0.0;
        QTest::newRow("block start unreadable") << QStringLiteral("soon") << month << qsizetype(60) << QStringLiteral("2026-01-01") << 1.0;
        // The 60 days touch January, February and one day of March, so there are 3 bars. The first
        // sums the values 1 to 31, which is 31 * 32 / 2 = 496.
        QTest::newRow("year by calendar month") << QStringLiteral("2026-01-01") << int(OverviewPeriod::year) << qsizetype(3)
                                                << QStringLiteral("2026-01") << 31.0 * 32 / 2;
    }
    void barsOfABlock()
    {
        QFETCH(QString, blockFrom);
        QFETCH(int, period);
        QFETCH(qsizetype, bars);
        QFETCH(QString, firstId);
        QFETCH(double, firstValue);
        // money() sets `to` to 2026-02-28, yet 60 bars are expected from January 1, one more than
        // the days up to that date: the end of the block does not cut the series.
        OverviewMoney m = money(100, 50);
        m.from = blockFrom;
        OverviewMoney::Daily daily { QStringLiteral("2026-01-01"), {} };
        for (int i = 0; i < 60; ++i)
            daily.values.append(i + 1);
        m.daily = daily;
        const auto got = moneyBars(m, OverviewPeriod(period));
        QCOMPARE(got.size(), bars);
        // first() must not be called on an empty list, so the row without bars ends its comparison
        // at the size.
        if (bars > 0) {
            QCOMPARE(got.first().id, firstId);
            QCOMPARE(got.first().value, firstValue);
        }
        // An unreadable series start leaves no day to give any bar, so the result is empty. An
        // unreadable block start, by contrast, shows the whole series.
        m.daily->from = QStringLiteral("garbage");
        QVERIFY(moneyBars(m, OverviewPeriod(period)).isEmpty());
    }

    void hover_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<std::optional<qsizetype>>("bar");
        using B = std::optional<qsizetype>;
        QTest::newRow("left edge") << 0.0 << 300.0 << qsizetype(30) << B(0);
        // Each of the 30 bars has a slot of 300 / 30 = 10, and 25 / 10 = 2.5 falls in the slot
        // with index 2.
        QTest::newRow("inside the third") << 25.0 << 300.0 << qsizetype(30) << B(2);
        // The right edge itself still counts: 300 / 10 would be index 30, one too many, so it is
        // held at 29. Half a unit further there is no bar.
        QTest::newRow("right edge is the last bar") << 300.0 << 300.0 << qsizetype(30) << B(29);
        QTest::newRow("past the right edge") << 300.5 << 300.0 << qsizetype(30) << B();
        QTest::newRow("left of the plot") << -1.0 << 300.0 << qsizetype(30) << B();
        // No width or no bars gives an empty optional, so there is neither a division by zero nor
        // an index into an empty list.
        QTest::newRow("no width") << 0.0 << 0.0 << qsizetype(30) << B();
        QTest::newRow("no bars") << 10.0 << 300.0 << qsizetype(0) << B();
    }
    void hover()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(qsizetype, count);
        QFETCH(std::optional<qsizetype>, bar);
        QCOMPARE(hoveredMoneyBar(x, width, count), bar);
    }

    void endLabels_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::newRow("first month") << QStringLiteral("2026-01") << QStringLiteral("Jan");
        QTest::newRow("twelfth month") << QStringLiteral("2026-12") << QStringLiteral("Dec");
        // A month that is not a number ends up as Jan and 13 ends up as Dec, so the month stays
        // within the twelve names. An id that is neither a month nor a day gets a dash instead.
        QTest::newRow("month not a number") << QStringLiteral("2026-xx") << QStringLiteral("Jan");
        QTest::newRow("month past twelve") << QStringLiteral("2026-13") << QStringLiteral("Dec");
        QTest::newRow("a day") << QStringLiteral("2026-03-04") << QStringLiteral("Mar 4");
        QTest::newRow("not a day") << QStringLiteral("soon") << QStringLiteral("\u2013");
    }
    void endLabels()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QCOMPARE(moneyEndLabel(id), label);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestMoneyRowModel)
#include "tst_MoneyRowModel.moc"
