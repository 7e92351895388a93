// The All apps Rankings page of the demo account, every own app's searches over a month a day at a
// time: decoding the heaviest app's answer against the bare parse of the same bytes, then what the page
// works out from the payloads (merge, labels, metas, the row order and the grid's column marks), the
// page's content laid out and painted, and fed again.
#include "PageBench.h"
#include "pages/rankings/PivotGrid.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsMerge.h"
#include "pages/rankings/RankingsTrend.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace velmora;
using namespace velmora::rankings;

namespace {

const QString kQuery = QStringLiteral("window=30d&against=week");

// The development service's rankings of the demo's heaviest app over the month, a column a day.
QByteArray heaviestBytes()
{
    return pagebench::appSample(QStringLiteral("rankings"), kQuery);
}

// Every own app's rankings: the heaviest app's decoded on the pool, the others' as they came.
QList<AppRankings> allApps(const RankingsData &heaviest)
{
    static const QList<RankingsData> others = pagebench::otherAppPayloads(QStringLiteral("rankings"), kQuery, pagebench::decoded<RankingsData>);
    QList<AppRankings> apps { { QStringLiteral("app-0"), heaviest } };
    for (qsizetype app = 0; app < others.size(); ++app)
        apps.append({ QStringLiteral("app-%1").arg(app + 1), others.at(app) });
    return apps;
}

// What the page computes on every new answer and on every sort change.
struct RankingsPageModel
{
    RankingsData shown;
    RankingsMeta meta;
    PivotInput grid;
};

RankingsPageModel pageModel(const RankingsData &heaviest)
{
    const QList<AppRankings> apps = allApps(heaviest);
    RankingsPageModel model;
    const RankingsData merged = *mergeRankingsData(apps);
    model.shown = trendRows(merged);
    model.meta = allAppsRankingsMeta(apps, merged, RankGroup::Day);
    model.grid.rows = shownRows(model.shown, SortKey::rank, false, false);
    model.grid.dates = model.shown.dates;
    model.grid.changeSince = changePhrase(model.shown, RankGroup::Day);
    model.grid.missed = missedDays(model.shown);
    model.grid.beforeTracking = daysBeforeTracking(model.shown);
    model.grid.marks = compareMarks(model.shown, RankGroup::Day);
    for (const AppRankings &app : apps)
        model.grid.icons.insert(app.first, std::nullopt);
    model.grid.now = QDateTime(QDate(2026, 6, 15), QTime(9, 0), QTimeZone::utc());
    model.grid.zone = QTimeZone::utc();
    return model;
}

RankingsContent::Input contentInput(const RankingsPageModel &model)
{
    RankingsContent::Input input;
    input.data = model.shown;
    input.group = RankGroup::Day;
    input.icons = model.grid.icons;
    input.now = model.grid.now;
    input.zone = model.grid.zone;
    return input;
}

// The table fed again, as a refresh feeds it: the same payload (nothing to do), or one whose first
// search moved a place (the grid draws the new rows; no widget is made).
void registerRefreshCases(const QByteArray &bytes)
{
    benchmark::RegisterBenchmark("Rankings/refresh_equal", [bytes](benchmark::State &state) {
        const RankingsContent::Input input = contentInput(pageModel(pagebench::decoded<RankingsData>(bytes).value()));
        RankingsContent content(input, {});
        pagebench::layOutWhole(content, pagebench::kPageArea.width(), pagebench::kPageArea.height());
        for (auto _ : state) {
            RankingsContent::Input again = input;
            content.setInput(again);
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rankings/refresh_changed", [bytes](benchmark::State &state) {
        const RankingsContent::Input a = contentInput(pageModel(pagebench::decoded<RankingsData>(bytes).value()));
        RankingsContent::Input b = a;
        RankingsData::Row &moved = b.data.rows.first();
        moved.currentRank = moved.currentRank.value_or(50) + 1;
        RankingsContent content(a, {});
        pagebench::layOutWhole(content, pagebench::kPageArea.width(), pagebench::kPageArea.height());
        bool flip = false;
        for (auto _ : state) {
            content.setInput(flip ? a : b);
            QCoreApplication::sendPostedEvents();
            flip = !flip;
        }
    })->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        const QByteArray bytes = heaviestBytes();
        pagebench::registerPage(
            "Rankings", bytes, pagebench::decoded<RankingsData>, pageModel,
            [](const RankingsPageModel &model) { return std::make_unique<RankingsContent>(contentInput(model), RankingsContent::Hooks {}); });
        registerRefreshCases(bytes);
    });
}
