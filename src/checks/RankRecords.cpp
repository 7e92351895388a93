#include "checks/RankRecords.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmora {

PlannedSearch PlannedSearch::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["term"].required<QString>(), in["country"].required<QString>(), in["store_front"].required<qint64>() };
}

RanksPlan RanksPlan::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["date"].required<QString>(), in["pace_ms"].required<qint64>(), in["searches"].required<QList<PlannedSearch>>(),
             in["remaining"].required<qint64>() };
}

RanksResponse RanksResponse::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["saved"].required<qint64>(), in["ranks"].required<qint64>() };
}

QByteArray encodeRanksBody(const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped)
{
    QJsonArray resultArray;
    for (const SearchResultUpload &result : results) {
        QJsonArray ids;
        for (const qint64 id : result.orderedIds)
            ids.append(id);
        resultArray.append(QJsonObject {
            { QStringLiteral("term"), result.term },
            { QStringLiteral("country"), result.country },
            { QStringLiteral("ordered_ids"), ids },
        });
    }
    QJsonArray skippedArray;
    for (const SkippedSearch &skip : skipped) {
        skippedArray.append(QJsonObject {
            { QStringLiteral("term"), skip.term },
            { QStringLiteral("country"), skip.country },
            { QStringLiteral("reason"), skip.reason },
        });
    }
    return encodeJson(QJsonObject {
        { QStringLiteral("date"), date },
        { QStringLiteral("results"), resultArray },
        { QStringLiteral("skipped"), skippedArray },
    });
}

} // namespace velmora
