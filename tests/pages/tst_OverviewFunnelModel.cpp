/*
 * Feeds hand-built service data through buildFunnelModel and checks what the overview's funnel
 * would show: the rows, the chips between neighbouring rows, the shares per app and the monthly
 * records. Small builders in the anonymous namespace turn short literals into service structures,
 * so a test states only the fields it cares about. Most results are compared as finished text,
 * which ties the tests to the locale set before the first of them runs. The table-driven slots
 * come in pairs, where the _data slot fills the rows and its partner runs once for each row. The
 * label helpers, capShares and the later merge of a page-views trend are also tested directly.
 */
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

using namespace velmora;
using velmora::overview::HomeFunnel;
using velmora::overview::Funnel;
using velmora::overview::FunnelData;
using velmora::overview::OverviewFunnelModel;
using velmora::overview::buildFunnelModel;
using velmora::overview::capShares;
using velmora::overview::funnelChipLabel;
using velmora::overview::funnelStepLabel;
using velmora::overview::funnelStepPair;
using velmora::overview::stepFellToText;
using Model = OverviewFunnelModel;

namespace {

// The en dash that stands in a chip where no ratio can be given.
const QString dash = QStringLiteral("\u2013");

// An aggregate, so tests can write { "paid", 3 } and get an exact value without a sample. The
// field order matters, because the initialisers are positional.
struct StageFixture
{
    const char *key;
    double value;
    bool estimate = false;
    std::optional<double> sampleDevices = std::nullopt;
};

// The key doubles as the label, and the detail becomes "About seen" for the key "seen", which the
// row tests compare. A sample is attached only when a device count is given, so "no sample" and "a
// sample of zero devices" stay two different inputs.
HomeFunnel::Stage homeStage(const StageFixture &fixture)
{
    HomeFunnel::Stage stage;
    stage.key = QLatin1String(fixture.key);
    stage.label = stage.key;
    stage.detail = QStringLiteral("About ") + stage.key;
    stage.value = fixture.value;
    stage.estimate = fixture.estimate;
    if (fixture.sampleDevices)
        stage.sample = HomeFunnel::Sample { *fixture.sampleDevices, 0 };
    return stage;
}

// Keeps order and repeated keys exactly as listed, since the tests use both to see how the model
// sorts and ignores stages.
HomeFunnel homeFunnel(const QList<StageFixture> &stages)
{
    HomeFunnel funnel;
    for (const StageFixture &fixture : stages)
        funnel.stages.append(homeStage(fixture));
    return funnel;
}

// A step without a direction differs from one that is "up" or "down", hence the optional.
HomeFunnel::Step homeStep(const char *key, bool focus = false, std::optional<QString> direction = std::nullopt)
{
    HomeFunnel::Step step;
    step.key = QLatin1String(key);
    step.focus = focus;
    step.direction = std::move(direction);
    return step;
}

// Parts and daily values stay empty until a test fills them in.
Funnel::Stage serverStage(const char *key, double value)
{
    Funnel::Stage stage;
    stage.key = QLatin1String(key);
    stage.value = value;
    return stage;
}

// Without downloads the stage is left out altogether rather than set to zero. The model treats
// such an app differently: it is sorted after the others and gets no share of the downloads row.
FunnelData::Entry entry(const char *id, const char *name, std::optional<double> downloads)
{
    FunnelData::Entry e;
    e.app.id = QLatin1String(id);
    e.app.name = QLatin1String(name);
    if (downloads)
        e.funnel.stages.append(serverStage("downloads", *downloads));
    return e;
}

// The name is a marker that no test expects back. Seeing "By month" or "Conversion" in a result
// shows that the model replaced it.
Funnel::StepMonths months(const char *key)
{
    Funnel::StepMonths m;
    m.key = QLatin1String(key);
    m.name = QStringLiteral("server name");
    return m;
}

// Shortcut for tests that need neither server funnel, apps, months nor names. Leaving pageViews
// out means no page-views row, which also changes the chips.
Model build(const HomeFunnel &home, std::optional<double> pageViews = std::nullopt)
{
    return buildFunnelModel(home, std::nullopt, {}, pageViews, {}, std::nullopt, {});
}

// Keeps the order, so one comparison against a list checks both which apps are present and how
// they are sorted.
QStringList shareIds(const QList<Model::Share> &shares)
{
    QStringList ids;
    for (const auto &share : shares)
        ids.append(share.id);
    return ids;
}

QList<FunnelStep> steps(const Model &model)
{
    QList<FunnelStep> out;
    for (const auto &row : model.rows)
        out.append(row.step);
    return out;
}

} // namespace

class TestOverviewFunnelModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected texts such as "4 of 1,204" and "5.0%" need the US grouping comma and decimal point.
    // Without this the machine's own locale could change them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void rowsFollowTheHomeStagesAndPageViews()
    {
        // Service order is not step order; an unknown key and a second "seen" are ignored.
        const HomeFunnel home = homeFunnel({ { "paid", 3 }, { "seen", 1000 }, { "clicks", 5 }, { "seen", 7 }, { "downloads", 50 } });
        // The five inputs shrink to three rows: "clicks" is dropped, the first "seen" wins with
        // 1000 over 7, and "paid" moves from first to last.
        const Model without = build(home);
        QCOMPARE(steps(without), (QList<FunnelStep> { FunnelStep::impressions, FunnelStep::downloads, FunnelStep::paying }));
        QCOMPARE(without.row(FunnelStep::impressions)->value, std::optional<double>(1000));
        QCOMPARE(without.row(FunnelStep::impressions)->detail, std::optional<QString>(QStringLiteral("About seen")));
        QVERIFY(!without.row(FunnelStep::pageViews));
        // Without a page-views row impressions lead straight to downloads.
        QCOMPARE(without.chips.size(), 2);
        QCOMPARE(without.chips.at(0).label, QStringLiteral("Conversion"));

        // The extra 200 page views add a row between impressions and downloads, so the single
        // "Conversion" chip gives way to two chips, one on each side of the new row.
        const Model with = build(home, 200);
        QCOMPARE(steps(with), (QList<FunnelStep> { FunnelStep::impressions, FunnelStep::pageViews, FunnelStep::downloads,
                                                   FunnelStep::paying }));
        const Model::Row *views = with.row(FunnelStep::pageViews);
        QCOMPARE(views->value, std::optional<double>(200));
        // Page views arrive as a bare number, so the row is exact and has no change until
        // applyPageViewsTrend supplies one.
        QVERIFY(!views->estimate);
        QVERIFY(!views->change);
        QCOMPARE(views->detail, std::optional<QString>(QStringLiteral("Product page views from every source")));
        QVERIFY(views->shares.isEmpty()); // no page views per app were given
        QCOMPARE(with.chips.at(0).label, QStringLiteral("Tap-through"));
        QCOMPARE(with.chips.at(1).label, QStringLiteral("Page conversion"));
    }

    void rowValue_data()
    {
        // Only a zero that is an estimate can lose its value, and it keeps it when the sample
        // holds at least one device. An exact zero or a non-zero estimate needs no sample.
        QTest::addColumn<bool>("estimate");
        QTest::addColumn<double>("value");
        QTest::addColumn<std::optional<double>>("sampleDevices");
        QTest::addColumn<bool>("hasValue");
        using S = std::optional<double>;
        QTest::newRow("plain zero is a real zero") << false << 0.0 << S() << true;
        QTest::newRow("unsampled zero estimate") << true << 0.0 << S() << false;
        QTest::newRow("zero estimate, sample of no devices") << true << 0.0 << S(0) << false;
        QTest::newRow("zero estimate with sampled devices") << true << 0.0 << S(3) << true;
        QTest::newRow("non-zero estimate") << true << 12.0 << S() << true;
    }
    void rowValue()
    {
        QFETCH(bool, estimate);
        QFETCH(double, value);
        QFETCH(std::optional<double>, sampleDevices);
        QFETCH(bool, hasValue);
        const Model model = build(homeFunnel({ { "kept", value, estimate, sampleDevices } }));
        // The row stays in the model even when its value is absent, so a missing value must be
        // told from a missing row.
        QCOMPARE(model.row(FunnelStep::retained)->value.has_value(), hasValue);
        QCOMPARE(model.row(FunnelStep::retained)->estimate, estimate);
    }

    void tooEarlyStageDashesBothChips()
    {
        // "seen" is an estimated zero without a sample, so its row has no value. It ends the first
        // chip and starts the second, and therefore takes the ratio away from both.
        const Model model = build(homeFunnel({ { "posts", 40 }, { "seen", 0, true }, { "downloads", 5 } }));
        const Model::Row *seen = model.row(FunnelStep::impressions);
        QCOMPARE(seen->changeText(), (std::optional<Model::ChangeText>({ QStringLiteral("Too early"), Model::Tone::neutral })));
        QCOMPARE(model.chips.size(), 2);
        QCOMPARE(model.chips.at(0).text, dash);
        QCOMPARE(model.chips.at(1).text, dash);
        // The counts line survives without a ratio: the known 40 is still printed and a question
        // mark takes the place of the unknown side.
        QCOMPARE(model.chips.at(0).counts, QStringLiteral("? impressions from 40 post views"));
    }

    void chipText_data()
    {
        QTest::addColumn<QByteArray>("fromKey");
        QTest::addColumn<double>("fromValue");
        QTest::addColumn<QByteArray>("toKey");
        QTest::addColumn<double>("toValue");
        QTest::addColumn<QString>("text");
        // 50 / 1000 gives 5.0%, with one decimal kept.
        QTest::newRow("percent") << QByteArray("seen") << 1000.0 << QByteArray("downloads") << 50.0 << QStringLiteral("5.0%");
        // A small paying count is shown as a count instead of a percentage: 4 of 1,204 would be
        // only about 0.3%.
        QTest::newRow("few paying as a count") << QByteArray("downloads") << 1204.0 << QByteArray("paid") << 4.0
                                               << QStringLiteral("4 of 1,204");
        // 9.5 is printed as 10 and still keeps the count form. The base of 15000 is shortened to
        // 15k, while 1,204 in the row above is written out.
        QTest::newRow("paying count rounds half away") << QByteArray("kept") << 15000.0 << QByteArray("paid") << 9.5
                                                       << QStringLiteral("10 of 15k");
        // With 12 paying the percentage returns: 12 / 1000 is 1.2%.
        QTest::newRow("ten paying is a percent") << QByteArray("downloads") << 1000.0 << QByteArray("paid") << 12.0
                                                 << QStringLiteral("1.2%");
        // Here the base is a real, exact zero, so the value is present and yet no ratio exists.
        // The negative base below ends in the same dash.
        QTest::newRow("nothing to divide by") << QByteArray("seen") << 0.0 << QByteArray("downloads") << 5.0 << dash;
        QTest::newRow("negative base") << QByteArray("seen") << -4.0 << QByteArray("downloads") << 5.0 << dash;
    }
    void chipText()
    {
        QFETCH(QByteArray, fromKey);
        QFETCH(double, fromValue);
        QFETCH(QByteArray, toKey);
        QFETCH(double, toValue);
        QFETCH(QString, text);
        // The keys travel as byte arrays because StageFixture holds plain char pointers. homeStage
        // copies them into strings while the arrays are still alive.
        const Model model = build(homeFunnel({ { fromKey.constData(), fromValue }, { toKey.constData(), toValue } }));
        // Two rows give one chip, so a count of one also proves that both keys were recognised.
        QCOMPARE(model.chips.size(), 1);
        QCOMPARE(model.chips.first().text, text);
    }

    void chipsCarryTheServiceStepAndCounts()
    {
        HomeFunnel home = homeFunnel({ { "downloads", 12345, true }, { "kept", 4000 }, { "paid", 30 } });
        // "downloads_kept" appears twice, first with focus and then without. If the later record
        // won, the retention chip would be neither worst nor falling.
        home.steps = { homeStep("downloads_kept", true, QStringLiteral("down")), homeStep("downloads_kept"),
                       homeStep("downloads_paid", true, QStringLiteral("up")) };
        // There is no "seen" stage, so the funnel starts at page views and the chips run page
        // views to downloads, downloads to retained, and retained to paying.
        const Model model = build(home, 304000);
        QCOMPARE(model.chips.size(), 3);
        const Model::Chip &pageToDownloads = model.chips.at(0);
        // The tilde comes from the estimate flag on downloads; page views carry none. 12345
        // shortens to 12.3k and 304000 to 304k.
        QCOMPARE(pageToDownloads.counts, QStringLiteral("~12.3k downloads from 304k page views"));
        QVERIFY(!pageToDownloads.serverStep); // the service sent no "seen_downloads" record
        QVERIFY(!pageToDownloads.worst);
        const Model::Chip &retention = model.chips.at(1);
        QCOMPARE(retention.label, QStringLiteral("Retention"));
        QCOMPARE(retention.serverStep->key, QStringLiteral("downloads_kept"));
        QVERIFY(retention.worst); // the first record of the key counts
        QVERIFY(retention.falling);
        // This chip starts at retained, yet it takes the "downloads_paid" record. A chip finds its
        // service step by the stage it ends at, not by its exact pair.
        const Model::Chip &paid = model.chips.at(2);
        QVERIFY(paid.worst);
        // The focus flag alone makes a chip worst, while falling also depends on the direction
        // being "down".
        QVERIFY(!paid.falling); // rising focus
    }

    void sharesAndLegendFollowDownloads()
    {
        const HomeFunnel home = homeFunnel({ { "downloads", 100 } });
        // Sorted by downloads the order is c (30), e (20), b (10), then a and d. Five apps exceed
        // the four places, so the last two are folded into "other".
        QList<FunnelData::Entry> entries { entry("a", "Studio: Alpha", std::nullopt), entry("b", "Beta", 10),
                                           entry("c", "Gamma", 30),  entry("d", "Delta", std::nullopt),
                                           entry("e", "Eps", 20) };
        // Views exist only for c and a, so only these two share the page-views row, even though a
        // has no downloads stage.
        const QHash<QString, double> views { { QStringLiteral("c"), 7 }, { QStringLiteral("a"), 3 } };
        // A names entry replaces the app's own name, here "Beta". Apps without one fall back to
        // their short name, which drops "Studio: " from Alpha's.
        const QHash<QString, QString> names { { QStringLiteral("b"), QStringLiteral("Bee") } };
        const Model model = buildFunnelModel(home, std::nullopt, entries, 10, views, std::nullopt, names);

        // Most downloads first; apps without a downloads stage keep their order after the others.
        QCOMPARE(shareIds(model.apps), (QStringList { QStringLiteral("c"), QStringLiteral("e"), QStringLiteral("b"),
                                                      QStringLiteral("other") }));
        QCOMPARE(model.apps.at(2).name, QStringLiteral("Bee"));
        QCOMPARE(model.apps.at(3).name, QStringLiteral("Other"));

        // Only apps with their own downloads stage share the row; four of them fit without "Other".
        const Model::Row *downloads = model.row(FunnelStep::downloads);
        QCOMPARE(shareIds(downloads->shares), (QStringList { QStringLiteral("c"), QStringLiteral("e"), QStringLiteral("b") }));
        QCOMPARE(downloads->shares.at(0).value, 30.0);

        const Model::Row *pageViews = model.row(FunnelStep::pageViews);
        QCOMPARE(shareIds(pageViews->shares), (QStringList { QStringLiteral("c"), QStringLiteral("a") }));
        QCOMPARE(pageViews->shares.at(1).name, QStringLiteral("Alpha")); // short name without a names entry
    }

    void legend_data()
    {
        QTest::addColumn<int>("apps");
        QTest::addColumn<int>("legend");
        // A single app would own every row, so the legend stays empty. Above four apps the first
        // three are kept and the rest become one entry: five apps give 3 + 1 = 4.
        QTest::newRow("one app has no legend") << 1 << 0;
        QTest::newRow("two apps") << 2 << 2;
        QTest::newRow("four apps fit") << 4 << 4;
        QTest::newRow("five apps: three and other") << 5 << 4;
    }
    void legend()
    {
        QFETCH(int, apps);
        QFETCH(int, legend);
        QList<FunnelData::Entry> entries;
        // Each entry has the same id, and the expected sizes still follow the number of entries,
        // so equal ids are not merged.
        for (int i = 0; i < apps; ++i)
            entries.append(entry("x", "X", 1));
        // The home funnel has no stages, which shows that the legend is built from the app entries
        // alone and not from the rows.
        const Model model = buildFunnelModel(homeFunnel({}), std::nullopt, entries, std::nullopt, {}, std::nullopt, {});
        QCOMPARE(model.apps.size(), legend);
        // Legend entries carry an id and a name but no amount: the value is 0 even though each app
        // has one download, and "other" is no exception.
        for (const auto &share : model.apps)
            QCOMPARE(share.value, 0.0);
    }

    void capSharesSumsTheRest()
    {
        QList<Model::Share> shares;
        for (int i = 1; i <= 6; ++i)
            shares.append({ QString::number(i), QString::number(i), double(i) });
        // capShares keeps the order it is given and does not sort. With the values 1 to 6 it keeps
        // 1, 2 and 3, and sums the larger 4, 5 and 6 into an "other" of 15.
        const auto capped = capShares(shares);
        QCOMPARE(capped.size(), 4);
        QCOMPARE(capped.at(3), (Model::Share { QStringLiteral("other"), QStringLiteral("Other"), 4.0 + 5 + 6 }));
        // Four shares come back unchanged, because folding the last one into "other" would save no
        // place and lose its name.
        QCOMPARE(capShares(shares.first(4)), shares.first(4));
    }

    void serverFunnelAndMonths()
    {
        HomeFunnel home = homeFunnel({ { "posts", 10 }, { "seen", 500 }, { "downloads", 50 }, { "kept", 20 } });
        Funnel server;
        server.from = QStringLiteral("2026-02-01");
        server.to = QStringLiteral("2026-02-28");
        Funnel::Stage seen = serverStage("seen", 500);
        // The zero part sits in the middle on purpose for the check below: once it is dropped,
        // "browse" moves from index 2 to index 1.
        seen.parts = { { QStringLiteral("search"), QStringLiteral("Search"), 300 },
                       { QStringLiteral("ads"), QStringLiteral("Ads"), 0 },
                       { QStringLiteral("browse"), QStringLiteral("Browse"), 200 } };
        seen.daily = { 1, 2, 3 };
        // Only "seen" has a server stage, so impressions is the one row that can receive parts,
        // daily values and their dates.
        server.stages = { seen };
        Funnel::Months byMonth;
        byMonth.steps = { months("seen_downloads") };
        // The extra records go to two kinds of place: "retained" to a row, "tap_through" and
        // "posts_reach" to chips.
        byMonth.more = QList<Funnel::StepMonths> { months("tap_through"), months("retained"), months("posts_reach") };

        const Model model = buildFunnelModel(home, server, {}, 100, {}, byMonth, {});
        const Model::Row *impressions = model.row(FunnelStep::impressions);
        QCOMPARE(impressions->parts.size(), 2); // parts of zero are left out
        QCOMPARE(impressions->parts.at(1).key, QStringLiteral("browse"));
        QCOMPARE(impressions->daily, (QList<double> { 1, 2, 3 }));
        QCOMPARE(impressions->dailyFrom, std::optional<QString>(server.from));
        QVERIFY(model.row(FunnelStep::downloads)->daily.isEmpty()); // no server stage of its key
        QVERIFY(!model.row(FunnelStep::downloads)->dailyTo);
        // On a row the record is named "By month", as the row already carries its own title. On a
        // chip it takes the name of the step.
        QCOMPARE(model.row(FunnelStep::retained)->months->name, QStringLiteral("By month"));
        QVERIFY(!model.row(FunnelStep::downloads)->months);

        // posts -> seen -> page views -> downloads -> kept
        QCOMPARE(model.chips.at(0).months->key, QStringLiteral("posts_reach"));
        QCOMPARE(model.chips.at(0).months->name, QStringLiteral("Post reach"));
        QCOMPARE(model.chips.at(1).months->key, QStringLiteral("tap_through"));
        QCOMPARE(model.chips.at(1).months->name, QStringLiteral("Tap-through"));
        // Page views to downloads ends at downloads, so it takes that step's record and name.
        QCOMPARE(model.chips.at(2).months->key, QStringLiteral("seen_downloads"));
        QCOMPARE(model.chips.at(2).months->name, QStringLiteral("Conversion"));
        QVERIFY(!model.chips.at(3).months); // no "downloads_kept" among the steps

        // Without page views the second chip joins impressions directly to downloads. It takes the
        // same record as the page-views chip did, and "tap_through" has no chip left to go to.
        const Model noViews = buildFunnelModel(home, server, {}, std::nullopt, {}, byMonth, {});
        QCOMPARE(noViews.chips.at(1).months->key, QStringLiteral("seen_downloads"));
        QCOMPARE(noViews.chips.at(1).months->name, QStringLiteral("Conversion"));
    }

    void changeText_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<std::optional<HomeFunnel::Change>>("change");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("tone");
        using V = std::optional<double>;
        using C = std::optional<HomeFunnel::Change>;
        using T = std::optional<QString>;
        // These lambdas fill one field each, percentage or earlier value, so a row shows which of
        // the two its kind reads.
        const auto pct = [](std::optional<qint64> p) { return C(HomeFunnel::Change { QStringLiteral("pct"), p, std::nullopt }); };
        const auto was = [](std::optional<double> w) { return C(HomeFunnel::Change { QStringLiteral("was"), std::nullopt, w }); };
        // The numbers mirror Model::Tone, whose values are cast to int in the check. Reordering
        // that enum means changing them too.
        const int down = 0, up = 1, neutral = 2;
        // A missing value outranks the change: the 5% is not shown.
        QTest::newRow("no value is too early") << V() << pct(5) << T(QStringLiteral("Too early")) << neutral;
        QTest::newRow("no change") << V(1) << C() << T() << neutral;
        QTest::newRow("rise") << V(1) << pct(12) << T(QStringLiteral("\u25B2 12%")) << up;
        QTest::newRow("fall") << V(1) << pct(-7) << T(QStringLiteral("\u25BC 7%")) << down;
        // A rise of 1250% means 1 + 12.5 = 13.5 times the earlier value, which is rounded to 14x.
        // The smaller 12% above stays a percentage.
        QTest::newRow("big rise as a multiplier") << V(1) << pct(1250) << T(QStringLiteral("\u25B2 14x")) << up;
        QTest::newRow("zero percent") << V(1) << pct(0) << T(QStringLiteral("Same")) << neutral;
        // A missing percentage reads the same as zero, while a "was" without its value below gives
        // no text at all.
        QTest::newRow("percent missing") << V(1) << pct(std::nullopt) << T(QStringLiteral("Same")) << neutral;
        QTest::newRow("was") << V(1) << was(12345) << T(QStringLiteral("Was 12.3k")) << neutral;
        QTest::newRow("was without a value") << V(1) << was(std::nullopt) << T() << neutral;
        // The kind decides, so the 4 percent that comes with "same" is ignored.
        QTest::newRow("same") << V(1) << C(HomeFunnel::Change { QStringLiteral("same"), 4, std::nullopt })
                              << T(QStringLiteral("Same")) << neutral;
        // Kinds are matched by exact case: "Pct" is not "pct" and yields no text.
        QTest::newRow("unknown kind") << V(1) << C(HomeFunnel::Change { QStringLiteral("Pct"), 4, std::nullopt }) << T() << neutral;
    }
    void changeText()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(std::optional<HomeFunnel::Change>, change);
        QFETCH(std::optional<QString>, text);
        QFETCH(int, tone);
        Model::Row row;
        row.value = value;
        row.change = change;
        const auto result = row.changeText();
        QCOMPARE(result.has_value(), text.has_value());
        // Without a text there is no tone either, so the tone column has no effect in rows that
        // expect none.
        if (result) {
            QCOMPARE(result->text, *text);
            QCOMPARE(int(result->tone), tone);
        }
    }

    void pageViewsTrend_data()
    {
        QTest::addColumn<std::optional<double>>("views");
        QTest::addColumn<std::optional<double>>("before");
        QTest::addColumn<QList<double>>("daily");
        QTest::addColumn<QString>("kind"); // empty: change untouched
        QTest::addColumn<std::optional<qint64>>("pct");
        QTest::addColumn<bool>("daysSet");
        using V = std::optional<double>;
        using P = std::optional<qint64>;
        const QList<double> days { 1, 2 };
        // (1010 - 1000) / 1000 is exactly 1%.
        QTest::newRow("rise of one percent") << V(1010) << V(1000) << days << QStringLiteral("pct") << P(1) << true;
        // 0.4% rounds to 0, so the kind becomes "same" and no percentage is stored. The empty day
        // list also leaves the row without dates.
        QTest::newRow("rounds to the same") << V(1004) << V(1000) << QList<double> {} << QStringLiteral("same") << P() << false;
        QTest::newRow("fall") << V(500) << V(1000) << days << QStringLiteral("pct") << P(-50) << true;
        // Zero cannot serve as a base for a percentage, so the change is left alone, but the days
        // are still taken over. The two parts of a trend apply independently.
        QTest::newRow("before of zero keeps the change") << V(10) << V(0) << days << QString() << P() << true;
        QTest::newRow("no before") << V(10) << V() << days << QString() << P() << true;
        QTest::newRow("no page-views row") << V() << V(1000) << days << QString() << P() << false;
    }
    void pageViewsTrend()
    {
        QFETCH(std::optional<double>, views);
        QFETCH(std::optional<double>, before);
        QFETCH(QList<double>, daily);
        QFETCH(QString, kind);
        QFETCH(std::optional<qint64>, pct);
        QFETCH(bool, daysSet);
        Model model = build(homeFunnel({ { "downloads", 5 } }), views);
        PageViewsTrend trend { before, daily, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-02") };
        model.applyPageViewsTrend(trend);
        // This second call must not clear what the first one set, as the checks below still expect
        // the first trend.
        model.applyPageViewsTrend(std::nullopt); // an absent trend changes nothing
        // The downloads row is there to show that the trend touches page views only.
        QVERIFY(!model.row(FunnelStep::downloads)->change);
        const Model::Row *row = model.row(FunnelStep::pageViews);
        // Without page views there is no row to fill in. The trend must not create one, and the
        // checks below would dereference null.
        if (!views) {
            QVERIFY(!row);
            return;
        }
        QCOMPARE(row->change.has_value(), !kind.isEmpty());
        if (row->change) {
            QCOMPARE(row->change->kind, kind);
            QCOMPARE(row->change->pct, pct);
            QVERIFY(!row->change->was);
        }
        QCOMPARE(row->daily, daysSet ? daily : QList<double> {});
        // The trend always carries both dates, but they reach the row only together with a
        // non-empty day list.
        QCOMPARE(row->dailyFrom.has_value(), daysSet);
    }

    void labels_data()
    {
        // Steps are stored as ints in the table and cast back to FunnelStep in labels().
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("label");
        using S = FunnelStep;
        QTest::newRow("post reach") << int(S::posts) << int(S::impressions) << QStringLiteral("Post reach");
        QTest::newRow("tap-through") << int(S::impressions) << int(S::pageViews) << QStringLiteral("Tap-through");
        QTest::newRow("conversion") << int(S::impressions) << int(S::downloads) << QStringLiteral("Conversion");
        QTest::newRow("page conversion") << int(S::pageViews) << int(S::downloads) << QStringLiteral("Page conversion");
        QTest::newRow("retention") << int(S::downloads) << int(S::retained) << QStringLiteral("Retention");
        QTest::newRow("paid conversion") << int(S::retained) << int(S::paying) << QStringLiteral("Paid conversion");
        // A pair without a name of its own is spelled out from its two step names. Direction
        // counts too: the reverse of "Post reach" below is also spelled out.
        QTest::newRow("unnamed pair") << int(S::downloads) << int(S::paying) << QStringLiteral("Downloads to paying");
        QTest::newRow("reversed pair") << int(S::impressions) << int(S::posts) << QStringLiteral("Impressions to post views");
    }
    void labels()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, label);
        QCOMPARE(funnelChipLabel(FunnelStep(from), FunnelStep(to)), label);
    }

    void stepKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        using S = FunnelStep;
        QTest::newRow("posts_seen") << QStringLiteral("posts_seen") << QStringLiteral("Post reach") << int(S::posts) << int(S::impressions);
        QTest::newRow("seen_downloads") << QStringLiteral("seen_downloads") << QStringLiteral("Conversion") << int(S::impressions)
                                        << int(S::downloads);
        QTest::newRow("downloads_kept") << QStringLiteral("downloads_kept") << QStringLiteral("Retention") << int(S::downloads)
                                        << int(S::retained);
        // The key is labelled "Paid conversion", although funnelChipLabel calls the same pair of
        // steps "Downloads to paying". Key and pair are looked up separately.
        QTest::newRow("downloads_paid") << QStringLiteral("downloads_paid") << QStringLiteral("Paid conversion") << int(S::downloads)
                                        << int(S::paying);
        // An unknown key serves as its own label, and its pair falls back to impressions and
        // downloads.
        QTest::newRow("unknown key") << QStringLiteral("tap_through") << QStringLiteral("tap_through") << int(S::impressions)
                                     << int(S::downloads);
    }
    void stepKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(int, from);
        QFETCH(int, to);
        QCOMPARE(funnelStepLabel(key), label);
        QCOMPARE(funnelStepPair(key), std::make_pair(FunnelStep(from), FunnelStep(to)));
    }

    void fellTo()
    {
        QCOMPARE(stepFellToText(QStringLiteral("downloads_kept"), QStringLiteral("12%")), QStringLiteral("Retention fell to 12%"));
        // "None yet" is a complete label that would read badly inside the sentence, so it is
        // reduced to "none". A missing value ends the same way.
        QCOMPARE(stepFellToText(QStringLiteral("downloads_paid"), QStringLiteral("None yet")),
                 QStringLiteral("Paid conversion fell to none"));
        QCOMPARE(stepFellToText(QStringLiteral("posts_seen"), std::nullopt), QStringLiteral("Post reach fell to none"));
    }
};

// The class is declared in this source file, so its moc output has to be included below, after the
// declaration.
VELMORA_TEST_GUILESS_MAIN(TestOverviewFunnelModel)
#include "tst_OverviewFunnelModel.moc"
