/*
 * Encodes upload items as JSON bytes. File and analytics items are built as objects, with optional
 * members written only when set, while a review page is joined from text so that its bytes go in
 * without being parsed.
 */
#include "sync/ReportItem.h"

#include "platform/Json.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmora::ReportItem {

namespace {

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

QByteArray FileItem::encode() const
{
    QJsonObject object {
        { QStringLiteral("type"), type },
        { QStringLiteral("date"), date },
        { QStringLiteral("status"), status },
    };
    // Unset data leaves the key out; data that is set but empty still writes an empty text.
    if (data)
        object.insert(QStringLiteral("data"), base64(*data));
    if (storagePath)
        object.insert(QStringLiteral("storage_path"), *storagePath);
    return encodeJson(object);
}

QByteArray AnalyticsItem::encode() const
{
    QJsonObject object {
        { QStringLiteral("type"), QStringLiteral("analytics") },
        { QStringLiteral("app_store_id"), appStoreId },
        { QStringLiteral("report"), report },
        { QStringLiteral("granularity"), granularity },
        { QStringLiteral("request_id"), requestId },
        { QStringLiteral("ongoing"), ongoing },
        { QStringLiteral("processing_date"), processingDate },
    };
    // An empty list is still written, as [], which differs from no list at all.
    if (segments) {
        QJsonArray files;
        for (const QByteArray &segment : *segments)
            files.append(base64(segment));
        object.insert(QStringLiteral("segments"), files);
    }
    if (segmentPaths)
        object.insert(QStringLiteral("segment_paths"), QJsonArray::fromStringList(*segmentPaths));
    return encodeJson(object);
}

QByteArray reviewPage(qint64 appStoreId, const QByteArray &page, bool last)
{
    QByteArray item;
    // The fixed text takes at most 55 bytes and a 64-bit number at most 20, so 80 extra bytes
    // avoid a second allocation.
    item.reserve(page.size() + 80);
    item += "{\"app_store_id\":";
    item += QByteArray::number(appStoreId);
    item += last ? ",\"last\":true" : ",\"last\":false";
    item += ",\"page\":";
    // Inserted as it is, so the page must already be one complete JSON value; an empty one would
    // leave the key without a value.
    item += page;
    item += ",\"type\":\"reviews\"}";
    return item;
}

} // namespace velmora::ReportItem
