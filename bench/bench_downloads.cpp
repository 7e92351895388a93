// The downloads page of four apps with a year of days each: decoding against the bare parse of the
// same bytes, the merge of four payloads, and what the page works out from the merged answer.
#include "PageBench.h"
#include "pages/DownloadsFixture.h"
#include "pages/downloads/DownloadsContent.h"
#include "pages/downloads/DownloadsData.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/downloads/DownloadsTables.h"

#include <QCoreApplication>
#include <QDate>
#include <QLayout>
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

// The page of four apps fed again: with the payload it shows (nothing is made again), and with one
// country's figure changed in one app.
void registerDownloadsRefresh()
{
    const auto refresh = [](bool changed) {
        return [changed](benchmark::State &state) {
            DownloadsParts parts = fourApps();
            const auto merged = [](const DownloadsParts &from) {
                std::vector<DownloadsData> payloads;
                for (const DownloadsPart &part : from)
                    payloads.push_back(part.data);
                return DownloadsData::merged(payloads);
            };
            DownloadsContent content;
            content.setPeriodRaw(QStringLiteral("year"));
            content.resize(1180, 3000);
            content.setPayload(merged(parts), parts, std::nullopt);
            content.layout()->activate();
            int round = 0;
            for (auto _ : state) {
                DownloadsParts next = parts;
                if (changed && next.back().data.periods && next.back().data.periods->year.countries)
                    next.back().data.periods->year.countries->rows.front().downloads = 300 + (++round % 2);
                content.setPayload(merged(next), next, std::nullopt);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
    };
    benchmark::RegisterBenchmark("Downloads/refreshEqualPayload", refresh(false))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Downloads/refreshOneChangedCard", refresh(true))->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerDownloadsRefresh);
}
