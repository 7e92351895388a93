// The keyword deep dive: decoding the development service's 90-day "keyword" answer against the bare
// parse of the same bytes, the values the sheet draws from it (facts, chart input and geometry with two
// compared apps, the day tops, the insight cards), and the whole content laid out and painted.
#include "PageBench.h"
#include "pages/keywords/DeepDiveChart.h"
#include "pages/keywords/DeepDiveContent.h"
#include "pages/keywords/DeepDiveInsights.h"
#include "pages/keywords/TopTenByDay.h"

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::keywords;

namespace {

std::optional<DeepDive> decodedDive(const QByteArray &bytes)
{
    auto decoded = decodeJson<DeepDive>(bytes);
    return decoded ? std::optional<DeepDive>(std::move(*decoded)) : std::nullopt;
}

// What one drawing of the content computes.
struct DeepDiveValues
{
    std::optional<DeepDive::Facts> facts;
    rankchart::Scene chart;
    toptenbyday::Layout tops;
    std::optional<AboveYou> above;
    std::optional<WhatMovedIt> moved;
};

QList<qint64> benchCompared(const DeepDive &dive)
{
    QList<qint64> compared;
    for (const auto &[id, app] : dive.catalog.asKeyValueRange()) {
        if (app.appStoreId != dive.app.appStoreId && compared.size() < 2)
            compared.append(app.appStoreId);
    }
    return compared;
}

void registerKeywords()
{
    const QByteArray bytes = pagebench::appSample(QStringLiteral("keyword"), QStringLiteral("keyword=k1&window=90d"));
    const QDate today = QDate::currentDate();
    pagebench::registerPage(
        "Keyword", bytes, decodedDive,
        [today](const DeepDive &dive) {
            const QList<qint64> compared = benchCompared(dive);
            DeepDiveValues values;
            values.facts = dive.facts();
            values.chart = rankchart::layout(deepDiveChartInput(dive, {}, compared), QSizeF(1020, rankchart::chartHeight), chart::FontTextMetrics());
            values.tops = toptenbyday::layout(dive, compared, today);
            values.above = deepDiveAboveYou(dive, today);
            values.moved = deepDiveWhatMovedIt(dive, {});
            return std::make_pair(dive, values);
        },
        [today](const std::pair<DeepDive, DeepDiveValues> &model) {
            auto content = std::make_unique<DeepDiveContent>(model.first, DeepDiveExtras {}, today);
            for (const qint64 id : benchCompared(model.first))
                content->toggleCompared(id);
            return content;
        });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerKeywords);
}
