// The revenue page of three apps with 5,000 customers each: decoding against the bare parse of the same
// bytes, the merge, the content model the page computes on every new answer, and a drawn page fed again
// (an equal payload, then one with a changed customer).
#include "PageBench.h"
#include "pages/RevenueFixture.h"
#include "pages/revenue/RevenueContent.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueTableRows.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::revenue;

namespace {

QByteArray payloadBytes(int customers)
{
    QJsonObject payload = test::revenuePayload();
    const QJsonObject one = test::revenueCustomer();
    const char *countries[] = { "us", "de", "gb", "fr", "jp", "ca", "au", "br" };
    const char *sources[] = { "search", "browse", "web_referrer", "app_referrer", "unavailable" };
    QJsonArray list, fresh;
    for (int i = 0; i < customers; ++i) {
        QJsonObject c = one;
        c.insert(QStringLiteral("country"), QLatin1String(countries[i % 8]));
        c.insert(QStringLiteral("source"), QLatin1String(sources[i % 5]));
        c.insert(QStringLiteral("firstPaidOn"), QDate(2025, 1, 1).addDays(i % 400).toString(Qt::ISODate));
        c.insert(QStringLiteral("proceeds"), 4.25 * (1 + i % 7));
        list.append(c);
        if (i % 10 == 0)
            fresh.append(c);
    }
    payload.insert(QStringLiteral("customers"), list);
    QJsonObject range = payload.value(QStringLiteral("range")).toObject();
    range.insert(QStringLiteral("newCustomers"), fresh);
    payload.insert(QStringLiteral("range"), range);
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

const QByteArray &bytes()
{
    static const QByteArray b = payloadBytes(5000);
    return b;
}

QList<TrackedApp> threeApps()
{
    QList<TrackedApp> apps;
    for (int i = 0; i < 3; ++i) {
        TrackedApp app;
        app.id = QStringLiteral("app-%1").arg(i);
        app.name = QStringLiteral("App %1").arg(i);
        apps.append(app);
    }
    return apps;
}

QHash<QString, RevenueData> payloads()
{
    QHash<QString, RevenueData> all;
    for (const TrackedApp &app : threeApps())
        all.insert(app.id, *decodeJson<RevenueData>(bytes()));
    return all;
}

void BM_RevenueBareParse(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes()));
    }
}
BENCHMARK(BM_RevenueBareParse)->Unit(benchmark::kMillisecond);

void BM_RevenueDecode(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            benchmark::DoNotOptimize(decodeJson<RevenueData>(bytes()));
    }
}
BENCHMARK(BM_RevenueDecode)->Unit(benchmark::kMillisecond);

void BM_RevenueMerge(benchmark::State &state)
{
    const QList<TrackedApp> apps = threeApps();
    const QHash<QString, RevenueData> all = payloads();
    for (auto _ : state)
        benchmark::DoNotOptimize(revenuePage(apps, all));
}
BENCHMARK(BM_RevenueMerge)->Unit(benchmark::kMillisecond);

// What the page works out from a merged answer: headline, tiles, insights, the section data, the
// new paying customers' four tallies and the first rows of the customers table.
void BM_RevenueContentModel(benchmark::State &state)
{
    const QList<TrackedApp> apps = threeApps();
    const RevenuePage page = *revenuePage(apps, payloads());
    for (auto _ : state) {
        benchmark::DoNotOptimize(revenueHeadline(page.data, page.parts.size(), OverviewPeriod::month));
        benchmark::DoNotOptimize(summaryTiles(page.data));
        benchmark::DoNotOptimize(revenueInsights(page.data, page.parts));
        const RevenueData section = sectionData(page.data, page.parts, std::nullopt);
        benchmark::DoNotOptimize(planColors(section.plans));
        for (Facet facet : allFacets())
            benchmark::DoNotOptimize(facetTally(page.data.range->newCustomers, {}, apps, facet));
        benchmark::DoNotOptimize(customerRows(shownRows(section.customers, false, 10), apps));
    }
}
BENCHMARK(BM_RevenueContentModel)->Unit(benchmark::kMillisecond);

// A drawn page of three apps, fed `next(i)` on iteration i; the layouts that changed settle each time.
void feedDrawnPage(benchmark::State &state, const std::function<const RevenueInput &(std::size_t)> &next)
{
    RevenueContent content([] {});
    content.setInput(next(0));
    pagebench::layOutWhole(content, 1180, 800);
    std::size_t i = 0;
    for (auto _ : state) {
        content.setInput(next(++i));
        QCoreApplication::sendPostedEvents();
    }
}

void registerRevenue()
{
    const QList<TrackedApp> apps = threeApps();
    // The page as the window opens it from a merged answer: the body made, fed, laid out and painted.
    // (The merge runs on the store's pool with the decode: "Revenue/model" is off the main thread.)
    const auto decoded = std::make_shared<const QHash<QString, RevenueData>>(payloads());
    auto merged = std::make_shared<RevenueInput>(RevenueInput { *revenuePage(apps, *decoded), OverviewPeriod::month, std::nullopt });
    pagebench::Hooks hooks;
    hooks.decode = [](const QByteArray &b) { return decodeJson<RevenueData>(b).hasValue(); };
    hooks.buildModel = [apps, decoded] { benchmark::DoNotOptimize(revenuePage(apps, *decoded)); };
    hooks.makeWidget = [merged]() -> std::unique_ptr<QWidget> {
        auto content = std::make_unique<RevenueContent>([] {});
        content->setInput(*merged);
        return content;
    };
    pagebench::registerCases("Revenue", bytes(), hooks, QSize(1180, 2400));
    auto a = std::make_shared<RevenueInput>(RevenueInput { *revenuePage(apps, payloads()), OverviewPeriod::month, std::nullopt });
    auto same = std::make_shared<RevenueInput>(*a);
    // One customer of the first app from elsewhere: only the customers table has something new to draw.
    auto b = std::make_shared<RevenueInput>(*a);
    b->page.data.customers.front().country = QStringLiteral("nz");
    benchmark::RegisterBenchmark("Revenue/refresh, equal payload", [a, same](benchmark::State &state) {
        feedDrawnPage(state, [&](std::size_t i) -> const RevenueInput & { return i % 2 ? *same : *a; });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Revenue/refresh, one changed card", [a, b](benchmark::State &state) {
        feedDrawnPage(state, [&](std::size_t i) -> const RevenueInput & { return i % 2 ? *b : *a; });
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerRevenue);
}
