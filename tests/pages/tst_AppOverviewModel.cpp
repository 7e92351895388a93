/*
 * Checks the texts, card models and small widgets of the app overview page against inputs built by
 * hand. The helpers at the top make moves, funnel steps, actions and rivals with fixed filler
 * values, and the tests hand them to free functions such as termParts, nextAction or
 * biggestDropCard and compare the exact strings shown. Later tests create real widgets, give them
 * a size, and read back geometry, tooltips and child labels. Nearly everything is passed in as an
 * argument; the shared state is the default locale, set before each test, and the reduced motion
 * switch.
 */
#include "design/Motion.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/appoverview/AppOverviewBody.h"
#include "pages/appoverview/ShipCards.h"
#include "pages/appoverview/VsBestMeterRow.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/RanksLegend.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/AppOverviewModel.h"
#include "pages/shared/overview/AppOverviewTexts.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "pages/shared/ranks/RankMovesGeometry.h"
#include "support/FixtureLoader.h"
#include "support/HomeSamples.h"
#include "support/TestMain.h"

#include <QJsonDocument>

#include <QLocale>
#include <limits>
#include <QTest>

using namespace velmora;
using namespace velmora::appoverview;
using namespace velmora::overview;
using namespace velmora::ranks;

namespace {

using Move = AppOverviewData::Move;
using Step = overview::HomeFunnel::Step;

// The id is derived from the term, so moves with different terms have different ids. Either rank
// may be left empty.
Move move(const QString &term, std::optional<qint64> before, std::optional<qint64> after, std::optional<QString> note = {})
{
    return { QStringLiteral("k-") + term, term, before, after, std::move(note) };
}

// "text|term*|text" -> parts; a star marks a term.
QString describe(const QList<TermText::Part> &parts)
{
    QStringList pieces;
    for (const auto &part : parts) {
        QString piece = part.text;
        if (part.term)
            piece += QLatin1Char('*');
        // Ranks are printed as soon as one of them is known, with 0 for the other, so 12 to 9
        // reads "(12>9)". A term whose move has no ranks looks the same as a term without a move.
        if (part.before || part.after)
            piece += QStringLiteral("(%1>%2)").arg(part.before.value_or(0)).arg(part.after.value_or(0));
        pieces << piece;
    }
    return pieces.join(QLatin1Char('|'));
}

// Every step gets the same rate and best texts, which is why vsBest() can expect "4.1% now, 5.0%
// at best." whichever step is picked.
Step step(const QString &key, std::optional<double> meter, std::optional<QString> direction = {}, bool loose = false)
{
    Step result;
    result.key = key;
    result.meter = meter;
    result.direction = std::move(direction);
    result.rate = QStringLiteral("4.1%");
    result.best = QStringLiteral("5.0%");
    // The flag is written only when asked for, so an ordinary step keeps the default of the type.
    if (loose)
        result.loose = true;
    return result;
}

// The answer is a fixed sentence; biggestDrop() expects it back as the headline when no step is
// judged.
overview::HomeFunnel funnelOf(QList<Step> steps)
{
    overview::HomeFunnel funnel;
    funnel.answer = QStringLiteral("Retention carries the month.");
    funnel.steps = std::move(steps);
    return funnel;
}

// The app that owns the action and the app it points to are separate arguments, so that
// nextActionSource() can tell a match by owner from a match by target.
overview::HomeData::Action action(std::optional<QString> appId, const QString &targetApp, const QString &section, const QString &text)
{
    overview::HomeData::Action result;
    result.appId = std::move(appId);
    result.action = { { text, std::nullopt } };
    result.target = { targetApp, section };
    // The expected button texts are built from the section, for example "Open Releases". If this
    // text ever reached the page, those comparisons would fail.
    result.button = QStringLiteral("ignored");
    return result;
}


AppOverviewData::Move cardsMove(const char *id, qint64 before, qint64 after, std::optional<QString> note = std::nullopt)
{
    return { QString::fromLatin1(id), QString::fromLatin1(id) + QStringLiteral(" term"), before, after, std::move(note) };
}

// Ahead on 1 of 3 shared searches is fixed here, and rivalRowsShowTheirIcon() looks for exactly
// that caption.
AppOverviewData::Rivals::Row rival(const char *id, std::optional<QString> iconUrl)
{
    return { QString::fromLatin1(id), QString::fromLatin1(id), std::move(iconUrl), 1, 3 };
}

} // namespace

