/*
 * Checks the texts shown to the user and the sums behind them: error sentences, period labels,
 * formatted numbers, country flags and rank totals. Most tests are tables whose rows pair an input
 * with the expected text. The clock, time zones and locales are passed in as arguments, so the
 * results don't depend on the machine's settings. Absent values run through the whole set, and
 * each function has its own answer to them: no label, a dash, or an absent sum.
 */
#include "store/RankSummary.h"
#include "store/StoreError.h"
#include "store/TextFormats.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

const QLocale kUS(QLocale::English, QLocale::UnitedStates);
// The period labels are counted from this moment, so changing it means working out the rows of
// relativeLabels_data again.
const QDateTime kNow(QDate(2026, 3, 11), QTime(15, 0), QTimeZone::utc()); // a Wednesday

// A null pointer stands for "no label". The helper also gives both cases the type
// std::optional<QString>, which the table column needs to match exactly.
std::optional<QString> maybe(const char *text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

} // namespace

class tst_StoreTexts : public QObject
{
    Q_OBJECT

private slots:
    void userMessages_data()
    {
        QTest::addColumn<std::shared_ptr<VelmoraFailure>>("failure");
        QTest::addColumn<QString>("sentence");
        // Taking the failure by value lets a row pass a VelmoraError, a JsonError or a cancelled
        // failure and have it converted here. The table then holds a shared pointer to it.
        const auto row = [](const char *name, VelmoraFailure failure, const QString &sentence) {
            QTest::newRow(name) << std::make_shared<VelmoraFailure>(std::move(failure)) << sentence;
        };
        // Failures that the user can't act on in a particular way share this fallback sentence.
        const QString other = QStringLiteral("Something went wrong loading this. Try again.");
        row("http with message", VelmoraError::http(500, QStringLiteral("Plan expired.")), QStringLiteral("Plan expired."));
        row("http without message", VelmoraError::http(500, {}), QStringLiteral("Velmora couldn't load this."));
        // The transport's wording is dropped, unlike the service's own message in the first row,
        // which is shown as it came.
        row("unreachable hides the transport text", VelmoraError::unreachable(QStringLiteral("Could not resolve host")),
            QStringLiteral("Couldn't reach Velmora. Check your connection and try again."));
        row("unauthorized", VelmoraError::unauthorized(),
            QStringLiteral("This computer is signed out of Velmora. Sign in again in Settings."));
        // The JSON path and reason stay out of the sentence. The user is told to update instead.
        row("decoding", JsonError { QStringLiteral("$.rows"), QStringLiteral("is missing") },
            QStringLiteral("This view changed on the server. Update Velmora to see it."));
        row("too large", VelmoraError::tooLarge(), other);
        row("bad response", VelmoraError::badResponse(), other);
        row("cancelled", VelmoraFailure::cancelled(), other);
    }
    void userMessages()
    {
        QFETCH(std::shared_ptr<VelmoraFailure>, failure);
        QFETCH(QString, sentence);
        QCOMPARE(userMessage(*failure), sentence);
        // Loading a view and running an action must word the same failure alike.
        QCOMPARE(actionErrorMessage(*failure), sentence);
    }

