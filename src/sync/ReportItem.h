#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The items a sync uploads. Each is encoded once, when it is produced, and then travels as bytes.
namespace velmora::ReportItem {

// One day of a Sales, subscriber or subscription summary report.
struct FileItem
{
    QString type; // "sales", "subscriber" or "subscription_summary"
    QString date; // the day exactly as the plan listed it
    QString status; // "rows", "none" or "not_ready"
    std::optional<QByteArray> data; // the report file as delivered; written as Base64
    std::optional<QString> storagePath; // where the service's file storage keeps a large file

    // Sorted keys, no whitespace; absent members are left out.
    QByteArray encode() const;
};

// One App Analytics report instance.
struct AnalyticsItem
{
    qint64 appStoreId = 0;
    QString report;
    QString granularity;
    QString requestId;
    bool ongoing = false;
    QString processingDate;
    std::optional<QList<QByteArray>> segments; // the segment files as downloaded; written as Base64
    std::optional<QStringList> segmentPaths;

    QByteArray encode() const;
};

// One page of customer reviews. The page is copied byte for byte: it is never parsed or re-encoded here.
QByteArray reviewPage(qint64 appStoreId, const QByteArray &page, bool last);

} // namespace velmora::ReportItem
