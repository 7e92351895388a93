#pragma once

#include "platform/Json.h"
#include "service/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The lookups plan. Every member is required: a plan that lacks one fails to decode, and the job with it.
struct PlannedApp
{
    qint64 appStoreId = 0;
    QString country;
    qint64 reviewsPages = 0;

    static PlannedApp fromJson(const JsonReader &in);
};

struct PlannedRivals
{
    QString country;
    QList<qint64> appStoreIds;

    static PlannedRivals fromJson(const JsonReader &in);
};

struct PlannedRatings
{
    QList<qint64> appStoreIds;
    QStringList countries;

    static PlannedRatings fromJson(const JsonReader &in);
};

struct PlannedDemand
{
    QString term;
    QString country;
    qint64 storeFront = 0;
    QStringList prefixes;

    static PlannedDemand fromJson(const JsonReader &in);
};

struct LookupsPlan
{
    QString date;
    qint64 paceMs = 0;
    QList<PlannedApp> apps;
    QList<PlannedRivals> rivals;
    PlannedRatings ratings;
    QList<PlannedDemand> demand;

    static LookupsPlan fromJson(const JsonReader &in);
};

// What was read, as uploaded. Absent optional members are written as null, never left out.
struct AppUpload
{
    qint64 appStoreId = 0;
    QString country;
    JSONValue lookup;
    std::optional<QString> subtitle;
    std::optional<QString> iconHash;
    std::optional<QList<JSONValue>> reviews;

    QJsonValue toJson() const;
};

struct LookupResults
{
    QString country;
    QList<JSONValue> results;

    QJsonValue toJson() const;
};

struct DemandProbe
{
    QString prefix;
    QStringList terms;

    QJsonValue toJson() const;
};

struct DemandUpload
{
    QString term;
    QString country;
    QList<DemandProbe> probes;

    QJsonValue toJson() const;
};

struct LookupsBody
{
    QString date;
    QList<AppUpload> apps;
    QList<LookupResults> rivals;
    QList<LookupResults> ratings;
    QList<DemandUpload> demand;
    bool finished = false;

    qsizetype reads() const { return apps.size() + rivals.size() + ratings.size() + demand.size(); }
    // Sorted keys, slashes unescaped.
    QByteArray encode() const;
    // Two bodies with the reads split at (n + 1) / 2, drawn from apps, rivals, ratings and demand in that
    // order; only the second half keeps `finished`.
    std::pair<LookupsBody, LookupsBody> halves() const;
};

struct LookupsResponse
{
    struct Saved
    {
        qint64 apps = 0;
        qint64 rivals = 0;
        qint64 ratings = 0;
        qint64 demand = 0;

        static Saved fromJson(const JsonReader &in);
    };
    Saved saved;

    static LookupsResponse fromJson(const JsonReader &in);
};

} // namespace velmora
