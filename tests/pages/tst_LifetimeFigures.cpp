/*
 * Checks the functions that turn lifetime records into numbers, sentences and tile models. Small
 * builders make the records directly as C++ values, and the tests pass them, alone or wrapped in
 * entries, to one function at a time. The series maths comes first (days live, merging, pace,
 * durations), and later tests meet the same results again inside finished texts, so a change in
 * pace or averaging can also fail the tile tests. Expected texts are US English, which depends on
 * the default locale set before each test. Many rows sit exactly on a boundary or past the 64-bit
 * range.
 */
#include "pages/shared/overview/LifetimeFigures.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "store/TextFormats.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::overview;

using Running = QList<AppLifetime::RunningDay>;
// Lets a QTest column carry a whole running series. The macro specialises a Qt template, so it
// stands at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Running)
#include "support/OptionalInt64MetaType.h"

namespace {

// Used to push sums and differences over the edge of 64 bits. The range is lopsided: kMin + 1
// equals -kMax, while the magnitude of kMin itself does not fit.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Downloads and proceeds are running totals up to that date, while the last argument is what the
// day itself added.
AppLifetime::RunningDay runningDay(const char *date, qint64 downloads, double proceeds = 0, qint64 day = 0)
{
    return {QString::fromLatin1(date), downloads, proceeds, day};
}

// `days` consecutive days from 2024-01-01 whose running downloads grow by one a day (from 1) and
// running proceeds by `perDay` dollars.
Running growing(int days, double perDay = 1)
{
    Running series;
    const QDate first(2024, 1, 1);
    for (int i = 0; i < days; ++i)
        series.append({first.addDays(i).toString(Qt::ISODate), i + 1, perDay * (i + 1), 1});
    return series;
}

// Launched and latest default to the same date, which counts as one day live. Ratings, running
// days, releases and milestones are left for the test to fill in.
AppLifetime lifetime(qint64 downloads = 0, const char *launched = "2024-01-01", const char *latest = "2024-01-01")
{
    AppLifetime out;
    out.appId = QStringLiteral("a");
    out.launched = QString::fromLatin1(launched);
    out.latest = QString::fromLatin1(latest);
    out.totals.downloads = downloads;
    return out;
}

// Passing std::nullopt as the record makes an app that has no lifetime data, which the list
// functions have to skip.
LifetimeEntry entry(const char *id, const char *name, std::optional<AppLifetime> record)
{
    LifetimeEntry out;
    out.app.id = QString::fromLatin1(id);
    out.app.name = QString::fromUtf8(name);
    out.lifetime = std::move(record);
    return out;
}

// Home and series stay unset; tests that need them assign them afterwards.
AppLifetime::Ratings ratings(qint64 count, std::optional<double> average, qint64 countries = 0)
{
    AppLifetime::Ratings out;
    out.count = count;
    out.average = average;
    out.countries = countries;
    return out;
}

// The parameters run key, date, label, but the struct is filled as key, label, date. Both are
// strings, so swapping them would still compile.
AppLifetime::Milestone milestone(const char *key, const char *date, const char *label = "L",
                                 std::optional<QString> detail = std::nullopt)
{
    return {QString::fromLatin1(key), QString::fromLatin1(label), QString::fromLatin1(date), std::move(detail), std::nullopt};
}

// Writes each day as "date downloads proceeds day", for example "2024-01-03 18 8.5 5". Plain %1
// markers ignore the default locale, so large numbers appear without thousands separators, and an
// empty series gives an empty string.
QString runningText(const Running &series)
{
    QStringList out;
    for (const auto &day : series)
        out.append(QStringLiteral("%1 %2 %3 %4").arg(day.date).arg(day.downloads).arg(day.proceeds).arg(day.day));
    return out.join(QStringLiteral("; "));
}

} // namespace

