#include "checks/SuggestionRecords.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmora {

PlannedPrefix PlannedPrefix::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["prefix"].required<QString>(), in["country"].required<QString>(), in["store_front"].required<qint64>() };
}

SuggestionsPlan SuggestionsPlan::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["date"].required<QString>(), in["pace_ms"].required<qint64>(), in["prefixes"].required<QList<PlannedPrefix>>(),
             in["remaining"].required<qint64>() };
}

SuggestionsResponse SuggestionsResponse::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["saved"].required<qint64>() };
}

QByteArray encodeSuggestionsBody(const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped)
{
    QJsonArray resultArray;
    for (const SuggestionUpload &result : results) {
        resultArray.append(QJsonObject {
            { QStringLiteral("prefix"), result.prefix },
            { QStringLiteral("country"), result.country },
            { QStringLiteral("terms"), QJsonArray::fromStringList(result.terms) },
        });
    }
    QJsonArray skippedArray;
    for (const SkippedPrefix &skip : skipped) {
        skippedArray.append(QJsonObject {
            { QStringLiteral("prefix"), skip.prefix },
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
