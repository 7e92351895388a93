/*
 * Checks the functions that turn usage data into what the page shows: number texts, running
 * averages, the chart model and its axis, tiles, insight cards and footer lines. The helpers at
 * the top build days, retention rows and effects with only the figures a test needs, and the tests
 * pass them straight to the functions without creating a widget. Many expectations sit on a
 * rounding edge or on the border between absent and zero. Texts are expected in US English, so the
 * locale is set once before the first test.
 */
#include "pages/usage/ActiveChartAxis.h"
#include "pages/usage/UsageModel.h"
#include "pages/usage/UsageTexts.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

using namespace velmora;
using namespace velmora::usage;

namespace {

using Values = std::vector<std::optional<double>>;

// Installs, deletions and crashes are left untouched, so tests that need them set them afterwards.
UsageDay day(const QString &date, std::optional<double> active, std::optional<double> sessions = std::nullopt,
             std::optional<double> seconds = std::nullopt)
{
    UsageDay d;
    d.date = date;
    d.activeDevices = active;
    d.sessions = sessions;
    d.sessionSeconds = seconds;
    return d;
}

// Counts from zero and carries over month ends: 0 is 2026-01-01 and 39 is 2026-02-09.
QString dayText(int n)
{
    return QDate(2026, 1, 1).addDays(n).toString(Qt::ISODate);
}

// One day per value, from 2026-01-01 on.
std::vector<UsageDay> activeDays(const Values &values)
{
    // An absent value still gets its day. The averages go by position, so leaving such a day out
    // would shift the window.
    std::vector<UsageDay> days;
    for (std::size_t i = 0; i < values.size(); ++i)
        days.push_back(day(dayText(int(i)), values[i]));
    return days;
}

// Only the day 7 rate is a parameter; the rates for day 1 and day 30 stay absent unless a test
// sets them.
UsageRetention row(const char *group, const char *label, std::optional<double> d7, double newDevices = 100)
{
    return UsageRetention{QString::fromLatin1(group), QString::fromLatin1(label), newDevices, UsageRates{std::nullopt, d7, std::nullopt}};
}

UsageEffect effect(std::optional<double> before, std::optional<double> after)
{
    UsageEffect e;
    // Start and end are equal, which makes this an effect of a single day. The test of date texts
    // moves the end to get a span.
    e.date = e.endDate = QStringLiteral("2026-03-05");
    e.activeBefore = before;
    e.activeAfter = after;
    return e;
}

} // namespace

