/*
 * Reads the service's answer to a rank upload, leaving both counts at 0 when expectObject refuses
 * it, and encodes the upload's body.
 */
#include "checks/RankRecords.h"

namespace velmora {

RanksResponse RanksResponse::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["saved"].required<qint64>(), in["ranks"].required<qint64>() };
}

QByteArray encodeRanksBody(const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped)
{
    return encodeQueryBody<RankWire>(date, results, skipped);
}

} // namespace velmora
