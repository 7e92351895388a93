/*
 * Pins the texts and choices behind a day's overview: the change against an earlier value, the
 * weekday, the day and arrival wording, the source line, the keys shown and the order of days. The
 * text tests are table driven: a slot ending in _data fills named columns, and its partner fetches
 * them by the same names and compares one row per run. The tests on keys and day order build their
 * glances inline. The default QLocale is the one piece of state shared across tests; the change
 * test sets it for each row and the final cleanup puts it back to C.
 */
#include "pages/shared/overview/DayGlance.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace velmora;
using overview::DayGlance;
using overview::ToneText;
using Key = DayGlance::Key;
using Tone = ToneText::Tone;
using OptDouble = std::optional<double>;
using OptTone = std::optional<ToneText>;

// Qt needs these declarations at global scope and ahead of the first addColumn or QFETCH with the
// type, since test data travels through the meta-type system.
Q_DECLARE_METATYPE(OptTone)
Q_DECLARE_METATYPE(OptDouble)
#include "support/OptionalInt64MetaType.h"

namespace {

// An empty `back` stays empty here, so the tests can tell a missing count from 0. The default date
// is a Monday.
DayGlance day(std::optional<qint64> back, const char *date = "2024-06-03")
{
    DayGlance glance;
    glance.back = back;
    glance.date = QString::fromLatin1(date);
    return glance;
}

// Decodes as Latin-1, so pass plain ASCII only; the arrow texts further down go through fromUtf8
// instead.
QStringList words(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list.append(QString::fromLatin1(t));
    return list;
}

} // namespace

