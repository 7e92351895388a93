/*
 * Decodes the service's JSON answers into plan and upload records, and encodes the app entry of an
 * upload. Each fromJson checks that it has an object and then reads the members; nested records
 * are decoded by their own fromJson, so ReportsResponse leads to SyncPlan and that to the app,
 * date, analytics and review records. A fromJson returns a record even for bad input, so its
 * result means something only when the decode as a whole succeeded.
 */
#include "service/SyncRecords.h"

namespace velmora {

PlanApp PlanApp::fromJson(const JsonReader &in)
{
    PlanApp app;
    // Anything but an object leaves the record at its defaults, and no member is looked up in it.
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.appStoreId = in["app_store_id"].required<qint64>();
    app.name = in["name"].required<QString>();
    app.country = in["country"].optional<QString>();
    return app;
}

PlanDates PlanDates::fromJson(const JsonReader &in)
{
    PlanDates dates;
    if (!in.expectObject())
        return dates;
    // Given a default, optional yields the plain value; without one, as for country above, the
    // field is a std::optional that can tell absent from present.
    dates.dates = in["dates"].optional<QStringList>(QStringList {});
    return dates;
}

AnalyticsReportSpec AnalyticsReportSpec::fromJson(const JsonReader &in)
{
    AnalyticsReportSpec spec;
    if (!in.expectObject())
        return spec;
    spec.key = in["key"].required<QString>();
    spec.category = in["category"].required<QString>();
    spec.namePattern = in["name_pattern"].required<QString>();
    // Each granularity is a stream of its own, so a spec without this member would describe
    // nothing to fetch.
    spec.granularities = in["granularities"].required<QStringList>();
    return spec;
}

AnalyticsPlan AnalyticsPlan::fromJson(const JsonReader &in)
{
    AnalyticsPlan plan;
    if (!in.expectObject())
        return plan;
    plan.reports = in["reports"].optional<QList<AnalyticsReportSpec>>({});
    plan.through = in["through"].optional<QMap<QString, QString>>({});
    return plan;
}

ReviewPlan ReviewPlan::fromJson(const JsonReader &in)
{
    ReviewPlan plan;
    if (!in.expectObject())
        return plan;
    plan.appStoreId = in["app_store_id"].required<qint64>();
    plan.pages = in["pages"].required<qint64>();
    return plan;
}

SyncPlan SyncPlan::fromJson(const JsonReader &in)
{
    SyncPlan plan;
    if (!in.expectObject())
        return plan;
    plan.apps = in["apps"].optional<QList<PlanApp>>({});
    plan.sales = in["sales"].optional<PlanDates>({});
    plan.subscriber = in["subscriber"].optional<PlanDates>({});
    plan.subscriptionSummary = in["subscription_summary"].optional<PlanDates>({});
    plan.analytics = in["analytics"].optional<AnalyticsPlan>({});
    plan.reviews = in["reviews"].optional<QList<ReviewPlan>>({});
    plan.lastSyncedAt = in["last_synced_at"].optional<QString>();
    return plan;
}

ReportsResponse ReportsResponse::fromJson(const JsonReader &in)
{
    ReportsResponse response;
    if (!in.expectObject())
        return response;
    // Neither member gets a default, so the caller can tell "no plan" from "an empty plan": {}
    // leaves plan unset, while {"plan": {}} sets one with nothing to download.
    response.saved = in["saved"].optional<QMap<QString, qint64>>();
    response.plan = in["plan"].optional<SyncPlan>();
    return response;
}

UploadSlot UploadSlot::fromJson(const JsonReader &in)
{
    UploadSlot slot;
    if (!in.expectObject())
        return slot;
    slot.path = in["path"].required<QString>();
    slot.uploadUrl = in["upload_url"].required<QString>();
    return slot;
}

QJsonObject UploadApp::toJson() const
{
    // The id goes in as a 64-bit integer rather than a double, which could not hold every large id
    // exactly.
    return QJsonObject {
        { QStringLiteral("id"), QJsonValue(id) },
        { QStringLiteral("sku"), sku },
        { QStringLiteral("name"), name },
    };
}

} // namespace velmora
