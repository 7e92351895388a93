// Time to lay out and paint one frame of the growth time chart: a year of days, four series,
// releases, a comparison line and the hover callout, drawn offscreen into an image.
#include "PageBench.h"

#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/chart/GrowthChartLayout.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace velmora;

namespace {

// Each value comes from a fixed formula of day and series, so both chart styles draw the same data
// on every run; only input.style differs.
GrowthChartInput yearOfDays(GrowthChartStyle style)
{
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const DynamicColor colours[] = {RDColor::accent, RDColor::good, RDColor::warn, RDColor::bad};
    GrowthChartInput input;
    input.style = style;
    for (int s = 0; s < 4; ++s) {
        GrowthSeries series{QStringLiteral("s%1").arg(s), QStringLiteral("Series %1").arg(s), std::nullopt,
                            colours[s], {}};
        for (int d = 0; d < 365; ++d) {
            std::optional<double> value = std::round(100 + 60 * std::sin(d / 9.0 + s) + 3 * (d % 7));
            // An empty value makes a gap in the series, which is not the same as a zero. The
            // 17-day shift for each series puts the gaps on different days: the first ones fall on
            // days 0, 36, 19 and 2.
            if ((d + s * 17) % 53 == 0)
                value.reset();
            series.points.append({start.addDays(d), value});
        }
        input.series.append(series);
    }
    for (int d = 0; d < 365; ++d)
        input.compare.append({start.addDays(d), 300 + 50 * std::cos(d / 20.0)});
    // Markers sit 30 days apart from day 4 to day 334, so all twelve stay inside the 365 days.
    for (int m = 0; m < 12; ++m)
        input.markers.append({start.addDays(m * 30 + 4), QStringLiteral("2.%1").arg(m)});
    input.height = 240;
    return input;
}

void drawFrame(benchmark::State &state, GrowthChartStyle style)
{
    // Input, image and metrics are made once before the loop, which leaves the fill, the layout
    // and the painting as the timed work.
    const GrowthChartInput input = yearOfDays(style);
    const QSizeF size(960, input.height);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    const chart::FontTextMetrics metrics;
    // Day 200 is a gap in none of the four series, so the hovered day has a value for each of
    // them.
    const QDateTime hover = input.series.first().points.at(200).date;
    for (auto _ : state) {
        image.fill(RDColor::card.color());
        QPainter painter(&image);
        const growthchart::Scene scene = growthchart::layout(input, size, hover, metrics);
        growthchart::paint(painter, scene);
        // Painting has to be finished before the pixels are handed over on the next line.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_GrowthChartBars(benchmark::State &state)
{
    drawFrame(state, GrowthChartStyle::bars);
}

void BM_GrowthChartLines(benchmark::State &state)
{
    drawFrame(state, GrowthChartStyle::line);
}

BENCHMARK(BM_GrowthChartBars)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GrowthChartLines)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Nothing is left to register here: the BENCHMARK macros above did it during static
    // initialisation.
    return pagebench::run(argc, argv, [] {});
}
