/*
 * Checks the functions that turn a page's inputs into what the stage pages show: funnel rows,
 * headline sentences, fact cards, month and source figures, and the conditions for the paying
 * slots. Many tests fill a StageInputs, pass it to one free function and compare the exact text or
 * number that comes back, so wording, rounding and digit grouping are all pinned. Two fixtures
 * feed the card tests. The second is the first with chosen figures raised into the thousands, so a
 * change to the base fixture reaches both sets of expectations. The tests share no inputs, only
 * the default locale that is set before the first of them runs.
 */
#include "pages/stages/PayingSlots.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageFunnel.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageSources.h"
#include "pages/stages/StageTexts.h"
#include "service/CountryFlag.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::stages;
using velmora::test::trackedApp;
using overview::AppOverviewData;
using overview::OverviewFunnelModel;

namespace {

// The label simply repeats the key, so a test that compares labels would see the raw key here.
overview::HomeFunnel::Stage homeStageOf(const char *key, double value)
{
    overview::HomeFunnel::Stage stage;
    stage.key = QLatin1String(key);
    stage.label = stage.key;
    stage.value = value;
    return stage;
}

// Stages keep the order in which the caller lists them.
overview::HomeFunnel homeFunnelOf(std::initializer_list<std::pair<const char *, double>> stages)
{
    overview::HomeFunnel funnel;
    for (const auto &[key, value] : stages)
        funnel.stages << homeStageOf(key, value);
    return funnel;
}

// Sets only the app's identity; the funnel, downloads, top10 and the rest stay at their defaults
// until a test fills them in. The short name also serves as the full name.
AppOverviewData overviewOf(const char *id, const char *shortName)
{
    AppOverviewData data;
    data.app.id = QLatin1String(id);
    data.app.name = QLatin1String(shortName);
    data.app.shortName = QLatin1String(shortName);
    return data;
}

// An empty `before` stands for a search that had no earlier rank, an empty `after` for one that
// has none now: the fixture's "budget app" goes from 4 to nothing and its chip reads "#out".
AppOverviewData::Move move(const char *term, std::optional<qint64> before, std::optional<qint64> after)
{
    return AppOverviewData::Move { QStringLiteral("k"), QLatin1String(term), before, after, std::nullopt };
}

// Two apps with every kind of data the page cards read.
StageInputs factsFixture()
{
    StageInputs in;
    in.apps = { trackedApp("a", "Alpha: Notes"), trackedApp("b", "Beta") };
    in.period = OverviewPeriod::month;
    AppOverviewData a = overviewOf("a", "Alpha");
    // Alpha's figures are chosen to be added to Beta's below: 4 + 9 = 13 in the top 10, 40 + 47 =
    // 87 tracked, and 1 + 2 = 3 and 20 + 30 = 50 for the outer rank bands that
    // childFactsNeedTheirData compares.
    a.top10 = AppOverviewData::Top10 { 4, 2, std::nullopt, QStringLiteral("vs last month"), 40, 1, 20, {}, std::nullopt, {} };
    // Four climbers, of which the card shows two: "notes" (14 to 6) and "diary" (unranked to 9).
    // "log" climbs further than "notes" but stops at 12, outside the top 10, and "jot" gets no
    // chip although it reaches 3. Reordering this list can change the expected chips.
    a.moves.climbing = { move("notes", 14, 6), move("diary", std::nullopt, 9), move("log", 30, 12), move("jot", 11, 3) };
    a.moves.slipping = { move("budget app", 4, std::nullopt) };
    AppOverviewData::Ship ship;
    ship.posts = AppOverviewData::Posts { 2, 1200, std::nullopt, AppOverviewData::Posts::Best { QStringLiteral("Launch week"), QStringLiteral("X"), 900 } };
    // The card's noun is "where Pro leads", so the name is shortened to the part after the colon.
    // The 3 and 8 give both the "3 of 8" figure and the meter value 3.0 / 8.
    ship.rivals.rows = { AppOverviewData::Rivals::Row { QStringLiteral("r"), QStringLiteral("Rival: Pro"), std::nullopt, 3, 8 } };
    a.ship = ship;
    AppOverviewData b = overviewOf("b", "Beta");
    // The change of -2 cancels Alpha's +2, which is why the top 10 card expects "Same" and not a
    // signed number.
    b.top10 = AppOverviewData::Top10 { 9, -2, std::nullopt, std::nullopt, 47, 2, 30, {}, std::nullopt, {} };
    in.overviews = { { QStringLiteral("a"), a }, { QStringLiteral("b"), b } };

    // "us" occurs in both apps, so its top 10 counts add up to 4 + 2 = 6 while the card still
    // counts two countries, not three.
    in.facts.countries.insert(QStringLiteral("a"), CountriesLite { { { QStringLiteral("us"), 4, 9 }, { QStringLiteral("gb"), 1, 3 } } });
    in.facts.countries.insert(QStringLiteral("b"), CountriesLite { { { QStringLiteral("us"), 2, 5 } } });
    // Ranks 11 and 20 are the two ends of the "#11 to #20" chip and 21 lies just past it. Three
    // entries are opportunities, two of them within that span; the "hold" entry at 15 would fit
    // the span but counts in neither figure.
    in.facts.opportunities.insert(QStringLiteral("a"), OpportunitiesLite { { { QStringLiteral("opportunity"), 11 }, { QStringLiteral("opportunity"), 21 },
                                                                             { QStringLiteral("hold"), 15 }, { QStringLiteral("opportunity"), 20 } } });
    MetadataLite metadata;
    // Four words spread over two sources: the card adds the sources together and splits the total
    // into 2 that bring a ranked search and 2 idle ones.
    metadata.sources = { { QStringLiteral("title"), { { QStringLiteral("keep") }, { QStringLiteral("review") } } },
                         { QStringLiteral("asc_keywords"), { { QStringLiteral("optimize") }, { QStringLiteral("ignored") } } } };
    in.facts.metadata.insert(QStringLiteral("a"), metadata);
    ListingLite listing;
    // One angle for each state of the optional flag: unset, false and true. Only "c", the true
    // one, becomes a chip, so unset must not be read as true.
    listing.angles = QList<ListingLite::Angle> { { QStringLiteral("a"), std::nullopt }, { QStringLiteral("b"), false }, { QStringLiteral("c"), true } };
    listing.fixes = QList<ListingLite::Fix> { { QStringLiteral("1") }, { QStringLiteral("2") }, { QStringLiteral("3") } };
    in.facts.listing.insert(QStringLiteral("a"), listing);
    // Beta has a listing entry with nothing in it, so the card must cope with absent angles and
    // fixes and still report Alpha's three fixes.
    in.facts.listing.insert(QStringLiteral("b"), ListingLite {});
    // The ratings mean weighs only the apps with both a count and an average; the noun keeps every count.
    in.facts.ratings.insert(QStringLiteral("a"), RatingsLite { 10, 4.0, 3, 9 });
    // With no average, Beta's 2 ratings stay out of the mean, which remains 4.0, but still count
    // in the noun: 10 + 2 = 12.
    in.facts.ratings.insert(QStringLiteral("b"), RatingsLite { 2, std::nullopt, 0, 0 });
    UsageLite usage;
    usage.headline = UsageLite::Headline { 12.5 };
    // The chips come from the "all" group, 100 new devices and 40% on day 1, not from "search",
    // although that one is listed first. Day 7 has no value and so gets no chip. Keep "all" last,
    // since largeCountsFixture changes the last group.
    usage.retention = QList<UsageLite::Group> { { QStringLiteral("search"), 5, {} },
                                                { QStringLiteral("all"), 100, { { QStringLiteral("1"), 0.4 }, { QStringLiteral("7"), std::nullopt } } } };
    in.facts.usage.insert(QStringLiteral("a"), usage);
    // The total ends in .5 on purpose: 1234.5 has to come out as $1,235, so a switch to cutting
    // the fraction or to rounding halves to even would show. A single purchase also brings out the
    // singular noun.
    in.facts.revenue.insert(QStringLiteral("a"), RevenueLite { RevenueLite::Totals { 50, 50, 1234.5, 1 } });

    StageDownloads downloads;
    StageDownloads::Window window;
    // Downloads are the last field: 60 of 60 + 40 gives the card's "60% of downloads from search".
    // The two fields left empty are the impressions and the page views that sourceRows relies on.
    window.funnel = QList<StageDownloads::Row> { { QStringLiteral("search"), QStringLiteral("Search"), std::nullopt, std::nullopt, 60 },
                                                 { QStringLiteral("browse"), QStringLiteral("Browse"), std::nullopt, std::nullopt, 40 } };
    // 70.9 is expected as 70 on the chip, so country downloads are cut to whole numbers, not
    // rounded.
    window.countries = StageDownloads::Countries { { { QStringLiteral("us"), 70.9 }, { QStringLiteral("de"), 30 } } };
    // The key has to match the name of the chosen period. Only "month" is present, which lets
    // childFactsNeedTheirData get no downloads card by switching to the quarter.
    downloads.periods = QMap<QString, StageDownloads::Window> { { QStringLiteral("month"), window } };
    in.downloads.insert(QStringLiteral("a"), downloads);
    return in;
}

// The same with counts in the thousands, where grouped and plain digits differ.
StageInputs largeCountsFixture()
{
    // Starts from a fresh copy and overwrites single figures, so Beta's data stays as it was and
    // still takes part in the sums: 1200 + 9 = 1209 in the top 10, 4000 + 47 = 4047 tracked.
    StageInputs in = factsFixture();
    AppOverviewData &a = in.overviews[QStringLiteral("a")];
    a.top10->now = 1200;
    a.top10->tracked = 4000;
    a.ship->rivals.rows.first().ahead = 1200;
    a.ship->rivals.rows.first().shared = 3400;
    // Inserting under an existing key replaces Alpha's whole entry, so both countries must be
    // given again. Beta's 2 for "us" then brings the chip to 1202.
    in.facts.countries.insert(QStringLiteral("a"), CountriesLite { { { QStringLiteral("us"), 1200, 9 }, { QStringLiteral("gb"), 1, 3 } } });
    in.facts.ratings.insert(QStringLiteral("a"), RatingsLite { 1500, 4.0, 1200, 9 });
    // Relies on the "all" group being the last one in factsFixture; otherwise the 2500 would land
    // in a group that the card doesn't read. The optional list must also be set there, as it is
    // dereferenced without a check.
    in.facts.usage[QStringLiteral("a")].retention->last().newDevices = 2500;
    in.facts.revenue.insert(QStringLiteral("a"), RevenueLite { RevenueLite::Totals { 50, 50, 1234.5, 1500 } });
    (*in.downloads[QStringLiteral("a")].periods)[QStringLiteral("month")].countries->rows.first().downloads = 12345.9;
    return in;
}

// Flattens chips into one string so that a data row can state text, order and tone together: "+"
// follows a good chip, "-" a bad one, and nothing follows a chip with no judgement. "2 idle-" is
// therefore the text "2 idle" marked as bad.
QString chipsText(const QList<FactChip> &chips)
{
    QStringList texts;
    // `good` is an optional bool, so the outer test asks whether a tone is set and the inner one
    // reads it; testing the optional alone would mark bad chips as good.
    for (const FactChip &chip : chips)
        texts << chip.text + (chip.good ? (*chip.good ? QStringLiteral("+") : QStringLiteral("-")) : QString());
    return texts.join(QLatin1Char('|'));
}

} // namespace

