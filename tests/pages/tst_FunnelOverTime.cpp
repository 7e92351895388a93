/*
 * Follows a daily funnel series from its JSON, through the buckets and metrics of OverTimeModel,
 * to the words, scale and hover target that OverTimeTexts makes of a metric. Most tests are tables
 * whose rows start from one plain input, seriesJson(), series() or pointsMetric(), and change only
 * what the row is about. Days are positions in the series counted from its first day, and ranges
 * of them include lo but not hi. Expected texts are in US English, so the default locale is set
 * before each test and put back to C after the last one.
 */
#include "pages/shared/overview/FunnelData.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverTimeTexts.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QStringList>
#include <QTest>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::overview;

// QTest columns hold their values as QVariant, so the types used in addColumn and QFETCH are
// declared as metatypes.
Q_DECLARE_METATYPE(velmora::overview::FunnelSeries)
Q_DECLARE_METATYPE(velmora::overview::OverTimeMetric)

namespace {

// The middle day is null in the three lists that may have gaps, and the week starts before the
// first day. Both have to decode, so a row that fails does so because of the one key it changes.
QJsonObject seriesJson()
{
    return QJsonDocument::fromJson(R"({"from":"2025-01-01","to":"2025-01-03","posts":[1,2,3],"seen":[10,null,30],
        "pageViews":[5,null,7],"analytics":[1,null,2],"downloads":[1,2,3],"paid":[0,0,1],"left":[false,false,true],
        "weeks":[{"start":"2024-12-30","people":40}]})").object();
}

