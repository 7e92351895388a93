#pragma once

#include "platform/Json.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The records the service steers a sync with, under the service's snake-case keys. SyncPlan,
// PlanDates and AnalyticsPlan are tolerant: a missing or null member takes its empty default. Every
// other record fails on a missing required member. A member of the wrong JSON type fails everywhere,
// and one bad list element fails the whole answer.

// One app the service wants synced.
struct PlanApp
{
    QString id; // the service's id of the tracked app
    qint64 appStoreId = 0; // the same number App Store Connect uses as the app's id
    QString name;
    std::optional<QString> country;

    static PlanApp fromJson(const JsonReader &in);
};

// The report days ("yyyy-MM-dd") of one report kind, in the order the service wants them.
struct PlanDates
{
    QStringList dates;

    static PlanDates fromJson(const JsonReader &in);
};

// One kind of App Analytics report.
struct AnalyticsReportSpec
{
    QString key; // the service's name of the kind; part of a stream's state key
    QString category; // the App Store Connect report category to list under
    QString namePattern; // a case-insensitive regular expression for the report's name
    QStringList granularities; // each one a separate stream

    static AnalyticsReportSpec fromJson(const JsonReader &in);
};

struct AnalyticsPlan
{
    QList<AnalyticsReportSpec> reports;
    // State key of a stream -> the last processing day the service already holds.
    QMap<QString, QString> through;

    static AnalyticsPlan fromJson(const JsonReader &in);
};

// How many pages of customer reviews to read for one app.
struct ReviewPlan
{
    qint64 appStoreId = 0;
    qint64 pages = 0;

    static ReviewPlan fromJson(const JsonReader &in);
};

// The work of one sync round. {} decodes to the empty plan, which has nothing to download.
struct SyncPlan
{
    QList<PlanApp> apps;
    PlanDates sales;
    PlanDates subscriber;
    PlanDates subscriptionSummary;
    AnalyticsPlan analytics;
    QList<ReviewPlan> reviews;
    std::optional<QString> lastSyncedAt; // kept as the service formats it, never interpreted

    static SyncPlan fromJson(const JsonReader &in);
};

// The answer to one posted batch of upload items.
struct ReportsResponse
{
    std::optional<QMap<QString, qint64>> saved; // items stored from this batch, per kind
    std::optional<SyncPlan> plan; // the plan for the next round

    static ReportsResponse fromJson(const JsonReader &in);
};

// Where a large file is to be put.
struct UploadSlot
{
    QString path; // how upload items refer to the stored file
    QString uploadUrl; // absolute address for the PUT of the gzip bytes

    static UploadSlot fromJson(const JsonReader &in);
};

// An App Store Connect app as written into every upload envelope. Encoded only.
struct UploadApp
{
    qint64 id = 0;
    QString sku;
    QString name;

    // All three keys, always; an empty SKU or name is an empty string.
    QJsonObject toJson() const;
};

} // namespace velmora
