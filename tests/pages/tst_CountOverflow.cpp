// Counts at the ends of 64 bits through every merge and model that adds or subtracts them. The test build
// stops at the first signed overflow, so each row also shows that nothing wraps on the way.
#include "DeepDiveFixture.h"
#include "design/AllAppsRows.h"
#include "design/TextFormat.h"
#include "pages/keywords/DeepDiveChart.h"
#include "pages/posts/CampaignModel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/recommendations/RecommendationsPayload.h"
#include "pages/releases/ReleaseModel.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueData.h"
#include "support/TestMain.h"

#include <QTest>
#include <QTimeZone>

#include <limits>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The two ends are not mirror images: kMin is -9223372036854775808 while kMax is
// 9223372036854775807, so -kMin does not fit in a qint64. Many of the rows below turn on that
// difference of one.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Two apps' counts of one row and what their sum reads.
void sumTable()
{
    // The column names have to match the QFETCH names in the tests that share this table, since Qt
    // looks the values up by name at run time. The expected sum sticks at kMax or kMin instead of
    // wrapping.
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("sum");
    QTest::newRow("small") << qint64(2) << qint64(3) << qint64(5);
    QTest::newRow("max and 1") << kMax << qint64(1) << kMax;
    QTest::newRow("max and max") << kMax << kMax << kMax;
    // Lands exactly on the end without passing it: kMax - 1 + 1 is kMax. The next row goes one
    // further, to a true sum of kMax + 1, and has to read the same.
    QTest::newRow("below max and 1") << kMax - 1 << qint64(1) << kMax;
    QTest::newRow("below max and 2") << kMax - 1 << qint64(2) << kMax;
    QTest::newRow("min and -1") << kMin << qint64(-1) << kMin;
    QTest::newRow("min and min") << kMin << kMin << kMin;
    QTest::newRow("above min and -2") << kMin + 1 << qint64(-2) << kMin;
    // Opposite ends cancel and need no clamping: 9223372036854775807 - 9223372036854775808 is -1.
    // An addition that clamped as soon as it saw an extreme operand would fail here.
    QTest::newRow("max and min") << kMax << kMin << qint64(-1);
}

// A value and the one it is compared with, and their difference.
void differenceTable()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("difference");
    QTest::newRow("small") << qint64(7) << qint64(3) << qint64(4);
    QTest::newRow("max less min") << kMax << kMin << kMax;
    QTest::newRow("min less max") << kMin << kMax << kMin;
    // The true difference is 9223372036854775808, one more than a qint64 holds, so it reads kMax.
    // The next row, -1 less kMin, is kMax exactly and needs no clamping.
    QTest::newRow("0 less min") << qint64(0) << kMin << kMax;
    QTest::newRow("-1 less min") << qint64(-1) << kMin << kMax;
    QTest::newRow("min less 1") << kMin << qint64(1) << kMin;
    QTest::newRow("max less -1") << kMax << qint64(-1) << kMax;
    // Tells a real clamped subtraction from one that negates first. Clamping -kMin to kMax and
    // adding it to kMin + 1 gives 0, but the right answer is 1.
    QTest::newRow("above min less min") << kMin + 1 << kMin << qint64(1);
}

