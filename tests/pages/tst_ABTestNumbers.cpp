/*
 * Checks the path from downloaded page figures to what an A/B test reports: JSON decodes into
 * `PageTitles`, its rows are matched to the test's variants, and rates, chances, a winner, chart
 * points and the insight request are worked out from those. The builders below make variants and a
 * started test directly, so later steps can be checked without going through the earlier ones.
 * Missing numbers stay distinct from zero along the whole path, and many rows exist to hold that
 * line. Time is passed in as a fixed instant.
 */
#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABTexts.h"
#include "pages/abtests/ABVariant.h"
#include "pages/abtests/PageTitles.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::abtests;

namespace {

// Five days and five hours after the start set in `startedTest`, which makes this day 6 of that
// test.
const QDateTime kNow(QDate(2024, 3, 10), QTime(20, 0), Qt::UTC);

// The original flag follows from the name, so a row named `kOriginal` is the control. An empty
// `{}` argument means the number is unknown, which differs from 0.
ABVariant row(const QString &name, std::optional<double> impressions, std::optional<double> pageViews,
    std::optional<double> downloads, std::optional<double> redownloads = std::nullopt)
{
    return ABVariant { name, name == kOriginal, impressions, pageViews, downloads, redownloads };
}

// Returns a plain value, so it suits only JSON that is expected to decode. The rejection slot
// calls `decodeJson` itself, because it needs to see the failure.
PageTitles titles(const char *json)
{
    return test::loadFixture<PageTitles>(QByteArray(json));
}

ABTest startedTest(const QStringList &treatments)
{
    ABTest test;
    test.id = QStringLiteral("e1");
    test.appId = QStringLiteral("a1");
    test.name = QStringLiteral("Icons");
    test.state = QStringLiteral("APPROVED");
    test.startDate = QDateTime(QDate(2024, 3, 5), QTime(15, 0), Qt::UTC); // Pacific day 2024-03-05
    test.treatments = treatments;
    return test;
}

// Flattens points into one string, so a single comparison covers their order, series names and
// rates. Four significant digits keep floating-point noise such as 0.30000000000000004 out of the
// text.
QString seriesOf(const QList<PerformancePoint> &points)
{
    QStringList out;
    for (const PerformancePoint &point : points)
        out.append(point.date.toString(QStringLiteral("MM-dd")) + u' ' + point.series + u' ' + QString::number(point.rate, 'g', 4));
    return out.join(QStringLiteral("; "));
}

} // namespace