class tst_AppOverviewModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test. Expected strings such as "1,200" and "Mar 9" hold for
    // US English, so without this line the results would depend on the machine's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void termSplitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QString>("parts");
        // The shorter search stands first on purpose: the longer one must win by its length and
        // not by its place in the list.
        const QStringList photo { QStringLiteral("photo"), QStringLiteral("photo editor") };
        QTest::newRow("longer search wins at one place") << QStringLiteral("Try photo editor apps") << photo << QStringLiteral("Try |photo editor*(12>9)| apps");
        // The search differs from the text in case and ends in a blank and a tab. It still
        // matches, and the part shows "Photo editor" as the text spells it, not as the search
        // does.
        QTest::newRow("trimmed search keeps the text's letters")
            << QStringLiteral("Try Photo editor now") << QStringList { QStringLiteral("Photo Editor \t") } << QStringLiteral("Try |Photo editor*(12>9)| now");
        QTest::newRow("repeats: one search, two terms")
            << QStringLiteral("photo or photo") << QStringList { QStringLiteral("photo"), QStringLiteral("photo") } << QStringLiteral("photo*| or |photo*");
        QTest::newRow("term without a move") << QStringLiteral("Add collage") << QStringList { QStringLiteral("collage") } << QStringLiteral("Add |collage*");
        // A search of blanks is empty once trimmed and has to be skipped, or it would match at
        // every position.
        QTest::newRow("no searches") << QStringLiteral("Plain words") << QStringList { QStringLiteral("  ") } << QStringLiteral("Plain words");
        QTest::newRow("empty text") << QStringLiteral("") << photo << QStringLiteral("");
        QTest::newRow("terms interleaved")
            << QStringLiteral("a photo b photo editor c photo") << photo << QStringLiteral("a |photo*| b |photo editor*(12>9)| c |photo*");
        // The earliest start wins over the longer search: "photo" takes positions 0 to 4, and "to
        // edit", which would start at 3, lies partly inside it and is dropped.
        QTest::newRow("an overlapped term is not found inside the part before")
            << QStringLiteral("photo editor") << QStringList { QStringLiteral("to edit"), QStringLiteral("photo") } << QStringLiteral("photo*| editor");
    }

    // A long brief with many occurrences and a search that never occurs.
    void termSplittingOfALongBrief()
    {
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("photo and more words in between, ");
        // The text starts with a term and ends with plain words, so 2000 repeats give 2000 terms
        // and 2000 gaps, 4000 parts without an empty one at either end. The search that never
        // occurs must not disturb this.
        const QList<TermText::Part> parts = termParts(text, { QStringLiteral("never there"), QStringLiteral("photo") }, {});
        QCOMPARE(parts.size(), 4000);
        QVERIFY(parts.first().term);
        QCOMPARE(parts.last().text, QStringLiteral(" and more words in between, "));
    }
    void termSplitting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, searches);
        QFETCH(QString, parts);
        AppOverviewData::Moves moves;
        // Terms are matched to moves without regard to case: "Photo Editor" supplies 12 and 9 to
        // "photo editor". The move for "photo" has no ranks, so the table shows that term with a
        // bare star.
        moves.climbing = { move(QStringLiteral("Photo Editor"), 12, 9) };
        moves.allSlipping = QList<Move> { move(QStringLiteral("photo"), std::nullopt, std::nullopt) };
        QCOMPARE(describe(termParts(text, searches, movesByTerm(moves))), parts);
    }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("views 950") << QStringLiteral("views") << 950.0 << QStringLiteral("950");
        // The size class is chosen before rounding: 999.5 still counts as a plain number and
        // becomes "1,000", not "1.0k".
        QTest::newRow("views 999.5 rounds up") << QStringLiteral("views") << 999.5 << QStringLiteral("1,000");
        QTest::newRow("views 12,340") << QStringLiteral("views") << 12340.0 << QStringLiteral("12.3k");
        // The decimal is dropped once it would no longer fit the short form: 12,340 gives "12.3k",
        // but 99.999 thousand rounds to "100k" and not "100.0k".
        QTest::newRow("views 99,999") << QStringLiteral("views") << 99999.0 << QStringLiteral("100k");
        // Just below a million the unit stays k even though the figure rounds to 1000, since the
        // unit follows the unrounded value.
        QTest::newRow("views 999,999") << QStringLiteral("views") << 999999.0 << QStringLiteral("1000k");
        QTest::newRow("views 3,400,000") << QStringLiteral("views") << 3400000.0 << QStringLiteral("3.4M");
        QTest::newRow("views nan") << QStringLiteral("views") << qQNaN() << QStringLiteral("–");
        // A change that rounds to nothing loses both its sign and its unit.
        QTest::newRow("points 0.04") << QStringLiteral("points") << 0.04 << QStringLiteral("0");
        // Below 10 one decimal is kept, from 10 on none. The choice is made before rounding, so
        // 9.96 reads "+10.0 pts" while 10.4 reads "+10 pts".
        QTest::newRow("points 9.96") << QStringLiteral("points") << 9.96 << QStringLiteral("+10.0 pts");
        QTest::newRow("points 10.4") << QStringLiteral("points") << 10.4 << QStringLiteral("+10 pts");
        // Halves round away from zero, so -12.5 becomes 13 with the typographic minus sign U+2212,
        // not a hyphen.
        QTest::newRow("points -12.5") << QStringLiteral("points") << -12.5 << QStringLiteral("\u221213 pts");
        QTest::newRow("points 2.34") << QStringLiteral("points") << 2.34 << QStringLiteral("+2.3 pts");
        QTest::newRow("points infinite") << QStringLiteral("points") << qInf() << QStringLiteral("–");
    }
    void numberTexts()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(kind == QStringLiteral("views") ? compactViewsText(value) : pointsDeltaText(value), text);
    }

    void nextActionSource()
    {
        // The first action matches a1 only by its target, the second only by its owner. The second
        // must win although it comes later in the list.
        AppOverviewData data;
        data.brief = AppOverviewData::Brief { {}, QStringLiteral("Climb on photo"), { QStringLiteral("photo") } };
        overview::OverviewData dashboard;
        dashboard.home = overview::HomeData {};
        dashboard.home->actions = QList<overview::HomeData::Action> {
            action(std::nullopt, QStringLiteral("a1"), QStringLiteral("nowhere"), QStringLiteral("By target")),
            action(QStringLiteral("a1"), QStringLiteral("a9"), QStringLiteral("releases"), QStringLiteral("Own action")),
        };
        // Week with a brief: the brief's next step, to the rankings.
        auto next = nextAction(data, OverviewPeriod::week, QStringLiteral("a1"), &dashboard);
        QVERIFY(next);
        QCOMPARE(describe(next->parts), QStringLiteral("Climb on |photo*"));
        QCOMPARE(next->button, QStringLiteral("Open Rankings"));
        // Another period: the action with the app's own id first, its section's title on the button.
        next = nextAction(data, OverviewPeriod::month, QStringLiteral("a1"), &dashboard);
        QVERIFY(next);
        QCOMPARE(describe(next->parts), QStringLiteral("Own action"));
        QCOMPARE(next->section, AppSection::releases);
        QCOMPARE(next->button, QStringLiteral("Open Releases"));
        // An empty next step falls back too; a target naming no page opens the rankings.
        data.brief->next_step.clear();
        // What remains is the action that points at a1 with a section no page has, so it is found
        // by target and the section falls back to the rankings.
        dashboard.home->actions->removeLast();
        next = nextAction(data, OverviewPeriod::week, QStringLiteral("a1"), &dashboard);
        QVERIFY(next);
        QCOMPARE(next->section, AppSection::rankings);
        QCOMPARE(next->button, QStringLiteral("Open Rankings"));
        // With the brief's next step cleared, the dashboard is the only source left. An app that
        // no action names gets nothing, and neither does a missing dashboard.
        QVERIFY(!nextAction(data, OverviewPeriod::week, QStringLiteral("other"), &dashboard));
        QVERIFY(!nextAction(data, OverviewPeriod::week, QStringLiteral("a1"), nullptr));
    }

    void downloadsRow()
    {
        // The count is held between 0 and the number of points: 5 of 3 gives 3, and a negative or
        // absent count gives 0.
        QCOMPARE(dimmedCount(3, 5), 3);
        QCOMPARE(dimmedCount(3, -3), 0);
        QCOMPARE(dimmedCount(3, std::nullopt), 0);
        AppOverviewData::Downloads downloads;
        downloads.before = 1200;
        // The ratio is already 12.5 here, yet the line says "none yet" as long as payers is 0.
        // Once payers is 3 the same ratio is shown, rounded to "1 in 13".
        downloads.paid = overview::OverviewData::Conversion { 100, 2, 0, 12.5, std::nullopt };
        QCOMPARE(downloadsExtraLines(downloads, OverviewPeriod::year),
                 (QStringList { QStringLiteral("1,200 before"), QStringLiteral("Downloads that pay: none yet") }));
        // Without an earlier count its line disappears altogether; it is not shown as 0.
        downloads.before.reset();
        downloads.paid->payers = 3;
        QCOMPARE(downloadsExtraLines(downloads, OverviewPeriod::week), QStringList { QStringLiteral("Downloads that pay: 1 in 13") });
    }

    // The page's funnel: impressions take the seen parts above 0 when the funnel has none; downloads
    // take their days from the downloads block, split where the window starts, and its two lines.
    void funnelBlockModel_data()
    {
        QTest::addColumn<qint64>("dimBefore");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("daily");
        QTest::addColumn<QString>("from");
        // The test's four days carry 5, 6, 7 and 8. A count of 2 puts 5 and 6 before the window,
        // so the window starts on the third day with 7 and 8.
        QTest::newRow("two days before") << qint64(2) << QList<double> { 5, 6 } << QList<double> { 7, 8 } << QStringLiteral("2026-03-03");
        QTest::newRow("negative count") << qint64(-3) << QList<double> {} << QList<double> { 5, 6, 7, 8 } << QStringLiteral("2026-03-01");
        // A count of 9 is cut to the four days there are. All of them lie before the window, so it
        // has no first day, which the empty text stands for.
        QTest::newRow("past the end") << qint64(9) << QList<double> { 5, 6, 7, 8 } << QList<double> {} << QString();
    }
    void funnelBlockModel()
    {
        QFETCH(qint64, dimBefore);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, daily);
        QFETCH(QString, from);
        AppOverviewData data;
        // Without a funnel block there is no model at all, so this is checked before the block is
        // filled in.
        QVERIFY(!appFunnelModel(data, OverviewPeriod::week, nullptr, std::nullopt, std::nullopt));
        data.funnel = funnelOf({});
        // The stages are given no parts or days of their own, so whatever the rows show of these
        // must come from the seen and downloads blocks set below.
        for (const char *key : { "seen", "downloads" }) {
            overview::HomeFunnel::Stage stage;
            stage.key = QLatin1String(key);
            stage.value = 100;
            data.funnel->stages.append(stage);
        }
        data.seen = AppOverviewData::Seen {};
        // The web part is 0 and must be left out, which is why the impressions row ends up with
        // one part.
        data.seen->parts = { { QStringLiteral("search"), QStringLiteral("Search"), 80 }, { QStringLiteral("web"), QStringLiteral("Web"), 0 } };
        data.downloads = AppOverviewData::Downloads {};
        data.downloads->dimBefore = dimBefore;
        // The value is the day number plus 4, so the split in the table can be read off the
        // values: March 1 has 5, March 4 has 8.
        for (int day = 1; day <= 4; ++day)
            data.downloads->points.append({ QStringLiteral("2026-03-0%1").arg(day), double(day + 4) });
        data.downloads->before = 1200;

        const auto model = appFunnelModel(data, OverviewPeriod::week, nullptr, std::nullopt, std::nullopt);
        QVERIFY(model);
        const auto *seen = model->row(FunnelStep::impressions);
        QVERIFY(seen);
        QCOMPARE(seen->parts.size(), 1);
        QCOMPARE(seen->parts.first().key, QStringLiteral("search"));
        const auto *downloads = model->row(FunnelStep::downloads);
        QVERIFY(downloads);
        QCOMPARE(downloads->dailyBefore, before);
        QCOMPARE(downloads->daily, daily);
        // A missing start is compared as an empty text. The end, checked next, remains the last
        // point's day in every row, even when no day is left inside the window.
        QCOMPARE(downloads->dailyFrom.value_or(QString()), from);
        QCOMPARE(downloads->dailyTo, std::optional(QStringLiteral("2026-03-04")));
        QCOMPARE(downloads->extra, QStringList { QStringLiteral("1,200 the 7 days before") });
    }

    // Over time needs the app's server funnel with its days; post views and paying follow its stages.
    void overTimeMetricsOfTheServerFunnel()
    {
        QVERIFY(!appOverTimeMetrics(nullptr, OverviewPeriod::month));
        overview::Funnel server;
        server.from = QStringLiteral("2026-02-01");
        // A start date alone is not enough: without the day series there is nothing to draw over
        // time.
        QVERIFY(!appOverTimeMetrics(&server, OverviewPeriod::month));
        const auto series = decodeJson<overview::FunnelSeries>(QJsonDocument(test::funnelSeriesSample(QDate(2026, 2, 1), 40)).toJson());
        QVERIFY(series);
        server.series = *series;
        overview::Funnel::Stage paid;
        paid.key = QStringLiteral("paid");
        // The server names a paid stage and no posts stage, so the first must appear among the
        // counts and the second must not, whatever numbers the day series holds.
        server.stages = { paid };
        const auto metrics = appOverTimeMetrics(&server, OverviewPeriod::month);
        QVERIFY(metrics);
        QStringList ids;
        for (const auto &metric : metrics->counts)
            ids << metric.id;
        QVERIFY(ids.contains(QStringLiteral("paid")));
        QVERIFY(!ids.contains(QStringLiteral("posts")));
    }

    void moneyAndMilestonesShow()
    {
        overview::OverviewMoney money;
        // The row needs something worth showing: an earlier amount of 0 counts as nothing, whereas
        // one trial, or money in the last 30 days alone, is enough.
        QVERIFY(!showsMoneyRow(money));
        money.before = 0;
        QVERIFY(!showsMoneyRow(money));
        money.inTrial = 1;
        QVERIFY(showsMoneyRow(money));
        money = {};
        money.last30 = 12.5;
        QVERIFY(showsMoneyRow(money));

        // Milestones belong to the "all" period only, and at least one entry must have a lifetime
        // record. An entry without a record beside it does no harm, but on its own it shows
        // nothing.
        overview::LifetimeEntry bare;
        QVERIFY(!showsMilestones(OverviewPeriod::all, QList<overview::LifetimeEntry> { bare }));
        QVERIFY(!showsMilestones(OverviewPeriod::all, std::nullopt));
        overview::LifetimeEntry withRecord;
        withRecord.lifetime = overview::AppLifetime {};
        QVERIFY(showsMilestones(OverviewPeriod::all, QList<overview::LifetimeEntry> { bare, withRecord }));
        QVERIFY(!showsMilestones(OverviewPeriod::year, QList<overview::LifetimeEntry> { withRecord }));
    }

    void vsBest()
    {
        // Ties: the earlier step is named; a loose step and a step without a meter have no row.
        auto card = vsBestCard(funnelOf({ step(QStringLiteral("posts_seen"), 1.4), step(QStringLiteral("seen_downloads"), 0.5),
                                          step(QStringLiteral("downloads_kept"), 0.5), step(QStringLiteral("downloads_paid"), 0.1, {}, true),
                                          step(QStringLiteral("x"), std::nullopt) }));
        QCOMPARE(card.rows.size(), 3);
        // The meter is capped, so 1.4 is drawn as 1.25.
        QCOMPARE(card.rows.at(0).meter, 1.25);
        // Rows 1 and 2 tie at 0.5 and the first of them is highlighted. The loose step has the
        // lowest meter, 0.1, and would take the highlight if it were not left out.
        QVERIFY(card.rows.at(1).highlighted);
        QVERIFY(!card.rows.at(2).highlighted);
        QVERIFY(card.headline->endsWith(QStringLiteral(" is below your best")));
        QCOMPARE(*card.detail, QStringLiteral("4.1% now, 5.0% at best."));
        // Everything at 0.98 or better: no highlight, the lowest is still described.
        card = vsBestCard(funnelOf({ step(QStringLiteral("posts_seen"), 0.98) }));
        QCOMPARE(*card.headline, QStringLiteral("Every step at its best"));
        QVERIFY(!card.rows.first().highlighted);
        QVERIFY(card.detail);
        // With no steps the card is still returned, but without a headline.
        QVERIFY(!vsBestCard(funnelOf({})).headline);
    }

    void biggestDrop()
    {
        overview::Funnel dashboard;
        overview::Funnel::Step measured;
        measured.key = QStringLiteral("seen_downloads");
        // Rates are fractions: 0.05 after 0.07 is a fall of 0.02, shown as 2.0 points. The
        // dashboard knows this one step only, so the other one has to make do with its note.
        measured.rate = 0.05;
        measured.before = 0.07;
        dashboard.steps = { measured };
        Step focused = step(QStringLiteral("downloads_kept"), 0.9, QStringLiteral("down"));
        // The focus mark decides which step the card describes: the detail is built from this
        // step's note, with a capital letter and the period's wording added, although the measured
        // fall belongs to the other step.
        focused.focus = true;
        focused.note = QStringLiteral("down from 40%");
        const auto funnel = funnelOf({ step(QStringLiteral("seen_downloads"), 0.9, QStringLiteral("down")), focused,
                                       step(QStringLiteral("downloads_paid"), 1, QStringLiteral("down"), true) });
        auto card = biggestDropCard(funnel, OverviewPeriod::month, &dashboard);
        QVERIFY(card);
        QCOMPARE(card->kind, InsightKind::bad);
        QCOMPARE(*card->detail, QStringLiteral("Down from 40% the 30 days before."));
        QCOMPARE(card->bars.size(), 2); // the loose step is not judged
        QCOMPARE(card->bars.at(0).valueText, QStringLiteral("\u22122.0 pts"));
        // Bars are scaled to the largest measured fall, here the only one, which fills the width.
        // The step that has no numbers gets a sliver of 0.04, and its note takes the place of the
        // figure.
        QCOMPARE(card->bars.at(0).share, 1.0);
        QCOMPARE(card->bars.at(1).share, 0.04);
        QCOMPARE(card->bars.at(1).valueText, QStringLiteral("down from 40%"));

        // Only a loose step fell: nothing dropped.
        const auto held = funnelOf({ step(QStringLiteral("seen_downloads"), 0.9, QStringLiteral("up")),
                                     step(QStringLiteral("downloads_paid"), 1, QStringLiteral("down"), true) });
        card = biggestDropCard(held, OverviewPeriod::quarter, nullptr);
        QCOMPARE(card->kind, InsightKind::good);
        QCOMPARE(*card->detail, QStringLiteral("Every step held or rose vs the 3 months before."));
        QCOMPARE(card->bars.first().tone, StepTone::good);
        // The same funnel gets no verdict over a year: the card turns neutral, repeats the
        // funnel's answer and draws no bars.
        card = biggestDropCard(held, OverviewPeriod::year, nullptr);
        QCOMPARE(card->kind, InsightKind::neutral);
        QCOMPARE(card->headline, held.answer);
        QVERIFY(card->bars.isEmpty());
        QVERIFY(!biggestDropCard(funnelOf({}), OverviewPeriod::all, nullptr));
    }

    void releaseCard()
    {
        const AppOverviewData::Version version { QStringLiteral("2.4.0"), QStringLiteral("2026-03-09"), true };
        overview::OverviewData::AppOverview entry;
        // The verdict reads as one search up, one down, and a top 10 that went from 4 to 6. The
        // release date differs from the version's, so the expected "Shipped Mar 9" shows that the
        // version's date is used.
        entry.release = overview::OverviewData::Release { QStringLiteral("2.4"), QStringLiteral("2026-01-01"), 3,
                                                          overview::OverviewData::Verdict { 1, 1, 4, 6 } };
        auto texts = releaseCardTexts(version, std::nullopt, &entry);
        QCOMPARE(texts.kind, InsightKind::neutral); // 2.4 is not 2.4.0
        QCOMPARE(texts.line1, QStringLiteral("Version 2.4.0, Mar 9"));
        QVERIFY(!texts.line2);
        // The verdict is used only when the two version texts are equal, so the name is now made
        // to match exactly.
        entry.release->version = version.version;
        texts = releaseCardTexts(version, std::nullopt, &entry);
        QCOMPARE(texts.kind, InsightKind::good);
        QCOMPARE(texts.label, QStringLiteral("Since v2.4.0"));
        QCOMPARE(texts.line1, QStringLiteral("1 search up, 1 down"));
        QCOMPARE(*texts.line2, QStringLiteral("Top 10: 4 before, 6 after. Shipped Mar 9."));
        // One up against one down still counts as good. With 0 against 1 the card turns bad,
        // although the top 10 figures still show a rise.
        entry.release->verdict->improved = 0;
        QCOMPARE(releaseCardTexts(version, std::nullopt, &entry).kind, InsightKind::bad);
        QCOMPARE(releaseCountsText(*entry.release->verdict), QStringLiteral("0 searches up, 1 down"));
    }

    void whatMovedSentences_data()
    {
        QTest::addColumn<bool>("ranks");
        QTest::addColumn<qint64>("compared");
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QString>("sentence");
        // Whether ranks exist is asked first: four compared searches do not matter while ranksTo
        // is missing.
        QTest::newRow("no checks yet") << false << qint64(4) << OverviewPeriod::week << QStringLiteral("No ranks yet.");
        QTest::newRow("compared, none moved") << true << qint64(4) << OverviewPeriod::year << QStringLiteral("No search moved by 3 or more places.");
        // With nothing compared yet, the sentence depends on the period alone. Each wording
        // differs slightly, so month, quarter and all have their own rows.
        QTest::newRow("month") << true << qint64(0) << OverviewPeriod::month << QStringLiteral("Fills in after about a week of daily checks.");
        QTest::newRow("quarter") << true << qint64(0) << OverviewPeriod::quarter << QStringLiteral("Fills in after a week of daily checks.");
        QTest::newRow("all") << true << qint64(0) << OverviewPeriod::all << QStringLiteral("Fills in after about a month of daily checks.");
    }
    void whatMovedSentences()
    {
        QFETCH(bool, ranks);
        QFETCH(qint64, compared);
        QFETCH(OverviewPeriod, period);
        QFETCH(QString, sentence);
        AppOverviewData data;
        if (ranks)
            data.ranksTo = QStringLiteral("2026-03-01");
        data.moves.compared = compared;
        QCOMPARE(whatMovedEmptyText(data, period), sentence);
    }

    void rivalsHeadlines()
    {
        AppOverviewData::Rivals rivals;
        // Zero tracked rivals takes precedence over the list, even though one entry says a rival
        // has passed.
        rivals.tracked = 0;
        rivals.passed = { { QStringLiteral("Snap"), QStringLiteral("a") } };
        QCOMPARE(rivalsHeadline(rivals), QStringLiteral("No rivals tracked"));
        rivals.tracked = 3;
        // Rivals are counted by name and not by search: two searches lost to Snap are still one
        // rival, so the headline names it. A second name switches to the count.
        rivals.passed << AppOverviewData::Rivals::Passed { QStringLiteral("Snap"), QStringLiteral("b") };
        QCOMPARE(rivalsHeadline(rivals), QStringLiteral("Snap passed you"));
        rivals.passed << AppOverviewData::Rivals::Passed { QStringLiteral("Pix"), QStringLiteral("c") };
        QCOMPARE(rivalsHeadline(rivals), QStringLiteral("2 rivals passed you"));
        rivals.passed.clear();
        QCOMPARE(rivalsHeadline(rivals), QStringLiteral("No rival passed you"));
    }

    void rankMovesChart()
    {
        // Better ranks lie further right. Rank 10 sits at the fixed top 10 fraction of the width,
        // while ranks too deep for the axis and missing ranks fall on the left edge. Rank 0 is
        // held at the right edge.
        QCOMPARE(rankmoves::axisPosition(10, 1000), 1000 * rankmoves::top10Fraction);
        QCOMPARE(rankmoves::axisPosition(250, 300), 0.0);
        QCOMPARE(rankmoves::axisPosition(std::nullopt, 300), 0.0);
        QCOMPARE(rankmoves::axisPosition(0, 300), 300.0);
        QCOMPARE(rankmoves::rankText(std::nullopt) + QStringLiteral(" → ") + rankmoves::rankText(7), QStringLiteral("200+ → #7"));
        // The two texts treat a missing rank differently: the row says "200+", the tooltip shows a
        // dash.
        QCOMPARE(rankmoves::moveTooltip(move(QStringLiteral("pic"), std::nullopt, 7)), QStringLiteral("pic: – before, #7 now"));
        // A short climb: the head sits 15 points from the start; a long one ends at the rank.
        auto arrow = rankmoves::arrow(move(QStringLiteral("a"), 5, 4), true, 300);
        QCOMPARE(arrow.headCentre, arrow.start + 10);
        arrow = rankmoves::arrow(move(QStringLiteral("a"), 150, 4), true, 300);
        // The centre of the head lies 5 behind its tip. A long arrow has its tip on the new rank,
        // hence end - 5; a short one is stretched to 15, hence start + 10 above.
        QCOMPARE(arrow.headCentre, arrow.end - 5);
        // A slip points left, so the same minimum length is subtracted. Equal ranks still give a
        // visible arrow.
        arrow = rankmoves::arrow(move(QStringLiteral("a"), 4, 4), false, 300);
        QCOMPARE(arrow.headCentre, arrow.start - 10);
        QCOMPARE(rankmoves::moveTag(QStringLiteral("entered")), std::optional<QString>(QStringLiteral("new in top 10")));
        QVERIFY(!rankmoves::moveTag(QStringLiteral("other")));

        // The count is added only when rows are held back: 5 of 12 is spelled out, while 12 of 12
        // or an unknown total leaves the bare title.
        QCOMPARE(rankmoves::sectionTitle(true, 5, 12), QStringLiteral("Climbing · 5 of 12"));
        QCOMPARE(rankmoves::sectionTitle(true, 12, 12), QStringLiteral("Climbing"));
        QCOMPARE(rankmoves::sectionTitle(false, 3, std::nullopt), QStringLiteral("Slipping"));

        rankmoves::MoveLists lists;
        lists.climbing = { move(QStringLiteral("a"), 9, 4) };
        lists.slipping = { move(QStringLiteral("b"), 4, 9) };
        // Only the slipping side has a full list. The total of 4 is its three rows plus the single
        // climbing row, since a side without a full list counts, and shows, its short one.
        lists.allSlipping = QList<Move> { lists.slipping.first(), move(QStringLiteral("c"), 4, 9), move(QStringLiteral("d"), 4, 9) };
        QVERIFY(lists.hasMore());
        QCOMPARE(lists.showAllTitle(false), QStringLiteral("Show all 4"));
        QCOMPARE(lists.showAllTitle(true), QStringLiteral("Show the biggest 5"));
        QCOMPARE(lists.shownSlipping(true).size(), 3);
        QCOMPARE(lists.shownClimbing(true).size(), 1);
        // A full list no longer than the short one offers nothing more, so there is no button to
        // expand.
        lists.allSlipping = lists.slipping;
        QVERIFY(!lists.hasMore());
    }

    void ranksLegend()
    {
        QCOMPARE(rankChangeMark(-2), std::optional<QString>(QStringLiteral("▼ 2")));
        QCOMPARE(rankChangeMark(3), std::optional<QString>(QStringLiteral("▲ 3")));
        QVERIFY(!rankChangeMark(0));
        // The smallest 64-bit value has no positive counterpart in its own type, so plainly
        // negating it would overflow. The mark must hold all 19 digits after the arrow and the
        // space, 21 characters in total.
        QCOMPARE(rankChangeMark(std::numeric_limits<qint64>::min())->size(), 21);
        AppOverviewData::Top10 top10;
        top10.since = QStringLiteral("2025-03-04");
        QCOMPARE(ranksChangeHelp(top10), std::optional<QString>(QStringLiteral("since Mar 4")));
        // A text that says what the ranks are compared with is used as it stands and replaces the
        // one built from the date.
        top10.against = QStringLiteral("vs last week");
        QCOMPARE(ranksChangeHelp(top10), top10.against);
    }

    void postsCard()
    {
        AppOverviewData::Posts posts;
        posts.views = 1125;
        posts.before = 1000;
        // 1125 against 1000 is +12.5 %, which rounds to 13; 995 is -0.5 %, which rounds to -1.
        // Halves go away from zero in both directions, and an earlier count of 0 gives no
        // percentage, as there is nothing to divide by.
        QCOMPARE(postsChangePercent(posts), std::optional<qint64>(13));
        posts.views = 995;
        QCOMPARE(postsChangePercent(posts), std::optional<qint64>(-1));
        posts.before = 0;
        QVERIFY(!postsChangePercent(posts));
        posts.best = AppOverviewData::Posts::Best { QStringLiteral("Launch"), QStringLiteral("x"), 12340 };
        // Joins two other rules: views use the compact form, 12,340 as "12.3k", and the key "x"
        // becomes the platform's display name.
        QCOMPARE(*bestPostText(posts), QStringLiteral("Best: Launch, 12.3k on X"));
        QCOMPARE(platformName(QStringLiteral("Instagram")), QStringLiteral("Instagram"));
        QCOMPARE(platformName(QStringLiteral("youtube")), QStringLiteral("YouTube"));
        QCOMPARE(postsCountText(1), QStringLiteral("1 post"));
    }

    void footer()
    {
        AppOverviewData data;
        data.ranksTo = QStringLiteral("2026-03-05");
        // The time is an argument, so freshness does not depend on the day the test runs. Ranks up
        // to March 5 are five days old here and no longer count as fresh.
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        auto items = dataSources(data, OverviewPeriod::month, now);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).line, QStringLiteral("Not synced yet"));
        QVERIFY(!items.at(0).fresh && !items.at(1).fresh);
        data.ship = AppOverviewData::Ship {};
        data.ship->posts.count = 4;
        items = dataSources(data, OverviewPeriod::month, now);
        // The posts entry comes last, and its wording follows the period: a month reads "last 30
        // days".
        QCOMPARE(items.last().line, QStringLiteral("4 logged last 30 days"));
    }

    // The bar of a step against its best, 200 wide: meter 1.0 ends at 80 % of the width, where the
    // 2 × 14 marker stands; the fill is never under 4 and runs past the marker up to 1.25 × that.
    void bestMeterGeometry_data()
    {
        QTest::addColumn<double>("meter");
        QTest::addColumn<double>("fillWidth");
        QTest::newRow("at its best") << 1.0 << 160.0;
        QTest::newRow("half") << 0.5 << 80.0;
        QTest::newRow("nothing") << 0.0 << 4.0;
        QTest::newRow("below zero") << -0.3 << 4.0;
        // 0.01 would fill 1.6, too thin to see, so the minimum of 4 applies as it does for zero
        // and negative meters.
        QTest::newRow("a sliver") << 0.01 << 4.0;
        // 1.1 × 160 is 176, past the marker but inside the bar. The next row would reach 224 and
        // is cut to the full 200, which is 1.25 × 160.
        QTest::newRow("past the best") << 1.1 << 176.0;
        QTest::newRow("far past the best") << 1.4 << 200.0;
    }
    void bestMeterGeometry()
    {
        QFETCH(double, meter);
        QFETCH(double, fillWidth);
        BestMeterBar bar;
        bar.resize(200, bar.sizeHint().height());
        bar.setInput(meter, RDColor::accent, QStringLiteral("Best 6.1%"));
        QCOMPARE(bar.fillRect().width(), fillWidth);
        QCOMPARE(bar.fillRect().left(), 0.0);
        // The marker is 2 wide and centred on 160, so it starts at 159. It does not move with the
        // meter.
        QCOMPARE(bar.markerRect(), QRectF(159, 0, 2, 14));
        // Grabbing renders the widget, so the painting code runs as well, although the bar is
        // never shown on screen.
        QVERIFY(!bar.grab().isNull());
    }

    // Each row shows the step's pair of icons, its rate, the row's tooltip and the marker's own one;
    // a step without a best has neither tooltip.
    void vsBestRowShowsItsStepAndBest()
    {
        VsBestMeterRow row(QStringLiteral("seen_downloads"));
        VsBestRow input { QStringLiteral("seen_downloads"), QStringLiteral("5.0%"), 0.8, true,
                          QStringLiteral("Tap-through: 5.0% now, best 6.1%"), QStringLiteral("Best 6.1%") };
        row.setInput(input);
        QVERIFY(row.findChild<StepPair *>());
        QVERIFY(row.toolTip().contains(QStringLiteral("best 6.1%")));
        QCOMPARE(row.bar()->bestTip(), std::optional(QStringLiteral("Best 6.1%")));
        const QList<TextLabel *> labels = row.findChildren<TextLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const TextLabel *label) { return label->text() == QStringLiteral("5.0%"); }));

        // The same row is fed again without help and best texts: the tooltips from the first input
        // must be cleared and not left standing.
        input.help.clear();
        input.bestTip.reset();
        row.setInput(input);
        QVERIFY(row.toolTip().isEmpty());
        QVERIFY(!row.bar()->bestTip());
    }

    // Passed searches: the first three as search chips in a flow, "+N" for the rest.
    void passedSearchesAreChips_data()
    {
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("more");
        QTest::newRow("one") << 1 << 1 << QString();
        QTest::newRow("three") << 3 << 3 << QString();
        // The text counts what the three chips leave out: 4 passed searches give "+1", 7 give
        // "+4".
        QTest::newRow("four") << 4 << 3 << QStringLiteral("+1");
        QTest::newRow("seven") << 7 << 3 << QStringLiteral("+4");
    }
    void passedSearchesAreChips()
    {
        QFETCH(int, passed);
        QFETCH(int, chips);
        QFETCH(QString, more);
        AppOverviewData::Ship ship;
        // The terms are written "Term0", "Term1" and so on, while the move below has "term0". Only
        // a lookup that ignores case can join them.
        for (int i = 0; i < passed; ++i)
            ship.rivals.passed.append({ QStringLiteral("R"), QStringLiteral("Term%1").arg(i) });
        AppOverviewData::Moves moves;
        moves.climbing = { { QStringLiteral("k0"), QStringLiteral("term0"), 12, 4, std::nullopt } };
        const ShipInput input = shipInput(ship, moves);
        QCOMPARE(input.passedChips.size(), chips);
        // The search's move is found whatever the case of its term.
        QCOMPARE(input.passedChips.first().before, std::optional<qint64>(12));
        QCOMPARE(input.passedChips.first().after, std::optional<qint64>(4));

        // The full number is passed along because the chip list is already cut to three and could
        // not tell how many are missing. The widget has no parent, so the test owns and deletes
        // it.
        std::unique_ptr<QWidget> flow(passedChips(input.passedChips, passed));
        QCOMPARE(flow->findChildren<SearchChip *>().size(), chips);
        const QList<TextLabel *> captions = flow->findChildren<TextLabel *>();
        // The first caption found is taken as the "+N" text, which relies on the chips holding no
        // TextLabel of their own.
        QCOMPARE(captions.isEmpty() ? QString() : captions.first()->text(), more);
    }

    // A rival's row has its App Store icon, from a web address only.
    void rivalRowsShowTheirIcon_data()
    {
        QTest::addColumn<QString>("address"); // none when null
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << QStringLiteral("https://is1.example/r1.png") << true;
        QTest::newRow("none") << QString() << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("not an address") << QStringLiteral("::") << false;
    }
    void rivalRowsShowTheirIcon()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        // Only a null address means that the rival has no icon. Any other text is passed on, so
        // the row itself has to turn down a file address and one that does not parse.
        std::unique_ptr<QWidget> row(rivalRow(rival("r1", address.isNull() ? std::nullopt : std::optional(address))));
        const auto *icon = row->findChild<AppStoreIcon *>();
        QVERIFY(icon); // a placeholder without an address
        QCOMPARE(icon->url().has_value(), loads);
        const QList<TextLabel *> labels = row->findChildren<TextLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const TextLabel *label) { return label->text() == QStringLiteral("ahead on 1 of 3"); }));
    }

    // A row that entered the top 10 carries the badge; a row that left it, or any other, does not.
    // New lists drawn in place take the badges along with their rows.
    void enteredRowsCarryTheBadge()
    {
        // One row of each kind: entered, no note, and left. Just the first may produce a badge,
        // hence the single spark expected below.
        rankmoves::MoveLists lists;
        lists.climbing = { cardsMove("k1", 14, 6, QStringLiteral("entered")), cardsMove("k2", 40, 30) };
        lists.slipping = { cardsMove("k3", 8, 12, QStringLiteral("left")) };
        RankMovesChart chart(lists);
        chart.resize(600, chart.sizeHint().height());
        QCOMPARE(chart.sparks().size(), 1);
        // The chart is 600 wide, and a badge that ends before 200 is still beside the term, not
        // over the arrows.
        QVERIFY(chart.sparks().first()->geometry().right() < 600 / 3); // in the label column
        QVERIFY(!chart.grab().isNull());

        lists.climbing.first().note.reset();
        chart.setLists(lists);
        // No event loop runs between these lines, so deferred deletions are delivered by hand.
        // Otherwise a badge released with deleteLater() would still be found among the chart's
        // children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(chart.sparks().isEmpty());
    }

    // Show all grows the chart to its new height over a short animation, and at once when the desktop
    // asks for less motion; the kept chart keeps showing all when fed the same lists again.
    void showAllAnimatesTheHeight()
    {
        rankmoves::MoveLists lists;
        lists.climbing = { cardsMove("k1", 14, 6) };
        // The full list repeats the short list's row and adds two more, so showing all goes from
        // one climbing row to three.
        lists.allClimbing = QList { cardsMove("k1", 14, 6), cardsMove("k2", 40, 30), cardsMove("k3", 90, 60) };
        RankMovesChart chart(lists);
        chart.resize(600, chart.sizeHint().height());
        chart.show();
        const int collapsed = chart.height();
        chart.toggleShowAll();
        // The size hint gives the final height at once, while the minimum height is what the
        // animation moves. The gap between the two is how the test sees that the change is under
        // way.
        const int expanded = chart.sizeHint().height();
        QVERIFY(expanded > collapsed);
        QVERIFY(chart.minimumHeight() < expanded); // on its way
        // QTRY_COMPARE keeps processing events while it waits, which lets the animation finish; a
        // plain comparison would look too early.
        QTRY_COMPARE(chart.minimumHeight(), expanded);

        chart.setLists(lists);
        QVERIFY(chart.showAll());

        // The switch applies to the whole program, so it is turned off again at the end. This
        // toggle collapses the chart, and the plain comparison right after it leaves no time for
        // an animation.
        setReduceMotion(true);
        chart.toggleShowAll();
        QCOMPARE(chart.minimumHeight(), chart.sizeHint().height());
        setReduceMotion(false);
    }
};

VELMORA_TEST_MAIN(tst_AppOverviewModel)
#include "tst_AppOverviewModel.moc"
