#pragma once

#include "platform/Json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The rank and suggestion checks trade records of one shape with the service. They differ only in the
// names, which a `Wire` type gives:
//   queryKey  what a planned query is called ("term", "prefix"),
//   listKey   the plan's list of queries ("searches", "prefixes"),
//   foundKey  what a read found ("ordered_ids", "terms"), held as `Wire::Found`.
// Every member of a plan is required: a plan that lacks one fails to decode, and the run with it.

template<class Wire>
struct PlannedQuery
{
    QString query;
    QString country;
    qint64 storeFront = 0;

    static PlannedQuery fromJson(const JsonReader &in)
    {
        if (!in.expectObject())
            return {};
        return { in[Wire::queryKey].template required<QString>(), in["country"].template required<QString>(),
                 in["store_front"].template required<qint64>() };
    }
};

template<class Wire>
struct QueryPlan
{
    QString date;
    qint64 paceMs = 0;
    QList<PlannedQuery<Wire>> queries;
    qint64 remaining = 0;

    static QueryPlan fromJson(const JsonReader &in)
    {
        if (!in.expectObject())
            return {};
        return { in["date"].template required<QString>(), in["pace_ms"].template required<qint64>(),
                 in[Wire::listKey].template required<QList<PlannedQuery<Wire>>>(), in["remaining"].template required<qint64>() };
    }
};

template<class Wire>
struct QueryResult
{
    QString query;
    QString country;
    typename Wire::Found found;
};

template<class Wire>
struct SkippedQuery
{
    QString query;
    QString country;
    QString reason;
};

QJsonArray foundJson(const QList<qint64> &ids);
QJsonArray foundJson(const QStringList &terms);
QJsonObject queryEntry(const char *queryKey, const QString &query, const QString &country, const char *valueKey, const QJsonValue &value);
QByteArray encodeQueryBody(const QString &date, const QJsonArray &results, const QJsonArray &skipped);

// The upload body: keys sorted, slashes left alone.
template<class Wire>
QByteArray encodeQueryBody(const QString &date, const QList<QueryResult<Wire>> &results, const QList<SkippedQuery<Wire>> &skipped)
{
    QJsonArray resultArray;
    for (const QueryResult<Wire> &result : results)
        resultArray.append(queryEntry(Wire::queryKey, result.query, result.country, Wire::foundKey, foundJson(result.found)));
    QJsonArray skippedArray;
    for (const SkippedQuery<Wire> &skip : skipped)
        skippedArray.append(queryEntry(Wire::queryKey, skip.query, skip.country, "reason", skip.reason));
    return encodeQueryBody(date, resultArray, skippedArray);
}

} // namespace velmora
