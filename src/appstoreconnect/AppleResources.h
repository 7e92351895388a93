#pragma once

#include "platform/Json.h"
#include "service/JSONValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace velmora {

// One app the key can see. Read from an "apps" resource; also kept as a flat JSON object
// ("id", "name", "bundleId", "sku").
struct ASCApp
{
    qint64 id = 0;
    QString name;
    QString bundleId;
    QString sku;

    // Nothing when the resource's "id" is not a decimal 64-bit integer in text.
    static std::optional<ASCApp> fromResource(const JSONValue &resource);
    static ASCApp fromJson(const JsonReader &in);
    QJsonObject toJson() const;

    friend bool operator==(const ASCApp &, const ASCApp &) = default;
};

// An App Analytics report request of one app. `ongoing` is the access type the list was asked for,
// not anything Apple's answer says.
struct ReportRequest
{
    QString id;
    bool ongoing = false;
    bool stoppedDueToInactivity = false;

    static std::optional<ReportRequest> fromResource(const JSONValue &resource, bool ongoing);
    friend bool operator==(const ReportRequest &, const ReportRequest &) = default;
};

// An analytics report of a request.
struct NamedResource
{
    QString id;
    QString name;

    static std::optional<NamedResource> fromResource(const JSONValue &resource);
    friend bool operator==(const NamedResource &, const NamedResource &) = default;
};

// An instance of an analytics report; `processingDate` as Apple writes it.
struct ReportInstanceRef
{
    QString id;
    QString processingDate;

    static std::optional<ReportInstanceRef> fromResource(const JSONValue &resource);
    friend bool operator==(const ReportInstanceRef &, const ReportInstanceRef &) = default;
};

// Which daily summary report to ask for.
enum class SalesReportKind { Sales, Subscriber, SubscriptionSummary };

struct SalesReportFilters
{
    QString reportType;
    QString reportSubType;
    QString version;
};
SalesReportFilters salesReportFilters(SalesReportKind kind);

// The outcome of one Sales report request. A report's bytes are Apple's gzip file, passed on as sent.
struct SalesReportAnswer
{
    enum class Kind { Report, NoSales, NotAvailable };

    Kind kind = Kind::NotAvailable;
    QByteArray report; // only for Kind::Report

    static SalesReportAnswer fromReport(QByteArray bytes) { return { Kind::Report, std::move(bytes) }; }
    static SalesReportAnswer noSales() { return { Kind::NoSales, {} }; }
    static SalesReportAnswer notAvailable() { return { Kind::NotAvailable, {} }; }

    friend bool operator==(const SalesReportAnswer &, const SalesReportAnswer &) = default;
};

} // namespace velmora
