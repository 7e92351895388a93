/*
 * Tests the way from a JSON body to the side-by-side numbers on screen. The first group feeds
 * small bodies to decodeJson and checks which are accepted and what absent and null values turn
 * into. The second turns metrics into value and change texts, with rows at rounding limits and
 * beyond the 64-bit range. The last compares apps with each other and matches them to tracked
 * apps, using records built in memory by scoreApp instead of JSON.
 */
#include "pages/stages/SideBySideData.h"
#include "pages/stages/StagePayloads.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>


using namespace velmora;
using namespace velmora::stages;

namespace {

// Reduces the decoded optional to a bool, so that record types with nothing in common fit one
// function type and can sit in one table.
template<class T>
bool decodes(const QByteArray &json)
{
    return bool(decodeJson<T>(json));
}

using Decoder = std::function<bool(const QByteArray &)>;

// Builds an app with at most a downloads number. Without one the whole Compared stays unset, which
// differs from a Compared that holds no current value.
SideBySideData::App scoreApp(const QString &name, std::optional<double> downloads, std::optional<QString> id = std::nullopt)
{
    SideBySideData::App app;
    app.app = name;
    app.appId = id;
    if (downloads)
        app.numbers.downloads = SideBySideData::Compared { downloads, std::nullopt, std::nullopt };
    return app;
}

} // namespace

