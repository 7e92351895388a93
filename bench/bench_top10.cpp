// The Top 10 page for the demo's heaviest app, its release columns over every search it tracks: decoding
// the "releases" answer against the bare parse of the same bytes, the summary's values with the release
// grid's tables and its layout, the page laid out and painted with its grid, and fed again.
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

// The development service's release columns of the demo's heaviest app: its last releases with the
// ranks of every search it tracks.
QByteArray top10BenchBytes()
{
    return pagebench::appSample(QStringLiteral("releases"), QString());
}

// The comparison of the oldest column's ranks against the newest's.
ranks::RankCompareData top10BenchCompare(const Top10Payload &payload)
{
    ranks::RankCompareData data;
    data.latest = u"2026-06-15"_s;
    QMap<QString, ranks::RankCompareData::Pair> ranks;
    if (!payload.releaseColumns.empty()) {
        const auto &first = payload.releaseColumns.front().ranks;
        const auto &last = payload.releaseColumns.back().ranks;
        for (const auto &keyword : payload.keywords)
            ranks.insert(keyword.id, test::rankPair(first.value(keyword.id), last.value(keyword.id)));
    }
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
    values.inputs.compare.insert(u"a"_s, top10BenchCompare(payload));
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
    pagebench::registerPage("Top10", top10BenchBytes(), pagebench::decoded<Top10Payload>, top10Values, top10Widget);
    // Fed again: the same payload, or in turn one with a search renamed (the blocks it reaches and the
    // grid take it in place).
    const auto inputs = pagebench::equalAndChanged<Top10PageInput>(
        [] { return top10Input(top10Values(pagebench::decoded<Top10Payload>(top10BenchBytes()).value()).inputs); },
        [](Top10PageInput &input) {
            Top10Payload &payload = input.releases[u"a"_s];
            if (!payload.keywords.isEmpty())
                payload.keywords[0].term = u"renamed search"_s;
        });
    pagebench::registerRefreshCases(
        "Top10",
        [inputs] {
            auto page = std::make_unique<Top10Page>();
            page->setInput(inputs(false));
            return std::unique_ptr<QWidget>(std::move(page));
        },
        [inputs](QWidget &page, bool changed) { static_cast<Top10Page &>(page).setInput(inputs(changed)); });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerTop10);
}