// Qt Test finds the tests through the meta-object, so a function moved out of the private slots
// section would silently stop running.
class TestDayGlanceTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void change_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<OptDouble>("value");
        QTest::addColumn<OptDouble>("before");
        QTest::addColumn<OptTone>("change");
        const QString us = QStringLiteral("en_US");
        const QString de = QStringLiteral("de_DE");
        auto tone = [](const char *text, Tone t) { return OptTone(ToneText { QString::fromUtf8(text), t }); };
        // (110 - 100) / 100 gives 10%. The arrow carries the direction, so a fall is written
        // without a minus sign.
        QTest::newRow("up ten") << us << OptDouble(110) << OptDouble(100) << tone("▲ 10%", Tone::up);
        QTest::newRow("down five") << us << OptDouble(95) << OptDouble(100) << tone("▼ 5%", Tone::down);
        // A rise of 0.4% rounds to 0, which reads as "Same" in a neutral tone, not as an up arrow
        // with 0%.
        QTest::newRow("rounds to same") << us << OptDouble(100.4) << OptDouble(100) << tone("Same", Tone::neutral);
        QTest::newRow("half rounds up") << us << OptDouble(100.5) << OptDouble(100) << tone("▲ 1%", Tone::up);
        // -2.5% has to become 3, not 2: halves round by size, whichever way the value moved.
        QTest::newRow("half rounds away from zero") << us << OptDouble(97.5) << OptDouble(100) << tone("▼ 3%", Tone::down);
        // 1400 in German grouping would be 1.400; this row fails if the number is formatted
        // through the default locale with separators.
        QTest::newRow("no grouping in any locale") << de << OptDouble(1500) << OptDouble(100) << tone("▲ 1400%", Tone::up);
        // A base of zero has no percentage, so words take its place.
        QTest::newRow("up from zero") << us << OptDouble(3) << OptDouble(0) << tone("Up from 0", Tone::up);
        QTest::newRow("zero against zero") << us << OptDouble(0) << OptDouble(0) << tone("Same", Tone::neutral);
        // -4 is treated as 0, so this matches the zero against zero row and is not a rise.
        QTest::newRow("negative before counts as zero") << us << OptDouble(0) << OptDouble(-4) << tone("Same", Tone::neutral);
        QTest::newRow("no before") << us << OptDouble(3) << OptDouble() << OptTone();
        QTest::newRow("no value") << us << OptDouble() << OptDouble(3) << OptTone();
        // The ratio would be about 1e600, beyond the largest double (about 1.8e308), so no change
        // is given at all.
        QTest::newRow("too large for a percentage") << us << OptDouble(1e300) << OptDouble(1e-300) << OptTone();
        QTest::newRow("not a number") << us << OptDouble(std::numeric_limits<double>::quiet_NaN()) << OptDouble(1) << OptTone();
    }
    void change()
    {
        QFETCH(QString, locale);
        QFETCH(OptDouble, value);
        QFETCH(OptDouble, before);
        QFETCH(OptTone, change);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(overview::glanceChange(value, before), change);
    }

    void weekday_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("a Monday") << QStringLiteral("2024-06-03") << QStringLiteral("Mon");
        // The time is ignored: the day stays Monday even where 23:59 UTC is already Tuesday
        // locally.
        QTest::newRow("time after the day") << QStringLiteral("2024-06-03T23:59:00Z") << QStringLiteral("Mon");
        // February 2025 has 28 days, so day 30 lands on March 2, a Sunday.
        QTest::newRow("day past the month carries over") << QStringLiteral("2025-02-30") << QStringLiteral("Sun");
        // Month 13 of 2024 is January 2025, and the 1st was a Wednesday.
        QTest::newRow("month past the year carries over") << QStringLiteral("2024-13-01") << QStringLiteral("Wed");
        // Day 0 steps back to February 29, as 2024 is a leap year.
        QTest::newRow("day zero is the month's eve") << QStringLiteral("2024-03-00") << QStringLiteral("Thu");
        QTest::newRow("short text still read") << QStringLiteral("2024-6-3") << QStringLiteral("Mon");
        // The expected text is empty, the same as for unreadable input; QString compares null and
        // empty as equal, so rows may use either.
        QTest::newRow("far future") << QStringLiteral("99999999-1-1") << QStringLiteral("");
        QTest::newRow("year and month only") << QStringLiteral("2024-06") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letters") << QStringLiteral("yesterday") << QString();
        QTest::newRow("a leap day") << QStringLiteral("2000-02-29") << QStringLiteral("Tue");
        // One day before 1970-01-01 makes a negative day count, which would break a weekday taken
        // from a plain remainder.
        QTest::newRow("before the epoch") << QStringLiteral("1969-12-31") << QStringLiteral("Wed");
    }
    void weekday()
    {
        QFETCH(QString, day);
        QFETCH(QString, weekday);
        QCOMPARE(overview::glanceWeekday(day), weekday);
    }

    void labels_data()
    {
        QTest::addColumn<std::optional<qint64>>("back");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("arrivals"); // post views, impressions, downloads, earned
        QTest::newRow("today") << std::optional<qint64>(0) << QStringLiteral("Today")
                               << words({ "Tonight", "Tomorrow afternoon", "Tomorrow morning", "Tomorrow morning" });
        // A missing count gets yesterday's label and its own arrival times, unlike an explicit 0.
        QTest::newRow("no back is yesterday") << std::optional<qint64>() << QStringLiteral("Yesterday")
                                              << words({ "Tonight", "This afternoon", "By morning", "By morning" });
        QTest::newRow("two days") << std::optional<qint64>(2) << QStringLiteral("Day before yesterday")
                                  << words({ "Running late", "Running late", "Running late", "Running late" });
        QTest::newRow("five days") << std::optional<qint64>(5) << QStringLiteral("5 days ago")
                                   << words({ "Running late", "Running late", "Running late", "Running late" });
        // Negative counts get no wording of their own: they take the "days ago" label and the late
        // text.
        QTest::newRow("negative") << std::optional<qint64>(-1) << QStringLiteral("-1 days ago")
                                  << words({ "Running late", "Running late", "Running late", "Running late" });
    }
    void labels()
    {
        QFETCH(std::optional<qint64>, back);
        QFETCH(QString, label);
        QFETCH(QStringList, arrivals);
        const DayGlance glance = day(back);
        QCOMPARE(glance.dayLabel(), label);
        // Keep this order in step with the arrivals column, as the lists are compared position by
        // position.
        const QStringList got { glance.arrivalText(Key::postViews), glance.arrivalText(Key::impressions),
                                glance.arrivalText(Key::downloads), glance.arrivalText(Key::earned) };
        QCOMPARE(got, arrivals);
        // Page views share the arrival text of impressions, which sits at index 1.
        QCOMPARE(glance.arrivalText(Key::pageViews), arrivals.at(1));
    }

    void sources_data()
    {
        // The key travels as an int, so the enum needs no meta-type declaration; the test casts it
        // back.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("source");
        QTest::newRow("downloads early") << int(Key::downloads) << QStringLiteral("early")
                                         << QStringLiteral("App Analytics for now; the Sales report replaces it");
        QTest::newRow("downloads settled") << int(Key::downloads) << QStringLiteral("final") << QStringLiteral("Sales report, final");
        QTest::newRow("downloads pending") << int(Key::downloads) << QStringLiteral("pending")
                                           << QStringLiteral("Sales report, usually in by morning");
        // Earned has no early wording: the same state that marks downloads as provisional reads as
        // final here.
        QTest::newRow("earned early is final") << int(Key::earned) << QStringLiteral("early") << QStringLiteral("Sales report, final");
        QTest::newRow("post views pending") << int(Key::postViews) << QStringLiteral("pending")
                                            << QStringLiteral("Counted tonight, around 10 PM");
        QTest::newRow("post views early") << int(Key::postViews) << QStringLiteral("early")
                                          << QStringLiteral("Your posts' views, counted each night");
        QTest::newRow("page views pending") << int(Key::pageViews) << QStringLiteral("pending")
                                            << QStringLiteral("App Analytics, usually in by early afternoon");
        QTest::newRow("impressions early") << int(Key::impressions) << QStringLiteral("early")
                                           << QStringLiteral("App Analytics, can still change for 2 days");
        // States match by exact case, so "Pending" is not "pending" and falls through to the
        // settled text.
        QTest::newRow("state in capitals is settled") << int(Key::earned) << QStringLiteral("Pending") << QStringLiteral("Sales report, final");
    }
    void sources()
    {
        QFETCH(int, key);
        QFETCH(QString, state);
        QFETCH(QString, source);
        DayGlance::Metric metric;
        metric.state = state;
        QCOMPARE(metric.sourceText(Key(key)), source);
    }

    void shownKeys()
    {
        DayGlance glance = day(1);
        QCOMPARE(glance.shownKeys().size(), qsizetype(5));
        // A "none" state does not hide earned: the count below stays at five, and the last check
        // still lists it.
        glance.metrics.earned.state = QStringLiteral("none");
        DayGlance::AppDay app;
        app.metrics.postViews.state = QStringLiteral("none");
        glance.apps = QList<DayGlance::AppDay> { app };
        QCOMPARE(glance.shownKeys().size(), qsizetype(5)); // only the total's post views count
        glance.metrics.postViews.state = QStringLiteral("none");
        QCOMPARE(glance.shownKeys(), (QList<Key> { Key::impressions, Key::pageViews, Key::downloads, Key::earned }));
    }

    void days()
    {
        auto backs = [](const QList<DayGlance> &list) {
            QList<std::optional<qint64>> out;
            for (const auto &g : list)
                out.append(g.back);
            return out;
        };
        using B = std::optional<qint64>;
        // The largest count comes first and a missing one sorts as 1, giving 2, missing, 0. The
        // second argument, day(7), is left out because the list has days.
        const QList<DayGlance> three { day(0), day(std::nullopt), day(2) };
        QCOMPARE(backs(overview::glanceDays(three, day(7))), (QList<B> { 2, std::nullopt, 0 }));
        // Equal days back keep the service's order.
        const QList<DayGlance> ties { day(1, "2024-06-01"), day(std::nullopt, "2024-06-02"), day(3) };
        // day(3) moves to the front, leaving the explicit 1 and the missing count tied at
        // positions 1 and 2, so the sort must be stable.
        const auto sorted = overview::glanceDays(ties, std::nullopt);
        QCOMPARE(sorted.at(1).date, QStringLiteral("2024-06-01"));
        QCOMPARE(sorted.at(2).date, QStringLiteral("2024-06-02"));
        // The single day is used when the list is empty or missing; with neither, the result is an
        // empty list.
        QCOMPARE(backs(overview::glanceDays(QList<DayGlance>(), day(7))), (QList<B> { 7 }));
        QCOMPARE(backs(overview::glanceDays(std::nullopt, day(7))), (QList<B> { 7 }));
        QVERIFY(overview::glanceDays(std::nullopt, std::nullopt).isEmpty());
    }
};

// The moc include after this line supplies the meta-object code for a Q_OBJECT class defined in a
// .cpp file; without it the program does not link.
VELMORA_TEST_GUILESS_MAIN(TestDayGlanceTexts)
#include "tst_DayGlanceTexts.moc"
