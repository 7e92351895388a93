/*
 * Checks the funnel figures all the way from JSON to display text, without making a widget.
 * Fixtures are assembled as text by stage() and funnelJson(), decoded by funnelOf(), turned into a
 * model by stageFunnelModel() and read back through stageValueText(), so a row can fail on
 * decoding as well as on formatting. Page views take another path: they enter as the second
 * argument of stageFunnelModel(), not as a stage in the JSON. The other tests cover the key built
 * from app and period, the page view total, and payloads that hold no usable funnel.
 */
#include "support/TestMain.h"
#include "window/StageNumbersLoader.h"

#include <QLocale>
#include <QTest>

using namespace velmora;

namespace {

// The value is pasted in unquoted, so it has to be a JSON number such as 9999.5. Extra lands just
// before the closing brace and must bring its own leading comma. Nothing is escaped.
QByteArray stage(const char *key, const char *value, bool estimate = false, const char *extra = "")
{
    return QByteArray(R"({"key":")") + key + R"(","label":"","detail":"","value":)" + value + R"(,"estimate":)"
        + (estimate ? "true" : "false") + extra + "}";
}

QByteArray funnelJson(const QByteArray &stages)
{
    return R"({"funnel":{"answer":"","stages":[)" + stages + R"(],"apps":[],"steps":[],"footnote":""}})";
}

overview::HomeFunnel funnelOf(const QByteArray &json)
{
    auto funnel = decodeStageFunnel(json);
    // Ends the whole run: going on would dereference an empty optional.
    if (!funnel)
        qFatal("fixture does not decode");
    return *funnel;
}

} // namespace

class TestStageNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts group with commas and use a decimal point, so the default locale is
    // pinned rather than taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void keys()
    {
        QCOMPARE(stageKey(std::nullopt, OverviewPeriod::all), QStringLiteral("all|all"));
        QCOMPARE(stageKey(QStringLiteral("app-1"), OverviewPeriod::week), QStringLiteral("app-1|week"));
    }

    void valueText_data()
    {
        QTest::addColumn<QByteArray>("stageJson");
        // An empty optional expects no text at all, which differs from expecting the dash.
        QTest::addColumn<std::optional<QString>>("text");
        using T = std::optional<QString>;
        QTest::newRow("plain") << stage("downloads", "480") << T(QStringLiteral("480"));
        QTest::newRow("estimate") << stage("downloads", "480", true) << T(QStringLiteral("~480"));
        QTest::newRow("grouping below ten thousand") << stage("downloads", "9999") << T(QStringLiteral("9,999"));
        // 9999.5 is still below 10000, so it is written out in full although it rounds to 10,000;
        // exactly 10000 switches to 10k.
        QTest::newRow("rounds before the threshold") << stage("downloads", "9999.5") << T(QStringLiteral("10,000"));
        QTest::newRow("ten thousand") << stage("downloads", "10000") << T(QStringLiteral("10k"));
        // 12345 / 1000 = 12.345 keeps one digit. In the next row 99.999 rounds to 100.0 and the
        // zero is dropped.
        QTest::newRow("one fraction digit") << stage("downloads", "12345") << T(QStringLiteral("12.3k"));
        QTest::newRow("just below a hundred thousand") << stage("downloads", "99999") << T(QStringLiteral("100k"));
        QTest::newRow("grouped thousands") << stage("downloads", "1250000") << T(QStringLiteral("1,250k"));
        // A zero estimate shows as a dash unless a sample with at least one device backs it: 0
        // devices still gives the dash, 3 devices give ~0.
        QTest::newRow("unsampled zero estimate") << stage("downloads", "0", true) << T(QStringLiteral("\u2013"));
        QTest::newRow("zero devices sample") << stage("downloads", "0", true, R"(,"sample":{"devices":0,"back":0})") << T(QStringLiteral("\u2013"));
        QTest::newRow("sampled zero estimate") << stage("downloads", "0", true, R"(,"sample":{"devices":3,"back":0})") << T(QStringLiteral("~0"));
        QTest::newRow("no row for the step") << stage("seen", "5") << T();
    }
    void valueText()
    {
        QFETCH(QByteArray, stageJson);
        QFETCH(std::optional<QString>, text);
        const overview::HomeFunnel funnel = funnelOf(funnelJson(stageJson));
        const StageNumbers numbers { stageFunnelModel(funnel, std::nullopt) };
        QCOMPARE(stageValueText(numbers, FunnelStep::downloads), text);
    }

    void pageViewsComeOnlyFromTheTotal()
    {
        // Both neighbours of page views are present, so a missing text can only come from the
        // missing total.
        const overview::HomeFunnel funnel = funnelOf(funnelJson(stage("seen", "1000") + "," + stage("downloads", "50")));
        const StageNumbers without { stageFunnelModel(funnel, std::nullopt) };
        QCOMPARE(stageValueText(without, FunnelStep::pageViews), std::optional<QString>());
        const StageNumbers numbers { stageFunnelModel(funnel, 200) };
        QCOMPARE(stageValueText(numbers, FunnelStep::pageViews), std::optional<QString>(QStringLiteral("200")));
        // Conversions follow the rows that exist: impressions -> page views -> downloads.
        QCOMPARE(numbers.model.chips.size(), 2);
        QCOMPARE(numbers.model.chips.at(0).label, QStringLiteral("Tap-through"));
        QCOMPARE(numbers.model.chips.at(1).label, QStringLiteral("Page conversion"));
    }

    void totals_data()
    {
        QTest::addColumn<QList<std::optional<double>>>("values");
        QTest::addColumn<std::optional<double>>("total");
        QTest::newRow("no apps") << QList<std::optional<double>> {} << std::optional<double>();
        // One unknown value makes the whole total unknown; a partial sum of 4 would pass for the
        // real figure.
        QTest::newRow("one missing") << QList<std::optional<double>> { 4.0, std::nullopt } << std::optional<double>();
        QTest::newRow("all present") << QList<std::optional<double>> { 4.0, 6.0 } << std::optional<double>(10.0);
    }
    void totals()
    {
        QFETCH(QList<std::optional<double>>, values);
        QFETCH(std::optional<double>, total);
        QCOMPARE(totalPageViews(values), total);
    }

    void funnelDecoding_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("hasFunnel");
        QTest::newRow("missing") << QByteArray(R"({"other":1})") << false;
        QTest::newRow("null") << QByteArray(R"({"funnel":null})") << false;
        // A field of the wrong type gives no funnel at all, not one with an empty stage list.
        QTest::newRow("malformed funnel") << QByteArray(R"({"funnel":{"stages":"no"}})") << false;
        QTest::newRow("not json") << QByteArray("<html>") << false;
        QTest::newRow("present") << funnelJson(stage("seen", "3")) << true;
    }
    void funnelDecoding()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, hasFunnel);
        QCOMPARE(decodeStageFunnel(payload).has_value(), hasFunnel);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestStageNumbers)
#include "tst_StageNumbers.moc"
