// The downloads page of four apps with a year of days each: decoding against the bare parse of the
// same bytes, the merge of four payloads, and what the page works out from the merged answer.
#include "pages/DownloadsFixture.h"
#include "pages/downloads/DownloadsData.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/downloads/DownloadsTables.h"

#include <QDate>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::downloads;

namespace {

QJsonObject yearPeriod()
{
    QJsonObject period = test::downloadsPeriod();
    QJsonArray points;
    const QDate first(2025, 3, 16);
    for (int i = 0; i < 365; ++i) {
        QJsonObject day { { QStringLiteral("date"), first.addDays(i).toString(Qt::ISODate) },
                          { QStringLiteral("downloads"), 20 + i % 17 },
                          { QStringLiteral("redownloads"), 3 + i % 5 } };
        day.insert(QStringLiteral("search"), i % 9 == 4 ? QJsonValue(QJsonValue::Null) : QJsonValue(10 + i % 7));
        day.insert(QStringLiteral("top10"), i % 11 == 6 ? QJsonValue(QJsonValue::Null) : QJsonValue(4 + i % 6));
        points.append(day);
    }
    period.insert(QStringLiteral("points"), points);
    period.insert(QStringLiteral("window"), QJsonObject { { QStringLiteral("from"), QStringLiteral("2025-03-16") },
                                                          { QStringLiteral("to"), QStringLiteral("2026-03-15") },
                                                          { QStringLiteral("days"), 365 } });
    QJsonObject countries = period.value(QStringLiteral("countries")).toObject();
    QJsonArray rows;
    const char *codes[] = { "us", "gb", "de", "fr", "jp", "ca", "au", "br", "it", "es" };
    for (const char *code : codes) {
        QJsonArray daily;
        for (int i = 0; i < 365; ++i)
            daily.append(i % 13 == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(i % 5));
        rows.append(QJsonObject { { QStringLiteral("country"), QLatin1String(code) }, { QStringLiteral("downloads"), 300 },
                                  { QStringLiteral("redownloads"), 20 }, { QStringLiteral("share"), 0.1 }, { QStringLiteral("daily"), daily } });
    }
    countries.insert(QStringLiteral("rows"), rows);
    period.insert(QStringLiteral("countries"), countries);
    return period;
}

const QByteArray &yearBytes()
{
    static const QByteArray bytes = [] {
        QJsonObject payload = test::downloadsPayload();
        const QJsonObject year = yearPeriod();
        payload.insert(QStringLiteral("periods"), QJsonObject { { QStringLiteral("week"), test::downloadsPeriod() },
                                                                { QStringLiteral("month"), test::downloadsPeriod() },
                                                                { QStringLiteral("year"), year } });
        return QJsonDocument(payload).toJson(QJsonDocument::Compact);
    }();
    return bytes;
}

DownloadsParts fourApps()
{
    DownloadsParts parts;
    const DownloadsData data = *decodeJson<DownloadsData>(yearBytes());
    for (int i = 0; i < 4; ++i) {
        DownloadsPart part;
        part.app.id = QStringLiteral("app-%1").arg(i);
        part.app.name = QStringLiteral("App %1").arg(i);
        part.data = data;
        parts.push_back(part);
    }
    return parts;
}

void BM_DownloadsBareParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(yearBytes()));
}
BENCHMARK(BM_DownloadsBareParse)->Unit(benchmark::kMillisecond);

void BM_DownloadsDecode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeJson<DownloadsData>(yearBytes()));
}
BENCHMARK(BM_DownloadsDecode)->Unit(benchmark::kMillisecond);

void BM_DownloadsMergeFour(benchmark::State &state)
{
    const DownloadsParts parts = fourApps();
    std::vector<DownloadsData> payloads;
    for (const DownloadsPart &part : parts)
        payloads.push_back(part.data);
    for (auto _ : state)
        benchmark::DoNotOptimize(DownloadsData::merged(payloads));
}
BENCHMARK(BM_DownloadsMergeFour)->Unit(benchmark::kMillisecond);

// What the page works out for the year of four merged apps: headline, tiles, chart, insights and tables.
void BM_DownloadsPageModel(benchmark::State &state)
{
    const DownloadsParts parts = fourApps();
    std::vector<DownloadsData> payloads;
    for (const DownloadsPart &part : parts)
        payloads.push_back(part.data);
    const DownloadsData merged = DownloadsData::merged(payloads);
    const DownloadsFrame frame = DownloadsFrame::fromRaw(QStringLiteral("year"));
    const DLPeriodView &view = merged.periods->year;
    for (auto _ : state) {
        benchmark::DoNotOptimize(downloadsHeadline(merged, view, frame, parts.size(), std::nullopt));
        benchmark::DoNotOptimize(downloadsTiles(view, frame));
        benchmark::DoNotOptimize(dailyChart(view, parts, frame, QStringLiteral("downloads")));
        benchmark::DoNotOptimize(downloadsInsights(view, parts, DLPeriod::year));
        benchmark::DoNotOptimize(funnelTableRows(view.funnel));
        benchmark::DoNotOptimize(countryTableRows(*view.countries, DLPeriod::year, {}, {}));
    }
}
BENCHMARK(BM_DownloadsPageModel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
