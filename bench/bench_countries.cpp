// The Countries page for the demo's heaviest app: decoding the "countries"
// answer against the bare parse of the same bytes, the values the page draws (tracked rows, summary,
// headline, tiles, insights, the grid's columns, sorted rows and best ranks), and the page laid out and
// painted with its grid.
#include "PageBench.h"
#include "pages/CountriesFixture.h"
#include "pages/keywords/CountriesBody.h"
#include "pages/keywords/CountryGrid.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::keywords;
using namespace Qt::StringLiterals;

namespace {

// The development service's countries of the demo's heaviest app: every storefront it checks, with the
// ranks of every search it tracks.
QByteArray countriesBenchBytes()
{
    return pagebench::appSample(QStringLiteral("countries"), QString());
}

QList<TrackedApp> countriesBenchApps()
{
    return { test::countriesApp(u"a"_s) };
}

// What one drawing of the page computes.
struct CountriesValues
{
    CountriesByApp all;
    QList<StatRow> rows;
    CountriesHeadlineTexts headline;
    std::vector<CountryTileSpec> tiles;
    std::vector<CountryInsight> insights;
    QStringList columns;
    QList<GridRow> sorted;
    QList<std::optional<std::int64_t>> best;
};

CountriesValues countriesValues(const CountriesPayload &payload)
{
    CountriesValues values;
    const QList<TrackedApp> apps = countriesBenchApps();
    values.all.insert(apps.first().id, payload);
    const QList<TrackedApp> shown = filteredApps(apps, std::nullopt);
    values.rows = trackedRows(shown, values.all);
    values.headline = countriesHeadline(apps, values.all);
    values.tiles = countryTiles(apps, values.all, values.rows);
    values.insights = countryInsights(shown, values.all, values.rows);
    values.columns = gridCountries(shown, values.all);
    values.sorted = sortedGridRows(shown, values.all, gridSortColumn(std::nullopt, shown, values.all, values.columns));
    for (const GridRow &row : values.sorted)
        values.best.append(gridBestRank(row.row, values.columns));
    return values;
}

std::unique_ptr<QWidget> countriesWidget(const CountriesValues &values)
{
    auto body = std::make_unique<CountriesBody>(nullptr);
    // As on the page: the apps are known first, the payloads arrive later.
    body->setApps(countriesBenchApps());
    QCoreApplication::sendPostedEvents();
    body->setPayloads(values.all);
    QCoreApplication::sendPostedEvents();
    return body;
}

void registerCountries()
{
    pagebench::registerPage("Countries", countriesBenchBytes(), pagebench::decoded<CountriesPayload>, countriesValues, countriesWidget);

    // A refresh hands the laid-out page its payloads again: an equal one draws nothing; one changed search
    // redraws the blocks above the grid and feeds the kept grid.
    const auto refresh = [](benchmark::State &state, bool changed) {
        const std::optional<CountriesPayload> payload = pagebench::decoded<CountriesPayload>(countriesBenchBytes());
        const CountriesValues values = countriesValues(*payload);
        std::unique_ptr<QWidget> body = countriesWidget(values);
        pagebench::layOutWhole(*body, pagebench::kPageArea.width(), pagebench::kPageArea.height());
        CountriesByApp other = values.all;
        KeywordCountryRow &row = other.begin()->grid.first();
        row.keywordId += u"-moved"_s;
        bool flip = false;
        for (auto _ : state) {
            flip = !flip;
            static_cast<CountriesBody &>(*body).setPayloads(changed && flip ? other : values.all);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    benchmark::RegisterBenchmark("Countries/refresh_equal", refresh, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Countries/refresh_changed", refresh, true)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerCountries);
}
