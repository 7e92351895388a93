/*
 * Converts between the service's JSON and the records of the lookups job. The fromJson() functions
 * read the plan and the upload's answer, with nested records read through their own fromJson(),
 * and the toJson() functions build the pieces that LookupsBody::encode() joins into one upload.
 * halves() divides such a body when it is too large to send whole.
 */
#include "checks/LookupRecords.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmora {

namespace {

QJsonArray jsonArray(const QList<JSONValue> &values)
{
    QJsonArray array;
    for (const JSONValue &value : values)
        array.append(value.toQJsonValue());
    return array;
}

template<class T>
QJsonArray recordArray(const QList<T> &records)
{
    QJsonArray array;
    for (const T &record : records)
        array.append(record.toJson());
    return array;
}

// Unset text is written as an explicit null, so the key is present either way.
QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Moves up to `budget` elements from the front of `from` into `to`.
template<class T>
void take(QList<T> &from, QList<T> &to, qsizetype &budget)
{
    // The budget is shared by successive calls: what one list uses up is gone for the next, and at
    // 0 a call moves nothing.
    const qsizetype count = std::min(budget, from.size());
    to = from.first(count);
    from.remove(0, count);
    budget -= count;
}

} // namespace

// As in the other plan readers, a value that is not an object gives an empty record. The fields
// are passed by position, so their order must follow the record's own.
PlannedApp PlannedApp::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["app_store_id"].required<qint64>(), in["country"].required<QString>(), in["reviews_pages"].required<qint64>() };
}

PlannedRivals PlannedRivals::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["country"].required<QString>(), in["app_store_ids"].required<QList<qint64>>() };
}

PlannedRatings PlannedRatings::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["app_store_ids"].required<QList<qint64>>(), in["countries"].required<QList<QString>>() };
}

PlannedDemand PlannedDemand::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    // Term and country are both strings, so swapping them would still compile and silently mix
    // them up.
    return { in["term"].required<QString>(), in["country"].required<QString>(), in["store_front"].required<qint64>(),
             in["prefixes"].required<QList<QString>>() };
}

LookupsPlan LookupsPlan::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["date"].required<QString>(),         in["pace_ms"].required<qint64>(),         in["apps"].required<QList<PlannedApp>>(),
             in["rivals"].required<QList<PlannedRivals>>(), in["ratings"].required<PlannedRatings>(), in["demand"].required<QList<PlannedDemand>>() };
}

QJsonValue AppUpload::toJson() const
{
    // Reviews that were not read become null, while an app without reviews gets an empty array.
    return QJsonObject {
        { QStringLiteral("app_store_id"), appStoreId },
        { QStringLiteral("country"), country },
        { QStringLiteral("lookup"), lookup.toQJsonValue() },
        { QStringLiteral("subtitle"), orNull(subtitle) },
        { QStringLiteral("icon_hash"), orNull(iconHash) },
        { QStringLiteral("reviews"), reviews ? QJsonValue(jsonArray(*reviews)) : QJsonValue(QJsonValue::Null) },
    };
}

QJsonValue LookupResults::toJson() const
{
    return QJsonObject { { QStringLiteral("country"), country }, { QStringLiteral("results"), jsonArray(results) } };
}

QJsonValue DemandProbe::toJson() const
{
    return QJsonObject { { QStringLiteral("prefix"), prefix }, { QStringLiteral("terms"), QJsonArray::fromStringList(terms) } };
}

QJsonValue DemandUpload::toJson() const
{
    return QJsonObject { { QStringLiteral("term"), term }, { QStringLiteral("country"), country }, { QStringLiteral("probes"), recordArray(probes) } };
}

// The result serves both as the upload and as the measure of its size, so flushIfDue() compares
// the real number of bytes with its limit.
QByteArray LookupsBody::encode() const
{
    return encodeJson(QJsonObject {
        { QStringLiteral("date"), date },
        { QStringLiteral("apps"), recordArray(apps) },
        { QStringLiteral("rivals"), recordArray(rivals) },
        { QStringLiteral("ratings"), recordArray(ratings) },
        { QStringLiteral("demand"), recordArray(demand) },
        { QStringLiteral("finished"), finished },
    });
}

std::pair<LookupsBody, LookupsBody> LookupsBody::halves() const
{
    // The copy keeps the date and the finished flag, so the second part closes the run if the
    // whole body did.
    LookupsBody rest = *this;
    LookupsBody first;
    first.date = date;
    first.finished = false;
    // Rounding up gives the first part at least one read whenever there are any; 7 reads make a
    // budget of 4.
    qsizetype budget = (reads() + 1) / 2;
    // The lists are used up in turn. With a budget of 4, 2 apps, 1 rivals group and 4 ratings, the
    // first part gets both apps, the group and one rating, and the rest keeps three ratings.
    take(rest.apps, first.apps, budget);
    take(rest.rivals, first.rivals, budget);
    take(rest.ratings, first.ratings, budget);
    take(rest.demand, first.demand, budget);
    return { std::move(first), std::move(rest) };
}

LookupsResponse::Saved LookupsResponse::Saved::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    // All four counts have the same type, so only their order here ties each to its member.
    return { in["apps"].required<qint64>(), in["rivals"].required<qint64>(), in["ratings"].required<qint64>(), in["demand"].required<qint64>() };
}

LookupsResponse LookupsResponse::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["saved"].required<Saved>() };
}

} // namespace velmora