// Qt Test calls the private slots as tests, apart from initTestCase, which runs once first, and
// the slots ending in _data, which supply rows for the test of the same name. Column names and
// types in a _data slot must match the QFETCH lines of its partner, or the fetch fails at run
// time.
class tst_StageModels : public QObject
{
    Q_OBJECT

private slots:
    // Expected texts such as "1,234" and "100,000" need English grouping; without this they would
    // depend on the settings of the machine that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // One app's downloads row gets its days from the overview's points, split at dimBefore.
    void singleAppDownloadDays_data()
    {
        QTest::addColumn<std::optional<qint64>>("dimBefore");
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<int>("daily");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("before");
        // Points 0 to 6 are the days before and 7 to 9 the current ones, so three days start at
        // 2026-03-08, the date of index 7.
        QTest::newRow("7 month") << std::optional<qint64>(7) << OverviewPeriod::month << 3 << QStringLiteral("2026-03-08") << 7;
        // The same split for a year keeps the three current days but drops the seven earlier ones.
        QTest::newRow("7 year") << std::optional<qint64>(7) << OverviewPeriod::year << 3 << QStringLiteral("2026-03-08") << 0;
        // A split beyond the ten points makes all of them earlier days: none are current and there
        // is no start date.
        QTest::newRow("12") << std::optional<qint64>(12) << OverviewPeriod::month << 0 << QString() << 10;
        // A negative split acts like 0: all ten points are current and none come before.
        QTest::newRow("-3") << std::optional<qint64>(-3) << OverviewPeriod::week << 10 << QStringLiteral("2026-03-01") << 0;
        QTest::newRow("none") << std::optional<qint64>() << OverviewPeriod::quarter << 10 << QStringLiteral("2026-03-01") << 0;
    }
    void singleAppDownloadDays()
    {
        QFETCH(std::optional<qint64>, dimBefore);
        QFETCH(OverviewPeriod, period);
        QFETCH(int, daily);
        QFETCH(QString, from);
        QFETCH(int, before);
        StageInputs in;
        in.apps = { trackedApp("a", "Alpha") };
        in.period = period;
        AppOverviewData data = overviewOf("a", "Alpha");
        // A single app's funnel model starts from the overview's own funnel; without it
        // stageFunnelModel returns nothing and the test would stop before it reached the days.
        data.funnel = homeFunnelOf({ { "seen", 1000 }, { "downloads", 100 } });
        AppOverviewData::Downloads downloads;
        // Each value equals its index, so the last current day must be 9.0. The day number is
        // padded to two digits to give valid ISO dates, 2026-03-01 to 2026-03-10.
        for (int i = 0; i < 10; ++i)
            downloads.points << AppOverviewData::Point { QStringLiteral("2026-03-%1").arg(i + 1, 2, 10, QLatin1Char('0')), double(i) };
        downloads.dimBefore = dimBefore;
        data.downloads = downloads;
        in.overviews.insert(QStringLiteral("a"), data);

        const auto model = stageFunnelModel(in);
        QVERIFY(model);
        const OverviewFunnelModel::Row *row = model->row(FunnelStep::downloads);
        QVERIFY(row);
        QCOMPARE(row->daily.size(), daily);
        if (daily > 0)
            QCOMPARE(row->daily.last(), 9.0);
        // value_or turns a missing start date into an empty string, which is what the row "12"
        // expects.
        QCOMPARE(row->dailyFrom.value_or(QString()), from);
        // The end date is the last point's date in every row, even when the split leaves no
        // current days.
        QCOMPARE(row->dailyTo, std::optional<QString>(QStringLiteral("2026-03-10")));
        QCOMPARE(row->dailyBefore.size(), before);
    }

