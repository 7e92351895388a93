#pragma once

#include "checks/PlannedQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// What the service sends for a rank check and what goes back: search terms, and the app ids each found.
struct RankWire
{
    static constexpr const char *queryKey = "term";
    static constexpr const char *listKey = "searches";
    static constexpr const char *foundKey = "ordered_ids";
    using Found = QList<qint64>;
};

using PlannedSearch = PlannedQuery<RankWire>;
using RanksPlan = QueryPlan<RankWire>;
using SearchResultUpload = QueryResult<RankWire>;
using SkippedSearch = SkippedQuery<RankWire>;

struct RanksResponse
{
    qint64 saved = 0;
    qint64 ranks = 0;

    static RanksResponse fromJson(const JsonReader &in);
};

QByteArray encodeRanksBody(const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped);

} // namespace velmora
