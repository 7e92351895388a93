/*
 * Tests the insight cards, next steps, day-seven rows and growth lines of a funnel stage page. A
 * test fills a StageInputs with the stage, the apps and the data that this stage reads, then
 * passes it to one of the functions and compares the texts. Which data counts depends on the
 * number of apps: one app reads its own overview or funnel entry, several read the all-apps
 * figures or merge their own. Many rows check what happens when data is missing: another card
 * stands in, or there is none. The small builders in the namespace keep the records short.
 */
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageSources.h"
#include "support/TestMain.h"

#include <QLocale>

#include <limits>
#include <tuple>
#include <QTest>

using namespace velmora;
using namespace velmora::stages;
using overview::AppOverviewData;
using overview::OverviewFunnelModel;

namespace stageinsightstest {

// The name becomes "App a" for id "a". It differs from the names given to overviewFor(), so a text
// shows which of the two it took.
TrackedApp appOf(const char *id)
{
    return TrackedApp { QLatin1String(id), QStringLiteral("App ") + QLatin1String(id) };
}

// Sets just the identity and leaves each data block at its default; tests add the one block that
// their stage reads.
AppOverviewData overviewFor(const char *id, const char *shortName)
{
    AppOverviewData data;
    data.app.id = QLatin1String(id);
    data.app.name = QLatin1String(shortName);
    data.app.shortName = QLatin1String(shortName);
    return data;
}

// The label is what the headlines show. An empty before means that the source has no earlier
// count, which is not the same as 0.
SourceRow source(const char *id, const char *label, double now, std::optional<double> before)
{
    return SourceRow { QLatin1String(id), QLatin1String(label), now, before };
}

// The id also serves as the label, so "Jan" appears in the texts as it stands. A partial month is
// one that has not ended yet.
MonthCount month(const char *id, std::optional<double> value, bool partial = false)
{
    return MonthCount { QLatin1String(id), value, partial, QLatin1String(id) };
}

QString barsText(const StageInsight &card)
{
    QStringList parts;
    for (const ChangeEntry &entry : card.changes)
        parts << entry.label + QLatin1Char('=') + QString::number(entry.change);
    return parts.join(QLatin1Char('|'));
}

// A server funnel of the period whose one app has a conversion step.
overview::OverviewData dashboardWithStep(const char *appId, const char *key, const char *unit, std::optional<double> rate, std::optional<double> before,
                                         std::optional<double> best = std::nullopt, std::optional<QString> bestEnds = std::nullopt)
{
    overview::Funnel funnel;
    overview::Funnel::Step step;
    step.key = QLatin1String(key);
    step.unit = QLatin1String(unit);
    step.rate = rate;
    step.before = before;
    step.best = best;
    step.bestEnds = bestEnds;
    funnel.steps << step;
    overview::FunnelData block;
    overview::FunnelData::Entry entry;
    entry.app.id = QLatin1String(appId);
    entry.funnel = funnel;
    block.apps << entry;
    // The same funnel is stored for the one app and for all apps. A test can tell which was read
    // only by asking for an app that has no entry of its own.
    block.all = funnel;
    overview::OverviewData dashboard;
    dashboard.funnel = block;
    return dashboard;
}

// The segments are pieces of one sentence, joined when the headline is built. The default reason
// gives a detail line; pass an empty one to test a card without it.
overview::HomeData::Action action(const char *appId, const char *section, const QStringList &segments, const char *reason = "why")
{
    overview::HomeData::Action a;
    for (const QString &text : segments)
        a.action << overview::HomeData::Segment { text, std::nullopt };
    a.reason = QLatin1String(reason);
    a.target = overview::HomeData::Action::Target { QLatin1String(appId), QLatin1String(section) };
    a.button = QStringLiteral("Open");
    return a;
}

UsageLite::Group group(const char *key, qint64 devices, std::optional<double> day7)
{
    UsageLite::Group g { QLatin1String(key), devices, {} };
    // Day 1 has a fixed rate of 0.5, so code that read the wrong day would miss the expected
    // day-seven numbers.
    g.rates.insert(QStringLiteral("1"), 0.5);
    // The key is present even when day7 is empty, as with a null rate in the JSON.
    g.rates.insert(QStringLiteral("7"), day7);
    return g;
}

// Makes revenue with one plan and one range. An empty optional for trialStarts means that no list
// was given, while an empty list means that the range was covered and had no starts; the series
// treats the two differently.
RevenueData revenueWith(std::optional<std::vector<RevDayCount>> trialStarts, bool subscription, const char *from = "2026-03-01",
                        const char *to = "2026-03-31")
{
    RevenueData data;
    RevPlan plan;
    plan.subscription = subscription;
    data.plans.push_back(plan);
    RevRange range;
    range.from = QLatin1String(from);
    range.to = QLatin1String(to);
    range.trialStarts = std::move(trialStarts);
    data.range = range;
    return data;
}

QList<QDateTime> marchDays(int fromDay, int count)
{
    QList<QDateTime> dates;
    // Days count from 1, hence the minus one: marchDays(1, 6) gives midnight of March 1 to March
    // 6. A start plus count beyond 31 runs on into April.
    for (int i = 0; i < count; ++i)
        dates << QDateTime(QDate(2026, 3, 1), QTime(0, 0)).addDays(fromDay - 1 + i);
    return dates;
}

QString pointsText(const GrowthSeries &series)
{
    QStringList parts;
    // A gap prints as "_" and a real zero as "0", so the tests can tell "no data" from "none that
    // day".
    for (const GrowthPoint &point : series.points)
        parts << (point.value ? QString::number(*point.value) : QStringLiteral("_"));
    return parts.join(QLatin1Char(' '));
}

} // namespace stageinsightstest

using namespace stageinsightstest;

