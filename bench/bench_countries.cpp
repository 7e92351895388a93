// The Countries page for one app tracking 20 countries with 300 searches: decoding the "countries"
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

constexpr int kCountriesBenchSearches = 300;
constexpr int kCountriesBenchCountries = 20;

QString countriesBenchCode(int c)
{
    static const char *const codes[kCountriesBenchCountries] = { "us", "gb", "de", "fr", "ca", "au", "jp", "br", "mx", "it",
                                                                 "es", "nl", "se", "no", "dk", "fi", "kr", "in", "sg", "nz" };
    return QLatin1String(codes[c]);
}

// Ranks spread over 1 to 150; every 11th search is checked without a rank somewhere, every 17th
// was not checked in some countries.
QByteArray countriesBenchBytes()
{
    QJsonArray tracked;
    for (int c = 0; c < kCountriesBenchCountries; ++c)
        tracked.append(test::countryStatJson(countriesBenchCode(c), c == 0 ? u"home"_s : u"tracked"_s, kCountriesBenchSearches, 200 - c * 3,
                                             40 - c, 12 - c / 2, 18 + c));
    QJsonArray grid;
    for (int k = 0; k < kCountriesBenchSearches; ++k) {
        QJsonObject ranks;
        for (int c = 0; c < kCountriesBenchCountries; ++c) {
            if (k % 17 == 0 && c % 3 == 1)
                continue;
            if (k % 11 == 0 && c % 4 == 2)
                ranks.insert(countriesBenchCode(c), QJsonValue::Null);
            else
                ranks.insert(countriesBenchCode(c), 1 + (k * 7 + c * 13) % 150);
        }
        grid.append(QJsonObject { { u"keywordId"_s, QStringLiteral("k%1").arg(k) },
                                  { u"term"_s, QString(QStringLiteral("search term %1").arg(k % 120) + (k >= 120 ? QStringLiteral(" app") : QString())) },
                                  { u"ranks"_s, ranks } });
    }
    QJsonObject json = test::countriesJson();
    json.insert(u"tracked"_s, tracked);
    json.insert(u"grid"_s, grid);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<CountriesPayload> decodedCountries(const QByteArray &bytes)
{
    auto decoded = decodeJson<CountriesPayload>(bytes);
    return decoded ? std::optional<CountriesPayload>(std::move(*decoded)) : std::nullopt;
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
    pagebench::registerPage("Countries", countriesBenchBytes(), decodedCountries, countriesValues, countriesWidget, QSize(1180, 1800));

    // A refresh hands the laid-out page its payloads again: an equal one draws nothing; one changed search
    // redraws the blocks above the grid and feeds the kept grid.
    const auto refresh = [](benchmark::State &state, bool changed) {
        const std::optional<CountriesPayload> payload = decodedCountries(countriesBenchBytes());
        const CountriesValues values = countriesValues(*payload);
        std::unique_ptr<QWidget> body = countriesWidget(values);
        pagebench::layOutWhole(*body, 1180, 1800);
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
    benchmark::RegisterBenchmark("Countries/refresh_one_changed", refresh, true)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerCountries);
}
