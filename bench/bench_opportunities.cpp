// The Opportunities page: decoding an answer of 300 scored searches against the bare parse of the same
// bytes, then for three such apps the groups, headline, tiles and insight cards, and the body widget.
#include "PageBench.h"
#include "pages/OpportunitiesFixture.h"
#include "pages/opportunities/OpportunitiesBody.h"
#include "pages/opportunities/OpportunitiesTexts.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::opportunities;

namespace {

QByteArray opportunitiesBytes()
{
    static const QStringList verdicts{QStringLiteral("opportunity"), QStringLiteral("hold"), QStringLiteral("incumbents"),
                                      QStringLiteral("crowded"), QStringLiteral("no_demand"), QStringLiteral("pending"),
                                      QStringLiteral("other_language")};
    QJsonArray rows;
    for (int i = 0; i < 300; ++i) {
        QJsonObject row = test::oppRowJson(QStringLiteral("k%1").arg(i), QStringLiteral("search %1").arg(i),
                                           verdicts.at(i % verdicts.size()), (i * 37 % 100) / 100.0);
        row.insert(QStringLiteral("rank"), 1 + i * 13 % 120);
        rows.append(row);
    }
    QJsonArray moves;
    for (int i = 0; i < 40; ++i)
        moves.append(test::oppMoveJson(i % 2 ? QStringLiteral("overtook") : QStringLiteral("renamed"),
                                       QStringLiteral("2026-03-%1").arg(1 + i % 14, 2, 10, QLatin1Char('0')), i % 9, i % 3 != 0));
    return QJsonDocument(test::oppPayloadJson(rows, moves)).toJson(QJsonDocument::Compact);
}

std::optional<OpportunitiesPayload> oppDecoded(const QByteArray &bytes)
{
    auto decoded = decodeJson<OpportunitiesPayload>(bytes);
    return decoded ? std::optional<OpportunitiesPayload>(std::move(*decoded)) : std::nullopt;
}

struct OppBenchModel
{
    QList<TrackedApp> apps;
    QHash<QString, OpportunitiesPayload> all;
    OppGroupedItems grouped;
    QList<OppTile> tiles;
    QList<OppInsight> insights;
};

OppBenchModel oppModel(const OpportunitiesPayload &payload)
{
    OppBenchModel model;
    QList<RivalMove> moves;
    QList<OpportunitiesPayload> payloads;
    for (int i = 0; i < 3; ++i) {
        TrackedApp app;
        app.id = QStringLiteral("app-%1").arg(i);
        app.name = QStringLiteral("App %1").arg(i);
        model.apps.append(app);
        model.all.insert(app.id, payload);
        moves += payload.moves;
        payloads.append(payload);
    }
    model.grouped = groupOppItems(makeOppItems(model.apps, model.all));
    model.tiles = oppTiles(model.grouped);
    model.insights = oppInsights(model.grouped, moves, true);
    benchmark::DoNotOptimize(oppHeadline(model.grouped, 3, payloads));
    benchmark::DoNotOptimize(oppHelpText(payloads));
    return model;
}

void registerOpportunities()
{
    pagebench::registerPage("Opportunities", opportunitiesBytes(), oppDecoded, oppModel,
                            [](const OppBenchModel &model) {
                                auto body = std::make_unique<OpportunitiesBody>(OppIntents{});
                                body->setInput(model.apps, model.all, OppViewState{});
                                return body;
                            },
                            QSize(1180, 2400));

    // A refresh hands the laid-out body its payloads again: an equal one draws nothing, one changed search
    // remakes that row alone.
    const auto refresh = [](benchmark::State &state, bool changed) {
        const std::optional<OpportunitiesPayload> payload = oppDecoded(opportunitiesBytes());
        const OppBenchModel model = oppModel(*payload);
        OpportunitiesBody body({});
        body.setInput(model.apps, model.all, OppViewState{});
        pagebench::layOutWhole(body, 1180, 2400);
        QHash<QString, OpportunitiesPayload> other = model.all;
        OpportunityRow &row = other[model.apps.first().id].rows.first();
        row.rank = row.rank.value_or(0) + 1;
        bool flip = false;
        for (auto _ : state) {
            flip = !flip;
            body.setInput(model.apps, changed && flip ? other : model.all, OppViewState{});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    benchmark::RegisterBenchmark("Opportunities/refresh_equal", refresh, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Opportunities/refresh_one_changed", refresh, true)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerOpportunities);
}
