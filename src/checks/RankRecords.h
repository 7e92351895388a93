#pragma once

#include "platform/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// What the service sends for a rank check and what goes back. Every member is required.
struct PlannedSearch
{
    QString term;
    QString country;
    qint64 storeFront = 0;

    static PlannedSearch fromJson(const JsonReader &in);
};

struct RanksPlan
{
    QString date;
    qint64 paceMs = 0;
    QList<PlannedSearch> searches;
    qint64 remaining = 0;

    static RanksPlan fromJson(const JsonReader &in);
};

struct RanksResponse
{
    qint64 saved = 0;
    qint64 ranks = 0;

    static RanksResponse fromJson(const JsonReader &in);
};

struct SearchResultUpload
{
    QString term;
    QString country;
    QList<qint64> orderedIds;
};

struct SkippedSearch
{
    QString term;
    QString country;
    QString reason;
};

// The upload body, keys sorted and slashes left alone.
QByteArray encodeRanksBody(const QString &date, const QList<SearchResultUpload> &results, const QList<SkippedSearch> &skipped);

} // namespace velmora
