// The A/B tests page's heavy steps: decoding a 120-day "pages" answer (against the bare parse of the same
// bytes) and turning it into variants, the variant table's figures and both charts' points.
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABVariant.h"
#include "pages/abtests/PageTitles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::abtests;

namespace {

const QDate kStart(2024, 1, 1);
const QStringList kTitles { QStringLiteral("Default Product Page"), QStringLiteral("Bold icon"), QStringLiteral("Dark") };

QByteArray pagesPayload(int days)
{
    QJsonArray pages, daily, overall;
    for (const QString &title : kTitles)
        pages.append(QJsonObject { { QStringLiteral("page_title"), title }, { QStringLiteral("impressions"), 120000 },
            { QStringLiteral("page_views"), 36000 }, { QStringLiteral("downloads"), 4100 }, { QStringLiteral("redownloads"), 300 } });
    for (int i = -28; i < days; ++i) {
        const QString day = kStart.addDays(i).toString(Qt::ISODate);
        overall.append(QJsonObject { { QStringLiteral("date"), day }, { QStringLiteral("impressions"), 3000 + i },
            { QStringLiteral("store_page_views"), 900.5 }, { QStringLiteral("other_page_views"), 120 }, { QStringLiteral("downloads"), 101 } });
        if (i < 0)
            continue;
        for (const QString &title : kTitles)
            daily.append(QJsonObject { { QStringLiteral("date"), day }, { QStringLiteral("page_title"), title },
                { QStringLiteral("impressions"), 1000 + i }, { QStringLiteral("page_views"), 300 }, { QStringLiteral("downloads"), 34 },
                { QStringLiteral("redownloads"), 2.5 } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("pages"), pages }, { QStringLiteral("days"), daily }, { QStringLiteral("overall"), overall } })
        .toJson(QJsonDocument::Compact);
}

void BM_PagesBareParse(benchmark::State &state)
{
    const QByteArray bytes = pagesPayload(120);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PagesBareParse);

void BM_PagesDecode(benchmark::State &state)
{
    const QByteArray bytes = pagesPayload(120);
    for (auto _ : state) {
        auto decoded = decodeJson<PageTitles>(bytes);
        if (!decoded)
            state.SkipWithError("the payload does not decode");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PagesDecode);

// What one card draws from: the variants, each row's conversion, lift and chance, and both charts.
void BM_VariantsTableAndChart(benchmark::State &state)
{
    const PageTitles titles = *decodeJson<PageTitles>(pagesPayload(120));
    ABTest test;
    test.id = QStringLiteral("e1");
    test.state = QStringLiteral("APPROVED");
    test.startDate = QDateTime(kStart, QTime(15, 0), Qt::UTC);
    test.treatments = { QStringLiteral("Bold icon"), QStringLiteral("Dark") };
    const QDateTime now = QDateTime(kStart.addDays(121), QTime(12, 0), Qt::UTC);
    for (auto _ : state) {
        const std::optional<QList<ABVariant>> variants = variantsOf(test, &titles);
        const ABVariant *control = controlOf(*variants);
        for (const ABVariant &variant : *variants) {
            benchmark::DoNotOptimize(conversionOf(variant));
            benchmark::DoNotOptimize(liftOverControl(*control, variant));
            benchmark::DoNotOptimize(chanceToBeatOriginal(*control, variant));
        }
        const PerformanceInput input { test, variants, titles, now };
        benchmark::DoNotOptimize(input.points(Metric::tapThrough));
        benchmark::DoNotOptimize(input.points(Metric::conversion));
        benchmark::DoNotOptimize(winnerOf(variants));
    }
}
BENCHMARK(BM_VariantsTableAndChart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