class tst_UsageModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void writesNumbers_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("expected");
        const std::optional<double> none;
        // Halves round away from zero, as -2.5 to -3 shows below.
        QTest::newRow("count half") << "count" << std::optional<double>(0.5) << "1";
        QTest::newRow("count grouped") << "count" << std::optional<double>(1234.4) << "1,234";
        QTest::newRow("count negative half") << "count" << std::optional<double>(-2.5) << "-3";
        QTest::newRow("count absent") << "count" << none << "–";
        // 1e30 exceeds the largest 64-bit integer, about 9.2e18, so it gets the dash of an absent
        // value instead of a converted number.
        QTest::newRow("count beyond 64 bits") << "count" << std::optional<double>(1e30) << "–";
        // The number of decimals is chosen by the value before rounding. 9.96 is below 10 and
        // keeps one decimal, giving "10.0", whereas 10.4 has none.
        QTest::newRow("decimal below 10") << "decimal" << std::optional<double>(9.96) << "10.0";
        QTest::newRow("decimal from 10") << "decimal" << std::optional<double>(10.4) << "10";
        QTest::newRow("decimal absent") << "decimal" << none << "–";
        QTest::newRow("seconds") << "duration" << std::optional<double>(59.4) << "59s";
        // Seconds are rounded before they are split into minutes. 59.5 becomes 60 and reads "1m",
        // not "60s", and a remainder of zero is left out.
        QTest::newRow("rounds up to a minute") << "duration" << std::optional<double>(59.5) << "1m";
        QTest::newRow("minutes and seconds") << "duration" << std::optional<double>(75) << "1m 15s";
        // 3661 is 61 × 60 + 1; minutes run on past 60.
        QTest::newRow("no hours") << "duration" << std::optional<double>(3661) << "61m 1s";
        QTest::newRow("negative") << "duration" << std::optional<double>(-4) << "-4s";
        QTest::newRow("duration not finite") << "duration" << std::optional<double>(qInf()) << "–";
        // A change is a fraction, shown as a whole percent. 0.4% rounds to 0 and reads "Same",
        // 0.5% already counts as 1%, and -12.5% rounds away from zero to 13%.
        QTest::newRow("change rounds to zero") << "change" << std::optional<double>(0.004) << "Same";
        QTest::newRow("change up") << "change" << std::optional<double>(0.005) << "▲ 1%";
        QTest::newRow("change down") << "change" << std::optional<double>(-0.125) << "▼ 13%";
        // An absent change yields no result at all. The empty text comes from the fallback in
        // writesNumbers, not from usageChangeText.
        QTest::newRow("change absent") << "change" << none << "";
    }

    void writesNumbers()
    {
        QFETCH(QString, function);
        QFETCH(std::optional<double>, value);
        QFETCH(QString, expected);
        QString out;
        if (function == QLatin1String("count"))
            out = usageCountText(value);
        else if (function == QLatin1String("decimal"))
            out = usageDecimalText(value);
        else if (function == QLatin1String("duration"))
            out = usageDurationText(value);
        else
            out = usageChangeText(value).value_or(ChangeResult{}).text;
        QCOMPARE(out, expected);
    }

    void changeToneFollowsTheSign()
    {
        QCOMPARE(usageChangeText(0.12)->good, std::optional<bool>(true));
        QCOMPARE(usageChangeText(-0.005)->good, std::optional<bool>(false)); // 200 to 199 rounds to -1%
        QCOMPARE(usageChangeText(-0.005)->text, QStringLiteral("▼ 1%"));
        // No change has no tone, neither good nor bad, so the flag is an empty optional and not
        // false.
        QCOMPARE(usageChangeText(0.0)->good, std::optional<bool>());
    }

    void platformNames()
    {
        QCOMPARE(usagePlatformName(QStringLiteral("tiktok")), QStringLiteral("TikTok"));
        // An unknown platform is shown under its raw id and not dropped.
        QCOMPARE(usagePlatformName(QStringLiteral("mastodon")), QStringLiteral("mastodon"));
    }

    void rawValues()
    {
        QCOMPARE(usageMetricFromRaw(QStringLiteral("session")), std::optional<UsageMetric>(UsageMetric::session));
        // Raw names are matched by case, and an unknown metric gives nothing. An unknown period,
        // in contrast, falls back to 30 days.
        QCOMPARE(usageMetricFromRaw(QStringLiteral("Active")), std::optional<UsageMetric>());
        QCOMPARE(usageRangeOfPeriod(QStringLiteral("all")), UsageRange::all);
        QCOMPARE(usageRangeOfPeriod(QStringLiteral("fortnight")), UsageRange::d30);
    }

    void sevenDayAverage_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<Values>("averages");
        const std::optional<double> none;
        // An average needs at least four values among the seven positions that end at its day.
        // Even the last window here holds only 1, 2 and 3.
        QTest::newRow("three values are too few")
            << Values{1, none, 2, none, 3, none, none} << Values{none, none, none, none, none, none, none};
        QTest::newRow("four give their mean")
            << Values{1, 2, 3, 6} << Values{none, none, none, 3.0};
        // The 100 stays in the window up to position 6, with 106 / 7. At position 7 it has dropped
        // out, leaving (6 × 1 + 8) / 7 = 2.
        QTest::newRow("the window slides by position")
            << Values{100, 1, 1, 1, 1, 1, 1, 8} << Values{none, none, none, 25.75, 20.8, 105.0 / 6, 106.0 / 7, 2.0};
    }

    void sevenDayAverage()
    {
        QFETCH(Values, values);
        QFETCH(Values, averages);
        // Optionals inside a vector are compared exactly, without the tolerance QCOMPARE has for
        // plain doubles. That is why the expected values are written as divisions and not as
        // rounded decimals.
        QCOMPARE(usageSevenDayAverages(activeDays(values), UsageMetric::active), averages);
    }

    // The average session divides the window's seconds by its sessions, never averages the ratios.
    void averageSessionIsLikeByLike()
    {
        std::vector<UsageDay> days{day(dayText(0), 1, 1, 600), day(dayText(1), 1, 9, 900), day(dayText(2), 1, 10, 1000),
                                   day(dayText(3), 1, 0, 50), day(dayText(4), 1, 10, 1000)};
        const Values averages = usageSevenDayAverages(days, UsageMetric::session);
        // Four days lie in the window, but only three have sessions, one fewer than an average
        // needs.
        QCOMPARE(averages.at(3), std::optional<double>()); // a day without sessions does not count
        // The seconds of the four usable days, 600 + 900 + 1000 + 1000, are divided by their 30
        // sessions, which gives about 117. Averaging the four ratios would give 225. The 50
        // seconds of the day without sessions stay out.
        QCOMPARE(averages.at(4), std::optional<double>(3500.0 / 30));
    }

    void chartCutsScalesAndPlacesLanes()
    {
        // Forty days against a range of 30, so positions 10 to 39 remain. The peak sits on the
        // last day, and one day within the range has no value.
        Values values(40, 10.0);
        values[39] = 26;
        values[35] = std::nullopt;
        UsageData data;
        data.days = activeDays(values);
        // Day 5 lies before the range. Day 10 is its first day and still belongs to it.
        data.releases = {UsageRelease{dayText(5), QStringLiteral("1.0")}, UsageRelease{dayText(10), QStringLiteral("1.1")},
                         UsageRelease{dayText(39), QStringLiteral("1.2")}};
        // The posts are out of order and two share a day. The model has to sort them by date and
        // put both of day 20 into one entry, so three posts make two entries.
        data.posts = {UsagePost{dayText(20), QStringLiteral("b"), QStringLiteral("x")}, UsagePost{dayText(12), QStringLiteral("a"), QStringLiteral("x")},
                      UsagePost{dayText(20), QStringLiteral("c"), QStringLiteral("x")}};
        const ActiveChartModel model = activeChartModel(data, UsageMetric::active, UsageRange::d30);
        QCOMPARE(model.days.size(), std::size_t(30));
        QCOMPARE(model.days.front().date, dayText(10));
        QCOMPARE(model.averages.front(), std::optional<double>(10.0)); // taken partly from days before the range
        // The peak of 26 is raised to a round 50. The lanes lie below the zero line in proportion
        // to it: -6 is 12% of 50 and -13 is 26%.
        QCOMPARE(model.top, 50.0);
        QCOMPARE(model.releaseLane(), -6.0);
        QCOMPARE(model.postLane(), -13.0);
        QCOMPARE(model.releases.size(), std::size_t(2)); // the first release is before the range
        QCOMPARE(model.postsByDay.size(), std::size_t(2));
        QCOMPARE(model.postsByDay.front().first, dayText(12));
        QCOMPARE(model.postsByDay.back().second.size(), std::size_t(2));
        QCOMPARE(model.segments.front(), 0);

        const ActiveChartModel empty = activeChartModel(UsageData(), UsageMetric::active, UsageRange::all);
        // Without any value the top is still above zero, so the scale keeps a height.
        QCOMPARE(empty.top, 5.0);
        QVERIFY(empty.releases.empty() && empty.values.empty());
    }

    void chartLeavesOutUnreadableDays()
    {
        UsageData data;
        data.days = activeDays({10, 20, 30});
        data.days[1].date = QStringLiteral("2026-xx-40");
        const ActiveChartModel model = activeChartModel(data, UsageMetric::active, UsageRange::all);
        QCOMPARE(model.days.size(), std::size_t(2));
        // The value 20 disappears along with its day. Days and values are read by the same index,
        // so they must shrink together.
        QCOMPARE(model.values, (Values{10.0, 30.0}));
    }

    // Each day stands at its own date on the axis, however far apart the dates lie: bars never pile up
    // at one place, they keep the order of their dates, fill the axis from its left to its right end,
    // and the pointer over a bar finds that bar's day.
    void chartAxisPlacesEveryDayAtItsDate_data()
    {
        QTest::addColumn<QStringList>("dates");
        QStringList month;
        for (int i = 0; i < 30; ++i)
            month << dayText(i);
        QTest::newRow("a month") << month;
        // A single day 56 years earlier squeezes the month into a tiny part of the axis, where
        // bars must still have a width and keep apart.
        QTest::newRow("a day in 1970 before a month") << (QStringList{QStringLiteral("1970-01-01")} + month);
        QTest::newRow("a span of sixteen years")
            << QStringList{QStringLiteral("2010-01-01"), QStringLiteral("2015-06-30"), dayText(0), dayText(1), dayText(2)};
        // The axis has to take its ends from the earliest and the latest date, not from the first
        // and the last entry.
        QTest::newRow("dates out of order") << QStringList{dayText(5), dayText(0), dayText(3)};
        QTest::newRow("one day") << QStringList{dayText(0)};
    }

    void chartAxisPlacesEveryDayAtItsDate()
    {
        QFETCH(QStringList, dates);
        std::vector<UsageDay> days;
        for (const QString &date : dates)
            days.push_back(day(date, 10));
        constexpr double left = 40, right = 940;
        const ActiveChartAxis axis = activeChartAxis(days, left, right);
        QVERIFY(axis.scale);
        QCOMPARE(axis.bins.size(), days.size());
        std::vector<std::pair<QString, double>> starts;
        // Each bound starts at the opposite end, so they reach left and right only if some bar
        // really does.
        double lowest = right, highest = left;
        for (std::size_t i = 0; i < days.size(); ++i) {
            QVERIFY(axis.bins[i]);
            const auto [x0, x1] = *axis.bins[i];
            // The small allowance covers floating-point error at the two ends. The width has no
            // allowance: every bar must be wider than nothing.
            QVERIFY2(x0 < x1 && x0 >= left - 1e-9 && x1 <= right + 1e-9, qPrintable(QStringLiteral("%1..%2").arg(x0).arg(x1)));
            lowest = std::min(lowest, x0);
            highest = std::max(highest, x1);
            starts.emplace_back(days[i].date, x0);
            // dayAt answers with the index into the days as they were passed, not with the rank by
            // date, which the row with unordered dates would reveal.
            QCOMPARE(axis.dayAt(days, (x0 + x1) / 2), std::optional<int>(int(i)));
        }
        QCOMPARE(lowest, left);
        QCOMPARE(highest, right);
        // ISO dates sort as text in date order, so after sorting by date each bar must start
        // further right than the one before. The rows must not repeat a date, since equal dates
        // could not pass this strict comparison.
        std::sort(starts.begin(), starts.end());
        for (std::size_t i = 1; i < starts.size(); ++i)
            QVERIFY2(starts[i].second > starts[i - 1].second, qPrintable(starts[i].first));
    }

    // A day whose date does not read has no place; the others keep theirs.
    void chartAxisLeavesOutUnreadableDates()
    {
        const std::vector<UsageDay> days{day(dayText(0), 1), day(QStringLiteral("2026-xx-40"), 1), day(dayText(1), 1)};
        const ActiveChartAxis axis = activeChartAxis(days, 0, 200);
        // The unreadable day keeps an empty slot, so bins and days still match by index.
        QVERIFY(axis.bins[0] && axis.bins[2] && !axis.bins[1]);
        // January 1 and 2 are neighbours in time although the unreadable entry sits between them,
        // so their bars share an edge.
        QCOMPARE(axis.bins[0]->second, axis.bins[2]->first);
        QCOMPARE(axis.dayCount(), qint64(2));
        // With no readable date there is nothing to span, and the scale is absent. Callers have to
        // test it before drawing.
        QVERIFY(!activeChartAxis({day(QStringLiteral("x"), 1)}, 0, 200).scale);
    }

    void postMarks()
    {
        // The mark grows by 6 from one post to two and then stops at 36. Continuing at that step,
        // seven posts would give 60.
        QCOMPARE(usagePostMarkSize(1), 24.0);
        QCOMPARE(usagePostMarkSize(2), 30.0);
        QCOMPARE(usagePostMarkSize(7), 36.0);
    }

    void tooltipWritesTheMetricsAverage()
    {
        // The expected lines follow from these figures: 600 / 300 = 2 sessions per device and
        // 72000 / 600 = 120 seconds, shown as 2m.
        UsageDay d = day(QStringLiteral("2026-03-04"), 300, 600, 72000);
        d.installs = 12.5;
        d.crashes = 0;
        std::vector<UsagePost> posts;
        for (int i = 0; i < 6; ++i)
            posts.push_back(UsagePost{d.date, QStringLiteral("post %1").arg(i), QStringLiteral("reddit")});
        const DayTooltipText text = dayTooltipText(d, 125.0, UsageMetric::session, QStringLiteral("2.4"), posts);
        QCOMPARE(text.title, QStringLiteral("Mar 4, 2026"));
        QCOMPARE(text.active, std::optional<QString>(QStringLiteral("300 active devices")));
        // The doubled word is intended by the expected text: the first belongs to the running
        // average, the second to the name of the metric.
        QCOMPARE(text.average, std::optional<QString>(QStringLiteral("7-day average average session: 2m 5s")));
        // 12.5 installs round to 13. Deletions were never set but read 0 beside known installs,
        // and a crash count of 0 adds no line.
        QCOMPARE(text.details, (QStringList{QStringLiteral("600 sessions, 2 per device"), QStringLiteral("Average session 2m"),
                                            QStringLiteral("13 installs, 0 deletions")}));
        // At most four of the six posts are written out; the rest are summed up in the line about
        // more.
        QCOMPARE(text.posts.size(), 4);
        QCOMPARE(text.posts.front(), QStringLiteral("Reddit: post 0"));
        QCOMPARE(text.morePosts, std::optional<QString>(QStringLiteral("and 2 more")));

        // Without active devices the whole day counts as having no data. The sessions and installs
        // still set on it must not appear.
        d.activeDevices.reset();
        const DayTooltipText noData = dayTooltipText(d, std::nullopt, UsageMetric::active, std::nullopt, {});
        QVERIFY(noData.noData && !noData.active && noData.details.isEmpty());
    }

    void headlineAndTiles()
    {
        UsageData data;
        data.retention = {row("all", "All", std::nullopt, 4000)};
        data.retention.front().rates.d1 = 0.41;
        UsageHeadlineTexts texts = usageHeadlineTexts(data, 0);
        // Without a day 7 rate the metric is a dash and the sentence names no device counts, but
        // the known day 1 rate still shows in the line below it.
        QCOMPARE(texts.metric, QStringLiteral("–"));
        QCOMPARE(texts.sentence, QStringLiteral("new devices that came back on day 7"));
        QCOMPARE(texts.delta->text, QStringLiteral("Day 1 41% · Day 30 –"));

        data.retention.front().rates.d7 = 0.31;
        texts = usageHeadlineTexts(data, 3);
        QCOMPARE(texts.metric, QStringLiteral("~31%"));
        // 0.31 × 4000 = 1240. The number of apps passed as second argument appears in the
        // sentence.
        QCOMPARE(texts.sentence, QStringLiteral("about 1,240 of 4,000 new devices across 3 apps came back on day 7"));

        data.headline.daily = 10;
        // A previous value below 1 is too small a base for a percentage. This one would read as a
        // rise of 1900%, so the tile has no delta.
        data.headline.dailyPrev = 0.5;
        QVERIFY(!usageTiles(data, QStringLiteral("month")).front().delta);
        data.headline.daily = 100;
        data.headline.dailyPrev = 100;
        const GrowthTile same = usageTiles(data, QStringLiteral("month")).front();
        QCOMPARE(same.delta->text, QStringLiteral("Same as the week before"));
        QCOMPARE(same.delta->good, std::optional<bool>());
        data.headline.daily = 112;
        QCOMPARE(usageTiles(data, QStringLiteral("month")).front().delta->text, QStringLiteral("▲ 12% vs the week before"));

        // 310 devices that share data, at a share of 0.25, stand for 310 / 0.25 = 1240 in all.
        data.optInShare = 0.25;
        data.headline.daily = 310;
        QCOMPARE(usageTiles(data, QStringLiteral("month")).front().help,
                 std::optional<QString>(QStringLiteral("About 1,240 across all devices (estimate). Average of the last 7 days.")));
    }

    void tilesSumTheWindow()
    {
        UsageData data;
        data.days = activeDays(Values(10, 1.0));
        // Distinct values from 1 to 10 make the sum show which days were taken.
        for (std::size_t i = 0; i < data.days.size(); ++i)
            data.days[i].sessions = double(i + 1);
        std::vector<GrowthTile> tiles = usageTiles(data, QStringLiteral("week"));
        QCOMPARE(tiles.at(1).value, QStringLiteral("49")); // 4 + ... + 10
        QCOMPARE(tiles.at(1).spark.size(), std::size_t(7));
        // No day has a crash figure, which is not the same as no crashes, so the tile shows a
        // dash. One reported 0 is enough to turn it into "0".
        QCOMPARE(tiles.at(3).value, QStringLiteral("–"));
        QCOMPARE(tiles.at(3).note, std::optional<QString>(QStringLiteral("no crash reports")));
        data.days.back().crashes = 0;
        tiles = usageTiles(data, QStringLiteral("all"));
        QCOMPARE(tiles.at(3).value, QStringLiteral("0"));
        QCOMPARE(tiles.at(3).note, std::optional<QString>(QStringLiteral("since reports began")));
    }

    void searchSentenceNeedsBothRows()
    {
        // The rows are found by their group and not by their position. Both need a day 7 rate, as
        // the last check shows.
        QCOMPARE(usageSearchSentence({row("search", "Search", 0.42), row("all", "All", 0.3)}),
                 std::optional<QString>(QStringLiteral("Search brings back 42% on day 7, against 30% for everyone.")));
        QCOMPARE(usageSearchSentence({row("search", "Search", 0.42)}), std::optional<QString>());
        QCOMPARE(usageSearchSentence({row("search", "Search", 0.42), row("all", "All", std::nullopt)}), std::optional<QString>());
    }

    void retentionComparison_data()
    {
        QTest::addColumn<std::vector<UsageRetention>>("rows");
        QTest::addColumn<QString>("sentence");
        // The expected text packs the group ahead, the one behind and the ratio, here 0.4 / 0.2 =
        // 2. The row for everyone is passed over although its 0.9 is highest.
        QTest::newRow("search ahead") << std::vector<UsageRetention>{row("all", "All", 0.9), row("search", "Search", 0.4),
                                                                     row("browse", "Browse", 0.2)}
                                      << "people who found you in search|browse|2";
        // Whoever leads is named first, so the ratio is 0.3 / 0.1 = 3. Of the tied channels the
        // earlier row is taken.
        QTest::newRow("a channel ahead, earlier of a tie")
            << std::vector<UsageRetention>{row("search", "Search", 0.1), row("links", "Links", 0.3), row("ads", "Ads", 0.3)}
            << "people from links|people who found you in search|3";
        QTest::newRow("equal") << std::vector<UsageRetention>{row("search", "Search", 0.2), row("web", "Web", 0.2)}
                               << "people who found you in search|web|1";
        QTest::newRow("search and all only") << std::vector<UsageRetention>{row("search", "Search", 0.2), row("all", "All", 0.1)} << "";
        QTest::newRow("search without day 7")
            << std::vector<UsageRetention>{row("search", "Search", std::nullopt), row("web", "Web", 0.2)} << "";
        // With a rate of 0 for search the ratio 0.2 / 0 does not exist, so there is no comparison.
        QTest::newRow("a zero rate") << std::vector<UsageRetention>{row("search", "Search", 0.0), row("web", "Web", 0.2)} << "";
    }

    void retentionComparison()
    {
        QFETCH(std::vector<UsageRetention>, rows);
        QFETCH(QString, sentence);
        const std::optional<RetentionComparison> c = retentionSearchComparison(rows);
        // An absent comparison turns into an empty string. QString::number writes six significant
        // digits, which hides the floating-point error in ratios such as 0.3 / 0.1.
        QCOMPARE(c ? c->first + QLatin1Char('|') + c->second + QLatin1Char('|') + QString::number(c->ratio) : QString(), sentence);
    }

    void dayScale()
    {
        const std::vector<UsageRetention> rows{row("a", "A", 0.05), row("b", "B", std::nullopt), row("c", "C", 0.02)};
        // The scale is the highest rate of that day, and rows without a rate are skipped. No row
        // has a day 1 rate, so the second call returns a small positive floor instead of 0.
        QCOMPARE(retentionDayScale(rows, 7), 0.05);
        QCOMPARE(retentionDayScale(rows, 1), 0.0001);
    }

    void effectCells()
    {
        // A base below 1 yields no change, as with the tiles. Otherwise it is the difference over
        // the base: (290 - 200) / 200 = 0.45.
        QCOMPARE(usageActiveChange(effect(0.5, 40)), std::optional<double>());
        QCOMPARE(usageActiveChange(effect(200, 290)), std::optional<double>(0.45));
        QCOMPARE(usageChangeText(usageActiveChange(effect(1000, 1004)))->text, QStringLiteral("Same"));
        QCOMPARE(usageChangeText(usageActiveChange(effect(200, 199)))->text, QStringLiteral("▼ 1%"));
        UsageEffect e = effect(1, 1);
        e.crashRateBefore = 2.0;
        e.crashRateAfter = 3.0;
        // Going from 2.0 to exactly 3.0 is not yet a jump, while 3.1 is. Without a rate from
        // before there is nothing to compare, so it is none either.
        QVERIFY(!usageCrashRateJumped(e));
        e.crashRateAfter = 3.1;
        QVERIFY(usageCrashRateJumped(e));
        e.crashRateBefore.reset();
        QVERIFY(!usageCrashRateJumped(e));
        // One effect with one of the two rates is enough; e has only its rate after by now.
        QVERIFY(usageEffectsHaveCrashRates({effect(1, 1), e}));
        e.endDate = QStringLiteral("2026-03-09");
        QCOMPARE(usageEffectDates(e), QStringLiteral("Mar 5 to Mar 9"));
    }

    void insightCards()
    {
        UsageData data;
        // Search and links tie at 0.3, and search must still win. The 0.9 of everyone is not a
        // rival.
        data.retention = {row("all", "All", 0.9), row("search", "App Store search", 0.3), row("links", "Other", 0.3)};
        UsageEffect e = effect(1200, 1150);
        e.release = QStringLiteral("2.4");
        e.d7 = 0.28;
        e.d7Usual = 0.31;
        e.newPerDay = 34.2;
        e.newUsual = 30;
        data.effects = {e};
        data.days = activeDays(Values(10, 1.0));
        // The headline adds all ten days, 10 × 1.2 = 12 crashes. The first day then loses its
        // sessions, so the rate uses the other nine: 10.8 crashes over 3,600 sessions, or 3 per
        // 1,000.
        for (UsageDay &d : data.days) {
            d.crashes = 1.2;
            d.sessions = 400;
        }
        data.days.front().sessions.reset(); // its crashes stay out of the rate
        std::vector<UsageInsight> cards = usageInsights(data, {});
        QCOMPARE(cards.size(), std::size_t(3));
        QCOMPARE(cards.at(0).headline, std::optional<QString>(QStringLiteral("App Store search keeps people longest")));
        // The bar has a short label while the headline keeps the full one from the row. Shares are
        // relative to the best rate, so the tied bar also reaches 1.0.
        QCOMPARE(cards.at(0).bars.at(0).label, QStringLiteral("Search"));
        QCOMPARE(cards.at(0).bars.at(1).share, 1.0);
        QCOMPARE(cards.at(1).label, QStringLiteral("Since v2.4"));
        QCOMPARE(cards.at(1).headline, std::optional<QString>(QStringLiteral("Day 7 28% vs 31% usual")));
        // The effect is not marked complete, hence "so far". 34.2 is written as a whole number.
        QCOMPARE(cards.at(1).detail, std::optional<QString>(QStringLiteral("Daily active 1,200 to 1,150 so far. 34 new a day vs 30.")));
        // The day 7 rate of 0.28 lies below the usual 0.31, which makes the card bad.
        QCOMPARE(cards.at(1).kind, InsightKind::bad);
        QCOMPARE(cards.at(2).headline, std::optional<QString>(QStringLiteral("12 crashes in 3,600 sessions")));
        QCOMPARE(cards.at(2).detail, std::optional<QString>(QStringLiteral("3 per 1,000 sessions.")));

        // Several apps: the best app in place of the crashes.
        UsageData a, b;
        a.retention = {row("all", "All", 0.2)};
        b.retention = {row("all", "All", 0.34)};
        const UsageParts parts{{test::trackedApp("a", "Studio: Beta"), a}, {test::trackedApp("b", "Alpha"), b}};
        // Without effects and with only the row for everyone, neither of the first two cards has
        // material. One card is left, although the days still hold crashes.
        data.effects.clear();
        data.retention = {row("all", "All", 0.5)};
        cards = usageInsights(data, parts);
        QCOMPARE(cards.size(), std::size_t(1));
        QCOMPARE(cards.front().headline, std::optional<QString>(QStringLiteral("Alpha: 34% on day 7")));
        // The second bar belongs to the app that did not win and is drawn paler.
        QCOMPARE(cards.front().bars.at(1).opacity, 0.55);
    }

    void effectCardWithoutDaySeven()
    {
        UsageData data;
        UsageEffect e = effect(10, 12);
        // A complete effect is final, so the text carries no "so far".
        e.complete = true;
        e.crashRateAfter = 2.4;
        data.effects = {e};
        const UsageInsight card = usageInsights(data, {}).at(0);
        // Without a release the label falls back to the date of the effect.
        QCOMPARE(card.label, QStringLiteral("Since Mar 5"));
        QCOMPARE(card.headline, std::optional<QString>(QStringLiteral("Daily active 10 to 12")));
        // One known rate is enough for this line; the missing one shows as a dash.
        QCOMPARE(card.detail, std::optional<QString>(QStringLiteral("Crashes per 1,000 sessions – to 2.4.")));
        // The devices rose from 10 to 12, but without a day 7 rate the card passes no judgement.
        QCOMPARE(card.kind, InsightKind::neutral);
    }

    void miniStatTexts()
    {
        UsageHeadline h;
        std::vector<MiniStat> stats = miniStats(h);
        QStringList notes;
        for (const MiniStat &s : stats) {
            QCOMPARE(s.value, QStringLiteral("–"));
            notes << s.note;
        }
        // The notes are compared in the order of the tiles, so this list also fixes that order.
        // The second changes to the month's name once a month is known.
        QCOMPARE(notes, (QStringList{QString(), QStringLiteral("after the month ends"), QString(), QStringLiteral("a day, last 7 days"),
                                     QStringLiteral("last 7 days"), QStringLiteral("last 30 days")}));
        h.stickiness = 0.234;
        h.sessionsPerDevice = 2;
        h.deletionsPerInstall = 12.3456;
        h.month = UsageHeadline::Period{QStringLiteral("2026-03-01"), 2000, std::nullopt};
        stats = miniStats(h);
        QCOMPARE(stats.at(1).note, QStringLiteral("March"));
        QCOMPARE(stats.at(2).value, QStringLiteral("23%"));
        QCOMPARE(stats.at(3).value, QStringLiteral("2.0"));
        // 12.3456 × 100 is rounded to 1235 and written without a thousands separator.
        QCOMPARE(stats.at(5).value, QStringLiteral("1235"));
        // Each band includes its lower bound: 0.2 and 0.1 belong to the higher one, 0.0999 does
        // not.
        QCOMPARE(stickinessBand(0.2), QStringLiteral("a daily habit for many"));
        QCOMPARE(stickinessBand(0.1), QStringLiteral("typical for apps"));
        QCOMPARE(stickinessBand(0.0999), QStringLiteral("mostly occasional use"));
    }

    void footerLines()
    {
        UsageData data;
        data.headline.latest = QStringLiteral("2026-03-04");
        // A share of 0 must not read as "0 in 100"; the text goes no lower than 1.
        data.optInShare = 0;
        data.releases = {UsageRelease{QStringLiteral("2026-03-05"), QStringLiteral("2.4")}, UsageRelease{QStringLiteral("2026-01-05"), QStringLiteral("2.3")}};
        // The current time is passed in, so freshness does not depend on the day the test runs.
        // Reports up to March 4 still count as fresh on March 8.
        const QDateTime now(QDate(2026, 3, 8), QTime(12, 0), Qt::UTC);
        const std::vector<DataSourceItem> items = usageSourceItems(data, now);
        QCOMPARE(items.size(), std::size_t(3));
        QCOMPARE(items.at(0).line, QStringLiteral("Usage reports to Mar 4"));
        QVERIFY(items.at(0).fresh);
        QCOMPARE(items.at(1).line, QStringLiteral("About 1 in 100 share data"));
        QCOMPARE(items.at(2).line, QStringLiteral("v2.3 on Jan 5")); // the last listed, not the newest
    }
};

// Values is only an alias, so the entry for the vector of optional doubles covers the columns
// declared with it.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::vector<std::optional<double>>)
Q_DECLARE_METATYPE(std::vector<velmora::UsageRetention>)

VELMORA_TEST_GUILESS_MAIN(tst_UsageModel)
#include "tst_UsageModel.moc"
