// The models of a stage page for five apps, from payloads decoded once: the funnel, the day series,
// the month counts, the detail panels, the insight row and the facts of every page card, as the page
// computes them on each redraw. Then the downloads stage of every own app of the demo account: its
// overviews decoded, the body made, laid out and painted, and fed again with nothing changed and with
// one app's overview changed.
#include "PageBench.h"
#include "pages/stages/StageOverviewBody.h"
#include "platform/Json.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageFunnel.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageSources.h"
#include "pages/stages/StageTexts.h"

#include <QDate>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::stages;

namespace {

// Fills every input the models read with fixed, generated data for five apps. The same id keys an
// app's overview, facts, downloads and funnel entry, so the models can join them.
StageInputs fiveApps(FunnelStep stage)
{
    StageInputs in;
    in.stage = stage;
    in.period = OverviewPeriod::quarter;
    overview::HomeData homeBlock;
    homeBlock.funnel = overview::HomeFunnel {};
    for (const char *key : { "posts", "seen", "downloads", "kept", "paid" }) {
        overview::HomeFunnel::Stage s;
        s.key = QLatin1String(key);
        s.value = 1000;
        homeBlock.funnel->stages << s;
    }
    // The inputs hold only a pointer to the dashboard, so it must outlive this function. Being
    // static it is also shared: a second call rewrites what the inputs of the first one point to.
    static overview::OverviewData dashboard;
    dashboard.home = homeBlock;
    // Starts from an empty funnel on each call; otherwise the entries appended below would pile up
    // in the static dashboard.
    dashboard.funnel = overview::FunnelData {};
    for (int a = 0; a < 5; ++a) {
        const QString id = QStringLiteral("app-%1").arg(a);
        in.apps << TrackedApp { id, QStringLiteral("App %1: Long name").arg(a) };
        overview::AppOverviewData data;
        data.app.id = id;
        data.app.shortName = QStringLiteral("App %1").arg(a);
        data.top10 = overview::AppOverviewData::Top10 { 5, 1, std::nullopt, std::nullopt, 60, 2, 30, {}, std::nullopt, {} };
        overview::AppOverviewData::Downloads downloads;
        // 180 days from 2026-01-01 to 2026-06-29, with values that climb from 0 to 39 and start
        // over; the last day has 179 % 40 = 19.
        for (int d = 0; d < 180; ++d)
            downloads.points << overview::AppOverviewData::Point { QDate(2026, 1, 1).addDays(d).toString(Qt::ISODate), double(d % 40) };
        downloads.dimBefore = 90;
        data.downloads = downloads;
        // The rank m % 20 + 1 runs from 1 to 20, so each value occurs three times among the 60
        // moves.
        for (int m = 0; m < 60; ++m)
            data.moves.climbing << overview::AppOverviewData::Move { QStringLiteral("k"), QStringLiteral("term %1").arg(m), 15, m % 20 + 1, std::nullopt };
        in.overviews.insert(id, data);
        overview::FunnelData::Entry entry;
        entry.app.id = id;
        entry.funnel.from = QStringLiteral("2026-01-01");
        overview::Funnel::Stage daily;
        daily.key = QStringLiteral("downloads");
        // The daily counts rise by one a day, from 0 to 89.
        for (int d = 0; d < 90; ++d)
            daily.daily << d;
        entry.funnel.stages << daily;
        dashboard.funnel->apps << entry;
        CountriesLite countries;
        // The codes c0 to c39 come back in the download countries below, which go on to c59, so 20
        // of those have no tracked row.
        for (int c = 0; c < 40; ++c)
            countries.tracked << CountriesLite::Row { QStringLiteral("c%1").arg(c), c % 7, c };
        in.facts.countries.insert(id, countries);
        OpportunitiesLite opportunities;
        // The values repeat from 0 to 29: with 200 rows, 0 to 19 occur seven times and 20 to 29
        // six times.
        for (int r = 0; r < 200; ++r)
            opportunities.rows << OpportunitiesLite::Row { QStringLiteral("opportunity"), r % 30 };
        in.facts.opportunities.insert(id, opportunities);
        StageDownloads stageDownloads;
        StageDownloads::Window window;
        // Against the previous window search goes from 280 to 300 and browse from 130 to 100, so
        // the two sources move in opposite directions while the total falls from 410 to 400.
        window.funnel = QList<StageDownloads::Row> { { QStringLiteral("search"), QStringLiteral("S"), 1, 2, 300 }, { QStringLiteral("browse"), QStringLiteral("B"), 1, 2, 100 } };
        window.prevFunnel = QList<StageDownloads::Row> { { QStringLiteral("search"), QStringLiteral("S"), 1, 2, 280 }, { QStringLiteral("browse"), QStringLiteral("B"), 1, 2, 130 } };
        window.countries = StageDownloads::Countries {};
        for (int c = 0; c < 60; ++c)
            window.countries->rows << StageDownloads::Country { QStringLiteral("c%1").arg(c), double(c) };
        // The only window is stored under the quarter, the period set on the inputs above.
        stageDownloads.periods = QMap<QString, StageDownloads::Window> { { QStringLiteral("quarter"), window } };
        in.downloads.insert(id, stageDownloads);
        UsageLite usage;
        usage.retention = QList<UsageLite::Group> {};
        // The division by 100.0 keeps the shares apart, 0.10 to 0.17 over the eight groups; an
        // integer division would make them all 0.1.
        for (int g = 0; g < 8; ++g)
            usage.retention->append(UsageLite::Group { QStringLiteral("source %1").arg(g), 100 + g, { { QStringLiteral("7"), 0.1 + g / 100.0 } } });
        in.facts.usage.insert(id, usage);
        // The single digit after the 0 gives 2026-01-01 to 2026-01-05 and makes a valid date for
        // up to nine apps only.
        in.facts.usageFrom.insert(id, QStringLiteral("2026-01-0%1").arg(a + 1));
    }
    homeBlock.actions = QList<overview::HomeData::Action> {};
    // The actions go round the five apps. Only the last one, for app-4, targets the downloads, so
    // a search from the front passes 19 others before it.
    for (int i = 0; i < 20; ++i) {
        overview::HomeData::Action action;
        action.action = { { QStringLiteral("Do "), std::nullopt }, { QStringLiteral("thing %1").arg(i), true } };
        action.target = { QStringLiteral("app-%1").arg(i % 5), i < 19 ? QStringLiteral("metadata") : QStringLiteral("downloads") };
        homeBlock.actions->append(action);
    }
    // The dashboard holds a copy of the home block made before the actions existed, so it has to
    // be assigned again.
    dashboard.home = homeBlock;
    in.dashboard = &dashboard;
    return in;
}

// The inputs are built once outside the timed loop, and each result goes through DoNotOptimize so
// that the compiler can't drop the work.
void BM_StageModels(benchmark::State &state)
{
    const StageInputs in = fiveApps(FunnelStep::downloads);
    for (auto _ : state) {
        const auto model = stageFunnelModel(in);
        benchmark::DoNotOptimize(model);
        // Both the model and its row for the stage may be missing, and the series and the sentence
        // need the two.
        if (model && model->row(in.stage)) {
            auto series = stageGrowthSeries(in, *model->row(in.stage));
            benchmark::DoNotOptimize(series);
            auto sentence = stageHeadlineSentence(in, *model, model->row(in.stage));
            benchmark::DoNotOptimize(sentence);
        }
        auto months = stageMonthCounts(in);
        benchmark::DoNotOptimize(months);
        // The sources and the month counts are worked out once and passed on to the insight about
        // what moved.
        const QList<SourceRow> sources = stageSourceRows(in);
        auto moved = whatMovedInsight(in, sources, months);
        benchmark::DoNotOptimize(moved);
        // Unlike the series above, this one is also computed without a model, and then gets a null
        // row.
        auto insight = stageInsight(in, model, model ? model->row(in.stage) : nullptr);
        benchmark::DoNotOptimize(insight);
        auto next = stageNextStep(in);
        benchmark::DoNotOptimize(next);
        auto daySeven = daySevenRows(in);
        benchmark::DoNotOptimize(daySeven);
        for (AppSection section : { AppSection::rankings, AppSection::top10, AppSection::countries, AppSection::opportunities, AppSection::downloads }) {
            auto fact = childFactRows(in, section);
            benchmark::DoNotOptimize(fact);
        }
    }
}
// Registers itself before main runs, unlike the page cases, which registerStages adds.
BENCHMARK(BM_StageModels)->Name("StageModelsFiveApps/model")->Unit(benchmark::kMicrosecond);

QByteArray stageOverviewBytes()
{
    return pagebench::appSample(QStringLiteral("overview"), QStringLiteral("period=month"));
}

// The downloads stage of every own app: the heaviest app's overview decoded on the pool, the others' as
// they came.
struct StagePage
{
    QList<TrackedApp> apps;
    // Keyed by app id; the order of the apps is kept by the list, as a hash has none.
    QHash<QString, overview::AppOverviewData> overviews;
};

// Puts the heaviest app first and the others after it. Those are decoded on the first call and
// reused later, so only the heaviest differs between calls. The ids must be distinct: a repeated
// one would be listed twice but keep only its last overview.
StagePage stagePage(const overview::AppOverviewData &heaviest)
{
    static const QList<overview::AppOverviewData> others
        = pagebench::otherAppPayloads(QStringLiteral("overview"), QStringLiteral("period=month"), pagebench::decoded<overview::AppOverviewData>);
    StagePage page;
    for (const overview::AppOverviewData &data : QList<overview::AppOverviewData> { heaviest } + others) {
        page.apps.append(TrackedApp { data.app.id, data.app.name });
        page.overviews.insert(data.app.id, data);
    }
    return page;
}

std::unique_ptr<QWidget> stageBody(const StagePage &page)
{
    // The period given here and the one passed with the overviews are both the month, matching the
    // sample's query.
    auto body = std::make_unique<StageOverviewBody>(PageContext {}, FunnelStep::downloads, page.apps, OverviewPeriod::month, PayingSlots {});
    body->setOverviews(OverviewPeriod::month, page.overviews);
    // Renders only after the overviews are set, so that the body returned is already filled.
    body->render();
    return body;
}

void registerStages()
{
    // The decoded overview goes into stagePage, and the page it makes into stageBody.
    pagebench::registerPage("Stages", stageOverviewBytes(), pagebench::decoded<overview::AppOverviewData>, stagePage, stageBody);
    // The body fed again: with nothing changed, and in turn with one app's overview changed.
    const auto pages = pagebench::equalAndChanged<StagePage>(
        [] { return stagePage(pagebench::decoded<overview::AppOverviewData>(stageOverviewBytes()).value()); },
        [](StagePage &page) { page.overviews.begin()->storeTo = QStringLiteral("2026-06-16"); });
    // The changed input differs in the store date of whichever app the hash yields first. There is
    // always one, as stagePage adds at least the heaviest.
    pagebench::registerRefreshCases(
        "Stages", [pages] { return stageBody(pages(false)); },
        [pages](QWidget &body, bool changed) {
            auto &stage = static_cast<StageOverviewBody &>(body);
            // Only the overviews are fed again; the list of apps stays the one the body was made
            // with. Rendering within the same call makes the redraw part of the refresh.
            stage.setOverviews(OverviewPeriod::month, pages(changed).overviews);
            stage.render();
        });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerStages);
}