    void funnelNeedsItsStartingPoint()
    {
        StageInputs in;
        in.apps = { trackedApp("a", "Alpha") };
        QVERIFY(!stageFunnelModel(in)); // no overview for the app
        in.overviews.insert(QStringLiteral("a"), overviewOf("a", "Alpha"));
        QVERIFY(!stageFunnelModel(in)); // an overview without its funnel
        in.apps << trackedApp("b", "Beta");
        QVERIFY(!stageFunnelModel(in)); // several apps without the store's overview
    }

    // Several apps: the page views total is given only when every app has its page views.
    void pageViewsTotalOfSeveralApps()
    {
        // StageInputs holds only a pointer to the dashboard, so this object has to live as long as
        // `in` is used.
        overview::OverviewData dashboard;
        dashboard.home = overview::HomeData {};
        dashboard.home->funnel = homeFunnelOf({ { "seen", 5000 }, { "downloads", 100 } });
        StageInputs in;
        in.apps = { trackedApp("a", "Alpha"), trackedApp("b", "Beta") };
        in.dashboard = &dashboard;
        // 300 + 200 gives the expected 500; neither the 5000 seen nor the 100 downloads enter this
        // figure.
        in.pageViews = { { QStringLiteral("a"), 300 }, { QStringLiteral("b"), 200 } };
        auto model = stageFunnelModel(in);
        QVERIFY(model);
        const OverviewFunnelModel::Row *row = model->row(FunnelStep::pageViews);
        QVERIFY(row && row->value);
        QCOMPARE(*row->value, 500.0);
        in.pageViews.remove(QStringLiteral("b"));
        model = stageFunnelModel(in);
        // The row must be looked up again, because the earlier pointer belonged to the model that
        // was just replaced. A missing row and a row without a value both pass.
        row = model->row(FunnelStep::pageViews);
        QVERIFY(!row || !row->value);
    }