class tst_StageInsights : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts use US number grouping and English month names, so the default locale is
    // fixed before the first test runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void changeSentences_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("now");
        QTest::addColumn<QString>("sentence");
        // The wording follows now / before: 30 / 10 = 3 is the lowest ratio that reads "more than
        // doubled". The next two rows show 2.9 as "doubled" and 1.9 as a plain difference of 9.
        QTest::newRow("tripled") << 10.0 << 30.0 << QStringLiteral("Search more than doubled");
        QTest::newRow("under three times") << 10.0 << 29.0 << QStringLiteral("Search doubled");
        QTest::newRow("under twice") << 10.0 << 19.0 << QStringLiteral("Search brought 9 more");
        // With 0 before there is no ratio, so the sentence falls back to the difference.
        QTest::newRow("from nothing") << 0.0 << 40.0 << QStringLiteral("Search brought 40 more");
        QTest::newRow("less than a unit") << 10.0 << 10.4 << QStringLiteral("Search brought 0 more");
        // The difference of 1234.9 is cut to 1,234; rounding would give 1,235.
        QTest::newRow("grouped") << 2000.0 << 3234.9 << QStringLiteral("Search brought 1,234 more");
        // Exactly half is already "halved", and so is a fall to nothing. Only 6 out of 10, above
        // half, gives the number lost.
        QTest::newRow("half") << 10.0 << 5.0 << QStringLiteral("Search halved");
        QTest::newRow("to nothing") << 10.0 << 0.0 << QStringLiteral("Search halved");
        QTest::newRow("lost") << 10.0 << 6.0 << QStringLiteral("Search lost 4");
        // The difference does not fit a whole number, so a dash takes its place while the sentence
        // stays intact.
        QTest::newRow("huge") << 0.0 << 1e300 << QStringLiteral("Search brought \u2013 more");
    }
    void changeSentences()
    {
        QFETCH(double, before);
        QFETCH(double, now);
        QFETCH(QString, sentence);
        // The first argument picks the gaining or the losing wording, so it has to agree with the
        // order of the two values.
        QCOMPARE(stageChangeSentence(now > before, QStringLiteral("Search"), before, now), sentence);
    }

    void platformNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        // Keys match in any letter case, and both "twitter" and "x" give the same name.
        QTest::newRow("twitter") << QStringLiteral("TWITTER") << QStringLiteral("X");
        QTest::newRow("x") << QStringLiteral("x") << QStringLiteral("X");
        QTest::newRow("tiktok") << QStringLiteral("tiktok") << QStringLiteral("TikTok");
        QTest::newRow("youtube") << QStringLiteral("YouTube") << QStringLiteral("YouTube");
        QTest::newRow("other") << QStringLiteral("mastodon") << QStringLiteral("Mastodon");
        // An unknown key gets a capital at the start of each word and small letters after it, so
        // "BLOG" becomes "Blog".
        QTest::newRow("words") << QStringLiteral("my BLOG") << QStringLiteral("My Blog");
    }
    void platformNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(platformDisplayName(key), name);
    }

    void bestMonth_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<QList<MonthCount>>("months");
        QTest::addColumn<QString>("headline"); // empty: no card
        QTest::addColumn<std::optional<QString>>("detail");
        // April has the highest value but is partial, so it can be neither the best nor the latest
        // month: the best is February and the latest full one March.
        const QList<MonthCount> sample { month("Jan", 2400), month("Feb", 3100), month("Mar", 2900), month("Apr", 5000, true) };
        QTest::newRow("latest named") << FunnelStep::downloads << sample << QStringLiteral("Feb: 3,100") << std::optional<QString>(QStringLiteral("Mar had 2,900."));
        QTest::newRow("latest is best") << FunnelStep::downloads << QList<MonthCount> { month("Jan", 1), month("Feb", 3) } << QStringLiteral("Feb: 3")
                                        << std::optional<QString>(QStringLiteral("Your latest full month is your best."));
        // A later month has to beat the best so far; an equal one does not replace it. The detail
        // then still compares with the latest month.
        QTest::newRow("tie keeps the earlier") << FunnelStep::downloads << QList<MonthCount> { month("Jan", 30), month("Feb", 30) } << QStringLiteral("Jan: 30")
                                               << std::optional<QString>(QStringLiteral("Feb had 30."));
        // The latest full month has no value, so the best month keeps its card and only the detail
        // line is dropped.
        QTest::newRow("latest without value") << FunnelStep::downloads << QList<MonthCount> { month("Jan", 30), month("Feb", std::nullopt) }
                                              << QStringLiteral("Jan: 30") << std::optional<QString>();
        // Retained counts are estimates and carry a "~" in both the headline and the detail.
        QTest::newRow("retained estimate") << FunnelStep::retained << QList<MonthCount> { month("Jan", 3100), month("Feb", 100) }
                                           << QStringLiteral("Jan: ~3,100") << std::optional<QString>(QStringLiteral("Feb had ~100."));
        QTest::newRow("only partial") << FunnelStep::downloads << QList<MonthCount> { month("Jan", 30, true) } << QString() << std::optional<QString>();
        // A best of 0 is not worth a card, so zeros and missing values count alike here.
        QTest::newRow("nothing above 0") << FunnelStep::downloads << QList<MonthCount> { month("Jan", 0), month("Feb", std::nullopt) } << QString()
                                         << std::optional<QString>();
    }
    void bestMonth()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(QList<MonthCount>, months);
        QFETCH(QString, headline);
        QFETCH(std::optional<QString>, detail);
        const auto card = bestMonthInsight(stage, months);
        // An empty headline in the table stands for "no card", so the row fails both when a card
        // is missing and when one appears unexpectedly.
        QCOMPARE(card.has_value(), !headline.isEmpty());
        if (!card)
            return;
        QCOMPARE(card->label, QStringLiteral("Best month"));
        QCOMPARE(card->headline, headline);
        QCOMPARE(card->detail, detail);
    }

    // Traffic stages name the source that moved most; with nothing to compare the best month stands in.
    void sourcesMoved_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<QList<SourceRow>>("rows");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("bars");
        QTest::addColumn<bool>("good");
        // The pick goes by the size of the move, whatever its sign: -30 outweighs +20, and the
        // card turns bad because the picked source fell.
        QTest::newRow("largest fall") << FunnelStep::downloads
                                      << QList<SourceRow> { source("search", "Search", 120, 100), source("browse", "Browse", 50, 80) }
                                      << QStringLiteral("Browse lost 30") << QStringLiteral("50 from 80.") << QStringLiteral("Search=20|Browse=-30") << false;
        // Both sources moved by 10. The first row wins, so the order of the rows decides here
        // whether the card is good or bad.
        QTest::newRow("tie keeps the first") << FunnelStep::downloads
                                             << QList<SourceRow> { source("links", "Links", 30, 20), source("search", "Search", 90, 100) }
                                             << QStringLiteral("Links brought 10 more") << QStringLiteral("30 from 20.")
                                             << QStringLiteral("Links=10|Search=-10") << true;
        // Alpha is the largest source but has no earlier count, so it can neither be picked nor
        // get a bar. Search moved by 30, and 40 / 10 = 4 reads as more than doubled.
        QTest::newRow("rows without before get no bar")
            << FunnelStep::pageViews
            << QList<SourceRow> { source("a", "Alpha", 500, std::nullopt), source("search", "Search", 40, 10), source("browse", "Browse", 8, 10) }
            << QStringLiteral("Search more than doubled") << QStringLiteral("40 from 10.") << QStringLiteral("Search=30|Browse=-2") << true;
        // The headline says "Unknown sources" so that the sentence reads well, while the bar keeps
        // the short label.
        QTest::newRow("unknown sources") << FunnelStep::downloads << QList<SourceRow> { source("other", "Unknown", 10, 20) }
                                         << QStringLiteral("Unknown sources halved") << QStringLiteral("10 from 20.") << QStringLiteral("Unknown=-10") << false;
        // A move of 0.4 is still a move and gives a card, even though the whole numbers in its
        // texts look unchanged.
        QTest::newRow("under one unit") << FunnelStep::downloads << QList<SourceRow> { source("search", "Search", 10.4, 10) }
                                        << QStringLiteral("Search brought 0 more") << QStringLiteral("10 from 10.") << QStringLiteral("Search=0.4") << true;
    }
    void sourcesMoved()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(QList<SourceRow>, rows);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        QFETCH(QString, bars);
        QFETCH(bool, good);
        StageInputs in;
        in.stage = stage;
        in.apps = { appOf("a") };
        // The list of months is empty, so a best-month card cannot stand in: any card that comes
        // back was made from the sources.
        const auto card = whatMovedInsight(in, rows, {});
        QVERIFY(card);
        QCOMPARE(card->label, QStringLiteral("What moved"));
        QCOMPARE(card->headline, headline);
        QCOMPARE(card->detail, std::optional<QString>(detail));
        QCOMPARE(barsText(*card), bars);
        QCOMPARE(card->kind, good ? InsightKind::good : InsightKind::bad);
    }

    void sourcesFallBackToBestMonth()
    {
        StageInputs in;
        in.stage = FunnelStep::downloads;
        in.apps = { appOf("a") };
        // January leads with 40, so each fallback below has a best month to show.
        const QList<MonthCount> months { month("Jan", 40), month("Feb", 20) };
        // No source has an earlier count, or the picked one did not change.
        for (const QList<SourceRow> &rows : { QList<SourceRow> { source("search", "Search", 10, std::nullopt) },
                                              QList<SourceRow> { source("search", "Search", 10, 10) }, QList<SourceRow> {} }) {
            const auto card = whatMovedInsight(in, rows, months);
            QVERIFY(card);
            QCOMPARE(card->label, QStringLiteral("Best month"));
        }
        // With neither sources nor months there is nothing to say, and the result is empty.
        QVERIFY(!whatMovedInsight(in, {}, {}));
    }

    // On the impressions stage a search pick adds the top-10 searches a day when both sums are there.
    void searchPickAddsTopTen_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<std::optional<double>>("prevTop10");
        QTest::addColumn<QString>("detail");
        // The two apps add up to 617.25 * 2 = 1234.5, shown as 1,235, and 1.25 * 2 = 2.5, shown as
        // 3. These sums are rounded, unlike the differences in the change sentences, which are
        // cut.
        QTest::newRow("impressions") << FunnelStep::impressions << std::optional<double>(2.5) << QStringLiteral("40 from 10. Top 10 searches a day: 1,235, was 3.");
        // One missing sum drops the whole sentence about the top 10, not just the "was" half.
        QTest::newRow("no earlier") << FunnelStep::impressions << std::optional<double>() << QStringLiteral("40 from 10.");
        // The same data is present, but page views do not use it; only the stage makes the
        // difference.
        QTest::newRow("page views") << FunnelStep::pageViews << std::optional<double>(2.5) << QStringLiteral("40 from 10.");
    }
    void searchPickAddsTopTen()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(std::optional<double>, prevTop10);
        QFETCH(QString, detail);
        StageInputs in;
        in.stage = stage;
        in.apps = { appOf("a"), appOf("b") };
        for (const char *id : { "a", "b" }) {
            StageDownloads::Window window;
            // Each app holds half of the earlier total, so the expected text comes out only if
            // both apps are added up.
            window.search = StageDownloads::Search { 617.25, prevTop10 ? std::optional<double>(*prevTop10 / 2) : std::nullopt };
            StageDownloads downloads;
            // The test sets no period on its inputs, so the "month" window is found through the
            // default period.
            downloads.periods = QMap<QString, StageDownloads::Window> { { QStringLiteral("month"), window } };
            in.downloads.insert(QLatin1String(id), downloads);
        }
        const auto card = whatMovedInsight(in, { source("search", "Search", 40, 10) }, {});
        QVERIFY(card);
        QCOMPARE(card->detail, std::optional<QString>(detail));
    }

    // Posts, retained and paying compare their conversion step with the period before.
    void stepMoved_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<std::optional<double>>("before");
        QTest::addColumn<std::optional<double>>("best");
        QTest::addColumn<QString>("headline"); // empty: the best-month card stands in
        QTest::addColumn<QString>("detail");
        QTest::addColumn<InsightKind>("kind");
        using D = std::optional<double>;
        // Rates are read as one in N: 1 / 0.025 = 40 and 1 / 0.02 = 50. The higher rate is the
        // smaller N, so going from 50 to 40 is a rise.
        QTest::newRow("posts rose") << FunnelStep::posts << OverviewPeriod::month << D(0.025) << D(0.02) << D() << QStringLiteral("Link visits rose to 1 in 40 views")
                                    << QStringLiteral("Was 1 in 50 in the 30 days before.") << InsightKind::good;
        QTest::newRow("posts none held") << FunnelStep::posts << OverviewPeriod::week << D(0.0) << D(0.0) << D() << QStringLiteral("Link visits held at none views")
                                         << QStringLiteral("Was None yet in the 7 days before.") << InsightKind::neutral;
        // A rate of 0 has no one-in-N form, so words replace it. Zero against zero is neutral, not
        // a fall.
        QTest::newRow("paying none held") << FunnelStep::paying << OverviewPeriod::month << D(0.0) << D(0.0) << D() << QStringLiteral("Paid conversion held at none")
                                          << QStringLiteral("Was None yet in the 30 days before.") << InsightKind::neutral;
        // Falling to 0 is bad and still names the earlier rate. The quarter is described as "3
        // months".
        QTest::newRow("fell to none") << FunnelStep::retained << OverviewPeriod::quarter << D(0.0) << D(0.02) << D() << QStringLiteral("Retention fell to none")
                                      << QStringLiteral("Was 1 in 50 in the 3 months before.") << InsightKind::bad;
        // The two rates differ by a ten-billionth, which must count as held: an exact comparison
        // would report a fall with the same text on both sides.
        QTest::newRow("held") << FunnelStep::retained << OverviewPeriod::month << D(0.02) << D(0.0200000001) << D(0.025) << QStringLiteral("Retention held at 1 in 50")
                              << QStringLiteral("Was 1 in 50 in the 30 days before. Best 1 in 40.") << InsightKind::neutral;
        // Both rates are present, yet the year shows no comparison with the time before it, so the
        // best month stands in.
        QTest::newRow("year") << FunnelStep::posts << OverviewPeriod::year << D(0.025) << D(0.02) << D() << QString() << QString() << InsightKind::neutral;
        // A comparison needs both rates; with either one missing, here or in the next row, the
        // card falls back as well.
        QTest::newRow("no before") << FunnelStep::posts << OverviewPeriod::month << D(0.025) << D() << D() << QString() << QString() << InsightKind::neutral;
        QTest::newRow("no rate") << FunnelStep::paying << OverviewPeriod::month << D() << D(0.02) << D() << QString() << QString() << InsightKind::neutral;
    }
    void stepMoved()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(OverviewPeriod, period);
        QFETCH(std::optional<double>, rate);
        QFETCH(std::optional<double>, before);
        QFETCH(std::optional<double>, best);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        QFETCH(InsightKind, kind);
        // Each of the three stages reads its own step, found by its key. With the wrong key the
        // step would not be found and the best-month card would appear instead.
        const char *key = stage == FunnelStep::posts ? "posts_seen" : stage == FunnelStep::retained ? "downloads_kept" : "downloads_paid";
        const overview::OverviewData dashboard = dashboardWithStep("a", key, "oneIn", rate, before, best);
        StageInputs in;
        in.stage = stage;
        in.period = period;
        in.apps = { appOf("a") };
        in.dashboard = &dashboard;
        // One month with a value guarantees a fallback card, so the check for a card below holds
        // for each row, also for those without a comparison.
        const QList<MonthCount> months { month("Jan", 7) };
        const auto card = whatMovedInsight(in, {}, months);
        QVERIFY(card);
        if (headline.isEmpty()) {
            QCOMPARE(card->label, QStringLiteral("Best month"));
            return;
        }
        QCOMPARE(card->headline, headline);
        QCOMPARE(card->detail, std::optional<QString>(detail));
        QCOMPARE(card->kind, kind);
        QVERIFY(card->nowBefore);
        // The bars get the raw rate, not the rounded one-in-N value. The rate is set in each row
        // that gets this far.
        QCOMPARE(card->nowBefore->now, rate.value_or(0));
        // This must hold even when both rates are 0, where a scale taken from the larger rate
        // would be 0.
        QVERIFY(card->nowBefore->scale > 0);
    }

    // One app reads its own entry of the server funnel, several apps the all-apps funnel; the day of the
    // best rate is named when the service gives it.
    void stepMovedFindsItsFunnel()
    {
        // Only app "b" has an entry in this funnel, while the all-apps funnel holds the same step.
        overview::OverviewData dashboard = dashboardWithStep("b", "downloads_paid", "oneIn", 0.02, 0.025, 0.04, QStringLiteral("2026-03-09"));
        StageInputs in;
        in.stage = FunnelStep::paying;
        in.apps = { appOf("a") };
        // The inputs keep a plain pointer, so the dashboard has to outlive the calls that read it.
        in.dashboard = &dashboard;
        QVERIFY(!whatMovedInsight(in, {}, {})); // no entry for the one app, no months
        // A second app switches the lookup to the all-apps funnel, and the same data now gives a
        // card.
        in.apps << appOf("b");
        const auto card = whatMovedInsight(in, {}, {});
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("Paid conversion fell to 1 in 50"));
        // The best rate of 0.04 is 1 in 25. Its end day is added after a comma, and without a day
        // the sentence ends at the rate.
        QCOMPARE(card->detail, std::optional<QString>(QStringLiteral("Was 1 in 40 in the 30 days before. Best 1 in 25, to Mar 9.")));
    }

    void stageInsights()
    {
        // Posts: equal views keep the first app's post, named after it when there are several apps.
        StageInputs in;
        // The same inputs are reused for each stage below, so the order of the blocks matters:
        // apps and overviews set in one block are still there in the next.
        in.stage = FunnelStep::posts;
        in.apps = { appOf("a"), appOf("b") };
        // Both posts have 1,200 views, so only the order of the apps can decide between them.
        for (const auto &[id, name, title] : { std::tuple { "a", "Alpha", "Launch" }, std::tuple { "b", "Beta", "Later" } }) {
            AppOverviewData data = overviewFor(id, name);
            AppOverviewData::Ship ship;
            ship.posts.best = AppOverviewData::Posts::Best { QLatin1String(title), QStringLiteral("tiktok"), 1200 };
            data.ship = ship;
            in.overviews.insert(QLatin1String(id), data);
        }
        auto card = stageInsight(in, std::nullopt, nullptr);
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("Launch"));
        // The name is the one from the overview, "Alpha", not the "App a" of the tracked app. With
        // a single app it is left out, as the check below shows.
        QCOMPARE(card->detail, std::optional<QString>(QStringLiteral("1,200 views on TikTok, Alpha")));
        in.apps = { appOf("a") };
        QCOMPARE(stageInsight(in, std::nullopt, nullptr)->detail, std::optional<QString>(QStringLiteral("1,200 views on TikTok")));

        // Impressions: an absent count is the length of the list; two moves of each list at most.
        in.stage = FunnelStep::impressions;
        // This reference points into the map of inputs, so later changes through it reach the next
        // call without another insert.
        AppOverviewData &a = in.overviews[QStringLiteral("a")];
        a.moves.compared = 40;
        for (int i = 0; i < 5; ++i)
            a.moves.climbing << AppOverviewData::Move { QStringLiteral("k"), QStringLiteral("up%1").arg(i), 15, 4, std::nullopt };
        // Only the slipped count is given. The climbed count stays unset and is taken from the
        // five moves in the list, while the card itself shows two of them.
        a.moves.slipped = 1;
        // A move without a new rank, from 30 to nowhere, belongs to the slipping list.
        a.moves.slipping << AppOverviewData::Move { QStringLiteral("k"), QStringLiteral("down"), 30, std::nullopt, std::nullopt };
        card = stageInsight(in, std::nullopt, nullptr);
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("5 climbed, 1 slipped"));
        QCOMPARE(card->detail, std::optional<QString>(QStringLiteral("40 searches compared")));
        QCOMPARE(card->climbing.size(), 2);
        QCOMPARE(card->slipping.size(), 1);

        // Page views need a model with a chip into page views.
        in.stage = FunnelStep::pageViews;
        QVERIFY(!stageInsight(in, std::nullopt, nullptr));
        OverviewFunnelModel model;
        OverviewFunnelModel::Chip chip;
        // The chip is found by the stage it leads into, not by its label or its place in the list.
        chip.to = FunnelStep::pageViews;
        chip.label = QStringLiteral("Tap-through");
        chip.text = QStringLiteral("4.1%");
        chip.counts = QStringLiteral("4k page views from 98k impressions");
        // Being the worst step of the funnel is what makes the card bad; the text and the counts
        // do not affect the kind.
        chip.worst = true;
        model.chips << chip;
        card = stageInsight(in, model, nullptr);
        QVERIFY(card);
        QCOMPARE(card->kind, InsightKind::bad);
        QCOMPARE(card->headline, QStringLiteral("4.1% of impressions tapped"));
        QCOMPARE(card->detail, std::optional<QString>(chip.counts));

        // Retained needs the row's people using the app.
        in.stage = FunnelStep::retained;
        OverviewFunnelModel::Row row;
        // A row alone is not enough: until its group of people using the app is filled, there is
        // no card.
        QVERIFY(!stageInsight(in, std::nullopt, &row));
        // The texts round these: 811.5 devices become 812, and a share of 0.314 becomes 31%.
        row.using_ = overview::HomeFunnel::Using { 1234, 811.5, 0.314, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-08") };
        card = stageInsight(in, std::nullopt, &row);
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("~1,234 people"));
        QCOMPARE(card->detail, std::optional<QString>(QStringLiteral("812 opted-in devices Mar 2 to Mar 8, 31% of installs opt in")));
    }

    // Downloads: the period's all-apps step first, else the first app's own; no rate, no card.
    void conversionInsight()
    {
        StageInputs in;
        in.stage = FunnelStep::downloads;
        in.apps = { appOf("a") };
        AppOverviewData data = overviewFor("a", "Alpha");
        // The funnel is an optional and has to be given a value before steps can be added to it.
        data.funnel = overview::HomeFunnel {};
        overview::HomeFunnel::Step step;
        step.key = QStringLiteral("seen_downloads");
        step.note = QString();
        step.best = QStringLiteral("3.4%");
        // The list stores a copy. Changing the step variable later, for the dashboard, leaves the
        // app's own step as it is.
        data.funnel->steps << step;
        in.overviews.insert(QStringLiteral("a"), data);
        QVERIFY(!stageInsight(in, std::nullopt, nullptr)); // no rate
        // The rate is the only thing added, which shows that its absence alone held the card back.
        // The empty note leaves no trace in the detail.
        in.overviews[QStringLiteral("a")].funnel->steps.first().rate = QStringLiteral("2.9%");
        auto card = stageInsight(in, std::nullopt, nullptr);
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("Conversion 2.9%"));
        QCOMPARE(card->detail, std::optional<QString>(QStringLiteral("Best 3.4%")));

        overview::OverviewData dashboard;
        dashboard.home = overview::HomeData {};
        dashboard.home->funnel = overview::HomeFunnel {};
        // The rate differs from the app's 2.9%, so the headline shows that the dashboard's step is
        // now taken first.
        step.rate = QStringLiteral("3.1%");
        step.note = QStringLiteral("below your best");
        // The focus flag turns the card bad.
        step.focus = true;
        step.bestEnds = QStringLiteral("2026-03-09");
        dashboard.home->funnel->steps << step;
        in.dashboard = &dashboard;
        card = stageInsight(in, std::nullopt, nullptr);
        QCOMPARE(card->kind, InsightKind::bad);
        QCOMPARE(card->headline, QStringLiteral("Conversion 3.1%"));
        // The note gets a capital letter and a full stop to become a sentence, and the day that
        // the best rate ended on is written out.
        QCOMPARE(card->detail, std::optional<QString>(QStringLiteral("Below your best. Best 3.4%, 30 days to Mar 9")));
    }

    void moneyInsight_data()
    {
        QTest::addColumn<std::optional<double>>("before");
        QTest::addColumn<InsightKind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("rose") << std::optional<double>(1240) << InsightKind::good << QStringLiteral("Was $1,240 the 30 days before. 38 paying, MRR $412.50.");
        // An equal amount is neutral, not good; only more than before counts as a rise.
        QTest::newRow("same") << std::optional<double>(1500) << InsightKind::neutral << QStringLiteral("Was $1,500 the 30 days before. 38 paying, MRR $412.50.");
        QTest::newRow("fell") << std::optional<double>(2000) << InsightKind::bad << QStringLiteral("Was $2,000 the 30 days before. 38 paying, MRR $412.50.");
        // Without an earlier amount the detail starts at the paying count, and the kind stays
        // neutral because there is nothing to judge.
        QTest::newRow("no before") << std::optional<double>() << InsightKind::neutral << QStringLiteral("38 paying, MRR $412.50.");
    }
    void moneyInsight()
    {
        QFETCH(std::optional<double>, before);
        QFETCH(InsightKind, kind);
        QFETCH(QString, detail);
        StageInputs in;
        in.stage = FunnelStep::paying;
        in.apps = { appOf("a") };
        // No overview has been added yet, so there is no money to show.
        QVERIFY(!stageInsight(in, std::nullopt, nullptr));
        AppOverviewData data = overviewFor("a", "Alpha");
        overview::OverviewMoney money;
        money.proceeds = 1500;
        money.before = before;
        // The cents are kept for 412.5, printed as $412.50, while the whole 1500 prints as $1,500.
        money.mrr = 412.5;
        money.paying = 38;
        data.money = money;
        in.overviews.insert(QStringLiteral("a"), data);
        const auto card = stageInsight(in, std::nullopt, nullptr);
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("$1,500 in proceeds"));
        QCOMPARE(card->kind, kind);
        QCOMPARE(card->detail, std::optional<QString>(detail));
        // Several apps read the period's money of all apps, which is missing here.
        in.apps << appOf("b");
        QVERIFY(!stageInsight(in, std::nullopt, nullptr));
    }

    void nextSteps_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<int>("apps");
        QTest::addColumn<QString>("headline"); // empty: no step
        QTest::addColumn<std::optional<QString>>("appId");
        QTest::addColumn<AppSection>("page");
        // The first action that would fit belongs to app "b". With only "a" on the page it is
        // passed over, and the later one for "a" is taken.
        QTest::newRow("one app skips another app's") << FunnelStep::impressions << 1 << QStringLiteral("Say it better") << std::optional<QString>()
                                                      << AppSection::wording;
        // With several apps the first fitting action wins, whoever it belongs to. The app id is
        // then filled in, since the page alone would not say which app is meant.
        QTest::newRow("several apps take any app's") << FunnelStep::impressions << 2 << QStringLiteral("Rank for budget") << std::optional<QString>(QStringLiteral("b"))
                                                      << AppSection::rankings;
        // The three segments are joined as they are, without added spaces: the second and third
        // bring their own.
        QTest::newRow("posts") << FunnelStep::posts << 2 << QStringLiteral("Add budget planner to your subtitle") << std::optional<QString>(QStringLiteral("b"))
                               << AppSection::marketing;
        // The list holds an action of the same app for downloads before this one; it must not be
        // offered for page views.
        QTest::newRow("a/b tests count") << FunnelStep::pageViews << 1 << QStringLiteral("Test a new icon") << std::optional<QString>() << AppSection::abTests;
        QTest::newRow("nothing for the stage") << FunnelStep::retained << 2 << QString() << std::optional<QString>() << AppSection::overview;
    }
    void nextSteps()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(int, apps);
        QFETCH(QString, headline);
        QFETCH(std::optional<QString>, appId);
        QFETCH(AppSection, page);
        overview::OverviewData dashboard;
        dashboard.home = overview::HomeData {};
        // The order matters, because the first action that fits the stage and the apps is chosen.
        // Moving entries changes the expected headlines.
        dashboard.home->actions = QList<overview::HomeData::Action> {
            action("b", "rankings", { QStringLiteral("Rank for budget") }),
            action("a", "downloads", { QStringLiteral("Not for page views") }),
            action("a", "wording", { QStringLiteral("Say it better") }),
            action("b", "marketing", { QStringLiteral("Add"), QStringLiteral(" budget planner"), QStringLiteral(" to your subtitle") }, ""),
            action("a", "ab-tests", { QStringLiteral("Test a new icon") }),
        };
        StageInputs in;
        in.stage = stage;
        in.apps = apps == 1 ? QList<TrackedApp> { appOf("a") } : QList<TrackedApp> { appOf("a"), appOf("b") };
        in.dashboard = &dashboard;
        const auto step = stageNextStep(in);
        QCOMPARE(step.has_value(), !headline.isEmpty());
        if (!step)
            return;
        QCOMPARE(step->headline, headline);
        QCOMPARE(step->appId, appId);
        QCOMPARE(step->page, page);
        QCOMPARE(step->button, QStringLiteral("Open"));
        // An empty reason leaves the card without a detail line.
        QCOMPARE(step->detail.has_value(), stage != FunnelStep::posts);
        // Without the period's overview there is no step.
        in.dashboard = nullptr;
        // The step comes from the dashboard alone, so clearing the pointer must give an empty
        // result.
        QVERIFY(!stageNextStep(in));
    }

    void moveTexts_data()
    {
        QTest::addColumn<std::optional<qint64>>("before");
        QTest::addColumn<std::optional<qint64>>("after");
        QTest::addColumn<QString>("pills");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("improved");
        using R = std::optional<qint64>;
        // A lower rank is better, so going from 15 to 4 is a climb of 11 and points up.
        QTest::newRow("climbed") << R(15) << R(4) << QStringLiteral("#15 #4") << QStringLiteral("\u25B211") << true;
        QTest::newRow("slipped") << R(4) << R(9) << QStringLiteral("#4 #9") << QStringLiteral("\u25BC5") << false;
        // With one side missing there is no difference to print, so a word takes its place: "New"
        // when only the earlier rank is missing, otherwise "Out".
        QTest::newRow("new") << R() << R(40) << QStringLiteral("\u2013 #40") << QStringLiteral("New") << true;
        QTest::newRow("out") << R(30) << R() << QStringLiteral("#30 \u2013") << QStringLiteral("Out") << false;
        // Missing on both sides counts as out and not as improved, so an absent new rank decides
        // before the old one is looked at.
        QTest::newRow("neither") << R() << R() << QStringLiteral("\u2013 \u2013") << QStringLiteral("Out") << false;
        // The largest 64-bit value minus -5 does not fit 64 bits. The difference has to stop at
        // the maximum; an overflow would turn the climb into a fall.
        QTest::newRow("far apart") << R(std::numeric_limits<qint64>::max()) << R(-5) << QStringLiteral("#9223372036854775807 #-5")
                                   << QStringLiteral("\u25B29223372036854775807") << true;
    }
    void moveTexts()
    {
        QFETCH(std::optional<qint64>, before);
        QFETCH(std::optional<qint64>, after);
        QFETCH(QString, pills);
        QFETCH(QString, change);
        QFETCH(bool, improved);
        const AppOverviewData::Move move { QStringLiteral("k"), QStringLiteral("term"), before, after, std::nullopt };
        // Each rank has its own pill, so the two are joined here only to fit one column.
        QCOMPARE(rankPillText(before) + QLatin1Char(' ') + rankPillText(after), pills);
        QCOMPARE(moveChangeText(move), change);
        QCOMPARE(moveImproved(move), improved);
    }

    void changeBarTexts_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("text");
        // Zero takes the plus sign, so the text always starts with a sign.
        QTest::newRow("zero") << 0.0 << QStringLiteral("+0");
        // The fraction is cut towards zero: -2.7 reads 2 and not 3. The sign is the real minus
        // character U+2212, not a hyphen.
        QTest::newRow("small fall") << -2.7 << QStringLiteral("\u22122");
        QTest::newRow("grouped") << -1500.2 << QStringLiteral("\u22121,500");
        QTest::newRow("rise") << 1204.9 << QStringLiteral("+1,204");
        // The sign stays even when the number is too large to print and a dash replaces it.
        QTest::newRow("huge") << 1e300 << QStringLiteral("+\u2013");
    }
    void changeBarTexts()
    {
        QFETCH(double, change);
        QFETCH(QString, text);
        QCOMPARE(changeBarText(change), text);
    }

    // Sources merge across apps weighted by new devices; "all" and sources without devices drop out.
    void daySeven()
    {
        StageInputs in;
        // App "c" has no usage at all and must not disturb the merged rows.
        in.apps = { appOf("a"), appOf("b"), appOf("c") };
        UsageLite a;
        // "ads" has a high rate but no devices, so it disappears, while "links" has devices but no
        // rate and stays with an empty one.
        a.retention = QList<UsageLite::Group> { group("all", 900, 0.5), group("search", 100, 0.3), group("links", 50, std::nullopt), group("ads", 0, 0.9) };
        UsageLite b;
        b.retention = QList<UsageLite::Group> { group("search", 300, 0.1), group("web_referrer", 60, 0.2) };
        in.facts.usage.insert(QStringLiteral("a"), a);
        in.facts.usage.insert(QStringLiteral("b"), b);
        in.facts.usageFrom.insert(QStringLiteral("b"), QStringLiteral("2026-01-10"));
        in.facts.usageFrom.insert(QStringLiteral("a"), QStringLiteral("2026-02-01"));
        const QList<DaySevenRow> rows = daySevenRows(in);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).group, QStringLiteral("search"));
        // Rows are ordered by devices: 100 + 300 = 400 for search, then 60 and 50.
        QCOMPARE(rows.at(0).devices, qint64(400));
        // The weighted rate is (100 * 0.3 + 300 * 0.1) / 400 = 0.15; a plain average would give
        // 0.2. The sum is not exact in binary, hence the fuzzy comparison.
        QVERIFY(rows.at(0).rate && qFuzzyCompare(*rows.at(0).rate, 0.15));
        // The outer parentheses keep the commas inside the braces from splitting the macro
        // arguments.
        QCOMPARE(rows.at(1), (DaySevenRow { QStringLiteral("web_referrer"), 0.2, 60 }));
        QCOMPARE(rows.at(2), (DaySevenRow { QStringLiteral("links"), std::nullopt, 50 }));
        // The earliest day of the apps is used: January 10 comes before February 1, although it
        // belongs to the second app.
        QCOMPARE(daySevenSince(in), std::optional<QString>(QStringLiteral("2026-01-10")));

        // Members with no weight give no rate.
        QVERIFY(!daySevenGroup(QStringLiteral("x"), { group("x", 0, 0.4) }).rate);
        StageInputs none;
        none.apps = { appOf("a") };
        // The only group is "all", which is not a source, so there are no rows. No start day was
        // given either.
        none.facts.usage.insert(QStringLiteral("a"), UsageLite { std::nullopt, std::nullopt, QList<UsageLite::Group> { group("all", 10, 0.2) } });
        QVERIFY(daySevenRows(none).isEmpty());
        QVERIFY(!daySevenSince(none));
    }

    // Trial starts add up per day across the apps, with gaps outside their windows.
    void trialStarts_data()
    {
        QTest::addColumn<FunnelStep>("stage");
        QTest::addColumn<bool>("subscription");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("points"); // empty: no series
        // March 1 and 2 lie before both windows and are gaps. March 3 is inside the first window
        // without starts, so it is 0. March 4 adds 3 + 2 = 5, including the count of "b", whose
        // own window starts only on March 5.
        QTest::newRow("summed with gaps") << FunnelStep::paying << true << true << QStringLiteral("_ _ 0 5 0 0");
        // A listed start is enough for the line, even when no plan is a subscription.
        QTest::newRow("listed day without subscriptions") << FunnelStep::paying << false << true << QStringLiteral("_ _ 0 5 0 0");
        // With no starts and no subscription, a row of zeros would say nothing, so there is no
        // series.
        QTest::newRow("nothing listed nor sold") << FunnelStep::paying << false << false << QString();
        // A subscription on sale makes the zeros meaningful: trials were possible and none began.
        QTest::newRow("nothing listed, subscriptions sold") << FunnelStep::paying << true << false << QStringLiteral("_ _ 0 0 0 0");
        QTest::newRow("other stage") << FunnelStep::downloads << true << true << QString();
    }
    void trialStarts()
    {
        QFETCH(FunnelStep, stage);
        QFETCH(bool, subscription);
        QFETCH(bool, listed);
        QFETCH(QString, points);
        StageInputs in;
        in.stage = stage;
        in.apps = { appOf("a"), appOf("b") };
        // When nothing is listed this returns an empty list and not an empty optional, so the
        // range still counts as covered.
        const auto days = [&](qint64 count) {
            return listed ? std::optional(std::vector<RevDayCount> { { QStringLiteral("2026-03-04"), count } }) : std::optional(std::vector<RevDayCount> {});
        };
        // Only the first app follows the subscription column; the second never sells one. A single
        // app with subscriptions is thus enough for the line of zeros.
        in.revenue.insert(QStringLiteral("a"), revenueWith(days(3), subscription, "2026-03-03", "2026-03-31"));
        in.revenue.insert(QStringLiteral("b"), revenueWith(days(2), false, "2026-03-05", "2026-03-20"));
        const auto series = stageTrialStartsSeries(in, marchDays(1, 6));
        // An empty string in the points column stands for "no series".
        QCOMPARE(series.has_value(), !points.isEmpty());
        if (!series)
            return;
        QCOMPARE(series->id, QStringLiteral("trials"));
        QCOMPARE(series->label, QStringLiteral("Trial starts"));
        QCOMPARE(pointsText(*series), points);
    }

    // A paying page with trial starts calls its own line "New paying"; without windows there is no trial line.
    void payingSeriesNamesItself()
    {
        StageInputs in;
        in.stage = FunnelStep::paying;
        in.apps = { appOf("a") };
        OverviewFunnelModel::Row row;
        // The daily values have no dates of their own: the first belongs to dailyFrom and the rest
        // follow day by day, here March 1 to 3.
        row.daily = { 1, 2, 3 };
        row.dailyFrom = QStringLiteral("2026-03-01");
        QList<GrowthSeries> series = stageGrowthSeries(in, row);
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.first().label, QStringLiteral("Paying"));
        // This revenue does have a range and a subscription plan; what it lacks is the list of
        // trial starts. That alone leaves the trial line out.
        RevenueData withoutRange = revenueWith(std::nullopt, true);
        in.revenue.insert(QStringLiteral("a"), withoutRange);
        QCOMPARE(stageGrowthSeries(in, row).size(), 1);
        // Inserting under the same id replaces the revenue from before.
        in.revenue.insert(QStringLiteral("a"), revenueWith(std::vector<RevDayCount> { { QStringLiteral("2026-03-02"), 4 } }, false));
        series = stageGrowthSeries(in, row);
        QCOMPARE(series.size(), 2);
        // The first line gets the longer name only when the trial line stands next to it; alone it
        // was "Paying" above.
        QCOMPARE(series.first().label, QStringLiteral("New paying"));
        // The trial line covers the same three days as the paying line, with its one listed start
        // day in the middle.
        QCOMPARE(pointsText(series.last()), QStringLiteral("0 4 0"));
    }
};

VELMORA_TEST_MAIN(tst_StageInsights)
#include "tst_StageInsights.moc"
