// The paying timeline's dot chart from 2,000 events of a quarter: the marks alone (lanes, dots and date
// range), and the chart widget made, laid out and painted from them.
#include "PageBench.h"
#include "pages/shared/paying/PayingTimelineModel.h"
#include "pages/shared/paying/PayingTimelineSection.h"

#include <QCoreApplication>
#include <QDate>
#include <QImage>

#include <benchmark/benchmark.h>

#include <iterator>

using namespace velmora;
using namespace velmora::paying;

namespace {

constexpr int kPayingEvents = 2000;

// Every kind of event on most days of the quarter, some standing for several people, some of a type
// that is no lane and a few days that cannot be read.
std::vector<RevEvent> payingEvents()
{
    const char *types[] = { "trial", "lapsed", "converted", "direct", "renewed", "switched", "one_time", "stopped", "refunded", "paused" };
    const char *kinds[] = { "monthly", "annual", "monthly", "one_time" };
    const char *countries[] = { "us", "de", "gb", "fr", "jp", "ca", "au", "br" };
    const QDate first(2026, 3, 17);
    std::vector<RevEvent> events;
    events.reserve(kPayingEvents);
    for (int i = 0; i < kPayingEvents; ++i) {
        RevEvent event;
        event.type = QString::fromLatin1(types[i % 10]);
        event.kind = QString::fromLatin1(kinds[(i / 3) % 4]);
        // Newest day first, as the page hands them over.
        event.date = i % 97 == 13 ? QStringLiteral("soon") : first.addDays(89 - i * 90 / kPayingEvents).toString(Qt::ISODate);
        event.plan = QStringLiteral("Pro");
        event.country = QString::fromLatin1(countries[i % 8]);
        event.usd = 4.99 * (1 + i % 3);
        if (i % 5 == 0)
            event.count = 1 + i % 4;
        events.push_back(std::move(event));
    }
    return events;
}

const QString kPayingFrom = QStringLiteral("2026-03-17");
const QString kPayingTo = QStringLiteral("2026-06-14");

void registerPaying()
{
    const std::vector<RevEvent> events = payingEvents();
    benchmark::RegisterBenchmark("Paying/dots", [events](benchmark::State &state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(timelineLanes(events));
            benchmark::DoNotOptimize(timelineDots(events));
            benchmark::DoNotOptimize(timelineDateRange(events, kPayingFrom, kPayingTo));
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paying/chart", [events](benchmark::State &state) {
        const QSize size(960, timelineChartHeight(std::size(allPayLanes)));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            image.fill(RDColor::card.color());
            PayingTimelineChart chart;
            chart.setInput({ events, *timelineDateRange(events, kPayingFrom, kPayingTo) });
            chart.resize(size.width(), chart.sizeHint().height());
            chart.render(&image);
            benchmark::DoNotOptimize(image.constBits());
            QCoreApplication::sendPostedEvents();
        }
        state.counters["dots"] = double(timelineDots(events).size());
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerPaying);
}