    void headlineSentences_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<QList<overview::Funnel::Part>>("parts");
        QTest::addColumn<QString>("sentence");
        using P = overview::Funnel::Part;
        // The largest share wins, wherever it stands in the list: 62 of 100 is 62%. Known keys
        // have their own wording, so "search" is written out and the label "S" isn't used.
        QTest::newRow("search leads") << FunnelStep::impressions << QList<P> { { u"browse"_s, u"B"_s, 38 }, { u"search"_s, u"S"_s, 62 } }
                                      << QStringLiteral("people saw your apps in the App Store, 62% from search");
        QTest::newRow("tie keeps the first") << FunnelStep::downloads << QList<P> { { u"unknown"_s, u"U"_s, 5 }, { u"links"_s, u"L"_s, 5 } }
                                             << QStringLiteral("first-time downloads, 50% from unknown sources");
        // The parts add up to 0.4, but the divisor is never less than 1, so 0.3 reads as 30% and
        // not 75%. A key without its own wording falls back to the part's label.
        QTest::newRow("small total counts as 1") << FunnelStep::downloads << QList<P> { { u"x"_s, u"Partners"_s, 0.3 }, { u"y"_s, u"Y"_s, 0.1 } }
                                                 << QStringLiteral("first-time downloads, 30% from Partners");
        // Posts name a platform, with "on" in place of "from", and the count of apps comes from
        // the two in the inputs.
        QTest::newRow("posts on a platform") << FunnelStep::posts << QList<P> { { u"p"_s, u"P"_s, 41 }, { u"q"_s, u"Q"_s, 59 } }
                                             << QStringLiteral("post views across 2 apps, 59% on Q");
        QTest::newRow("no parts") << FunnelStep::downloads << QList<P> {} << QStringLiteral("first-time downloads");
    }
    void headlineSentences()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(QList<overview::Funnel::Part>, parts);
        QFETCH(QString, sentence);
        StageInputs in;
        in.stage = stage;
        in.apps = { trackedApp("a", "Alpha"), trackedApp("b", "Beta") };
        OverviewFunnelModel model;
        OverviewFunnelModel::Row row;
        row.step = stage;
        // A value is needed for an ordinary sentence, but the shares are worked out from the
        // parts: the 10 here appears in none of the expected texts.
        row.value = 10;
        row.parts = parts;
        model.rows = { row };
        QCOMPARE(stageHeadlineSentence(in, model, &model.rows.first()), std::optional<QString>(sentence));
    }

    // For the retained stage the sentence quotes the downloads row, not the stage's own value, so
    // the model needs both rows.
    void retainedAndPayingSentencesCountDownloads()
    {
        StageInputs in;
        in.stage = FunnelStep::retained;
        in.apps = { trackedApp("a", "Alpha") };
        OverviewFunnelModel model;
        OverviewFunnelModel::Row downloads;
        downloads.step = FunnelStep::downloads;
        // The fraction is cut, not rounded: 1234.9 reads as 1,234.
        downloads.value = 1234.9;
        OverviewFunnelModel::Row kept;
        kept.step = FunnelStep::retained;
        kept.value = 40;
        model.rows = { downloads, kept };
        QCOMPARE(stageHeadlineSentence(in, model, &model.rows.last()), std::optional<QString>(QStringLiteral("of 1,234 downloads back in week 2")));
        // A number far too large for an integer must show as a dash, since converting such a
        // double to an integer type is undefined in C++.
        model.rows.first().value = 1e300;
        QCOMPARE(stageHeadlineSentence(in, model, &model.rows.last()), std::optional<QString>(QStringLiteral("of \u2013 downloads back in week 2")));
        // Once the retained row has no value the downloads no longer matter, and the fixed "Too
        // early to say" replaces the whole sentence.
        model.rows.last().value.reset();
        QCOMPARE(stageHeadlineSentence(in, model, &model.rows.last()), std::optional<QString>(QStringLiteral("Too early to say")));
    }

    // The window is a row with its direct neighbours, cut off at both ends of the list: 2, 3 and 2
    // rows for the three positions. An index of -1, for a row that wasn't found, gives an empty
    // window.
    void neighbourRows()
    {
        QList<OverviewFunnelModel::Row> rows(3);
        QCOMPARE(neighbourWindow(0, rows).size(), 2);
        QCOMPARE(neighbourWindow(1, rows).size(), 3);
        QCOMPARE(neighbourWindow(2, rows).size(), 2);
        QCOMPARE(neighbourWindow(-1, rows).size(), 0);
        QCOMPARE(neighbourWindow(0, rows.mid(0, 1)).size(), 1);
        QCOMPARE(neighbourBarFraction(50000, 50000), 1.0);
        // Bars run on a log scale from a floor of 0.3 to 1. With 1 added to both numbers, 2000
        // against 50000 is about 3.301 / 4.699 = 0.703, times 0.7 plus 0.3, roughly 0.79. Floating
        // point calls for a tolerance here.
        QVERIFY(qAbs(neighbourBarFraction(2000, 50000) - (0.7 * std::log10(2001) / std::log10(50001) + 0.3)) < 1e-12);
        // A missing value and a value of 0 both sit on the floor, so these bars stay visible.
        QCOMPARE(neighbourBarFraction(std::nullopt, 50000), 0.3);
        QCOMPARE(neighbourBarFraction(0, 50000), 0.3);
    }

    // Every page under a stage with a rule, over the two-app fixture; then the counts the cards write
    // as plain digits, which stay ungrouped in the thousands (only the figures called counts group).
    void childFacts_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QString>("chips");
        QTest::addColumn<bool>("large");
        QTest::newRow("rankings") << AppSection::rankings << QStringLiteral("13") << QStringLiteral("in the top 10 of 87") << QString() << false;
        QTest::newRow("top10") << AppSection::top10 << QStringLiteral("Same") << QStringLiteral("vs last month") << QStringLiteral("notes #6+|diary #9+|budget app #out-") << false;
        QTest::newRow("countries") << AppSection::countries << QStringLiteral("2") << QStringLiteral("countries tracked")
                                   << QStringLiteral("\U0001F1FA\U0001F1F8 6 in top 10|\U0001F1EC\U0001F1E7 1 in top 10") << false;
        QTest::newRow("competitors") << AppSection::competitors << QStringLiteral("3 of 8") << QStringLiteral("where Pro leads") << QString() << false;
        QTest::newRow("opportunities") << AppSection::opportunities << QStringLiteral("3") << QStringLiteral("searches to win") << QStringLiteral("2 at #11 to #20") << false;
        QTest::newRow("metadata") << AppSection::metadata << QStringLiteral("2 of 4") << QStringLiteral("words bring a ranked search") << QStringLiteral("2 idle-") << false;
        QTest::newRow("recommendations") << AppSection::recommendations << QStringLiteral("3") << QStringLiteral("fixes to make") << QStringLiteral("c") << false;
        QTest::newRow("ratings") << AppSection::ratings << QStringLiteral("4.0") << QStringLiteral("average of 12 ratings") << QStringLiteral("+3 in 30 days+") << false;
        QTest::newRow("downloads") << AppSection::downloads << QStringLiteral("60%") << QStringLiteral("of downloads from search")
                                   << QStringLiteral("\U0001F1FA\U0001F1F8 70|\U0001F1E9\U0001F1EA 30") << false;
        QTest::newRow("usage") << AppSection::usage << QStringLiteral("12.5") << QStringLiteral("daily active") << QStringLiteral("Day 1 40%|100 new devices") << false;
        QTest::newRow("revenue") << AppSection::revenue << QStringLiteral("$1,235") << QStringLiteral("all time from 1 purchase") << QStringLiteral("$50.00 last 30 days") << false;
        QTest::newRow("marketing") << AppSection::marketing << QStringLiteral("2") << QStringLiteral("posts") << QStringLiteral("1,200 views|Best: Launch week") << false;
        // Shows both styles in one card: the headline number is grouped as 1,209 while the total
        // in the noun stays 4047.
        QTest::newRow("thousands: rankings") << AppSection::rankings << QStringLiteral("1,209") << QStringLiteral("in the top 10 of 4047") << QString() << true;
        QTest::newRow("thousands: countries") << AppSection::countries << QStringLiteral("2") << QStringLiteral("countries tracked")
                                   << QStringLiteral("\U0001F1FA\U0001F1F8 1202 in top 10|\U0001F1EC\U0001F1E7 1 in top 10") << true;
        QTest::newRow("thousands: competitors") << AppSection::competitors << QStringLiteral("1200 of 3400") << QStringLiteral("where Pro leads") << QString() << true;
        QTest::newRow("thousands: ratings") << AppSection::ratings << QStringLiteral("4.0") << QStringLiteral("average of 1502 ratings") << QStringLiteral("+1200 in 30 days+") << true;
        QTest::newRow("thousands: downloads") << AppSection::downloads << QStringLiteral("60%") << QStringLiteral("of downloads from search")
                                   << QStringLiteral("\U0001F1FA\U0001F1F8 12345|\U0001F1E9\U0001F1EA 30") << true;
        QTest::newRow("thousands: usage") << AppSection::usage << QStringLiteral("12.5") << QStringLiteral("daily active") << QStringLiteral("Day 1 40%|2500 new devices") << true;
        QTest::newRow("thousands: revenue") << AppSection::revenue << QStringLiteral("$1,235") << QStringLiteral("all time from 1500 purchases") << QStringLiteral("$50.00 last 30 days") << true;
    }
    void childFacts()
    {
        QFETCH(AppSection, section);
        QFETCH(QString, number);
        QFETCH(QString, noun);
        QFETCH(QString, chips);
        QFETCH(bool, large);
        const auto fact = childFactRows(large ? largeCountsFixture() : factsFixture(), section);
        // QVERIFY leaves the test on failure, so the comparisons below don't dereference an empty
        // optional.
        QVERIFY(fact);
        QCOMPARE(fact->number, number);
        QCOMPARE(fact->noun, noun);
        QCOMPARE(chipsText(fact->chips), chips);
    }

    void childFactsNeedTheirData()
    {
        // The app exists but has no data at all, so the cards must be absent instead of showing
        // zeros.
        StageInputs empty;
        empty.apps = { trackedApp("a", "Alpha") };
        for (AppSection section : { AppSection::rankings, AppSection::countries, AppSection::ratings, AppSection::downloads, AppSection::revenue,
                                    AppSection::abTests, AppSection::churn })
            QVERIFY2(!childFactRows(empty, section), qPrintable(rawValue(section)));
        const StageInputs full = factsFixture();
        // These two pages have no card even with the full fixture, so their absence above isn't
        // merely due to missing data.
        QVERIFY(!childFactRows(full, AppSection::abTests));
        QVERIFY(!childFactRows(full, AppSection::churn));
        QCOMPARE(childFactRows(full, AppSection::rankings)->ranks, std::optional<FactRanks>(FactRanks { 3, 13, 50, 87 }));
        QCOMPARE(childFactRows(full, AppSection::competitors)->meter, std::optional<double>(3.0 / 8));
        StageInputs quarter = full;
        quarter.period = OverviewPeriod::quarter;
        QVERIFY(!childFactRows(quarter, AppSection::downloads)); // no window for the period
    }

    // Countries are summed per code across the page's apps, in the order each code first appears. With
    // a hundred thousand distinct codes, a search through the sums so far (5e9 comparisons) would not
    // finish; both the top-10 and the downloads sums must stay linear.
    void countrySumsOfManyDistinctCodes()
    {
        constexpr int codes = 100000;
        StageInputs in = factsFixture();
        CountriesLite tracked;
        QList<StageDownloads::Country> downloaded;
        tracked.tracked.reserve(codes);
        downloaded.reserve(codes);
        for (int i = 0; i < codes; ++i) {
            const QString code = QStringLiteral("c%1").arg(i);
            // One code in the middle gets 50 and the rest 1, so the chips must be picked by size
            // and not by position.
            tracked.tracked.append({ code, i == codes / 2 ? 50 : 1, 1 });
            downloaded.append({ code, i == codes - 1 ? 900.0 : 1.0 });
        }
        in.facts.countries.insert(QStringLiteral("a"), tracked);
        // "b" repeats two codes of "a": their sums add up and the count stays the number of distinct codes.
        in.facts.countries.insert(QStringLiteral("b"), CountriesLite { { { QStringLiteral("c7"), 60, 1 }, { QStringLiteral("c50000"), 5, 1 } } });
        (*in.downloads[QStringLiteral("a")].periods)[QStringLiteral("month")].countries->rows = downloaded;

        const auto countries = childFactRows(in, AppSection::countries);
        QVERIFY(countries);
        QCOMPARE(countries->number, QStringLiteral("100,000"));
        // Behind the two raised sums, all other codes tie at 1 and the earliest, c0, takes the
        // third chip, so ties must keep their first-seen order. The flags come from countryFlag
        // itself, so the test doesn't depend on what it returns for made-up codes.
        QCOMPARE(chipsText(countries->chips), QStringLiteral("%1 61 in top 10|%2 55 in top 10|%3 1 in top 10")
                                                   .arg(countryFlag(QStringLiteral("c7")), countryFlag(QStringLiteral("c50000")),
                                                        countryFlag(QStringLiteral("c0"))));
        const auto downloads = childFactRows(in, AppSection::downloads);
        QVERIFY(downloads);
        // The largest count belongs to the very last code, so the whole list has to be considered;
        // c0 and c1 then win the tie at 1.
        QCOMPARE(chipsText(downloads->chips), QStringLiteral("%1 900|%2 1|%3 1")
                                                   .arg(countryFlag(QStringLiteral("c99999")), countryFlag(QStringLiteral("c0")),
                                                        countryFlag(QStringLiteral("c1"))));
    }

    void bestPostKeepsWholeCharacters()
    {
        // Plain letters are cut to 34 after the prefix.
        const QString faces = QString(40, QLatin1Char('x'));
        QCOMPARE(bestPostChip(faces), QStringLiteral("Best: ") + QString(34, QLatin1Char('x')));
        // 33 letters, then a character outside the basic plane: kept whole.
        const QString edge = QString(33, QLatin1Char('a')) + QStringLiteral("\U0001F600\U0001F600");
        // QString counts UTF-16 units, and each face takes two. A plain cut at 34 would split the
        // first face in half, so the text runs to 35 units here and the second face is dropped.
        QCOMPARE(bestPostChip(edge), QStringLiteral("Best: ") + QString(33, QLatin1Char('a')) + QStringLiteral("\U0001F600"));
    }

    void improveColumnsByCount()
    {
        // The column count follows the number of cards for 1 and 2 and stops at 3; no cards at all
        // also gives 3.
        QCOMPARE(improveColumns(0), 3);
        QCOMPARE(improveColumns(1), 1);
        QCOMPARE(improveColumns(2), 2);
        QCOMPARE(improveColumns(4), 3);
        // The order is part of the comparison, so rearranging the child pages breaks this line.
        QCOMPARE(stageChildPages(FunnelStep::pageViews), (QList<AppSection> { AppSection::recommendations, AppSection::ratings, AppSection::abTests }));
    }

    void monthsAndBestMonth()
    {
        overview::Funnel::Months months;
        overview::Funnel::StepMonths step;
        step.key = QStringLiteral("retained");
        // The rates are deliberately not the quotient of the two counts: January has 0.3 beside 10
        // and 20. A rate that was recomputed instead of read would fail. February is partial and
        // has the larger counts, March lacks a rate.
        step.months = { { QStringLiteral("2026-01"), QStringLiteral("Jan"), 0.3, false, 10, 20 },
                        { QStringLiteral("2026-02"), QStringLiteral("Feb"), 0.4, true, 40, 50 },
                        { QStringLiteral("2026-03"), QStringLiteral("Mar"), std::nullopt, false, std::nullopt, 20 } };
        months.more = QList<overview::Funnel::StepMonths> { step };
        const QList<MonthCount> rates = monthCounts(QStringLiteral("retained"), true, months, MonthNumber::rate);
        // March keeps its place although it has no rate, so the list still lines up with the
        // months.
        QCOMPARE(rates.size(), 3);
        QCOMPARE(rates.at(1).value, std::optional<double>(0.4));
        // The same data gives no months at all when the flag is false.
        QVERIFY(monthCounts(QStringLiteral("retained"), false, months, MonthNumber::num).isEmpty());
        const QList<MonthCount> nums = monthCounts(QStringLiteral("retained"), true, months, MonthNumber::num);
        QCOMPARE(bestMonth(nums)->label, QStringLiteral("Jan")); // the partial month never wins
        QList<MonthCount> partial = nums;
        for (MonthCount &month : partial)
            month.partial = true;
        // With only partial months left there is no best month, so callers must check the result
        // before they use the label.
        QVERIFY(!bestMonth(partial));
    }

    void previousPeriodLaidOnTheEnd()
    {
        OverviewFunnelModel::Row row;
        row.dailyFrom = QStringLiteral("2026-03-01");
        // Thirty days from 2026-03-01 end on 2026-03-30. The twelve earlier values are aligned to
        // that end, so the first falls on March 19 and the last, 11, on March 30.
        row.daily = QList<double>(30, 1.0);
        for (int i = 0; i < 12; ++i)
            row.dailyBefore << i;
        const QList<GrowthPoint> points = stagePreviousPeriodPoints(row);
        QCOMPARE(points.size(), 12);
        QCOMPARE(points.first().date.date(), QDate(2026, 3, 19));
        QCOMPARE(points.last().value, std::optional<double>(11));
        // A start that can't be parsed as a date gives no points, because there is nothing to
        // place the earlier values on.
        row.dailyFrom = QStringLiteral("March");
        QVERIFY(stagePreviousPeriodPoints(row).isEmpty());
    }

    // Impressions come from the sources' impressions, or the page views of sources outside the store;
    // two apps add up per source; one app without earlier rows turns every change off.
    void sourceRows()
    {
        StageInputs in;
        in.stage = FunnelStep::impressions;
        in.period = OverviewPeriod::week;
        in.apps = { trackedApp("a", "Alpha"), trackedApp("b", "Beta") };
        const auto window = [](QList<StageDownloads::Row> rows, std::optional<QList<StageDownloads::Row>> before) {
            StageDownloads downloads;
            StageDownloads::Window w;
            w.funnel = rows;
            w.prevFunnel = before;
            downloads.periods = QMap<QString, StageDownloads::Window> { { QStringLiteral("week"), w } };
            return downloads;
        };
        using R = StageDownloads::Row;
        // "browse" has page views but no impressions and is a source inside the store, so it
        // yields no row. "ref" isn't, so its 40 page views stand in for impressions.
        const QList<R> rowsA { { u"browse"_s, u"B"_s, std::nullopt, 10, 1 }, { u"search"_s, u"S"_s, 900, 5, 1 }, { u"ref"_s, u"Partner site"_s, std::nullopt, 40, 1 } };
        in.downloads.insert(QStringLiteral("a"), window(rowsA, QList<R> { { u"search"_s, u"S"_s, 450, 0, 0 } }));
        in.downloads.insert(QStringLiteral("b"), window({ { u"search"_s, u"S"_s, 100, 0, 0 } }, QList<R> { { u"search"_s, u"S"_s, 50, 0, 0 } }));
        QList<SourceRow> rows = stageSourceRows(in);
        // Search adds up to 900 + 100 now and 450 + 50 before, and is labelled by its key, not by
        // the "S" in the data. "ref" keeps its own label and has no earlier figure.
        QCOMPARE(rows, (QList<SourceRow> { { u"search"_s, u"Search"_s, 1000, 500 }, { u"ref"_s, u"Partner site"_s, 40, std::nullopt } }));
        // From 500 to 1000 is a rise of 100%.
        QCOMPARE(sourceChange(rows.first())->text, QStringLiteral("\u25B2 100%"));
        // Beta now lacks its earlier list entirely. Comparing the 1000 with Alpha's 450 alone
        // would overstate the rise, so `before` is dropped.
        in.downloads.insert(QStringLiteral("b"), window({ { u"search"_s, u"S"_s, 100, 0, 0 } }, std::nullopt));
        rows = stageSourceRows(in);
        QVERIFY(!rows.first().before);
        in.period = OverviewPeriod::year;
        QVERIFY(stageSourceRows(in).isEmpty()); // no window for the year
    }

    void sourceChanges_data()
    {
        QTest::addColumn<double>("now");
        QTest::addColumn<std::optional<double>>("before");
        QTest::addColumn<QString>("text");
        QTest::newRow("rise") << 120.0 << std::optional<double>(100) << QStringLiteral("\u25B2 20%");
        QTest::newRow("same") << 100.0 << std::optional<double>(100) << QStringLiteral("Same");
        QTest::newRow("all gone") << 0.0 << std::optional<double>(100) << QStringLiteral("\u25BC 100%");
        // A rise from 0 has no percentage, so it reads "New"; 0 to 0 has no text.
        QTest::newRow("new") << 5.0 << std::optional<double>(0) << QStringLiteral("New");
        QTest::newRow("both 0") << 0.0 << std::optional<double>(0) << QString();
        QTest::newRow("no before") << 5.0 << std::optional<double>() << QString();
        // The percentage would be far beyond any integer range, so no text is expected instead of
        // a meaningless number.
        QTest::newRow("huge") << 1e300 << std::optional<double>(1) << QString();
    }
    void sourceChanges()
    {
        QFETCH(double, now);
        QFETCH(std::optional<double>, before);
        QFETCH(QString, text);
        const auto change = sourceChange(SourceRow { QStringLiteral("s"), QStringLiteral("S"), now, before });
        // A missing change is compared as an empty string, so the rows with an empty text don't
        // tell the two apart.
        QCOMPARE(change ? change->text : QString(), text);
    }

    void payingSlotsConditions()
    {
        QHash<QString, RevenueData> revenue;
        RevenueData zero;
        zero.mix = RevMix {};
        revenue.insert(QStringLiteral("a"), zero);
        const QStringList ids { QStringLiteral("a"), QStringLiteral("b") };
        // "b" has no revenue yet, and the mix is still found from "a" alone. Having a mix isn't
        // enough to show it, as all its counts are 0.
        QVERIFY(payingMix(ids, revenue));
        QVERIFY(!showsPayingMix(payingMix(ids, revenue)));
        RevenueData some = zero;
        // Two monthly subscriptions in one of the apps are enough to show the mix for the whole
        // page.
        some.mix->monthly.count = 2;
        revenue.insert(QStringLiteral("b"), some);
        QVERIFY(showsPayingMix(payingMix(ids, revenue)));
        QVERIFY(!showsPayingMix(payingMix({ QStringLiteral("c") }, revenue)));

        RevRange range;
        // The event list is set but empty, which differs from a missing one: the range is found,
        // yet the timeline stays hidden because it has nothing to draw.
        range.events = std::vector<RevEvent> {};
        some.range = range;
        revenue.insert(QStringLiteral("b"), some);
        QVERIFY(payingRange(ids, revenue));
        QVERIFY(!showsPayingTimeline(payingRange(ids, revenue)));
        QVERIFY(!showsPayingTimeline(std::nullopt));
    }
};


// The class with Q_OBJECT is defined in this .cpp, so its .moc file has to be included below,
// after the class.
VELMORA_TEST_MAIN(tst_StageModels)
#include "tst_StageModels.moc"
