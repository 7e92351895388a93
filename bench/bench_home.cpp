// The since-launch answer of six apps over 1,100 days: its decode against the bare parse of the same bytes,
// and the lifetime figures plus the over-time metrics of a 365-day series for every period, which the
// overview computes on the main thread.
#include "pages/shared/overview/LifetimeFigures.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "support/HomeSamples.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::overview;

namespace {

// The apps differ only by their index: the last two arguments run from 20 and 0.3 for the first
// app to 55 and 0.8 for the sixth. With a fixed date as well, each caller gets the same document.
QByteArray lifetimeDocument()
{
    QList<test::SampleLifetimeApp> apps;
    for (int i = 0; i < 6; ++i)
        apps.append({QStringLiteral("app-%1").arg(i), QStringLiteral("Studio: App %1").arg(i), {}, 1100, 20 + 7 * i, 0.3 + 0.1 * i});
    const QJsonObject body{{QStringLiteral("lifetime"), test::lifetimeSample(apps, QDate(2026, 3, 14))}};
    // The compact form leaves out indentation, so the byte rates below count no padding.
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Gives the floor for lifetimeDecode, which reads an equal document. The document is built before
// the loop and stays out of the time.
void lifetimeBareParse(benchmark::State &state)
{
    const QByteArray json = lifetimeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
    // The total over all iterations lets the library report bytes per second, which can be
    // compared with the rate of lifetimeDecode.
    state.SetBytesProcessed(qint64(state.iterations()) * json.size());
}

void lifetimeDecode(benchmark::State &state)
{
    const QByteArray json = lifetimeDocument();
    for (auto _ : state) {
        auto decoded = decodeJson<LifetimePayload>(json);
        if (!decoded)
            state.SkipWithError("the sample did not decode");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * json.size());
}

void lifetimeFiguresAndMetrics(benchmark::State &state)
{
    const auto payload = decodeJson<LifetimePayload>(lifetimeDocument());
    // 365 days counted from 2025-03-15 end on 2026-03-14, the date lifetimeDocument uses.
    const auto series = decodeJson<FunnelSeries>(QJsonValue(test::funnelSeriesSample(QDate(2025, 3, 15), 365)));
    // Both samples are dereferenced below, so a failed decode has to end the benchmark before the
    // loop starts.
    if (!payload || !series) {
        state.SkipWithError("the samples did not decode");
        return;
    }
    // Picked once outside the loop, so the selection of entries is not part of the time.
    const QList<LifetimeEntry> entries = entriesWithLifetime(payload->lifetime);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lifetimeTilesModel(entries));
        benchmark::DoNotOptimize(growthAnswer(entries));
        benchmark::DoNotOptimize(growthInfo(entries));
        benchmark::DoNotOptimize(latestMilestoneText(entries));
        for (const LifetimeEntry &entry : entries) {
            benchmark::DoNotOptimize(growthRowTexts(entry));
            // The dereference relies on entriesWithLifetime having kept only entries that hold a
            // lifetime.
            benchmark::DoNotOptimize(nextMilestoneText(*entry.lifetime));
            benchmark::DoNotOptimize(milestonesByYear(entry.lifetime->milestones));
        }
        // Runs once per iteration over the one series, not once per app, so its share of the time
        // grows with the number of periods.
        for (const OverviewPeriod period : allOverviewPeriods())
            benchmark::DoNotOptimize(OverTimeModel::metrics(*series, QStringLiteral("2026-02-12"), period, true, true));
    }
}

} // namespace

BENCHMARK(lifetimeBareParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(lifetimeDecode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(lifetimeFiguresAndMetrics)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The library's own main runs the three benchmarks registered above; no page has to be set up for
// them.
BENCHMARK_MAIN();