    void relativeLabels_data()
    {
        QTest::addColumn<QString>("day");
        // The group travels as an int and is cast back to RankGroup in the test.
        QTest::addColumn<int>("group");
        QTest::addColumn<std::optional<QString>>("label");
        // A day ahead of the clock is labelled "Today" rather than left without a label.
        QTest::newRow("tomorrow") << QStringLiteral("2026-03-12") << int(RankGroup::Day) << maybe("Today");
        QTest::newRow("today") << QStringLiteral("2026-03-11") << int(RankGroup::Day) << maybe("Today");
        QTest::newRow("yesterday") << QStringLiteral("2026-03-10") << int(RankGroup::Day) << maybe("Yesterday");
        QTest::newRow("day before yesterday") << QStringLiteral("2026-03-09") << int(RankGroup::Day) << maybe(nullptr);
        // Text too short to be a full date gives no label instead of an error.
        QTest::newRow("short text") << QStringLiteral("2026-03") << int(RankGroup::Day) << maybe(nullptr);
        // Weeks go by age in days, not by calendar week. From March 11, March 5 is 6 days back and
        // still "This week", March 4 is 7 days back and "Last week", and February 25 is 14 days
        // back and gets no label.
        QTest::newRow("week from 6 days ago") << QStringLiteral("2026-03-05") << int(RankGroup::Week) << maybe("This week");
        QTest::newRow("week from 7 days ago") << QStringLiteral("2026-03-04") << int(RankGroup::Week) << maybe("Last week");
        QTest::newRow("week from 14 days ago") << QStringLiteral("2026-02-25") << int(RankGroup::Week) << maybe(nullptr);
        // Months go by the calendar, not by age: February 1 is 38 days back and is still "Last
        // month". A later month counts as the current one.
        QTest::newRow("this month") << QStringLiteral("2026-03-01") << int(RankGroup::Month) << maybe("This month");
        QTest::newRow("later month") << QStringLiteral("2026-05-01") << int(RankGroup::Month) << maybe("This month");
        QTest::newRow("month before") << QStringLiteral("2026-02-01") << int(RankGroup::Month) << maybe("Last month");
        QTest::newRow("two months back") << QStringLiteral("2026-01-01") << int(RankGroup::Month) << maybe(nullptr);
    }
    void relativeLabels()
    {
        QFETCH(QString, day);
        QFETCH(int, group);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(relativePeriodLabel(day, RankGroup(group), kNow, QTimeZone::utc()), label);
    }

    void dayInZone()
    {
        // 23:30 UTC is already the next day in Berlin.
        const QDateTime late(QDate(2026, 3, 11), QTime(23, 30), QTimeZone::utc());
        QCOMPARE(dayStringInZone(late, QTimeZone("Europe/Berlin")), maybe("2026-03-12"));
        QCOMPARE(utcDayString(late), QStringLiteral("2026-03-11"));
        // An invalid date-time gives no day at all.
        QCOMPARE(dayStringInZone(QDateTime(), QTimeZone::utc()), maybe(nullptr));
    }