class tst_LifetimeFigures : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each data row. The formatted texts need it for their commas, dollar
    // signs and month names; cleanupTestCase puts the C locale back once at the end.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void daysLive_data()
    {
        QTest::addColumn<QString>("launched");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<qint64>("days");
        // Both ends count, so January 1 to January 31 is 31 days, not 30.
        QTest::newRow("a month") << QStringLiteral("2024-01-01") << QStringLiteral("2024-01-31") << qint64(31);
        QTest::newRow("same day") << QStringLiteral("2024-01-01") << QStringLiteral("2024-01-01") << qint64(1);
        QTest::newRow("the day after") << QStringLiteral("2024-01-01") << QStringLiteral("2024-01-02") << qint64(2);
        // The time of day plays no part: these moments are two hours apart but fall on two dates,
        // which makes 2 days.
        QTest::newRow("with a time") << QStringLiteral("2024-01-01T23:00") << QStringLiteral("2024-01-02T01:00") << qint64(2);
        // A date that is not in full yyyy-mm-dd form, or names a day that does not exist, gives 0
        // rather than a guess.
        QTest::newRow("latest too short") << QStringLiteral("2024-01-01") << QStringLiteral("2024-1-5") << qint64(0);
        QTest::newRow("no such day") << QStringLiteral("2024-02-30") << QStringLiteral("2024-03-01") << qint64(0);
        QTest::newRow("a long life") << QStringLiteral("0001-01-01") << QStringLiteral("9999-12-31") << qint64(3652059);
    }
    void daysLive()
    {
        QFETCH(QString, launched);
        QFETCH(QString, latest);
        QFETCH(qint64, days);
        AppLifetime record = lifetime();
        record.launched = launched;
        record.latest = latest;
        // The qualifier is needed because the test slot has the same name and would hide the
        // function here.
        QCOMPARE(overview::daysLive(record), days);
    }

    void dollars()
    {
        QCOMPARE(formatUSD(1234.5), QStringLiteral("$1,234.50"));
        QCOMPARE(formatUSD(0), QStringLiteral("$0.00"));
        QCOMPARE(formatUSD(-12.5), QStringLiteral("-$12.50")); // a minus, not accounting brackets
        // A value that is not finite is shown as a dash instead of as a number.
        QCOMPARE(formatUSD(std::numeric_limits<double>::infinity()), QStringLiteral("–"));
    }

    void merge_data()
    {
        QTest::addColumn<QList<Running>>("series");
        QTest::addColumn<QString>("merged");
        const Running a{runningDay("2024-01-01", 10, 5.0, 10), runningDay("2024-01-03", 15, 7.5, 5)};
        const Running b{runningDay("2024-01-02", 3, 1.0, 3)};
        // On January 2 the first app has no entry, so its totals of 10 and 5 are carried forward
        // and added to 3 and 1, giving 13 and 6. Its own day figure is not carried, so that day
        // shows just 3. On January 3 the second app is carried instead: 15 + 3 = 18 and 7.5 + 1 =
        // 8.5.
        QTest::newRow("two apps, carried forward")
            << QList<Running>{a, b}
            << QStringLiteral("2024-01-01 10 5 10; 2024-01-02 13 6 3; 2024-01-03 18 8.5 5");
        // A single series comes back untouched, so the gap on January 2 remains.
        QTest::newRow("one series as it is") << QList<Running>{a} << QStringLiteral("2024-01-01 10 5 10; 2024-01-03 15 7.5 5");
        // With a second series, even an empty one, the days are walked one by one. January 2 now
        // appears with the carried totals and a day figure of 0.
        QTest::newRow("an empty series adds zeros")
            << QList<Running>{Running{}, a} << QStringLiteral("2024-01-01 10 5 10; 2024-01-02 10 5 0; 2024-01-03 15 7.5 5");
        QTest::newRow("no series") << QList<Running>{} << QString();
        QTest::newRow("every series empty") << QList<Running>{Running{}, Running{}} << QString();
        // An unreadable first date leaves no day to start from, so the result is empty although
        // the other series is good.
        QTest::newRow("first day not a day") << QList<Running>{Running{runningDay("2024-1-1", 1)}, b} << QString();
        // The entry dated with a trailing T00 matches no calendar day, so its 9 is not used. The
        // app stays at 1, and 1 + 3 gives 4 on January 2.
        QTest::newRow("odd dates never match")
            << QList<Running>{Running{runningDay("2024-01-01", 1), runningDay("2024-01-02T00", 9)}, b}
            << QStringLiteral("2024-01-01 1 0 0; 2024-01-02 4 1 3");
        // The second series adds nothing but is needed, since a lone series would be returned with
        // both of its entries.
        QTest::newRow("a later entry of one date wins")
            << QList<Running>{Running{runningDay("2024-01-01", 1), runningDay("2024-01-01", 2)}, Running{runningDay("2024-01-01", 0)}}
            << QStringLiteral("2024-01-01 2 0 0");
        // Adding 5 to the largest value stays at that value instead of wrapping round to a
        // negative one. This holds for the running total and the day figure alike.
        QTest::newRow("downloads saturate")
            << QList<Running>{Running{runningDay("2024-01-01", kMax, 0, kMax)}, Running{runningDay("2024-01-01", 5, 0, 5)}}
            << QStringLiteral("2024-01-01 %1 0 %1").arg(kMax);
    }
    void merge()
    {
        QFETCH(QList<Running>, series);
        QFETCH(QString, merged);
        QCOMPARE(runningText(mergeRunningDays(series)), merged);
    }

    // A first day far back (0001-01-01) walks at most 30 years, and the app carries its totals in.
    void mergeWalksAtMostThirtyYears()
    {
        const Running a{runningDay("0001-01-01", 5, 2.0, 5), runningDay("2024-01-01", 10, 3.0, 5)};
        const Running b{runningDay("2024-01-02", 3, 1.0, 3)};
        const Running merged = mergeRunningDays({a, b});
        // The window is counted back from the last date of either series, January 2, 2024, and
        // includes both ends, hence the + 1.
        QCOMPARE(merged.size(), QDate(1994, 1, 2).daysTo(QDate(2024, 1, 2)) + 1);
        // The entry from the year 1 lies before the window, but its totals of 5 and 2 are already
        // in the first day shown. The day figure is 0 because nothing was added on that date.
        QCOMPARE(runningText({merged.first()}), QStringLiteral("1994-01-02 5 2 0"));
        QCOMPARE(runningText({merged.last()}), QStringLiteral("2024-01-02 13 4 3"));
    }

    void dayBefore_data()
    {
        QTest::addColumn<Running>("series");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("found"); // empty: none
        // Thirty days end on January 30, and 30 days before that is December 31, which is outside
        // the series. One more day brings January 1 into reach.
        QTest::newRow("30 days hold no day 30 back") << growing(30) << qint64(30) << QString();
        QTest::newRow("31 days: the first") << growing(31) << qint64(30) << QStringLiteral("2024-01-01");
        QTest::newRow("empty") << Running{} << qint64(30) << QString();
        Running odd = growing(31);
        // Counting starts from the last day, so without a readable date there the result is empty.
        odd.last().date = QStringLiteral("later");
        QTest::newRow("last day unreadable") << odd << qint64(30) << QString();
        // The series ends on January 31, and 29 days back is January 2. That day is found although
        // the entry before it has no readable date.
        Running gap = growing(31);
        gap[0].date = QStringLiteral("bad");
        QTest::newRow("an unreadable day counts as late") << gap << qint64(29) << QStringLiteral("2024-01-02");
    }
    void dayBefore()
    {
        QFETCH(Running, series);
        QFETCH(qint64, days);
        QFETCH(QString, found);
        const auto got = runningDayBefore(series, days);
        QCOMPARE(got ? got->date : QString(), found);
    }

    void pace_data()
    {
        QTest::addColumn<Running>("series");
        QTest::addColumn<bool>("present");
        QTest::addColumn<std::optional<qint64>>("downloads");
        QTest::addColumn<std::optional<qint64>>("downloadsChange");
        QTest::addColumn<std::optional<qint64>>("proceedsChange");
        const std::optional<qint64> none;
        QTest::newRow("30 days") << growing(30) << false << none << none << none;
        // The last 30 days gained 60 - 30 = 30 downloads. Comparing them with the 30 days before
        // needs an entry 60 days back, which a series of 60 does not reach, so both changes are
        // empty.
        QTest::newRow("60 days: no change") << growing(60) << true << std::optional<qint64>(30) << none << none;
        // The 61st day makes the comparison possible: 61 - 31 = 30 against 31 - 1 = 30, a change
        // of 0 percent.
        QTest::newRow("61 days: steady") << growing(61) << true << std::optional<qint64>(30) << std::optional<qint64>(0)
                                         << std::optional<qint64>(0);
        // At 0.5 / 30 dollars a day the earlier 30 days earned 50 cents, which is still too little
        // for a percentage. Downloads are judged separately and keep theirs.
        QTest::newRow("previous proceeds exactly 50 cents") << growing(61, 0.5 / 30) << true << std::optional<qint64>(30)
                                                            << std::optional<qint64>(0) << none;
        Running doubled = growing(61);
        // Growth becomes two a day after index 30, which holds 31. The last value is 31 + 2 * 30 =
        // 91, so the recent gain is 60 against an earlier 30, a change of 100 percent.
        for (int i = 31; i < 61; ++i)
            doubled[i].downloads = 31 + 2 * (i - 30);
        QTest::newRow("doubled") << doubled << true << std::optional<qint64>(60) << std::optional<qint64>(100)
                                 << std::optional<qint64>(0);
        Running overflow = growing(61);
        overflow.last().downloads = kMax;
        // Index 30 is the day 30 before the last one. Subtracting -5 from the largest value does
        // not fit in 64 bits, so downloads and their change are empty, while the untouched
        // proceeds still compare as 0.
        overflow[30].downloads = -5;
        QTest::newRow("a difference past 64 bits") << overflow << true << none << none << std::optional<qint64>(0);
    }
    void pace()
    {
        QFETCH(Running, series);
        QFETCH(bool, present);
        QFETCH(std::optional<qint64>, downloads);
        QFETCH(std::optional<qint64>, downloadsChange);
        QFETCH(std::optional<qint64>, proceedsChange);
        const auto got = recentPace(series);
        QCOMPARE(got.has_value(), present);
        if (!got)
            return;
        QCOMPARE(got->downloads, downloads);
        QCOMPARE(got->downloadsChange, downloadsChange);
        QCOMPARE(got->proceedsChange, proceedsChange);
    }

    void releasePositions()
    {
        const QList<QString> days{QStringLiteral("2024-01-01"), QStringLiteral("2024-01-02"), QStringLiteral("2024-01-03")};
        const QList<AppLifetime::Release> releases{{QStringLiteral("2024-01-03"), QStringLiteral("2")},
                                                   {QStringLiteral("2024-01-01"), QStringLiteral("1")},
                                                   {QStringLiteral("2024-01-03"), QStringLiteral("3")},
                                                   {QStringLiteral("2023-12-31"), QStringLiteral("0")}};
        // The result is ascending although the releases are not, two releases on January 3 give
        // one position, and a release from before the first day is left out.
        QCOMPARE(releaseDayIndices(days, releases), (QList<int>{0, 2}));
        QCOMPARE(releaseDayIndices({}, releases), QList<int>{});
    }

    void overallRatings()
    {
        AppLifetime first = lifetime();
        first.ratings = ratings(10, 4.0);
        AppLifetime second = lifetime();
        second.ratings = ratings(30, 5.0);
        AppLifetime third = lifetime();
        third.ratings = ratings(5, std::nullopt);
        // The average is weighted by count: (10 * 4 + 30 * 5) / 40 = 4.75. The third record has no
        // average, so its 5 ratings add to the total of 45 but not to the divisor, and a record
        // without ratings adds nothing.
        const RatingsOverall got = ratingsOverall({first, second, third, lifetime()});
        QCOMPARE(got.count, qint64(45));
        QCOMPARE(got.average, std::optional(4.75));
        QCOMPARE(ratingsOverall({}).count, qint64(0));
        QVERIFY(!ratingsOverall({third}).average);
    }

    void roughDuration_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("words");
        QTest::newRow("negative") << -3.0 << QStringLiteral("about a day");
        QTest::newRow("1.49") << 1.49 << QStringLiteral("about a day");
        QTest::newRow("1.5") << 1.5 << QStringLiteral("about 2 days");
        // The unit is chosen before rounding: 13.5 is still below 14, so it rounds to 14 days,
        // while 14 itself is told as 2 weeks.
        QTest::newRow("13.5") << 13.5 << QStringLiteral("about 14 days");
        QTest::newRow("14") << 14.0 << QStringLiteral("about 2 weeks");
        // 59.9 / 7 is about 8.6, which rounds up to 9 weeks; months begin at 60 days.
        QTest::newRow("59.9") << 59.9 << QStringLiteral("about 9 weeks");
        QTest::newRow("60") << 60.0 << QStringLiteral("about 2 months");
        QTest::newRow("729") << 729.0 << QStringLiteral("about 24 months");
        // From 730 days the wording is fixed, so even an enormous value needs no conversion to an
        // integer.
        QTest::newRow("730") << 730.0 << QStringLiteral("over 2 years");
        QTest::newRow("1e300") << 1e300 << QStringLiteral("over 2 years");
    }
    void roughDuration()
    {
        QFETCH(double, days);
        QFETCH(QString, words);
        QCOMPARE(roughDurationText(days), words);
    }

    void nextMilestone_data()
    {
        QTest::addColumn<qint64>("downloads");
        QTest::addColumn<Running>("running");
        QTest::addColumn<QString>("label"); // empty: none
        QTest::addColumn<QString>("detail");
        QTest::newRow("99") << qint64(99) << Running{} << QStringLiteral("100 downloads") << QStringLiteral("1 to go");
        // A step that has been reached exactly is done, so the text moves on to the next one.
        QTest::newRow("exactly 100") << qint64(100) << Running{} << QStringLiteral("500 downloads") << QStringLiteral("400 to go");
        // No step follows a million, so there is nothing to show.
        QTest::newRow("a million") << qint64(1000000) << Running{} << QString() << QString();
        // The running total is 5 at both ends, so the pace is zero. The remainder is shown without
        // a duration, which would otherwise need a division by zero.
        QTest::newRow("no downloads this month") << qint64(99) << Running{runningDay("2024-01-01", 5), runningDay("2024-02-01", 5)}
                                                 << QStringLiteral("100 downloads") << QStringLiteral("1 to go");
        // The last 30 days brought 1680 - 480 = 1200 downloads, or 40 a day. The missing 820 take
        // 20.5 days, which rounds to 3 weeks.
        QTest::newRow("at the pace") << qint64(1680) << Running{runningDay("2024-01-01", 480), runningDay("2024-01-31", 1680)}
                                     << QStringLiteral("2,500 downloads") << QStringLiteral("820 to go, about 3 weeks at this month's pace");
        // The distance from the smallest value to the first step does not fit in 64 bits, so no
        // milestone is given.
        QTest::newRow("remainder past 64 bits") << kMin << Running{} << QString() << QString();
    }
    void nextMilestone()
    {
        QFETCH(qint64, downloads);
        QFETCH(Running, running);
        QFETCH(QString, label);
        QFETCH(QString, detail);
        AppLifetime record = lifetime(downloads);
        record.running = running;
        const auto got = nextMilestoneText(record);
        QCOMPARE(got ? got->first : QString(), label);
        QCOMPARE(got ? got->second : QString(), detail);
        const auto card = nextMilestoneCardText(record);
        // The card shows the same detail with shorter wording at the end, so its expected text is
        // derived from the same column.
        QCOMPARE(card ? card->second : QString(), QString(detail).replace(QStringLiteral("this month's pace"), QStringLiteral("this pace")));
    }

    void longestLive()
    {
        const auto three = entry("a", "A", lifetime(0, "2024-01-01", "2024-01-03"));
        // From January 1, 2023 there are 365 days in that year and 47 up to February 16, 2024, 412
        // in total with both ends counted.
        const auto long_ = entry("b", "B", lifetime(0, "2023-01-01", "2024-02-16"));
        QCOMPARE(longestLiveText({three, long_, entry("c", "C", std::nullopt)}), QStringLiteral("412 days since the first launch"));
        QCOMPARE(longestLiveText({}), QStringLiteral("Since launch"));
        // Unreadable dates count as 0 days, which falls back to the same text as having no apps.
        QCOMPARE(longestLiveText({entry("d", "D", lifetime(0, "x", "y"))}), QStringLiteral("Since launch"));
    }

    void growthAnswers_data()
    {
        QTest::addColumn<QList<LifetimeEntry>>("entries");
        QTest::addColumn<QString>("answer");
        AppLifetime big = lifetime(12345, "2023-01-01", "2024-02-16");
        big.totals.proceeds = 10;
        AppLifetime rich = lifetime(10);
        rich.totals.proceeds = 99;
        QTest::newRow("none") << QList<LifetimeEntry>{entry("x", "X", std::nullopt)} << QString();
        // With a single app the answer gives its figures and no name.
        QTest::newRow("one app") << QList<LifetimeEntry>{entry("a", "Tally: Budget", big)} << QStringLiteral("12,345 downloads in 412 days.");
        QTest::newRow("one app, nothing known") << QList<LifetimeEntry>{entry("a", "A", lifetime(0, "x", "y"))}
                                                << QStringLiteral("0 downloads in 0 days.");
        // Downloads and earnings are led by different apps here: 12,345 against 10 downloads, and
        // 10 against 99 dollars. Names are shortened to the part after the colon.
        QTest::newRow("two leaders") << QList<LifetimeEntry>{entry("a", "Tally: Budget", big), entry("b", "Pace", rich)}
                                     << QStringLiteral("Budget has the most downloads. Pace earns the most.");
        QTest::newRow("one leader") << QList<LifetimeEntry>{entry("a", "Tally", big), entry("b", "Pace", lifetime(1))}
                                    << QStringLiteral("Tally leads in downloads and earnings.");
        QTest::newRow("a tie goes to the first") << QList<LifetimeEntry>{entry("a", "First", lifetime(5)), entry("b", "Second", lifetime(5))}
                                                 << QStringLiteral("First leads in downloads and earnings.");
        // Two different apps lead, but both shorten to "Tally". The answer goes by the shown name,
        // so it reads as one leader.
        QTest::newRow("shared short names") << QList<LifetimeEntry>{entry("a", "One: Tally", big), entry("b", "Two: Tally", rich)}
                                            << QStringLiteral("Tally leads in downloads and earnings.");
    }
    void growthAnswers()
    {
        QFETCH(QList<LifetimeEntry>, entries);
        QFETCH(QString, answer);
        QCOMPARE(growthAnswer(entries), answer);
    }

    void growthInfoParagraphs()
    {
        const QString first = QStringLiteral("Running totals from launch day to the latest day Apple has reported, one point per day.");
        const QString last = QStringLiteral("Earned is what Apple pays you; paid is what customers paid before Apple's cut.");
        // A record with neither ratings nor top 10 days adds no paragraph of its own, so just the
        // opening and closing ones remain.
        QCOMPARE(growthInfo({entry("a", "A", lifetime())}), first + QStringLiteral("\n\n") + last);

        // Both parts are present here, so they are joined by a semicolon. The home code is shown
        // in capitals, and each "since" date comes from the first entry of its list.
        AppLifetime tally = lifetime();
        tally.ratings = ratings(3, 4.0, 12);
        tally.ratings->home = QStringLiteral("us");
        tally.ratings->series = {{QStringLiteral("2024-03-05"), 1}};
        tally.top10 = {{QStringLiteral("2024-04-01"), 2}};
        // Without a home store the country count is left out too, and the wording is just "ratings
        // since". The month has one digit, so the date cannot be read and becomes a dash.
        AppLifetime pace = lifetime();
        pace.ratings = ratings(3, 4.0, 1);
        pace.ratings->series = {{QStringLiteral("2024-1-5"), 1}};
        // Covers the singular "1 country" and a paragraph that has ratings but no top 10 part.
        AppLifetime one = lifetime();
        one.ratings = ratings(3, 4.0, 1);
        one.ratings->home = QStringLiteral("de");
        one.ratings->series = {{QStringLiteral("2024-03-05"), 1}};
        QCOMPARE(growthInfo({entry("a", "Studio: Tally", tally), entry("b", "Pace", pace), entry("c", "One", one)}),
                 first + QStringLiteral("\n\nTally: ratings count 12 countries, the line is the US store since Mar 5, 2024; "
                                        "top 10 counts since Apr 1, 2024, when rank tracking began.\n\n"
                                        "Pace: ratings since –.\n\n"
                                        "One: ratings count 1 country, the line is the DE store since Mar 5, 2024.\n\n")
                     + last);
    }

    void top10Changes_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("styled");
        QTest::addColumn<bool>("rise");
        QTest::addColumn<QString>("plain"); // empty: none
        // One day has nothing to be compared with, so there is no text at all, not even "same".
        QTest::newRow("one day") << qint64(4) << qint64(4) << 1 << QString() << false << QString();
        QTest::newRow("same") << qint64(4) << qint64(4) << 5 << QString() << false << QStringLiteral("same since Mar 5");
        // The coloured part holds the arrow and the size of the change, 4 - 1 = 3. The plain part
        // begins with a space because it follows directly after it.
        QTest::newRow("fell") << qint64(4) << qint64(1) << 5 << QStringLiteral("↓3") << false << QStringLiteral(" since Mar 5");
        QTest::newRow("rose") << qint64(1) << qint64(4) << 2 << QStringLiteral("↑3") << true << QStringLiteral(" since Mar 5");
        // The rise from the smallest value to 1 does not fit in 64 bits, so no change is given.
        QTest::newRow("past 64 bits") << kMin << qint64(1) << 2 << QString() << false << QString();
        // The fall is exactly -kMax, the largest one whose size can still be written as a positive
        // number.
        QTest::newRow("down to the least") << qint64(0) << kMin + 1 << 2 << QStringLiteral("↓%1").arg(kMax) << false
                                           << QStringLiteral(" since Mar 5");
    }
    void top10Changes()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(int, days);
        QFETCH(QString, styled);
        QFETCH(bool, rise);
        QFETCH(QString, plain);
        const auto got = top10ChangeText(AppLifetime::DayCount{QStringLiteral("2024-03-05"), first},
                                         AppLifetime::DayCount{QStringLiteral("2024-04-05"), last}, days);
        QCOMPARE(got ? got->plain : QString(), plain);
        // A missing change was already covered by the empty plain text, so its row's other two
        // columns are not read.
        if (got) {
            QCOMPARE(got->styled, styled);
            QCOMPARE(got->rise, rise);
        }
    }

    void latestMilestone_data()
    {
        QTest::addColumn<QList<LifetimeEntry>>("entries");
        QTest::addColumn<QString>("sentence");
        // The one name serves as both id and name of the app.
        auto with = [](const char *name, QList<AppLifetime::Milestone> milestones) {
            AppLifetime record = lifetime();
            record.milestones = std::move(milestones);
            return entry(name, name, record);
        };
        QTest::newRow("nothing yet") << QList<LifetimeEntry>{with("A", {}), entry("b", "B", std::nullopt)}
                                     << QStringLiteral("Nothing yet. Launch day is the first.");
        // Both apps have a milestone on March 5, and the earlier app in the list wins. Within that
        // app the newer of its two milestones is taken.
        QTest::newRow("the newest, first app on a tie")
            << QList<LifetimeEntry>{with("Tally: Habit Log", {milestone("launch", "2024-01-01"), milestone("first-money", "2024-03-05")}),
                                    with("Pace", {milestone("launch", "2024-03-05")})}
            << QStringLiteral("Habit Log earned its first money on Mar 5, 2024.");
        QTest::newRow("downloads") << QList<LifetimeEntry>{with("A", {milestone("downloads", "2024-03-05", "1,000 downloads")})}
                                   << QStringLiteral("A passed 1,000 downloads on Mar 5, 2024.");
        // A detail follows after a colon; the next row shows that the sentence simply ends at the
        // date without one.
        QTest::newRow("best day with detail")
            << QList<LifetimeEntry>{with("A", {milestone("best-day", "2024-03-05", "L", QStringLiteral("412 downloads"))})}
            << QStringLiteral("A had its best day on Mar 5, 2024: 412 downloads.");
        QTest::newRow("best day alone") << QList<LifetimeEntry>{with("A", {milestone("best-day", "2024-03-05")})}
                                        << QStringLiteral("A had its best day on Mar 5, 2024.");
        QTest::newRow("first #1") << QList<LifetimeEntry>{with("A", {milestone("first-1", "2024-03-05")})}
                                  << QStringLiteral("A first reached #1 on Mar 5, 2024.");
        QTest::newRow("launch") << QList<LifetimeEntry>{with("A", {milestone("launch", "2024-03-05")})}
                                << QStringLiteral("A launched on Mar 5, 2024.");
        // A key without a sentence of its own falls back to app, label and date.
        QTest::newRow("ranks start is generic") << QList<LifetimeEntry>{with("A", {milestone("ranks-start", "2024-03-05", "Ranks on")})}
                                                << QStringLiteral("A: Ranks on, Mar 5, 2024.");
        // The capital letter makes this a different key from "launch", so the general form is
        // used, with a dash for the date that cannot be read.
        QTest::newRow("an unreadable day") << QList<LifetimeEntry>{with("A", {milestone("Launch", "2024-3-5", "Up")})}
                                           << QStringLiteral("A: Up, –.");
    }
    void latestMilestone()
    {
        QFETCH(QList<LifetimeEntry>, entries);
        QFETCH(QString, sentence);
        QCOMPARE(latestMilestoneText(entries), sentence);
    }

    void milestoneLooks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("yellow");
        QTest::addColumn<QString>("cardSymbol");
        QTest::addColumn<quint32>("cardColour"); // light value
        QTest::newRow("launch") << QStringLiteral("launch") << QStringLiteral("flag.fill") << false << QStringLiteral("flag.fill") << 0x2F6FE4u;
        QTest::newRow("downloads") << QStringLiteral("downloads") << QStringLiteral("arrow.down") << false
                                   << QStringLiteral("arrow.down.circle") << 0xD63B72u;
        QTest::newRow("best day") << QStringLiteral("best-day") << QStringLiteral("star.fill") << false << QStringLiteral("star.fill") << 0xD63B72u;
        QTest::newRow("first money") << QStringLiteral("first-money") << QStringLiteral("dollarsign") << false
                                     << QStringLiteral("dollarsign.circle") << 0xB98900u;
        QTest::newRow("ranks start") << QStringLiteral("ranks-start") << QStringLiteral("list.number") << false
                                     << QStringLiteral("list.number") << RDColor::accent.light;
        QTest::newRow("first top 10") << QStringLiteral("first-top10") << QStringLiteral("circle.fill") << false
                                      << QStringLiteral("list.number") << RDColor::accent.light;
        QTest::newRow("first #1") << QStringLiteral("first-1") << QStringLiteral("trophy.fill") << true << QStringLiteral("trophy.fill")
                                  << RDColor::accent.light;
        // The two lookups have different fallbacks: an unknown key gets a plain circle as its dot,
        // but on the card it looks just like a launch.
        QTest::newRow("keys are exact") << QStringLiteral("Launch") << QStringLiteral("circle.fill") << false << QStringLiteral("flag.fill")
                                        << 0x2F6FE4u;
    }
    void milestoneLooks()
    {
        QFETCH(QString, key);
        QFETCH(QString, symbol);
        QFETCH(bool, yellow);
        QFETCH(QString, cardSymbol);
        QFETCH(quint32, cardColour);
        QCOMPARE(milestoneSymbol(key), symbol);
        QCOMPARE(milestoneDotIsYellow(key), yellow);
        const StepIconStyle icon = milestoneIcon(key, 22);
        QCOMPARE(icon.symbol, cardSymbol);
        QCOMPARE(icon.colour.light, cardColour);
    }

    void yearGroups()
    {
        const auto groups = milestonesByYear({milestone("a", "2024-05-01"), milestone("b", "2023-11-02"), milestone("c", "2024-01-15"),
                                              milestone("d", "2024-01-15"), milestone("e", "99")});
        // The year is the first four characters of the date, compared as text. A shorter date is
        // used whole, which is why "99" comes after "2024".
        QCOMPARE(groups.keys(), (QStringList{QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("99")}));
        QStringList order;
        for (const auto &one : groups.value(QStringLiteral("2024")))
            order.append(one.key);
        // Days within a year are in ascending order, and the two milestones of January 15 keep the
        // order they came in.
        QCOMPARE(order, (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a")}));
    }

    void tiles_data()
    {
        QTest::addColumn<QList<LifetimeEntry>>("entries");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("footers");
        QTest::addColumn<QStringList>("values");
        AppLifetime young = lifetime(100, "2024-01-01", "2024-01-20");
        // Twenty running days are too few for a 30-day pace, so the titles stay at "Since launch".
        young.running = growing(20);
        young.totals.proceeds = 12.5;
        young.ratings = ratings(10, 4.0, 1);
        young.releases = {{QStringLiteral("2024-01-05"), QStringLiteral("1.1")}};
        AppLifetime other = lifetime(50);
        other.ratings = ratings(30, 5.0, 0);
        other.totals.redownloads = 1234;
        other.totals.sales = 4457.86;
        other.releases = {{QStringLiteral("2024-01-05"), QStringLiteral("2.0")}};
        // With one app the latest release is shown without the app's name, and a whole average has
        // no decimal.
        QTest::newRow("one young app") << QList<LifetimeEntry>{entry("a", "Tally: Budget", young)}
                                       << QStringList{QStringLiteral("Since launch"), QStringLiteral("Since launch"),
                                                      QStringLiteral("4 stars on average"), QStringLiteral("Latest: v1.1, Jan 5")}
                                       << QStringList{QString(), QString(), QStringLiteral("From 1 App Store country"), QString()}
                                       << QStringList{QStringLiteral("100"), QStringLiteral("$12.50"), QStringLiteral("10"),
                                                      QStringLiteral("1 release")};
        // Totals are summed, and the average is (10 * 4 + 30 * 5) / 40 = 4.75, shown as 4.8. Both
        // releases fall on January 5, so the first app's is named, now with its name because there
        // are several apps. The app without a record adds nothing.
        QTest::newRow("two apps") << QList<LifetimeEntry>{entry("a", "Tally: Budget", young), entry("b", "Pace", other),
                                                          entry("c", "Waiting", std::nullopt)}
                                  << QStringList{QStringLiteral("Since launch"), QStringLiteral("Since launch"),
                                                 QStringLiteral("4.8 stars on average"), QStringLiteral("Latest: Budget v1.1, Jan 5")}
                                  << QStringList{QStringLiteral("+1,234 returning downloads"), QStringLiteral("$4,457.86 paid by customers"),
                                                 QStringLiteral("From 1 App Store country"), QString()}
                                  << QStringList{QStringLiteral("150"), QStringLiteral("$12.50"), QStringLiteral("40"),
                                                 QStringLiteral("2 releases")};
        // The title depends on the average and the value on the count, so 7 appears beside "No
        // ratings yet". A country count of 0 gives no footer.
        AppLifetime silent = lifetime(0);
        silent.ratings = ratings(7, std::nullopt, 0);
        QTest::newRow("ratings without an average") << QList<LifetimeEntry>{entry("a", "A", silent)}
                                                    << QStringList{QStringLiteral("Since launch"), QStringLiteral("Since launch"),
                                                                   QStringLiteral("No ratings yet"), QStringLiteral("No releases yet")}
                                                    << QStringList{QString(), QString(), QString(), QString()}
                                                    << QStringList{QStringLiteral("0"), QStringLiteral("$0.00"), QStringLiteral("7"),
                                                                   QStringLiteral("0 releases")};
        AppLifetime steady = lifetime(61);
        // The recent gains are 61 - 31 = 30 downloads and 122 - 62 = 60 dollars. The tile's value
        // comes from the totals instead, which is why earnings still show $0.00.
        steady.running = growing(61, 2);
        QTest::newRow("a pace") << QList<LifetimeEntry>{entry("a", "A", steady)}
                                << QStringList{QStringLiteral("30 in the last 30 days"), QStringLiteral("$60.00 in the last 30 days"),
                                               QStringLiteral("No ratings yet"), QStringLiteral("No releases yet")}
                                << QStringList{QString(), QString(), QString(), QString()}
                                << QStringList{QStringLiteral("61"), QStringLiteral("$0.00"), QStringLiteral("0"), QStringLiteral("0 releases")};
    }
    void tiles()
    {
        QFETCH(QList<LifetimeEntry>, entries);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, footers);
        QFETCH(QStringList, values);
        const LifetimeTilesModel model = lifetimeTilesModel(entriesWithLifetime(entries));
        // The order has to match the lists in the data rows, where position 3 is releases, the one
        // tile whose words are compared as well.
        const QList<const LifetimeTileTexts *> tiles{&model.downloads, &model.earned, &model.ratings, &model.releases};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tiles.at(i)->title, titles.at(i));
            QCOMPARE(tiles.at(i)->footer.value_or(QString()), footers.at(i));
            QCOMPARE(tiles.at(i)->value + (i == 3 ? QLatin1Char(' ') + tiles.at(i)->words : QString()), values.at(i));
        }
        if (model.stars)
            QVERIFY(model.ratings.title.startsWith(formatDecimal(model.stars, 1)));
    }

    void tileDeltasAndSparks()
    {
        AppLifetime steady = lifetime(61);
        steady.running = growing(61);
        steady.releases = {{QStringLiteral("2024-01-03"), QStringLiteral("1.0")}};
        const LifetimeTilesModel model = lifetimeTilesModel({entry("a", "A", steady)});
        // Sixty-one steady days are just enough for a comparison, and equal gains give a change of
        // 0 rather than an empty one.
        QCOMPARE(model.downloads.titleDelta, std::optional<qint64>(0));
        QCOMPARE(model.downloadsSpark.size(), 61);
        // January 3 is the third running day, so its position is 2.
        QCOMPARE(model.releasePositions, QList<int>{2});
        QCOMPARE(model.stars, std::nullopt);
    }

    void latestRelease()
    {
        AppLifetime a = lifetime();
        a.releases = {{QStringLiteral("2024-03-05"), QStringLiteral("2.3")}};
        AppLifetime b = lifetime();
        b.releases = {{QStringLiteral("2024-03-05"), QStringLiteral("9.0")}, {QStringLiteral("2024-01-01"), QStringLiteral("8.0")}};
        // Both apps released on March 5; the first entry wins the tie, whatever the version
        // numbers say.
        QCOMPARE(latestReleaseText({entry("a", "Studio: Tally", a), entry("b", "Pace", b)}), std::optional(QStringLiteral("Tally v2.3, Mar 5")));
        QCOMPARE(latestReleaseText({entry("b", "Pace", b)}), std::optional(QStringLiteral("v9.0, Mar 5")));
        QCOMPARE(latestReleaseText({entry("c", "C", lifetime())}), std::nullopt);
    }

    void growthRow()
    {
        AppLifetime record = lifetime(12345, "2023-01-01", "2024-02-16");
        record.totals.redownloads = 0;
        record.totals.sales = 0;
        record.releases = {{QStringLiteral("2024-01-01"), QStringLiteral("1")}};
        const GrowthRowTexts row = growthRowTexts(entry("a", "Tally: Budget", record));
        QCOMPARE(row.name, QStringLiteral("Budget"));
        QCOMPARE(row.help, QStringLiteral("Open Budget's Downloads"));
        QCOMPARE(row.since, QStringLiteral("Since Jan 1, 2023"));
        QCOMPARE(row.lived, QStringLiteral("412 days · 1 release"));
        // Redownloads and sales of 0 give no note at all instead of a line about zero.
        QVERIFY(!row.downloadsNote && !row.earnedNote && !row.ratingsNote);
        QCOMPARE(row.ratings, QStringLiteral("–"));
        QCOMPARE(row.top10, QStringLiteral("–"));
    }
};

VELMORA_TEST_MAIN(tst_LifetimeFigures)
#include "tst_LifetimeFigures.moc"
