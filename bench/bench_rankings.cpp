// The All apps Rankings page of five apps, 300 searches over 90 days in all: decoding each app's
// answer against the bare parse of the same bytes, then what the page works out from the five
// payloads (merge, labels, metas, the row order and the grid's column marks), and the grid widget
// laid out and painted.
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

constexpr int kApps = 5;
constexpr int kSearchesPerApp = 60;
constexpr int kDays = 90;

QByteArray appPayload(int app)
{
    const QDate last(2026, 6, 14);
    QJsonArray dates;
    for (int d = kDays - 1; d >= 0; --d)
        dates.append(last.addDays(-d).toString(Qt::ISODate));
    QJsonArray rows;
    QJsonObject ranks;
    QJsonObject scores;
    for (int s = 0; s < kSearchesPerApp; ++s) {
        QJsonObject byDate;
        for (int d = 0; d < kDays; ++d) {
            const int rank = 1 + (s * 7 + d * (s % 5) + app * 3) % 140;
            byDate.insert(dates.at(d).toString(), rank > 120 ? QJsonValue(QJsonValue::Null) : QJsonValue(rank));
        }
        const QString id = QStringLiteral("a%1-k%2").arg(app).arg(s);
        const QString term = QStringLiteral("search term %1").arg(s);
        rows.append(QJsonObject { { QStringLiteral("keywordId"), id }, { QStringLiteral("term"), term },
                                  { QStringLiteral("starred"), s % 9 == 0 }, { QStringLiteral("ranksByDate"), byDate } });
        ranks.insert(id, QJsonObject { { QStringLiteral("before"), 1 + (s * 11) % 90 }, { QStringLiteral("after"), 1 + (s * 7) % 90 } });
        scores.insert(term, QJsonObject { { QStringLiteral("demand"), 1 + s % 5 }, { QStringLiteral("difficulty"), QStringLiteral("Medium") } });
    }
    const QJsonObject week { { QStringLiteral("key"), QStringLiteral("week") }, { QStringLiteral("label"), QStringLiteral("A week ago") },
                             { QStringLiteral("kind"), QStringLiteral("time") }, { QStringLiteral("date"), last.addDays(-7).toString(Qt::ISODate) } };
    const QJsonObject compare { { QStringLiteral("latest"), last.toString(Qt::ISODate) },
                                { QStringLiteral("now"), QJsonObject { { QStringLiteral("from"), last.toString(Qt::ISODate) }, { QStringLiteral("to"), last.toString(Qt::ISODate) } } },
                                { QStringLiteral("against"), week },
                                { QStringLiteral("options"), QJsonArray { week } },
                                { QStringLiteral("moves"), QJsonObject { { QStringLiteral("compared"), kSearchesPerApp }, { QStringLiteral("climbed"), 0 },
                                                                         { QStringLiteral("slipped"), 0 }, { QStringLiteral("allClimbing"), QJsonArray() },
                                                                         { QStringLiteral("allSlipping"), QJsonArray() } } },
                                { QStringLiteral("ranks"), ranks },
                                { QStringLiteral("counts"), QJsonObject { { QStringLiteral("now"), 10 }, { QStringLiteral("top3"), 3 }, { QStringLiteral("top50"), 30 } } } };
    const QJsonObject payload { { QStringLiteral("dates"), dates }, { QStringLiteral("rows"), rows },
                                { QStringLiteral("compare"), compare }, { QStringLiteral("scores"), scores } };
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// The five answers as one JSON array; the page case reads it with the decoder each app's loader uses.
QByteArray fiveAppsBytes()
{
    QByteArray joined = "[";
    for (int app = 0; app < kApps; ++app)
        joined += (app ? "," : "") + appPayload(app);
    return joined + "]";
}

QList<AppRankings> decodeFive(const QByteArray &bytes)
{
    auto decoded = decodeJson<QList<RankingsData>>(bytes);
    if (!decoded)
        return {};
    QList<AppRankings> apps;
    apps.reserve(decoded->size());
    for (qsizetype app = 0; app < decoded->size(); ++app)
        apps.append({ QStringLiteral("app-%1").arg(app), std::move((*decoded)[app]) });
    return apps;
}

// What the page computes on every new answer and on every sort change.
struct RankingsPageModel
{
    RankingsData shown;
    RankingsMeta meta;
    PivotInput grid;
};

RankingsPageModel pageModel(const QList<AppRankings> &apps)
{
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
    benchmark::RegisterBenchmark("Rankings/refresh with an equal payload", [bytes](benchmark::State &state) {
        const RankingsContent::Input input = contentInput(pageModel(decodeFive(bytes)));
        RankingsContent content(input, {});
        pagebench::layOutWhole(content, 1200, 900);
        for (auto _ : state) {
            RankingsContent::Input again = input;
            content.setInput(again);
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rankings/refresh with one changed card", [bytes](benchmark::State &state) {
        const RankingsContent::Input a = contentInput(pageModel(decodeFive(bytes)));
        RankingsContent::Input b = a;
        RankingsData::Row &moved = b.data.rows.first();
        moved.currentRank = moved.currentRank.value_or(50) + 1;
        RankingsContent content(a, {});
        pagebench::layOutWhole(content, 1200, 900);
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
        const QByteArray bytes = fiveAppsBytes();
        // Each app's answer alone, as the loader decodes it, against its bare parse.
        pagebench::registerDecodeCase("Rankings/decode one app", appPayload(0), [](const QByteArray &one) {
            return decodeJson<RankingsData>(one).hasValue();
        });
        pagebench::registerPage(
            "Rankings", bytes,
            [](const QByteArray &b) -> std::optional<QList<AppRankings>> {
                QList<AppRankings> apps = decodeFive(b);
                return apps.isEmpty() ? std::nullopt : std::optional<QList<AppRankings>>(apps);
            },
            pageModel,
            [](const RankingsPageModel &model) { return std::make_unique<PivotGrid>(model.grid, RowActions {}); },
            QSize(1200, 900));
        registerRefreshCases(bytes);
    });
}