// Builds a keyword with only the ranks it is given. A side passed as nullopt stays unset, which is
// how the rows for "entered" have no rank before and those for "dropped" have none after.
releases::KeywordImpact keywordMove(const QString &movement, std::optional<qint64> before, std::optional<qint64> after)
{
    releases::KeywordImpact keyword;
    keyword.movement = movement;
    if (before)
        keyword.before = releases::RankStat { before };
    if (after)
        keyword.after = releases::RankStat { after };
    return keyword;
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus _data. The sum and
// difference tests share the two tables above, so a row added there reaches all the tests that use
// that table.
class TestCountOverflow : public QObject
{
    Q_OBJECT

private slots:
    void allAppsRowMerges_data() { sumTable(); }

    void allAppsRowMerges()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, sum);
        // Both apps use the same country, and the helpers below likewise repeat one week, one kind
        // or one word. The two inputs therefore fall into a single merged row, which is why
        // front() is the row that holds the sum.
        const auto country = [](qint64 count) { return RatingsCountryRating { u"us"_s, count, 4.0 }; };
        QCOMPARE(mergeRatingCountries({ { country(a) }, { country(b) } }).front().count, sum);
        const auto added = [](qint64 count) { return RatingsCountryAdd { u"us"_s, count, 4.0 }; };
        QCOMPARE(mergeRatingCountryAdds({ { added(a) }, { added(b) } }).front().added, sum);

        // The same number goes in as the week's total and as its added ratings, so one merge
        // checks both fields. They differ in type: the total is optional and the added figure is
        // not.
        const auto week = [](qint64 count) { return RatingsWeekPoint { u"2024-W01"_s, count, count, 4.5, std::nullopt }; };
        const RatingsWeekPoint weeks = mergeRatingWeeks({ { week(a) }, { week(b) } }).front();
        QCOMPARE(weeks.count, std::optional<qint64>(sum));
        QCOMPARE(weeks.added, sum);
        QCOMPARE(mergeRatingRangePoints({ { week(a) }, { week(b) } }).front().added, sum);
        // A total that one app does not know makes the merged total unknown as well. Counting it
        // as 0 would show the other app's total as if it were that of both.
        RatingsWeekPoint unknown = week(a);
        unknown.count.reset();
        QCOMPARE(mergeRatingWeeks({ { unknown }, { week(b) } }).front().count, std::nullopt);

        const auto pattern = [](qint64 events) { return MarketingPattern { u"launch"_s, events, 0.5, 0.5, 0.5, 0.5 }; };
        QCOMPARE(mergePatterns({ { pattern(a) }, { pattern(b) } }).front().events, sum);
        const auto value = [](qint64 events) { return MarketingKindLiftValue { u"k"_s, 1.0, 2.0, events }; };
        QCOMPARE(mergeKindLiftValues({ { value(a) }, { value(b) } }).front().events, sum);
        // The events count sits at two levels, on the kind itself and on the value nested inside
        // it. The merge has to clamp both, so both are compared below.
        const auto lift = [&](qint64 events) { return MarketingKindLift { u"launch"_s, events, { value(events) } }; };
        const MarketingKindLift lifts = mergeKindLifts({ { lift(a) }, { lift(b) } }).front();
        QCOMPARE(lifts.events, sum);
        QCOMPARE(lifts.patterns.front().events, sum);
        const auto word = [](qint64 reviews) { return RatingsReviewWord { u"crash"_s, reviews, 2.0, false }; };
        QCOMPARE(mergeReviewWords({ { word(a) }, { word(b) } }).front().reviews, sum);
    }

    void revenueMerges_data() { sumTable(); }

    void revenueMerges()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, sum);
        // Puts one number into the counts of a whole revenue record. The dates are the same for
        // both apps, so the trend points and the trial starts of 2024-01-02 merge into one day
        // whose figures are the row's sum.
        const auto data = [](qint64 n) {
            RevenueData d;
            d.recurring.paying = n;
            d.recurring.inTrial = n;
            d.recurring.billingRetry = n;
            d.trials = RevTrials { n, n, n, n, n, std::nullopt, std::nullopt };
            RevRange range;
            range.from = u"2024-01-01"_s;
            range.to = u"2024-01-31"_s;
            range.payingAtStart = n;
            range.prevNew = n;
            range.prevChurned = n;
            range.trend = { RevTrendPoint { u"2024-01-02"_s, n, 0, n, n, 0 } };
            range.trialStarts = std::vector<RevDayCount> { { u"2024-01-02"_s, n } };
            d.range = range;
            return d;
        };
        const RevenueData merged = RevenueData::merged({ { u"a"_s, data(a) }, { u"b"_s, data(b) } });
        QCOMPARE(merged.recurring.paying, sum);
        QCOMPARE(merged.recurring.inTrial, sum);
        QCOMPARE(merged.recurring.billingRetry, sum);
        QCOMPARE(merged.trials.started, sum);
        QCOMPARE(merged.trials.paid, sum);
        QCOMPARE(merged.trials.lapsed, sum);
        QCOMPARE(merged.trials.billingRetry, sum);

        // Merges the ranges directly, apart from the merge of the whole records above. The QVERIFY
        // leaves the test if no range comes back, so the dereferences after it are not reached
        // with an empty optional.
        const std::optional<RevRange> range = RevRange::merged({ { u"a"_s, *data(a).range }, { u"b"_s, *data(b).range } });
        QVERIFY(range);
        QCOMPARE(range->payingAtStart, sum);
        QCOMPARE(range->prevNew, std::optional<qint64>(sum));
        QCOMPARE(range->prevChurned, std::optional<qint64>(sum));
        QCOMPARE(range->trend.front().paying, sum);
        QCOMPARE(range->trend.front().started, sum);
        QCOMPARE(range->trend.front().stopped, sum);
        QCOMPARE(range->trialStarts->front().count, sum);

        // The models read the merged figures: sums of sums and differences of them.
        RevenueData one = data(a);
        // Puts b beside a in one record, so that the row's two counts can meet inside a single
        // model. The results are dropped: these calls only have to return without a signed
        // overflow stopping the test build.
        one.recurring.inTrial = b;
        one.recurring.billingRetry = b;
        one.trials.lapsed = b;
        (void)paying::hasSubscriptionActivity(one);
        (void)paying::paidFunnelInsight(one.trials);
        (void)paying::churnFigures(one, *one.range);
    }

    void listingFooterSearches_data() { sumTable(); }

    void listingFooterSearches()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, sum);
        recommendations::RecommendationsPayload first;
        first.keywordCount = a;
        recommendations::RecommendationsPayload second;
        second.keywordCount = b;
        // Takes the payloads by pointer, so both locals have to outlive the call. The time is a
        // fixed one in UTC, which keeps the result independent of the clock and zone of the
        // machine.
        const std::vector<DataSourceItem> items =
            recommendations::allAppsSources({ &first, &second }, QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc()));
        // Only the first word of the second source's line is compared, which is where the summed
        // keyword count stands. The number therefore has to be written without spaces inside it.
        QCOMPARE(items.at(1).line.section(QLatin1Char(' '), 0, 0), plainIntegerText(sum));
    }

    void revenueDifferences_data() { differenceTable(); }

    void revenueDifferences()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, before);
        QFETCH(qint64, difference);
        RevenueData data;
        data.recurring.paying = now;
        RevRange range;
        range.payingAtStart = before;
        // The day's started count is now and its stopped count is before, so the flow tile works
        // out the same difference as the paying tile, which compares data.recurring.paying with
        // range.payingAtStart.
        range.trend = { RevTrendPoint { u"2024-01-02"_s, now, 0, now, before, 0 } };
        const std::vector<GrowthTile> tiles = paying::trendTiles(data, range, OverviewPeriod::month);
        // Tiles are found by id, so their order may change without breaking the test. The QVERIFY
        // on the iterator has to come before it is dereferenced.
        const auto paying = std::find_if(tiles.begin(), tiles.end(), [](const GrowthTile &t) { return t.id == u"paying"_s; });
        QVERIFY(paying != tiles.end());
        QCOMPARE(paying->delta, std::optional<ChangeResult>(countChangeText(difference, QString(), true)));
        const auto flow = std::find_if(tiles.begin(), tiles.end(), [](const GrowthTile &t) { return t.id == u"flow"_s; });
        QVERIFY(flow != tiles.end());
        // The difference has to be clamped as an integer before it becomes a double. For kMax less
        // kMin, converting first would give about 1.8e19, while the clamped value is about 9.2e18.
        QCOMPARE(flow->spark.front(), std::optional<double>(double(difference)));
    }

    void newRatingsAgainstBefore_data() { differenceTable(); }

    void newRatingsAgainstBefore()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, before);
        QFETCH(qint64, difference);
        ratings::PeriodRange range;
        range.added = now;
        range.addedBefore = before;
        const std::optional<ChangeResult> delta = ratings::newRatingsDelta(range, OverviewPeriod::month);
        QVERIFY(delta);
        // The month period has to bring the wording about 30 days, and the number in the text has
        // to be the clamped difference. Only the text of the result is compared here.
        QCOMPARE(delta->text, countChangeText(difference, QStringLiteral("vs the 30 days before"), true).text);
    }

    void releaseMoveGain_data()
    {
        QTest::addColumn<releases::KeywordImpact>("keyword");
        QTest::addColumn<std::optional<qint64>>("gain");
        // Entering counts as a climb from rank 101, so rank 1 gains 101 - 1 = 100. At kMax the
        // subtraction would be negative, and the gain stops at 0: entering is never a loss.
        QTest::newRow("entered at 1") << keywordMove(u"entered"_s, std::nullopt, 1) << std::optional<qint64>(100);
        QTest::newRow("entered at max") << keywordMove(u"entered"_s, std::nullopt, kMax) << std::optional<qint64>(0);
        QTest::newRow("entered at min") << keywordMove(u"entered"_s, std::nullopt, kMin) << std::optional<qint64>(kMax);
        QTest::newRow("entered above min") << keywordMove(u"entered"_s, std::nullopt, kMin + 1) << std::optional<qint64>(kMax);
        // The mirror of entering: a drop counts as a fall to rank 101, so leaving rank 100 gives
        // 100 - 101 = -1. From kMax the result would be positive and is held at 0.
        QTest::newRow("dropped from 100") << keywordMove(u"dropped"_s, 100, std::nullopt) << std::optional<qint64>(-1);
        QTest::newRow("dropped from max") << keywordMove(u"dropped"_s, kMax, std::nullopt) << std::optional<qint64>(0);
        QTest::newRow("dropped from min") << keywordMove(u"dropped"_s, kMin, std::nullopt) << std::optional<qint64>(kMin);
        QTest::newRow("dropped from above min") << keywordMove(u"dropped"_s, kMin + 1, std::nullopt) << std::optional<qint64>(kMin);
        // With both ranks known the gain is before less after, so a smaller rank number is a gain.
        // Here kMax less kMin passes the upper end and reads kMax; the next row is its mirror.
        QTest::newRow("up from max to min") << keywordMove(u"up"_s, kMax, kMin) << std::optional<qint64>(kMax);
        QTest::newRow("down from min to max") << keywordMove(u"down"_s, kMin, kMax) << std::optional<qint64>(kMin);
    }

    void releaseMoveGain()
    {
        QFETCH(releases::KeywordImpact, keyword);
        QFETCH(std::optional<qint64>, gain);
        QCOMPARE(releases::moveGain(keyword), gain);
    }

    void marketingMoveMarker_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<QString>("marker");
        // This is kMax in decimal, spelled out so that the expected text does not come from the
        // code under test. It also stands for kMin, whose magnitude is one too large for a qint64.
        const QString largest = u"9223372036854775807"_s;
        QTest::newRow("up 3") << u"up"_s << qint64(3) << text::up + u"3"_s;
        QTest::newRow("up max") << u"up"_s << kMax << text::up + largest;
        // The arrow follows the move and not the sign of the delta: a negative delta with "up"
        // still points up, and a positive one with "down" still points down. The number is shown
        // without a sign.
        QTest::newRow("up min") << u"up"_s << kMin << text::up + largest;
        QTest::newRow("up above min") << u"up"_s << kMin + 1 << text::up + largest;
        QTest::newRow("down -3") << u"down"_s << qint64(-3) << text::down + u"3"_s;
        QTest::newRow("down min") << u"down"_s << kMin << text::down + largest;
        QTest::newRow("down above min") << u"down"_s << kMin + 1 << text::down + largest;
        QTest::newRow("down max") << u"down"_s << kMax << text::down + largest;
    }

    void marketingMoveMarker()
    {
        QFETCH(QString, move);
        QFETCH(qint64, delta);
        QFETCH(QString, marker);
        QCOMPARE(posts::moveMarkerText(move, delta).marker, marker);
    }

    void deepDiveAxisStaysWithinRanks_data()
    {
        QTest::addColumn<qint64>("floor");
        QTest::addColumn<QString>("deepestLabel");
        // A floor up to 10000 is labelled as it stands, with a plus sign after it. From 10001 on
        // the label stays at 10000+, so a huge floor cannot stretch the axis.
        QTest::newRow("200") << qint64(200) << u"200+"_s;
        QTest::newRow("10000") << qint64(10000) << u"10000+"_s;
        QTest::newRow("10001") << qint64(10001) << u"10000+"_s;
        QTest::newRow("below max") << kMax - 1 << u"10000+"_s;
        QTest::newRow("max") << kMax << u"10000+"_s;
    }

    void deepDiveAxisStaysWithinRanks()
    {
        QFETCH(qint64, floor);
        QFETCH(QString, deepestLabel);
        keywords::DeepDive dive = test::deepDiveFixture(QDate(2024, 5, 30), 10);
        dive.rankFloor = floor;
        dive.ranksByDate.insert(dive.dates.first(), std::nullopt); // a day below the floor
        class FixedMetrics final : public chart::ChartTextMetrics
        {
        public:
            // Each character is 6 wide whatever the font size or weight, and each line is 12 high,
            // so the layout does not depend on the fonts installed where the test runs.
            double width(const QString &text, double, QFont::Weight) const override { return 6.0 * text.size(); }
            double lineHeight(double) const override { return 12; }
        } metrics;
        const keywords::rankchart::Scene scene =
            keywords::rankchart::layout(keywords::deepDiveChartInput(dive, {}, {}), QSizeF(600, 300), metrics);
        QVERIFY(!scene.yTicks.isEmpty());
        QCOMPARE(scene.yTicks.last().text, deepestLabel);
        // Six characters is the length of "10000+", the longest label the cap allows. This covers
        // the ticks above the deepest one too, where an uncapped floor could leave a 19-digit
        // number.
        for (const auto &tick : scene.yTicks)
            QVERIFY2(tick.text.size() <= 6, qPrintable(tick.text));
    }
};

VELMORA_TEST_MAIN(TestCountOverflow)
#include "tst_CountOverflow.moc"
