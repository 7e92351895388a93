// What a page pays to get a view from the store: a fresh copy in memory, a copy read from the
// identity's disk cache (a 200 KB view, as the larger per-app views are), and one request over loopback
// shared by several pages that ask for the same view at once.
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/EventLoopWait.h"
#include "support/FakeServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kApp = QStringLiteral("a1");
const QString kView = QStringLiteral("keywords");
const QByteArray kViewPath = "/api/v1/mac/apps/a1/keywords";
constexpr int kWaiters = 8;

// About 200 KB of keyword rows.
QByteArray largeView()
{
    QByteArray json = R"({"keywords":[)";
    for (int i = 0; json.size() < 200 * 1024; ++i) {
        if (i)
            json += ',';
        json += R"({"id":"kw-)" + QByteArray::number(i) + R"(","term":"field notes journal )" + QByteArray::number(i)
            + R"(","rank":)" + QByteArray::number(i % 180 + 1) + R"(,"change":)" + QByteArray::number(i % 7 - 3)
            + R"(,"popularity":)" + QByteArray::number(i % 100) + R"(,"country":"us"})";
    }
    json += "]}";
    return json;
}

struct StoreBench
{
    FakeServer fake;
    QTemporaryDir data;
    QByteArray body = largeView();

    StoreBench() { fake.on("GET", kViewPath, FakeReply::json(body)); }

    std::unique_ptr<MainStore> makeStore()
    {
        StoreContext context;
        const QUrl base = fake.url();
        context.baseURL = [base] { return base; };
        context.token = [] { return std::optional<QString>(QStringLiteral("bench-token")); };
        context.sentDataAt = [] { return std::optional<QDateTime>(); };
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("bench");
        return std::make_unique<MainStore>(std::move(context));
    }
};

void memoryHit(benchmark::State &state)
{
    StoreBench bench;
    auto store = bench.makeStore();
    if (!waitFor(store->loadView(kApp, kView)))
        state.SkipWithError("the first load did not finish");
    for (auto _ : state) {
        auto answer = store->loadView(kApp, kView);
        if (!answer.isFinished() || !answer.result()) {
            state.SkipWithError("the fresh copy was not answered from memory");
            break;
        }
        benchmark::DoNotOptimize(answer.result().data.constData());
    }
    state.counters["requests"] = bench.fake.count("GET", kViewPath);
}

// Each round starts a new store on the same identity (not timed), so the key is read from disk.
void diskHit(benchmark::State &state)
{
    StoreBench bench;
    const QString key = viewKey(kApp, kView);
    {
        auto store = bench.makeStore();
        store->syncDiskAccount();
        store->disk().write(bench.body, key).waitForFinished();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = bench.makeStore();
        store->syncDiskAccount();
        state.ResumeTiming();
        const auto bytes = store->cachedData(key);
        if (!bytes || bytes->size() != bench.body.size()) {
            state.SkipWithError("the disk copy was not read");
            break;
        }
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bench.body.size());
}

// Several pages ask for a stale view at once: one request, every page answered.
void sharedFetch(benchmark::State &state)
{
    StoreBench bench;
    auto store = bench.makeStore();
    if (!waitFor(store->loadView(kApp, kView)))
        state.SkipWithError("the first load did not finish");
    bench.fake.clearRequests();
    for (auto _ : state) {
        store->invalidate(kApp, kView);
        QList<QFuture<ViewAnswer>> waiters;
        for (int i = 0; i < kWaiters; ++i)
            waiters.append(store->loadView(kApp, kView));
        bool answered = true;
        for (const auto &waiter : std::as_const(waiters))
            answered = waitFor(waiter) && waiter.result() && answered;
        if (!answered) {
            state.SkipWithError("a waiter got no view");
            break;
        }
    }
    state.counters["requests_per_round"] = benchmark::Counter(double(bench.fake.count("GET", kViewPath)) / double(state.iterations()));
    state.counters["waiters"] = kWaiters;
}

} // namespace

BENCHMARK(memoryHit)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(diskHit)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(sharedFetch)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The store hands its answers back through the event loop of the main thread.
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
