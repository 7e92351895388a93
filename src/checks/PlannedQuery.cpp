/*
 * Builds the JSON upload body for a batch of checked queries: the header's template picks a
 * foundJson overload by the type of Wire::Found, wraps each value with queryEntry and passes both
 * arrays to the encodeQueryBody defined here.
 */
#include "checks/PlannedQuery.h"

namespace velmora {

QJsonArray foundJson(const QList<qint64> &ids)
{
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return array;
}

QJsonArray foundJson(const QStringList &terms)
{
    return QJsonArray::fromStringList(terms);
}

QJsonObject queryEntry(const char *queryKey, const QString &query, const QString &country, const char *valueKey, const QJsonValue &value)
{
    // The two key names must differ from each other and from "country", or one member would
    // replace another.
    return QJsonObject {
        { QLatin1String(queryKey), query },
        { QStringLiteral("country"), country },
        { QLatin1String(valueKey), value },
    };
}

QByteArray encodeQueryBody(const QString &date, const QJsonArray &results, const QJsonArray &skipped)
{
    return encodeJson(QJsonObject {
        { QStringLiteral("date"), date },
        { QStringLiteral("results"), results },
        { QStringLiteral("skipped"), skipped },
    });
}

} // namespace velmora
