// The Top 10 page for one app with 15 release columns over 400 searches: decoding the "releases"
// answer against the bare parse of the same bytes, the summary's values with the release grid's tables
// and its layout, and the page laid out and painted with its grid.
#include "PageBench.h"
#include "design/Fonts.h"
#include "pages/Top10Fixture.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Page.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::top10;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTop10BenchColumns = 15;
constexpr int kTop10BenchSearches = 400;

// Each column puts about twenty searches in its top 10; every 13th search is unranked in a column.
std::optional<qint64> top10BenchRank(int column, int search)
{
    if ((search + column) % 13 == 0)
        return std::nullopt;
    return 1 + (search * 37 + column * 11) % 200;
}

QByteArray top10BenchBytes()
{
    QJsonArray columns;
    const QDate first(2025, 1, 6);
    for (int j = 0; j < kTop10BenchColumns; ++j) {
        QJsonObject ranks;
        for (int k = 0; k < kTop10BenchSearches; ++k) {
            const std::optional<qint64> rank = top10BenchRank(j, k);
            ranks.insert(QStringLiteral("k%1").arg(k), rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null));
        }
        columns.append(test::releaseColumnJson(QStringLiteral("2.%1").arg(j), first.addDays(j * 21).toString(Qt::ISODate), ranks, j == 0,
                                               j == kTop10BenchColumns - 1));
    }
    QJsonArray keywords;
    for (int k = 0; k < kTop10BenchSearches; ++k)
        keywords.append(QJsonObject { { u"id"_s, QStringLiteral("k%1").arg(k) }, { u"term"_s, QStringLiteral("search term %1").arg(k) } });
    QJsonObject json = test::releasesJson();
    json.insert(u"releaseColumns"_s, columns);
    json.insert(u"keywords"_s, keywords);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<Top10Payload> decodedTop10(const QByteArray &bytes)
{
    auto decoded = decodeJson<Top10Payload>(bytes);
    return decoded ? std::optional<Top10Payload>(std::move(*decoded)) : std::nullopt;
}

// The comparison against the first column's ranks.
rankings::RankCompareData top10BenchCompare()
{
    rankings::RankCompareData data;
    data.latest = u"2025-10-20"_s;
    QMap<QString, rankings::RankCompareData::Pair> ranks;
    for (int k = 0; k < kTop10BenchSearches; ++k)
        ranks.insert(QStringLiteral("k%1").arg(k), test::rankPair(top10BenchRank(0, k), top10BenchRank(kTop10BenchColumns - 1, k)));
    data.ranks = ranks;
    return data;
}

// What one drawing of the page computes: the summary's values and the grid's tables and layout.
struct Top10Values
{
    Top10Inputs inputs;
    Top10Headline headline;
    std::vector<Top10Tile> tiles;
    std::optional<Top10Insight> since;
    std::optional<Top10Insight> closest;
    Top10Insight moves;
    ReleaseBars bars;
    Top10GridLayout grid;
};

Top10Values top10Values(const Top10Payload &payload)
{
    Top10Values values;
    values.inputs.apps = { test::top10App(u"a"_s) };
    values.inputs.releases.insert(u"a"_s, payload);
    values.inputs.compare.insert(u"a"_s, top10BenchCompare());
    const Top10Summary summary(values.inputs);
    values.headline = summary.headline();
    values.tiles = summary.tiles();
    values.since = summary.sinceInsight();
    values.closest = summary.closestInsight();
    values.moves = summary.movesInsight();
    values.bars = summary.releaseBars();
    const Top10GridModel model(payload.releaseColumns, payload.keywords);
    const QFontMetricsF metrics(uiFont(11)); // the chip font
    values.grid = layoutTop10Grid(model, std::nullopt, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    return values;
}

Top10PageInput top10Input(const Top10Inputs &inputs)
{
    Top10PageInput input;
    input.apps = inputs.apps;
    input.releases = inputs.releases;
    input.compare = inputs.compare;
    input.hasData = true;
    return input;
}

std::unique_ptr<QWidget> top10Widget(const Top10Values &values)
{
    auto page = std::make_unique<Top10Page>();
    // As on the page: the apps are known first, the data arrives later.
    Top10PageInput input = top10Input(values.inputs);
    input.hasData = false;
    page->setInput(input);
    page->setInput(top10Input(values.inputs));
    return page;
}

void registerTop10()
{
    pagebench::registerPage("Top10", top10BenchBytes(), decodedTop10, top10Values, top10Widget, QSize(1180, 2000));
    // Fed again: the same payload, or in turn one with a search renamed (the blocks it reaches are drawn
    // again, the grid is fed in place).
    const auto inputs = std::make_shared<std::optional<std::pair<Top10PageInput, Top10PageInput>>>();
    const auto inputsOnce = [inputs]() -> const std::pair<Top10PageInput, Top10PageInput> & {
        if (!*inputs) {
            const Top10PageInput a = top10Input(top10Values(decodedTop10(top10BenchBytes()).value()).inputs);
            Top10PageInput b = a;
            b.releases[u"a"_s].keywords[0].term = u"renamed search"_s;
            *inputs = std::pair{a, b};
        }
        return **inputs;
    };
    pagebench::registerRefreshCases(
        "Top10",
        [inputsOnce] {
            auto page = std::make_unique<Top10Page>();
            page->setInput(inputsOnce().first);
            return std::unique_ptr<QWidget>(std::move(page));
        },
        [inputsOnce](QWidget &page, bool changed) { static_cast<Top10Page &>(page).setInput(changed ? inputsOnce().second : inputsOnce().first); },
        QSize(1180, 2000));
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerTop10);
}
