// The Opportunities page of all the demo's apps: decoding the heaviest app's scored searches against the
// bare parse of the same bytes, then for every app the groups, headline, tiles and insight cards, the
// body widget, and the body fed again.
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

// The development service's scored searches of the demo's heaviest app.
QByteArray opportunitiesBytes()
{
    return pagebench::appSample(QStringLiteral("opportunities"), QString());
}

struct OppBenchModel
{
    QList<TrackedApp> apps;
    QHash<QString, OpportunitiesPayload> all;
    OppGroupedItems grouped;
    QList<OppTile> tiles;
    QList<OppInsight> insights;
};

// The page of all apps: the heaviest app's payload decoded on the pool, the others' as they came.
OppBenchModel oppModel(const OpportunitiesPayload &payload)
{
    static const QList<OpportunitiesPayload> others
        = pagebench::otherAppPayloads(QStringLiteral("opportunities"), QString(), pagebench::decoded<OpportunitiesPayload>);
    OppBenchModel model;
    QList<RivalMove> moves;
    QList<OpportunitiesPayload> payloads { payload };
    payloads += others;
    for (qsizetype i = 0; i < payloads.size(); ++i) {
        TrackedApp app;
        app.id = QStringLiteral("app-%1").arg(i);
        app.name = QStringLiteral("App %1").arg(i);
        model.apps.append(app);
        model.all.insert(app.id, payloads.at(i));
        moves += payloads.at(i).moves;
    }
    model.grouped = groupOppItems(makeOppItems(model.apps, model.all));
    model.tiles = oppTiles(model.grouped);
    model.insights = oppInsights(model.grouped, moves, true);
    benchmark::DoNotOptimize(oppHeadline(model.grouped, int(payloads.size()), payloads));
    benchmark::DoNotOptimize(oppHelpText(payloads));
    return model;
}

void registerOpportunities()
{
    pagebench::registerPage("Opportunities", opportunitiesBytes(), pagebench::decoded<OpportunitiesPayload>, oppModel,
                            [](const OppBenchModel &model) {
                                auto body = std::make_unique<OpportunitiesBody>(OppIntents{});
                                body->setInput({ model.apps, model.all, OppViewState{} });
                                return body;
                            });

    // A refresh hands the laid-out body its payloads again: an equal one draws nothing, one changed search
    // updates that row's rank cell in place (and the headline, tiles and insights it reaches).
    const auto refresh = [](benchmark::State &state, bool changed) {
        const std::optional<OpportunitiesPayload> payload = pagebench::decoded<OpportunitiesPayload>(opportunitiesBytes());
        const OppBenchModel model = oppModel(*payload);
        OpportunitiesBody body({});
        body.setInput({ model.apps, model.all, OppViewState{} });
        pagebench::layOutWhole(body, pagebench::kPageArea.width(), pagebench::kPageArea.height());
        QHash<QString, OpportunitiesPayload> other = model.all;
        OpportunityRow &row = other[model.apps.first().id].rows.first();
        row.rank = row.rank.value_or(0) + 1;
        bool flip = false;
        for (auto _ : state) {
            flip = !flip;
            body.setInput({ model.apps, changed && flip ? other : model.all, OppViewState{} });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    benchmark::RegisterBenchmark("Opportunities/refresh_equal", refresh, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Opportunities/refresh_changed", refresh, true)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerOpportunities);
}