    // The formatters run here, while the table is built, so numbers() only compares two finished
    // strings.
    void numbers_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const QString dash = QStringLiteral("\u2013");
        QTest::newRow("whole grouped") << formatWholeNumber(12345.6, kUS) << QStringLiteral("12,346");
        // Halves round away from zero in whole numbers: 2.5 gives 3 and -2.5 gives -3. Rounding to
        // even would give 2 and -2.
        QTest::newRow("whole half up") << formatWholeNumber(2.5, kUS) << QStringLiteral("3");
        QTest::newRow("whole half down") << formatWholeNumber(-2.5, kUS) << QStringLiteral("-3");
        QTest::newRow("whole 0.5") << formatWholeNumber(0.5, kUS) << QStringLiteral("1");
        QTest::newRow("whole -0.5") << formatWholeNumber(-0.5, kUS) << QStringLiteral("-1");
        QTest::newRow("whole absent") << formatWholeNumber(std::nullopt, kUS) << dash;
        // Infinity is shown as the same dash as an absent value.
        QTest::newRow("whole not finite") << formatWholeNumber(qInf(), kUS) << dash;
        // The input is a fraction, so 0.1234 becomes 12.34 and then 12.3%.
        QTest::newRow("percent one digit") << formatPercent(0.1234, 1, kUS) << QStringLiteral("12.3%");
        // The digit count is an upper limit: 50% comes without ".0" even though one digit is
        // allowed.
        QTest::newRow("percent whole") << formatPercent(0.5, 1, kUS) << QStringLiteral("50%");
        QTest::newRow("percent absent") << formatPercent(std::nullopt, 1, kUS) << dash;
        QTest::newRow("decimal grouped") << formatDecimal(1234.5, 1, kUS) << QStringLiteral("1,234.5");
        QTest::newRow("decimal drops zeros") << formatDecimal(3.0, 2, kUS) << QStringLiteral("3");
        QTest::newRow("decimal millions") << formatDecimal(1234567.891, 2, kUS) << QStringLiteral("1,234,567.89");
        QTest::newRow("decimal negative") << formatDecimal(-0.25, 2, kUS) << QStringLiteral("-0.25");
        // A small negative that rounds to zero must not be shown as "-0".
        QTest::newRow("decimal rounds to zero") << formatDecimal(-0.001, 1, kUS) << QStringLiteral("0");
        QTest::newRow("decimal German") << formatDecimal(1234.5, 1, QLocale(QLocale::German, QLocale::Germany))
                                        << QStringLiteral("1.234,5");
        // Signed numbers use the true minus sign U+2212, while formatDecimal keeps the plain
        // hyphen. The half is also treated differently from whole numbers: -3.25 at one digit ends
        // in 3.2, not 3.3.
        QTest::newRow("signed negative") << formatSignedNumber(-3.25, 1, kUS) << QStringLiteral("\u22123.2");
        QTest::newRow("signed positive") << formatSignedNumber(1200, 0, kUS) << QStringLiteral("+1,200");
        // Zero takes neither a plus nor a minus.
        QTest::newRow("signed zero") << formatSignedNumber(0, 1, kUS) << QStringLiteral("0");
    }
    void numbers()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void flags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("flag");
        // A flag is two regional indicator characters, counted from U+1F1E6 for A: g is 6 further
        // on, U+1F1EC, and b is 1 further on, U+1F1E7. The next row shows that the case of the
        // code doesn't matter.
        QTest::newRow("gb") << QStringLiteral("gb") << QStringLiteral("\U0001F1EC\U0001F1E7");
        QTest::newRow("US upper") << QStringLiteral("US") << QStringLiteral("\U0001F1FA\U0001F1F8");
        QTest::newRow("empty") << QString() << QString();
    }
    void flags()
    {
        QFETCH(QString, code);
        QFETCH(QString, flag);
        QCOMPARE(countryFlag(code), flag);
    }

    void rankSums()
    {
        auto summary = [](qint64 top10, std::optional<qint64> top3Change) {
            RankSummary s;
            s.top10 = top10;
            s.top3Change = top3Change;
            return s;
        };
        QCOMPARE(sumRankCount({}, &RankSummary::top10), 0);
        // The member pointer selects the field to add up: 3 + 0 + 7 = 10.
        QCOMPARE(sumRankCount({ summary(3, 2), summary(0, 5), summary(7, 0) }, &RankSummary::top10), 10);
        QCOMPARE(sumOptionalRankCount({ summary(0, 2), summary(0, 5) }, &RankSummary::top3Change), std::optional<qint64>(7));
        // One absent change makes the whole sum absent. Adding just the known 2 and 5 would pass
        // off 7 as the full total.
        QCOMPARE(sumOptionalRankCount({ summary(0, 2), summary(0, std::nullopt), summary(0, 5) }, &RankSummary::top3Change),
                 std::nullopt);
        // An empty list has no absent entry, so its sum is 0 and not absent.
        QCOMPARE(sumOptionalRankCount({}, &RankSummary::top3Change), std::optional<qint64>(0));

        const AppRankSummary a { QStringLiteral("a1"), summary(1, 1) };
        AppRankSummary b = a;
        QCOMPARE(a, b);
        // Changing one field of the nested summary must be enough to make two apps unequal.
        b.summary.latest = QStringLiteral("2026-03-01");
        QVERIFY(!(a == b));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_StoreTexts)
#include "tst_StoreTexts.moc"