// The text is wrapped in an array because a JSON document is read here from an array or object at
// its top, and then the only element is taken out. This lets a row give any kind of value as plain
// text.
QJsonValue jsonValue(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

QDateTime utc(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

// Puts a whole bucket in one string, so a single compare covers it and a failure prints every
// part. "2025-01-05|Jan 5|0-1" is the bucket holding only position 0, as hi is not included.
QString bucketText(const OverTimeBucket &bucket)
{
    return bucket.id + QLatin1Char('|') + bucket.label + QLatin1Char('|') + QString::number(bucket.lo) + QLatin1Char('-')
        + QString::number(bucket.hi);
}

// A series of `days` days from 2025-01-01 with every day alike: 100 impressions, 20 page views,
// 5 downloads (4 of them from impressions), 1 paying customer and 50 post views.
FunnelSeries series(int days)
{
    FunnelSeries s;
    s.from = QStringLiteral("2025-01-01");
    // This stays the same whatever the number of days, so it is no guide to the length of the
    // series; the lists are.
    s.to = QStringLiteral("2025-12-31");
    for (int i = 0; i < days; ++i) {
        s.posts.append(50);
        s.seen.append(100.0);
        s.pageViews.append(20.0);
        s.analytics.append(4.0);
        s.downloads.append(5);
        s.paid.append(1);
        s.left.append(false);
    }
    return s;
}

// The pointer goes into the given list, so the list has to outlive it; the tests keep the metrics
// in a local for that reason. A null result is an answer too: weeklyUsers() uses it to show that a
// metric is absent.
const OverTimeMetric *find(const QList<OverTimeMetric> &metrics, const char *id)
{
    for (const OverTimeMetric &metric : metrics) {
        if (metric.id == QLatin1String(id))
            return &metric;
    }
    return nullptr;
}

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList ids(const QList<OverTimeMetric> &metrics)
{
    QStringList out;
    for (const OverTimeMetric &metric : metrics)
        out.append(metric.id);
    return out;
}

// Point i has id "i" and value i, so the highest value is count - 1 and a single point has the
// value 0. The scale tests rely on the values and the hover tests on the ids.
OverTimeMetric pointsMetric(bool rate, int count)
{
    OverTimeMetric metric;
    metric.isRate = rate;
    for (int i = 0; i < count; ++i)
        metric.points.append({QString::number(i), QString(), double(i), {}, {}});
    return metric;
}

} // namespace

class tst_FunnelOverTime : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before every row, so a test does not depend on the locale an earlier one
    // left behind. Month names and the comma in "1,234" come from it.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void seriesDecoding_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("decodes");
        // An unknown key is ignored, and the rest decodes as if it were not there.
        QTest::newRow("whole") << QStringLiteral("extra") << jsonValue("[1]") << true;
        // Undefined stands for a key that is absent, which is not the same as a JSON null.
        QTest::newRow("no left") << QStringLiteral("left") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("no weeks") << QStringLiteral("weeks") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null inside seen") << QStringLiteral("seen") << jsonValue("[null,null,1]") << true;
        // A gap is allowed in seen but not in downloads, where one null makes the whole series
        // fail.
        QTest::newRow("null inside downloads") << QStringLiteral("downloads") << jsonValue("[1,null,3]") << false;
        // The numbers 0 and 1 are not taken for false and true.
        QTest::newRow("left not flags") << QStringLiteral("left") << jsonValue("[0,1,0]") << false;
        QTest::newRow("week without people") << QStringLiteral("weeks") << jsonValue(R"([{"start":"2025-01-01"}])") << false;
    }
    void seriesDecoding()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        const auto decoded = decodeJson<FunnelSeries>(QJsonValue(test::with(seriesJson(), key, value)));
        QCOMPARE(bool(decoded), decodes);
        // Only this row leaves the known keys as seriesJson() wrote them, so only here can the
        // decoded values be compared with it.
        if (decodes && key == QLatin1String("extra")) {
            QCOMPARE(decoded->seen, (QList<std::optional<double>>{10.0, std::nullopt, 30.0}));
            QCOMPARE(decoded->left, (QList<bool>{false, false, true}));
            QCOMPARE(decoded->weeks.first().people, 40.0);
        }
    }

    // The server funnel keeps its funnel when the series is bad, without a series.
    void funnelHoldsSeriesLeniently()
    {
        QJsonObject funnel = QJsonDocument::fromJson(R"({"from":"2025-01-01","to":"2025-01-03","days":3,"stages":[],
            "steps":[],"giveawayDays":0})").object();
        funnel.insert(QStringLiteral("series"), test::with(seriesJson(), QStringLiteral("left"), QJsonValue::Undefined));
        auto decoded = decodeJson<overview::Funnel>(QJsonValue(funnel));
        QVERIFY(decoded);
        QVERIFY(!decoded->series);
        // Inserting under the same key replaces the bad series. The rest of the funnel is
        // unchanged, which shows that the absent key alone had cost it its series.
        funnel.insert(QStringLiteral("series"), seriesJson());
        decoded = decodeJson<overview::Funnel>(QJsonValue(funnel));
        QVERIFY(decoded && decoded->series);
        QCOMPARE(decoded->series->downloads, (QList<double>{1, 2, 3}));
    }

    void buckets_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QDateTime jan1 = utc(2025, 1, 1);
        // An empty or reversed range gives no buckets, whatever the period. The period travels as
        // an int and is cast back in buckets().
        for (const OverviewPeriod period : allOverviewPeriods()) {
            const QString name = overviewPeriodRawValue(period);
            QTest::addRow("%s, lo = hi", qPrintable(name)) << jan1 << 5 << 5 << int(period) << 0 << QString() << QString();
            QTest::addRow("%s, lo > hi", qPrintable(name)) << jan1 << 6 << 5 << int(period) << 0 << QString() << QString();
        }
        // Position 29 is 29 days after Jan 5, which is Feb 3.
        QTest::newRow("month, a day each") << utc(2025, 1, 5) << 0 << 30 << int(OverviewPeriod::month) << 30
                                           << QStringLiteral("2025-01-05|Jan 5|0-1") << QStringLiteral("2025-02-03|Feb 3|29-30");
        // Quarter buckets are weeks counted back from the end, so a short one comes first: 90 = 6
        // + 12 * 7 gives 13 buckets, from 0-6 to 83-90.
        QTest::newRow("quarter over 90 days") << jan1 << 0 << 90 << int(OverviewPeriod::quarter) << 13
                                              << QStringLiteral("2025-01-01|Jan 1 to 6|0-6")
                                              << QStringLiteral("2025-03-25|Mar 25 to 31|83-90");
        QTest::newRow("quarter over 7 days") << jan1 << 0 << 7 << int(OverviewPeriod::quarter) << 1
                                             << QStringLiteral("2025-01-01|Jan 1 to 7|0-7") << QStringLiteral("2025-01-01|Jan 1 to 7|0-7");
        // The one day left over gets its own bucket, and its label is that day alone, without a
        // "to".
        QTest::newRow("quarter over 8 days") << jan1 << 0 << 8 << int(OverviewPeriod::quarter) << 2
                                             << QStringLiteral("2025-01-01|Jan 1|0-1") << QStringLiteral("2025-01-02|Jan 2 to 8|1-8");
        // The second month is named only when it differs from the first: "Jan 29 to Feb 4", but
        // "Feb 5 to 11".
        QTest::newRow("quarter across a month end") << utc(2025, 1, 29) << 0 << 14 << int(OverviewPeriod::quarter) << 2
                                                    << QStringLiteral("2025-01-29|Jan 29 to Feb 4|0-7")
                                                    << QStringLiteral("2025-02-05|Feb 5 to 11|7-14");
        // Positions still count from start when lo is not 0: position 10 is Jan 11. The ten days
        // split into 3 and 7.
        QTest::newRow("quarter from a later index") << jan1 << 10 << 20 << int(OverviewPeriod::quarter) << 2
                                                    << QStringLiteral("2025-01-11|Jan 11 to 13|10-13")
                                                    << QStringLiteral("2025-01-14|Jan 14 to 20|13-20");
        // Year buckets follow calendar months and are cut at both ends of the range: 12 days of
        // March from the 20th, 30 of April, then 8 of May.
        QTest::newRow("year from the 20th") << utc(2025, 3, 20) << 0 << 50 << int(OverviewPeriod::year) << 3
                                            << QStringLiteral("2025-03|Mar 2025|0-12") << QStringLiteral("2025-05|May 2025|42-50");
        // The id carries the year, so December and January stay apart and in order even over two
        // days.
        QTest::newRow("all across a year end") << utc(2024, 12, 31) << 0 << 2 << int(OverviewPeriod::all) << 2
                                               << QStringLiteral("2024-12|Dec 2024|0-1") << QStringLiteral("2025-01|Jan 2025|1-2");
    }
    void buckets()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, period);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QList<OverTimeBucket> got = OverTimeModel::buckets(start, lo, hi, OverviewPeriod(period));
        QCOMPARE(got.size(), count);
        // first() and last() need a list that is not empty.
        if (count == 0)
            return;
        QCOMPARE(bucketText(got.first()), first);
        QCOMPARE(bucketText(got.last()), last);
        for (qsizetype i = 1; i < got.size(); ++i)
            QCOMPARE(got.at(i).lo, got.at(i - 1).hi); // contiguous, oldest first
    }

    void noMetrics_data()
    {
        QTest::addColumn<FunnelSeries>("input");
        QTest::addColumn<QString>("periodStart");
        QTest::newRow("no days") << series(0) << QStringLiteral("2025-01-01");
        // Nine days would still line up if the lists were cut to the shortest, but a difference in
        // length in either direction gives no metrics at all.
        FunnelSeries longer = series(10);
        longer.left.append(false);
        QTest::newRow("one list a day longer") << longer << QStringLiteral("2025-01-01");
        FunnelSeries shorter = series(10);
        shorter.analytics.removeLast();
        QTest::newRow("one list a day shorter") << shorter << QStringLiteral("2025-01-01");
        // Without a readable first day no position can be turned into a date.
        FunnelSeries undated = series(10);
        undated.from = QStringLiteral("soon");
        QTest::newRow("first day not a day") << undated << QStringLiteral("2025-01-01");
        // Ten days from Jan 1 end on Jan 10, so this start is position 10, one past the last.
        // Compare metricsWindows_data(), where a start that can't be read, or one before the
        // series, still gives metrics.
        QTest::newRow("period after the last day") << series(10) << QStringLiteral("2025-01-11");
    }
    void noMetrics()
    {
        QFETCH(FunnelSeries, input);
        QFETCH(QString, periodStart);
        // Both optional stages are asked for, so a missing result comes from the input and not
        // from the flags.
        QVERIFY(!OverTimeModel::metrics(input, periodStart, OverviewPeriod::month, true, true));
    }

    void metricsWindows_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("periodStart");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("buckets");
        QTest::addColumn<std::optional<double>>("total"); // downloads
        QTest::addColumn<std::optional<double>>("before");
        QTest::addColumn<std::optional<double>>("level");
        QTest::addColumn<std::optional<double>>("rateLevel"); // page conversion
        QTest::addColumn<QString>("levelLabel");
        const std::optional<double> none;
        // Positions 30 to 59 are the period and 0 to 29 the window before: 30 * 5 = 150 downloads
        // each. The level is the earlier sum per position, 150 / 30 = 5, and the rate level is 150
        // / 600 = 0.25.
        QTest::newRow("month at index 30 of 60") << 60 << QStringLiteral("2025-01-31") << int(OverviewPeriod::month) << 30
                                                 << std::optional(150.0) << std::optional(150.0) << std::optional(5.0)
                                                 << std::optional(0.25) << QStringLiteral("The 30 days before");
        // Only ten days before the period: the level spreads their sum over the thirty positions.
        QTest::newRow("month at index 10 of 40") << 40 << QStringLiteral("2025-01-11") << int(OverviewPeriod::month) << 30
                                                 << std::optional(150.0) << std::optional(50.0) << std::optional(50.0 / 30)
                                                 << std::optional(0.25) << QStringLiteral("The 30 days before");
        // With no usable start the period takes in the whole series, 40 * 5 = 200. Nothing is left
        // before it, so both the comparison and the level are empty, though the label is still
        // set.
        QTest::newRow("month, start unreadable") << 40 << QStringLiteral("2025-1") << int(OverviewPeriod::month) << 40
                                                 << std::optional(200.0) << none << none << none << QStringLiteral("The 30 days before");
        QTest::newRow("month, start before the series") << 40 << QStringLiteral("2024-12-01") << int(OverviewPeriod::month) << 40
                                                        << std::optional(200.0) << none << none << none << QStringLiteral("The 30 days before");
        // Here the level comes from the period itself, so it exists without any days before: 200
        // downloads over two months, January and nine days of February, is 100 a bucket.
        QTest::newRow("year, start unreadable") << 40 << QStringLiteral("x") << int(OverviewPeriod::year) << 2
                                                << std::optional(200.0) << none << std::optional(100.0) << std::optional(0.25)
                                                << QStringLiteral("Last 12 months");
        // Thirty earlier days exist, yet before stays empty. Jan 31, February and Mar 1 make three
        // monthly buckets, and 150 / 3 = 50 is the level.
        QTest::newRow("all keeps no window before") << 60 << QStringLiteral("2025-01-31") << int(OverviewPeriod::all) << 3
                                                    << std::optional(150.0) << none << std::optional(50.0) << std::optional(0.25)
                                                    << QStringLiteral("Since launch");
        QTest::newRow("week") << 14 << QStringLiteral("2025-01-08") << int(OverviewPeriod::week) << 7 << std::optional(35.0)
                              << std::optional(35.0) << std::optional(5.0) << std::optional(0.25) << QStringLiteral("The 7 days before");
    }
    void metricsWindows()
    {
        QFETCH(int, days);
        QFETCH(QString, periodStart);
        QFETCH(int, period);
        QFETCH(int, buckets);
        QFETCH(std::optional<double>, total);
        QFETCH(std::optional<double>, before);
        QFETCH(std::optional<double>, level);
        QFETCH(std::optional<double>, rateLevel);
        QFETCH(QString, levelLabel);
        const auto got = OverTimeModel::metrics(series(days), periodStart, OverviewPeriod(period), false, false);
        QVERIFY(got);
        const OverTimeMetric *downloads = find(got->counts, "downloads");
        QVERIFY(downloads);
        QCOMPARE(downloads->points.size(), buckets);
        QCOMPARE(downloads->total, total);
        QCOMPARE(downloads->before, before);
        // Whether a level exists is settled first, so that the dereference below can't touch an
        // empty optional. The compare is fuzzy because 50 / 30 has no exact binary form.
        QVERIFY(downloads->level.has_value() == level.has_value());
        if (level)
            QVERIFY(qFuzzyCompare(*downloads->level, *level));
        QCOMPARE(downloads->levelLabel, levelLabel);
        const OverTimeMetric *page = find(got->rates, "page");
        // A rate level divides sums, so a short window does not thin it out: with ten days before
        // it is 50 / 200 = 0.25, while the count level drops to 50 / 30.
        QCOMPARE(page->level, rateLevel);
    }

    void metricsOrderAndStages_data()
    {
        QTest::addColumn<bool>("posts");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("rates");
        QTest::newRow("every stage") << true << true
                                     << words("posts seen pageViews downloads weekly paid")
                                     << words("reach tap page conversion paidRate");
        // Each flag takes out a count together with the rate that depends on it: posts goes with
        // reach, and paid with paidRate.
        QTest::newRow("no posts, no paid") << false << false << words("seen pageViews downloads weekly")
                                           << words("tap page conversion");
    }
    void metricsOrderAndStages()
    {
        QFETCH(bool, posts);
        QFETCH(bool, paid);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, rates);
        FunnelSeries input = series(30);
        // The weekly count shows up only when the series has weeks, so both rows need these.
        input.weeks = {{QStringLiteral("2025-01-13"), 70}, {QStringLiteral("2025-01-20"), 80}};
        const auto got = OverTimeModel::metrics(input, QStringLiteral("2025-01-01"), OverviewPeriod::month, posts, paid);
        QVERIFY(got);
        // The lists are compared in order, so moving a metric fails here just as removing one
        // does.
        QCOMPARE(ids(got->counts), counts);
        QCOMPARE(ids(got->rates), rates);
        const OverTimeMetric *tap = find(got->rates, "tap");
        QCOMPARE(tap->from, std::optional(FunnelStep::impressions));
        QCOMPARE(tap->step, FunnelStep::pageViews);
        // With a bucket of one day the sums are that day's own: 20 page views of 100 impressions,
        // 0.2.
        QCOMPARE(tap->points.first().value, std::optional(0.2));
        QCOMPARE(tap->points.first().num, std::optional(20.0));
        QCOMPARE(tap->points.first().den, std::optional(100.0));
        // Counts carry no num; only rates have the two sums that pointText() can spell out.
        QCOMPARE(find(got->counts, "seen")->points.first().num, std::nullopt);
    }

    // Days without impressions leave their positions without a value and out of every rate over them.
    void gapsZerosAndLeftDays()
    {
        // Each of the three days breaks something else, and a week has one point per day, so point
        // i is day i.
        FunnelSeries input = series(3);
        input.seen[0] = std::nullopt; // all-null position
        input.seen[1] = 0.0; // zero denominator
        input.left[2] = true; // left out of the rates only
        // The values on the left day are huge so that they can't hide: had the day been counted,
        // the page rate would be close to 1 and not 10 / 40 = 0.25.
        input.downloads[2] = 1e9;
        input.pageViews[2] = 1e9;
        const auto got = OverTimeModel::metrics(input, QStringLiteral("2025-01-01"), OverviewPeriod::week, false, false);
        QVERIFY(got);
        QCOMPARE(find(got->counts, "seen")->points.at(0).value, std::nullopt);
        // A known zero is a value and is kept apart from a gap; it only becomes "no value" as the
        // denominator of a rate, as checked below.
        QCOMPARE(find(got->counts, "seen")->points.at(1).value, std::optional(0.0));
        for (const char *rate : {"tap", "conversion"}) {
            QCOMPARE(find(got->rates, rate)->points.at(0).value, std::nullopt);
            QCOMPARE(find(got->rates, rate)->points.at(1).value, std::nullopt);
        }
        // Counts do include the left day: 5 + 5 + 1e9.
        QCOMPARE(find(got->counts, "downloads")->total, std::optional(1e9 + 10));
        const OverTimeMetric *page = find(got->rates, "page");
        QCOMPARE(page->total, std::optional(0.25)); // the huge day is left out
        QCOMPARE(page->points.at(2).value, std::nullopt);
        QCOMPARE(find(got->rates, "tap")->total, std::nullopt); // only a zero denominator was left
    }

    void weeklyUsers_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<std::optional<double>>("before");
        // The period starts on 2025-01-31 (index 30): weeks from 2025-01-25 on are kept.
        QTest::newRow("weeks before the cutoff dropped") << words("2025-01-13 2025-01-20 2025-01-27 2025-02-03")
                                                         << words("2025-01-27 2025-02-03") << std::optional(3.0);
        // Only the week of Jan 27 passes the cutoff. One point makes no line, so the last two
        // weeks are shown instead, even though the first of them lies before the cutoff.
        QTest::newRow("one left after the cutoff: the last two") << words("2025-01-13 2025-01-20 2025-01-27")
                                                                 << words("2025-01-20 2025-01-27") << std::optional(2.0);
        // An old week is still shown when it is all there is, but it has nothing to be compared
        // with.
        QTest::newRow("a single week") << words("2024-06-03") << words("2024-06-03") << std::optional<double>();
        QTest::newRow("no weeks") << QStringList{} << QStringList{} << std::optional<double>();
    }
    void weeklyUsers()
    {
        QFETCH(QStringList, starts);
        QFETCH(QStringList, shown);
        QFETCH(std::optional<double>, before);
        FunnelSeries input = series(60);
        // Week i has i + 1 people, so a value tells which week it came from.
        for (int i = 0; i < starts.size(); ++i)
            input.weeks.append({starts.at(i), double(i + 1)});
        const auto got = OverTimeModel::metrics(input, QStringLiteral("2025-01-31"), OverviewPeriod::month, false, false);
        QVERIFY(got);
        const OverTimeMetric *weekly = find(got->counts, "weekly");
        // With no weeks the metric is left out altogether and is not added with an empty list of
        // points.
        if (shown.isEmpty()) {
            QVERIFY(!weekly);
            return;
        }
        QVERIFY(weekly);
        QStringList got_;
        for (const auto &point : weekly->points)
            got_.append(point.id);
        QCOMPARE(got_, shown);
        QCOMPARE(weekly->points.first().label, QStringLiteral("Week of ") + OverTimeTexts::edgeLabel(shown.first()));
        // The total is the latest week and not a sum, as the same people may come back each week.
        // With four weeks it is 4, and before is 3, the week ahead of it.
        QCOMPARE(weekly->total, std::optional(double(starts.size())));
        QCOMPARE(weekly->before, before);
        // The weekly metric has no dashed level, and so no label for one.
        QVERIFY(weekly->weekly && !weekly->level && weekly->levelLabel.isEmpty());
    }

    void tileTexts_data()
    {
        QTest::addColumn<bool>("rate");
        QTest::addColumn<int>("step");
        QTest::addColumn<std::optional<double>>("total");
        QTest::addColumn<std::optional<double>>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("change");
        QTest::addColumn<std::optional<bool>>("tone");
        const std::optional<bool> neutral;
        const int downloads = int(FunnelStep::downloads);
        // The change is relative to before: (30 - 40) / 40 is -25%. The arrow carries the sign,
        // and a fall has the tone false.
        QTest::newRow("count fell") << false << downloads << std::optional(30.0) << std::optional(40.0) << QStringLiteral("30")
                                    << QStringLiteral("▼ 25%") << std::optional(false);
        QTest::newRow("count tenfold") << false << downloads << std::optional(400.0) << std::optional(40.0) << QStringLiteral("400")
                                       << QStringLiteral("▲ 900%") << std::optional(true);
        QTest::newRow("count unchanged") << false << downloads << std::optional(40.0) << std::optional(40.0)
                                         << QStringLiteral("40") << QStringLiteral("Same") << neutral;
        // There is no percentage of zero, so the rise is put in words but keeps its good tone.
        QTest::newRow("count up from 0") << false << downloads << std::optional(5.0) << std::optional(0.0) << QStringLiteral("5")
                                         << QStringLiteral("Up from 0") << std::optional(true);
        // Zero after zero gives no change text at all, unlike 40 after 40, which says "Same".
        QTest::newRow("count still 0") << false << downloads << std::optional(0.0) << std::optional(0.0) << QStringLiteral("0")
                                       << QString() << neutral;
        // A number that doesn't fit a 64-bit integer is shown as a dash, and its change is
        // dropped, since neither could be rounded to an integer.
        QTest::newRow("count, change past 64 bits") << false << downloads << std::optional(1e300) << std::optional(1.0)
                                                    << QStringLiteral("–") << QString() << neutral;
        QTest::newRow("count, nothing known") << false << downloads << std::optional<double>() << std::optional<double>()
                                              << QStringLiteral("–") << QString() << neutral;
        // The retained step alone brings the tilde; the metric is not marked weekly here.
        QTest::newRow("weekly users") << false << int(FunnelStep::retained) << std::optional(1234.0) << std::optional<double>()
                                      << QStringLiteral("~1,234") << QString() << neutral;
        // Rates change by the difference in points, 12 - 10 = 2.0, not by the relative 20%.
        QTest::newRow("rate up") << true << downloads << std::optional(0.12) << std::optional(0.10) << QStringLiteral("12%")
                                 << QStringLiteral("▲ 2.0 pts") << std::optional(true);
        // The difference is 0.01 points, which rounds to 0.0 at the one decimal shown, so it
        // counts as no change.
        QTest::newRow("rate same") << true << downloads << std::optional(0.1201) << std::optional(0.12) << QStringLiteral("12%")
                                   << QStringLiteral("Same") << neutral;
    }
    void tileTexts()
    {
        QFETCH(bool, rate);
        QFETCH(int, step);
        QFETCH(std::optional<double>, total);
        QFETCH(std::optional<double>, before);
        QFETCH(QString, value);
        QFETCH(QString, change);
        QFETCH(std::optional<bool>, tone);
        OverTimeMetric metric;
        metric.isRate = rate;
        metric.step = FunnelStep(step);
        metric.total = total;
        metric.before = before;
        QCOMPARE(OverTimeTexts::valueText(metric, total), value);
        const auto got = OverTimeTexts::changeText(metric);
        // A missing change is read as an empty text and a neutral tone, which is how the rows
        // without a change write it.
        QCOMPARE(got ? got->text : QString(), change);
        QCOMPARE(got ? got->good : std::nullopt, tone);
    }

    void pointTexts_data()
    {
        QTest::addColumn<bool>("rate");
        QTest::addColumn<int>("step");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<std::optional<double>>("num");
        QTest::addColumn<std::optional<double>>("den");
        QTest::addColumn<QString>("text");
        const int downloads = int(FunnelStep::downloads);
        // The sums are rounded to whole numbers with halves going up, 1234.5 to 1,235, while the
        // percentage comes from the value.
        QTest::newRow("rate with its sums") << true << downloads << std::optional(0.12345) << std::optional(1234.5)
                                            << std::optional(10000.0) << QStringLiteral("Mar 5: 12%, 1,235 of 10,000");
        // Small rates keep one decimal, 5.0%, where 0.12345 above is cut to 12%.
        QTest::newRow("rate without sums") << true << downloads << std::optional(0.05) << std::optional<double>()
                                           << std::optional<double>() << QStringLiteral("Mar 5: 5.0%");
        QTest::newRow("not in yet") << false << downloads << std::optional<double>() << std::optional<double>()
                                    << std::optional<double>() << QStringLiteral("Mar 5: not in yet");
        // Point texts shorten large counts, 12345 to 12.3k, and the step again adds the tilde.
        QTest::newRow("weekly count") << false << int(FunnelStep::retained) << std::optional(12345.0) << std::optional<double>()
                                      << std::optional<double>() << QStringLiteral("Mar 5: ~12.3k");
    }
    void pointTexts()
    {
        QFETCH(bool, rate);
        QFETCH(int, step);
        QFETCH(std::optional<double>, value);
        QFETCH(std::optional<double>, num);
        QFETCH(std::optional<double>, den);
        QFETCH(QString, text);
        OverTimeMetric metric;
        metric.isRate = rate;
        metric.step = FunnelStep(step);
        QCOMPARE(OverTimeTexts::pointText(metric, {QStringLiteral("2025-03-05"), QStringLiteral("Mar 5"), value, num, den}), text);
    }

    void edgeLabelsAndHelp()
    {
        QCOMPARE(OverTimeTexts::edgeLabel(QStringLiteral("2025-03")), QStringLiteral("Mar"));
        // A month that can't be read falls back to January, and one past the end is held at
        // December, so a bad id still gives a label.
        QCOMPARE(OverTimeTexts::edgeLabel(QStringLiteral("2025-xx")), QStringLiteral("Jan"));
        QCOMPARE(OverTimeTexts::edgeLabel(QStringLiteral("2025-14")), QStringLiteral("Dec"));
        QCOMPARE(OverTimeTexts::edgeLabel(QStringLiteral("2025-03-05")), QStringLiteral("Mar 5"));
        OverTimeMetric metric;
        metric.label = QStringLiteral("Downloads");
        metric.levelLabel = QStringLiteral("The 30 days before");
        // The level label is reused inside a sentence, so its first letter is lowered.
        QCOMPARE(OverTimeTexts::tileHelp(metric), QStringLiteral("Dashed: the 30 days before"));
        // The level label is still set, but a weekly metric has no dashed line to explain, so the
        // help falls back to the metric's own label.
        metric.weekly = true;
        QCOMPARE(OverTimeTexts::tileHelp(metric), QStringLiteral("Downloads"));
    }

    void yDomain_data()
    {
        QTest::addColumn<OverTimeMetric>("metric");
        QTest::addColumn<double>("top");
        // A point without a value adds nothing to the maximum, which leaves the floor of 1 and 12%
        // of headroom above it.
        OverTimeMetric empty;
        empty.points.append({QStringLiteral("a"), QString(), {}, {}, {}});
        QTest::newRow("nothing known") << empty << 1.12;
        QTest::newRow("small counts use a floor of 1") << pointsMetric(false, 1) << 1.12;
        // The only value is 0, so the floor decides. Rates have a far smaller one than counts, or
        // ordinary rates would lie flat at the bottom of the plot.
        QTest::newRow("tiny rates use a floor") << pointsMetric(true, 1) << 0.0001 * 1.12;
        // The points reach only 2, so a level of 10 would be drawn off the plot if it did not
        // raise the top to 11.2.
        OverTimeMetric levelled = pointsMetric(false, 3);
        levelled.level = 10;
        QTest::newRow("the level counts") << levelled << 10 * 1.12;
    }
    void yDomain()
    {
        QFETCH(OverTimeMetric, metric);
        QFETCH(double, top);
        QVERIFY(qFuzzyCompare(OverTimeTexts::yDomainTop(metric), top));
    }

    void hoverTargets_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("id"); // empty: nothing hovered
        QTest::newRow("left edge") << 4 << 0.0 << 100.0 << QStringLiteral("0");
        // Four points over a width of 100 give slots of 25, and a slot owns its left edge: 25 / 25
        // is slot 1.
        QTest::newRow("just inside the second slot") << 4 << 25.0 << 100.0 << QStringLiteral("1");
        // 100 / 25 would be slot 4, one past the end, so the right edge is held to the last point.
        QTest::newRow("right edge picks the last") << 4 << 100.0 << 100.0 << QStringLiteral("3");
        QTest::newRow("left of the plot") << 4 << -0.5 << 100.0 << QString();
        QTest::newRow("right of the plot") << 4 << 100.5 << 100.0 << QString();
        // With no width there are no slots to divide by, even though x = 0 lies on both edges.
        QTest::newRow("no plot width") << 4 << 0.0 << 0.0 << QString();
        QTest::newRow("no points") << 0 << 10.0 << 100.0 << QString();
    }
    void hoverTargets()
    {
        QFETCH(int, points);
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(QString, id);
        // No target is turned into an empty string, which can't be mistaken for a point because
        // the ids here are digits.
        QCOMPARE(OverTimeTexts::hoverTarget(pointsMetric(false, points), x, width).value_or(QString()), id);
    }
};

// The class with Q_OBJECT lives in this .cpp, so its moc output is included here, after the class
// it refers to.
VELMORA_TEST_MAIN(tst_FunnelOverTime)
#include "tst_FunnelOverTime.moc"