class tst_ABTestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Optional fields treat a missing key and null alike, but an empty array is a present, empty
    // list: `days` null gives no value while `overall` [] gives a list of none. Unknown keys are
    // ignored.
    void pageTitlesDecode()
    {
        const PageTitles empty = titles(R"({"pages":[]})");
        QVERIFY(empty.pages.isEmpty());
        QCOMPARE(empty.days, std::nullopt);
        QCOMPARE(empty.overall, std::nullopt);

        const PageTitles full = titles(R"({"pages":[{"page_title":"Bold"}],"days":null,"overall":[],
            "extra":1,"pages_extra":{}})");
        QCOMPARE(full.pages.first().impressions, std::nullopt);
        QCOMPARE(full.days, std::nullopt);
        QCOMPARE(full.overall, QList<PageTitles::Overall> {});

        const PageTitles numbers = titles(R"({"pages":[{"page_title":"A","impressions":1200,"page_views":1200.0,
            "downloads":null}],"days":[{"date":"2024-03-05","page_title":"A","pageViews":3}],
            "overall":[{"date":"2024-03-05","impressions":1,"store_page_views":2,"downloads":3}]})");
        QCOMPARE(numbers.pages.first().impressions, 1200.0);
        QCOMPARE(numbers.pages.first().pageViews, 1200.0);
        QCOMPARE(numbers.pages.first().downloads, std::nullopt);
        QCOMPARE(numbers.days->first().pageViews, std::nullopt); // the field's own name is not its key
        QCOMPARE(numbers.overall->first().otherPageViews, std::nullopt);
    }

    // Decoding is all or nothing. A single bad entry discards the whole answer, so a partly read
    // set of figures can't reach the calculations.
    void pageTitlesRejectWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("top level array") << QByteArray(R"([])");
        QTest::newRow("no pages") << QByteArray(R"({"days":[]})");
        QTest::newRow("page without title") << QByteArray(R"({"pages":[{"impressions":1}]})");
        QTest::newRow("title by field name") << QByteArray(R"({"pages":[{"pageTitle":"A"}]})");
        QTest::newRow("count as text") << QByteArray(R"({"pages":[{"page_title":"A","impressions":"1200"}]})");
        // The first day is fine, but the second has no title, and that is enough to reject
        // everything.
        QTest::newRow("one bad day") << QByteArray(R"({"pages":[],"days":[{"date":"2024-03-05","page_title":"A"},{"date":"x"}]})");
        QTest::newRow("days not an array") << QByteArray(R"({"pages":[],"days":{}})");
        QTest::newRow("overall without store page views") << QByteArray(R"({"pages":[],"overall":[{"date":"d","impressions":1,"downloads":1}]})");
        // Null is accepted for optional counts, but store page views are required in an overall
        // row, so null fails just as a missing key does.
        QTest::newRow("overall null store page views") << QByteArray(R"({"pages":[],"overall":[{"date":"d","impressions":1,"store_page_views":null,"downloads":1}]})");
    }

    void pageTitlesRejectWhole()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!decodeJson<PageTitles>(json));
    }

    // Titles match with outer whitespace and case ignored, and the first match wins: "bold icon"
    // with 7 downloads is used, not the later entry with 99. A treatment with no match still gets
    // a row, with its numbers unknown.
    void variantsMatchTitles()
    {
        const PageTitles numbers = titles(R"({"pages":[{"page_title":"DEFAULT PRODUCT PAGE","impressions":100},
            {"page_title":" \tbold icon\t","downloads":7},{"page_title":"Bold Icon","downloads":99}]})");
        const auto variants = variantsOf(startedTest({ QStringLiteral("Bold Icon"), QStringLiteral("Quiet") }), &numbers);
        QVERIFY(variants);
        QCOMPARE(*variants, (QList<ABVariant> { row(kOriginal, 100, {}, {}), row(QStringLiteral("Bold Icon"), {}, {}, 7),
                                row(QStringLiteral("Quiet"), {}, {}, {}) }));

        const PageTitles originalOnly = titles(R"({"pages":[{"page_title":"default product page","impressions":100}]})");
        // Figures for the original alone aren't enough: without a match for at least one treatment
        // there are no variants. The same holds for a test with no treatments and for a null page
        // list.
        QCOMPARE(variantsOf(startedTest({ QStringLiteral("Bold") }), &originalOnly), std::nullopt);
        QCOMPARE(variantsOf(startedTest({}), &numbers), std::nullopt);
        QCOMPARE(variantsOf(startedTest({ QStringLiteral("Bold Icon") }), nullptr), std::nullopt);
    }

    // The expected values agree with a normal approximation that adds one success and one failure
    // to each side. For 50 against 70 of 1000, the rates are 51/1002 and 71/1002, the difference
    // is about 1.871 standard errors, and the chance is 0.96933.
    void chanceToBeatOriginal_data()
    {
        QTest::addColumn<ABVariant>("control");
        QTest::addColumn<ABVariant>("treatment");
        QTest::addColumn<double>("chance"); // NaN: none
        // The column holds a plain double, so NaN marks rows where no chance should be given. It
        // has to be tested with `isnan`, since NaN never equals itself.
        const double none = std::nan("");
        QTest::newRow("50 against 70 of 1000") << row(kOriginal, 1000, {}, 50) << row(u"B"_s, 1000, {}, 70) << 0.96933;
        QTest::newRow("equal counts") << row(kOriginal, 1000, {}, 50) << row(u"B"_s, 1000, {}, 50) << 0.5;
        QTest::newRow("50 against 40") << row(kOriginal, 1000, {}, 50) << row(u"B"_s, 1000, {}, 40) << 0.14272;
        // 50 downloads from 10 impressions is cut to 10 of 10, which keeps the rate from passing
        // 1.
        QTest::newRow("successes capped at trials") << row(kOriginal, 10, {}, 50) << row(u"B"_s, 10, {}, 5) << 0.00427;
        // 30 downloads plus 20 redownloads make 50, so the result equals that of the first row.
        QTest::newRow("redownloads count") << row(kOriginal, 1000, {}, 30, 20) << row(u"B"_s, 1000, {}, 70) << 0.96933;
        // Impressions of 0 and missing impressions both fall back to page views. If those are 0 or
        // missing too, as in the rows that follow, there is no chance to give.
        QTest::newRow("page views stand in for 0 impressions") << row(kOriginal, 0, 1000, 50) << row(u"B"_s, {}, 1000, 70) << 0.96933;
        QTest::newRow("page views 0") << row(kOriginal, {}, 0, 50) << row(u"B"_s, 1000, {}, 70) << none;
        QTest::newRow("no trials") << row(kOriginal, 1000, {}, 50) << row(u"B"_s, {}, {}, 70) << none;
        QTest::newRow("zero impressions on both") << row(kOriginal, 0, {}, 0) << row(u"B"_s, 0, {}, 0) << none;
        // Counts above the 32-bit range must still give a finite result, and equal sides stay at
        // one half.
        QTest::newRow("billions") << row(kOriginal, 4e9, {}, 2e8) << row(u"B"_s, 4e9, {}, 2e8) << 0.5;
        QTest::newRow("NaN downloads") << row(kOriginal, 1000, {}, std::nan("")) << row(u"B"_s, 1000, {}, 70) << none;
    }

    void chanceToBeatOriginal()
    {
        QFETCH(ABVariant, control);
        QFETCH(ABVariant, treatment);
        QFETCH(double, chance);
        // The slot hides the function of the same name, hence the explicit namespace.
        const std::optional<double> got = abtests::chanceToBeatOriginal(control, treatment);
        if (std::isnan(chance)) {
            QCOMPARE(got, std::nullopt);
            return;
        }
        QVERIFY(got);
        // The table gives at most five decimals, so the comparison allows an absolute difference
        // below 0.00005 instead of asking for equality.
        QVERIFY2(std::abs(*got - chance) < 5e-5, qPrintable(QString::number(*got, 'g', 10)));
    }

    void liftAndChangeTexts_data()
    {
        QTest::addColumn<double>("lift");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("tone"); // 1 good, -1 bad, 0 none
        QTest::addColumn<QString>("winner");
        QTest::newRow("40 percent") << 0.4 << u"▲ 40%"_s << 1 << u"▲ 40%"_s;
        // 0.4% rounds to 0, so the cell says "Same" with no tone, while the winner text stays
        // empty.
        QTest::newRow("rounds to same") << 0.004 << u"Same"_s << 0 << u""_s;
        // Half a percent rounds away from zero, so a small loss reads as 1% down and not as
        // "Same".
        QTest::newRow("half a percent down") << -0.005 << u"▼ 1%"_s << -1 << u"▼ 1%"_s;
        // Large lifts are shown as a multiple of the original: a lift of 10.2 means 11.2 times the
        // rate, written as 11x.
        QTest::newRow("multiplier") << 10.2 << u"▲ 11x"_s << 1 << u"▲ 11x"_s;
        QTest::newRow("too large to round") << 1e300 << u""_s << 0 << u""_s;
        QTest::newRow("not a number") << std::nan("") << u""_s << 0 << u""_s;
    }

    void liftAndChangeTexts()
    {
        QFETCH(double, lift);
        QFETCH(QString, cell);
        QFETCH(int, tone);
        QFETCH(QString, winner);
        const std::optional<ChangeResult> change = liftChangeText(lift);
        QCOMPARE(change ? change->text : QString(), cell);
        // A tone exists only when there is a change text; no tone is a missing value, separate
        // from false, which means bad.
        if (change)
            QCOMPARE(change->good, tone == 0 ? std::nullopt : std::optional<bool>(tone > 0));
        QCOMPARE(winnerChangeText(lift), winner);
    }

    // Unlike the chance, the lift uses the raw ratio: 20 of 10 against 5 of 10 is 2.0 / 0.5 - 1 =
    // 3. An original with no conversions or no usable trials gives no lift, since the ratio would
    // divide by zero.
    void liftOverControlDoesNotCap()
    {
        QCOMPARE(*liftOverControl(row(kOriginal, 1000, {}, 50), row(u"B"_s, 1000, {}, 70)), 0.4);
        QCOMPARE(*liftOverControl(row(kOriginal, 10, {}, 5), row(u"B"_s, 10, {}, 20)), 3.0);
        QCOMPARE(liftOverControl(row(kOriginal, 1000, {}, 0), row(u"B"_s, 1000, {}, 70)), std::nullopt);
        QCOMPARE(liftOverControl(row(kOriginal, {}, 0, 5), row(u"B"_s, 1000, {}, 70)), std::nullopt);
    }

    // List order decides among those that qualify: C has a lift of 0.8 against B's 0.4, yet B
    // comes first and wins.
    void winnerIsFirstToReachTheMark()
    {
        const ABVariant control = row(kOriginal, 1000, {}, 50);
        const QList<ABVariant> two { control, row(u"B"_s, 1000, {}, 70), row(u"C"_s, 1000, {}, 90) };
        QCOMPARE(winnerOf(two)->variant.name, QStringLiteral("B"));
        QCOMPARE(winnerOf(two)->lift, 0.4);
        // Only first-time downloads count towards the minimum needed for a verdict. Here 4 are too
        // few in spite of 100 redownloads, and the next line applies the same rule to the
        // original.
        QCOMPARE(winnerOf(QList<ABVariant> { control, row(u"B"_s, 10, {}, 4, 100) }), std::nullopt);
        QCOMPARE(winnerOf(QList<ABVariant> { row(kOriginal, 1000, {}, 4, 50), row(u"B"_s, 1000, {}, 90) }), std::nullopt);
        // 55 against 50 is a lead, but its chance is too far below the mark to name a winner.
        QCOMPARE(winnerOf(QList<ABVariant> { control, row(u"B"_s, 1000, {}, 55) }), std::nullopt);
        QCOMPARE(winnerOf(std::nullopt), std::nullopt);
    }

    void meter()
    {
        QCOMPARE(meterLabel(0.96933), QStringLiteral("97%"));
        QCOMPARE(meterLabel(std::nullopt), QStringLiteral("–"));
        QCOMPARE(meterLabel(std::nan("")), QStringLiteral("–"));
        QCOMPARE(meterFillWidth(0.5, 120), 60.0);
        // 0.00427 * 120 is about 0.5, so the smallest width of 3 applies. NaN also gets that
        // width, which keeps an undefined size out of the layout.
        QCOMPARE(meterFillWidth(0.00427, 120), 3.0);
        QCOMPARE(meterFillWidth(std::nan(""), 120), 3.0);
        QCOMPARE(meterFillWidth(1.5, 120), 120.0);
        // Both colour limits are inclusive: exactly 0.9 is good and exactly 0.1 is bad, while a
        // value just above 0.1 is already neutral.
        QVERIFY(meterColour(0.9) == RDColor::good);
        QVERIFY(meterColour(0.1) == RDColor::bad);
        QVERIFY(meterColour(0.1000001) == RDColor::muted);
    }

    // The baseline sums the days before the start. Tap-through is 10 / 100 = 0.1, and conversion
    // divides by impressions plus other page views, 4 / (100 + 100) = 0.02. 4 March has no
    // impressions of its own but still gets a 0.1 point, because its window reaches back to 3
    // March.
    void baselineAndUnsplitPoints()
    {
        PerformanceInput input { startedTest({ QStringLiteral("Bold") }), std::nullopt,
            titles(R"({"pages":[],"overall":[
                {"date":"2024-03-03","impressions":100,"store_page_views":10,"other_page_views":100,"downloads":4},
                {"date":"2024-03-04","impressions":0,"store_page_views":0,"downloads":0},
                {"date":"bad","impressions":100,"store_page_views":30,"downloads":4},
                {"date":"2024-03-05","impressions":100,"store_page_views":20,"downloads":6}]})"),
            kNow };
        const auto baseline = input.baselineRates();
        QVERIFY(baseline);
        QCOMPARE(baseline->first, 0.1);
        QCOMPARE(baseline->second, 0.02);
        // Windows count list positions, the unparsable day included; the bridge point comes last.
        QCOMPARE(seriesOf(input.points(Metric::tapThrough)),
            QStringLiteral("03-03 Before the test 0.1; 03-04 Before the test 0.1; 03-05 Both versions 0.2; 03-04 Both versions 0.1"));

        // With the start moved past now, there is no before and after to compare, so both the
        // baseline and the shared series disappear.
        input.test.startDate = kNow.addDays(1);
        QCOMPARE(input.baselineRates(), std::nullopt);
        QVERIFY(!seriesOf(input.points(Metric::conversion)).contains(kBothSeries));
    }

    // The chart's start mark is 00:00 UTC of the Pacific start day, read as strictly as the points'
    // days: a day string that is no plain "yyyy-MM-dd" day marks nothing.
    void chartStartMark_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("mark");
        const QDateTime none;
        QTest::newRow("Pacific afternoon") << QDateTime(QDate(2024, 3, 5), QTime(15, 0), Qt::UTC) << kNow
                                           << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
        // 05:00 UTC on 5 March is 21:00 Pacific on 4 March, so the mark belongs to 4 March.
        QTest::newRow("UTC morning is the Pacific day before") << QDateTime(QDate(2024, 3, 5), QTime(5, 0), Qt::UTC) << kNow
                                                               << QDateTime(QDate(2024, 3, 4), QTime(0, 0), Qt::UTC);
        QTest::newRow("not started yet") << kNow.addDays(1) << kNow << none;
        QTest::newRow("year past 9999") << QDateTime(QDate(10000, 3, 5), QTime(20, 0), Qt::UTC)
                                        << QDateTime(QDate(10000, 3, 10), QTime(20, 0), Qt::UTC) << none;
    }

    void chartStartMark()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, mark);
        PerformanceInput input { startedTest({ QStringLiteral("Bold") }), std::nullopt, PageTitles {}, now };
        input.test.startDate = start;
        // A null QDateTime in the table stands for no mark, and `value_or` turns a missing result
        // into the same thing.
        QCOMPARE(input.startInstant().value_or(QDateTime()), mark);
    }

    // The days arrive out of order and come back sorted by date. Bold's rate builds up over its
    // days: 20 / 100 = 0.2, then (20 + 10) / 100 = 0.3, even though the second day has no
    // impressions of its own.
    void variantPointsRunFromTheStart()
    {
        const ABTest test = startedTest({ QStringLiteral("Bold") });
        const PageTitles numbers = titles(R"({"pages":[],
            "days":[{"date":"2024-03-06","page_title":" BOLD ","page_views":10,"downloads":2},
                    {"date":"2024-03-05","page_title":"bold","impressions":100,"page_views":20,"downloads":3},
                    {"date":"2024-03-05","page_title":"Default Product Page","page_views":50,"downloads":5}],
            "overall":[{"date":"2024-03-04","impressions":100,"store_page_views":10,"downloads":1},
                       {"date":"2024-03-05","impressions":100,"store_page_views":10,"downloads":1}]})");
        // Knowing the variants replaces the combined series, so the overall row of 5 March isn't
        // drawn. The original has no impressions and thus no tap-through points, but its
        // conversion uses page views: 5 / 50 = 0.1.
        const QList<ABVariant> variants { row(kOriginal, {}, 50, 5), row(QStringLiteral("Bold"), 100, 30, 5) };
        const PerformanceInput input { test, variants, numbers, kNow };
        QCOMPARE(seriesOf(input.points(Metric::tapThrough)),
            QStringLiteral("03-04 Before the test 0.1; 03-05 Bold 0.2; 03-06 Bold 0.3"));
        QCOMPARE(seriesOf(input.points(Metric::conversion)),
            QStringLiteral("03-04 Before the test 0.01; 03-05 Original 0.1; 03-05 Bold 0.03; 03-06 Bold 0.05"));
        QCOMPARE(variantRate(variants[0], Metric::tapThrough), std::nullopt);
        QCOMPARE(variantRate(variants[0], Metric::conversion), 0.1);
    }

    void insightAnswers_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("unavailable"); // empty: ready
        // This variable doesn't get in the way of `insight::budgetUsed` below, because a name
        // before `::` is never looked up as a variable.
        const QByteArray insight = R"({"headline":"H","read":"R","next_test":"N","screenshots":null})";
        QTest::newRow("insight wins over a reason") << R"({"state":"done","reason":"budget","insight":)" + insight + "}" << "";
        QTest::newRow("budget") << QByteArray(R"({"state":"none","reason":"budget"})") << insight::budgetUsed;
        QTest::newRow("ai off") << QByteArray(R"({"state":"none","reason":"ai_off"})") << insight::aiOff;
        // Reasons are compared exactly; one in another case gets the general message, as do
        // answers that don't decode.
        QTest::newRow("reason in other case") << QByteArray(R"({"state":"none","reason":"Budget"})") << insight::couldNotRead;
        QTest::newRow("no state") << QByteArray("{\"insight\":" + insight + "}") << insight::couldNotRead;
        QTest::newRow("null answer") << QByteArray("null") << insight::couldNotRead;
        // One incomplete screenshot note spoils the whole insight, so a half-read answer is never
        // shown as ready.
        QTest::newRow("note without likely effect")
            << QByteArray(R"({"state":"s","insight":{"headline":"H","read":"R","next_test":"N",
                   "screenshots":[{"position":1,"same":true,"original":"","treatment":""}]}})")
            << insight::couldNotRead;
    }

    void insightAnswers()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, unavailable);
        const ABInsightState state = insightStateFromAnswer(data);
        if (unavailable.isEmpty()) {
            // Checked before `std::get`, which throws if the other alternative is held.
            QVERIFY(std::holds_alternative<ABInsight>(state));
            QCOMPARE(std::get<ABInsight>(state).screenshots, std::nullopt);
        } else {
            QCOMPARE(state, ABInsightState(ABInsightUnavailable { unavailable }));
        }
    }

    // Entries follow the test's screenshots: B has an empty list and is left out, which leaves the
    // original, A and C. Figures are then found by variant name.
    void insightPayloadRows()
    {
        ABTest test = startedTest({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        test.shots = VariantShots { { kOriginal, { QStringLiteral("o1") } }, { QStringLiteral("A"), { QStringLiteral("a1") } },
            { QStringLiteral("B"), {} }, { QStringLiteral("C"), { QStringLiteral("c1") } } };
        const QList<ABVariant> variants { row(kOriginal, 0, 400, 20), row(QStringLiteral("A"), 1000, {}, 4, 200),
            row(QStringLiteral("C"), 1000, {}, 50), row(QStringLiteral("C"), 1, {}, 1) };
        const JSONValue::Object args = insightPayload(test, variants, kNow);
        QCOMPARE(args.value(QStringLiteral("start")), JSONValue(QStringLiteral("2024-03-05T15:00:00Z")));
        // The test has no end date, so the payload carries null. The locale isn't set either, but
        // it falls back to "en-US".
        QCOMPARE(args.value(QStringLiteral("end")), JSONValue());
        QCOMPARE(args.value(QStringLiteral("day")), JSONValue(qint64(6)));
        QCOMPARE(args.value(QStringLiteral("locale")), JSONValue(QStringLiteral("en-US")));
        const JSONValue::Array entries = *args.value(QStringLiteral("variants")).array();
        QCOMPARE(entries.size(), 3); // B has an empty list
        auto field = [&](int i, const QString &key) { return *entries[i][key]; };
        QCOMPARE(field(0, u"conversion"_s), JSONValue(0.05)); // 400 page views stand in
        QCOMPARE(field(0, u"lift"_s), JSONValue());
        QCOMPARE(field(1, u"downloads"_s), JSONValue(204.0));
        // A's 4 first-time downloads are too few to judge, so conversion and confidence are null
        // although the total of 204 is still sent.
        QCOMPARE(field(1, u"conversion"_s), JSONValue());
        QCOMPARE(field(1, u"confidence"_s), JSONValue());
        QCOMPARE(field(2, u"name"_s), JSONValue(QStringLiteral("C")));
        // The first C row gives 50 / 1000 = 0.05, equal to the original, so the lift is 0. The
        // second row, 1 of 1, would have given 19.
        QCOMPARE(field(2, u"lift"_s), JSONValue(0.0)); // the first row named C
        QVERIFY(field(2, u"confidence"_s).toDouble());

        // Without any figures the entries are still sent with their screenshots, and the counts
        // are null rather than 0.
        const JSONValue::Object bare = insightPayload(test, std::nullopt, kNow);
        const JSONValue first = bare.value(QStringLiteral("variants")).array()->first();
        QCOMPARE(*first[QStringLiteral("impressions")], JSONValue());
        QCOMPARE(*first[QStringLiteral("downloads")], JSONValue());
        QCOMPARE(*first[QStringLiteral("screenshots")], JSONValue(JSONValue::Array { QStringLiteral("o1") }));
    }

    // Asking depends on the original's key being present in the screenshots, while
    // `hasOriginalScreenshots` needs at least one image under it. A rejected test doesn't ask,
    // whatever its screenshots.
    void whoGetsAnInsight()
    {
        ABTest test = startedTest({ QStringLiteral("A") });
        QVERIFY(!asksInsight(test, kNow));
        test.shots = VariantShots { { kOriginal, {} } };
        QVERIFY(asksInsight(test, kNow)); // the key alone counts
        QVERIFY(!hasOriginalScreenshots(test));
        test.state = QStringLiteral("REJECTED");
        QVERIFY(!asksInsight(test, kNow));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_ABTestNumbers)
#include "tst_ABTestNumbers.moc"
