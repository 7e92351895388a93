// The downloads page of every own app of the demo account over a year: decoding the heaviest app's
// answer against the bare parse of the same bytes, the merge with the other apps' answers and what the
// page works out from the merged answer, the page laid out and painted, and fed again.
#include "PageBench.h"
#include "pages/downloads/DownloadsContent.h"
#include "pages/downloads/DownloadsData.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/downloads/DownloadsTables.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::downloads;

namespace {

const QString kYear = QStringLiteral("year");

QByteArray downloadsBytes()
{
    return pagebench::appSample(QStringLiteral("downloads"), QString());
}

struct DownloadsPage
{
    DownloadsData merged;
    DownloadsParts parts;
};

// The page of all apps: the heaviest app's answer decoded on the pool, the others' as they came; the
// merged answer and what the page works out for its year (headline, tiles, chart, insights and tables).
DownloadsPage downloadsModel(const DownloadsData &heaviest)
{
    static const QList<DownloadsData> others = pagebench::otherAppPayloads(QStringLiteral("downloads"), QString(),
                                                                            pagebench::decoded<DownloadsData>);
    DownloadsPage page;
    std::vector<DownloadsData> payloads { heaviest };
    payloads.insert(payloads.end(), others.cbegin(), others.cend());
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        DownloadsPart part;
        part.app.id = QStringLiteral("app-%1").arg(i);
        part.app.name = QStringLiteral("App %1").arg(i);
        part.data = payloads[i];
        page.parts.push_back(part);
    }
    page.merged = DownloadsData::merged(payloads);
    const DownloadsFrame frame = DownloadsFrame::fromRaw(kYear);
    if (page.merged.periods) {
        const DLPeriodView &view = page.merged.periods->year;
        benchmark::DoNotOptimize(downloadsHeadline(page.merged, view, frame, page.parts.size(), std::nullopt));
        benchmark::DoNotOptimize(downloadsTiles(view, frame));
        benchmark::DoNotOptimize(dailyChart(view, page.parts, frame, QStringLiteral("downloads")));
        benchmark::DoNotOptimize(downloadsInsights(view, page.parts, DLPeriod::year));
        benchmark::DoNotOptimize(funnelTableRows(view.funnel));
        if (view.countries)
            benchmark::DoNotOptimize(countryTableRows(*view.countries, DLPeriod::year, {}, {}));
    }
    return page;
}

std::unique_ptr<QWidget> downloadsWidget(const DownloadsPage &page)
{
    auto content = std::make_unique<DownloadsContent>();
    content->setPeriodRaw(kYear);
    content->setPayload(page.merged, page.parts, std::nullopt);
    return content;
}

void registerDownloads()
{
    pagebench::registerPage("Downloads", downloadsBytes(), pagebench::decoded<DownloadsData>, downloadsModel, downloadsWidget);
    // Fed again: the answer it shows (nothing is made again), or in turn one with a country's figure
    // changed in one app.
    const auto pages = pagebench::equalAndChanged<DownloadsPage>(
        [] { return downloadsModel(pagebench::decoded<DownloadsData>(downloadsBytes()).value()); },
        [](DownloadsPage &page) {
            DownloadsData &last = page.parts.back().data;
            if (last.periods && last.periods->year.countries && !last.periods->year.countries->rows.empty())
                last.periods->year.countries->rows.front().downloads += 1;
            std::vector<DownloadsData> payloads;
            for (const DownloadsPart &part : page.parts)
                payloads.push_back(part.data);
            page.merged = DownloadsData::merged(payloads);
        });
    pagebench::registerRefreshCases(
        "Downloads", [pages] { return downloadsWidget(pages(false)); },
        [pages](QWidget &content, bool changed) {
            const DownloadsPage &page = pages(changed);
            static_cast<DownloadsContent &>(content).setPayload(page.merged, page.parts, std::nullopt);
        });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerDownloads);
}