class tst_StageData : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. The expected texts contain US forms such as "$1,234", so
    // the result must not depend on the locale of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Which bodies each record accepts: required keys, nulls, whole numbers and extra keys.
    void payloadFaults_data()
    {
        // The record name picks the decoder in payloadFaults(), so it has to be one of the keys of
        // the table there.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        // Only the list of apps is required, and it may be empty; the period is optional.
        QTest::newRow("scorecard: no window") << QStringLiteral("score") << QByteArray(R"({"apps":[]})") << true;
        QTest::newRow("scorecard: app with only its name") << QStringLiteral("score") << QByteArray(R"({"apps":[{"app":"A","numbers":{},"rates":{}}]})") << true;
        QTest::newRow("scorecard: app id null") << QStringLiteral("score") << QByteArray(R"({"apps":[{"app_id":null,"app":"A","numbers":{},"rates":{}}]})") << true;
        QTest::newRow("scorecard: no apps") << QStringLiteral("score") << QByteArray(R"({"this_period":{"from":"a","to":"b"}})") << false;
        // An optional object must be complete once it is present: leaving out this_period is fine,
        // but giving it without "to" rejects the body.
        QTest::newRow("scorecard: window without to") << QStringLiteral("score") << QByteArray(R"({"apps":[],"this_period":{"from":"a"}})") << false;
        // One bad value rejects the whole body. The first app is valid, but the text "4%" where
        // the second needs a number fails the decode, so no partial list comes back.
        QTest::newRow("scorecard: one bad rate") << QStringLiteral("score")
                                                 << QByteArray(R"({"apps":[{"app":"A","numbers":{},"rates":{}},
                                                     {"app":"B","numbers":{},"rates":{"page_conversion_pct":{"now":"4%"}}}]})")
                                                 << false;
        QTest::newRow("scorecard: no rates") << QStringLiteral("score") << QByteArray(R"({"apps":[{"app":"A","numbers":{}}]})") << false;
        QTest::newRow("downloads: empty") << QStringLiteral("downloads") << QByteArray("{}") << true;
        // A period without any content is accepted; the rows that follow show that content which
        // is present must be well formed.
        QTest::newRow("downloads: empty month") << QStringLiteral("downloads") << QByteArray(R"({"periods":{"month":{}}})") << true;
        QTest::newRow("downloads: label missing") << QStringLiteral("downloads") << QByteArray(R"({"periods":{"month":{"funnel":[{"key":"search"}]}}})") << false;
        // The extra keys are not what fails here, as the next row shows; the row lacks the
        // required key and label.
        QTest::newRow("downloads: source rows of old") << QStringLiteral("downloads") << QByteArray(R"({"periods":{"month":{"funnel":[{"source":"search","pageViews":3}]}}})") << false;
        // Null counts as absent for an optional number, and unknown keys such as "x" are ignored.
        QTest::newRow("downloads: null downloads, extra keys") << QStringLiteral("downloads")
                                                                << QByteArray(R"({"periods":{"month":{"funnel":[{"key":"search","label":"S","downloads":null,"x":1}],"window":{}}}})")
                                                                << true;
        QTest::newRow("downloads: countries without rows") << QStringLiteral("downloads") << QByteArray(R"({"periods":{"month":{"countries":{}}}})") << false;
        QTest::newRow("countries: empty tracked") << QStringLiteral("countries") << QByteArray(R"({"tracked":[]})") << true;
        QTest::newRow("countries: no tracked") << QStringLiteral("countries") << QByteArray(R"({"untracked":[]})") << false;
        // A count must be a whole number: 2.5 is refused and not rounded.
        QTest::newRow("countries: top10 2.5") << QStringLiteral("countries") << QByteArray(R"({"tracked":[{"country":"us","top10":2.5}]})") << false;
        QTest::newRow("countries: only country") << QStringLiteral("countries") << QByteArray(R"({"tracked":[{"country":"us"}]})") << true;
        QTest::newRow("opportunities: empty rows") << QStringLiteral("opportunities") << QByteArray(R"({"rows":[]})") << true;
        QTest::newRow("opportunities: no rows") << QStringLiteral("opportunities") << QByteArray("{}") << false;
        QTest::newRow("metadata: word without verdict") << QStringLiteral("metadata") << QByteArray(R"({"sources":[{"source":"title","words":[{}]}]})") << false;
        QTest::newRow("listing: nothing") << QStringLiteral("listing") << QByteArray("{}") << true;
        QTest::newRow("listing: recommended as text") << QStringLiteral("listing") << QByteArray(R"({"angles":[{"name":"a","recommended":"yes"}]})") << false;
        QTest::newRow("ratings: count null") << QStringLiteral("ratings") << QByteArray(R"({"count":null})") << true;
        // A group needs its rates object even if that is empty, while the next row fails on 3.5
        // devices alone.
        QTest::newRow("usage: group without rates") << QStringLiteral("usage") << QByteArray(R"({"retention":[{"group":"all","newDevices":3}]})") << false;
        QTest::newRow("usage: fractional devices") << QStringLiteral("usage") << QByteArray(R"({"retention":[{"group":"all","newDevices":3.5,"rates":{}}]})") << false;
        QTest::newRow("revenue: purchases 1.5") << QStringLiteral("revenue") << QByteArray(R"({"totals":{"paidPurchases":1.5}})") << false;
        // Totals may be missing altogether; the row above shows that they are checked when they
        // are there.
        QTest::newRow("revenue: no totals") << QStringLiteral("revenue") << QByteArray(R"({"proceeds":3})") << true;
    }
    void payloadFaults()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        static const QHash<QString, Decoder> decoders {
            { QStringLiteral("score"), decodes<SideBySideData> },         { QStringLiteral("downloads"), decodes<StageDownloads> },
            { QStringLiteral("countries"), decodes<CountriesLite> },      { QStringLiteral("opportunities"), decodes<OpportunitiesLite> },
            { QStringLiteral("metadata"), decodes<MetadataLite> },        { QStringLiteral("listing"), decodes<ListingLite> },
            { QStringLiteral("ratings"), decodes<RatingsLite> },          { QStringLiteral("usage"), decodes<UsageLite> },
            { QStringLiteral("revenue"), decodes<RevenueLite> },
        };
        // An unknown record name would give an empty std::function here, and calling that throws
        // std::bad_function_call.
        QCOMPARE(decoders.value(record)(json), ok);
    }

    void keptValues()
    {
        const auto usage = decodeJson<UsageLite>(QByteArray(R"({"retention":[{"group":"all","newDevices":3,"rates":{"30":null,"7":0.2}}]})"));
        QVERIFY(usage && usage->retention);
        const auto rates = usage->retention->first().rates;
        // A null rate keeps its key. The lookup below would return an empty optional for a missing
        // key too, so only contains() tells the two cases apart.
        QVERIFY(rates.contains(QStringLiteral("30")));
        QCOMPARE(rates.value(QStringLiteral("30")), std::nullopt);
        QCOMPARE(rates.value(QStringLiteral("7")), std::optional<double>(0.2));
        QVERIFY(!usage->retentionFrom);

        const auto downloads = decodeJson<StageDownloads>(QByteArray(R"({"periods":{"month":{"funnel":[{"key":"search","label":"S","downloads":null}]}}})"));
        QVERIFY(downloads);
        QVERIFY(downloads->window(QStringLiteral("month")));
        // A period that the body leaves out yields no window, while the month is found although
        // its only row has null downloads.
        QVERIFY(!downloads->window(QStringLiteral("quarter")));
        QCOMPARE(downloads->window(QStringLiteral("month"))->funnel->first().downloads, std::nullopt);

        const auto score = decodeJson<SideBySideData>(QByteArray(R"({"apps":[{"app_id":null,"app":"A","numbers":{},"rates":{"store_tap_through_pct":{"now":4.5}}}]})"));
        QVERIFY(score);
        QVERIFY(!score->apps.first().appId);
        // The service sends percent and the code works with fractions: 4.5 becomes 0.045.
        QCOMPARE(sideMetricCompared(SideMetric::tapThrough, score->apps.first()).now, std::optional<double>(0.045));
        for (SideMetric metric : { SideMetric::impressions, SideMetric::pageConversion, SideMetric::mrr })
            QCOMPARE(sideMetricValueText(metric, sideMetricCompared(metric, score->apps.first()).now), QStringLiteral("\u2013"));
    }

    // The change text rounds half away from zero and reads "–" for what cannot be a whole number.
    void changeTexts_data()
    {
        QTest::addColumn<SideMetric>("metric");
        // The three numbers of a Compared are now, before and the change in percent.
        QTest::addColumn<SideBySideData::Compared>("compared");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        using C = SideBySideData::Compared;
        const int good = int(SideTone::good), bad = int(SideTone::bad), neutral = int(SideTone::neutral);
        // A change of 0.4 rounds to 0 and reads "Same" with a neutral tone; 0.5 and -0.5 already
        // round to 1 and get an arrow.
        QTest::newRow("0.4") << SideMetric::downloads << C { 1, 1, 0.4 } << QStringLiteral("Same") << neutral;
        QTest::newRow("0.5") << SideMetric::downloads << C { 1, 1, 0.5 } << QStringLiteral("\u25B2 1%") << good;
        QTest::newRow("-0.5") << SideMetric::downloads << C { 1, 1, -0.5 } << QStringLiteral("\u25BC 1%") << bad;
        // Large rises switch from percent to a factor: 1234% more is 13.34 times the earlier
        // value, shown as 13x.
        QTest::newRow("1234") << SideMetric::impressions << C { 1, 1, 1234 } << QStringLiteral("\u25B2 13x") << good;
        // Too large for a whole number, so the text is a dash, and the tone turns neutral although
        // the change is positive.
        QTest::newRow("1e300") << SideMetric::impressions << C { 1, 1, 1e300 } << QStringLiteral("\u2013") << neutral;
        // For a count the change is taken from its own field and not worked out: 10 against 8
        // still gives a dash when the field is empty.
        QTest::newRow("no change") << SideMetric::downloads << C { 10, 8, std::nullopt } << QStringLiteral("\u2013") << neutral;
        // A rate is compared by its two values, without the change field: 0.04 and 0.0403 lie 0.03
        // percentage points apart, which reads "Same".
        QTest::newRow("rate within a point") << SideMetric::tapThrough << C { 0.04, 0.0403, std::nullopt } << QStringLiteral("Same") << neutral;
        QTest::newRow("rate without before") << SideMetric::pageConversion << C { 0.04, std::nullopt, std::nullopt } << QStringLiteral("\u2013") << neutral;
    }
    void changeTexts()
    {
        QFETCH(SideMetric, metric);
        QFETCH(SideBySideData::Compared, compared);
        QFETCH(QString, text);
        QFETCH(int, tone);
        const SideChange change = sideMetricChangeText(metric, compared);
        QCOMPARE(change.text, text);
        QCOMPARE(int(change.tone), tone);
    }

    void valueTexts_data()
    {
        QTest::addColumn<int>("metric");
        QTest::addColumn<double>("now"); // NaN: absent
        QTest::addColumn<QString>("text");
        const QString dash = QStringLiteral("\u2013");
        QTest::newRow("MRR below 100 keeps cents") << int(SideMetric::mrr) << double(99.99) << QStringLiteral("$99.99");
        QTest::newRow("MRR from 100 drops them") << int(SideMetric::mrr) << double(100) << QStringLiteral("$100");
        QTest::newRow("MRR grouped") << int(SideMetric::mrr) << double(1234) << QStringLiteral("$1,234");
        // The largest signed 64-bit integer is about 9.22e18, so 1e19 is just out of range and
        // must give a dash instead of an overflowed number.
        QTest::newRow("MRR past 64 bits") << int(SideMetric::mrr) << double(1e19) << dash;
        QTest::newRow("MRR far past them") << int(SideMetric::mrr) << double(1e300) << dash;
        QTest::newRow("MRR far below them") << int(SideMetric::mrr) << double(-1e300) << dash;
        // Infinity is passed on as a real value, unlike NaN, so the text function itself has to
        // handle it.
        QTest::newRow("MRR infinite") << int(SideMetric::mrr) << qInf() << dash;
        QTest::newRow("count compact") << int(SideMetric::downloads) << double(12345) << QStringLiteral("12.3k");
        QTest::newRow("count absent") << int(SideMetric::downloads) << qQNaN() << dash;
    }

    void valueTexts()
    {
        QFETCH(int, metric);
        QFETCH(double, now);
        QFETCH(QString, text);
        // The double column cannot hold an absent value, so NaN is turned into an empty optional
        // here; the metric is cast back from its int column.
        QCOMPARE(sideMetricValueText(SideMetric(metric), qIsNaN(now) ? std::nullopt : std::optional<double>(now)), text);
    }

    // Leaders need two values and a best above 0; ties all lead; bars scale to the best.
    void leadersAndBars()
    {
        // A and B share the best value of 50, so both lead. C leads on nothing, and its bar is 20
        // / 50 = 0.4.
        const QList<SideBySideData::App> tie { scoreApp(QStringLiteral("A"), 50), scoreApp(QStringLiteral("B"), 50), scoreApp(QStringLiteral("C"), 20) };
        QCOMPARE(sidebyside::leaderValue(SideMetric::downloads, tie), std::optional<double>(50));
        QVERIFY(sidebyside::leads(SideMetric::downloads, tie.at(0), tie));
        QVERIFY(sidebyside::leads(SideMetric::downloads, tie.at(1), tie));
        QCOMPARE(sidebyside::leadCount(tie.at(2), tie), 0);
        QCOMPARE(sidebyside::barFraction(SideMetric::downloads, tie.at(2), tie), std::optional<double>(0.4));

        // The best value here is 0, which is not above 0, so nobody leads. The bar for -3 is 0 and
        // not absent, because that app does have a value.
        const QList<SideBySideData::App> nonPositive { scoreApp(QStringLiteral("A"), 0), scoreApp(QStringLiteral("B"), -3) };
        QCOMPARE(sidebyside::leaderValue(SideMetric::downloads, nonPositive), std::nullopt);
        QCOMPARE(sidebyside::barFraction(SideMetric::downloads, nonPositive.at(1), nonPositive), std::optional<double>(0));

        // With a single value there is nothing to compare, so 9 does not lead. The app without a
        // value gets no bar at all, as opposed to an empty one.
        const QList<SideBySideData::App> single { scoreApp(QStringLiteral("A"), 9), scoreApp(QStringLiteral("B"), std::nullopt) };
        QCOMPARE(sidebyside::leaderValue(SideMetric::downloads, single), std::nullopt);
        QCOMPARE(sidebyside::barFraction(SideMetric::downloads, single.at(1), single), std::nullopt);
    }

    void matchingPrefersIds()
    {
        // Two tracked apps share a name on purpose, so only the id can tell them apart.
        const QList<TrackedApp> tracked { TrackedApp { QStringLiteral("x"), QStringLiteral("Same") }, TrackedApp { QStringLiteral("y"), QStringLiteral("Same") } };
        QCOMPARE(sidebyside::trackedApp(scoreApp(QStringLiteral("Same"), 1, QStringLiteral("y")), tracked)->id, QStringLiteral("y"));
        // The unknown id "zz" falls back to the name, and the first tracked app with that name
        // wins.
        QCOMPARE(sidebyside::trackedApp(scoreApp(QStringLiteral("Same"), 1, QStringLiteral("zz")), tracked)->id, QStringLiteral("x"));
        QVERIFY(!sidebyside::trackedApp(scoreApp(QStringLiteral("Other"), 1), tracked));
        SideBySideData data;
        data.apps = { scoreApp(QStringLiteral("Other"), 1), scoreApp(QStringLiteral("Same"), 2) };
        // Only apps that match a tracked one are shown: "Other" drops out, and "Same" stays
        // through its name, as it carries no id.
        QCOMPARE(sidebyside::shownApps(data, tracked).size(), 1);
    }
};

VELMORA_TEST_MAIN(tst_StageData)
#include "tst_StageData.moc"
